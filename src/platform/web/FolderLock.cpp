#include "platform/FolderLock.h"

// A page is one thread, and the files of its tabs meet only in the browser's storage, where the
// page merges them (Storage.h): there is no other copy of the game to wait for.
namespace platform {

FolderLock::FolderLock() : held_(0) {}

FolderLock::~FolderLock() = default;

} // namespace platform
