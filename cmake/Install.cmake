# Installs the game the way a Linux desktop expects it, and packs the same layout as a .deb:
#   bin/vesk, share/vesk/{sprites,sound}, share/applications, share/icons/hicolor,
#   share/metainfo and share/man/man6.
include(GNUInstallDirs)

# One application id names the desktop entry, the menu icon and the metainfo, so that a
# software centre can tie the three together.
set(VESK_APP_ID io.github.vesk.Vesk)
# The metainfo must name its screenshot by a web address; this is where docs/screenshot.png
# is published.
set(VESK_SCREENSHOT_URL "https://vesk.github.io/screenshot.png"
    CACHE STRING "Web address of the screenshot named in the metainfo")

install(TARGETS vesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Only what the generator wrote: a game played in the run folder leaves its unpacked copies
# beside the packed pictures, and those must never be installed.
install(DIRECTORY ${VESK_RUN_DIR}/sprites ${VESK_RUN_DIR}/sound
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vesk
        PATTERN "*.un" EXCLUDE)

set(VESK_ICON_THEME_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(VESK_ICON_FILES)
foreach(side 16 32 48 64 128 256)
  list(APPEND VESK_ICON_FILES ${VESK_ICON_THEME_DIR}/${side}x${side}/apps/${VESK_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${VESK_ICON_FILES}
  COMMAND vesk_gen --desktop-icons ${VESK_ICON_THEME_DIR} ${VESK_APP_ID}
  DEPENDS vesk_gen
  COMMENT "Drawing the menu icons"
  VERBATIM)
add_custom_target(vesk_desktop_icons ALL DEPENDS ${VESK_ICON_FILES})
install(DIRECTORY ${VESK_ICON_THEME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(VESK_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
configure_file(${VESK_DIST_DIR}/${VESK_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${VESK_APP_ID}.metainfo.xml @ONLY)
configure_file(${VESK_DIST_DIR}/vesk.6.in ${CMAKE_BINARY_DIR}/dist/vesk.6 @ONLY)
install(FILES ${VESK_DIST_DIR}/${VESK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${VESK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/dist/vesk.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The .deb: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME vesk)
set(CPACK_PACKAGE_VENDOR "The Vesk team")
set(CPACK_PACKAGE_CONTACT "The Vesk team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time puzzle game of sliding tiles and falling balls")
set(CPACK_PACKAGE_DESCRIPTION
    "Balls drop from a rack of six columns into a board of sliding tiles and roll along \
whatever is black. Slide the tiles into the holes so that plus balls reach the left exit and \
minus balls the right one.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The library dependencies are computed from the program; the one on the classic SDL 1.2 is
# widened so that the compatibility library over SDL2 satisfies it as well.
set(CPACK_VESK_SHLIBDEPS ${CMAKE_BINARY_DIR}/shlibdeps-sdl.sh)
configure_file(${CMAKE_SOURCE_DIR}/cmake/shlibdeps-sdl.sh ${CPACK_VESK_SHLIBDEPS} COPYONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/CPackProject.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)
