// weapons.cpp - the tanks' starting arsenal and the computers' weapons, from
// the weapon catalogue.
#include "core/weapons.h"

void GiveStartingArsenal(Tank& tank) {
    for (int w = 0; w < WeaponCount; ++w) tank.ammo[w] = weaponCatalogue[w].startingStock;
}

int ComputerWeaponNumbers(int* numbers) {
    int count = 0;
    for (int w = 1; w <= WeaponCount; ++w)
        if (weaponCatalogue[w - 1].computerMayChoose) numbers[count++] = w;
    return count;
}
