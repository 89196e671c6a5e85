#pragma once

namespace platform {

// The icon's 32 × 32 pixels as red, green, blue bytes, rows from the top.
const unsigned char* windowIconPixels();

} // namespace platform
