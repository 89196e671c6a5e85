#pragma once

#include <cstdint>

// Two copies of the game may run at once (two terminals in one folder, the installed game
// started twice) and end their games, or reach an achievement, at the same moment. While one
// holds this lock on the folder of the player's files, any other copy that asks for it waits, so
// that reading the best score, comparing and writing the better one, or adding a marker to the
// log, is one step no other copy comes between. How each system locks is told in its own file.
//
// The lock is the player's folder's (Folders.h; the working directory when that is ""), taken
// when made and given back when destroyed. Where the folder cannot be locked (a file system
// without locks, a folder that cannot be opened), nothing is held and the files are written as
// they would be without a second copy. A copy of the game takes it at most once at a time: a
// second lock in the same copy would wait for the first for good.
namespace platform {

class FolderLock {
  public:
    FolderLock();
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    // What the system holds the lock by; each system's file says what it is and when none. A
    // system without a second copy to wait for (the browser) holds nothing.
    [[maybe_unused]] std::intptr_t held_;
};

} // namespace platform
