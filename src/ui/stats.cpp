// stats.cpp - the statistics screen: the win counters of team battles and
// the personal top-10 table in a grooved grid, under a grey frame.
//
// The grid has ten rows of 40 pixels from y = 140 to y = 540; its columns
// run from x = 100 to 280 (name), 280 to 500 (player type) and 500 to 700
// (wins).  Every border is a groove: the lines at offsets k = 0..3 from it,
// on both sides, in grey 80k (black at the border, near white outside).
// Borders cross one another, so they are drawn in one fixed order; the
// texts keep off them, each on one line within its cell.  The screen only
// reads: compWins, humanWins and stats are changed at round ends.
//
// StatsHandler is installed by the main menu; any key or tap hands back to
// MainMenuHandler.
#include "ui/stats.h"

#include <cstring>

#include "core/screens.h"
#include "core/state.h"
#include "core/util.h"
#include "draw/text_cell.h"
#include "platform/platform.h"

namespace {

constexpr int GridLeft = 100, GridRight = 700, GridTop = 140, GridBottom = 540, RowHeight = 40;
constexpr int GrooveDepth = 4;  // lines on each side of a border
constexpr int TypeLeft = 280, WinsLeft = 500;

// The grey of the groove line k pixels from its border.
int GrooveGrey(int k) { return 0x505050 * k; }

void HorizontalLine(int x1, int x2, int y, int k) { DrawLine(x1, y, x2, y, GrooveGrey(k)); }
void VerticalLine(int x, int y1, int y2, int k) { DrawLine(x, y1, x, y2, GrooveGrey(k)); }

// The boundary between rows i - 1 and i (i = 1..9).
void RowBoundary(int i) {
    int border = GridTop + RowHeight * i;
    for (int k = 0; k < GrooveDepth; ++k) {
        HorizontalLine(GridLeft + k, GridRight - k, border + k, k);
        HorizontalLine(GridLeft + k, GridRight - k, border - k, k);
    }
}

// The left and right sides of row j (0..8): the inner lines within the
// row, the outer ones reaching up into the groove above it.
void RowSides(int j) {
    int top = GridTop + RowHeight * j;
    for (int k = 0; k < GrooveDepth; ++k) {
        VerticalLine(GridLeft + k, top + k, top + RowHeight - k, k);
        VerticalLine(GridRight - k, top + k, top + RowHeight - k, k);
        VerticalLine(GridLeft - k, top - k, top + RowHeight - k, k);
        VerticalLine(GridRight + k, top - k, top + RowHeight - k, k);
    }
}

// The outer top and bottom borders, then the sides of the last row, whose
// outer lines reach down into the bottom groove.
void OuterBorders() {
    for (int k = 0; k < GrooveDepth; ++k) {
        HorizontalLine(GridLeft + k, GridRight - k, GridTop + k, k);
        HorizontalLine(GridLeft - k, GridRight + k, GridTop - k, k);
    }
    for (int k = 0; k < GrooveDepth; ++k) {
        HorizontalLine(GridLeft + k, GridRight - k, GridBottom - k, k);
        HorizontalLine(GridLeft - k, GridRight + k, GridBottom + k, k);
    }
    int top = GridBottom - RowHeight;
    for (int k = 0; k < GrooveDepth; ++k) {
        VerticalLine(GridLeft + k, top + k, GridBottom - k, k);
        VerticalLine(GridRight - k, top + k, GridBottom - k, k);
        VerticalLine(GridLeft - k, top - k, GridBottom + k, k);
        VerticalLine(GridRight + k, top - k, GridBottom + k, k);
    }
}

// The two column separators of every row, drawn over the row boundaries.
void ColumnSeparators() {
    for (int j = 0; j < TopTenRows; ++j) {
        int top = GridTop + RowHeight * j;
        for (int separator : {TypeLeft, WinsLeft})
            for (int k = 0; k < GrooveDepth; ++k) {
                VerticalLine(separator - k, top + k, top + RowHeight - k, k);
                VerticalLine(separator + k, top + k, top + RowHeight - k, k);
            }
    }
}

// A text of a table row, centred across its column from `left` to `right`
// and kept off the grooves: the four lines on either side of the column's
// borders and the groove below the row.
void DrawRowText(int left, int right, int top, const char* text) {
    DrawCentredInCell(left, top, right - left, RowHeight - GrooveDepth + 1, GrooveDepth, text);
}

// One table row's three texts, each centred in its column and cut at the
// grooves.  (The wins, of at most five digits, always fit.)
void DrawEntry(int j) {
    const StatsEntry& entry = gameState.stats[j];
    int top = GridTop + RowHeight * j;
    char name[StatsNameSize];
    std::memcpy(name, entry.name, StatsNameSize);
    name[StatsNameSize - 1] = '\0';
    DrawRowText(GridLeft, TypeLeft, top, name);
    const char* type = entry.isComputer == 0 ? "Человек" : entry.isComputer == 1 ? "Супермозг" : "";
    DrawRowText(TypeLeft, WinsLeft, top, type);
    char wins[32];
    FormatDecimal(wins, entry.wins);
    std::strcat(wins, WinsWord(entry.wins));
    DrawRowText(WinsLeft, GridRight, top, wins);
}

// A team line: the label followed by the digits of the count.
void DrawTeamLine(int y, const char* label, int wins) {
    char text[96];
    std::strcpy(text, label);
    FormatDecimal(text + std::strlen(text), wins);
    DrawTextRect(100, y, 600, 100, text, AlignCentre);
}

void DrawStats() {
    ClearScreen();
    for (int i = 0; i < 16; ++i) DrawRect(i, i, 800 - 2 * i, 600 - 2 * i, 0x101010 * i);
    SetFont(OpenFont("LiberationSans", 30, 1), Black);
    DrawTeamLine(30, "Побед компьютерной команды - ", gameState.compWins);
    DrawTeamLine(70, "Побед человеческой команды - ", gameState.humanWins);
    for (int j = 0; j < TopTenRows; ++j) {
        if (j >= 1) {
            RowBoundary(j);
            RowSides(j - 1);
        }
        DrawEntry(j);
    }
    OuterBorders();
    ColumnSeparators();
    FullUpdate();
    FineUpdate();
}

}  // namespace

const char* WinsWord(int wins) {
    if (wins >= 11 && wins <= 19) return " побед";
    switch (wins % 10) {
        case 1: return " победа";
        case 2:
        case 3:
        case 4: return " победы";
        default: return " побед";
    }
}

int StatsHandler(int type, int, int) {
    if (type == EventShow)
        DrawStats();
    else if (type == EventKeyPress || type == EventPointerUp)
        SetEventHandler(MainMenuHandler);
    return 0;
}
