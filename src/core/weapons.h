// weapons.h - the catalogue of the thirteen weapons: for each one its name,
// price, starting stock, how it is delivered, its shells, its blast and
// whether a computer player may choose it.  The tanks' starting arsenal,
// the shop, the shot, the explosion, the burrowing, the wrecks and the
// computers' choice of weapon all read it here.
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

// How a weapon reaches where it acts.
enum class Delivery {
    Shell,     // one shell, which explodes where it stops in the field
    Volley,    // shells 7 degrees apart; each explodes where it stops, in the field or not
    Roller,    // one shell whose trail stays; it rolls along the ground and explodes where it rests
    Burrower,  // one shell that burrows through the ground from where it stops, without a blast
    Beam,      // no shell: a straight beam from the barrel, without a blast
    Runner,    // no shell: a runner goes along the ground from the tank and explodes where it stops
};

// The most shells one shot flies.
enum { MaxShells = 5 };

// A weapon's blast: it grows in R / growthSteps pixel steps to its radius R;
// the damage at the centre is 1.5 R x damageFactor + 20, falling to nothing
// at 1.5 R.  Radius 0 is no blast.
struct BlastParam {
    int radius;
    int growthSteps;
    float damageFactor;
};

struct WeaponInfo {
    const char* name;            // as the shop shows it
    std::int32_t price;          // in the shop
    std::int32_t startingStock;  // at the start of a game; -1 = unlimited
    Delivery delivery;
    int shells;      // flown from the barrel: 1, a volley's 3 or 5; 0 without a flight
    int burrowStep;  // a burrower's move in pixels along each axis; 0 for the others
    BlastParam blast;
    bool computerMayChoose;  // in the battle, and in the shop among what it sells
};

inline constexpr WeaponInfo weaponCatalogue[WeaponCount] = {
    {"Gun", 0, -1, Delivery::Shell, 1, 0, {10, 1, 1.5f}, true},
    {"Barrell", 10, 3, Delivery::Shell, 1, 0, {20, 1, 0.6f}, true},
    {"Grenade", 20, 2, Delivery::Shell, 1, 0, {30, 2, 0.6f}, true},
    {"Napalm", 30, 0, Delivery::Shell, 1, 0, {40, 2, 0.6f}, true},
    {"Magnetoid", 50, 0, Delivery::Roller, 1, 0, {20, 1, 0.6f}, true},
    {"Gigamagnetoid", 70, 0, Delivery::Roller, 1, 0, {30, 2, 0.6f}, true},
    {"Plazmoseed", 70, 0, Delivery::Burrower, 1, 2, {0, 0, 0.0f}, true},
    {"Blazer", 80, 0, Delivery::Burrower, 1, 4, {0, 0, 0.0f}, true},
    {"Deadrain", 80, 0, Delivery::Volley, 3, 0, {30, 2, 0.6f}, true},  // the blast of each shell
    {"Pluk", 110, 0, Delivery::Volley, 5, 0, {40, 2, 0.6f}, true},     // the blast of each shell
    {"Nuke", 300, 0, Delivery::Shell, 1, 0, {180, 3, 0.3f}, true},
    {"Tachion canon", 250, 0, Delivery::Beam, 0, 0, {0, 0, 0.0f}, false},
    {"Last hope", 400, 0, Delivery::Runner, 0, 0, {40, 2, 0.6f}, false},
};

// The wrecks of tanks put out of the round blow up with this weapon's blast.
enum { WreckBlastWeapon = WeaponGrenade };

// What the shot relies on: the weapons that fly from the barrel fly 1 to
// MaxShells shells (a volley more than one, the others one), the others
// none; those that end in an explosion have a blast; a burrower moves.
constexpr bool WeaponIsSound(const WeaponInfo& weapon) {
    const bool flies = weapon.delivery != Delivery::Beam && weapon.delivery != Delivery::Runner;
    const bool volley = weapon.delivery == Delivery::Volley;
    const bool explodes = weapon.delivery != Delivery::Burrower && weapon.delivery != Delivery::Beam;
    const bool shells =
        flies ? weapon.shells >= 1 && weapon.shells <= MaxShells && (weapon.shells > 1) == volley
              : weapon.shells == 0;
    const bool blast = !explodes || (weapon.blast.radius > 0 && weapon.blast.growthSteps > 0);
    const bool moves = (weapon.burrowStep > 0) == (weapon.delivery == Delivery::Burrower);
    return shells && blast && moves;
}
constexpr bool CatalogueIsSound() {
    for (const WeaponInfo& weapon : weaponCatalogue)
        if (!WeaponIsSound(weapon)) return false;
    return weaponCatalogue[WreckBlastWeapon].blast.radius > 0;
}
static_assert(CatalogueIsSound(), "a weapon of the catalogue cannot be fired as its delivery says");

// Gives `tank` the starting stock of every weapon.
void GiveStartingArsenal(Tank& tank);
// Fills `numbers` (room for WeaponCount) with the weapon numbers a computer
// may choose, in catalogue order, and returns how many there are.
int ComputerWeaponNumbers(int* numbers);
