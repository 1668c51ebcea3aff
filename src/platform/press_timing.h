// press_timing.h - when a held press becomes a long press, for the hosts
// that make long presses from a held mouse button or finger: the desktop
// window (sdl_host.cpp) and the browser (web_host.cpp).
#pragma once

enum {
    LongPressMs = 700,   // a press held still this long is a long press
    HoldRepeatMs = 300,  // then a hold event follows this often
    PressSlop = 6,       // panel pixels a held press may wander and stay still
};
