# The Windows program: a windowed program (no console opens beside it) that carries its icons
# and its version in its resources. The icons are drawn by the data generator, which a cross
# build runs from the build machine (VESK_GEN).
enable_language(RC)

set(VESK_WINDOWS_RESOURCE_DIR ${CMAKE_BINARY_DIR}/windows)
set(VESK_WINDOWS_ICONS ${VESK_WINDOWS_RESOURCE_DIR}/vesk.ico
                       ${VESK_WINDOWS_RESOURCE_DIR}/vesk-window.ico)
# The installer's picture comes with them, for scripts/package-windows.sh.
add_custom_command(
  OUTPUT ${VESK_WINDOWS_ICONS} ${VESK_WINDOWS_RESOURCE_DIR}/installer-side.bmp
  COMMAND ${VESK_GEN} --windows-pictures ${VESK_WINDOWS_RESOURCE_DIR}
  DEPENDS ${VESK_GEN}
  COMMENT "Drawing the Windows icons and the installer's picture"
  VERBATIM)

set(VESK_WINDOWS_RC ${VESK_WINDOWS_RESOURCE_DIR}/vesk.rc)
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/vesk.rc.in ${VESK_WINDOWS_RC} @ONLY)
# windres reads the icons while it compiles, so they must be drawn first.
set_source_files_properties(${VESK_WINDOWS_RC} PROPERTIES OBJECT_DEPENDS "${VESK_WINDOWS_ICONS}")
target_sources(vesk PRIVATE ${VESK_WINDOWS_RC})
set_target_properties(vesk PROPERTIES WIN32_EXECUTABLE ON)

# vesk.exe loads SDL and SDL_mixer when it first calls them (delay-loaded), so that a program
# started without its DLLs (copied alone out of the zip) still runs far enough to tell the
# player what is missing, instead of the loader's own box. The delay-import libraries are made
# from the DLLs' export tables; only the program uses them, the tests load the DLLs at start.
set(VESK_DELAY_DIR ${CMAKE_BINARY_DIR}/delay-load)
file(MAKE_DIRECTORY ${VESK_DELAY_DIR})
foreach(dll SDL SDL_mixer)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${VESK_WINDOWS_LIBS}/bin/${dll}.dll
                  OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "\t\\[ *[0-9]+\\] [A-Za-z_][A-Za-z0-9_]*" exports "${dump}")
  list(TRANSFORM exports REPLACE "^\t\\[ *[0-9]+\\] " "")
  list(JOIN exports "\n" exports)
  file(WRITE ${VESK_DELAY_DIR}/${dll}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
  set(delay ${VESK_DELAY_DIR}/lib${dll}.delay.a)
  execute_process(COMMAND ${CMAKE_DLLTOOL} --input-def ${VESK_DELAY_DIR}/${dll}.def
                          --dllname ${dll}.dll --output-delaylib ${delay}
                  COMMAND_ERROR_IS_FATAL ANY)
  # SDL's start-up library (SDLmain) calls SDL too: the import library is swapped wherever it
  # stands in the link, for the targets that ask (VESK_DELAY_LOAD).
  get_target_property(libraries PkgConfig::SDL INTERFACE_LINK_LIBRARIES)
  list(TRANSFORM libraries REPLACE "^(.*/lib${dll}\\.dll\\.a)$"
       "$<IF:$<BOOL:$<TARGET_PROPERTY:VESK_DELAY_LOAD>>,${delay},\\1>")
  set_target_properties(PkgConfig::SDL PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}")
endforeach()
set_target_properties(vesk PROPERTIES VESK_DELAY_LOAD ON)
