#include "platform/Folders.h"

namespace platform {

// The page's file system (see pre.js): the data package is unpacked into /vesk, the player's
// own files are kept in /save, which IndexedDB stores across visits, and the unpacked copies
// stay in memory only. A page has no program file, account or environment to look at.
Places placesOfThisRun() {
    Places places;
    places.installedData = "/vesk";
    places.dataHome = "/save";
    places.copiesFolder = "/tmp";
    return places;
}

} // namespace platform
