/*
 * Builds the environment a program under test starts with and watches from outside whether it has
 * reached its main loop. Waiting is by polling: first for a file that shows the world is built,
 * then for processor time spent after that. Both waits stop early once the program ends.
 */
#include "ProgramRun.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using Clock = std::chrono::steady_clock;

// The main thread's work, in processor time, that stands for "the game got on with it": many
// times what the rest of a start takes once the world is built.
constexpr auto work = 100ms;

// An entry without '=' is its own name, since find then gives npos.
std::string nameOf(const std::string& entry) {
    return entry.substr(0, entry.find('='));
}

} // namespace

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path ProgramRun::temporaryFolder() {
    return fs::current_path() / "tmp";
}

std::vector<std::string> ProgramRun::environmentFor(const ProgramSetup& setup) {
    std::vector<std::string> entries = ownEnvironment();
    std::vector<std::string> laid = privateFolderEntries(temporaryFolder().u8string());
    laid.insert(laid.begin(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    laid.insert(laid.end(), setup.environment.begin(), setup.environment.end());
    // Later entries win, even within the laid ones: SDL_VIDEODRIVER=x11 from the setup removes the
    // dummy entry added before it.
    for (const std::string& entry : laid) {
        entries.erase(
            std::remove_if(entries.begin(), entries.end(),
                           [&](const std::string& e) { return nameOf(e) == nameOf(entry); }),
            entries.end());
        entries.push_back(entry);
    }
    return entries;
}

bool ProgramRun::keepsPlaying() {
    // Counted from the time already used, so start-up work does not pass for playing.
    const auto until = processorTime() + work;
    for (const auto end = Clock::now() + patience; running();
         std::this_thread::sleep_for(pollInterval))
        if (processorTime() >= until || Clock::now() > end)
            return true;
    return false;
}

// The temporary folder must exist while `copy` does not, because is_empty throws on a missing
// path.
bool ProgramRun::waitUntilPlaying(const fs::path& copy) {
    for (const auto end = Clock::now() + patience; running() && Clock::now() < end;
         std::this_thread::sleep_for(pollInterval))
        if (fs::exists(copy) || !fs::is_empty(temporaryFolder()))
            return keepsPlaying();
    return false;
}

ProgramOutcome runToEnd(const ProgramSetup& setup) {
    return ProgramRun(setup).finish();
}
