// panel_timing.h - how long the reader's e-ink panel takes for each kind of
// refresh, and when a held press becomes a long press: the hosts that play
// the game at the reader's pace take their figures from here.
#pragma once

#include "platform/host.h"

// A refresh of the panel: a full one first shows black for flashMs, then
// every kind holds the new picture for holdMs before the game goes on.
struct RefreshHold {
    int flashMs;
    int holdMs;
};

// 120 ms for a black-and-white partial refresh, 300 ms for one with greys,
// 600 ms with a black flash for a full refresh.
constexpr RefreshHold RefreshHoldOf(Refresh kind) {
    switch (kind) {
        case Refresh::PartialBW: return {0, 120};
        case Refresh::PartialGrey: return {0, 300};
        case Refresh::Fine: return {0, 300};
        case Refresh::Full: return {300, 300};
    }
    return {0, 0};
}

enum {
    LongPressMs = 700,   // a press held still this long is a long press
    HoldRepeatMs = 300,  // then a hold event follows this often
    PressSlop = 6,       // panel pixels a held press may wander and stay still
};
