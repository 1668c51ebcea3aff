// key_help.h - the desktop keys and what each of them does on each screen
// of the game, for the key help of the desktop hosts: F1 in the SDL window
// (sdl_host.cpp) and on the browser's page (web_host.cpp).
//
// The desktop keys stand for the reader's keys; each screen takes the
// reader's keys its own way, and a key not listed for a screen does nothing
// there (Esc and Backspace, for one, act only in the battle).  The text is
// upper case ASCII, as the help's little font draws it.  A line's keys are
// names of desktopKeys, "ARROWS" for the four arrow keys, or "ANY GAME KEY"
// for every one of them; a test presses each key on each screen and checks
// that exactly the keys named do something there.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/press_timing.h"

// The desktop keys that reach the game, by the names the help uses (the
// keypad's Enter is ENTER too), and the reader's key each stands for.
// Other keys of the keyboard are not given to the game.
struct DesktopKey {
    const char* name;
    int code;
};
inline constexpr DesktopKey desktopKeys[] = {
    {"UP", KeyUp},    {"DOWN", KeyDown},    {"LEFT", KeyLeft}, {"RIGHT", KeyRight},
    {"ENTER", KeyOk}, {"SPACE", KeySelect}, {"ESC", KeyBack},  {"BACKSPACE", KeyBack},
};

// Some keys and what they do.
struct KeyEffect {
    const char* keys;
    const char* effect;
};

enum { MostKeyEffects = 4 };

// A screen, what its keys do (unused lines have no keys), and a remark.
struct ScreenKeys {
    const char* screen;
    KeyEffect effects[MostKeyEffects];
    const char* note;
};

inline constexpr ScreenKeys screenKeys[] = {
    {"MAIN MENU", {{"UP DOWN", "CHOOSE"}, {"LEFT RIGHT", "PLAYERS, SKILL"}, {"ENTER", "OPEN"}}, nullptr},
    {"SETTINGS",
     {{"UP DOWN", "CHOOSE"}, {"LEFT RIGHT", "SWITCH OPTION"}, {"ENTER", "ORIENTATION, BACK"}},
     nullptr},
    {"PLAYER SETUP",
     {{"UP DOWN", "CHOOSE"}, {"LEFT RIGHT", "HUMAN / COMPUTER"}, {"ENTER SPACE", "NAME, START, LOAD, MENU"}},
     nullptr},
    {"NAME KEYBOARD", {{"ARROWS", "MOVE"}, {"ENTER", "PRESS THE KEY; HELD ON BACKSPACE: CLEAR"}}, nullptr},
    {"STORY PAGES", {{"LEFT RIGHT", "TURN THE PAGE"}, {"ENTER SPACE", "MENU"}}, nullptr},
    {"STATISTICS", {{"ANY GAME KEY", "MENU"}}, nullptr},
    {"BATTLE: WEAPON",
     {{"LEFT RIGHT", "CHOOSE"}, {"ENTER SPACE", "TAKE IT"}, {"ESC BACKSPACE", "PAUSE MENU"}},
     nullptr},
    {"BATTLE: AIM",
     {{"LEFT RIGHT", "ANGLE 1, HELD 10"},
      {"UP DOWN", "POWER 10, HELD 100"},
      {"ENTER SPACE", "FIRE"},
      {"ESC BACKSPACE", "PAUSE MENU"}},
     "NOT WITH ARROW BUTTONS OPEN"},
    {"PAUSE MENU", {{"UP DOWN", "CHOOSE"}, {"ENTER", "TAKE THE ITEM"}}, nullptr},
    {"WATCH THE COMPUTERS?", {{"UP DOWN", "YES / NO"}, {"ENTER", "ANSWER"}}, nullptr},
    {"ROUND RESULT", {{"ANY GAME KEY", "SHOP"}}, nullptr},
    {"SHOP", {{"UP DOWN", "CHOOSE"}, {"ENTER", "BUY; ON OK: PASS ON"}}, nullptr},
};

// The help's lines above the screens: the keys that reach the game.
inline constexpr const char* keyHelpHeader[] = {
    "KEYS ON EACH SCREEN",
    "GAME KEYS: ARROWS, ENTER (ALSO KEYPAD), SPACE, ESC, BACKSPACE",
    "ONLY THE KEYS NAMED ACT; A HELD KEY ACTS ONCE UNLESS SAID",
};

// The lines below them: the mouse button (or a finger) as the reader's
// touch screen.  Each host adds a line of its own keys.
inline constexpr const char* keyHelpPointer[] = {
    "CLICK: TAP (THE ROUND RESULT TAKES NONE)",
    "HOLD STILL 0.7 S: LONG PRESS (PLAYER SETUP, NAME, BATTLE)",
};
static_assert(LongPressMs == 700, "the help says how long a long press is held");

// A line of the screens' part of the help: a screen's name (a heading), or
// some of its keys and what they do, or its remark in brackets.
struct KeyHelpLine {
    int screen;  // the index of its screen in screenKeys
    bool heading;
    std::string text;
};

inline std::vector<KeyHelpLine> KeyHelpLines() {
    std::vector<KeyHelpLine> lines;
    int index = 0;
    for (const ScreenKeys& screen : screenKeys) {
        lines.push_back({index, true, screen.screen});
        for (const KeyEffect& effect : screen.effects)
            if (effect.keys)
                lines.push_back({index, false, std::string(effect.keys) + " - " + effect.effect});
        if (screen.note) lines.push_back({index, false, std::string("(") + screen.note + ")"});
        ++index;
    }
    return lines;
}
