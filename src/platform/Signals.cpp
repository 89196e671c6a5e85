/*
 * Turns SIGINT and SIGTERM into a flag for polling, and keeps the handlers found at the first
 * catch so that a release can put them back.
 */
#include "platform/Signals.h"

#include <csignal>
#include <cstddef>
#include <iterator>

namespace platform {
namespace {

constexpr int quitSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t signalled = 0;
struct sigaction previous[std::size(quitSignals)];
bool caught = false;

// Nothing but the flag: a signal handler may not touch SDL, locks or the heap.
void noteQuitSignal(int) {
    signalled = 1;
}

} // namespace

void catchQuitSignals() {
    signalled = 0;
    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A repeated catch passes null here, so the handlers saved first are not overwritten by
    // noteQuitSignal itself.
    for (std::size_t k = 0; k < std::size(quitSignals); ++k)
        sigaction(quitSignals[k], &action, caught ? nullptr : &previous[k]);
    caught = true;
}

void releaseQuitSignals() {
    // Without a catch before it, previous holds only zeros, which must not be installed.
    if (caught)
        for (std::size_t k = 0; k < std::size(quitSignals); ++k)
            sigaction(quitSignals[k], &previous[k], nullptr);
    caught = false;
    signalled = 0;
}

bool quitSignalled() {
    return signalled != 0;
}

} // namespace platform
