#include "platform/Signals.h"

#include <csignal>
#include <cstddef>
#include <iterator>

namespace platform {
namespace {

struct TakenSignal {
    int number;
    bool quits; // caught when it quits, ignored otherwise
};

// SIGHUP comes when the terminal the game was started from closes. SIGQUIT keeps its default:
// it asks for a core dump, which a clean end would deny.
constexpr TakenSignal takenSignals[] = {
    {SIGINT, true}, {SIGTERM, true}, {SIGHUP, true}, {SIGXFSZ, false}};

volatile std::sig_atomic_t signalled = 0;
struct sigaction previous[std::size(takenSignals)];
bool taken = false;

// Nothing but the flag: a signal handler may not touch SDL, locks or the heap.
void noteQuitSignal(int) {
    signalled = 1;
}

struct sigaction actionFor(const TakenSignal& signal) {
    struct sigaction action {};
    action.sa_handler = signal.quits ? noteQuitSignal : SIG_IGN;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return action;
}

} // namespace

void takeSignals() {
    for (std::size_t k = 0; k < std::size(takenSignals); ++k) {
        struct sigaction found {};
        sigaction(takenSignals[k].number, nullptr, &found);
        if (!taken)
            previous[k] = found;
        if (takenSignals[k].quits && found.sa_handler == SIG_IGN)
            continue;
        const struct sigaction action = actionFor(takenSignals[k]);
        sigaction(takenSignals[k].number, &action, nullptr);
    }
    taken = true;
}

void releaseSignals() {
    if (taken)
        for (std::size_t k = 0; k < std::size(takenSignals); ++k)
            sigaction(takenSignals[k].number, &previous[k], nullptr);
    taken = false;
    signalled = 0;
}

bool quitSignalled() {
    return signalled != 0;
}

// The window manager closes the window through SDL, and a logout sends SIGTERM, which the main
// loop already answers with its clean shut-down.
void watchGameWindow(void (*)()) {}

} // namespace platform
