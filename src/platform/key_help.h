// key_help.h - the desktop keys and what each of them does on each screen
// of the game, for the key help of the desktop hosts (F1 in the SDL window).
//
// The desktop keys stand for the reader's keys; each screen takes the
// reader's keys its own way, and a key not listed for a screen does nothing
// there (Esc and Backspace, for one, act only in the battle).  The text is
// upper case ASCII, as the help's little font draws it.  A line's keys are
// names of desktopKeys, "ARROWS" for the four arrow keys, or "ANY GAME KEY"
// for every one of them; a test presses each key on each screen and checks
// that exactly the keys named do something there.
#pragma once

#include "platform/platform.h"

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
