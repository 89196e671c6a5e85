#include "FileTestSupport.h"

#include "platform/windows/Wide.h"

#include <windows.h>

#include <process.h>

#include <cstdlib>

namespace fs = std::filesystem;

const bool permissionBits = false;

const char* const temporaryFolderVariable = "TMP";

namespace {

unsigned __stdcall runWork(void* work) {
    return (*static_cast<std::function<bool()>*>(work))() ? 1 : 0;
}

} // namespace

// A thread that blocks for good is left behind with its copy of the work, so the test fails
// instead of the suite hanging. The wait is the system's own on the thread: a wait on a C++
// future over the pthreads layer once took the whole minute under Wine on a busy machine, for
// calls that take microseconds.
bool finishesWithoutBlocking(const std::function<bool()>& work, bool asOrdinaryUser) {
    if (asOrdinaryUser)
        return false;
    auto* running = new std::function<bool()>(work);
    const auto thread =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, runWork, running, 0, nullptr));
    if (thread == nullptr) {
        delete running;
        return false;
    }
    const bool ended = WaitForSingleObject(thread, 60 * 1000) == WAIT_OBJECT_0;
    DWORD result = 0;
    const bool succeeded = ended && GetExitCodeThread(thread, &result) && result == 1;
    CloseHandle(thread);
    if (ended)
        delete running;
    return succeeded;
}

// The value is UTF-8, as every text in the game; the wide call keeps it whatever the code page.
void setVariable(const char* name, const char* value) {
    _wputenv_s(platform::widen(name).c_str(),
               platform::widen(value != nullptr ? value : "").c_str());
}

std::vector<PlantedKind> systemPlantedKinds() {
    return {
        {"a hard link", fs::file_type::regular,
         [](const fs::path& name) {
             std::error_code failed;
             fs::create_hard_link("victim", name, failed);
             return !failed;
         }},
    };
}

// Windows adds nothing irregular the tests can make here: its devices are names (see
// DeviceNamesTest), not entries of a folder.
std::vector<PlantedKind> systemIrregularKinds() {
    return {};
}
