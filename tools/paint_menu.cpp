// paint_menu.cpp - paints the three main-menu pictures and writes them as
// 8-bit grey PNG files: menu_left.png and menu_right.png (400 x 300) and
// menu_lower.png (800 x 300).
//
//   paint_menu [FOLDER]        (default: art)
//
// Everything is drawn procedurally from fixed seeds, so a run always gives
// the same files.  The pictures are painted in floating point (0 black .. 1
// white), then error-diffused down to the 16 greys the game keeps; each
// pixel is written as 17 * n so that the build-time converter's grey / 16
// gives back exactly the nibble n.
//
// The left picture shows a tank firing with the trail of its shell, the
// right one a shell bursting over a hill, the lower one a wide battlefield
// whose left part stays pale and quiet: the menu's title and items are
// drawn there in black.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "paint_canvas.h"

namespace {

// ---------------------------------------------------------------------------
// The pictures

// Upper left: a tank on a rise in the foreground fires to the right; its
// shell climbs over the valley on a trail of smoke towards a tank on the far
// hills.
Canvas PaintFiringTank() {
    Canvas canvas = MakeCanvas(400, 300);
    Sky sky = {0.46f, 0.88f, 205, 0.62f, 140, 44, 0.97f, 1.3f, 11};
    PaintSky(canvas, sky);

    Ridge far = {186, {8, 5, 3}, {330, 150, 70}, {0.4f, 1.9f, 0.2f}, 3, 1.5f, 0, 21};
    Ridge middle = {212, {10, 6, 3}, {420, 180, 60}, {2.2f, 0.7f, 1.1f}, 4, 3, 0, 22};
    Ridge near = {262, {16, 6, 2}, {700, 210, 55}, {-0.2f, 2.5f, 0.4f}, 2, 0, 5, 23};
    auto farAt = [&](float x) { return RidgeRow(far, x) - CrestGrowth(far, x); };
    auto middleLand = [&](float x) { return RidgeRow(middle, x); };
    auto middleAt = [&](float x) { return middleLand(x) - CrestGrowth(middle, x); };
    // The rise under the tank falls away to the right.
    auto nearLand = [&](float x) {
        return RidgeRow(near, x) - 34 * std::exp(-std::pow((x - 110) / 130, 2.0f));
    };
    auto nearAt = [&](float x) { return nearLand(x) - CrestGrowth(near, x); };
    PaintGround(canvas, farAt, {0.68f, 0.10f, 0.25f, 0.05f, 0.0f, 0.45f, 0.82f, 31});
    Tank target = TankOn(middleLand, 338, 10, -1, 0.15f, 0.46f, 0.5f);
    PaintTank(canvas, target);
    PaintGround(canvas, middleAt, {0.52f, 0.16f, 0.30f, 0.08f, 0.08f, 0.22f, 0.74f, 32});

    Tank tank = TankOn(nearLand, 122, 58, +1, 1.0f, 0.33f, 1.0f);
    Point muzzle = Muzzle(tank), aim = BarrelDirection(tank);
    Flight flight = {muzzle, aim.x * 3.6f, aim.y * 3.6f, 0.030f};
    const float shellTime = 70;
    Canvas trail = MakeCanvas(400, 300, 0);
    AddTrail(trail, flight, 6, shellTime - 1, 2.6f, 0.55f, 41);
    CompositeSmoke(canvas, trail, 0.30f, 0.52f, -4, -5, 0.9f);
    Point shell = FlightAt(flight, shellTime);
    PaintShape(canvas, shell.x - 3, shell.y - 3, shell.x + 3, shell.y + 3,
               [&](float x, float y, float& tone) {
                   tone = 0.10f;
                   return (x - shell.x) * (x - shell.x) + (y - shell.y) * (y - shell.y) < 2.0f * 2.0f;
               });

    PaintGround(canvas, nearAt, {0.34f, 0.22f, 0.30f, 0.14f, 0.14f, 0.0f, 0.0f, 33});
    PaintTankShadow(canvas, tank, 0.55f);
    PaintTank(canvas, tank);

    // Muzzle blast: smoke rolling out along the barrel and dust kicked up
    // in front of the tracks, then the flash.
    Canvas blast = MakeCanvas(400, 300, 0);
    Dice dice = {5};
    for (int i = 0; i < 12; ++i) {
        float t = Roll(dice);
        float x = muzzle.x + aim.x * 46 * t + Roll(dice, -8, 8),
              y = muzzle.y + aim.y * 46 * t + Roll(dice, -6, 6);
        AddPuff(blast, x, y, Roll(dice, 6, 12) * (0.7f + t), 0.40f, 50 + i);
    }
    for (int i = 0; i < 14; ++i) {
        float x = tank.x + Roll(dice, 40, 170), y = nearLand(x) + Roll(dice, -4, 6);
        AddPuff(blast, x, y, Roll(dice, 9, 20), 0.35f, 70 + i);
    }
    CompositeSmoke(canvas, blast, 0.55f, 0.94f, -3, -5, 0.85f);
    PaintFlash(canvas, muzzle.x + aim.x * 8, muzzle.y + aim.y * 8, 6, 6, 34, std::atan2(aim.y, aim.x), 61);
    return canvas;
}

// Upper right: a shell bursts on a hill top; smoke boils up and earth flies.
Canvas PaintBlastOverHill() {
    Canvas canvas = MakeCanvas(400, 300);
    Sky sky = {0.30f, 0.66f, 215, 0.80f, 120, 38, 0.62f, 0.9f, 12};
    PaintSky(canvas, sky);

    const float cx = 236, cy = 186;
    // Light of the blast on the sky behind it.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            float dx = x - cx, dy = (y - cy) * 1.4f;
            float glow = std::exp(-std::sqrt(dx * dx + dy * dy) / 95);
            float& pixel = At(canvas, x, y);
            pixel = Mix(pixel, 1.0f, glow * 0.6f);
        }

    Ridge far = {212, {7, 4, 2}, {300, 120, 50}, {1.2f, 0.3f, 2.0f}, 3, 2, 0, 24};
    auto farAt = [&](float x) { return RidgeRow(far, x) - CrestGrowth(far, x); };
    PaintGround(canvas, farAt, {0.58f, 0.10f, 0.2f, 0.06f, 0.0f, 0.30f, 0.74f, 34});

    // Smoke column leaning with the wind, widening into a cap, lit from the
    // fire below.
    Canvas smoke = MakeCanvas(400, 300, 0);
    Dice dice = {9};
    for (int i = 0; i < 30; ++i) {
        float t = Roll(dice);
        float x = cx + Roll(dice, -14, 14) * (0.5f + t) + t * t * 40,
              y = cy - 20 - t * 130 + Roll(dice, -6, 6);
        AddPuff(smoke, x, y, Roll(dice, 12, 20) * (0.7f + 0.9f * t), 0.6f, 100 + i);
    }
    for (int i = 0; i < 16; ++i) {
        float a = Roll(dice, 0, 2 * Pi);
        AddPuff(smoke, cx + 40 + std::cos(a) * Roll(dice, 0, 70), cy - 152 + std::sin(a) * Roll(dice, 0, 22),
                Roll(dice, 16, 26), 0.55f, 140 + i);
    }
    CompositeSmoke(canvas, smoke, 0.14f, 0.66f, 2, 8, 1.0f);

    // Fireball: a knot of bright billows with darker smoke at its rim.
    Canvas fire = MakeCanvas(400, 300, 0);
    for (int i = 0; i < 22; ++i) {
        float a = Roll(dice, 0, 2 * Pi), r = Roll(dice, 0, 1);
        AddPuff(fire, cx + std::cos(a) * r * 44, cy - 18 + std::sin(a) * r * 30,
                Roll(dice, 12, 22) * (1.1f - 0.5f * r), 0.6f, 300 + i);
    }
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            float d = Get(fire, x, y);
            if (d < 0.01f) continue;
            float heat = SmoothStep(0.3f, 1.8f, d);
            float tone = Mix(0.28f, 1.0f, heat);
            Blend(canvas, x, y, tone, 1 - std::exp(-3 * d));
        }
    PaintFlash(canvas, cx - 4, cy - 14, 14, 8, 90, 0.25f, 62);
    PaintDebris(canvas, cx, cy - 12, 16, 130, dice);

    // The hill in front hides the foot of the blast; its crest catches the
    // light.
    Ridge hill = {236, {20, 7, 3}, {520, 160, 45}, {2.7f, 1.0f, 0.5f}, 3, 4, 4, 25};
    auto hillLand = [&](float x) {
        return RidgeRow(hill, x) - 16 * std::exp(-std::pow((x - cx) / 70, 2.0f));
    };
    auto hillAt = [&](float x) { return hillLand(x) - CrestGrowth(hill, x); };
    PaintGround(canvas, hillAt, {0.22f, 0.16f, 0.14f, 0.02f, 0.10f, 0.0f, 0.0f, 35});
    for (int x = 0; x < 400; ++x) {
        float crest = hillAt(x + 0.5f);
        float glow = std::exp(-std::fabs(x - cx) / 75);
        for (int y = static_cast<int>(crest); y < std::min(300.0f, crest + 30); ++y)
            Blend(canvas, x, y, 0.92f, glow * 0.8f * std::exp(-(y - crest) / 5));
    }

    // Earth thrown up over the crest.
    Canvas dust = MakeCanvas(400, 300, 0);
    for (int i = 0; i < 10; ++i)
        AddPuff(dust, cx + Roll(dice, -60, 60), hillLand(cx) + Roll(dice, -10, 4), Roll(dice, 7, 14), 0.4f,
                160 + i);
    CompositeSmoke(canvas, dust, 0.20f, 0.55f, 0, -4, 0.9f);

    // A tank on the left slope, dark against the glare.
    Tank tank = TankOn(hillLand, 70, 30, +1, 0.20f, 0.22f, 0.6f);
    PaintTank(canvas, tank);
    return canvas;
}

// Lower: a wide battlefield.  The left part is a pale, hazy plain where the
// menu text stands; the hills and the tanks rise on the right.
Canvas PaintBattlefield() {
    Canvas canvas = MakeCanvas(800, 300);
    Sky sky = {0.68f, 0.95f, 200, 0.50f, 150, 40, 0.96f, 1.2f, 13};
    PaintSky(canvas, sky);

    // How strongly a point belongs to the quiet area of the menu text.
    auto quiet = [](float x, float y) { return SmoothStep(480, 310, x) * SmoothStep(294, 272, y); };
    const float quietTone = 0.90f;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 800; ++x) {
            float& pixel = At(canvas, x, y);
            pixel = Mix(pixel, quietTone + (pixel - quietTone) * 0.2f, quiet(x, y));
        }

    // Far ranges rise from the haze towards the right.
    auto rise = [](float x) { return SmoothStep(280, 760, x); };
    Ridge far = {186, {10, 5, 3}, {380, 140, 60}, {0.7f, 2.3f, 1.4f}, 3, 1.5f, 0, 26};
    auto farAt = [&](float x) { return RidgeRow(far, x) + 40 - 70 * rise(x) - CrestGrowth(far, x); };
    PaintGround(canvas, farAt, {0.74f, 0.06f, 0.15f, 0.04f, 0.0f, 0.35f, 0.88f, 36}, quiet, quietTone);

    Ridge middle = {226, {12, 6, 3}, {460, 170, 70}, {1.6f, 0.2f, 2.7f}, 3, 3, 0, 27};
    auto middleLand = [&](float x) { return RidgeRow(middle, x) + 40 - 75 * rise(x); };
    auto middleAt = [&](float x) { return middleLand(x) - CrestGrowth(middle, x); };
    Tank right = TankOn(middleLand, 742, 16, -1, 0.30f, 0.44f, 0.6f);
    PaintTank(canvas, right);
    PaintGround(canvas, middleAt, {0.60f, 0.12f, 0.25f, 0.06f, 0.04f, 0.15f, 0.82f, 37}, quiet, quietTone);

    // A distant blast behind the middle hills.
    Canvas plume = MakeCanvas(800, 300, 0);
    for (int i = 0; i < 12; ++i)
        AddPuff(plume, 640 + i * 3.0f + std::sin(i * 1.7f) * 5, middleLand(640) - 2 - i * 9, 7 + i * 1.4f,
                0.6f, 200 + i);
    CompositeSmoke(canvas, plume, 0.32f, 0.76f, -3, -4, 0.9f);

    // The near ridge: low and pale at the left, a dark hill on the right.
    Ridge near = {270, {8, 5, 2}, {600, 190, 60}, {0.4f, 1.3f, 2.2f}, 2, 0, 4, 28};
    auto nearLand = [&](float x) {
        return RidgeRow(near, x) + 10 - 92 * SmoothStep(340, 600, x) + 30 * SmoothStep(630, 800, x);
    };
    auto nearAt = [&](float x) { return nearLand(x) - CrestGrowth(near, x) * (1 - quiet(x, 200)); };

    Tank left = TankOn(nearLand, 560, 32, +1, 0.42f, 0.30f, 0.9f);
    Point muzzle = Muzzle(left), aim = BarrelDirection(left);
    Flight flight = {muzzle, aim.x * 2.6f, aim.y * 2.6f, 0.028f};
    Canvas trail = MakeCanvas(800, 300, 0);
    AddTrail(trail, flight, 4, 57, 2.0f, 0.5f, 210);
    CompositeSmoke(canvas, trail, 0.36f, 0.60f, -3, -4, 0.85f);
    Point shell = FlightAt(flight, 58);
    PaintShape(canvas, shell.x - 3, shell.y - 3, shell.x + 3, shell.y + 3,
               [&](float x, float y, float& tone) {
                   tone = 0.15f;
                   return (x - shell.x) * (x - shell.x) + (y - shell.y) * (y - shell.y) < 1.8f * 1.8f;
               });

    PaintGround(canvas, nearAt, {0.36f, 0.22f, 0.30f, 0.12f, 0.10f, 0.0f, 0.0f, 38}, quiet, 0.86f);
    PaintTankShadow(canvas, left, 0.5f);
    PaintTank(canvas, left);
    Canvas blast = MakeCanvas(800, 300, 0);
    Dice dice = {17};
    for (int i = 0; i < 8; ++i) {
        float t = Roll(dice);
        AddPuff(blast, muzzle.x + aim.x * 30 * t + Roll(dice, -5, 5),
                muzzle.y + aim.y * 30 * t + Roll(dice, -5, 4), Roll(dice, 5, 9) * (0.7f + t), 0.5f, 220 + i);
    }
    CompositeSmoke(canvas, blast, 0.45f, 0.90f, -3, -4, 0.85f);
    PaintFlash(canvas, muzzle.x + aim.x * 5, muzzle.y + aim.y * 5, 4, 6, 22, std::atan2(aim.y, aim.x), 63);
    return canvas;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "art";
    bool ok = WriteCanvas("paint_menu", folder + "/menu_left.png", PaintFiringTank());
    ok = WriteCanvas("paint_menu", folder + "/menu_right.png", PaintBlastOverHill()) && ok;
    ok = WriteCanvas("paint_menu", folder + "/menu_lower.png", PaintBattlefield()) && ok;
    return ok ? 0 : 1;
}
