// crates.h - the two bonus crates on the field: placed now and then on the
// ground, drawn, lost under a living tank, moved with the settling ground.
// Blasts open them (Explode).  Nothing here happens unless bonusFlag is 1.
#pragma once

#include "core/state.h"
#include "core/util.h"

// A slot holds a crate when both its fields are non-zero.
inline bool CratePresent(const BonusCrate& crate) { return crate.x != 0 && crate.y != 0; }
// A slot is empty when both its fields are 0.
inline bool CrateEmpty(const BonusCrate& crate) { return crate.x == 0 && crate.y == 0; }

// With probability 1/35 fills one empty slot with a crate at a random
// column, resting on the ground.
void MaybeSpawnBonusCrate();
// Empties slots under living tanks, then draws the crates left.  No refresh.
void DrawBonusCrates();
// The same for one slot.
void DrawBonusCrate(BonusCrate& crate);
// The box a crate's picture covers: 30 x 30 around its centre.
ScreenBox CrateBox(const BonusCrate& crate);
// The crate fall of the settling: erases every crate that no longer rests
// on the surface of its column and moves it there.  No refresh.
void SettleBonusCrates();
// Both slots set to 0.
void EmptyBonusCrates();
