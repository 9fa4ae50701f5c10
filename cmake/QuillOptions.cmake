# One interface target carries the options every target of the project shares.
add_library(quill_options INTERFACE)
target_compile_features(quill_options INTERFACE cxx_std_20)
target_compile_options(quill_options INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  -Wshadow -Wcast-align -Wnull-dereference -Wimplicit-fallthrough -Wswitch-enum)
target_compile_definitions(quill_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QUILL_VERSION="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}"
  QUILL_SHARE_SUBDIR="${QUILL_SHARE_SUBDIR}"
  QUILL_PRIVATE_LIB_SUBDIR="${QUILL_PRIVATE_LIB_SUBDIR}"
  QUILL_LIBEXEC_SUBDIR="${CMAKE_INSTALL_LIBEXECDIR}"
  QUILL_NEURAL_RUNTIME_VERSION="${QUILL_NEURAL_RUNTIME_VERSION}")

if(QUILL_BUILD_TESTS)
  target_compile_definitions(quill_options INTERFACE _GLIBCXX_ASSERTIONS)
endif()

if(QUILL_WERROR)
  target_compile_options(quill_options INTERFACE -Werror)
endif()

if(QUILL_SANITIZE_ADDRESS)
  target_compile_options(quill_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(quill_options INTERFACE -fsanitize=address,undefined)
endif()

if(QUILL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUILL_FUZZ needs clang (apt-get install clang): use the fuzz preset.")
  endif()
  # Coverage for the fuzzer in every library; the fuzzer's main only in the targets.
  target_compile_options(quill_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(quill_options INTERFACE -fsanitize=address,undefined)
endif()

if(QUILL_SANITIZE_THREAD)
  target_compile_options(quill_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(quill_options INTERFACE -fsanitize=thread)
  # Programs start child processes with plain fork here: see the file.
  target_sources(quill_options INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${PROJECT_SOURCE_DIR}/cmake/tsan/CloneAsFork.cpp>)
  target_link_libraries(quill_options INTERFACE ${CMAKE_DL_LIBS})
endif()

# Adds a static library made of every source in the given folders (relative to src/).
function(quill_add_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  set(_sources)
  foreach(_folder IN LISTS ARG_FOLDERS)
    file(GLOB _found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${_folder}/*.cpp
         ${PROJECT_SOURCE_DIR}/src/${_folder}/*.h ${PROJECT_SOURCE_DIR}/src/${_folder}/*.qrc)
    list(APPEND _sources ${_found})
  endforeach()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC quill_options ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()
