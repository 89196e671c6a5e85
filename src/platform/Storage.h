#pragma once

// Where the player's files are kept in memory first and stored for good only when asked (a
// browser's storage), this stores everything written so far; call it once a file is complete.
// On a disk the files are stored as they are written, and this does nothing.
namespace platform {

void storePlayerFiles();

} // namespace platform
