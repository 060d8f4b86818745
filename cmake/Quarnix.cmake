# Shared build rules: every library is a static library of its src/*.cpp, with its tests
# (tests/*.cpp, one GoogleTest executable) and benchmarks (benchmarks/*.cpp) beside it.

# quarnix_library(NAME DEPENDENCIES...): the static library NAME from src/, public headers in src/.
function(quarnix_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# quarnix_tests(NAME DEPENDENCIES...): NAMETests from tests/*.cpp, registered with CTest.
function(quarnix_tests name)
  if(NOT QUARNIX_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}Tests ${sources})
  target_include_directories(${name}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name}Tests PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name}Tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QUARNIX_ASSERT_ANSWER=ignore")
endfunction()

# quarnix_benchmarks(NAME DEPENDENCIES...): NAMEBenchmarks from benchmarks/*.cpp.
function(quarnix_benchmarks name)
  if(NOT QUARNIX_BENCHMARKS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/benchmarks/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}Benchmarks ${sources})
  target_link_libraries(${name}Benchmarks PRIVATE ${ARGN} benchmark::benchmark)
endfunction()
