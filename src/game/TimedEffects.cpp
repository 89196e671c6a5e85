/*
 * Keeps one shared record, built on first use, reset in place.
 */
#include "game/TimedEffects.h"

TimedEffects& timedEffects() {
    static TimedEffects effects;
    return effects;
}

void resetTimedEffects() {
    timedEffects() = TimedEffects{};
}
