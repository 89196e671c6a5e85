#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

// The game names its files the way its data folders were first laid out, with backslashes
// between folders ("sprites\squares\1.bmp"). Every file the game opens, writes or deletes goes
// through these functions, which turn such a name into one this system understands. Names are
// UTF-8 throughout; each system's part hands them to the system in the form it takes.
//
// The game only ever wants regular files. Whatever else stands under one of its names (a FIFO, a
// device, a folder) fails to open at once, with errno EINVAL, instead of blocking the game or
// being read as a picture or a score; openFailure then says "not a regular file".
namespace platform {

// The file one of the game's names stands for: every backslash turned into the system's folder
// separator where that is not the backslash itself, and the name placed in the folder where that
// file lives, the data folder or the player's (see Folders.h).
std::string locateFile(const std::string& path);

// Opens a regular file with a std::fopen mode ("r", "wb", "a" ...) and returns its descriptor,
// or -1 with errno set.
int openDescriptor(const std::string& path, const char* mode);

// An SDL stream over openFile, for regular files only; on failure SDL's error is openFailure.
SDL_RWops* openStream(const std::string& path, const char* mode);

// std::fopen on the located file, for regular files only.
std::FILE* openFile(const std::string& path, const char* mode);

// A new, empty regular file, open for appending: every write lands at the file's end, after
// whatever another writer added in the meantime (another copy of the game, adding to a log it
// found just made), never over it. Fails when anything at all already has the name, a link
// included, so nothing planted there is ever followed or reused.
std::FILE* createFile(const std::string& path);

// Why the last of the opens above that failed did so, in words for a message: the system's own
// ("No such file or directory"), or "not a regular file" for whatever else stood there.
std::string openFailure();

// True when the file has a write bit and this user may write to it: a file made read-only on
// purpose counts as read-only even for root.
bool isWritable(const std::string& path);

// Removes the file; a file that is missing or cannot be removed is no error. Never a folder.
void deleteFile(const std::string& path);

// Gives `replacement`, about to be renamed over `original`, the owner and permissions of
// `original` where the system has them to carry over. True when it looks like the file it
// replaces, or when `original` does not exist.
bool takeOverOwnerAndMode(const std::string& original, std::FILE* replacement);

// Renames `from` over `to` in one step, so that whoever reads `to` finds the old file or the new
// one, never neither.
bool replaceFile(const std::string& from, const std::string& to);

// Waits until everything written to the file has reached the disk; the stream is flushed first.
bool flushToDisk(std::FILE* file);

// What updating a file in place needs of a descriptor from openDescriptor, whose position
// none of them depends on.
std::optional<std::string> readWhole(int fd);
bool writeFromStart(int fd, const std::string& bytes);
bool cutFile(int fd, std::size_t length);
bool flushToDisk(int fd);
void closeDescriptor(int fd);

// A new folder that only this user may enter, in the user's temporary folder ($TMPDIR or else
// /tmp; on Windows the one GetTempPath names); "" when none can be made.
std::string makeTemporaryFolder();

// Removes the folder if it is empty; anything else is no error.
void deleteFolder(const std::string& path);

// For each system's part of these functions: records why an open failed, sets errno to `error`
// and returns -1.
int failOpen(int error, const std::string& reason);

} // namespace platform
