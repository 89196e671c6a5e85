# The browser's libraries, built with emcc by scripts/web-libs.sh into one prefix: SDL_mixer 1.2
# and libmikmod over the SDL 1.2 API (sdl12-compat), which runs on SDL2, and zlib. They are
# given by path, after the objects: emcc would take -lSDL for its own JavaScript SDL.
set(VESK_WEB_LIBS "" CACHE PATH "Where the browser's SDL, SDL_mixer, libmikmod and zlib were built")
if(NOT EXISTS "${VESK_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "The browser build needs VESK_WEB_LIBS: the prefix scripts/web-libs.sh "
                      "prints")
endif()
target_include_directories(vesk_libraries INTERFACE ${VESK_WEB_LIBS}/include/SDL
                                                    ${VESK_WEB_LIBS}/include)
foreach(library SDL_mixer mikmod SDL SDL2 z)
  target_link_libraries(vesk_libraries INTERFACE ${VESK_WEB_LIBS}/lib/lib${library}.a)
endforeach()
# SDL2's audio for the browser calls helpers of Emscripten's own, named in a file because their
# names begin with $. A call through a mismatched signature traps at run time, so wasm-ld's
# warning about one stops the link.
target_link_options(vesk_libraries INTERFACE
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/platform/web/audio-helpers.txt"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  -Wl,--fatal-warnings)
