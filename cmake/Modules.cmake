# Helpers every CMakeLists below uses, so a module is declared in a few lines.
#
#   gr_library(name SOURCES a.cpp ... [DEPS other_lib ...])
#   gr_test(name SOURCES a_test.cpp ... [DEPS lib ...])     one GoogleTest binary, tests run by ctest
#   gr_bench(name SOURCES a_bench.cpp ... [DEPS lib ...])   one Google Benchmark binary

# Every module, in dependency order: a module may use only itself and the modules before it, and
# every platform module comes before every game module. This is the one list: the build, the
# tests and scripts/check-includes (which reads these two lines as they stand, one line each)
# follow it. A module whose folder does not exist yet is reported and skipped; a folder that
# exists must be buildable and have its tests.
set(GR_PLATFORM_MODULES math engine jobs physics task asset audio tween vcam ui render sdk app)
set(GR_GAME_MODULES core entity util car data variant report level quality camera ui sound track race)

# Adds `<prefix>/<module>` for every listed module that exists. `kind` is "sources" or "tests"
# (tests/<prefix>/<module>). A module folder without a CMakeLists.txt, a module without its tests
# and a folder that is not in the list all stop the configure step.
function(gr_add_modules kind prefix)
  if(prefix STREQUAL "platform")
    set(modules ${GR_PLATFORM_MODULES})
  else()
    set(modules ${GR_GAME_MODULES})
  endif()
  set(base ${PROJECT_SOURCE_DIR})
  if(kind STREQUAL "tests")
    set(base ${PROJECT_SOURCE_DIR}/tests)
  endif()
  set(missing "")
  foreach(module ${modules})
    set(dir ${base}/${prefix}/${module})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${prefix}/${module})
      list(APPEND missing ${module})
      continue()
    endif()
    if(NOT EXISTS ${dir}/CMakeLists.txt)
      message(FATAL_ERROR "module ${prefix}/${module} exists but ${dir}/CMakeLists.txt does not")
    endif()
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    add_subdirectory(${dir} ${PROJECT_BINARY_DIR}/${rel})
  endforeach()
  file(GLOB present LIST_DIRECTORIES true RELATIVE ${base}/${prefix} ${base}/${prefix}/*)
  foreach(entry ${present})
    if(IS_DIRECTORY ${base}/${prefix}/${entry} AND NOT entry IN_LIST modules)
      message(FATAL_ERROR "${base}/${prefix}/${entry} is not in the module list (cmake/Modules.cmake)")
    endif()
  endforeach()
  if(missing AND kind STREQUAL "sources")
    list(JOIN missing " " missing)
    message(STATUS "${prefix} modules not begun yet (no folder): ${missing}")
  endif()
endfunction()

set(GR_WARNINGS -Wall -Wextra -Wpedantic)
# GCC 12 at -O2 and above reports overlapping copies and overflows inside libstdc++ that cannot
# happen (std::string assignments for -Wrestrict, vector range inserts for -Wstringop-overflow);
# debug builds and clang keep both warnings.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND GR_WARNINGS $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict> $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow>)
endif()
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
  set_property(GLOBAL APPEND PROPERTY GR_TEST_BINARIES $<TARGET_FILE:${name}>)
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

# Writes build/<preset>/test-binaries.txt, one GoogleTest binary a line, for runs outside ctest
# (.ci/run runs each whole binary repeated and shuffled). Called once, after every gr_test.
function(gr_write_test_binary_list)
  get_property(binaries GLOBAL PROPERTY GR_TEST_BINARIES)
  list(JOIN binaries "\n" lines)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/test-binaries.txt CONTENT "${lines}\n")
endfunction()
