// row_list.cpp - the rows of a menu: their boxes, the bar's moves, the
// cursor's steps and the row of a tap.
#include "draw/row_list.h"

#include "core/util.h"
#include "platform/platform.h"

// Also takes count + 1, giving the first screen row below the list, which ListRowAt uses as its
// lower bound.
int ListRowTop(const RowList& list, int row) { return list.top + list.rowHeight * (row - 1); }

// With a table, `row` must lie in 1..count, as the index is not checked.
int ListBarWidth(const RowList& list, int row) {
    return list.rows ? list.rows[row - 1].barWidth : list.barWidth;
}

int ListWidestBar(const RowList& list) {
    int widest = 0;
    for (int row = 1; row <= list.count; ++row)
        if (ListBarWidth(list, row) > widest) widest = ListBarWidth(list, row);
    return widest;
}

namespace {

ScreenBox BarBox(const RowList& list, int row) {
    return {list.left, ListRowTop(list, row), ListBarWidth(list, row), list.rowHeight};
}

}  // namespace

void InvertListBar(const RowList& list, int row) {
    const ScreenBox bar = BarBox(list, row);
    InvertAreaBW(bar.x, bar.y, bar.w, bar.h);
}

void ToggleListBar(const RowList& list, int row) {
    const ScreenBox bar = BarBox(list, row);
    InvertAreaBW(bar.x, bar.y, bar.w, bar.h);
    PartialUpdateBW(bar.x, bar.y, bar.w, bar.h);
}

// With `from` equal to `to` the two inversions cancel and the bar stays as it was.
void MoveListBar(const RowList& list, int from, int to) {
    InvertListBar(list, from);
    InvertListBar(list, to);
    const ScreenBox both = BoxAround(BarBox(list, from), BarBox(list, to));
    PartialUpdateBW(both.x, both.y, both.w, both.h);
}

int StepListRow(const RowList& list, int row, int step) {
    return StepRound(row, step, list.first, list.count);
}

int KeepListRow(const RowList& list, int row) {
    return row >= list.first && row <= list.count ? row : list.first;
}

int ListRowAt(const RowList& list, int x, int y) {
    if (x < list.left || x > list.left + ListWidestBar(list)) return 0;
    // This must come before the division, which truncates toward zero and would take a tap just
    // above the list for row 1.
    if (y < ListRowTop(list, list.first) || y >= ListRowTop(list, list.count + 1)) return 0;
    // With top 100 and rowHeight 40, y = 185 gives 85 / 40 = 2, so row 3, which covers 180..219.
    return (y - list.top) / list.rowHeight + 1;
}
