# planix_library(NAME folder SOURCES ... DEPS ...)
#   One static library per source folder, named planix_<folder>. Include paths
#   are rooted at src/, so code includes "store/cell_store.h".
function(planix_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(planix_${name} STATIC ${ARG_SOURCES})
  target_include_directories(planix_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  if(ARG_DEPS)
    target_link_libraries(planix_${name} PUBLIC ${ARG_DEPS})
  endif()
  if(PLANIX_FUZZ)
    # libFuzzer's coverage hooks: the code under test, not the tests or tools.
    target_compile_options(planix_${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# planix_test(NAME SOURCES ... DEPS ...)
#   A GoogleTest program registered with CTest case by case. Tests run with the
#   build directory (HomeDir) as their working directory. Each test file stays
#   a program of its own: test files may define helpers of the same name, and
#   no test sees another's, so test programs are not unity-built. They share
#   one precompiled header (GoogleTest and the standard library, see
#   planix_test_pch below), the part every test file would parse again.
function(planix_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  planix_test_pch()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    PLANIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PLANIX_BUILD_DIR="${CMAKE_BINARY_DIR}")
  target_compile_options(${name} PRIVATE ${PLANIX_TEST_OPTIONS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  if(PLANIX_PCH)
    target_precompile_headers(${name} REUSE_FROM planix_test_pch)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# planix_test_pch()
#   The one target that compiles the tests' precompiled header. Its compile
#   definitions and libraries match planix_test's, so the header fits every
#   test program.
function(planix_test_pch)
  if(NOT PLANIX_PCH OR TARGET planix_test_pch)
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/generated/planix_test_pch.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// compiles the tests' precompiled header\n")
  endif()
  add_library(planix_test_pch OBJECT ${source})
  target_link_libraries(planix_test_pch PRIVATE planix_platform GTest::gtest GTest::gmock)
  target_compile_definitions(planix_test_pch PRIVATE
    PLANIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PLANIX_BUILD_DIR="${CMAKE_BINARY_DIR}")
  target_compile_options(planix_test_pch PRIVATE ${PLANIX_TEST_OPTIONS})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # No time stamp in the header, so it is the same file on every build.
    target_compile_options(planix_test_pch PRIVATE -Xclang -fno-pch-timestamp)
  endif()
  set_target_properties(planix_test_pch PROPERTIES UNITY_BUILD OFF)
  target_precompile_headers(planix_test_pch PRIVATE
    <gtest/gtest.h> <algorithm> <array> <cmath> <cstdint> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <span> <sstream> <string> <string_view>
    <vector>)
endfunction()

# planix_bench(NAME SOURCES ... DEPS ...)
function(planix_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE PLANIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             PLANIX_BUILD_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY PLANIX_BENCHES ${name})
endfunction()

include(GoogleTest)

# planix_layer(folder DEPS ...)
#   The library of one src/ folder: every .cpp in it.
function(planix_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  if(NOT sources)
    # A layer that has only headers so far still links.
    set(empty ${CMAKE_BINARY_DIR}/generated/empty_${name}.cpp)
    file(WRITE ${empty} "// no sources yet\n")
    set(sources ${empty})
  endif()
  planix_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS})
endfunction()

# planix_layer_tests(folder)
#   Every tests/<folder>/*_test.cpp becomes its own test program
#   <folder>_<file>, linked against planix_<folder>. Files named
#   *_testlib.cpp are shared helpers compiled into each of them.
function(planix_layer_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*_test.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*_testlib.cpp)
  foreach(t IN LISTS tests)
    get_filename_component(n ${t} NAME_WE)
    planix_test(${name}_${n} SOURCES ${t} ${helpers} DEPS planix_${name} ${ARG_DEPS})
  endforeach()
endfunction()
