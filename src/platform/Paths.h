#pragma once

#include <SDL.h>

#include <cstdio>
#include <string>

// The game names its files the way its data folders were first laid out, with backslashes
// between folders ("sprites\squares\1.bmp"). Every file the game opens, writes or deletes goes
// through these functions, which turn such a name into one this system understands.
//
// The game only ever wants regular files. Whatever else stands under one of its names (a FIFO, a
// device, a folder) fails to open at once, with errno EINVAL, instead of blocking the game or
// being read as a picture or a score; openFailure then says "not a regular file".
namespace platform {

// The file one of the game's names stands for: every backslash turned into the system's folder
// separator, and the name placed in the folder where that file lives, the data folder or the
// player's (see Folders.h).
std::string locateFile(const std::string& path);

// Opens a regular file with a std::fopen mode ("r", "wb", "a" ...) and returns its descriptor,
// or -1 with errno set.
int openDescriptor(const std::string& path, const char* mode);

// An SDL stream over openFile, for regular files only; on failure SDL's error is openFailure.
SDL_RWops* openStream(const std::string& path, const char* mode);

// std::fopen on the located file, for regular files only.
std::FILE* openFile(const std::string& path, const char* mode);

// A new, empty regular file open for writing. Fails when anything at all already has the name,
// a link included, so nothing planted there is ever followed or reused.
std::FILE* createFile(const std::string& path);

// Why the last of the opens above that failed did so, in words for a message: the system's own
// ("No such file or directory"), or "not a regular file" for whatever else stood there.
std::string openFailure();

// True when the file has a write bit and this user may write to it: a file made read-only on
// purpose counts as read-only even for root.
bool isWritable(const std::string& path);

// Removes the file; a file that is missing or cannot be removed is no error. Never a folder.
void deleteFile(const std::string& path);

// A new folder that only this user may enter, in $TMPDIR or else /tmp; "" when none can be made.
std::string makePrivateFolder();

// Removes the folder if it is empty; anything else is no error.
void deleteFolder(const std::string& path);

} // namespace platform
