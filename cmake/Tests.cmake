# Tests. Every file in tests/ is named for the layer and module it tests and, by its ending,
# for its kind; ctest labels each test with its kind, so `ctest -L unit` is the quick loop.
#   <layer>_<module>_test.cpp         unit: no GL context, seconds in all
#   <layer>_<module>_gl_test.cpp      gl: draws in the headless GL context
#   <layer>_<module>_slow_test.cpp    slow: runs the whole show, minutes
#   <layer>_<module>[_<what>].sh      cli: runs the program end to end; also slow when it ends
#                                     in _slow.sh (it runs the whole show)
# The layer is a folder of src/ and the module a source file in it, src/<layer>/<module>.cpp
# or .h (or its _posix.cpp / _windows.cpp / _web.cpp), or for the layer tools a tool,
# tools/<module>.cpp or tools/<module>/, for scripts a script, for cmake a CMake module. A script's name goes on
# after its module with what it checks.
# Each kind of GoogleTest file builds one test program, quartzmoth_<kind>_tests; the target
# quartzmoth_tests builds them all and the programs the scripts run.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
# The layers of src/ (cmake/IncludeOrder.cmake), the tools, the scripts and the build's own
# CMake modules.
string(REPLACE " " ";" QUARTZMOTH_TEST_LAYERS "${QUARTZMOTH_LAYER_ORDER}")
list(APPEND QUARTZMOTH_TEST_LAYERS tools scripts cmake)
list(JOIN QUARTZMOTH_TEST_LAYERS "|" test_layers)

# Sets VAR to whether <layer>/<module> names a source file of the layer (a tool for tools).
function(quartzmoth_test_module_exists var layer module)
  string(REPLACE "_" "-" dashed ${module})
  if(layer STREQUAL "tools")
    set(candidates tools/${module}.cpp tools/${module})
  elseif(layer STREQUAL "scripts")
    set(candidates scripts/${dashed} scripts/hooks/${dashed})
  elseif(layer STREQUAL "cmake")
    # include_order: cmake/IncludeOrder.cmake
    string(REPLACE "_" ";" parts ${module})
    set(camel "")
    foreach(part ${parts})
      string(SUBSTRING ${part} 0 1 first)
      string(SUBSTRING ${part} 1 -1 rest)
      string(TOUPPER ${first} first)
      string(APPEND camel ${first}${rest})
    endforeach()
    set(candidates cmake/${camel}.cmake)
  else()
    set(candidates src/${layer}/${module}.cpp src/${layer}/${module}.h
      src/${layer}/${module}_posix.cpp src/${layer}/${module}_windows.cpp
      src/${layer}/${module}_web.cpp)
  endif()
  set(found FALSE)
  foreach(candidate ${candidates})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${candidate})
      set(found TRUE)
    endif()
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

file(GLOB TEST_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/tests
  ${CMAKE_SOURCE_DIR}/tests/*)
foreach(test_file ${TEST_FILES})
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/${test_file})
    continue()
  endif()
  set(module_found FALSE)
  if(test_file MATCHES "^(${test_layers})_([a-z0-9_]+)_test\\.cpp$")
    # A GoogleTest file: what lies between the layer and the kind is the module.
    set(test_layer ${CMAKE_MATCH_1})
    string(REGEX REPLACE "_(gl|slow)$" "" module ${CMAKE_MATCH_2})
    quartzmoth_test_module_exists(module_found ${test_layer} ${module})
  elseif(test_file MATCHES "^(${test_layers})_([a-z0-9_]+)\\.sh$")
    # A script: the rest starts with the module, its words up to one that names a module.
    set(test_layer ${CMAKE_MATCH_1})
    string(REPLACE "_" ";" words ${CMAKE_MATCH_2})
    set(module "")
    foreach(word ${words})
      string(APPEND module "${word}")
      quartzmoth_test_module_exists(exists ${test_layer} ${module})
      if(exists)
        set(module_found TRUE)
      endif()
      string(APPEND module "_")
    endforeach()
  endif()
  if(NOT module_found)
    message(FATAL_ERROR "tests/${test_file} does not follow the rule for test files: "
      "<layer>_<module>_test.cpp, _gl_test.cpp or _slow_test.cpp, or "
      "<layer>_<module>[_<what>].sh, the layer one of ${QUARTZMOTH_TEST_LAYERS} and the "
      "module a source file src/<layer>/<module>.cpp or .h (tools/<module>.cpp or "
      "tools/<module>/ for tools, scripts/[hooks/]<module> with - for _ for scripts, "
      "cmake/<Module>.cmake in CamelCase for cmake)")
  endif()
endforeach()

# What the tests share: the headless context and the scenes' reference frames (and the sound
# analysis, from tools/lib).
file(GLOB TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(quartzmoth_test_support OBJECT ${TEST_SUPPORT_SOURCES})
target_include_directories(quartzmoth_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(quartzmoth_test_support PUBLIC quartzmoth_show GTest::gtest
  quartzmoth_sound_analysis)
target_compile_definitions(quartzmoth_test_support PRIVATE
  QUARTZMOTH_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  QUARTZMOTH_BINARY_DIR="${CMAKE_BINARY_DIR}")
# libxmp: a second XM player, only for checking the soundtrack module in tests.
pkg_check_modules(XMP REQUIRED IMPORTED_TARGET libxmp)
file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
list(FILTER UNIT_TEST_SOURCES EXCLUDE REGEX "_(gl|slow)_test\\.cpp$")
file(GLOB GL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_gl_test.cpp)
# The GL layer's own GL tests draw through the layer: the layer build's (CMakeLists.txt).
list(FILTER GL_TEST_SOURCES EXCLUDE REGEX "/gl11_[a-z0-9_]+_gl_test\\.cpp$")
file(GLOB SLOW_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_slow_test.cpp)
add_custom_target(quartzmoth_tests)
set(test_properties "")
foreach(kind unit gl slow)
  string(TOUPPER ${kind} kind_upper)
  set(test_program quartzmoth_${kind}_tests)
  add_executable(${test_program} ${${kind_upper}_TEST_SOURCES})
  # The support's include path (tests/) and libraries (the show, GoogleTest) come with it.
  target_link_libraries(${test_program} PRIVATE quartzmoth_test_support GTest::gtest_main
    PkgConfig::XMP)
  target_compile_definitions(${test_program} PRIVATE
    QUARTZMOTH_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUARTZMOTH_BINARY_DIR="${CMAKE_BINARY_DIR}"
    QUARTZMOTH_PROGRAM="$<TARGET_FILE:quartzmoth>")
  # Some tests compare with what the program itself writes, or run the asset tools.
  add_dependencies(${test_program} quartzmoth make_art make_icon)
  add_dependencies(quartzmoth_tests ${test_program})
  gtest_discover_tests(${test_program} DISCOVERY_TIMEOUT 60)
  string(APPEND test_properties "if(${test_program}_TESTS)\n"
    "  set_tests_properties(\${${test_program}_TESTS} PROPERTIES LABELS ${kind}\n"
    "    ENVIRONMENT \"SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy\")\n"
    "endif()\n")
endforeach()
# The discovered tests' label and environment, set once discovery has listed them: a list
# such as the environment does not pass through gtest_discover_tests' PROPERTIES whole.
file(WRITE ${CMAKE_BINARY_DIR}/test_properties.cmake "${test_properties}")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
  ${CMAKE_BINARY_DIR}/test_properties.cmake)

# End-to-end checks of the program itself, driven by scripts in tests/; they also run the
# module tool beside it.
add_dependencies(quartzmoth_tests quartzmoth compose_soundtrack)
file(GLOB CLI_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.sh)
# The Windows and web checks build their programs first, the GL layer's needs the layer
# build: scripts/test runs them on their own.
list(FILTER CLI_TESTS EXCLUDE REGEX
  "/(shell_main_windows|shell_main_web|gl11_api_shots)\\.sh$")
foreach(cli_test ${CLI_TESTS})
  get_filename_component(cli_name ${cli_test} NAME_WE)
  set(cli_labels cli)
  if(cli_name MATCHES "_slow$")
    list(APPEND cli_labels slow)
  endif()
  add_test(NAME cli.${cli_name} COMMAND bash ${cli_test} $<TARGET_FILE:quartzmoth>)
  set_tests_properties(cli.${cli_name} PROPERTIES LABELS "${cli_labels}"
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endforeach()
