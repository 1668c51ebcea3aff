// record_fields.cpp - the tables of settings and tank fields.
#include "core/record_fields.h"

// Binds text names to record members through member pointers, so code that walks the settings or a
// tank by index needs no member names of its own. For tanks, TankField and TankFieldName split the
// index the same way: 0, then the ammo range, then laterFields by way of LaterIndex. That shared
// split keeps each name matched to its value.
const SettingField settingFields[SettingCount] = {
    {"IMMEDIATETRAECTORY", "immediateTrajectory", &GameSettings::immediateTrajectory},
    {"IMMEDIATEDROP", "immediateDrop", &GameSettings::immediateDrop},
    {"REFLECTWALLS", "reflectWalls", &GameSettings::reflectWalls},
    {"ORIENTATION", "orientation", &GameSettings::orientation},
    {"BONUSFLAG", "bonusFlag", &GameSettings::bonusFlag},
    {"WINDKOEF", "windKoef", &GameSettings::windKoef},
    {"TRANSPARENTSIDEWALLS", "transparentSideWalls", &GameSettings::transparentSideWalls},
    {"COMMANDBATTLES", "commandBattles", &GameSettings::commandBattles},
    {"DIFFICUILTY", "difficulty", &GameSettings::difficulty},
    {"PLAYERS", "players", &GameSettings::players},
};

namespace {
// The fields after the ammo counts, in record order.
struct ScalarField {
    const char* name;
    std::int32_t Tank::*field;
};
// Position decides the index, so a new field must go in at its place in the record order; the
// assertion below checks the number of entries, not their order.
const ScalarField laterFields[] = {
    {"angle", &Tank::angle}, {"power", &Tank::power}, {"health", &Tank::health},
    {"x", &Tank::x},         {"y", &Tank::y},         {"destroyed", &Tank::destroyed},
    {"money", &Tank::money}, {"wins", &Tank::wins},   {"hasMoved", &Tank::hasMoved},
};
const int laterCount = sizeof laterFields / sizeof laterFields[0];
static_assert(TankAmmoLastField + 1 + laterCount == TankFieldCount, "every tank field is listed");

// Index 14 gives 0 (angle) and 22 gives 8 (hasMoved); -1 or 23 falls outside and also gives 8.
int LaterIndex(int index) {
    int later = index - TankAmmoLastField - 1;
    return later >= 0 && later < laterCount ? later : laterCount - 1;
}
}  // namespace

std::int32_t& TankField(Tank& tank, int index) {
    if (index == 0) return tank.isComputer;
    if (IsAmmoField(index)) return tank.ammo[index - TankAmmoFirstField];
    return tank.*laterFields[LaterIndex(index)].field;
}

const char* TankFieldName(int index) {
    if (index == 0) return "isComputer";
    if (IsAmmoField(index)) return "ammo";
    return laterFields[LaterIndex(index)].name;
}
