# Helpers every CMakeLists below uses, so a module is declared in a few lines.
#
#   gr_library(name SOURCES a.cpp ... [DEPS other_lib ...])
#   gr_test(name SOURCES a_test.cpp ... [DEPS lib ...])     one GoogleTest binary, tests run by ctest
#   gr_bench(name SOURCES a_bench.cpp ... [DEPS lib ...])   one Google Benchmark binary

set(GR_WARNINGS -Wall -Wextra -Wpedantic)
if(DEFINED ENV{CI})
  list(APPEND GR_WARNINGS -Werror)
endif()

function(gr_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${GR_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

function(gr_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${GR_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Tests keep their user data in the build tree: no test ever touches a player's own save.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "GR_ASSETS=${PROJECT_SOURCE_DIR}/assets"
                       ENVIRONMENT_MODIFICATION "GEARRUSH_DATA_DIR=set:${PROJECT_BINARY_DIR}/test-data")
endfunction()

function(gr_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${GR_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
