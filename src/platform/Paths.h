#pragma once

#include <SDL.h>

#include <cstdio>
#include <string>

// The game names its files the way its data folders were first laid out, with backslashes
// between folders ("sprites\squares\1.bmp"). Every file the game opens, writes or deletes goes
// through these functions, which turn such a name into one this system understands.
namespace platform {

// The name with every backslash turned into the system's folder separator.
std::string mapPath(const std::string& path);

// SDL_RWFromFile on the mapped name.
SDL_RWops* openStream(const std::string& path, const char* mode);

// std::fopen on the mapped name.
std::FILE* openFile(const std::string& path, const char* mode);

// Removes the file; a file that is missing or cannot be removed is no error.
void deleteFile(const std::string& path);

} // namespace platform
