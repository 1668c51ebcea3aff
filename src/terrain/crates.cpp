// crates.cpp - the two bonus crate slots: a crate appears now and then at a
// random column, rests on the ground, is lost under a living tank and
// follows the ground when it settles.
//
// gameState.bonusCrates is authoritative.  A crate's (x, y) is its centre:
// x in 30..769, y 10 rows above the surface of column x.  A slot holds a
// crate when both fields are non-zero and is empty when both are 0.  The
// order of the rand() draws is part of the game: one to decide whether a
// crate appears, one more for its column.  With bonusFlag other than 1
// nothing here happens.
#include "terrain/crates.h"

#include <algorithm>
#include <cstdlib>

#include "assets/icons.h"
#include "platform/platform.h"

namespace {

bool BonusesOn() { return gameSettings.bonusFlag == 1; }

// The row of a crate's centre resting on the ground of column x.
std::int32_t RestingRow(int x) { return gameState.surfaceY[x] - 10; }

BonusCrate NewCrate() {
    const int x = std::rand() % 740 + 30;
    return {x, RestingRow(x)};
}

// True when a living tank among the first `players` stands within 10
// columns of column x.
bool LivingTankAt(int x) {
    const int count = TanksInPlay();
    for (int i = 0; i < count; ++i) {
        const Tank& tank = gameState.tanks[i];
        if (tank.health > 0 && tank.x - 10 <= x && x <= tank.x + 10) return true;
    }
    return false;
}

}  // namespace

void MaybeSpawnBonusCrate() {
    if (!BonusesOn()) return;
    if (std::rand() % 35 != 0) return;
    // The slots as they are now decide; at most one crate is added.
    BonusCrate& first = gameState.bonusCrates[0];
    BonusCrate& second = gameState.bonusCrates[1];
    const bool firstEmpty = CrateEmpty(first), secondEmpty = CrateEmpty(second);
    const bool firstPresent = CratePresent(first), secondPresent = CratePresent(second);
    if (firstEmpty && secondEmpty)
        first = NewCrate();
    else if (firstPresent && secondEmpty)
        second = NewCrate();
    else if (firstEmpty && secondPresent)
        first = NewCrate();
}

void DrawBonusCrates() {
    for (BonusCrate& crate : gameState.bonusCrates) DrawBonusCrate(crate);
}

void DrawBonusCrate(BonusCrate& crate) {
    if (!BonusesOn() || !CratePresent(crate)) return;
    // A tank standing on a crate crushes it; no one gets anything.
    if (LivingTankAt(crate.x)) {
        crate = {0, 0};
        return;
    }
    const ScreenBox box = CrateBox(crate);
    DrawBitmap(box.x, box.y, crateIcon);
}

ScreenBox CrateBox(const BonusCrate& crate) { return {crate.x - 15, crate.y - 15, 30, 30}; }

void SettleBonusCrates() {
    if (!BonusesOn()) return;
    for (BonusCrate& crate : gameState.bonusCrates) {
        if (!CratePresent(crate) || crate.x < 0 || crate.x >= TerrainColumns) continue;
        const std::int32_t row = RestingRow(crate.x);
        if (crate.y == row) continue;
        // Erased where it was; the redraw of the field that follows shows
        // it at its new place.
        FillArea(crate.x - 10, crate.y - 15, 20, 30, White);
        crate.y = row;
    }
}

void EmptyBonusCrates() {
    for (BonusCrate& crate : gameState.bonusCrates) crate = {0, 0};
}
