// text_cells_test.cpp - every screen that shows a player's name, drawn over
// the stand-in host with the widest names the name keyboard can type: each
// of its characters eight times over (the keyboard's widest letters in every
// font and size are among them, and so are the letters whose ink reaches past
// their advance), and a ninth letter as a hand-edited file may hold.  A name
// may ink its own cell and nothing else: not the next column, not a frame
// line or a groove, not a neighbour's label, nothing past the screen's edge.
// Each screen is drawn once with the name and once with an empty one; every
// pixel that differs must lie in the name's cell.
//
// The cells, and what the screen does with a name too wide for its cell:
//   player setup      columns 60..189 of the row, up to the type column  cut
//   battle panel      696..797 x 1..28, what the panel blanks            cut
//   tank label        25 columns left of the tank, 105 wide, up to the
//                     screen's edge, rows 55..72 above the health bar    cut
//   shop buyer panel  511..785 x 150..219, inside the frame              smaller
//   round banner      200..599 x 200..299                                smaller
//   statistics        104..275 x T + 4..T + 36, inside the grooves       cut
//   name keyboard     200..449 x 150..209, the box cleared at a change   smaller
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "battle/hud.h"
#include "battle/round_end.h"
#include "core/screens.h"
#include "core/state.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "shop/shop.h"
#include "support/fresh_records.h"
#include "support/screen_memory.h"
#include "support/test_host.h"
#include "terrain/field.h"
#include "terrain/tanks.h"
#include "ui/name_entry.h"

namespace {

enum { KeyboardKeys = 40, LongestTypedName = 8 };

// The first of `boxes` that holds (x, y), or -1.
int BoxAt(int x, int y, const std::vector<Box>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return static_cast<int>(i);
    }
    return -1;
}

// The ink a name left in one cell: how many pixels, and the rows they span.
struct CellInk {
    int pixels = 0, top = ScreenHeight, bottom = -1, left = ScreenWidth, right = -1;
};

// The names to try: every keyboard character eight times, and the widest
// letter nine times.
std::vector<std::string> WidestNames() {
    std::vector<std::string> names;
    for (int key = 1; key <= KeyboardKeys; ++key)
        names.push_back(std::string(LongestTypedName, KeyboardChar(key)));
    names.push_back("mmmmmmmmm");
    return names;
}

// The keyboard's widest name in a font: its widest character eight times.
std::string WidestTypedName(const char* font, int size, int antialias) {
    SetFont(OpenFont(font, size, antialias), 0x000000);
    std::string widest;
    for (int key = 1; key <= KeyboardKeys; ++key) {
        const std::string name(LongestTypedName, KeyboardChar(key));
        if (StringWidth(name.c_str()) > StringWidth(widest.c_str())) widest = name;
    }
    return widest;
}

void SetAllNames(const std::string& name) {
    for (int i = 0; i < MaxPlayers; ++i) {
        std::strncpy(gameState.playerNames[i], name.c_str(), PlayerNameSize - 1);
        gameState.playerNames[i][PlayerNameSize - 1] = '\0';
    }
    for (StatsEntry& entry : gameState.stats) {
        std::strncpy(entry.name, name.c_str(), StatsNameSize - 1);
        entry.name[StatsNameSize - 1] = '\0';
    }
}

class TextCellsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHostAndRecords();
        InitNames();
        gameSettings.players = MaxPlayers;
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 400;
        for (int k = 0; k < MaxPlayers; ++k) {
            Tank& tank = gameState.tanks[k];
            tank.x = FirstTankColumn + TankSpread * k / (MaxPlayers - 1);
            tank.y = 400;
        }
    }

    // Draws a screen once after `plain` and once after `wide`; describes
    // the first pixel that differs outside `cells`, or "", and gathers in
    // `ink` (one entry a cell) the pixels that differ inside.
    template <typename Plain, typename Wide, typename Draw>
    static std::string InkBetween(Plain plain, Wide wide, Draw draw, const std::vector<Box>& cells,
                                  std::vector<CellInk>& ink) {
        plain();
        ResetTestHost();
        draw();
        const std::vector<std::uint8_t> without = Screen();
        wide();
        ResetTestHost();
        draw();
        const std::vector<std::uint8_t> with = Screen();
        ink.assign(cells.size(), CellInk{});
        for (int y = 0; y < ScreenHeight; ++y) {
            const size_t row = static_cast<size_t>(y) * ScreenWidth;
            if (std::memcmp(&with[row], &without[row], ScreenWidth) == 0) continue;
            for (int x = 0; x < ScreenWidth; ++x) {
                if (with[row + x] == without[row + x]) continue;
                const int cell = BoxAt(x, y, cells);
                if (cell < 0) return "ink at " + std::to_string(x) + ", " + std::to_string(y);
                CellInk& in = ink[cell];
                ++in.pixels;
                in.top = std::min(in.top, y);
                in.bottom = std::max(in.bottom, y);
                in.left = std::min(in.left, x);
                in.right = std::max(in.right, x);
            }
        }
        return "";
    }

    // The ink of every name set to `name` against every name empty.
    template <typename Draw>
    static std::string InkOutside(const std::string& name, const std::vector<Box>& cells, Draw draw,
                                  std::vector<CellInk>& ink) {
        const std::string where =
            InkBetween([] { SetAllNames(""); }, [&name] { SetAllNames(name); }, draw, cells, ink);
        return where.empty() ? where : "\"" + name + "\": " + where;
    }

    // Each entry of `ink` is one line of text of the font `size`: there is
    // some, and it spans fewer rows than the size (a word broken onto a
    // second line spans more).
    static void ExpectOneLineEach(const std::vector<CellInk>& ink, int size, const std::string& what) {
        for (size_t i = 0; i < ink.size(); ++i) {
            EXPECT_GT(ink[i].pixels, 0) << what << " shows nothing in cell " << i;
            EXPECT_LT(ink[i].bottom - ink[i].top, size) << what << " in cell " << i;
        }
    }

    // Every widest name inks only its cells, shows in each of them, and
    // stands there on one line.
    template <typename Draw>
    static void ExpectNamesInCells(const std::vector<Box>& cells, int size, Draw draw) {
        for (const std::string& name : WidestNames()) {
            std::vector<CellInk> ink;
            EXPECT_EQ(InkOutside(name, cells, draw, ink), "");
            ExpectOneLineEach(ink, size, "\"" + name + "\"");
        }
    }
};

TEST_F(TextCellsTest, PlayerSetupNamesStopAtTheTypeColumn) {
    // The widest typed name is wider than its column, so it is cut.
    SetFont(OpenFont("LiberationSans", 24, 0), 0x000000);
    EXPECT_GT(StringWidth(WidestTypedName("LiberationSans", 24, 0).c_str()), 130);
    std::vector<Box> cells;
    for (int row = 1; row <= MaxPlayers; ++row) cells.push_back({60, 72 + 27 * (row - 1), 130, 27});
    ExpectNamesInCells(cells, 24, [] { SetupHandler(EventShow, 0, 0); });
}

TEST_F(TextCellsTest, BattlePanelNameStaysInsideTheNameCell) {
    EXPECT_GT(StringWidth(WidestTypedName("LiberationSans", 24, 0).c_str()), 102);
    ExpectNamesInCells({{696, 1, 102, 28}}, 24, [] {
        DrawPanelFrame();
        DrawPanelValues(7);
    });
}

// Eight tanks 105 or 106 columns apart: each name keeps to its own cell, in
// regular type and in bold, the cells do not meet, and the last one ends at
// the screen's edge.
TEST_F(TextCellsTest, TankLabelsKeepApartAndOnTheScreen) {
    std::vector<Box> cells;
    for (int k = 0; k < MaxPlayers; ++k) {
        const ScreenBox cell = TankLabelCell(gameState.tanks[k]);
        cells.push_back({cell.x, cell.y, cell.w, cell.h});
    }
    for (int k = 0; k + 1 < MaxPlayers; ++k) EXPECT_LE(cells[k].x + cells[k].w, cells[k + 1].x) << k;
    EXPECT_GE(cells[0].x, 0);
    EXPECT_EQ(cells[MaxPlayers - 1].x + cells[MaxPlayers - 1].w, ScreenWidth);
    // The widest typed name fits a cell between two tanks, bold too.
    for (const char* font : {"LiberationSans", "LiberationSans-Bold"}) {
        SetFont(OpenFont(font, 14, 0), 0x000000);
        EXPECT_LE(StringWidth(WidestTypedName(font, 14, 0).c_str()), cells[0].w) << font;
    }
    // Every other tank named at a time, so a name may ink its own cell but
    // not its neighbours' ones; the name in bold is the first, a middle
    // and the last tank's, or none.
    for (TankId bold : {-1, 1, 4, 8})
        for (int parity = 0; parity <= 1; ++parity) {
            std::vector<Box> named;
            for (int k = parity; k < MaxPlayers; k += 2) named.push_back(cells[k]);
            auto draw = [parity, bold] {
                for (int k = 1 - parity; k < MaxPlayers; k += 2) gameState.playerNames[k][0] = '\0';
                DrawTankLabels(bold);
            };
            ExpectNamesInCells(named, 14, draw);
        }
}

TEST_F(TextCellsTest, ShopBuyerNameStaysInsideTheFrame) {
    ExpectNamesInCells({{511, 150, 275, 70}}, 42, [] {
        DrawShopPage();
        DrawBuyerPanel(3, 0);
    });
}

TEST_F(TextCellsTest, RoundBannerNameStaysInItsBox) {
    ExpectNamesInCells({{200, 200, 400, 100}}, 60, [] { ShowRoundResult(5); });
}

TEST_F(TextCellsTest, StatisticsNamesStayInsideTheGrooves) {
    SetFont(OpenFont("LiberationSans", 30, 1), 0x000000);
    EXPECT_GT(StringWidth(WidestTypedName("LiberationSans", 30, 1).c_str()), 172);
    std::vector<Box> cells;
    for (int j = 0; j < TopTenRows; ++j) cells.push_back({104, 140 + 40 * j + 4, 172, 33});
    ExpectNamesInCells(cells, 30, [] { StatsHandler(EventShow, 0, 0); });
}

TEST_F(TextCellsTest, NameKeyboardShowsTheWholeNameInItsBox) {
    gameState.nameEditTarget = 2;
    ExpectNamesInCells({{200, 150, 250, 60}}, 46, [] { NameEntryHandler(EventShow, 0, 0); });
}

// The buyer panel's numbers at their largest (numbers are written with at
// most five digits; counts past the shop's limit come from crates, larger
// money and wins only from a hand-edited save) stay in their cells on one
// line, drawn smaller rather than cut into another number.
TEST_F(TextCellsTest, ShopNumbersStayInTheirCells) {
    const struct {
        int stock, money, wins;
    } cases[] = {{99999, 9999, 99999}, {12345, 99999, 8888}, {1000, 0, 10000}};
    const std::vector<Box> cells = {{451, 107 + 35 * 4, 58, 33}, {511, 400, 275, 200}, {511, 220, 275, 180}};
    for (const auto& c : cases) {
        Tank& buyer = TankOf(3);
        std::vector<CellInk> ink;
        const std::string where = InkBetween([&buyer] { buyer.ammo[4] = buyer.money = buyer.wins = 1; },
                                             [&buyer, &c] {
                                                 buyer.ammo[4] = c.stock;
                                                 buyer.money = c.money;
                                                 buyer.wins = c.wins;
                                             },
                                             [] {
                                                 DrawShopPage();
                                                 DrawBuyerPanel(3, 0);
                                             },
                                             cells, ink);
        EXPECT_EQ(where, "") << c.stock << " " << c.money << " " << c.wins;
        ExpectOneLineEach(ink, 50, std::to_string(c.stock) + " " + std::to_string(c.money));
    }
}

}  // namespace
