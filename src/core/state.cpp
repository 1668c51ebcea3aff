// state.cpp - the global records and their initial values.
#include "core/state.h"

#include <cstdio>
#include <cstring>

#include "core/weapons.h"

// Holds the two global records and fills in their starting names, scores and tanks. The Init
// functions overwrite what is there, so earlier tanks, names and top-10 rows are lost.
GameSettings gameSettings;
GameState gameState;

void InitNames() {
    for (int i = 0; i < MaxPlayers; ++i)
        std::snprintf(gameState.playerNames[i], PlayerNameSize, "player%d", i + 1);
    for (int row = 0; row < TopTenRows; ++row) {
        StatsEntry& entry = gameState.stats[row];
        SetDefaultStatsName(entry, row);
        entry.isComputer = 0;
        entry.wins = 0;
    }
}

void SetDefaultStatsName(StatsEntry& entry, int row) {
    const int number = row < 0 ? 1 : row < MaxPlayers ? row + 1 : MaxPlayers;
    // Clears the bytes after the NUL too, so nothing of a longer old name remains.
    std::memset(entry.name, 0, sizeof entry.name);
    std::snprintf(entry.name, StatsNameSize, "player%d", number);
}

void InitTanks() {
    for (Tank& tank : gameState.tanks) {
        // Zeroes the whole record, so it must come before the arsenal and aim are set.
        tank = Tank{};
        GiveStartingArsenal(tank);
        tank.angle = 90;
        tank.power = 150;
        tank.health = 100;
    }
}

void ClearHasMoved(int count) {
    for (TankId id = 1; id <= count; ++id) TankOf(id).hasMoved = 0;
}
