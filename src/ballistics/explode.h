// explode.h - the explosion that most weapons end in: a growing blast, the
// crater on screen and in the ground mask, the bonus crates it opens, the
// hit points it takes; and the wrecks of destroyed tanks blowing up.
#pragma once

#include "core/state.h"

// Blasts at n impact points with the blast of weapon number w (WeaponId
// w - 1, its blast in the weapon catalogue); a weapon without a blast does
// nothing.  `owner` gets what the crates it opens hold.  The ground mask is
// rebuilt from the height line first and left cut; the height line is not
// touched (SettleGround follows).
void Explode(int n, const int* columns, const int* rows, int w, TankId owner);
// Draws the masked picture of `weaponId` (1..9) above crate slot `crate`
// (0 or 1), its top left at (crate x - 15, crate y - 45).  No refresh.
void ShowBonusIcon(int crate, int weaponId);
// One pass over the first `players` tanks: each one out of the round whose
// wreck has not blown up explodes with the wrecks' blast, is marked
// destroyed, and the ground settles.
void ExplodeWrecks();
