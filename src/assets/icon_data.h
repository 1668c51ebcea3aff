// icon_data.h - every bitmap made from art/ at build time, declared with its
// exact length in bytes, so that a picture of another size or layout fails
// to compile where it is generated.  icons.cpp gathers them into the tables
// of icons.h; the game itself reads them only through icons.h.
#pragma once

#include "assets/icons.h"

// Bytes of a two-bit InkBitmap: the four header words, the pixel rows of a
// quarter of the width rounded up, and when masked the mask rows of an
// eighth of the width rounded up.
constexpr int InkBitmapBytes(int width, int height, bool masked) {
    return 8 + (width + 3) / 4 * height + (masked ? (width + 7) / 8 * height : 0);
}

enum { IconSide = 30, WindArrowWidth = 36, WindArrowHeight = 7 };
enum {
    PlainIconBytes = InkBitmapBytes(IconSide, IconSide, false),
    MaskedIconBytes = InkBitmapBytes(IconSide, IconSide, true),
    WindArrowBytes = InkBitmapBytes(WindArrowWidth, WindArrowHeight, true),
};

// The weapon icons, in catalogue order; no mask.
extern const InkBitmap weaponIconGun[PlainIconBytes];
extern const InkBitmap weaponIconBarrell[PlainIconBytes];
extern const InkBitmap weaponIconGrenade[PlainIconBytes];
extern const InkBitmap weaponIconNapalm[PlainIconBytes];
extern const InkBitmap weaponIconMagnetoid[PlainIconBytes];
extern const InkBitmap weaponIconGigamagnetoid[PlainIconBytes];
extern const InkBitmap weaponIconPlazmoseed[PlainIconBytes];
extern const InkBitmap weaponIconBlazer[PlainIconBytes];
extern const InkBitmap weaponIconDeadrain[PlainIconBytes];
extern const InkBitmap weaponIconPluk[PlainIconBytes];
extern const InkBitmap weaponIconNuke[PlainIconBytes];
extern const InkBitmap weaponIconTachionCanon[PlainIconBytes];
extern const InkBitmap weaponIconLastHope[PlainIconBytes];

// The masked weapon pictures of an opened crate, "Barrell" .. "Pluk".
extern const InkBitmap crateWeaponBarrell[MaskedIconBytes];
extern const InkBitmap crateWeaponGrenade[MaskedIconBytes];
extern const InkBitmap crateWeaponNapalm[MaskedIconBytes];
extern const InkBitmap crateWeaponMagnetoid[MaskedIconBytes];
extern const InkBitmap crateWeaponGigamagnetoid[MaskedIconBytes];
extern const InkBitmap crateWeaponPlazmoseed[MaskedIconBytes];
extern const InkBitmap crateWeaponBlazer[MaskedIconBytes];
extern const InkBitmap crateWeaponDeadrain[MaskedIconBytes];
extern const InkBitmap crateWeaponPluk[MaskedIconBytes];

// The bitmaps icons.h names directly, with their lengths.
extern const InkBitmap crateIcon[MaskedIconBytes];
extern const InkBitmap runnerRight[MaskedIconBytes];
extern const InkBitmap runnerLeft[MaskedIconBytes];
extern const InkBitmap windArrowLeft[WindArrowBytes];
extern const InkBitmap windArrowRight[WindArrowBytes];
