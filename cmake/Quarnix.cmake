# Shared build rules: every library is a static library of the .cpp files below its src/, with its
# tests (tests/*.cpp, GoogleTest executables by label) and benchmarks (benchmarks/*.cpp) beside it.

# The compilers run through ccache where it is installed (unless a launcher was chosen), so that a
# tree built again, or another tree of the same sources and flags, compiles only what changed.
find_program(QUARNIX_CCACHE ccache)
foreach(lang C CXX)
  if(QUARNIX_CCACHE AND NOT CMAKE_${lang}_COMPILER_LAUNCHER)
    set(CMAKE_${lang}_COMPILER_LAUNCHER ${QUARNIX_CCACHE})
  endif()
endforeach()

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

# quarnix_tests(NAME DEPENDENCIES... [POSIX_ONLY files...] [PROGRAM files...] [TERMINAL files...]
#               [DEVICE files...]): the GoogleTest executables of tests/*.cpp (and, on Windows,
# tests/win32/*.cpp), registered with CTest under one label per file:
#   unit      every file not named below: NAMETests, all its cases in one process (the test main
#             arms every check site again after each case), so Wine starts once per executable;
#   program   files whose cases start the game program: NAMEProgramTests;
#   terminal  files whose cases play in a tmux pane or a pseudo-terminal: NAMETerminalTests;
#   device    files whose cases open a sound device, or say once per process that none opened:
#             NAMEDeviceTests, under a lock of the sound device.
# The program, terminal and device cases run one process each: they mostly wait, so they run side
# by side (ctest -j), and some keep what a process says once. A file without a TEST is support,
# built into each of NAME's executables. The POSIX_ONLY files (terminals, pseudo-terminals,
# processes, OpenAL and the like) are left out on Windows, where every test is labelled wine (the
# cross-built tests run under Wine); a browser build labels them browser. Sets QUARNIX_TEST_TARGETS
# to the executables made, for the caller's own settings on them. A file named under a label but
# not there stops the configuration, so a renamed test cannot fall into the unit tier unseen.
function(quarnix_tests name)
  set(QUARNIX_TEST_TARGETS "" PARENT_SCOPE)
  if(NOT QUARNIX_TESTS)
    return()
  endif()
  cmake_parse_arguments(TESTS "" "" "POSIX_ONLY;PROGRAM;TERMINAL;DEVICE" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  foreach(file ${TESTS_PROGRAM} ${TESTS_TERMINAL} ${TESTS_DEVICE})
    if(NOT EXISTS ${dir}/${file})
      message(FATAL_ERROR "quarnix_tests(${name}): tests/${file} is named but not there")
    endif()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(WIN32)
    foreach(file ${TESTS_POSIX_ONLY})
      list(REMOVE_ITEM sources ${dir}/${file})
    endforeach()
    file(GLOB win32_sources CONFIGURE_DEPENDS ${dir}/win32/*.cpp)
    list(APPEND sources ${win32_sources})
  endif()

  # Each source to its label's list; support files to all.
  set(support)
  set(unit)
  set(program)
  set(terminal)
  set(device)
  foreach(source ${sources})
    get_filename_component(file ${source} NAME)
    file(STRINGS ${source} cases REGEX "^TEST(_F|_P)?\\(" LIMIT_COUNT 1)
    if(NOT cases)
      list(APPEND support ${source})
    elseif(file IN_LIST TESTS_PROGRAM)
      list(APPEND program ${source})
    elseif(file IN_LIST TESTS_TERMINAL)
      list(APPEND terminal ${source})
    elseif(file IN_LIST TESTS_DEVICE)
      list(APPEND device ${source})
    else()
      list(APPEND unit ${source})
    endif()
  endforeach()

  # Core's test main arms the check sites again after each case; Platform, below Core, has no
  # check sites and takes GoogleTest's own main.
  set(main GTest::gtest_main)
  if(TARGET CoreTestMain)
    set(main CoreTestMain)
  endif()
  if(NOT TARGET UnitTests)
    add_custom_target(UnitTests)
  endif()
  set(discovery_mode POST_BUILD)
  if(CMAKE_CROSSCOMPILING)
    # A cross-built executable is listed when the tests run (under Wine, with the tests' own Wine
    # prefix) rather than when it is built.
    set(discovery_mode PRE_TEST)
  endif()

  # The games the tests play keep their best results in the build folder, never in the home of
  # whoever runs the tests.
  set(state_home "XDG_STATE_HOME=set:${CMAKE_BINARY_DIR}/test-state")
  set(targets)
  foreach(label unit program terminal device)
    if(NOT ${label})
      continue()
    endif()
    set(target ${name}Tests)
    if(NOT label STREQUAL "unit")
      string(SUBSTRING ${label} 0 1 first)
      string(TOUPPER ${first} first)
      string(SUBSTRING ${label} 1 -1 rest)
      set(target ${name}${first}${rest}Tests)
    endif()
    add_executable(${target} ${${label}} ${support})
    target_include_directories(${target} PRIVATE ${dir})
    target_link_libraries(${target} PRIVATE ${TESTS_UNPARSED_ARGUMENTS} GTest::gtest ${main})
    list(APPEND targets ${target})

    set(ctest_label ${label})
    if(EMSCRIPTEN)
      set(ctest_label browser)
    elseif(CMAKE_CROSSCOMPILING)
      set(ctest_label wine)
    endif()
    if(label STREQUAL "unit")
      add_dependencies(UnitTests ${target})
      add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${target} PROPERTIES LABELS ${ctest_label} TIMEOUT 600
        ENVIRONMENT "QUARNIX_ASSERT_ANSWER=ignore" ENVIRONMENT_MODIFICATION ${state_home})
    else()
      set(properties LABELS ${ctest_label} TIMEOUT 300 ENVIRONMENT "QUARNIX_ASSERT_ANSWER=ignore"
        ENVIRONMENT_MODIFICATION ${state_home})
      if(label STREQUAL "device")
        list(APPEND properties RESOURCE_LOCK sound-device)
      endif()
      gtest_discover_tests(${target}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DISCOVERY_TIMEOUT 60
        DISCOVERY_MODE ${discovery_mode}
        PROPERTIES ${properties})
    endif()
  endforeach()
  set(QUARNIX_TEST_TARGETS ${targets} PARENT_SCOPE)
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
