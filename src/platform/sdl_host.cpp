// sdl_host.cpp - vorlix: the game in a desktop window.
//
//   vorlix [--storage DIR] [--scale N] [--eink | --fast] [--record FILE] [--help]
//
// The window shows the panel image, never screen memory, so the player sees
// exactly what an e-ink panel would show after the game's update calls.
// The refreshes are paced as pacing.h says: by default each one stays on
// the screen for its time before the next may replace it, so every frame
// of an animation is seen, while the first answer to a key or a tap shows
// at once; with --eink every update takes as long as on a real panel and a
// full update flashes black; with --fast nothing waits.
// Keys and the left mouse button become the reader's key and pointer
// events; a press held still becomes a long press.  Input that arrives while
// the game is busy inside one call (an animation pacing itself with sleeps
// and refreshes) is dropped, as on the reader.  F1 shows the key map and F3
// outlines each refreshed rectangle; both are drawn into the window only.
// With --record the session is written as a headless script that replays
// it.  Closing the window, SIGINT or SIGTERM end the program at once.
//
// The window is drawn by SDL's software renderer straight into the window
// system's own framebuffer (shared memory on X11): an 800 x 600 grey picture
// needs no GPU, and OpenGL with its drivers would cost the process some
// 90 MB and a tenth of a second at start-up.
//
// A test build of this host (VORLIX_INPUT_FEED) also takes synthesized SDL
// input from the test feed of tests/support/input_feed.cpp; the game
// itself is built without it.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/key_help.h"
#include "platform/pacing.h"
#include "platform/press_timing.h"

#ifdef VORLIX_INPUT_FEED
// The test feed: starts its clock; then pushes the input that is due into
// SDL's queue and, when `idle`, runs its due checks.  Returns milliseconds
// until its next item, or -1 when it has none.
void InputFeedStart();
int InputFeedRun(bool idle);
#endif

namespace {

enum {
    OutlineMs = 300,  // how long F3 shows a refreshed rectangle
    MaxOutlines = 64,
    SleepSliceMs = 20,  // the window is looked after at least this often while sleeping
    FrameMs = 15,       // quick updates in a row are shown at most this often
};

struct View {
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;  // the panel as window pixels
    int scale;
    Pacing pacing;
    bool help;            // F1: key map shown over the picture
    bool showRefreshes;   // F3: outline each refreshed rectangle
    bool flash;           // a full update is showing black
    bool stale;           // the texture holds updates not yet presented
    Uint64 presented;     // when the window was last drawn
    long long heldUntil;  // Desktop pacing: the refresh shown last stays until then (monotonic ns)
    bool answersInput;    // Desktop pacing: the next refresh that changes the picture is the first
                          // of a call that handles input, and shows at once
};
View view{nullptr, nullptr, nullptr, 1, Pacing::Desktop, false, false, false, false, 0, 0, false};

// The panel as the window shows it (the texture's grey levels), to tell
// whether a refresh changes the picture.
std::uint8_t shownImage[ScreenHeight][ScreenWidth];

// The left button, from a delivered press to its release.
struct Pointer {
    bool down;
    bool still;  // has not wandered further than PressSlop
    bool longSent;
    int startX, startY, x, y;  // panel pixels
    Uint64 nextHold;           // when the next long-press or hold event is due
};
Pointer pointer{};

const long long Millisecond = 1000000;  // in nanoseconds

struct Outline {
    SDL_Rect box;  // window pixels
    Uint64 until;
};
Outline outlines[MaxOutlines];
int nextOutline = 0;
Uint64 outlineExpiry = 0;  // the earliest moment a shown outline must go; 0 when none is shown

// --- The help overlay's own little font -------------------------------------

// 5 x 7 glyphs, one byte a row, the leftmost pixel in bit 4.  Lower case is
// drawn as upper case; anything else is a blank.
const char glyphChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-/.,:();?";
const unsigned char glyphRows[][7] = {
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},  // A B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},  // C D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},  // E F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // G H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},  // I J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},  // K L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},  // M N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},  // O P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // Q R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // S T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},  // U V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},  // W X
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},  // Y Z
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 0 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 2 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 4 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 6 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 8 9
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}, {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10},  // - /
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}, {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08},  // . ,
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00}, {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02},  // : (
    {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}, {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08},  // ) ;
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04},                                              // ?
};
static_assert(sizeof glyphRows / sizeof glyphRows[0] == sizeof glyphChars - 1);

// The help: what the keys do on each screen (key_help.h) in two columns,
// between lines about the keys and the mouse; last the window's own keys.
const char windowKeysLine[] = "F1: THIS HELP      F3: OUTLINE EACH REFRESH";
enum {
    HelpColumnChars = 31,  // characters of a column; a gap of two between them
    HelpLineChars = 2 * HelpColumnChars + 2,
};

// Draws `text` with its top left at (x, y) in window pixels, each font
// pixel `dot` window pixels square, in the renderer's colour.
void DrawOverlayText(int x, int y, const char* text, int dot) {
    for (; *text; ++text, x += 6 * dot) {
        const char* found = std::strchr(glyphChars, std::toupper(static_cast<unsigned char>(*text)));
        if (*text == ' ' || !found) continue;
        const unsigned char* rows = glyphRows[found - glyphChars];
        SDL_Rect dots[35];
        int count = 0;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[row] & (0x10 >> col)) dots[count++] = {x + col * dot, y + row * dot, dot, dot};
        SDL_RenderFillRects(view.renderer, dots, count);
    }
}

// A line of the help: its text, its column (0 or 1) and whether it names a screen.
struct HelpLine {
    std::string text;
    int column;
    bool heading;
};

// Adds `text` to a column, broken at spaces into lines of the column's
// width; the lines after the first are indented by two more characters.
void AddWrapped(std::vector<HelpLine>& lines, const std::string& text, int column, int indent) {
    std::string rest = text, lead(static_cast<size_t>(indent), ' ');
    while (static_cast<int>(lead.size() + rest.size()) > HelpColumnChars) {
        size_t room = HelpColumnChars - lead.size(), cut = rest.rfind(' ', room);
        if (cut == std::string::npos || cut == 0) cut = room;
        lines.push_back({lead + rest.substr(0, cut), column, false});
        rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
        lead.assign(static_cast<size_t>(indent + 2), ' ');
    }
    lines.push_back({lead + rest, column, false});
}

void DrawHelp() {
    static std::vector<HelpLine> lines;
    static int rows[2];
    if (lines.empty()) {
        const int screens = sizeof screenKeys / sizeof screenKeys[0];
        for (const KeyHelpLine& line : KeyHelpLines()) {
            const int column = 2 * line.screen < screens ? 0 : 1;
            if (line.heading)
                lines.push_back({line.text, column, true});
            else
                AddWrapped(lines, line.text, column, 2);
        }
        for (const HelpLine& line : lines) ++rows[line.column];
    }
    const int dot = 2 * view.scale, lineHeight = 9 * dot, margin = 4 * dot;
    const int header = sizeof keyHelpHeader / sizeof keyHelpHeader[0],
              pointerLines = sizeof keyHelpPointer / sizeof keyHelpPointer[0], footer = pointerLines + 1;
    const int textRows = header + 1 + std::max(rows[0], rows[1]) + 1 + footer;
    SDL_Rect box{0, 0, HelpLineChars * 6 * dot + 2 * margin, textRows * lineHeight - 2 * dot + 2 * margin};
    box.x = (ScreenWidth * view.scale - box.w) / 2;
    box.y = (ScreenHeight * view.scale - box.h) / 2;
    SDL_SetRenderDrawColor(view.renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(view.renderer, &box);
    const int left = box.x + margin, top = box.y + margin;
    SDL_SetRenderDrawColor(view.renderer, 255, 255, 255, 255);
    for (int i = 0; i < header; ++i) DrawOverlayText(left, top + i * lineHeight, keyHelpHeader[i], dot);
    for (int i = 0; i < footer; ++i)
        DrawOverlayText(left, top + (textRows - footer + i) * lineHeight,
                        i < pointerLines ? keyHelpPointer[i] : windowKeysLine, dot);
    int row[2] = {header + 1, header + 1};
    for (const HelpLine& line : lines) {
        const int grey = line.heading ? 255 : 190;
        SDL_SetRenderDrawColor(view.renderer, grey, grey, grey, 255);
        DrawOverlayText(left + line.column * (HelpColumnChars + 2) * 6 * dot,
                        top + row[line.column]++ * lineHeight, line.text.c_str(), dot);
    }
}

// --- The window ---------------------------------------------------------------

// Copies a part of the panel (already clipped) into the window's texture.
void CopyPanel(int x, int y, int w, int h) {
    SDL_Rect box{x, y, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(view.texture, &box, &pixels, &pitch) != 0) return;
    for (int row = 0; row < h; ++row) {
        Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<long>(row) * pitch);
        const std::uint8_t* in = &panelImage[y + row][x];
        for (int col = 0; col < w; ++col) out[col] = 0xFF000000u | in[col] * 0x010101u;
        std::memcpy(&shownImage[y + row][x], in, static_cast<size_t>(w));
    }
    SDL_UnlockTexture(view.texture);
}

// True when a part of the panel (already clipped) differs from what the window shows.
bool PanelChanges(int x, int y, int w, int h) {
    for (int row = y; row < y + h; ++row)
        if (std::memcmp(&panelImage[row][x], &shownImage[row][x], static_cast<size_t>(w)) != 0) return true;
    return false;
}

// Draws the window: the panel (or the black of a full update's flash), the
// refresh outlines still due, and the help.
void Present() {
    SDL_RenderCopy(view.renderer, view.texture, nullptr, nullptr);
    if (view.flash) {
        SDL_SetRenderDrawColor(view.renderer, 0, 0, 0, 255);
        SDL_RenderFillRect(view.renderer, nullptr);
    }
    Uint64 now = SDL_GetTicks64();
    outlineExpiry = 0;
    SDL_SetRenderDrawColor(view.renderer, 255, 0, 0, 255);
    for (const Outline& outline : outlines) {
        if (outline.until <= now) continue;
        SDL_RenderDrawRect(view.renderer, &outline.box);
        if (outlineExpiry == 0 || outline.until < outlineExpiry) outlineExpiry = outline.until;
    }
    if (view.help) DrawHelp();
    SDL_RenderPresent(view.renderer);
    view.stale = false;
    view.presented = SDL_GetTicks64();
}

// Milliseconds until a stale window is due to be drawn, or -1 when it is not stale.
int PresentDue() {
    if (!view.stale) return -1;
    Uint64 since = SDL_GetTicks64() - view.presented;
    return since >= FrameMs ? 0 : static_cast<int>(FrameMs - since);
}

// Shows fresh updates.  Drawing a window can take milliseconds, far longer
// than an animation frame takes to draw into the panel, so updates that
// follow one another quickly are shown at a frame rate instead of one by one.
void ShowUpdates() {
    if (PresentDue() == 0) Present();
}

void AddOutline(int x, int y, int w, int h) {
    int s = view.scale;
    outlines[nextOutline] = {{x * s, y * s, w * s, h * s}, SDL_GetTicks64() + OutlineMs};
    nextOutline = (nextOutline + 1) % MaxOutlines;
}

// Takes outlines off the window once their time is up.
void ExpireOutlines() {
    if (outlineExpiry != 0 && SDL_GetTicks64() >= outlineExpiry) Present();
}

void CloseWindow() {
    if (view.texture) SDL_DestroyTexture(view.texture);
    if (view.renderer) SDL_DestroyRenderer(view.renderer);
    if (view.window) SDL_DestroyWindow(view.window);
    view.texture = nullptr;
    view.renderer = nullptr;
    view.window = nullptr;
    SDL_Quit();
}

[[noreturn]] void Quit() {
    std::fflush(stdout);
    FinishRecording();
    CloseWindow();
    std::exit(0);
}

// Unless SDL_VIDEODRIVER names a driver, only a window system whose display
// is named is tried: left to itself SDL falls back to an invisible
// offscreen window when there is none.  False when there is none.
bool ChooseVideoDriver() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
    if (!hasX11 && !hasWayland) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 && hasWayland ? "x11,wayland" : hasX11 ? "x11" : "wayland");
    return true;
}

bool OpenWindow() {
    // SDL's software renderer, drawing into the window system's framebuffer
    // rather than through a GL texture: no GL library is ever loaded.  The
    // hints override SDL's environment variables.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    if (ChooseVideoDriver() && SDL_Init(SDL_INIT_VIDEO) == 0)
        view.window = SDL_CreateWindow("VORLIX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       ScreenWidth * view.scale, ScreenHeight * view.scale, SDL_WINDOW_SHOWN);
    if (!view.window) {
        std::fprintf(stderr, "vorlix: no display available (set DISPLAY, or run under xvfb-run)\n");
        SDL_Quit();
        return false;
    }
    view.renderer = SDL_CreateRenderer(view.window, -1, SDL_RENDERER_SOFTWARE);
    if (!view.renderer && std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0) {
        // A Wayland window has no framebuffer of its own in SDL 2: there it
        // can only be drawn through OpenGL (EGL).  Under a Wayland desktop
        // with XWayland the X11 window above comes first and needs none.
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        view.renderer = SDL_CreateRenderer(view.window, -1, 0);
    }
    if (view.renderer)
        view.texture = SDL_CreateTexture(view.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         ScreenWidth, ScreenHeight);
    if (!view.texture) {
        std::fprintf(stderr, "vorlix: cannot draw into the window: %s\n", SDL_GetError());
        CloseWindow();
        return false;
    }
    SDL_StopTextInput();
    CopyPanel(0, 0, ScreenWidth, ScreenHeight);
    Present();
    return true;
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: Quit();
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: Present(); break;
        default: break;
    }
}

// Looks after the window while the game is busy: quitting ends the program,
// exposed parts are drawn again.  Input stays queued for the drop that
// follows the call.
void PumpWhileBusy() {
#ifdef VORLIX_INPUT_FEED
    InputFeedRun(false);
#endif
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT)) Quit();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0)
        HandleWindowEvent(event.window);
    ExpireOutlines();
    ShowUpdates();
}

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Sleeps for real, in slices, keeping the window drawn in between.
void SleepAwake(long long nanoseconds) {
    long long deadline = MonotonicNanoseconds() + nanoseconds;
    for (;;) {
        PumpWhileBusy();
        long long left = deadline - MonotonicNanoseconds();
        if (left <= 0) return;
        long long slice = std::min<long long>(left, SleepSliceMs * Millisecond);
        if (view.stale) slice = std::min<long long>(slice, PresentDue() * Millisecond);
        timespec pause{static_cast<time_t>(slice / 1000000000LL), static_cast<long>(slice % 1000000000LL)};
        nanosleep(&pause, nullptr);
    }
}

// --- Input ---------------------------------------------------------------------

// Event filter: drops input that arrived after `userdata` (the tick count
// when a handler call began), keeping the host's own F1 and F3.
int DropInputOfBusyCall(void* userdata, SDL_Event* event) {
    Uint32 start = *static_cast<Uint32*>(userdata);
    if (event->type < SDL_KEYDOWN || event->type > SDL_MULTIGESTURE) return 1;
    if (static_cast<Sint32>(event->common.timestamp - start) <= 0) return 1;
    if (event->type == SDL_KEYDOWN && (event->key.keysym.sym == SDLK_F1 || event->key.keysym.sym == SDLK_F3))
        return 1;
    if (event->type == SDL_MOUSEBUTTONUP && event->button.button == SDL_BUTTON_LEFT) pointer.down = false;
    return 0;
}

void Deliver(int type, int par1, int par2) {
    Uint32 start = SDL_GetTicks();
    view.answersInput = true;
    DeliverEvent(type, par1, par2);
    view.answersInput = false;
    SDL_PumpEvents();
    SDL_FilterEvents(DropInputOfBusyCall, &start);
}

int GameKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return KeyUp;
        case SDLK_DOWN: return KeyDown;
        case SDLK_LEFT: return KeyLeft;
        case SDLK_RIGHT: return KeyRight;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyOk;
        case SDLK_SPACE: return KeySelect;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE: return KeyBack;
        default: return 0;
    }
}

void HandleKey(const SDL_KeyboardEvent& event) {
    SDL_Keycode key = event.keysym.sym;
    if (key == SDLK_F1 || key == SDLK_F3) {
        if (event.repeat) return;
        if (key == SDLK_F1) view.help = !view.help;
        if (key == SDLK_F3) {
            view.showRefreshes = !view.showRefreshes;
            for (Outline& outline : outlines) outline.until = 0;
        }
        Present();
        return;
    }
    int code = GameKey(key);
    if (code) Deliver(event.repeat ? EventKeyRepeat : EventKeyPress, code, 0);
}

int ToPanel(int windowCoordinate, int limit) {
    return std::clamp(windowCoordinate / view.scale, 0, limit - 1);
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: Quit();
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
        case SDL_KEYDOWN: HandleKey(event.key); break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            pointer.down = pointer.still = true;
            pointer.longSent = false;
            pointer.x = pointer.startX = ToPanel(event.button.x, ScreenWidth);
            pointer.y = pointer.startY = ToPanel(event.button.y, ScreenHeight);
            pointer.nextHold = SDL_GetTicks64() + LongPressMs;
            Deliver(EventPointerDown, pointer.x, pointer.y);
            break;
        case SDL_MOUSEMOTION:
            if (!pointer.down) break;
            pointer.x = ToPanel(event.motion.x, ScreenWidth);
            pointer.y = ToPanel(event.motion.y, ScreenHeight);
            if (std::abs(pointer.x - pointer.startX) > PressSlop ||
                std::abs(pointer.y - pointer.startY) > PressSlop)
                pointer.still = false;
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was dropped is dropped too.
            if (event.button.button != SDL_BUTTON_LEFT || !pointer.down) break;
            pointer.down = false;
            Deliver(EventPointerUp, ToPanel(event.button.x, ScreenWidth),
                    ToPanel(event.button.y, ScreenHeight));
            break;
        default: break;
    }
}

// Milliseconds until the next timed thing (a long press or hold, an outline
// to take away), or -1 to wait for input alone.
int WaitTimeout() {
    Uint64 due = 0;
    if (pointer.down && pointer.still) due = pointer.nextHold;
    if (outlineExpiry != 0 && (due == 0 || outlineExpiry < due)) due = outlineExpiry;
    if (due == 0) return -1;
    Uint64 now = SDL_GetTicks64();
    return due <= now ? 0 : static_cast<int>(std::min<Uint64>(due - now, 60000));
}

void RunTimers() {
    if (pointer.down && pointer.still && SDL_GetTicks64() >= pointer.nextHold) {
        int type = pointer.longSent ? EventPointerHold : EventPointerLong;
        pointer.longSent = true;
        Deliver(type, pointer.x, pointer.y);
        pointer.nextHold = SDL_GetTicks64() + HoldRepeatMs;
    }
    ExpireOutlines();
}

int Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: vorlix [--storage DIR] [--scale N] [--eink | --fast] [--record FILE] [--help]\n"
                 "  --storage DIR  the folder that stands for the reader's /mnt/ext1\n"
                 "                 (default %s)\n"
                 "  --scale N      window size: 800 x 600 times N, N from 1 to 4 (default 1)\n"
                 "  --eink         every screen update takes as long as on an e-ink panel\n"
                 "                 (%d ms black and white, %d ms grey, %d ms with a black flash\n"
                 "                 for a full update)\n"
                 "  --fast         every screen update shows at once, animations too\n"
                 "                 (by default each update stays on the screen at least\n"
                 "                 %d ms black and white, %d ms grey, %d ms full)\n"
                 "  --record FILE  write the session into FILE as a script that\n"
                 "                 vorlix-headless FILE replays\n"
                 "  --help         show this text\n"
                 "In the window F1 shows the keys and F3 outlines each refreshed area.\n",
                 DefaultStorageRoot().c_str(), RefreshMilliseconds(Pacing::Eink, Refresh::PartialBW),
                 RefreshMilliseconds(Pacing::Eink, Refresh::PartialGrey),
                 RefreshMilliseconds(Pacing::Eink, Refresh::Full),
                 RefreshMilliseconds(Pacing::Desktop, Refresh::PartialBW),
                 RefreshMilliseconds(Pacing::Desktop, Refresh::PartialGrey),
                 RefreshMilliseconds(Pacing::Desktop, Refresh::Full));
    return out == stdout ? 0 : 2;
}

}  // namespace

void HostRunLoop() {
    // Input given while the first screen was being shown is dropped too.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE);
#ifdef VORLIX_INPUT_FEED
    InputFeedStart();
#endif
    while (!AppClosing()) {
        if (view.stale) Present();
        int timeout = WaitTimeout();
#ifdef VORLIX_INPUT_FEED
        int feedDue = InputFeedRun(true);
        if (feedDue >= 0 && (timeout < 0 || feedDue < timeout)) timeout = feedDue;
#endif
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, timeout)) HandleEvent(event);
        RunTimers();
    }
}

void HostPanelUpdated(Refresh kind, int x, int y, int w, int h) {
    const bool onScreen = ClipToScreen(x, y, w, h);
    const long long time = RefreshMilliseconds(view.pacing, kind) * Millisecond;
    switch (view.pacing) {
        case Pacing::Desktop: {
            // The refresh shown last stays its time before a partial one
            // may replace it, unless that is the first answer to new input;
            // a full one, a new picture of the whole screen, and one that
            // changes nothing do not wait.
            const bool changes = onScreen && PanelChanges(x, y, w, h);
            if (!changes && !view.showRefreshes) return;
            const bool partial = kind == Refresh::PartialBW || kind == Refresh::PartialGrey;
            if (changes && partial && !view.answersInput) {
                const long long left = view.heldUntil - MonotonicNanoseconds();
                if (left > 0) SleepAwake(left);
            }
            if (changes) view.answersInput = false;
            if (onScreen) CopyPanel(x, y, w, h);
            if (onScreen && view.showRefreshes) AddOutline(x, y, w, h);
            Present();
            if (changes) view.heldUntil = MonotonicNanoseconds() + time;
            return;
        }
        case Pacing::Eink:
            // The panel is busy for the refresh's time; a full refresh shows
            // black for the first half of it.
            if (kind == Refresh::Full) {
                view.flash = true;
                Present();
                SleepAwake(time / 2);
                view.flash = false;
            } else {
                SleepAwake(time);
            }
            if (onScreen) CopyPanel(x, y, w, h);
            if (onScreen && view.showRefreshes) AddOutline(x, y, w, h);
            Present();
            if (kind == Refresh::Full) SleepAwake(time - time / 2);
            return;
        case Pacing::Fast:
            if (onScreen) CopyPanel(x, y, w, h);
            if (onScreen && view.showRefreshes) AddOutline(x, y, w, h);
            view.stale = true;
            ShowUpdates();
            return;
    }
}

void HostSleep(long long nanoseconds) { SleepAwake(nanoseconds); }

long long HostClockSeconds() { return static_cast<long long>(time(nullptr)); }

int main(int argc, char** argv) {
    std::string storage = DefaultStorageRoot(), recordPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool takesValue = arg == "--storage" || arg == "--scale" || arg == "--record";
        if (arg == "--help") {
            return Usage(stdout);
        } else if (arg == "--eink" || arg == "--fast") {
            Pacing pacing = arg == "--eink" ? Pacing::Eink : Pacing::Fast;
            if (view.pacing != Pacing::Desktop && view.pacing != pacing) {
                std::fprintf(stderr, "vorlix: --eink and --fast exclude each other\n");
                return Usage(stderr);
            }
            view.pacing = pacing;
        } else if (takesValue && i + 1 >= argc) {
            std::fprintf(stderr, "vorlix: %s needs a value\n", arg.c_str());
            return Usage(stderr);
        } else if (takesValue && argv[i + 1][0] == '\0') {
            std::fprintf(stderr, "vorlix: %s needs a value, not an empty one\n", arg.c_str());
            return Usage(stderr);
        } else if (arg == "--storage") {
            storage = argv[++i];
        } else if (arg == "--record") {
            recordPath = argv[++i];
        } else if (arg == "--scale") {
            std::string value = argv[++i];
            if (value.size() != 1 || value[0] < '1' || value[0] > '4') {
                std::fprintf(stderr, "vorlix: --scale takes a whole number from 1 to 4, not '%s'\n",
                             value.c_str());
                return Usage(stderr);
            }
            view.scale = value[0] - '0';
        } else {
            std::fprintf(stderr, "vorlix: unknown option '%s'\n", arg.c_str());
            return Usage(stderr);
        }
    }
    SetStorageRoot(storage);
    if (!PrepareStorageRoot()) return 1;
    if (!OpenWindow()) return 1;
    if (!CheckFonts() || (!recordPath.empty() && !StartRecording(recordPath))) {
        CloseWindow();
        return 1;
    }
    int status = GameMain();
    std::fflush(stdout);
    if (!FinishRecording()) status = 1;
    CloseWindow();
    return status;
}
