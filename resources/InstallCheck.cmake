# Installs the build tree into a scratch prefix (with a blank in its path) and
# checks the result as a user's desktop would see it: the programs, the shipped
# files, the menu entry and its icon, and that the installed program resolves
# its help file and other shipped files inside that prefix.
#
# Variables: QUILL_BINARY_DIR, WORK_DIR, BINDIR, DATADIR, DESKTOP_FILE_VALIDATE,
# PRIVATE_LIBDIR, MAKE_TEST_VOICE (the script that builds the tests' small neural voice).

set(prefix "${WORK_DIR}/prefix")
set(xdg "${WORK_DIR}/xdg")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${xdg}/config" "${xdg}/data" "${xdg}/runtime")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${QUILL_BINARY_DIR}" --prefix "${prefix}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(share "${prefix}/${DATADIR}/quillomat")
foreach(program quillomat quillomat-cli)
  if(NOT EXISTS "${prefix}/${BINDIR}/${program}" OR IS_DIRECTORY "${prefix}/${BINDIR}/${program}")
    message(FATAL_ERROR "not installed as a program: ${prefix}/${BINDIR}/${program}")
  endif()
endforeach()

# Every shipped file of the build tree is installed.
set(built_share "${QUILL_BINARY_DIR}/${DATADIR}/quillomat")
file(GLOB_RECURSE shipped RELATIVE "${built_share}" "${built_share}/*")
list(LENGTH shipped shipped_count)
if(shipped_count EQUAL 0)
  message(FATAL_ERROR "no shipped files in ${built_share}")
endif()
foreach(file IN LISTS shipped)
  if(NOT EXISTS "${share}/${file}")
    message(FATAL_ERROR "shipped file not installed: ${share}/${file}")
  endif()
endforeach()

# The menu entry is valid, starts the installed program and names the installed icon.
set(entry "${prefix}/${DATADIR}/applications/io.github.quillomat.Quillomat.desktop")
if(NOT EXISTS "${entry}")
  message(FATAL_ERROR "desktop entry not installed: ${entry}")
endif()
execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "desktop entry is not valid:\n${output}")
endif()
file(STRINGS "${entry}" exec_line REGEX "^Exec=")
file(STRINGS "${entry}" icon_line REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec_name "${exec_line}")
string(REGEX REPLACE "^Icon=" "" icon_name "${icon_line}")
if(NOT EXISTS "${prefix}/${BINDIR}/${exec_name}" OR IS_DIRECTORY "${prefix}/${BINDIR}/${exec_name}")
  message(FATAL_ERROR "the entry starts '${exec_name}', which is not an installed program")
endif()
set(icon "${prefix}/${DATADIR}/icons/hicolor/scalable/apps/${icon_name}.svg")
if(NOT EXISTS "${icon}")
  message(FATAL_ERROR "the entry's icon '${icon_name}' is not installed at ${icon}")
endif()

# The installed program, started from elsewhere with a fresh profile, finds its
# files inside the prefix.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env
    "XDG_CONFIG_HOME=${xdg}/config" "XDG_DATA_HOME=${xdg}/data" "XDG_RUNTIME_DIR=${xdg}/runtime"
    "${prefix}/${BINDIR}/quillomat-cli" --files
  WORKING_DIRECTORY "${xdg}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "quillomat-cli --files failed (${result}):\n${output}${errors}")
endif()
string(REPLACE "\n" ";" lines "${output}")
set(found_help "")
set(found_shared "")
foreach(line IN LISTS lines)
  if(line MATCHES "^FNAME_HELP=(.*)$")
    set(found_help "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^SHARED_FILES=(.*)$")
    set(found_shared "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT found_shared STREQUAL share)
  message(FATAL_ERROR "shipped files resolved to '${found_shared}', expected '${share}'\n${output}")
endif()
if(NOT found_help STREQUAL "${share}/quill.html" OR NOT EXISTS "${found_help}")
  message(FATAL_ERROR "help file resolved to '${found_help}', expected '${share}/quill.html'\n${output}")
endif()
# The web import's start page is the shipped one beside the manual.
if(NOT EXISTS "${found_shared}/import-start.html")
  message(FATAL_ERROR "the import start page is missing: ${found_shared}/import-start.html")
endif()
# The encoder help page points into the manual's MP3 section.
file(READ "${found_help}" manual)
if(NOT manual MATCHES "id=\"mp3\"")
  message(FATAL_ERROR "the installed manual has no MP3 encoder section (anchor mp3)")
endif()

# The neural voice runtime is installed beside the program, and the installed
# program loads it from there: it installs a voice and lists it.
foreach(lib libsherpa-onnx-c-api.so libonnxruntime.so)
  if(NOT EXISTS "${prefix}/${PRIVATE_LIBDIR}/${lib}")
    message(FATAL_ERROR "the neural voice runtime is not installed: ${prefix}/${PRIVATE_LIBDIR}/${lib}")
  endif()
endforeach()
execute_process(COMMAND /usr/bin/python3 "${MAKE_TEST_VOICE}" "${WORK_DIR}/en_US-installed-low"
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the test voice could not be made:\n${errors}")
endif()
set(cli_env "${CMAKE_COMMAND}" -E env "XDG_CONFIG_HOME=${xdg}/config" "XDG_DATA_HOME=${xdg}/data"
  "XDG_RUNTIME_DIR=${xdg}/runtime")
execute_process(COMMAND ${cli_env} "${prefix}/${BINDIR}/quillomat-cli" install-voice "${WORK_DIR}/en_US-installed-low"
  WORKING_DIRECTORY "${xdg}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
execute_process(COMMAND ${cli_env} "${prefix}/${BINDIR}/quillomat-cli" voices
  WORKING_DIRECTORY "${xdg}" OUTPUT_VARIABLE voices ERROR_VARIABLE voice_errors)
if(NOT result EQUAL 0 OR NOT voices MATCHES "en_US installed \\(neural\\)\ten-us\tneural")
  message(FATAL_ERROR "the installed program does not speak neural voices:\n${output}${errors}${voice_errors}")
endif()
message(STATUS "installed into ${prefix}; the program finds ${found_help}")
