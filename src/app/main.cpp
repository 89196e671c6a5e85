#include "app/Shell.h"
#include "platform/Libraries.h"
#include "platform/MainLoop.h"

namespace {

// Made with the program's globals, before main: on Windows SDL's own start-up calls SDL before
// it calls main.
const bool librariesLoad = (platform::requireLibraries(), true);

} // namespace

int main(int argc, char** argv) {
    return platform::programEnded(runProgram(argc, argv));
}
