# The browser build (Emscripten): the page's program and the same program for Node.
#
#   site/             a static folder any web host serves as it is: index.html with the page's
#                     script and style, quarnix.js and quarnix.wasm, and quarnix.data (the nine
#                     sounds as one preloaded package); nothing is fetched from anywhere else
#   node/quarnix.js   one file run by Node with the real file system and the normal command line,
#                     for headless runs (the sounds beside it)
#
# Both are linked from the same libraries and the same program; only the link differs. The page
# calls createQuarnix(options) once per run, so every run starts from a fresh program.
set(QUARNIX_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(QUARNIX_NODE_DIR ${CMAKE_BINARY_DIR}/node)

target_sources(quarnix PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src/web/pagestate.cpp)
# The libraries' JS sides (QUARNIX_WEB_JS_LIBRARIES, from their CMakeLists), in both programs: the
# Node program calls them too, and they answer there that no page is present.
set(js_library_options)
foreach(library ${QUARNIX_WEB_JS_LIBRARIES})
  list(APPEND js_library_options "SHELL:--js-library ${library}")
endforeach()
set(preload_options)
foreach(file ${sound_files})
  get_filename_component(name ${file} NAME)
  list(APPEND preload_options "SHELL:--preload-file ${file}@/${name}")
endforeach()
set_target_properties(quarnix PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${QUARNIX_SITE_DIR}
  SUFFIX .js
  LINK_DEPENDS "${sound_files};${QUARNIX_WEB_JS_LIBRARIES}")
target_link_options(quarnix PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createQuarnix -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=1
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString ${js_library_options} ${preload_options})
add_dependencies(quarnix QuarnixSounds)

set(page_files index.html page.js page.css)
set(site_page_files)
foreach(name ${page_files})
  add_custom_command(
    OUTPUT ${QUARNIX_SITE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/${name}
            ${QUARNIX_SITE_DIR}/${name}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/${name}
    VERBATIM)
  list(APPEND site_page_files ${QUARNIX_SITE_DIR}/${name})
endforeach()
add_custom_target(QuarnixPage ALL DEPENDS ${site_page_files})

add_executable(quarnix-node src/run/program.cpp src/web/pagestate.cpp)
target_link_libraries(quarnix-node PRIVATE QuarnixGame)
target_compile_definitions(quarnix-node PRIVATE ${program_definitions})
set_target_properties(quarnix-node PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${QUARNIX_NODE_DIR}
  OUTPUT_NAME quarnix
  SUFFIX .js
  LINK_DEPENDS "${QUARNIX_WEB_JS_LIBRARIES}")
target_link_options(quarnix-node PRIVATE
  -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  ${js_library_options})
# The Node program finds the sounds beside itself, as an installed game does.
add_custom_command(TARGET quarnix-node POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${sound_files} ${QUARNIX_NODE_DIR}
  VERBATIM)
add_dependencies(quarnix-node QuarnixSounds)

# The browser tier: each test file of tests/browser/ a CTest test under the label browser, run by
# Node's test runner (tools/web.sh test installs their modules first and names the Linux program in
# QUARNIX_LINUX).
find_program(QUARNIX_NODE node REQUIRED)
file(GLOB browser_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/browser/*.test.js)
foreach(file ${browser_tests})
  get_filename_component(name ${file} NAME_WE)
  add_test(NAME Browser.${name} COMMAND ${QUARNIX_NODE} --test ${file})
  set_tests_properties(Browser.${name} PROPERTIES
    LABELS browser
    TIMEOUT 900
    ENVIRONMENT QUARNIX_WEB=${CMAKE_BINARY_DIR})
endforeach()
