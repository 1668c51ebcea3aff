// row_list_test.cpp - the rows of a menu: where a row stands, the bar's
// inversion and the refresh of a move, the cursor's steps round the list,
// the row of a tap at the edges of the tap area, and a cursor out of range.
#include "draw/row_list.h"

#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/platform.h"
#include "support/screen_memory.h"
#include "support/test_host.h"

namespace {

// Four rows 20 high from (100, 50) with bars of their own widths, the
// widest (60) the third; and the same rows with one bar 40 wide whose
// cursor never takes row 1, as the shop's never takes its "Gun".
const ListRow rows[] = {{"a", 30}, {"b", 45}, {"c", 60}, {"d", 10}};
const RowList ownWidths = {.left = 100, .top = 50, .rowHeight = 20, .count = 4, .rows = rows};
const RowList oneWidth = {.left = 100, .top = 50, .rowHeight = 20, .count = 4, .barWidth = 40, .first = 2};

class RowListTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTestHost(); }
};

TEST_F(RowListTest, RowTopsAndBarWidths) {
    const struct { int row, top, ownWidth; } cases[] = {{1, 50, 30}, {2, 70, 45}, {3, 90, 60}, {4, 110, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(ListRowTop(ownWidths, c.row), c.top) << c.row;
        EXPECT_EQ(ListBarWidth(ownWidths, c.row), c.ownWidth) << c.row;
        EXPECT_EQ(ListBarWidth(oneWidth, c.row), 40) << c.row;
    }
    EXPECT_EQ(ListWidestBar(ownWidths), 60);
    EXPECT_EQ(ListWidestBar(oneWidth), 40);
}

// The bar is its row's box inverted, from the left column as wide as the
// row's bar; a toggle refreshes that box, and a second one takes it away.
TEST_F(RowListTest, ABarIsItsRowInvertedAndToggledBack) {
    InvertListBar(ownWidths, 2);
    EXPECT_TRUE(testHost.refreshes.empty());
    EXPECT_EQ(CountBlack({100, 70, 45, 20}), 45 * 20);
    EXPECT_EQ(CountBlack({0, 0, 800, 600}), 45 * 20) << "nothing outside the bar";
    InvertListBar(ownWidths, 2);
    ToggleListBar(ownWidths, 3);
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 100 90 60 20\n");
    EXPECT_EQ(CountBlack({100, 90, 60, 20}), 60 * 20);
    EXPECT_EQ(CountBlack({0, 0, 800, 600}), 60 * 20);
    ToggleListBar(ownWidths, 3);
    EXPECT_EQ(CountBlack({0, 0, 800, 600}), 0);
}

// A move inverts both bars and refreshes one box from the upper row's top
// to the lower row's bottom, as wide as the wider bar, whichever way it
// goes; a move onto the same row leaves the bar and refreshes its box.
TEST_F(RowListTest, AMoveRefreshesFromTheUpperRowToTheLowerAsWideAsTheWiderBar) {
    const struct {
        const RowList* list;
        int from, to;
        const char* refresh;
    } cases[] = {
        {&ownWidths, 1, 2, "PartialUpdateBW 100 50 45 40\n"},
        {&ownWidths, 2, 1, "PartialUpdateBW 100 50 45 40\n"},
        {&ownWidths, 4, 1, "PartialUpdateBW 100 50 30 80\n"},
        {&ownWidths, 1, 3, "PartialUpdateBW 100 50 60 60\n"},
        {&ownWidths, 4, 3, "PartialUpdateBW 100 90 60 40\n"},
        {&ownWidths, 3, 3, "PartialUpdateBW 100 90 60 20\n"},
        {&oneWidth, 2, 4, "PartialUpdateBW 100 70 40 60\n"},
    };
    for (const auto& c : cases) {
        ResetTestHost();
        ToggleListBar(*c.list, c.from);
        testHost.refreshes.clear();
        MoveListBar(*c.list, c.from, c.to);
        EXPECT_EQ(RefreshLogText(), c.refresh) << c.from << " -> " << c.to;
        const int width = ListBarWidth(*c.list, c.to), top = ListRowTop(*c.list, c.to);
        EXPECT_EQ(CountBlack({100, top, width, 20}), width * 20) << c.from << " -> " << c.to;
        EXPECT_EQ(CountBlack({0, 0, 800, 600}), width * 20)
            << c.from << " -> " << c.to << ": the old bar stays";
    }
}

// Up from the first row the cursor may take comes the last, down from the
// last the first; the shop's list never steps onto row 1.
TEST_F(RowListTest, TheCursorStepsRoundTheRowsItMayTake) {
    const struct {
        const RowList* list;
        int row, step, to;
    } cases[] = {
        {&ownWidths, 1, -1, 4}, {&ownWidths, 1, +1, 2}, {&ownWidths, 3, -1, 2},
        {&ownWidths, 4, +1, 1}, {&ownWidths, 4, -1, 3}, {&oneWidth, 2, -1, 4},
        {&oneWidth, 4, +1, 2},  {&oneWidth, 3, -1, 2},  {&oneWidth, 2, +1, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepListRow(*c.list, c.row, c.step), c.to) << c.row << " by " << c.step;
}

TEST_F(RowListTest, ACursorOutOfRangeFallsBackToTheFirstRowItMayTake) {
    const struct {
        const RowList* list;
        int row, kept;
    } cases[] = {
        {&ownWidths, 1, 1},  {&ownWidths, 4, 4}, {&ownWidths, 0, 1},          {&ownWidths, 5, 1},
        {&ownWidths, -7, 1}, {&oneWidth, 1, 2},  {&oneWidth, 2, 2},           {&oneWidth, 4, 4},
        {&oneWidth, 5, 2},   {&oneWidth, 0, 2},  {&ownWidths, 2147483647, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(KeepListRow(*c.list, c.row), c.kept) << c.row;
}

// A tap is taken from the left column to left + the widest bar, both
// included, whatever the row's own bar, and from the top of the first row
// the cursor may take to the bottom of the last.
TEST_F(RowListTest, TheRowOfATapAtTheEdgesOfTheTapArea) {
    const struct {
        const RowList* list;
        int x, y, row;
    } cases[] = {
        {&ownWidths, 100, 50, 1},  {&ownWidths, 160, 50, 1},  {&ownWidths, 161, 50, 0},
        {&ownWidths, 99, 60, 0},   {&ownWidths, 150, 129, 4}, {&ownWidths, 150, 130, 0},
        {&ownWidths, 150, 49, 0},  {&ownWidths, 150, 69, 1},  {&ownWidths, 150, 70, 2},
        {&ownWidths, 140, 119, 4}, {&oneWidth, 140, 60, 0},   {&oneWidth, 140, 69, 0},
        {&oneWidth, 140, 70, 2},   {&oneWidth, 141, 70, 0},   {&oneWidth, 120, 129, 4},
        {&oneWidth, 120, 130, 0},  {&ownWidths, -5, -5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ListRowAt(*c.list, c.x, c.y), c.row) << c.x << ", " << c.y;
}

}  // namespace
