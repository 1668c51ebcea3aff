// host.h - what the platform's common code and the hosts tell each other.
//
// The common code (screen memory, panel, text, event dispatch) lives in
// screen.cpp, text.cpp and events.cpp.  Each host - the SDL desktop window,
// the headless script runner, the unit-test stub - implements the Host*
// routines below and calls the common ones.  Nothing outside src/platform/
// includes this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

// Screen memory (what the game draws into) and the panel (what is shown),
// row after row, one grey byte per pixel.
extern std::uint8_t screenMemory[ScreenHeight][ScreenWidth];
extern std::uint8_t panelImage[ScreenHeight][ScreenWidth];

// The kinds of panel refresh.
enum class Refresh { PartialBW, PartialGrey, Full, Fine };

// --- Implemented by each host ---------------------------------------------
// Delivers events with DeliverEvent until AppClosing() becomes true or the
// host runs out of input.
void HostRunLoop();
// Called after every update call with the rectangle the game asked for
// (the whole screen for Full and Fine); the panel already holds the part of
// it that lies on the screen.
void HostPanelUpdated(Refresh kind, int x, int y, int w, int h);
void HostSleep(long long nanoseconds);
long long HostClockSeconds();

// --- Provided by the common code -----------------------------------------
// Sends one event to the installed handler, then the show event to every
// handler that the call installed, in turn.
void DeliverEvent(int type, int par1, int par2);
bool AppClosing();
// True while a handler call is running (input arriving then is dropped).
bool HandlerBusy();
// Clears the loop's state so a host can run a fresh loop (tests).
void ResetEventLoop();
// Sets the folder that stands for the device's "/mnt/ext1".
void SetStorageRoot(const std::string& folder);
const std::string& StorageRoot();
// The storage root a desktop uses when none is given:
// $XDG_DATA_HOME/vorlix/ext1, or ~/.local/share/vorlix/ext1.
std::string DefaultStorageRoot();
// Creates the storage root and its "system" folder; false with a message on
// stderr when that fails.
bool PrepareStorageRoot();
// Writes an 8-bit grey PNG of an 800 x 600 image; false on failure.
bool WriteGreyPng(const char* path, const std::uint8_t image[ScreenHeight][ScreenWidth]);
// The same into a file already open for writing, which stays open.
bool WriteGreyPng(std::FILE* file, const std::uint8_t image[ScreenHeight][ScreenWidth]);
// Clips the box (x, y, w, h) to the screen; false when nothing is left.
bool ClipToScreen(int& x, int& y, int& w, int& h);
// The name of an update kind as the refresh log spells it.
const char* RefreshName(Refresh kind);
// One line of a refresh log, with its line break: the update's name and,
// for a partial one, the box the game asked for ("PartialUpdateBW 70 368 70
// 28"); a full or fine one has no box ("FullUpdate").
std::string RefreshLogLine(Refresh kind, int x, int y, int w, int h);
// The writer the game registered with SetStateWriter, or null.
StateWriter CurrentStateWriter();

// --- Recording a session as a headless script (record.cpp) --------------
// Starts recording into `path`; false with a message when it cannot be
// created.  The clock line and the copy of the data folder follow when the
// game first reads the clock, events as they are delivered.
bool StartRecording(const std::string& path);
// Called with every clock reading the game takes; the first one starts the
// recording.
void RecordClock(long long seconds);
// Called with every event a host delivers to the game.
void RecordEvent(int type, int par1, int par2);
// Closes the recording; false when any part of it could not be written
// (already reported).  True when nothing is being recorded.
bool FinishRecording();
// The script line that delivers an event: "key 17", "tap 100 400", ...
std::string ScriptEventLine(int type, int par1, int par2);
// Bytes as script text and back: printable ASCII stays, a backslash is
// "\\", a line break "\n" and any other byte "\xHH", as is a space at either
// end.
std::string EscapeScriptText(const std::string& bytes);
// False when `text` holds an escape other than those three.
bool UnescapeScriptText(const std::string& text, std::string& bytes);

// Opens the game's three fonts once; when one is missing prints which
// package to install and returns false (the host then exits with status 1).
bool CheckFonts();
// Every font opened so far (after the size is clamped to the sizes there
// are), in the order first opened: the game's tests check that the game
// opens only the fonts of glyph_set.h.
struct OpenedFont {
    const char* face;
    int size;
    bool antialias;
};
std::vector<OpenedFont> FontsOpened();
