// Bringing angles into a range by whole turns, as the renderers and the picker need, without
// hanging on huge or infinite values read from a file.
#pragma once

#include <cmath>

namespace kevra {

// Past this many turns a value is first reduced with fmod: adding or subtracting one turn at a
// time would take forever on 1e300 or never end on infinity. Below it the turn-by-turn steps
// are taken exactly as written, so ordinary angles give the same bits as always.
inline constexpr double kTurnStepLimit = 64.0;

// a brought into [0, turn) by adding turn while below 0, then subtracting it while turn or more.
// NaN and infinities give NaN.
inline double WrapHalfOpen(double a, double turn) {
    if (!(std::fabs(a) <= kTurnStepLimit * turn)) a = std::fmod(a, turn);
    while (a < 0) a += turn;
    while (a >= turn) a -= turn;
    return a;
}

// a brought into [0, turn] by adding turn while negative, then subtracting it while above turn.
inline double WrapClosed(double a, double turn) {
    if (!(std::fabs(a) <= kTurnStepLimit * turn)) a = std::fmod(a, turn);
    while (a < 0) a += turn;
    while (a > turn) a -= turn;
    return a;
}

// a brought into [−turn, turn] by adding turn while below −turn, then subtracting it while above.
inline double WrapSigned(double a, double turn) {
    if (!(std::fabs(a) <= kTurnStepLimit * turn)) a = std::fmod(a, turn);
    while (a < -turn) a += turn;
    while (a > turn) a -= turn;
    return a;
}

}  // namespace kevra
