#include "app/Shell.h"
#include "platform/MainLoop.h"

int main(int argc, char** argv) {
    return platform::programEnded(runProgram(argc, argv));
}
