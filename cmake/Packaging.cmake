# The Debian package, made by CPack from what `cmake --install` installs:
#   cmake --build --preset release --target package   (or: make deb)
# Any configured build tree can make it; the installed files go under /usr.
set(QUILL_PACKAGE_MAINTAINER "Velmoro <quillomat@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillomat)
set(CPACK_PACKAGE_VENDOR Velmoro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${QUILL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn written text into spoken audio books")
# The long description below the summary; CPack indents it as dpkg wants and
# turns the empty line into a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillomat reads texts aloud and saves what it reads as audio books. It keeps
a library of books, each an ordered list of chapters, imports EPUB and HTML
books and web pages, and makes every chapter into a WAV or MP3 file, or a
whole book into an M4B audio book with chapter marks and a cover.

It speaks with the espeak-ng voices and with neural voices (Piper models)
that the user installs; the runtime of the neural voices comes with the
package. quillomat-cli does the same work from a command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/quillomat/quillomat)
# Libraries from the binaries, and the programs that the program runs. The book
# import's libraries (MOBI and AZW3, Markdown, PDF) are named too, though the
# binaries bring them, so that the package says what its formats rest on.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CPACK_PACKAGING_INSTALL_PREFIX}/${QUILL_PRIVATE_LIB_SUBDIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "espeak-ng-data, lame, ffmpeg, libmobi0, libmd4c-html0, libpoppler-cpp0v5, libpoppler-glib8")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The package's folders belong to the system (root:root, 0755) as dpkg expects.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebWithoutLdconfig.cmake)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
