# mingw-w64 -- cross-building the Windows program on Linux with mingw-w64 (posix threads, so that
# std::thread and std::mutex work) into one statically linked quarnix.exe that needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUARNIX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUARNIX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUARNIX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUARNIX_MINGW_PREFIX}-windres)

# Libraries and headers (zlib from libz-mingw-w64-dev) come from the cross sysroot only; programs
# (sox, sh) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUARNIX_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++, winpthread and zlib go into the program itself.
set(ZLIB_USE_STATIC_LIBS ON)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests run under Wine on the build machine.
find_program(QUARNIX_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(QUARNIX_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUARNIX_WINE64})
endif()
