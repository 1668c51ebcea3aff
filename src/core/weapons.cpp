// weapons.cpp - the weapon catalogue.
#include "core/weapons.h"

const WeaponInfo weaponCatalogue[WeaponCount] = {
    {"Gun", 0, -1},        {"Barrell", 10, 3},       {"Grenade", 20, 2},    {"Napalm", 30, 0},
    {"Magnetoid", 50, 0},  {"Gigamagnetoid", 70, 0}, {"Plazmoseed", 70, 0}, {"Blazer", 80, 0},
    {"Deadrain", 80, 0},   {"Pluk", 110, 0},         {"Nuke", 300, 0},      {"Tachion canon", 250, 0},
    {"Last hope", 400, 0},
};

void GiveStartingArsenal(Tank& tank) {
    for (int w = 0; w < WeaponCount; ++w) tank.ammo[w] = weaponCatalogue[w].startingStock;
}
