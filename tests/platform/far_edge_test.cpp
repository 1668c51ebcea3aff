// far_edge_test.cpp - boxes whose far edge x + w or y + h lies past the
// largest int are cut at the screen edge, not lost.  The edge is computed in
// 64 bits: with a 32-bit long (the reader's ARM CPU) the sum would wrap to a
// negative number and the box would vanish, or be drawn somewhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "support/screen_memory.h"
#include "support/test_host.h"

namespace {

class FarEdgeTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetTestHost(); }
};

// Each box reaches past the largest int and must draw what the same box cut
// at the screen's edge draws.
const struct FarBox {
    int x, y, w, h;      // reaching past INT_MAX
    int cx, cy, cw, ch;  // the same box ending at the screen's edge
} farBoxes[] = {
    {10, 5, INT_MAX, 3, 10, 5, 790, 3},
    {10, 5, 3, INT_MAX, 10, 5, 3, 595},
    {700, 550, INT_MAX, INT_MAX, 700, 550, 100, 50},
    {1, 1, INT_MAX - 1, INT_MAX - 1, 1, 1, 799, 599},
};

TEST_F(FarEdgeTest, FillInvertAndUpdateCutTheBoxAtTheScreenEdge) {
    for (const FarBox& b : farBoxes) {
        SCOPED_TRACE(::testing::Message() << b.x << "," << b.y << " " << b.w << "x" << b.h);
        ClearToWhite();
        FillArea(b.cx, b.cy, b.cw, b.ch, 0x404040);
        InvertAreaBW(b.cx, b.cy, b.cw, b.ch);
        const std::vector<std::uint8_t> expected = Screen();

        ClearToWhite();
        FillArea(b.x, b.y, b.w, b.h, 0x404040);
        InvertAreaBW(b.x, b.y, b.w, b.h);
        EXPECT_TRUE(Screen() == expected);

        // The refresh copies the cut box to the panel.
        PartialUpdate(b.x, b.y, b.w, b.h);
        EXPECT_EQ(panelImage[b.cy][b.cx], screenMemory[b.cy][b.cx]);
        EXPECT_EQ(panelImage[b.cy + b.ch - 1][b.cx + b.cw - 1], 0xBF);
    }
}

// A text box wraps its lines at its own width, so the box reaching past
// INT_MAX is compared with one that is as far beyond the screen without
// reaching it: both draw the same unwrapped text, cut at the screen edge.
// Whether any of the text shows, for each of farBoxes with AlignLeft and
// with AlignCentre: a box 3 rows high holds no line, and text centred in a
// box far wider than the screen stands far beyond its right edge (a far
// edge wrapped round to a negative number would bring it onto the screen).
const bool textShows[][2] = {{false, false}, {true, true}, {true, false}, {true, false}};

TEST_F(FarEdgeTest, TextBoxReachingPastTheLargestIntDrawsAsAFarBoxWithin) {
    static_assert(std::size(textShows) == std::size(farBoxes));
    SetFont(OpenFont("LiberationSans", 24, 1), 0x000000);
    const int within = 1000000;
    auto inked = [] {
        const std::vector<std::uint8_t> screen = Screen();
        return std::count_if(screen.begin(), screen.end(), [](std::uint8_t v) { return v != 255; }) > 0;
    };
    for (size_t i = 0; i < std::size(farBoxes); ++i) {
        const FarBox& b = farBoxes[i];
        SCOPED_TRACE(::testing::Message() << b.x << "," << b.y << " " << b.w << "x" << b.h);
        const int w = b.w > within ? within : b.w, h = b.h > within ? within : b.h;
        const int alignments[2] = {AlignLeft, AlignCentre};
        for (int k = 0; k < 2; ++k) {
            const int flags = alignments[k];
            ClearToWhite();
            DrawTextRect(b.x, b.y, w, h, "Текст в рамке\nи вторая строка", flags);
            const std::vector<std::uint8_t> expected = Screen();
            EXPECT_EQ(inked(), textShows[i][k]) << "the box within, flags " << flags;
            ClearToWhite();
            DrawTextRect(b.x, b.y, b.w, b.h, "Текст в рамке\nи вторая строка", flags);
            EXPECT_TRUE(Screen() == expected) << "flags " << flags;
            EXPECT_EQ(inked(), textShows[i][k]) << "flags " << flags;
        }
    }
    // Something is drawn at all: the text in the first box.
    ClearToWhite();
    DrawTextRect(10, 5, INT_MAX, 40, "Текст", AlignLeft);
    int ink = 0;
    for (int y = 5; y < 45; ++y)
        for (int x = 10; x < 200; ++x) ink += screenMemory[y][x] != 255;
    EXPECT_GT(ink, 50);
}

}  // namespace
