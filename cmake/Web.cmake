# The game as a web page: build-web/vesk-web holds everything a static web server needs, the
# page, the program (vesk.js and vesk.wasm), its data (vesk.data) and the licences of the
# libraries linked in; scripts/build-web.sh packs that folder into vesk-VERSION-web.zip.
set(VESK_WEB_DIR ${CMAKE_BINARY_DIR}/vesk-web)
set_target_properties(vesk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VESK_WEB_DIR})

# The data is packed into vesk.data and unpacked into the page's file system at /vesk, where the
# game looks for it. The player's folder is kept in IndexedDB (src/platform/web/pre.js).
target_link_options(vesk PRIVATE
  "SHELL:--preload-file ${VESK_RUN_DIR}/sprites@/vesk/sprites"
  "SHELL:--preload-file ${VESK_RUN_DIR}/sound@/vesk/sound"
  "SHELL:--exclude-file *.un"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/web/pre.js"
  -lidbfs.js
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS]"
  "-sEXPORTED_FUNCTIONS=@${CMAKE_SOURCE_DIR}/src/platform/web/exported-functions.txt")
set_property(TARGET vesk APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/pre.js
  ${CMAKE_SOURCE_DIR}/src/platform/web/exported-functions.txt
  ${CMAKE_BINARY_DIR}/tools/vesk_data.stamp)

# The page itself: every file of dist/web, the version filled in where a file ends in .in.
file(GLOB VESK_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/dist/web/*)
set(VESK_VERSION ${PROJECT_VERSION})
foreach(source ${VESK_PAGE_FILES})
  get_filename_component(name ${source} NAME)
  string(REGEX REPLACE "\\.in$" "" name ${name})
  configure_file(${source} ${VESK_WEB_DIR}/${name} @ONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${VESK_WEB_DIR}/LICENSE.txt COPYONLY)
file(COPY ${VESK_WEB_LIBS}/licences DESTINATION ${VESK_WEB_DIR})

# "How to play" is the README's section of that name, made into a page of its own.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${VESK_WEB_DIR}/how-to-play.html
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/web/how-to-play.py
          ${CMAKE_SOURCE_DIR}/README.md ${VESK_WEB_DIR}/how-to-play.html
          --version ${PROJECT_VERSION} --omit "Window size"
  DEPENDS ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/scripts/web/how-to-play.py
          ${CMAKE_SOURCE_DIR}/docs/screenshot.png
  COMMENT "Writing the page How to play"
  VERBATIM)
add_custom_target(vesk_web_how_to_play ALL DEPENDS ${VESK_WEB_DIR}/how-to-play.html)

# The page's icons are the menu icon, drawn by the generator.
set(VESK_WEB_ICON_DIR ${CMAKE_BINARY_DIR}/web-icons)
add_custom_command(
  OUTPUT ${VESK_WEB_DIR}/favicon.png ${VESK_WEB_DIR}/icon-192.png
  COMMAND ${VESK_GEN} --desktop-icons ${VESK_WEB_ICON_DIR} vesk
  COMMAND ${CMAKE_COMMAND} -E copy ${VESK_WEB_ICON_DIR}/32x32/apps/vesk.png
          ${VESK_WEB_DIR}/favicon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${VESK_WEB_ICON_DIR}/256x256/apps/vesk.png
          ${VESK_WEB_DIR}/icon-192.png
  DEPENDS ${VESK_GEN}
  COMMENT "Drawing the page's icons"
  VERBATIM)
add_custom_target(vesk_web_icons ALL DEPENDS ${VESK_WEB_DIR}/favicon.png)

