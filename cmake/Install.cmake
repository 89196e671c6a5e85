# Installs the game the way a Linux desktop expects it:
#   bin/vesk, share/vesk/{sprites,sound}, share/applications, share/icons/hicolor,
#   share/metainfo, share/man/man6 and share/doc/vesk.
# The .deb is packed from a build of its own (dist/make-deb.sh), configured with Debian's places
# for games: games/vesk and share/games/vesk.
include(GNUInstallDirs)

# One application id names the desktop entry, the menu icon and the metainfo, so that a
# software centre can tie the three together.
set(VESK_APP_ID io.github.vesk.Vesk)
# The metainfo must name its screenshot by a web address; this is where docs/screenshot.png
# is published.
set(VESK_SCREENSHOT_URL "https://vesk.github.io/screenshot.png"
    CACHE STRING "Web address of the screenshot named in the metainfo")
# Named as the .deb's maintainer and the licence's contact; whoever publishes the game puts their
# own address here.
set(VESK_MAINTAINER "The Vesk developers <vesk@example.org>"
    CACHE STRING "Name and address of whoever publishes the game")
option(VESK_DEB "This build makes the .deb (dist/make-deb.sh configures it)" OFF)

install(TARGETS vesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Only what the generator wrote: a game played in the run folder leaves its unpacked copies
# beside the packed pictures, and those must never be installed.
install(DIRECTORY ${VESK_RUN_DIR}/sprites ${VESK_RUN_DIR}/sound
        DESTINATION ${VESK_GAME_DATADIR}
        PATTERN "*.un" EXCLUDE)

set(VESK_ICON_THEME_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(VESK_ICON_FILES)
foreach(side 16 32 48 64 128 256)
  list(APPEND VESK_ICON_FILES ${VESK_ICON_THEME_DIR}/${side}x${side}/apps/${VESK_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${VESK_ICON_FILES}
  COMMAND ${VESK_GEN} --desktop-icons ${VESK_ICON_THEME_DIR} ${VESK_APP_ID}
  DEPENDS ${VESK_GEN}
  COMMENT "Drawing the menu icons"
  VERBATIM)
add_custom_target(vesk_desktop_icons ALL DEPENDS ${VESK_ICON_FILES})
install(DIRECTORY ${VESK_ICON_THEME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# A bin folder is on the PATH, Debian's /usr/games not on every one (root's is without it), so
# there the desktop entry names the program by its full path.
if(CMAKE_INSTALL_BINDIR STREQUAL "bin")
  set(VESK_DESKTOP_EXEC vesk)
else()
  set(VESK_DESKTOP_EXEC ${CMAKE_INSTALL_FULL_BINDIR}/vesk)
endif()

# The licence in the form Debian reads: LICENSE's permission text as one field, every line
# indented and every blank line a lone dot.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE VESK_LICENSE_TEXT)
string(FIND "${VESK_LICENSE_TEXT}" "Permission" VESK_LICENSE_START)
string(SUBSTRING "${VESK_LICENSE_TEXT}" ${VESK_LICENSE_START} -1 VESK_LICENSE_TEXT)
string(STRIP "${VESK_LICENSE_TEXT}" VESK_LICENSE_TEXT)
string(REPLACE "\n\n" "\n.\n" VESK_LICENSE_TEXT "${VESK_LICENSE_TEXT}")
string(REPLACE "\n" "\n " VESK_LICENSE_TEXT " ${VESK_LICENSE_TEXT}")

set(VESK_DIST_DIR ${CMAKE_SOURCE_DIR}/dist)
set(VESK_DIST_BINARY_DIR ${CMAKE_BINARY_DIR}/dist)
foreach(file ${VESK_APP_ID}.desktop ${VESK_APP_ID}.metainfo.xml vesk.6 copyright changelog)
  configure_file(${VESK_DIST_DIR}/${file}.in ${VESK_DIST_BINARY_DIR}/${file} @ONLY)
endforeach()
# Manual pages and changelogs are kept compressed, without a name or a time in the header so
# that the same text always gives the same file.
set(VESK_COMPRESSED_FILES)
foreach(file vesk.6 changelog)
  add_custom_command(
    OUTPUT ${VESK_DIST_BINARY_DIR}/${file}.gz
    COMMAND gzip -9nkf ${VESK_DIST_BINARY_DIR}/${file}
    DEPENDS ${VESK_DIST_BINARY_DIR}/${file}
    VERBATIM)
  list(APPEND VESK_COMPRESSED_FILES ${VESK_DIST_BINARY_DIR}/${file}.gz)
endforeach()
add_custom_target(vesk_compressed_docs ALL DEPENDS ${VESK_COMPRESSED_FILES})

set(VESK_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vesk)
install(FILES ${VESK_DIST_BINARY_DIR}/${VESK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VESK_DIST_BINARY_DIR}/${VESK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VESK_DIST_BINARY_DIR}/vesk.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VESK_DIST_BINARY_DIR}/copyright ${VESK_DIST_BINARY_DIR}/changelog.gz
        DESTINATION ${VESK_DOC_DIR})

# Everything the rules above install, so that the .deb's build makes only that (not the tests).
add_custom_target(vesk_installed_files)
add_dependencies(vesk_installed_files vesk vesk_desktop_icons vesk_compressed_docs)

# The .deb, packed by dist/make-deb.sh in a build of its own.
set(CPACK_PACKAGE_NAME vesk)
set(CPACK_PACKAGE_VENDOR "The Vesk developers")
set(CPACK_PACKAGE_CONTACT "${VESK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time puzzle game of sliding tiles and falling balls")
# Lines as the control file shows them: no longer than 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "Balls drop from a rack of six columns into a board of sliding tiles and roll
along whatever is black. Slide the tiles into the holes so that plus balls
reach the left exit and minus balls the right one.

Fill the progress bar to win a round, a bonus and a fresh board. Balls come
faster as the game goes on; once every column has overflowed, the game is over
and the best score is kept.")
# The package's program goes without symbols; a developer's `cmake --install` keeps them.
set(CPACK_STRIP_FILES ON)
set(CPACK_VESK_DEB ${VESK_DEB})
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
