#include "platform/Libraries.h"

namespace platform {

// The system's loader finds SDL in its own places and says itself what is missing; a program
// that starts at all has its libraries.
void requireLibraries() {}

} // namespace platform
