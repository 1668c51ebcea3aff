// explode.h - the explosion that most weapons end in: a growing blast, the
// crater on screen and in the ground mask, the bonus crates it opens, the
// hit points it takes; and the wrecks of destroyed tanks blowing up.
#pragma once

#include "core/state.h"

// One row of the blast table, by WeaponId.  Weapons without an explosion
// ("Plazmoseed", "Blazer", "Tachion canon") have radius 0.
struct BlastParam {
    int radius;       // R, pixels
    int growthSteps;  // the blast grows in R / growthSteps pixel steps
    float damageFactor;
};
extern const BlastParam BlastParams[WeaponCount];

// Blasts at n impact points with the blast of weapon number w (WeaponId
// w - 1); `owner` gets what the crates it opens hold.  The ground mask is
// rebuilt from the height line first and left cut; the height line is not
// touched (SettleGround follows).
void Explode(int n, const int* columns, const int* rows, int w, TankId owner);
// Draws the masked picture of `weaponId` (1..9) above crate slot `crate`
// (0 or 1), its top left at (crate x - 15, crate y - 45).  No refresh.
void ShowBonusIcon(int crate, int weaponId);
// One pass over the first `players` tanks: each one out of the round whose
// wreck has not blown up explodes with the "Grenade" blast, is marked
// destroyed, and the ground settles.
void ExplodeWrecks();
