// shot.cpp - one shot: the launch point at the barrel tip, the flight, what
// each weapon does where its shell stops, the settling ground and the
// wrecks, the round of ammunition spent, and the shooter's income.
//
// Weapons are fired by weapon number w = WeaponId + 1; what a weapon does is
// chosen by its delivery in the weapon catalogue.  A stop point is in
// the field when its column, taken as unsigned, is below 800.  Angles are
// degrees, 0 pointing right, 90 straight up.
#include "battle/shot.h"

#include <cmath>

#include "ballistics/effects.h"
#include "ballistics/explode.h"
#include "ballistics/flight.h"
#include "battle/turn_state.h"
#include "core/weapons.h"
#include "terrain/field.h"
#include "terrain/runner.h"
#include "terrain/settle.h"

namespace {

enum { MoneyCap = 9999 };
const int VolleyStepDegrees = 7;  // between the shells of a volley

bool InField(int column) { return static_cast<unsigned>(column) < static_cast<unsigned>(FieldWidth); }

// The ground settles, then the wrecks of tanks put out blow up.
void SettleAfterEffect() {
    SettleGround();
    ExplodeWrecks();
}

// Flies the shells of weapon w from the shooter's barrel; fills the stop
// points and returns the number of shells.
int FlyFromBarrel(TankId shooter, int w, int eraseTrails, int* stopX, int* stopY) {
    const Tank& tank = TankOf(shooter);
    int startX[MaxShells], startY[MaxShells], power[MaxShells], angle[MaxShells];
    int n = ShotShellAngles(w, tank.angle, angle);
    int column, row;
    ShotLaunchPoint(tank.x, tank.y, tank.angle, column, row);
    for (int i = 0; i < n; ++i) {
        startX[i] = column;
        startY[i] = row;
        power[i] = tank.power;
        stopX[i] = stopY[i] = 0;
    }
    FlyProjectiles(n, startX, startY, power, angle, stopX, stopY, shooter, eraseTrails);
    return n;
}

}  // namespace

void ShotLaunchPoint(int x, int y, int angle, int& column, int& row) {
    // The angle in radians is kept in single precision, as the flight keeps
    // it; the sums are single precision too, so a barrel straight up
    // launches from the tank's own column.
    const double theta = static_cast<float>(angle * 3.141592653589793 / 180);
    column = static_cast<int>(static_cast<float>(x) + static_cast<float>(std::cos(theta) * 15));
    row = static_cast<int>(static_cast<float>(y - 6) - static_cast<float>(std::sin(theta) * 15));
}

int ShotShellAngles(int w, int angle, int* angles) {
    const int n = w >= 1 && w <= WeaponCount ? weaponCatalogue[w - 1].shells : 1;
    if (n <= 1) {
        angles[0] = angle;
        return 1;
    }
    const int spread = (n - 1) / 2;  // shells on each side of the barrel's angle
    for (int i = 0; i < n; ++i) angles[i] = angle + VolleyStepDegrees * (i - spread);
    return n;
}

void ResolveShot(TankId shooter, int w) {
    if (w < 1 || w > WeaponCount) return;  // no such weapon: nothing is fired or spent
    int stopX[MaxShells], stopY[MaxShells];
    switch (weaponCatalogue[w - 1].delivery) {
        case Delivery::Shell:
            FlyFromBarrel(shooter, w, 1, stopX, stopY);
            if (InField(stopX[0])) {
                Explode(1, stopX, stopY, w, shooter);
                SettleAfterEffect();
            }
            break;
        case Delivery::Roller:
            // The trail stays until the roll has drawn its track over it.
            FlyFromBarrel(shooter, w, 0, stopX, stopY);
            if (InField(stopX[0])) {
                int endX, endY;
                RollAlongGround(stopX[0], endX, endY);
                RedrawField(shooter);
                Explode(1, &endX, &endY, w, shooter);
                SettleAfterEffect();
            }
            break;
        case Delivery::Burrower:
            FlyFromBarrel(shooter, w, 1, stopX, stopY);
            if (InField(stopX[0])) {
                BurrowPlasma(stopX[0], w);
                SettleAfterEffect();
            }
            break;
        case Delivery::Volley: {
            // Every shell explodes where it stops, in the field or not.
            int n = FlyFromBarrel(shooter, w, 1, stopX, stopY);
            Explode(n, stopX, stopY, w, shooter);
            SettleAfterEffect();
            break;
        }
        case Delivery::Beam:
            FireBeam(shooter);
            SettleAfterEffect();
            break;
        case Delivery::Runner: {
            int endX, endY;
            RunLastHope(shooter, endX, endY);
            Explode(1, &endX, &endY, w, shooter);
            SettleAfterEffect();
            break;
        }
    }
    // A round is spent whatever happened, also for a shell that left the field.
    int& count = TankOf(shooter).ammo[w - 1];
    if (count != -1) --count;
}

void TakeHealthSnapshot(int* snapshot) {
    const int players = BattlePlayers();
    for (TankId id = 1; id <= players; ++id) snapshot[id - 1] = TankOf(id).health;
}

void PayDamageIncome(TankId shooter, const int* snapshot) {
    const int players = BattlePlayers();
    Tank& tank = TankOf(shooter);
    long long money = tank.money;
    for (TankId id = 1; id <= players; ++id)
        if (id != shooter) money += static_cast<long long>(snapshot[id - 1]) - TankOf(id).health;
    tank.money = money > MoneyCap ? MoneyCap : static_cast<int>(money);
}
