// panel_layout.h - where everything of the battle panel lies, rows 0..50 at
// the top of the battle screen: the frame lines of each cell, the boxes its
// values are blanked and written in, the refreshes of its cells, and the
// arrow buttons the touch controls open under the angle and power cells.
// The panel's drawing (hud.cpp), the battle's refreshes (battle.cpp) and the
// taps on the panel (touch.cpp) all read it here.
//
// A cell is given by the columns of its two frame lines, both included: a
// tap on a line between two cells belongs to either.  Boxes are (x, y, w, h)
// in screen pixels.  What follows from a frame (a tap column, a button's
// place, a refresh) is derived from it rather than written again.
#pragma once

#include "core/state.h"
#include "core/util.h"
#include "platform/platform.h"

// The frame and the two lines across it.
constexpr int PanelBottom = 50;               // the frame's bottom row: the field lies below
constexpr int PanelHeight = PanelBottom + 1;  // the frame's rows 0..50
constexpr int CountLine = 15;                 // under the ammunition counts, over the icons
constexpr int ValueLine = 30;                 // under the values, over the labels

// The weapon bar: a cell of 35 columns for each weapon number k = 1..13,
// its count over rows 0..15 and its icon below.
constexpr int WeaponCellWidth = 35;
constexpr int WeaponBarRight = WeaponCount * WeaponCellWidth;  // the bar's right frame line, 455
// Where weapon k's count is blanked, and where it is written.
constexpr ScreenBox WeaponCountBlank(int k) { return {1 + WeaponCellWidth * (k - 1), 1, 33, 14}; }
constexpr ScreenBox WeaponCountText(int k) { return {1 + WeaponCellWidth * (k - 1), 0, 33, 15}; }
// The top left corner of weapon k's 30 x 30 icon.
constexpr int WeaponIconX(int k) { return 3 + WeaponCellWidth * (k - 1); }
constexpr int WeaponIconY = 18;
// The icon area that the highlight of weapon k inverts.
constexpr ScreenBox WeaponHighlight(int k) { return {WeaponCellWidth * k - 33, 17, 32, 32}; }

// The columns of a cell's two frame lines.
struct PanelCell {
    int left, right;
};
// True when `column` lies on the cell, its frame lines included.
constexpr bool OnCell(const PanelCell& cell, int column) {
    return column >= cell.left && column <= cell.right;
}
constexpr int CellWidth(const PanelCell& cell) { return cell.right - cell.left; }

// The cells right of the weapon bar, each starting on the line the one
// before ends on.  The money and the name share rows 0..30, the health's
// text and bar lie under them.
constexpr PanelCell GaugeCell = {WeaponBarRight, 505};
constexpr PanelCell AngleCell = {GaugeCell.right, 555};
constexpr PanelCell PowerCell = {AngleCell.right, 605};
constexpr PanelCell WindCell = {PowerCell.right, 645};
constexpr PanelCell MoneyCell = {WindCell.right, 695};
constexpr PanelCell NameCell = {MoneyCell.right, ScreenWidth};
constexpr PanelCell HealthTextCell = {WindCell.right, 720};
constexpr PanelCell HealthBarCell = {HealthTextCell.right, ScreenWidth};

// The labels under the values, each across its cell below the value line.
constexpr ScreenBox CellLabel(const PanelCell& cell) {
    return {cell.left, ValueLine, CellWidth(cell), PanelBottom - ValueLine};
}
constexpr ScreenBox WindLabel = {606, 30, 40, 20};

// The boxes of the values, blanked by ClearPanelValues and written by
// DrawPanelValues.  Where the two differ, both are named.
constexpr ScreenBox GaugeBlank = {456, 1, 48, 49};
constexpr ScreenBox AngleValue = {507, 2, 46, 28};
constexpr ScreenBox PowerValue = {557, 2, 46, 28};
constexpr ScreenBox WindStrengthBlank = {606, 1, 38, 14};
constexpr ScreenBox WindStrengthText = {606, 0, 38, 14};
constexpr ScreenBox WindArrowBlank = {606, 16, 38, 14};
constexpr int WindArrowX = 607, WindArrowY = 19;
constexpr ScreenBox HealthTextBlank = {646, 31, 72, 18};
constexpr ScreenBox HealthText = {646, 31, 74, 20};
constexpr ScreenBox HealthBarBlank = {721, 31, 78, 18};
// The bar's first column and row and its height; its width is the health.
constexpr int HealthBarX = 723, HealthBarY = 33, HealthBarHeight = 14;
constexpr ScreenBox MoneyBlank = {646, 1, 48, 28};
constexpr ScreenBox MoneySign = {647, -1, 47, 24};
constexpr ScreenBox MoneyText = {647, 14, 47, 24};
constexpr ScreenBox NameBlank = {696, 1, 102, 28};
constexpr ScreenBox NameText = {696, 0, 104, 28};

// The refreshes of the panel's cells.
// After a power change: the power cell over the value line.
constexpr ScreenBox PowerRefresh = {PowerCell.left, 1, CellWidth(PowerCell), ValueLine};
// After a key moves the highlight: the icon rows from the first highlight
// to the bar's right line.
constexpr ScreenBox WeaponBarKeyRefresh = {WeaponHighlight(1).x, WeaponHighlight(1).y,
                                           WeaponBarRight - WeaponHighlight(1).x, WeaponHighlight(1).h};
// After the weapon is taken with OK: the bar above the frame's bottom row.
constexpr ScreenBox WeaponBarOkRefresh = {0, 0, WeaponBarRight, PanelBottom};
// After a tap on the bar: the bar with the frame's bottom row.
constexpr ScreenBox WeaponBarTapRefresh = {0, 0, WeaponBarRight, PanelHeight};
// The whole panel above the frame's bottom row.
constexpr ScreenBox PanelAboveBottom = {0, 0, ScreenWidth, PanelBottom};
// Everything below the panel's frame: the field and the row between.
constexpr ScreenBox BelowPanel = {0, PanelHeight, ScreenWidth, ScreenHeight - PanelHeight};

// The arrow buttons under the angle or the power cell: two squares as wide
// as the cell with both its lines, the up button right under the panel and
// the down button below it, sharing a row.  A tap on them is taken from the
// panel's bottom row down to ArrowsBottom, a hold from the up button's top;
// the up button has the rows down to the down button's top.
constexpr int ArrowButtonSize = CellWidth(AngleCell) + 1;         // 51
constexpr int UpButtonTop = PanelHeight;                          // 51
constexpr int DownButtonTop = UpButtonTop + ArrowButtonSize - 1;  // 101
constexpr int ArrowsBottom = DownButtonTop + ArrowButtonSize;     // 152
// What is blanked when the buttons under `cell` close.
constexpr ScreenBox ArrowsBlank(const PanelCell& cell) {
    return {cell.left, UpButtonTop, ArrowButtonSize, ArrowsBottom - UpButtonTop + 1};
}
// What is refreshed when they open or close: the cell and the buttons.
constexpr ScreenBox ArrowsRefresh(const PanelCell& cell) {
    return {cell.left, 0, ArrowButtonSize, ArrowsBottom};
}
