// top_ten.cpp - merging the players' win counts into the personal top-10
// table, which stays in non-increasing order of wins.
#include <cstring>

#include "core/state.h"
#include "persist/files.h"

namespace {

// Length of the text in a buffer of `size` bytes, at most `size`.
size_t BoundedLength(const char* text, size_t size) {
    const void* end = std::memchr(text, '\0', size);
    return end ? static_cast<size_t>(static_cast<const char*>(end) - text) : size;
}

// True when the row's name is exactly `name`; both are read only up to
// their buffer sizes.
bool SameName(const StatsEntry& row, const char* name) {
    size_t rowLength = BoundedLength(row.name, StatsNameSize);
    size_t nameLength = BoundedLength(name, PlayerNameSize);
    return rowLength == nameLength && std::memcmp(row.name, name, nameLength) == 0;
}

void SetRow(StatsEntry& row, const char* name, std::int32_t isComputer, std::int32_t wins) {
    size_t length = BoundedLength(name, PlayerNameSize);
    if (length > StatsNameSize - 1) length = StatsNameSize - 1;
    std::memset(row.name, 0, sizeof row.name);
    std::memcpy(row.name, name, length);
    row.isComputer = isComputer;
    row.wins = wins;
}

// Lists one result: it stops at a row holding the same name and wins, and
// goes in above the first row with fewer wins; the old last row is lost.
void MergeResult(const char* name, std::int32_t isComputer, std::int32_t wins) {
    StatsEntry* rows = gameState.stats;
    for (int k = 0; k < TopTenRows; ++k) {
        if (SameName(rows[k], name) && rows[k].wins == wins) return;
        if (rows[k].wins < wins) {
            for (int row = TopTenRows - 1; row > k; --row) rows[row] = rows[row - 1];
            SetRow(rows[k], name, isComputer, wins);
            return;
        }
    }
}

}  // namespace

void UpdateTopTen() {
    int players = gameSettings.players < MaxPlayers ? gameSettings.players : MaxPlayers;
    for (TankId id = 1; id <= players; ++id) {
        const Tank& tank = TankOf(id);
        MergeResult(gameState.playerNames[id - 1], tank.isComputer, tank.wins);
    }
}
