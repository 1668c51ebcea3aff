// input_feed.cpp - the test feed of the desktop host's test build: it plays
// synthesized SDL input into the host's event queue at given times, so the
// tests can drive the real host (key map, long presses, key repeat, input
// dropped during busy calls) under SDL's offscreen or dummy video driver.
//
// The feed file is named by the environment variable VORLIX_INPUT_FEED.
// One item a line; times count in milliseconds from the moment the host's
// event loop starts (after the first screen has been shown):
//   wait MS             the next items are due MS later
//   keydown NAME        a key press; NAME as SDL names keys ("Up", "Return")
//   keyrepeat NAME      the same with SDL's repeat flag, as a held key sends
//   mousedown X Y       the left button pressed at window pixel (X, Y)
//   mousemove X Y       the mouse moved there
//   mouseup X Y         the left button released there
//   state FILE          the game's records as JSON (as vorlix-headless does)
//   memory FILE         screen memory as a PNG
//   shot FILE           the panel as a PNG
//   quit                closes the window
// Input is pushed when due, also while the game is busy inside a call, as a
// player's input arrives.  The last four wait until the game is idle and the
// input before them has been handled.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host.h"

namespace {

enum class Item { KeyDown, KeyRepeat, MouseDown, MouseMove, MouseUp, State, Memory, Shot, Quit };

struct FeedItem {
    Uint64 due;  // milliseconds after the start
    Item item;
    SDL_Keycode key;
    int x, y;
    std::string file;
};

std::vector<FeedItem> items;
size_t next = 0;
Uint64 started = 0;
bool running = false;

[[noreturn]] void FeedError(int line, const std::string& text) {
    std::fprintf(stderr, "input feed line %d: cannot read '%s'\n", line, text.c_str());
    std::exit(3);
}

void Load(const char* path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "input feed: cannot read %s\n", path);
        std::exit(3);
    }
    Uint64 due = 0;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text);
        std::string verb;
        if (!(words >> verb) || verb[0] == '#') continue;
        FeedItem item{due, Item::Quit, SDLK_UNKNOWN, 0, 0, ""};
        if (verb == "wait") {
            long ms = -1;
            if (!(words >> ms) || ms < 0) FeedError(line, text);
            due += static_cast<Uint64>(ms);
            continue;
        } else if (verb == "keydown" || verb == "keyrepeat") {
            std::string name;
            std::getline(words >> std::ws, name);
            item.item = verb == "keydown" ? Item::KeyDown : Item::KeyRepeat;
            item.key = SDL_GetKeyFromName(name.c_str());
            if (item.key == SDLK_UNKNOWN) FeedError(line, text);
        } else if (verb == "mousedown" || verb == "mousemove" || verb == "mouseup") {
            item.item = verb == "mousedown"   ? Item::MouseDown
                        : verb == "mousemove" ? Item::MouseMove
                                              : Item::MouseUp;
            if (!(words >> item.x >> item.y)) FeedError(line, text);
        } else if (verb == "state" || verb == "memory" || verb == "shot") {
            item.item = verb == "state" ? Item::State : verb == "memory" ? Item::Memory : Item::Shot;
            if (!(words >> item.file)) FeedError(line, text);
        } else if (verb != "quit") {
            FeedError(line, text);
        }
        items.push_back(item);
    }
}

Uint32 WindowId() {
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (!window) window = SDL_GetMouseFocus();
    return window ? SDL_GetWindowID(window) : 1;
}

void PushInput(const FeedItem& item) {
    SDL_Event event{};
    switch (item.item) {
        case Item::KeyDown:
        case Item::KeyRepeat:
            event.type = SDL_KEYDOWN;
            event.key.windowID = WindowId();
            event.key.state = SDL_PRESSED;
            event.key.repeat = item.item == Item::KeyRepeat;
            event.key.keysym.sym = item.key;
            event.key.keysym.scancode = SDL_GetScancodeFromKey(item.key);
            break;
        case Item::MouseDown:
        case Item::MouseUp:
            event.type = item.item == Item::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = WindowId();
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = item.item == Item::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = item.x;
            event.button.y = item.y;
            break;
        case Item::MouseMove:
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = WindowId();
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = item.x;
            event.motion.y = item.y;
            break;
        default: return;
    }
    SDL_PushEvent(&event);
}

bool IsInput(Item item) { return item <= Item::MouseUp; }

// Runs a check item: writes its file (a failure is reported) or closes the window.
void RunCheck(const FeedItem& item) {
    bool written = true;
    if (item.item == Item::State) {
        std::FILE* out = std::fopen(item.file.c_str(), "w");
        StateWriter writer = CurrentStateWriter();
        if (out && writer) writer(out, GetEventHandler());
        written = out && std::fclose(out) == 0;
    } else if (item.item == Item::Memory) {
        written = WriteGreyPng(item.file.c_str(), screenMemory);
    } else if (item.item == Item::Shot) {
        written = WriteGreyPng(item.file.c_str(), panelImage);
    } else {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    if (!written) std::fprintf(stderr, "input feed: cannot write %s\n", item.file.c_str());
}

}  // namespace

void InputFeedStart() {
    const char* path = std::getenv("VORLIX_INPUT_FEED");
    if (!path || !*path) return;
    Load(path);
    started = SDL_GetTicks64();
    running = true;
}

int InputFeedRun(bool idle) {
    if (!running) return -1;
    Uint64 now = SDL_GetTicks64() - started;
    while (next < items.size() && items[next].due <= now) {
        const FeedItem& item = items[next];
        if (IsInput(item.item)) {
            PushInput(item);
        } else {
            // A check waits for the input before it to be handled.
            SDL_PumpEvents();
            if (!idle || SDL_HasEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL)) return 1;
            RunCheck(item);
        }
        ++next;
    }
    if (next >= items.size()) return -1;
    return static_cast<int>(items[next].due - now);
}
