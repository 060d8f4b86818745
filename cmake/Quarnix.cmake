# Shared build rules: every library is a static library of the .cpp files below its src/, with its tests
# (tests/*.cpp, one GoogleTest executable) and benchmarks (benchmarks/*.cpp) beside it.

# quarnix_source_folders(OUT_SOURCES OUT_FOLDERS DIR): every .cpp below DIR and every folder
# holding code, leaving out the folders of the other platforms: posix/ builds everywhere but Windows
# and the browser, win32/ only on Windows, web/ only in the browser (Emscripten).
function(quarnix_source_folders out_sources out_folders dir)
  file(GLOB_RECURSE all_files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(WIN32)
    set(other_platforms "posix|web")
  elseif(EMSCRIPTEN)
    set(other_platforms "posix|win32")
  else()
    set(other_platforms "win32|web")
  endif()
  # Folder names are matched below DIR only, whatever the folders above it are called.
  set(files)
  foreach(file ${all_files})
    file(RELATIVE_PATH relative ${dir} ${file})
    if(NOT relative MATCHES "(^|/)(${other_platforms})/")
      list(APPEND files ${file})
    endif()
  endforeach()
  set(sources ${files})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  set(folders)
  foreach(file ${files})
    get_filename_component(folder ${file} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${out_sources} ${sources} PARENT_SCOPE)
  set(${out_folders} ${folders} PARENT_SCOPE)
endfunction()

# quarnix_library(NAME DEPENDENCIES...): the static library NAME from src/ and its folders; every
# folder is on the include path, so a header is included by its plain name.
function(quarnix_library name)
  quarnix_source_folders(sources folders ${CMAKE_CURRENT_SOURCE_DIR}/src)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${folders})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${folders})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# quarnix_tests(NAME DEPENDENCIES... [POSIX_ONLY files...]): NAMETests from tests/*.cpp (and, on
# Windows, tests/win32/*.cpp), registered with CTest. The POSIX_ONLY files (tests of terminals, pseudo-
# terminals, processes and the like) are left out on Windows.
function(quarnix_tests name)
  if(NOT QUARNIX_TESTS)
    return()
  endif()
  cmake_parse_arguments(TESTS "" "" "POSIX_ONLY" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(WIN32)
    foreach(file ${TESTS_POSIX_ONLY})
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/tests/${file})
    endforeach()
    file(GLOB win32_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/win32/*.cpp)
    list(APPEND sources ${win32_sources})
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name}Tests ${sources})
  target_include_directories(${name}Tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  target_link_libraries(${name}Tests PRIVATE ${TESTS_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main)
  # Every case runs in a process of its own: checks silenced by one case stay silenced for the rest
  # of that process. A cross-built executable is listed when the tests run (under Wine, with the
  # tests' own Wine prefix) rather than when it is built.
  set(discovery_mode POST_BUILD)
  if(CMAKE_CROSSCOMPILING)
    set(discovery_mode PRE_TEST)
  endif()
  gtest_discover_tests(${name}Tests
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE ${discovery_mode}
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
