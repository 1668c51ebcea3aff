// web_host.cpp - the game in a web browser: the host of the page
// web/index.html, built with Emscripten (make web).
//
// The page (web/vorlix-page.js) owns the canvas and the input events; this
// host takes the page's raw input from its queue, turns it into the reader's
// events as the desktop host does, and shows the panel image on the canvas
// whenever the browser can draw it.  The game's own pauses and the panel's
// refresh times yield to the browser (Asyncify), so the page keeps drawing
// while an animation runs; input that arrives meanwhile is dropped, as on
// the reader.
//
//   keys      arrows, Enter (OK), Space (the second OK key), Esc or
//             Backspace (back), mapped by the page; F1 shows the key help
//             of the desktop (key_help.h) over the canvas
//   pointer   a press is delivered at once, a release as a tap; held still
//             for LongPressMs it becomes a long press, repeated as a hold
//             every HoldRepeatMs (press_timing.h)
//
// The storage folder that stands for the reader's "/mnt/ext1" lives in the
// browser's IndexedDB: it is read in before the game starts and written back
// after every event that changed a file (the page compares the bytes).  The game replaces a file whole
// within one event call (ReplaceFileSafely), and the page writes all the
// changed files in one IndexedDB transaction, so a page closed or reloaded
// in the middle keeps the old files or the new ones, each whole.
//
// The refreshes are paced as pacing.h says; the page's address chooses how:
//   (nothing)   the desktop's pacing: a refresh that changes the picture
//               stays on the canvas its time before the next partial one
//               replaces it; the first one that answers input, and a full
//               one, show at once
//   ?eink       every refresh takes as long as on the reader's panel, a full
//               one shows black for the first half of its time
//   ?fast       no refresh waits; the game's own pauses remain
//   ?instant    nothing waits at all: sleeping advances a virtual clock, as
//               in the headless host
// and, with any of them:
//   clock=N     seeds the game with N instead of the time
//   ?test       keeps the refresh log and a recording of the delivered
//               events for the browser test
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>

#include "platform/font_table.h"
#include "platform/host.h"
#include "platform/key_help.h"
#include "platform/pacing.h"
#include "platform/press_timing.h"

namespace {

// The folder that stands for "/mnt/ext1", mounted from IndexedDB.
constexpr char StorageFolder[] = "/storage";
// Where the test keeps its recording and writes a state.
constexpr char RecordingFile[] = "/vorlix-recording.txt";
constexpr char StateFile[] = "/vorlix-state.json";

struct Options {
    Pacing pacing = Pacing::Desktop;
    bool instant = false;  // sleeping advances a virtual clock
    bool test = false;
    bool hasClock = false;
    long long clock = 0;
};
Options options;

// The page's raw input, as its queue holds it.
enum RawKind { RawKey = 1, RawDown = 2, RawMove = 3, RawUp = 4 };
struct RawInput {
    int kind;
    int a, b;     // key code and repeat flag, or panel column and row
    double time;  // the page's clock, milliseconds
};
std::deque<RawInput> queued;
int inputsTaken = 0;  // raw inputs handled or dropped, for the test's pacing

// The pointer, from a delivered press to its release.
struct Pointer {
    bool down = false;
    bool still = false;  // has not wandered further than PressSlop
    bool longSent = false;
    int startX = 0, startY = 0, x = 0, y = 0;
    double nextHold = 0;  // when the next long-press or hold event is due
};
Pointer pointer;

long long virtualNanoseconds = 0;
// The desktop's pacing: the panel as the canvas shows it (to tell whether a
// refresh changes the picture), until when the refresh shown last stays,
// and whether the game is answering new input and has not yet changed the
// picture for it.
std::uint8_t shownImage[ScreenHeight][ScreenWidth];
double heldUntil = 0;
bool answersInput = false;
double sleepUntil = 0;  // where the real sleeps have got to, on the page's clock
std::string refreshLog;
std::uint8_t canvasPixels[ScreenWidth * ScreenHeight * 4];

// --- The page ---------------------------------------------------------------

EM_JS(int, PageOption, (const char* name), { return Module.vorlixPage.option(UTF8ToString(name)); });
EM_JS(double, PageClockOption, (), { return Module.vorlixPage.clockOption(); });
EM_JS(double, PageNow, (), { return performance.now(); });
EM_JS(void, PageShow, (int x, int y, int w, int h, const std::uint8_t* pixels),
      { Module.vorlixPage.show(x, y, w, h, HEAPU8.subarray(pixels, pixels + w * h * 4)); });
EM_JS(void, PageFlash, (), { Module.vorlixPage.flash(); });
// Moves one raw input from the page's queue into `out` (kind, a, b, then
// the time as a double); 0 when the queue is empty.
EM_JS(int, PageTakeInput, (int* out, double* time), {
    var input = Module.vorlixPage.take();
    if (!input) return 0;
    HEAP32[out >> 2] = input.kind;
    HEAP32[(out >> 2) + 1] = input.a;
    HEAP32[(out >> 2) + 2] = input.b;
    HEAPF64[time >> 3] = input.time;
    return 1;
});
// Waits until the page has input, or `timeoutMs` (never when negative);
// `taken` tells the page how much of its input the host has used.
EM_ASYNC_JS(void, PageWaitForInput, (int timeoutMs, int taken),
            { await Module.vorlixPage.waitForInput(timeoutMs, taken); });
EM_ASYNC_JS(void, PageSleep, (int ms), { await new Promise(function(wake) { setTimeout(wake, ms); }); });
// Mounts the storage folder and reads it in from IndexedDB; 0 when the
// browser refuses (the page then says so).
EM_ASYNC_JS(int, PageMountStorage, (const char* folder),
            { return await Module.vorlixPage.mountStorage(UTF8ToString(folder)); });
EM_JS(void, PagePersist, (), { Module.vorlixPage.persist(); });
// Counts a delivered event and the milliseconds the game spent on it.
EM_JS(void, PageDelivered, (double busyMs), {
    Module.vorlixPage.delivered += 1;
    Module.vorlixPage.busyMs += busyMs;
});
EM_JS(void, PageFailed, (const char* why), { Module.vorlixPage.failed(UTF8ToString(why)); });
// Adds a line to the page's key help (F1).
enum KeyHelpPart { HelpAbove = 0, HelpScreen = 1, HelpScreenLine = 2, HelpBelow = 3 };
EM_JS(void, PageKeyHelpLine, (int part, const char* text),
      { Module.vorlixPage.keyHelpLine(part, UTF8ToString(text)); });
EM_ASYNC_JS(void, PageClosed, (int status), { await Module.vorlixPage.closed(status); });

// --- Showing the panel --------------------------------------------------------
// The canvas is drawn only when the browser can show it: before the host
// yields (a sleep, a wait for input) the parts of the panel refreshed since
// the last yield go onto the canvas in one box.  An animation that refreshes
// the field many times within one call without yielding (at the instant
// pace) thus costs one copy, not one a refresh.

struct DirtyBox {
    bool any = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
};
DirtyBox dirty;

// Notes a part of the panel (already clipped) as changed.
void MarkChanged(int x, int y, int w, int h) {
    if (!dirty.any) {
        dirty = {true, x, y, x + w, y + h};
        return;
    }
    dirty.x0 = std::min(dirty.x0, x);
    dirty.y0 = std::min(dirty.y0, y);
    dirty.x1 = std::max(dirty.x1, x + w);
    dirty.y1 = std::max(dirty.y1, y + h);
}

// Puts the changed part of the panel on the canvas.
void ShowChanges() {
    if (!dirty.any) return;
    const int x = dirty.x0, y = dirty.y0, w = dirty.x1 - dirty.x0, h = dirty.y1 - dirty.y0;
    dirty.any = false;
    std::uint8_t* out = canvasPixels;
    for (int row = y; row < y + h; ++row) {
        const std::uint8_t* in = &panelImage[row][x];
        for (int col = 0; col < w; ++col, out += 4) {
            out[0] = out[1] = out[2] = in[col];
            out[3] = 255;
        }
    }
    PageShow(x, y, w, h, canvasPixels);
}

// Sleeps for real on the page's clock, yielding to the browser.  Sleeps too
// short for a timer add up until they are long enough, so an animation of
// many short pauses keeps its pace.
void SleepFor(double ms) {
    if (ms <= 0) return;
    const double now = PageNow();
    sleepUntil = std::fmax(sleepUntil, now) + ms;
    const double left = sleepUntil - now;
    if (left < 1) return;
    ShowChanges();
    PageSleep(static_cast<int>(left));
}

// --- Input --------------------------------------------------------------------

// Moves everything the page has queued into `queued`.
void PullInput() {
    RawInput input{};
    int fields[3];
    while (PageTakeInput(fields, &input.time)) {
        input.kind = fields[0];
        input.a = fields[1];
        input.b = fields[2];
        queued.push_back(input);
    }
}

// Delivers one event; input that arrived while the game was busy with it is
// dropped, as the reader drops it.  A release that is dropped ends the press.
void Deliver(int type, int par1, int par2) {
    const double start = PageNow();
    answersInput = true;
    DeliverEvent(type, par1, par2);
    answersInput = false;
    PageDelivered(PageNow() - start);
    PullInput();
    for (auto at = queued.begin(); at != queued.end();) {
        if (at->time <= start) {
            ++at;
            continue;
        }
        if (at->kind == RawUp) pointer.down = false;
        at = queued.erase(at);
        ++inputsTaken;
    }
    PagePersist();
}

void HandleInput(const RawInput& input) {
    switch (input.kind) {
        case RawKey: Deliver(input.b ? EventKeyRepeat : EventKeyPress, input.a, 0); break;
        case RawDown:
            pointer.down = pointer.still = true;
            pointer.longSent = false;
            pointer.x = pointer.startX = input.a;
            pointer.y = pointer.startY = input.b;
            pointer.nextHold = PageNow() + static_cast<int>(LongPressMs);
            Deliver(EventPointerDown, pointer.x, pointer.y);
            break;
        case RawMove:
            if (!pointer.down) break;
            pointer.x = input.a;
            pointer.y = input.b;
            if (std::abs(pointer.x - pointer.startX) > PressSlop ||
                std::abs(pointer.y - pointer.startY) > PressSlop)
                pointer.still = false;
            break;
        case RawUp:
            // A release whose press was dropped is dropped too.
            if (!pointer.down) break;
            pointer.down = false;
            Deliver(EventPointerUp, input.a, input.b);
            break;
        default: break;
    }
}

// Milliseconds until a long press or hold is due, or -1 when none is.
int WaitTimeout() {
    if (!pointer.down || !pointer.still) return -1;
    const double left = pointer.nextHold - PageNow();
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

void RunTimers() {
    if (!pointer.down || !pointer.still || PageNow() < pointer.nextHold) return;
    const int type = pointer.longSent ? EventPointerHold : EventPointerLong;
    pointer.longSent = true;
    Deliver(type, pointer.x, pointer.y);
    pointer.nextHold = PageNow() + static_cast<int>(HoldRepeatMs);
}

// The key help: the desktop's key map of every screen (key_help.h), and
// the page's own keys.
void ShowKeyHelp() {
    for (const char* line : keyHelpHeader) PageKeyHelpLine(HelpAbove, line);
    for (const KeyHelpLine& line : KeyHelpLines())
        PageKeyHelpLine(line.heading ? HelpScreen : HelpScreenLine, line.text.c_str());
    for (const char* line : keyHelpPointer) PageKeyHelpLine(HelpBelow, line);
    PageKeyHelpLine(HelpBelow, "A TOUCH IS A CLICK");
    PageKeyHelpLine(HelpBelow, "F1: THIS HELP");
}

}  // namespace

// --- What the browser test reads ---------------------------------------------

extern "C" {
EMSCRIPTEN_KEEPALIVE std::uint8_t* WebScreenMemory() { return &screenMemory[0][0]; }
EMSCRIPTEN_KEEPALIVE std::uint8_t* WebPanelImage() { return &panelImage[0][0]; }
EMSCRIPTEN_KEEPALIVE const char* WebRefreshLog() { return refreshLog.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* WebRecordingFile() { return RecordingFile; }
// Writes the game's records as JSON, as the headless "state" line does;
// the file it wrote, or null when it cannot.
EMSCRIPTEN_KEEPALIVE const char* WebWriteState() {
    std::FILE* out = std::fopen(StateFile, "w");
    if (!out) return nullptr;
    if (StateWriter writer = CurrentStateWriter()) writer(out, GetEventHandler());
    const bool written = std::ferror(out) == 0;
    return std::fclose(out) == 0 && written ? StateFile : nullptr;
}
}

// --- The host routines ----------------------------------------------------------

void HostRunLoop() {
    // Input given while the first screen was being shown is dropped too.
    PullInput();
    inputsTaken += static_cast<int>(queued.size());
    queued.clear();
    PagePersist();
    while (!AppClosing()) {
        PullInput();
        if (queued.empty()) {
            ShowChanges();
            PageWaitForInput(WaitTimeout(), inputsTaken);
            PullInput();
        }
        if (!queued.empty()) {
            const RawInput input = queued.front();
            queued.pop_front();
            ++inputsTaken;
            HandleInput(input);
        }
        RunTimers();
    }
}

// Whether the part of the panel (already clipped) differs from what the
// canvas shows; the desktop's pacing does not wait for a refresh that
// changes nothing.
bool PanelChanges(int x, int y, int w, int h) {
    bool changes = false;
    for (int row = y; row < y + h; ++row) {
        if (std::memcmp(&shownImage[row][x], &panelImage[row][x], static_cast<size_t>(w)) == 0) continue;
        std::memcpy(&shownImage[row][x], &panelImage[row][x], static_cast<size_t>(w));
        changes = true;
    }
    return changes;
}

void HostPanelUpdated(Refresh kind, int x, int y, int w, int h) {
    if (options.test) refreshLog += RefreshLogLine(kind, x, y, w, h);
    const bool onScreen = ClipToScreen(x, y, w, h);
    const double time = options.instant ? 0 : RefreshMilliseconds(options.pacing, kind);
    switch (options.instant ? Pacing::Fast : options.pacing) {
        case Pacing::Desktop: {
            // The refresh shown last stays its time before a partial one
            // may replace it, unless that is the first answer to new input;
            // a full one, a new picture of the whole screen, and one that
            // changes nothing do not wait.
            if (!onScreen || !PanelChanges(x, y, w, h)) return;
            const bool partial = kind == Refresh::PartialBW || kind == Refresh::PartialGrey;
            if (partial && !answersInput) SleepFor(heldUntil - PageNow());
            answersInput = false;
            MarkChanged(x, y, w, h);
            heldUntil = PageNow() + time;
            return;
        }
        case Pacing::Eink:
            // The panel is busy for the refresh's time; a full refresh shows
            // black for the first half of it.
            if (kind == Refresh::Full) {
                ShowChanges();
                PageFlash();
                SleepFor(time / 2);
            } else {
                SleepFor(time);
            }
            if (onScreen) MarkChanged(x, y, w, h);
            if (kind == Refresh::Full) SleepFor(time - time / 2);
            return;
        case Pacing::Fast:
            if (onScreen) MarkChanged(x, y, w, h);
            return;
    }
}

void HostSleep(long long nanoseconds) {
    if (options.instant)
        virtualNanoseconds += nanoseconds;
    else
        SleepFor(static_cast<double>(nanoseconds) / 1e6);
}

long long HostClockSeconds() {
    if (options.hasClock) return options.clock + virtualNanoseconds / 1000000000LL;
    return static_cast<long long>(std::time(nullptr));
}

int main() {
    options.instant = PageOption("instant") != 0;
    options.pacing = PageOption("eink") ? Pacing::Eink : PageOption("fast") ? Pacing::Fast : Pacing::Desktop;
    std::memset(shownImage, 255, sizeof shownImage);  // the canvas starts white
    options.test = PageOption("test") != 0;
    ShowKeyHelp();
    const double clock = PageClockOption();
    if (!std::isnan(clock)) {
        options.hasClock = true;
        options.clock = static_cast<long long>(clock);
    }
    if (!CheckFonts()) {
        PageFailed("fonts");
        return 1;
    }
    // The glyph source keeps the table it read; the page's copy can go.
    std::remove(GlyphTableFile);
    SetStorageRoot(StorageFolder);
    if (!PageMountStorage(StorageFolder)) return 1;
    if (!PrepareStorageRoot()) {
        PageFailed("storage");
        return 1;
    }
    if (options.test && !StartRecording(RecordingFile)) {
        PageFailed("recording");
        return 1;
    }
    int status = GameMain();
    ShowChanges();
    std::fflush(stdout);
    if (!FinishRecording()) status = 1;
    PageClosed(status);
    return status;
}
