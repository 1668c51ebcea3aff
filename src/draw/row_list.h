// row_list.h - a menu's column of rows under a selection bar: where each row
// stands, the bar of a row, moving the bar, stepping the cursor round, and
// the row under a tap.  The main menu, the settings, the player setup, the
// pause menu, the shop and the computers question all describe their rows
// with a RowList.
//
// Rows count from 1 at the top.  Row k covers the screen rows top +
// rowHeight(k - 1) .. top + rowHeight k - 1.  Its bar is the box from column
// left, as wide as the row's bar, over the whole row, shown by inverting it
// in black and white, so that inverting it again takes it away.  The cursor
// stands on the rows first..count (all of them but in the shop, whose first
// row, the "Gun", is shown and never chosen).  A tap is taken from column
// left to left + the widest bar, both included, on the rows the cursor may
// take.  Nothing here reads or writes a cursor: the screens keep their own.
#pragma once

// One row of a menu's own table: its text and the width of its bar.
struct ListRow {
    const char* text;
    int barWidth;
};

struct RowList {
    int left;  // the bar's left column
    int top;   // the first row's top
    int rowHeight;
    int count;                      // rows 1..count
    const ListRow* rows = nullptr;  // row k at rows[k - 1]; null when every bar is barWidth wide
    int barWidth = 0;               // the bar of every row when rows is null
    int first = 1;                  // the first row the cursor may take
};

// The top of `row`.
int ListRowTop(const RowList& list, int row);
// The width of the bar of `row`.
int ListBarWidth(const RowList& list, int row);
// The widest bar of the list, which bounds its tap area.
int ListWidestBar(const RowList& list);
// Inverts the bar of `row`.  No refresh.
void InvertListBar(const RowList& list, int row);
// Inverts the bar of `row` and refreshes its box: the bar appears, or goes.
void ToggleListBar(const RowList& list, int row);
// Moves the bar from row `from` to row `to`: both bars are inverted (the old
// one goes, the new one appears) and one refresh covers both and the rows
// between them, from the upper row's top to the lower row's bottom, as wide
// as the wider bar.
void MoveListBar(const RowList& list, int from, int to);
// The cursor `row` moved by `step` (-1 up, +1 down) over first..count,
// round from one end to the other.
int StepListRow(const RowList& list, int row, int step);
// `row` when the cursor may stand there, else the first row it may take: a
// cursor out of range (the game never writes one) cannot index past a table.
int KeepListRow(const RowList& list, int row);
// The row under a pointer at (x, y), or 0 outside the tap area.
int ListRowAt(const RowList& list, int x, int y);
