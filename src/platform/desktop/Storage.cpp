#include "platform/Storage.h"

namespace platform {

void storePlayerFiles() {}

} // namespace platform
