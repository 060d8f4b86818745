# zlib for the browser build, from the zlib sources Debian's binutils-source package ships: the
# folder is unpacked into the build tree when the build is configured and compiled with the rest, as
# ZLIB::ZLIB. (Emscripten's own zlib port is downloaded on first use, which a build may not do.)
set(QUARNIX_ZLIB_TARBALL /usr/src/binutils/binutils-2.40.tar.xz CACHE FILEPATH
    "binutils source tarball whose zlib folder the browser build compiles")
set(zlib_dir ${CMAKE_BINARY_DIR}/zlib/binutils-2.40/zlib)
if(NOT EXISTS ${zlib_dir}/inflate.c)
  if(NOT EXISTS ${QUARNIX_ZLIB_TARBALL})
    message(FATAL_ERROR
      "${QUARNIX_ZLIB_TARBALL} not found: install binutils-source (tools/packages.txt)")
  endif()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/zlib)
  execute_process(
    COMMAND tar -xJf ${QUARNIX_ZLIB_TARBALL} binutils-2.40/zlib
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/zlib
    RESULT_VARIABLE unpacked)
  if(NOT unpacked EQUAL 0)
    message(FATAL_ERROR "cannot unpack zlib from ${QUARNIX_ZLIB_TARBALL}")
  endif()
endif()
set(zlib_sources)
foreach(name adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil)
  list(APPEND zlib_sources ${zlib_dir}/${name}.c)
endforeach()
add_library(QuarnixZlib STATIC ${zlib_sources})
target_include_directories(QuarnixZlib SYSTEM PUBLIC ${zlib_dir})
# zlib's own sources are not held to the project's warnings.
target_compile_options(QuarnixZlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS QuarnixZlib)
