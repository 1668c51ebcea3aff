// test_host.h - the stand-in host that unit tests link instead of a window
// or a script: it records refreshes and sleeps so tests can check them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"

struct RefreshRecord {
    Refresh kind;
    int x, y, w, h;
};

// What the panel and the screen memory held right after one refresh:
// ScreenHeight x ScreenWidth grey bytes each, row after row.
struct RefreshSnapshot {
    RefreshRecord refresh;
    std::vector<std::uint8_t> panel;
    std::vector<std::uint8_t> screen;
};

// Everything the stand-in host has been asked to do since the last reset.
struct TestHostLog {
    std::vector<RefreshRecord> refreshes;
    std::vector<long long> sleeps;  // nanoseconds, one entry a call
    // A test sets keepSnapshots (after ResetTestHost, which clears it) to
    // get one snapshot per refresh: an animation whose last frame is
    // painted over can then be checked frame by frame.
    bool keepSnapshots = false;
    std::vector<RefreshSnapshot> snapshots;
};

extern TestHostLog testHost;

// Clears the log, the screen memory and the panel (to white), and the
// event loop.
void ResetTestHost();
// The refresh log as the headless host writes it, one line a call.
std::string RefreshLogText();
