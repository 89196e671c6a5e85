#include "platform/Messages.h"

#include "platform/windows/Wide.h"

#include <windows.h>

#include <cstdio>

namespace platform {
namespace {

void showSystemBox(const std::string& text, bool problem) {
    std::string shown = text;
    while (!shown.empty() && shown.back() == '\n')
        shown.pop_back();
    MessageBoxW(nullptr, widen(shown).c_str(), L"Vesk",
                MB_OK | MB_SETFOREGROUND | (problem ? MB_ICONERROR : MB_ICONINFORMATION));
}

MessageBoxCall showBox = showSystemBox;

// A program built for the desktop has no console of its own; started from a console (cmd) it
// writes into its parent's. The C stream then has to be opened onto that console afresh.
bool attachedToParentConsole(std::FILE* stream) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
        return false;
    return std::freopen("CONOUT$", "w", stream) != nullptr;
}

// True when `stream` is a file, a pipe or a console: something reads what is written there.
bool streamIsRead(HANDLE stream) {
    if (stream == nullptr || stream == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(stream);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

// True when what is written to `stream` reaches someone.
bool reachesReader(DWORD which, std::FILE* stream) {
    return streamIsRead(GetStdHandle(which)) || attachedToParentConsole(stream);
}

} // namespace

void tellProblem(const std::string& text) {
    const bool read = reachesReader(STD_ERROR_HANDLE, stderr);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    if (!read)
        showBox(text, true);
}

void tellAnswer(const std::string& text) {
    if (!reachesReader(STD_OUTPUT_HANDLE, stdout)) {
        showBox(text, false);
        return;
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

void useMessageBox(MessageBoxCall call) {
    showBox = call != nullptr ? call : showSystemBox;
}

} // namespace platform
