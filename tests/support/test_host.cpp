// test_host.cpp - the host used by the unit tests: no loop, no window, a
// clock fixed at 1 s, and a log of refreshes and sleeps.
#include "support/test_host.h"

#include <cstring>

TestHostLog testHost;

void HostRunLoop() {}

void HostPanelUpdated(Refresh kind, int x, int y, int w, int h) {
    testHost.refreshes.push_back({kind, x, y, w, h});
    if (testHost.onRefresh) testHost.onRefresh(testHost.refreshes.back());
}

void HostSleep(long long nanoseconds) { testHost.sleeps.push_back(nanoseconds); }

long long HostClockSeconds() { return 1; }

void ResetTestHost() {
    testHost = TestHostLog{};
    std::memset(screenMemory, 255, sizeof screenMemory);
    std::memset(panelImage, 255, sizeof panelImage);
    ResetEventLoop();
}

std::string RefreshLogText() {
    std::string text;
    for (const RefreshRecord& r : testHost.refreshes) {
        text += RefreshName(r.kind);
        if (r.kind == Refresh::PartialBW || r.kind == Refresh::PartialGrey)
            text += " " + std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
                    std::to_string(r.h);
        text += "\n";
    }
    return text;
}
