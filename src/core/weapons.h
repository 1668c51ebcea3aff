// weapons.h - the catalogue of the thirteen weapons, read by the tanks'
// starting arsenal, the panel, the shop and the shot.
//
// A WeaponId (0..12) indexes the catalogue and a tank's ammo counts; the
// battle fires by weapon number, WeaponId + 1.
#pragma once

#include <cstdint>

#include "core/state.h"

enum WeaponIdName {
    WeaponGun,
    WeaponBarrell,
    WeaponGrenade,
    WeaponNapalm,
    WeaponMagnetoid,
    WeaponGigamagnetoid,
    WeaponPlazmoseed,
    WeaponBlazer,
    WeaponDeadrain,
    WeaponPluk,
    WeaponNuke,
    WeaponTachionCanon,
    WeaponLastHope,
};

struct WeaponInfo {
    const char* name;            // as the shop shows it
    std::int32_t price;          // in the shop
    std::int32_t startingStock;  // at the start of a game; -1 = unlimited
};

extern const WeaponInfo weaponCatalogue[WeaponCount];

// Gives `tank` the starting stock of every weapon.
void GiveStartingArsenal(Tank& tank);
