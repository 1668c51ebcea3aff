// test_host.cpp - the host used by the unit tests: no loop, no window, a
// clock fixed at 1 s, and a log of refreshes and sleeps.
#include "support/test_host.h"

#include <cstring>

TestHostLog testHost;

void HostRunLoop() {}

void HostPanelUpdated(Refresh kind, int x, int y, int w, int h) {
    testHost.refreshes.push_back({kind, x, y, w, h});
    if (testHost.keepSnapshots) {
        const std::uint8_t* panel = &panelImage[0][0];
        const std::uint8_t* screen = &screenMemory[0][0];
        const size_t size = sizeof panelImage;
        testHost.snapshots.push_back(
            {{kind, x, y, w, h}, {panel, panel + size}, {screen, screen + sizeof screenMemory}});
    }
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
    for (const RefreshRecord& r : testHost.refreshes) text += RefreshLogLine(r.kind, r.x, r.y, r.w, r.h);
    return text;
}
