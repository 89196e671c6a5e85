#include "FileTestSupport.h"

#include "platform/windows/Wide.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

namespace fs = std::filesystem;

const bool permissionBits = false;

const char* const temporaryFolderVariable = "TMP";

// A thread that blocks for good is left behind, so the test fails instead of the suite hanging.
bool finishesWithoutBlocking(const std::function<bool()>& work, bool asOrdinaryUser) {
    if (asOrdinaryUser)
        return false;
    auto result = std::make_shared<std::promise<bool>>();
    std::future<bool> ended = result->get_future();
    std::thread([work, result] { result->set_value(work()); }).detach();
    if (ended.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        return false;
    return ended.get();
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
