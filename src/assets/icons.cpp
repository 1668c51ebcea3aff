// icons.cpp - the tables of icons.h over the bitmaps generated from art/:
// the weapon icons by WeaponId, and the crate pictures of WeaponId 1..9.
#include "assets/icon_data.h"

const InkBitmap* const weaponIcons[WeaponCount] = {
    weaponIconGun,       weaponIconBarrell,       weaponIconGrenade,    weaponIconNapalm,
    weaponIconMagnetoid, weaponIconGigamagnetoid, weaponIconPlazmoseed, weaponIconBlazer,
    weaponIconDeadrain,  weaponIconPluk,          weaponIconNuke,       weaponIconTachionCanon,
    weaponIconLastHope,
};

const InkBitmap* const crateWeaponPictures[CrateWeaponPictureCount] = {
    crateWeaponBarrell,   crateWeaponGrenade,       crateWeaponNapalm,
    crateWeaponMagnetoid, crateWeaponGigamagnetoid, crateWeaponPlazmoseed,
    crateWeaponBlazer,    crateWeaponDeadrain,      crateWeaponPluk,
};
