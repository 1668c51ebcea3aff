// explode.cpp - the blast most weapons end in, and the wrecks blowing up.
//
// A blast grows as black discs around its impact points, turns into white
// craters, opens the bonus crates within its reach, takes hit points from
// the tanks near it and shows each loss, and last cuts the craters into the
// ground mask.  Units are pixels; impact points are screen columns and rows
// and may lie off the field (the spread weapons explode wherever their
// shells stopped): drawing clips, and only cells of the field are cut.
//
// The ground mask is rebuilt from the height line at the start and left cut;
// the height line stays as it was until SettleGround rebuilds it.
#include "ballistics/explode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "assets/icons.h"
#include "ballistics/field_access.h"
#include "core/util.h"
#include "core/weapons.h"
#include "draw/raster.h"
#include "platform/platform.h"
#include "terrain/crates.h"
#include "terrain/settle.h"
#include "terrain/terrain.h"

namespace {

const long long GrowthPauseNs = 80000000;   // between the growth stages
const long long CratePauseNs = 500000000;   // with an opened crate's content shown
const long long DamagePauseNs = 300000000;  // with a damage number shown
const int CrateReachBeyondBlast = 15;       // a crate opens within R + 15 pixels

// The rectangle refreshed while the blast grows: the union of the squares
// of side 2R around the impact points, kept on the screen.
struct BlastBox {
    long long left = 799, top = 599, right = 0, bottom = 0;
};

BlastBox BlastBoxOf(int n, const int* columns, const int* rows, int radius) {
    BlastBox box;
    for (int i = 0; i < n; ++i) {
        const long long cx = columns[i], cy = rows[i];
        if (cx - radius < box.left) box.left = std::max(cx - radius, 0LL);
        if (cx + radius > box.right) box.right = std::min(cx + radius, 799LL);
        if (cy - radius < box.top) box.top = std::max(cy - radius, 0LL);
        if (cy + radius > box.bottom) box.bottom = std::min(cy + radius, 599LL);
    }
    return box;
}

// The box's right column and bottom row are the discs' edges, so both are
// refreshed too.
void RefreshBlastBox(const BlastBox& box) {
    PartialUpdateBW(static_cast<int>(box.left), static_cast<int>(box.top),
                    static_cast<int>(box.right - box.left + 1), static_cast<int>(box.bottom - box.top + 1));
}

// Distance between two points: the square root, in double, of the integer
// sum of squares, taken as float.
float BlastDistance(long long x1, long long y1, long long x2, long long y2) {
    const long long dx = x1 - x2, dy = y1 - y2;
    return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// One round of `weaponId` for the tank credited with the blast; an
// unlimited count stays unlimited.
void CreditCrate(TankId owner, int weaponId) {
    if (owner < 1 || owner > MaxPlayers) return;
    std::int32_t& count = TankOf(owner).ammo[weaponId];
    if (count >= 0 && count < INT32_MAX) ++count;
}

// Opens every crate within R + 15 of an impact point, slot 1 before slot 2,
// each once.
void OpenCrates(int n, const int* columns, const int* rows, int radius, TankId owner) {
    for (int slot = 0; slot < BonusCrateSlots; ++slot) {
        BonusCrate& crate = gameState.bonusCrates[slot];
        for (int i = 0; i < n; ++i) {
            if (!CratePresent(crate)) break;
            if (!(BlastDistance(columns[i], rows[i], crate.x, crate.y) <=
                  static_cast<float>(radius + CrateReachBeyondBlast)))
                continue;
            // A crate holds one of the weapons that have a crate picture.
            const int weaponId = 1 + std::rand() % CrateWeaponPictureCount;
            ShowBonusIcon(slot, weaponId);
            FillArea(crate.x - 10, crate.y - 15, 20, 30, White);
            PartialUpdateBW(crate.x - 15, crate.y - 45, 30, 60);
            SleepNanoseconds(CratePauseNs);
            CreditCrate(owner, weaponId);
            crate.x = crate.y = 0;
        }
    }
}

void DrawDamageNumber(const Tank& tank, const char* text, int colour) {
    Font* font = OpenFont("LiberationSans", 20, 0);
    SetFont(font, colour);
    DrawString(tank.x - 10, tank.y - 40, text);
    PartialUpdateBW(tank.x - 10, tank.y - 40, 50, 30);
    CloseFont(font);
}

// Each living tank loses the damage of all impact points together, summed
// before rounding; the loss is shown over the tank for 300 ms.
void DamageTanks(int n, const int* columns, const int* rows, const BlastParam& blast) {
    const int tanks = TanksInPlay();
    for (int k = 0; k < tanks; ++k) {
        Tank& tank = gameState.tanks[k];
        float sum = 0.0f;
        for (int i = 0; i < n; ++i) {
            if (tank.health <= 0) continue;
            const float reach = static_cast<float>(blast.radius) * 1.5f;
            const float d = BlastDistance(columns[i], rows[i], tank.x, tank.y);
            if (d <= reach) sum += (reach * blast.damageFactor + 20.0f) * (1.0f - d / reach);
        }
        const int damage = RoundToInt(sum);
        tank.health = tank.health - damage <= 0 ? 0 : tank.health - damage;
        if (damage > 0) {
            char text[8];
            FormatDecimal(text, damage);
            DrawDamageNumber(tank, text, Black);
            SleepNanoseconds(DamagePauseNs);
            DrawDamageNumber(tank, text, White);
        }
    }
}

// The craters in the ground model: the cells of the white discs.
void CutCraters(int n, const int* columns, const int* rows, int radius) {
    for (int i = 0; i < n; ++i) {
        const long long cx = columns[i], cy = rows[i];
        for (int e = 0; e < radius; ++e) {
            // Rows off the field have no cells; skip the whole span then.
            const bool upper = cy - e >= FieldTop && cy - e <= 599,
                       lower = cy + e >= FieldTop && cy + e <= 599;
            if (!upper && !lower) continue;
            // The rows of FillDisc's white disc: the ground model loses
            // exactly what the crater covers on the screen.
            const int h = DiscHalfWidth(radius, e);
            const long long first = std::max(cx - h, 0LL), last = std::min(cx + h, 799LL);
            for (long long column = first; column <= last; ++column) {
                if (upper) ClearGroundCell(column, cy - e);
                if (lower) ClearGroundCell(column, cy + e);
            }
        }
    }
}

}  // namespace

void Explode(int n, const int* columns, const int* rows, int w, TankId owner) {
    if (n < 1 || w < 1 || w > WeaponCount) return;
    const BlastParam& blast = weaponCatalogue[w - 1].blast;
    if (blast.radius <= 0 || blast.growthSteps <= 0) return;
    const int radius = blast.radius;

    MaskFromSurface();
    const BlastBox box = BlastBoxOf(n, columns, rows, radius);

    const int growth = radius / blast.growthSteps;
    for (int r = growth; growth > 0 && r <= radius; r += growth) {
        for (int i = 0; i < n; ++i) FillDisc(columns[i], rows[i], r, Black);
        RefreshBlastBox(box);
        SleepNanoseconds(GrowthPauseNs);
    }
    for (int i = 0; i < n; ++i) FillDisc(columns[i], rows[i], radius, White);
    RefreshBlastBox(box);

    if (gameSettings.bonusFlag == 1) OpenCrates(n, columns, rows, radius, owner);
    DamageTanks(n, columns, rows, blast);
    CutCraters(n, columns, rows, radius);
}

void ShowBonusIcon(int crate, int weaponId) {
    if (crate < 0 || crate >= BonusCrateSlots || weaponId < 1 || weaponId > CrateWeaponPictureCount) return;
    const BonusCrate& slot = gameState.bonusCrates[crate];
    DrawBitmap(slot.x - 15, slot.y - 45, crateWeaponPictures[weaponId - 1]);
}

void ExplodeWrecks() {
    const int tanks = TanksInPlay();
    for (int k = 1; k <= tanks; ++k) {
        Tank& tank = TankOf(k);
        if (tank.health > 0 || tank.destroyed == 1) continue;
        const int column = tank.x, row = tank.y;
        Explode(1, &column, &row, WreckBlastWeapon + 1, k);
        tank.destroyed = 1;
        SettleGround();
    }
}
