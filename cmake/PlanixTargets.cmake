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
endfunction()

# planix_test(NAME SOURCES ... DEPS ...)
#   A GoogleTest program registered with CTest case by case. Tests run with the
#   build directory (HomeDir) as their working directory.
function(planix_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    PLANIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PLANIX_BUILD_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60)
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
