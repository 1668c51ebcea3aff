// platform.h - the one header through which the game reaches the machine.
//
// It offers the e-reader's drawing, refresh and event operations under the
// names the game calls them by, the key and event codes, and the few
// operating-system services the game needs (sleeping, the clock, the data
// directory, syncing a file).  Everything behind it lives in src/platform/;
// a port to another host or to the device replaces that folder alone.
//
// Drawing goes to an 800 x 600 8-bit grey screen memory.  What the player
// sees is a separate panel image that changes only on the update calls, as
// on an e-ink display.  Colours are 0xRRGGBB greys; only the low byte (blue)
// is used as the grey level.
#pragma once

#include <cstdio>
#include <string>

enum {
    ScreenWidth = 800,
    ScreenHeight = 600,
};

// The two colours the game draws in, besides the greys of its pictures.
constexpr int Black = 0x000000;
constexpr int White = 0xFFFFFF;

// Event codes: the first argument of an event handler.
enum {
    EventShow = 23,
    EventKeyPress = 25,
    EventKeyRepeat = 28,
    EventPointerUp = 29,
    EventPointerDown = 30,
    EventPointerLong = 34,
    EventPointerHold = 35,
};

// Key codes: the second argument of a key event.
enum {
    KeyBack = 8,
    KeyOk = 10,
    KeyUp = 17,
    KeyDown = 18,
    KeyLeft = 19,
    KeyRight = 20,
    KeyMenu = 22,
    KeyHome = 24,
    KeySelect = 27,
    KeyPower = 28,
};

// A screen's callback: event code, then key code or column and row.
typedef int (*EventHandler)(int type, int par1, int par2);

// Runs the event loop with `handler`, which first receives the show event.
// Returns after CloseApp.
void InkViewMain(EventHandler handler);
// Installs `handler`.  Inside a handler the change takes effect when that
// handler returns; the new handler then receives the show event.
void SetEventHandler(EventHandler handler);
// The handler now installed (the pending one, if a hand-over is waiting).
EventHandler GetEventHandler();
// Ends the loop once the current call returns.
void CloseApp();
// Takes any value: 1, 2 and every other value give the 800 x 600 landscape
// screen.
void SetOrientation(int orientation);

void ClearScreen();
void FillArea(int x, int y, int w, int h, int colour);
void DrawRect(int x, int y, int w, int h, int colour);
// Both end points are drawn, in any direction; the line is clipped.
void DrawLine(int x1, int y1, int x2, int y2, int colour);
// Points off the screen are ignored.
void DrawPixel(int x, int y, int colour);
// `count` pixels of row y from column x on, the i-th in grey level
// greys[i] (0 black .. 255 white): the same as DrawPixel(x + i, y, grey
// 0x010101 * greys[i]) for each, points off the screen ignored, in one call.
void DrawGreyRow(int x, int y, const unsigned char* greys, int count);
// Inverts the box in black and white: every grey g becomes 255 - g, so
// inverting twice restores the box.
void InvertAreaBW(int x, int y, int w, int h);
// Grey level of a screen-memory pixel, 0..255; 255 (white) off the screen.
int ReadPixel(int x, int y);

// Fonts: "LiberationSans", "LiberationSans-Bold", "LiberationSerif",
// size 14..60, antialias 0 (pure black and white) or 1 (grey edges).
struct Font;
Font* OpenFont(const char* name, int size, int antialias);
void CloseFont(Font* font);
// Makes `font` current for the text calls, drawing in `colour`.
void SetFont(Font* font, int colour);
// UTF-8 text with the top of its line (the font's ascender) on row y.
void DrawString(int x, int y, const char* text);
// Width in pixels of `text` in the current font.
int StringWidth(const char* text);
// Text wrapped at word boundaries inside the box and clipped to it; lines
// follow one another from the top of the box.  Flags 2 centre each line
// across the box, flags 1 align it left.  Line breaks and leading spaces are
// kept.
enum { AlignLeft = 1, AlignCentre = 2 };
void DrawTextRect(int x, int y, int w, int h, const char* text, int flags);

// A bitmap in the platform's layout: width, height, depth and scanline as
// unsigned 16-bit little-endian words, then scanline x height bytes of
// 2-bit pixels (four per byte, leftmost in the high bits, 0 black .. 3
// white), then, when bit 15 of the depth is set, a mask of ceil(width / 8)
// bytes per row (1 = draw the pixel, 0 = leave the screen as it is).
typedef unsigned char InkBitmap;
void DrawBitmap(int x, int y, const InkBitmap* bitmap);

// Refreshes: copy screen memory to the panel.
void PartialUpdateBW(int x, int y, int w, int h);  // black and white only
void PartialUpdate(int x, int y, int w, int h);    // with greys
void FullUpdate();
void FineUpdate();

// Operating-system services.
// Blocks for `nanoseconds` (a virtual clock advances on the headless host).
void SleepNanoseconds(long long nanoseconds);
// The current time in seconds, for seeding the random generator.
long long ClockSeconds();
// Maps a path of the device ("/mnt/ext1/...") to the host's storage folder.
std::string HostPath(const std::string& devicePath);
// The game's data folder on the device and the four files it keeps there:
// the settings, the saved game, the top-10 table and the team win counters.
// A recording of a session copies exactly these four, and a replay lays
// them out again.
constexpr char GameDataFolder[] = "/mnt/ext1/system/vorlix";
enum GameDataFile { SettingsFile, SaveFile, TopTenFile, WinCountersFile, GameDataFileCount };
constexpr const char* GameDataFileNames[GameDataFileCount] = {"vorlix.ini", "vorlix.sav", "vorlix.personal",
                                                              "vorlix.comand"};
// Flushes `file` and forces its contents to the storage medium; 0 on success.
int SyncFile(std::FILE* file);
// Writes the body of a file; false when a write failed.
typedef bool (*FileBodyWriter)(std::FILE* file);
// What ReplaceFileSafely did.
enum { FileReplaced = 0, FileNotCreated = 1, FileNotWritten = 2 };
// Replaces the file at `path` (a host path) with what `writer` writes, so
// that the old file stays whole until the new one is complete: the body goes
// into a temporary file created afresh under a unique name in the same
// folder (never through an existing name or a link), which is synced and
// then renamed over `path`; the folder is synced after the rename.  On any
// failure the temporary file is removed and `path` is left as it was.
// Returns FileNotCreated when no temporary file could be created,
// FileNotWritten when writing, syncing or renaming failed.
int ReplaceFileSafely(const std::string& path, FileBodyWriter writer);
// Lets a test host write the game's records as JSON (the headless "state"
// line).  The writer is given the handler now installed.
typedef void (*StateWriter)(std::FILE* out, EventHandler handler);
void SetStateWriter(StateWriter writer);

// The game's program entry, called by the host once the platform is ready.
// Returns after the event loop has ended.
int GameMain();
