// fresh_records.h - the start of a unit test over the game's records: the
// stand-in host reset, the default settings and the tanks' initial values.
#pragma once

#include "core/state.h"
#include "support/test_host.h"

// Resets the stand-in host, the settings to their defaults and all eight
// tanks to their initial values; the names and the rest of gameState stay.
inline void ResetHostAndRecords() {
    ResetTestHost();
    gameSettings = GameSettings{};
    InitTanks();
}
