// hud.cpp - the battle panel: the strip of rows 0..50 above the field that
// shows the tank to move.
//
// Cells (column ranges, frame lines included): weapon k at 35(k - 1)..35k,
// its count on rows 0..15 and its icon below; the angle gauge 455..505;
// angle 505..555 and power 555..605 with their labels on rows 30..50; wind
// 605..645 (number, arrow, label); money 645..695 and the name 695..800 on
// rows 0..30; the health text 645..720 and bar 720..800 on rows 30..50.
// The tank record and windForce are authoritative: the panel keeps no state
// and is redrawn from them.  Glyphs are pure black and white (antialias 0),
// so the panel reads the same under a black-and-white refresh.  Nothing here
// refreshes except RefreshAim.
#include "battle/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "assets/icons.h"
#include "core/util.h"
#include "draw/raster.h"
#include "draw/text_cell.h"
#include "platform/platform.h"
#include "terrain/tanks.h"

namespace {

const double Pi = 3.141592653589793;
// A twentieth of pi in single precision: half the opening of the arrow head.
const float HeadSpread = 0.15707964f;

void UseFont(const char* name, int size) { SetFont(OpenFont(name, size, 0), Black); }

// The count shown over a weapon's icon: digits, "..." for unlimited, and
// nothing for any other negative value.
void AmmoText(char* buffer, std::int32_t count) {
    if (count == -1)
        std::strcpy(buffer, "...");
    else
        FormatDecimal(buffer, count);
}

// Truncation toward zero of a single-precision value.
int Truncate(float v) { return static_cast<int>(v); }

}  // namespace

void DrawPanelFrame() {
    UseFont("LiberationSans", 16);
    DrawRect(0, 0, 800, 51, Black);
    DrawLine(0, 15, 455, 15, Black);
    for (int c = 0; c <= 455; c += 35) DrawLine(c, 0, c, 50, Black);

    DrawLine(505, 0, 505, 50, Black);
    DrawLine(555, 0, 555, 50, Black);
    DrawLine(505, 30, 555, 30, Black);
    DrawTextRect(505, 30, 50, 20, "Угол", AlignCentre);

    DrawLine(605, 0, 605, 50, Black);
    DrawLine(555, 30, 605, 30, Black);
    DrawTextRect(555, 30, 50, 20, "Сила", AlignCentre);

    DrawLine(645, 0, 645, 50, Black);
    DrawLine(605, 30, 800, 30, Black);
    DrawLine(605, 15, 645, 15, Black);
    DrawLine(720, 30, 720, 50, Black);
    DrawLine(695, 0, 695, 30, Black);
    DrawTextRect(606, 30, 40, 20, "Вет.", AlignCentre);

    for (int k = 1; k <= WeaponCount; ++k) DrawBitmap(3 + 35 * (k - 1), 18, weaponIcons[k - 1]);
}

void ClearPanelValues() {
    for (int k = 1; k <= WeaponCount; ++k) FillArea(1 + 35 * (k - 1), 1, 33, 14, White);
    FillArea(456, 1, 48, 49, White);   // gauge
    FillArea(507, 2, 46, 28, White);   // angle
    FillArea(557, 2, 46, 28, White);   // power
    FillArea(606, 1, 38, 14, White);   // wind strength
    FillArea(606, 16, 38, 14, White);  // wind arrow
    FillArea(646, 31, 72, 18, White);  // health text
    FillArea(721, 31, 78, 18, White);  // health bar
    FillArea(646, 1, 48, 28, White);   // money
    FillArea(696, 1, 102, 28, White);  // name
}

void DrawPanelValues(int i) {
    if (i < 0 || i >= MaxPlayers) return;
    const Tank& tank = gameState.tanks[i];
    char text[32];

    UseFont("LiberationSans", 14);
    for (int k = 1; k <= WeaponCount; ++k) {
        AmmoText(text, tank.ammo[k - 1]);
        DrawTextRect(1 + 35 * (k - 1), 0, 33, 15, text, AlignCentre);
    }

    UseFont("LiberationSans", 24);
    FormatDecimal(text, tank.angle);
    DrawTextRect(507, 2, 46, 28, text, AlignCentre);
    FormatDecimal(text, tank.power);
    DrawTextRect(557, 2, 46, 28, text, AlignCentre);

    DrawAngleGauge(tank.angle);

    // The strength is shown without its sign (taken in 64 bits, so even the
    // most negative value has one); the arrow gives the direction, positive
    // wind blowing toward larger columns.
    UseFont("LiberationSans", 14);
    FormatDecimal(text, std::llabs(static_cast<long long>(gameState.windForce)));
    DrawTextRect(606, 0, 38, 14, text, AlignCentre);
    if (gameState.windForce > 0)
        DrawBitmap(607, 19, windArrowRight);
    else if (gameState.windForce < 0)
        DrawBitmap(607, 19, windArrowLeft);

    UseFont("LiberationSans", 16);
    std::strcpy(text, "Чел: ");
    FormatDecimal(text + std::strlen(text), tank.health);
    DrawTextRect(646, 31, 74, 20, text, AlignCentre);
    // 0.74 pixel a point: full health fills 74 of the bar's 78 columns.
    FillArea(723, 33, RoundToInt(static_cast<float>(tank.health * 0.74)), 14, Black);

    DrawTextRect(647, -1, 47, 24, "$$", AlignCentre);
    FormatDecimal(text, tank.money);
    DrawTextRect(647, 14, 47, 24, text, AlignCentre);

    // The name is centred across (696, 0, 104, 28), kept within the cell
    // the panel blanks (696..797) and cut at its edge.
    UseFont("LiberationSans", 24);
    DrawCentredInCell(696, 0, 104, 28, 2, gameState.playerNames[i]);
}

void AngleGaugeEnds(int angle, int& tipX, int& tipY, int& tailX, int& tailY) {
    tipX = tipY = tailX = tailY = 0;
    // The exact angles point at the corners and the middles of the square's
    // sides; the others reach the side their direction crosses.
    switch (angle) {
        case 0: tipX = 500, tipY = 25, tailX = 460, tailY = 25; return;
        case 45: tipX = 500, tipY = 5, tailX = 460, tailY = 45; return;
        case 90: tipX = 480, tipY = 5, tailX = 480, tailY = 45; return;
        case 135: tipX = 460, tipY = 5, tailX = 500, tailY = 45; return;
        case 180: tipX = 460, tipY = 25, tailX = 500, tailY = 25; return;
        default: break;
    }
    // The square spans columns 460..500 and rows 5..45 around (480, 25).
    // The products and quotients with 20 are taken in double precision and
    // stored as floats; the sums with 20 are single precision.
    const float theta = static_cast<float>(angle * Pi / 180);
    const double t = theta;
    if (t > 0 && t < Pi / 4) {
        const float d = static_cast<float>(20 * std::tan(t));
        tipX = 500, tipY = Truncate(20 - d) + 5;
        tailX = 460, tailY = Truncate(d + 20) + 5;
    } else if (t > Pi / 4 && t < Pi / 2) {
        const float d = static_cast<float>(20 / std::tan(t));
        tipX = Truncate(d + 20) + 460, tipY = 5;
        tailX = Truncate(20 - d) + 460, tailY = 45;
    } else if (t > Pi / 2 && t < 3 * Pi / 4) {
        const float d = static_cast<float>(20 * std::tan(t - Pi / 2));
        tipX = Truncate(20 - d) + 460, tipY = 5;
        tailX = Truncate(d + 20) + 460, tailY = 45;
    } else if (t > 3 * Pi / 4 && t < Pi) {
        const float d = static_cast<float>(20 / std::tan(t - Pi / 2));
        tipX = 460, tipY = Truncate(20 - d) + 5;
        tailX = 500, tailY = Truncate(d + 20) + 5;
    }
}

void DrawAngleGauge(int angle) {
    int hx, hy, tx, ty;
    AngleGaugeEnds(angle, hx, hy, tx, ty);
    const float theta = static_cast<float>(angle * Pi / 180);

    // The head: a triangle 20 pixels long whose sides open by pi / 20 on
    // either side of the direction, its point on the tip.
    const float theta1 = theta - HeadSpread, theta2 = theta + HeadSpread;
    const int x1 = RoundToInt(static_cast<float>(hx - 20 * std::cos(static_cast<double>(theta1))));
    const int y1 = RoundToInt(static_cast<float>(hy + 20 * std::sin(static_cast<double>(theta1))));
    const int x2 = RoundToInt(static_cast<float>(hx - 20 * std::cos(static_cast<double>(theta2))));
    const int y2 = RoundToInt(static_cast<float>(hy + 20 * std::sin(static_cast<double>(theta2))));
    FillTriangle(x1, y1, hx, hy, x2, y2, Black);

    // The shaft: a wedge about three pixels wide at the tail, across the
    // direction, narrowing to the tip.
    const int d = RoundToInt(std::sin(theta) * 1.5f), e = RoundToInt(std::cos(theta) * 1.5f);
    FillTriangle(tx - d, ty - e, hx, hy, tx + d, ty + e, Black);
}

void InvertWeaponCell(int k) {
    if (k < 1 || k > WeaponCount) return;  // no such cell: nothing to toggle
    InvertAreaBW(35 * k - 33, 17, 32, 32);
}

void RefreshAim(TankId t) {
    if (t < 1 || t > MaxPlayers) return;
    ClearPanelValues();
    DrawPanelValues(t - 1);
    DrawTank(t);
    // One rectangle from row 2 down to the tank's row that covers both the
    // tank (its box reaches 15 columns either side, x - 15 .. x + 15) and
    // the gauge and angle cells: from the tank's left edge, or the gauge
    // when the tank stands right of it, to the tank's right edge, at least
    // 100 columns wide.
    const long long x = TankOf(t).x, y = TankOf(t).y;
    const long long left = std::min(x - 15, 456LL);
    long long width = x < 471 ? 571 - x : x + 16 - 456;
    width = std::max(width, 100LL);
    PartialUpdateBW(static_cast<int>(left), 2, static_cast<int>(width), static_cast<int>(y));
}
