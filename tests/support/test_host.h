// test_host.h - the stand-in host that unit tests link instead of a window
// or a script: it records refreshes and sleeps so tests can check them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"

struct RefreshRecord {
    Refresh kind;
    int x, y, w, h;
};

// Everything the stand-in host has been asked to do since the last reset.
struct TestHostLog {
    std::vector<RefreshRecord> refreshes;
    std::vector<long long> sleeps;  // nanoseconds, one entry a call
    // When set, called after every refresh with the panel already updated,
    // so a test can look at what each refresh shows.
    std::function<void(const RefreshRecord&)> onRefresh;
};

extern TestHostLog testHost;

// Clears the log, the screen memory and the panel (to white), and the
// event loop.
void ResetTestHost();
// The refresh log as the headless host writes it, one line a call.
std::string RefreshLogText();
