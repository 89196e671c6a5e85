#include "platform/Messages.h"

#include <cstdio>

namespace platform {

void tellProblem(const std::string& text) {
    std::fputs(text.c_str(), stderr);
}

void tellAnswer(const std::string& text) {
    std::fputs(text.c_str(), stdout);
}

// A program started from a POSIX desktop has its streams logged; it never shows a box.
void useMessageBox(MessageBoxCall) {}

} // namespace platform
