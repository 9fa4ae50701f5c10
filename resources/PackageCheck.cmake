# Makes the Debian package from the build tree, checks its control data and
# contents, unpacks it into a scratch root with dpkg-deb (no installation) and
# runs the unpacked programs from there: the command-line tool speaks a text
# with an espeak-ng voice and with a neural voice through the packaged runtime.
#
# Variables: QUILL_BINARY_DIR, QUILL_SOURCE_DIR, WORK_DIR, CPACK, DESKTOP_FILE_VALIDATE,
# APPSTREAMCLI, APP_ID, MAKE_TEST_VOICE.

function(fail)
  string(JOIN "" text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

# Runs a command; fails with its output unless it succeeds. Its standard output
# goes into the variable named by OUTPUT.
function(run)
  cmake_parse_arguments(ARG "" "OUTPUT;DIR" "COMMAND" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR "${WORK_DIR}")
  endif()
  execute_process(COMMAND ${ARG_COMMAND} WORKING_DIRECTORY "${ARG_DIR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    list(JOIN ARG_COMMAND " " shown)
    fail("${shown} failed (${result}):\n${output}${errors}")
  endif()
  if(ARG_OUTPUT)
    set(${ARG_OUTPUT} "${output}" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK_DIR}")
set(root "${WORK_DIR}/root")
set(xdg "${WORK_DIR}/xdg")
file(MAKE_DIRECTORY "${root}" "${xdg}/config" "${xdg}/data" "${xdg}/runtime")
file(CHMOD "${xdg}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

run(COMMAND "${CPACK}" -G DEB --config "${QUILL_BINARY_DIR}/CPackConfig.cmake" -B "${WORK_DIR}/package")
file(GLOB packages "${WORK_DIR}/package/quillomat_*_amd64.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  fail("expected one package quillomat_VERSION_amd64.deb, found: ${packages}")
endif()

# Control data: what apt needs to install it with what it needs.
run(COMMAND dpkg-deb --field "${packages}" OUTPUT control)
foreach(expected "Package: quillomat\n" "Architecture: amd64\n" "Section: sound\n" "Priority: optional\n"
                 "\nMaintainer: [^\n]+<[^>@]+@[^>]+>\n" "\nDescription: [^\n]+\n [^\n]+")
  if(NOT control MATCHES "${expected}")
    fail("the control data lack '${expected}':\n${control}")
  endif()
endforeach()
# No maintainer scripts: the package needs none, and dpkg forgets it on removal.
run(COMMAND dpkg-deb --info "${packages}" OUTPUT info)
if(info MATCHES "(preinst|postinst|prerm|postrm)")
  fail("the package has maintainer scripts:\n${info}")
endif()
string(REGEX MATCH "\nDepends: ([^\n]*)" depends "${control}")
# The programs we run, and libraries found in the binaries.
# libqt6network6 fetches the voice catalogue and its voices (and brings libssl3 for https).
foreach(dependency espeak-ng-data lame ffmpeg libqt6core6 libqt6widgets6 libqt6network6 libespeak-ng1 libpoppler-cpp0v5
                   libc6)
  if(NOT depends MATCHES "(^|[ ,])${dependency}([ ,(]|$)")
    fail("the package does not depend on ${dependency}:${depends}")
  endif()
endforeach()

# Every file is where a Debian system looks for it, owned by root.
run(COMMAND dpkg-deb --contents "${packages}" OUTPUT listing)
string(REPLACE "\n" ";" entries "${listing}")
foreach(entry IN LISTS entries)
  if(entry AND NOT entry MATCHES " root/root .* \\./usr/")
    if(NOT entry MATCHES " \\./$")
      fail("not a root-owned file under /usr: ${entry}")
    endif()
  endif()
endforeach()
set(share "${root}/usr/share")
foreach(file bin/quillomat bin/quillomat-cli lib/quillomat/libonnxruntime.so lib/quillomat/libsherpa-onnx-c-api.so
             lib/quillomat/LICENSE.onnxruntime lib/quillomat/LICENSE.sherpa-onnx
             share/quillomat/quill.html share/quillomat/import-start.html
             share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
             share/icons/hicolor/scalable/apps/quillomat.svg share/icons/hicolor/16x16/apps/quillomat.png
             share/icons/hicolor/48x48/apps/quillomat.png share/icons/hicolor/256x256/apps/quillomat.png
             share/man/man1/quillomat.1.gz share/man/man1/quillomat-cli.1.gz
             share/bash-completion/completions/quillomat-cli
             share/doc/quillomat/copyright share/doc/quillomat/changelog.gz)
  if(NOT listing MATCHES " \\./usr/${file}\n")
    fail("the package lacks /usr/${file}")
  endif()
endforeach()

run(COMMAND dpkg-deb --extract "${packages}" "${root}")

# Nothing in the package points into the build or source folder.
foreach(folder "${QUILL_BINARY_DIR}" "${QUILL_SOURCE_DIR}")
  execute_process(COMMAND grep -rlF --binary-files=text "${folder}" "${root}" RESULT_VARIABLE result
    OUTPUT_VARIABLE found)
  if(result EQUAL 0)
    fail("these packaged files name the folder ${folder}:\n${found}")
  endif()
endforeach()

# The desktop entry and the software centres' description are valid and agree.
run(COMMAND "${DESKTOP_FILE_VALIDATE}" "${share}/applications/${APP_ID}.desktop")
run(COMMAND "${APPSTREAMCLI}" validate --no-net "${share}/metainfo/${APP_ID}.metainfo.xml")
file(READ "${share}/metainfo/${APP_ID}.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
  fail("the metainfo does not launch ${APP_ID}.desktop")
endif()

# The manual page of the command-line tool follows its --help: every command is in it.
set(cli_env "${CMAKE_COMMAND}" -E env "XDG_CONFIG_HOME=${xdg}/config" "XDG_DATA_HOME=${xdg}/data"
  "XDG_RUNTIME_DIR=${xdg}/runtime")
set(cli "${root}/usr/bin/quillomat-cli")
run(COMMAND ${cli_env} "${cli}" --help OUTPUT help)
run(COMMAND gzip -dc "${share}/man/man1/quillomat-cli.1.gz" OUTPUT page)
string(REGEX MATCHALL "\n  [a-z][a-z0-9-]*" commands "${help}")
list(LENGTH commands count)
if(count LESS 5)
  fail("no commands found in --help:\n${help}")
endif()
foreach(command IN LISTS commands)
  string(STRIP "${command}" command)
  string(REPLACE "-" "\\\\-" escaped "${command}")
  if(NOT page MATCHES "${escaped}")
    fail("the manual page lacks the command ${command}")
  endif()
endforeach()
foreach(section FILES ENVIRONMENT "\"EXIT STATUS\"" EXAMPLES)
  if(NOT page MATCHES "\n\\.SH ${section}\n")
    fail("the manual page lacks the section ${section}")
  endif()
endforeach()

# The unpacked programs run from the scratch root with their own runtime.
run(COMMAND ${cli_env} "${cli}" --version OUTPUT version)
if(NOT version MATCHES "^quillomat-cli [0-9]+\\.[0-9]+")
  fail("quillomat-cli --version printed: ${version}")
endif()
run(COMMAND ${cli_env} QT_QPA_PLATFORM=offscreen "${root}/usr/bin/quillomat" --version OUTPUT version)
if(NOT version MATCHES "^Quillomat [0-9]+\\.[0-9]+")
  fail("quillomat --version printed: ${version}")
endif()
file(WRITE "${WORK_DIR}/text.txt" "The package speaks.\n")
run(COMMAND /usr/bin/python3 "${MAKE_TEST_VOICE}" "${WORK_DIR}/en_US-packaged-low")
run(COMMAND ${cli_env} "${cli}" install-voice "${WORK_DIR}/en_US-packaged-low")
foreach(voice "English (America)" "en_US packaged (neural)")
  string(MAKE_C_IDENTIFIER "${voice}" name)
  run(COMMAND ${cli_env} "${cli}" speak-file "${WORK_DIR}/text.txt" --out "${WORK_DIR}/${name}.wav" --voice "${voice}")
  file(SIZE "${WORK_DIR}/${name}.wav" size)
  if(size LESS 1000)
    fail("speaking with ${voice} made ${size} bytes of audio")
  endif()
endforeach()
message(STATUS "${packages} unpacks into ${root} and runs there")
