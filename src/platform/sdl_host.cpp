// placeholder
#include "platform/host.h"
void HostRunLoop() {}
void HostPanelUpdated(Refresh, int, int, int, int) {}
void HostSleep(long long) {}
long long HostClockSeconds() { return 1; }
int main() { return GameMain(); }
