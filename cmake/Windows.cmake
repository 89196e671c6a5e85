# The Windows program: a windowed program (no console opens beside it) that carries its icons
# and its version in its resources. The icons are drawn by the data generator, which a cross
# build runs from the build machine (VESK_GEN).
enable_language(RC)

set(VESK_WINDOWS_RESOURCE_DIR ${CMAKE_BINARY_DIR}/windows)
set(VESK_WINDOWS_ICONS ${VESK_WINDOWS_RESOURCE_DIR}/vesk.ico
                       ${VESK_WINDOWS_RESOURCE_DIR}/vesk-window.ico)
add_custom_command(
  OUTPUT ${VESK_WINDOWS_ICONS}
  COMMAND ${VESK_GEN} --windows-icons ${VESK_WINDOWS_RESOURCE_DIR}
  DEPENDS ${VESK_GEN}
  COMMENT "Drawing the Windows icons"
  VERBATIM)

set(VESK_WINDOWS_RC ${VESK_WINDOWS_RESOURCE_DIR}/vesk.rc)
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/vesk.rc.in ${VESK_WINDOWS_RC} @ONLY)
# windres reads the icons while it compiles, so they must be drawn first.
set_source_files_properties(${VESK_WINDOWS_RC} PROPERTIES OBJECT_DEPENDS "${VESK_WINDOWS_ICONS}")
target_sources(vesk PRIVATE ${VESK_WINDOWS_RC})
set_target_properties(vesk PROPERTIES WIN32_EXECUTABLE ON)
