// events.cpp - the event loop's dispatch and the hand-over of handlers.
//
// Exactly one handler is installed at a time.  A handler that installs
// another one keeps running until it returns; the new handler then gets the
// show event, and so on until no hand-over is pending.  CloseApp ends the
// loop after the current call.  Every event a host delivers goes to the
// session's recording, if one is made.
#include "platform/host.h"

namespace {
EventHandler installed = nullptr;
EventHandler pending = nullptr;
bool closing = false;
int depth = 0;  // handler calls now running

void Call(EventHandler handler, int type, int par1, int par2) {
    ++depth;
    handler(type, par1, par2);
    --depth;
}

// Runs the show event of every handler installed by the call that just
// returned.
void RunHandOvers() {
    while (pending && !closing) {
        installed = pending;
        pending = nullptr;
        Call(installed, EventShow, 0, 0);
    }
}
}  // namespace

void SetEventHandler(EventHandler handler) {
    if (depth > 0) {
        pending = handler;
    } else {
        installed = handler;
        pending = nullptr;
    }
}

EventHandler GetEventHandler() { return pending ? pending : installed; }

void CloseApp() { closing = true; }

bool AppClosing() { return closing; }

bool HandlerBusy() { return depth > 0; }

void ResetEventLoop() {
    installed = pending = nullptr;
    closing = false;
    depth = 0;
}

void DeliverEvent(int type, int par1, int par2) {
    if (closing || !installed || depth > 0) return;
    RecordEvent(type, par1, par2);
    Call(installed, type, par1, par2);
    RunHandOvers();
}

void InkViewMain(EventHandler handler) {
    installed = handler;
    pending = nullptr;
    closing = false;
    if (!installed) return;
    Call(installed, EventShow, 0, 0);
    RunHandOvers();
    if (!closing) HostRunLoop();
}
