// icons.h - the small pictures in the platform's bitmap layout (InkBitmap,
// two bits a pixel), drawn with DrawBitmap.
#pragma once

#include "core/state.h"
#include "platform/platform.h"

// The 30 x 30 icon of each weapon, by WeaponId: the panel's weapon row and
// the shop's list.  No mask.
extern const InkBitmap* const weaponIcons[WeaponCount];
// The 30 x 30 masked bonus crate.
extern const InkBitmap crateIcon[];
// The 30 x 30 masked pictures shown above an opened crate, for WeaponId
// 1..9 ("Barrell" .. "Pluk"): crateWeaponPictures[weaponId - 1].
enum { CrateWeaponPictureCount = 9 };
extern const InkBitmap* const crateWeaponPictures[CrateWeaponPictureCount];
// The 30 x 30 masked Last hope runner, running right and running left.
extern const InkBitmap runnerRight[];
extern const InkBitmap runnerLeft[];
// The 36 x 7 masked wind arrows of the panel.
extern const InkBitmap windArrowLeft[];
extern const InkBitmap windArrowRight[];
