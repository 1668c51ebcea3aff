// field.cpp - the name labels and health bars over the tanks, and the
// redraw of the whole field that follows every animation.
//
// A label sits over its tank's column on rows 55..78 at the top of the field:
// the name from row 55, 25 columns left of the tank's middle, and below it a
// 50 x 5 outlined bar holding half a pixel per health point.  The name's
// cell reaches as far right as the nearest two tanks of a round can stand
// apart (eight tanks over the spread), and no further than the screen's
// edge, so neighbouring names never meet; a longer name is cut at the
// cell's edge.  Only living tanks among the first `players` get a label.
// The tank records are authoritative; nothing is kept here.
#include "terrain/field.h"

#include <algorithm>

#include "draw/raster.h"
#include "draw/text_cell.h"
#include "platform/platform.h"
#include "terrain/crates.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

namespace {

enum {
    LabelLeftOfTank = 25,
    LabelNameTop = FieldTop,
    LabelNameHeight = 18,  // rows 55..72, above the bar
    LabelBarTop = 73,
    LabelBarWidth = 50,
    LabelBarHeight = 5,
    // The smallest distance between two neighbouring tanks.
    LabelNameWidth = TankSpread / (MaxPlayers - 1),
};
}  // namespace

ScreenBox TankLabelCell(const Tank& tank) {
    const long long left = static_cast<long long>(tank.x) - LabelLeftOfTank;
    const long long right = std::min(left + LabelNameWidth, static_cast<long long>(ScreenWidth));
    const long long width = std::max(0LL, right - left);
    // A column far off the screen (only a hand-edited record holds one)
    // gives a cell off the screen too.
    const long long far = ScreenWidth;
    return {static_cast<int>(std::clamp(left, -far, far)), LabelNameTop, static_cast<int>(width),
            LabelNameHeight};
}

ScreenBox TankLabelBox(const Tank& tank) {
    const ScreenBox bar = {TankLabelCell(tank).x, LabelBarTop, LabelBarWidth, LabelBarHeight};
    return BoxAround(TankLabelCell(tank), bar);
}

void DrawTankLabels(TankId active) {
    for (TankId t = 1; t <= TanksInPlay(); ++t) DrawTankLabel(t, t == active);
    // The regular type is left current, as the screens expect of the labels.
    SetFont(OpenFont("LiberationSans", 14, 0), Black);
}

void DrawTankLabel(TankId id, bool bold) {
    if (id < 1 || id > MaxPlayers) return;
    const Tank& tank = TankOf(id);
    if (tank.health <= 0) return;
    const ScreenBox cell = TankLabelCell(tank);
    SetFont(OpenFont(bold ? "LiberationSans-Bold" : "LiberationSans", 14, 0), Black);
    DrawTextInCell(cell.x, cell.y, cell.w, cell.h, gameState.playerNames[id - 1]);
    const int left = tank.x - LabelLeftOfTank;
    DrawRect(left, LabelBarTop, LabelBarWidth, LabelBarHeight, Black);
    FillArea(left, LabelBarTop, RoundToInt(tank.health * 0.5f), LabelBarHeight - 1, Black);
}

void ClearTankLabel(TankId id) {
    if (id < 1 || id > MaxPlayers) return;
    const ScreenBox cell = TankLabelCell(TankOf(id));
    FillArea(cell.x, cell.y, cell.w, cell.h, White);
}

void RedrawField(TankId bold) {
    FillArea(0, FieldTop, FieldWidth, FieldHeight, White);
    DrawTerrain();
    DrawLivingTanks();
    DrawBonusCrates();
    DrawTankLabels(bold);
    PartialUpdateBW(0, FieldTop, FieldWidth, FieldHeight);
}
