// record_fields.h - the settings and the tank fields as tables, so that the
// settings file, the saved game and the JSON state all list them once.
#pragma once

#include <cstdint>

#include "core/state.h"

// The ten settings in the order of the settings file: the file's key, the
// field's name in the JSON state, and the field.
struct SettingField {
    const char* fileKey;
    const char* name;
    std::int32_t GameSettings::*field;
};
constexpr int SettingCount = 10;
extern const SettingField settingFields[SettingCount];

// The 23 fields of a tank in record order: isComputer, the 13 ammo counts,
// angle, power, health, x, y, destroyed, money, wins, hasMoved.  The saved
// game holds the first 22.
constexpr int TankFieldCount = 23, TankSavedFieldCount = 22, TankAmmoFirstField = 1;
constexpr int TankAmmoLastField = TankAmmoFirstField + WeaponCount - 1;
// True for the fields of the 13 ammo counts.
constexpr bool IsAmmoField(int index) { return index >= TankAmmoFirstField && index <= TankAmmoLastField; }
// Field `index` (0..22) of `tank`; any other index gives hasMoved.
std::int32_t& TankField(Tank& tank, int index);
inline std::int32_t TankField(const Tank& tank, int index) {
    return TankField(const_cast<Tank&>(tank), index);
}
// The JSON name of field `index`; the 13 ammo counts share "ammo".
const char* TankFieldName(int index);
