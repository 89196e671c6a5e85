# The game as a web page: build-web/vesk-web holds everything a static web server needs, the
# page, the program (vesk.js and vesk.wasm), its data (vesk.data), its icons, manifest and
# service worker and the licences of the libraries linked in; scripts/build-web.sh packs that
# folder into vesk-VERSION-web.zip. build-web/vesk-web-test is the same page with the hooks the
# player's test calls (tests/web/page); it is never shipped.
set(VESK_WEB_DIR ${CMAKE_BINARY_DIR}/vesk-web)
set(VESK_WEB_TEST_DIR ${CMAKE_BINARY_DIR}/vesk-web-test)
set(VESK_WEB_SOURCE ${CMAKE_SOURCE_DIR}/src/platform/web)

file(STRINGS ${VESK_WEB_SOURCE}/exported-functions.txt VESK_WEB_EXPORTS)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB VESK_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/dist/web/*)
set(VESK_VERSION ${PROJECT_VERSION})

# The page's icons are the menu icon, drawn by the generator at the sizes a page needs.
set(VESK_WEB_ICONS ${CMAKE_BINARY_DIR}/web-icons)
add_custom_command(
  OUTPUT ${VESK_WEB_ICONS}/favicon.png ${VESK_WEB_ICONS}/icon-192.png ${VESK_WEB_ICONS}/icon-512.png
  COMMAND ${VESK_GEN} --web-icons ${VESK_WEB_ICONS}
  DEPENDS ${VESK_GEN}
  COMMENT "Drawing the page's icons"
  VERBATIM)

# One page folder around `target`, which links the game as vesk.js, exporting `exports` to the
# page.
function(vesk_web_page target folder exports)
  list(JOIN exports "," export_list)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${folder} OUTPUT_NAME vesk)
  # The data is packed into vesk.data and unpacked into the page's file system at /vesk, where
  # the game looks for it. The player's folder is kept in IndexedDB (storage.js).
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${VESK_RUN_DIR}/sprites@/vesk/sprites"
    "SHELL:--preload-file ${VESK_RUN_DIR}/sound@/vesk/sound"
    "SHELL:--exclude-file *.un"
    "SHELL:--pre-js ${VESK_WEB_SOURCE}/storage.js"
    "SHELL:--pre-js ${VESK_WEB_SOURCE}/pre.js"
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS]"
    "-sEXPORTED_FUNCTIONS=${export_list}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VESK_WEB_SOURCE}/pre.js
    ${VESK_WEB_SOURCE}/storage.js ${VESK_WEB_SOURCE}/exported-functions.txt
    ${CMAKE_BINARY_DIR}/tools/vesk_data.stamp)
  if(TARGET vesk_data)
    add_dependencies(${target} vesk_data)
  endif()

  # The page itself: every file of dist/web, the version filled in where a file ends in .in.
  foreach(source ${VESK_PAGE_FILES})
    get_filename_component(name ${source} NAME)
    string(REGEX REPLACE "\\.in$" "" name ${name})
    configure_file(${source} ${folder}/${name} @ONLY)
  endforeach()
  configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${folder}/LICENSE.txt COPYONLY)
  file(COPY ${VESK_WEB_LIBS}/licences DESTINATION ${folder})

  # "How to play" is the README's section of that name, made into a page of its own.
  add_custom_command(
    OUTPUT ${folder}/how-to-play.html
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/web/how-to-play.py
            ${CMAKE_SOURCE_DIR}/README.md ${folder}/how-to-play.html
            --version ${PROJECT_VERSION} --omit "Window size"
    DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/scripts/web/how-to-play.py
            ${CMAKE_SOURCE_DIR}/docs/screenshot.png
    COMMENT "Writing the page How to play"
    VERBATIM)
  set(icons ${folder}/favicon.png ${folder}/icon-192.png ${folder}/icon-512.png)
  add_custom_command(
    OUTPUT ${icons}
    COMMAND ${CMAKE_COMMAND} -E copy ${VESK_WEB_ICONS}/favicon.png ${VESK_WEB_ICONS}/icon-192.png
            ${VESK_WEB_ICONS}/icon-512.png ${folder}
    DEPENDS ${VESK_WEB_ICONS}/favicon.png ${VESK_WEB_ICONS}/icon-192.png
            ${VESK_WEB_ICONS}/icon-512.png
    VERBATIM)

  # Last, once every other file is in place: the list of the page's files with their sizes and
  # digests (files.json), which the page checks its downloads against, and the service worker
  # that keeps exactly those files for playing offline. Run every time; it rewrites only what
  # changed.
  add_custom_target(${target}_page ALL
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/web/page-files.py ${folder}
            ${VESK_WEB_SOURCE}/service-worker.js
    DEPENDS ${target} ${folder}/how-to-play.html ${icons}
            ${CMAKE_SOURCE_DIR}/scripts/web/page-files.py ${VESK_WEB_SOURCE}/service-worker.js
    COMMENT "Listing the page's files in ${folder}"
    VERBATIM)
endfunction()

vesk_web_page(vesk ${VESK_WEB_DIR} "${VESK_WEB_EXPORTS}")

add_executable(vesk_web_test src/app/main.cpp ${CMAKE_SOURCE_DIR}/tests/web/page/TestHooks.cpp)
target_link_libraries(vesk_web_test PRIVATE vesk_core)
vesk_web_page(vesk_web_test ${VESK_WEB_TEST_DIR} "${VESK_WEB_EXPORTS};_vesk_test_game_over;_vesk_test_achievement;_vesk_test_ticks")
