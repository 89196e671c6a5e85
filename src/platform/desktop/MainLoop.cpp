#include "platform/MainLoop.h"

namespace platform {

// Nothing waits between passes: a frame is composed the moment its tick comes.
int runMainLoop(const MainLoop& loop) {
    while (!loop.finished()) {
        loop.frame();
        loop.events();
    }
    return loop.end();
}

int programEnded(int exitCode) {
    return exitCode;
}

std::uint32_t timeStoodStill() {
    return 0;
}

} // namespace platform
