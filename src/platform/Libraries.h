#pragma once

// The libraries the game ships beside its program. On Windows the program loads SDL and
// SDL_mixer only when it first calls them, so that a vesk.exe copied out of its folder alone
// can still tell the player what is missing instead of the system's own box about a DLL.
namespace platform {

// Ends the program with code 3, as a game without its data does, after telling the player
// which library beside the program is missing and what to do, when one of them does not load.
// Nothing where the system finds the libraries by itself. Must run before the first SDL call.
void requireLibraries();

} // namespace platform
