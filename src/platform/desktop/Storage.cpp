/*
 * Meets the storage interface with an empty body that ignores both arguments.
 */
#include "platform/Storage.h"

namespace platform {

void keepPlayerFile(const std::string&, Keeping) {}

} // namespace platform
