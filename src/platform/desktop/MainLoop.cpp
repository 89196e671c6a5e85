#include "platform/MainLoop.h"

namespace platform {

// Nothing waits between passes: a frame is composed the moment its tick comes.
int runMainLoop(const MainLoop& loop) {
    while (!loop.finished())
        loop.pass();
    return loop.end();
}

int programEnded(int exitCode) {
    return exitCode;
}

} // namespace platform
