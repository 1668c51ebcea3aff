// hud.cpp - the battle panel: the strip of rows 0..50 above the field that
// shows the tank to move.
//
// The cells, left to right: the thirteen weapons (count over icon), the
// angle gauge, angle and power with their labels below, wind (number, arrow,
// label), money and the name over the health's text and bar.  Where each
// lies is in panel_layout.h.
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
#include "battle/panel_layout.h"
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

// The panel's text is centred across its box.
void DrawLabel(const ScreenBox& box, const char* text) {
    DrawTextRect(box.x, box.y, box.w, box.h, text, AlignCentre);
}

void Blank(const ScreenBox& box) { FillArea(box.x, box.y, box.w, box.h, White); }

// The two frame lines of a cell, over the panel's rows.
void DrawCellSides(const PanelCell& cell) {
    DrawLine(cell.left, 0, cell.left, PanelBottom, Black);
    DrawLine(cell.right, 0, cell.right, PanelBottom, Black);
}

// Truncation toward zero of a single-precision value.
int Truncate(float v) { return static_cast<int>(v); }

}  // namespace

void DrawPanelFrame() {
    UseFont("LiberationSans", 16);
    DrawRect(0, 0, ScreenWidth, PanelHeight, Black);
    DrawLine(0, CountLine, WeaponBarRight, CountLine, Black);
    for (int c = 0; c <= WeaponBarRight; c += WeaponCellWidth) DrawLine(c, 0, c, PanelBottom, Black);

    DrawCellSides(AngleCell);
    DrawLine(AngleCell.left, ValueLine, AngleCell.right, ValueLine, Black);
    DrawLabel(CellLabel(AngleCell), "Угол");

    DrawLine(PowerCell.right, 0, PowerCell.right, PanelBottom, Black);
    DrawLine(PowerCell.left, ValueLine, PowerCell.right, ValueLine, Black);
    DrawLabel(CellLabel(PowerCell), "Сила");

    DrawLine(WindCell.right, 0, WindCell.right, PanelBottom, Black);
    DrawLine(WindCell.left, ValueLine, ScreenWidth, ValueLine, Black);
    DrawLine(WindCell.left, CountLine, WindCell.right, CountLine, Black);
    DrawLine(HealthBarCell.left, ValueLine, HealthBarCell.left, PanelBottom, Black);
    DrawLine(NameCell.left, 0, NameCell.left, ValueLine, Black);
    DrawLabel(WindLabel, "Вет.");

    for (int k = 1; k <= WeaponCount; ++k) DrawBitmap(WeaponIconX(k), WeaponIconY, weaponIcons[k - 1]);
}

void ClearPanelValues() {
    for (int k = 1; k <= WeaponCount; ++k) Blank(WeaponCountBlank(k));
    Blank(GaugeBlank);
    Blank(AngleValue);
    Blank(PowerValue);
    Blank(WindStrengthBlank);
    Blank(WindArrowBlank);
    Blank(HealthTextBlank);
    Blank(HealthBarBlank);
    Blank(MoneyBlank);
    Blank(NameBlank);
}

void DrawPanelValues(int i) {
    if (i < 0 || i >= MaxPlayers) return;
    const Tank& tank = gameState.tanks[i];
    char text[32];

    UseFont("LiberationSans", 14);
    for (int k = 1; k <= WeaponCount; ++k) {
        AmmoText(text, tank.ammo[k - 1]);
        DrawLabel(WeaponCountText(k), text);
    }

    UseFont("LiberationSans", 24);
    FormatDecimal(text, tank.angle);
    DrawLabel(AngleValue, text);
    FormatDecimal(text, tank.power);
    DrawLabel(PowerValue, text);

    DrawAngleGauge(tank.angle);

    // The strength is shown without its sign (taken in 64 bits, so even the
    // most negative value has one); the arrow gives the direction, positive
    // wind blowing toward larger columns.
    UseFont("LiberationSans", 14);
    FormatDecimal(text, std::llabs(static_cast<long long>(gameState.windForce)));
    DrawLabel(WindStrengthText, text);
    if (gameState.windForce > 0)
        DrawBitmap(WindArrowX, WindArrowY, windArrowRight);
    else if (gameState.windForce < 0)
        DrawBitmap(WindArrowX, WindArrowY, windArrowLeft);

    UseFont("LiberationSans", 16);
    std::strcpy(text, "Чел: ");
    FormatDecimal(text + std::strlen(text), tank.health);
    DrawLabel(HealthText, text);
    // 0.74 pixel a point: full health fills 74 of the bar's 78 columns.
    FillArea(HealthBarX, HealthBarY, RoundToInt(static_cast<float>(tank.health * 0.74)), HealthBarHeight,
             Black);

    DrawLabel(MoneySign, "$$");
    FormatDecimal(text, tank.money);
    DrawLabel(MoneyText, text);

    // The name is centred across its box, kept within the cell the panel
    // blanks and cut at its edge.
    UseFont("LiberationSans", 24);
    DrawCentredInCell(NameText.x, NameText.y, NameText.w, NameText.h, 2, gameState.playerNames[i]);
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
    const ScreenBox cell = WeaponHighlight(k);
    InvertAreaBW(cell.x, cell.y, cell.w, cell.h);
}

void RefreshAim(TankId t) {
    if (t < 1 || t > MaxPlayers) return;
    ClearPanelValues();
    DrawPanelValues(t - 1);
    DrawTank(t);
    // One rectangle from row 2 down to the tank's row that covers both the
    // tank (its box reaches 15 columns either side, x - 15 .. x + 15) and
    // the gauge and angle cells (from the gauge's first blank column to the
    // angle cell's right line): from the leftmost of the two to the
    // rightmost.
    const long long x = TankOf(t).x, y = TankOf(t).y;
    const long long cellsLeft = GaugeBlank.x, cellsRight = AngleCell.right + 1;
    const long long left = std::min(x - 15, cellsLeft), right = std::max(x + 16, cellsRight);
    PartialUpdateBW(static_cast<int>(left), 2, static_cast<int>(right - left), static_cast<int>(y));
}
