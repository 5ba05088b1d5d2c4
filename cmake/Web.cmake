# The web build: the show compiled with Debian's emscripten into one .wasm, its .js and the
# page (scripts/build-web drives it, through emcmake). Two parts:
# quartzmoth_web_libraries(VAR) before the show library is made, quartzmoth_web_program(TARGET)
# once the program is.
#
# quartzmoth_web_unit_tests() builds the GL layer's unit tests (the parts that need no GL) to
# WebAssembly for Node.js, on GoogleTest built from Debian's sources in /usr/src/googletest:
# quartzmoth_gl11_unit_tests.js, run by tests/shell_main_web.sh.
#
# The libraries are the static builds scripts/build-web-libraries puts in
# QUARTZMOTH_WEB_PREFIX (no emscripten port: those are downloaded). The program is
# src/shell/main_web.cpp on the show library, linked into quartzmoth.js and quartzmoth.wasm
# with packaging/web/index.html as its page: WebGL 2 only, memory that grows, no threads, the
# frame loop on the browser's animation frames, the page's entry points exported.

# Sets VAR to what the show library links against on the web.
function(quartzmoth_web_libraries var)
  if(NOT QUARTZMOTH_WEB_PREFIX)
    message(FATAL_ERROR "QUARTZMOTH_WEB_PREFIX must name the folder scripts/build-web-libraries "
      "prints (scripts/build-web passes it)")
  endif()
  # emscripten's toolchain looks only inside its own sysroot unless told of the prefix.
  list(APPEND CMAKE_FIND_ROOT_PATH ${QUARTZMOTH_WEB_PREFIX})
  find_package(SDL2 REQUIRED CONFIG PATHS ${QUARTZMOTH_WEB_PREFIX}/lib/cmake/SDL2
    NO_DEFAULT_PATH)
  add_library(quartzmoth_openmpt INTERFACE)
  target_include_directories(quartzmoth_openmpt INTERFACE ${QUARTZMOTH_WEB_PREFIX}/include)
  target_link_libraries(quartzmoth_openmpt INTERFACE ${QUARTZMOTH_WEB_PREFIX}/lib/libopenmpt.a)
  set(${var} SDL2::SDL2-static quartzmoth_openmpt PARENT_SCOPE)
endfunction()

# Makes TARGET the page's program: TARGET.js and TARGET.wasm beside TARGET.html.
function(quartzmoth_web_program target)
  set_target_properties(${target} PROPERTIES SUFFIX .html)
  set(page ${CMAKE_SOURCE_DIR}/packaging/web/index.html)
  set(library_functions ${CMAKE_BINARY_DIR}/web-library-functions.json)
  file(WRITE ${library_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page})
  target_link_options(${target} PRIVATE
    --shell-file ${page}
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0
    -sMINIFY_HTML=0
    # SDL's audio resumes the page's AudioContext on the first gesture, and calls its
    # callback through dynCall (a file: the names' $ would meet the shell).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_functions}
    # main and free; the page's entry points are kept by EMSCRIPTEN_KEEPALIVE.
    "-sEXPORTED_FUNCTIONS=[_main,_free]"
    -sMODULARIZE=0)
endfunction()

# The GL layer's unit tests as a Node.js program; GoogleTest's own sources built in.
function(quartzmoth_web_unit_tests)
  set(gtest /usr/src/googletest/googletest)
  if(NOT EXISTS ${gtest}/src/gtest-all.cc)
    message(FATAL_ERROR "GoogleTest's sources are missing from ${gtest} (package googletest)")
  endif()
  set(modules matrix display_list mipmaps primitives)
  set(sources ${gtest}/src/gtest-all.cc ${gtest}/src/gtest_main.cc)
  foreach(module ${modules})
    list(APPEND sources ${CMAKE_SOURCE_DIR}/src/gl11/${module}.cpp
      ${CMAKE_SOURCE_DIR}/tests/gl11_${module}_test.cpp)
  endforeach()
  add_executable(quartzmoth_gl11_unit_tests ${sources})
  target_include_directories(quartzmoth_gl11_unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/src
    ${gtest}/include ${gtest})
  target_link_options(quartzmoth_gl11_unit_tests PRIVATE -sENVIRONMENT=node
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endfunction()
