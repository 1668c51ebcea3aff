// touch.cpp - the battle's touch controls.  While a human chooses a weapon a
// tap on the weapon bar selects one; while aiming, a tap on the field turns
// the barrel toward the point, a drag sets the power from its length, and a
// tap on the angle or power cell opens a pair of arrow buttons below it
// that step the value, by small steps on a tap and large ones while held.
//
// Coordinates are screen pixels: the panel is rows 0..50, the field rows
// 55..599.  The touch state lives in gameState: touchArrows (0 none, 1 the
// angle arrows, 2 the power arrows), pointerDownX/Y (the last press on the
// field while aiming) and pointerX/Y (scratch values for the aiming lines).
// Firing and weapon confirmation stay on the keys.
#include "battle/touch.h"

#include <algorithm>
#include <cmath>

#include "battle/hud.h"
#include "battle/panel_layout.h"
#include "battle/turn_state.h"
#include "draw/arrow_button.h"
#include "platform/platform.h"
#include "terrain/crates.h"
#include "terrain/field.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

namespace {

enum { NoArrows = 0, AngleArrows = 1, PowerArrows = 2 };
const long long DragPauseNs = 300000000;  // 0.3 s showing the drag band

// Pointer positions far off the screen act as they would a little off it;
// keeping them within this bound keeps the line arithmetic inside int.
const int FarOff = 100000;
int KeepNear(int value) { return std::clamp(value, -FarOff, FarOff); }

bool IsAiming() { return gameState.controlMode == Aiming; }

// The field redrawn after an aiming gesture, and the whole screen refreshed.
void RedrawFieldAfterGesture() {
    const TankId me = gameState.currentPlayer;
    FillArea(BelowPanel.x, BelowPanel.y, BelowPanel.w, BelowPanel.h, White);
    DrawTerrain();
    DrawLivingTanks();
    DrawTank(me);
    DrawBonusCrates();
    DrawTankLabels(me);
    PartialUpdateBW(0, 0, ScreenWidth, ScreenHeight);
}

// A tap on the weapon bar while choosing a weapon.
void TapWeaponBar(int column, int row) {
    if (gameState.controlMode != ChoosingWeapon) return;
    if (column < 0 || column >= WeaponBarRight || row < 0 || row > PanelBottom) return;
    const int w = column / WeaponCellWidth + 1;
    InvertWeaponCell(gameState.selectedWeapon);
    if (CurrentTank().ammo[w - 1] != 0) gameState.selectedWeapon = w;
    InvertWeaponCell(gameState.selectedWeapon);
    PartialUpdateBW(WeaponBarTapRefresh.x, WeaponBarTapRefresh.y, WeaponBarTapRefresh.w,
                    WeaponBarTapRefresh.h);
}

// A drag sets the power; the band from the press to the release is shown
// for a moment.
void DragForPower(int distance) {
    CurrentTank().power = DragPower(distance);
    ClearPanelValues();
    DrawPanelValues(gameState.currentPlayer - 1);
    const int x0 = gameState.pointerDownX, y0 = gameState.pointerDownY;
    const int x1 = gameState.pointerX, y1 = gameState.pointerY;
    const int colours[2] = {White, Black};
    for (int k = 0; k < 2; ++k) {
        const int d = 2 - k;  // the white edges 2 pixels out, then black 1 pixel out
        DrawLine(x0 - d, y0, x1 - d, y1, colours[k]);
        DrawLine(x0 + d, y0, x1 + d, y1, colours[k]);
        DrawLine(x0, y0 - d, x1, y1 - d, colours[k]);
        DrawLine(x0, y0 + d, x1, y1 + d, colours[k]);
    }
    PartialUpdateBW(BelowPanel.x, BelowPanel.y, BelowPanel.w, BelowPanel.h);
    SleepNanoseconds(DragPauseNs);
    RedrawFieldAfterGesture();
}

// A tap turns the barrel toward the point and shows the aim.
void TapToAim() {
    Tank& tank = CurrentTank();
    const int x = tank.x, y = tank.y;
    const int X = gameState.pointerX;
    tank.angle = TapAimAngle(x, y, X, gameState.pointerY);
    if (gameState.pointerY > y) gameState.pointerY = y;
    const int Y = gameState.pointerY;
    DrawLine(x - 1, y - 4, X - 1, Y, White);
    DrawLine(x + 1, y - 4, X + 1, Y, White);
    DrawLine(x, y - 5, X, Y - 1, White);
    DrawLine(x, y - 3, X, Y + 1, White);
    DrawLine(x, y - 4, X, Y, Black);
    // The base line toward the edge the barrel faces.
    const int edge = tank.angle <= 90 ? 799 : 0;
    gameState.pointerX = edge;
    DrawLine(x, y - 5, edge, y - 5, White);
    DrawLine(x, y - 3, edge, y - 3, White);
    DrawLine(x, y - 4, edge, y - 4, Black);
    PartialUpdateBW(BelowPanel.x, BelowPanel.y, BelowPanel.w, BelowPanel.h);
    RefreshAim(gameState.currentPlayer);
    RedrawFieldAfterGesture();
}

// A tap or a drag on the field while aiming with the arrows closed.
void AimingGesture(int column, int row) {
    if (!IsAiming() || row <= PanelBottom || gameState.touchArrows != NoArrows) return;
    gameState.pointerX = column;
    gameState.pointerY = row;
    const int distance = DragDistance(gameState.pointerDownX, gameState.pointerDownY, column, row);
    if (distance > 19)
        DragForPower(distance);
    else
        TapToAim();
}

// A tap on an open arrow button.
void TapArrowButton(int column, int row) {
    if (!IsAiming() || row < PanelBottom || row > ArrowsBottom) return;
    const bool up = row <= DownButtonTop;
    if (gameState.touchArrows == AngleArrows && OnCell(AngleCell, column))
        StepAngle(up ? +1 : -1);
    else if (gameState.touchArrows == PowerArrows && OnCell(PowerCell, column))
        StepPower(up ? +10 : -10);
}

void OpenArrows(int arrows, const PanelCell& cell) {
    gameState.touchArrows = arrows;
    DrawArrowButton(cell.left, UpButtonTop, ArrowButtonSize, ArrowButtonSize, ArrowUp, Black);
    DrawArrowButton(cell.left, DownButtonTop, ArrowButtonSize, ArrowButtonSize, ArrowDown, Black);
    const ScreenBox shown = ArrowsRefresh(cell);
    PartialUpdateBW(shown.x, shown.y, shown.w, shown.h);
}

// What stands on the field over the ground: the hulls of the tanks (the
// tank to move with its barrel), the crates and the labels, in the order
// of the field's redraw, each with the box it draws in.
enum PieceKind { HullPiece, TankPiece, CratePiece, LabelPiece };
struct FieldPiece {
    PieceKind kind;
    int index;  // TankId, or crate slot
    ScreenBox box;
};
enum { MostPieces = 2 * MaxPlayers + 1 + BonusCrateSlots };

int FieldPieces(FieldPiece* pieces) {
    const TankId me = gameState.currentPlayer;
    const int players = TanksInPlay();
    int n = 0;
    for (TankId id = 1; id <= players; ++id) {
        const Tank& tank = TankOf(id);
        if (id != me && tank.health > 0) pieces[n++] = {HullPiece, id, TankBodyBox(tank.x, tank.y)};
    }
    if (me >= 1 && me <= players) pieces[n++] = {TankPiece, me, TankBox(TankOf(me))};
    for (int slot = 0; slot < BonusCrateSlots; ++slot) {
        const BonusCrate& crate = gameState.bonusCrates[slot];
        if (gameSettings.bonusFlag == 1 && CratePresent(crate))
            pieces[n++] = {CratePiece, slot, CrateBox(crate)};
    }
    for (TankId id = 1; id <= players; ++id)
        if (TankOf(id).health > 0) pieces[n++] = {LabelPiece, id, TankLabelBox(TankOf(id))};
    return n;
}

void DrawPiece(const FieldPiece& piece) {
    switch (piece.kind) {
        case HullPiece: DrawTankBody(TankOf(piece.index).x, TankOf(piece.index).y); break;
        case TankPiece: DrawTank(piece.index); break;
        case CratePiece: DrawBonusCrate(gameState.bonusCrates[piece.index]); break;
        case LabelPiece: DrawTankLabel(piece.index, piece.index == gameState.currentPlayer); break;
    }
}

// The buttons' box is blanked and what the field holds there drawn again:
// the ground in the box itself, then whole every piece that reaches into
// it, in the order of the field's redraw.  A piece drawn over itself
// changes nothing outside the box, unless another piece overlaps it and
// was drawn last there (a crate beside the tank that an aim's refresh had
// partly cleared): then the refresh takes in that piece's box as well.
// Otherwise it is the box alone.
void CloseArrows(const PanelCell& cell) {
    gameState.touchArrows = NoArrows;
    const ScreenBox buttons = ArrowsBlank(cell);
    FillArea(buttons.x, buttons.y, buttons.w, buttons.h, White);
    DrawTerrainBand(buttons.x + buttons.w / 2, buttons.w / 2, buttons.y, buttons.y + buttons.h - 1);
    FieldPiece pieces[MostPieces];
    const int n = FieldPieces(pieces);
    ScreenBox shown = ArrowsRefresh(cell);
    for (int i = 0; i < n; ++i) {
        if (!BoxesMeet(pieces[i].box, buttons)) continue;
        DrawPiece(pieces[i]);
        for (int j = 0; j < n; ++j)
            if (j != i && BoxesMeet(pieces[i].box, pieces[j].box)) shown = BoxAround(shown, pieces[i].box);
    }
    PartialUpdateBW(shown.x, shown.y, shown.w, shown.h);
}

// A tap on the angle or power cell of the panel opens its arrows, or closes
// them when they are open; with one pair open the other cell does nothing.
void TapValueCell(int column, int row) {
    if (!IsAiming() || row > PanelBottom || column < AngleCell.left || column > PowerCell.right) return;
    // The line between the two cells is the angle cell's.
    const bool powerCell = column > AngleCell.right;
    switch (gameState.touchArrows) {
        case NoArrows:
            if (powerCell)
                OpenArrows(PowerArrows, PowerCell);
            else
                OpenArrows(AngleArrows, AngleCell);
            break;
        case AngleArrows:
            if (!powerCell) CloseArrows(AngleCell);
            break;
        case PowerArrows:
            if (powerCell) CloseArrows(PowerCell);
            break;
        default: break;
    }
}

}  // namespace

int DragDistance(int downX, int downY, int upX, int upY) {
    const long long dy = static_cast<long long>(downY) - upY;
    const long long dx = static_cast<long long>(downX) - upX;
    return static_cast<int>(2 * std::sqrt(static_cast<double>(dy * dy + dx * dx)));
}

int DragPower(int distance) {
    int p = distance - 30;
    if (p <= PowerMin) p = PowerMin;
    if (p >= PowerMax) p = PowerMax;
    return p / 10 * 10;
}

int TapAimAngle(int x, int y, int X, int Y) {
    const float degree = 0.017453292f;
    int angle;
    if (X > x)
        angle = static_cast<int>(std::atan(static_cast<float>(y - Y) / static_cast<float>(X - x)) / degree);
    else if (X < x)
        angle = static_cast<int>(std::atan(static_cast<float>(y - Y) / static_cast<float>(x - X)) / -degree +
                                 180.0f);
    else
        angle = 90;
    if (Y > y) angle = X >= x ? 0 : 180;
    return angle;
}

void TouchPress(int column, int row) {
    if (gameState.battleActive != 1) return;
    if (IsAiming() && row > PanelBottom) {
        gameState.pointerDownX = KeepNear(column);
        gameState.pointerDownY = KeepNear(row);
    }
}

void TouchRelease(int column, int row) {
    if (gameState.battleActive != 1) return;
    column = KeepNear(column);
    row = KeepNear(row);
    // The steps run one after the other, each on the state the one before left.
    TapWeaponBar(column, row);
    AimingGesture(column, row);
    TapArrowButton(column, row);
    TapValueCell(column, row);
}

void TouchHold(int column, int row) {
    // A hold is taken from the buttons' top row, and on the power cell right
    // of the line it shares with the angle cell.
    if (row < UpButtonTop || row > ArrowsBottom) return;
    const bool up = row <= DownButtonTop;
    if (gameState.touchArrows == AngleArrows && OnCell(AngleCell, column))
        StepAngle(up ? +10 : -10);
    else if (gameState.touchArrows == PowerArrows && column > AngleCell.right && column <= PowerCell.right)
        StepPower(up ? +100 : -100);
}
