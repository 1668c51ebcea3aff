// pacing.h - how long the panel's refreshes take in the desktop hosts.
//
// On the reader every refresh keeps the e-ink panel busy for a while, and
// that time paces every animation of the game: a shell's trail, a growing
// blast, falling earth.  A desktop window shows a refresh at once, so its
// hosts (the SDL window of sdl_host.cpp, and a browser host) pace the
// refreshes themselves, in one of three ways:
//   Desktop  the default.  A refresh that changes the picture stays on the
//            screen at least its time before the next partial refresh that
//            changes the picture replaces it: the wait falls on that next
//            refresh, so an animation shows every one of its frames.  The
//            first refresh that answers new input (a key, a tap) shows at
//            once: the player has seen what it replaces, a key's refresh
//            costs nothing, and a held key (aiming) steps as fast as it
//            repeats.  A full (or fine) refresh, a new picture of the whole
//            screen, shows at once too, then holds for its time.  A refresh
//            that changes nothing (the fine refresh after a full one)
//            neither waits nor holds.
//   Eink     every refresh call takes as long as on a real panel; a full
//            refresh shows black for the first half of its time.
//   Fast     nothing waits: every refresh shows at once.
// The headless host and the tests' host pace nothing.
#pragma once

#include "platform/host.h"

enum class Pacing { Desktop, Eink, Fast };

// Milliseconds, by pacing (Desktop, Eink) and by kind of refresh in the
// order of Refresh: black-and-white partial, grey partial, full, fine.
// Desktop: the least time a refresh stays on the screen; Eink: the time an
// update call takes.
constexpr int refreshMilliseconds[2][4] = {
    {50, 150, 250, 150},   // Desktop
    {120, 300, 600, 300},  // Eink
};

constexpr int RefreshMilliseconds(Pacing pacing, Refresh kind) {
    return pacing == Pacing::Fast ? 0 : refreshMilliseconds[static_cast<int>(pacing)][static_cast<int>(kind)];
}
