// shop_test.cpp - the arsenal shop driven through its handler as the round
// end leaves it: the page, the buyer's panel, the money rules, the minimum
// stock, the keys and taps, the computers' buying and the next round.
#include "shop/shop.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/icons.h"
#include "core/screens.h"
#include "core/state.h"
#include "core/weapons.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/fresh_records.h"
#include "support/screen_memory.h"
#include "support/test_host.h"
#include "terrain/terrain.h"

namespace {

int RowTop(int r) { return 107 + 35 * (r - 1); }

// A point of row r that only the highlight turns black.
bool Highlighted(int r) { return ReadPixel(330, RowTop(r) + 2) == 0; }

std::vector<int> HighlightedRows() {
    std::vector<int> rows;
    for (int r = 1; r <= 14; ++r)
        if (Highlighted(r)) rows.push_back(r);
    return rows;
}

std::string RefreshLine(int x, int y, int w, int h) {
    return "PartialUpdateBW " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
           std::to_string(h) + "\n";
}
std::string RowRefresh(int r) { return RefreshLine(15, RowTop(r), 425, 35); }
const std::string panelRefresh = RefreshLine(451, 101, 335, 500);

class ShopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetHostAndRecords();
        InitNames();
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 400;
        gameState.bonusCrates[0] = {0, 0};
        gameState.bonusCrates[1] = {0, 0};
        // The shop's cursors at rest, the battle left by a round end (with
        // newRound 0, so that the next round's is seen), and the shop entered
        // as the round-over wait enters it.
        gameState.shopBuyer = 1;
        gameState.shopSel = 2;
        gameState.newRound = 0;
        gameState.battleActive = 0;
        gameState.shopOpen = gameState.shopStart = 0;
        EnterShop();
    }
    // Events through the event loop, so that a handler the shop installs
    // (itself, for the next buyer) gets its show event.  Only for events
    // that do not end the visit: the battle is not started from here.
    static void Show() { DeliverEvent(EventShow, 0, 0); }
    static void Key(int key) { DeliverEvent(EventKeyPress, key, 0); }
    static void Tap(int x, int y) { DeliverEvent(EventPointerUp, x, y); }
    static void ClearLog() { testHost.refreshes.clear(); }
    static Tank& Buyer(int t) { return TankOf(t); }
};

// --- The page and the panel ----------------------------------------------

TEST_F(ShopTest, FirstShowDrawsThePageWithRow2Highlighted) {
    Show();
    EXPECT_EQ(RefreshLogText(), RowRefresh(2) + "FullUpdate\nFineUpdate\n");
    EXPECT_EQ(HighlightedRows(), std::vector<int>{2});
    EXPECT_EQ(GetEventHandler(), ShopHandler);
    EXPECT_EQ(gameState.shopBuyer, 1);
}

TEST_F(ShopTest, PageFrameSeparatorsAndList) {
    DrawShopPage();
    EXPECT_TRUE(testHost.refreshes.empty());
    // The frame: 14 lines from grey 208 outside to black inside, on the top
    // and both sides, none at the bottom.
    for (int k = 0; k <= 13; ++k) {
        const int grey = 16 * (13 - k);
        EXPECT_EQ(ReadPixel(400, k), grey) << k;
        EXPECT_EQ(ReadPixel(k, 300), grey) << k;
        EXPECT_EQ(ReadPixel(799 - k, 300), grey) << k;
        EXPECT_EQ(ReadPixel(k, 599), grey) << k;
        EXPECT_EQ(ReadPixel(799 - k, 599), grey) << k;
    }
    EXPECT_EQ(ReadPixel(14, 300), 255);
    EXPECT_EQ(ReadPixel(785, 300), 255);
    EXPECT_EQ(ReadPixel(400, 599), 255);
    // The two column separators from row 100 down.
    for (int y = 100; y < 600; ++y) {
        EXPECT_EQ(ReadPixel(450, y), 0) << y;
        EXPECT_EQ(ReadPixel(510, y), 0) << y;
    }
    EXPECT_EQ(ReadPixel(449, 300), 255);
    EXPECT_EQ(ReadPixel(451, 300), 255);

    // Names, prices and "ОК" in LiberationSans 24, compared with the same
    // strings drawn alone.
    const Box list = {15, 101, 435, 499};
    const std::vector<int> shown = Pixels(list);
    FillArea(list.x, list.y, list.w, list.h, White);
    SetFont(OpenFont("LiberationSans", 24, 0), Black);
    const char* prices[] = {"0", "10", "20", "30", "50", "70", "70", "80", "80", "110", "300", "250", "400"};
    for (int i = 0; i < WeaponCount; ++i) {
        DrawBitmap(30, 110 + 35 * i, weaponIcons[i]);
        DrawString(80, 110 + 35 * i, weaponCatalogue[i].name);
        DrawString(380, 110 + 35 * i, prices[i]);
    }
    DrawString(80, 565, "ОК");
    EXPECT_EQ(shown, Pixels(list));
    // "ОК" is there: something black on its row left of the separator.
    EXPECT_GT(CountBlack({80, 565, 50, 25}), 0);
}

TEST_F(ShopTest, BuyerPanelShowsStockMoneyNameAndWins) {
    Tank& tank = Buyer(3);
    for (int w = 0; w < WeaponCount; ++w) tank.ammo[w] = w * 7;
    tank.ammo[0] = -1;
    tank.ammo[12] = 1000;
    tank.money = 425;
    tank.wins = 12;
    std::strcpy(gameState.playerNames[2], "Борис");
    // The panel blanks its two columns first.
    FillArea(451, 101, 58, 500, Black);
    FillArea(511, 101, 275, 500, Black);
    DrawBuyerPanel(3, 0);
    EXPECT_TRUE(testHost.refreshes.empty());
    const Box panel = {451, 101, 349, 499};
    const std::vector<int> shown = Pixels(panel);

    FillArea(panel.x, panel.y, panel.w, panel.h, White);
    SetFont(OpenFont("LiberationSans", 24, 0), Black);
    const char* counts[] = {"...", "7", "14", "21", "28", "35", "42", "49", "56", "63", "70", "77", "1000"};
    for (int i = 0; i < WeaponCount; ++i) DrawTextRect(451, 107 + 35 * i, 60, 33, counts[i], AlignCentre);
    SetFont(OpenFont("LiberationSans", 50, 0), Black);
    DrawTextRect(511, 400, 289, 200, "425$", AlignCentre);
    SetFont(OpenFont("LiberationSans", 42, 0), Black);
    DrawTextRect(511, 150, 289, 200, "Борис", AlignCentre);
    DrawTextRect(511, 220, 289, 200, "Побед - 12", AlignCentre);
    EXPECT_EQ(shown, Pixels(panel));

    DrawBuyerPanel(3, 1);
    EXPECT_EQ(RefreshLogText(), panelRefresh);
}

// --- Money rules ------------------------------------------------------------

TEST_F(ShopTest, HumanWith25BuysOneGrenadeAndKeeps5) {
    Buyer(1).money = 25;
    Show();
    Key(KeyDown);  // to "Grenade"
    ClearLog();
    Key(KeyOk);
    EXPECT_EQ(Buyer(1).ammo[WeaponGrenade], 3);  // 2 of the minimum stock + 1
    EXPECT_EQ(Buyer(1).money, 5);
    EXPECT_EQ(RefreshLogText(), panelRefresh);
    Key(KeyOk);  // not enough for another
    EXPECT_EQ(Buyer(1).ammo[WeaponGrenade], 3);
    Key(KeyUp);  // to "Barrell": 10 does not go into 5 either
    ClearLog();
    Key(KeyOk);
    EXPECT_EQ(Buyer(1).ammo[WeaponBarrell], 3);
    EXPECT_EQ(Buyer(1).money, 5);
    EXPECT_TRUE(testHost.refreshes.empty());  // nothing happens at all
}

TEST_F(ShopTest, StockStopsAt999AndThePurchaseStillCosts) {
    struct LimitCase {
        int before, after;
    };
    // A count above the limit comes only from bonus crates; a purchase
    // keeps it rather than cut it down.
    const LimitCase cases[] = {{998, 999}, {999, 999}, {1000, 1000}, {2147483647, 2147483647}};
    for (const LimitCase& c : cases) {
        SetUp();
        Buyer(1).ammo[WeaponNuke] = c.before;
        Buyer(1).money = 700;
        Show();
        Tap(200, RowTop(11) + 5);  // "Nuke", 300
        EXPECT_EQ(Buyer(1).ammo[WeaponNuke], c.after) << c.before;
        EXPECT_EQ(Buyer(1).money, 400) << c.before;
    }
}

TEST_F(ShopTest, ComputerWith9BuysNothing) {
    gameSettings.players = 2;
    Buyer(1).isComputer = 1;
    Buyer(1).money = 9;
    std::srand(11);
    const int firstDraw = std::rand();
    std::srand(11);
    Show();
    EXPECT_EQ(std::rand(), firstDraw);  // not one draw
    EXPECT_EQ(Buyer(1).money, 9);
    EXPECT_EQ(Buyer(1).ammo[WeaponBarrell], 3);
    EXPECT_EQ(Buyer(1).ammo[WeaponGrenade], 2);
    for (int w = WeaponNapalm; w < WeaponCount; ++w) EXPECT_EQ(Buyer(1).ammo[w], 0) << w;
    EXPECT_EQ(gameState.shopBuyer, 2);
}

TEST_F(ShopTest, ComputerWith10BuysExactlyOneBarrell) {
    gameSettings.players = 2;
    Buyer(1).isComputer = 1;
    Buyer(1).money = 10;
    std::srand(5);
    Show();
    EXPECT_EQ(Buyer(1).money, 0);
    EXPECT_EQ(Buyer(1).ammo[WeaponBarrell], 4);
    EXPECT_EQ(Buyer(1).ammo[WeaponGrenade], 2);
    for (int w = WeaponNapalm; w < WeaponCount; ++w) EXPECT_EQ(Buyer(1).ammo[w], 0) << w;
    // The page for the computer, one flash of the "Barrell" row around its
    // purchase, then the human's panel with row 2.
    EXPECT_EQ(RefreshLogText(), RowRefresh(2) + "FullUpdate\nFineUpdate\n" + RefreshLine(0, 0, 800, 600) +
                                    RowRefresh(2) + panelRefresh + RowRefresh(2) + panelRefresh +
                                    RowRefresh(2));
    EXPECT_EQ(HighlightedRows(), std::vector<int>{2});
}

// The rows a computer's purchases flashed, in order, from the refresh log:
// each purchase is its row's refresh, the panel's and its row's again.
std::vector<int> FlashedRows(const std::string& log) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < log.size(); at = end + 1) {
        end = log.find('\n', at);
        lines.push_back(log.substr(at, end - at + 1));
    }
    std::vector<int> rows;
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i + 1] != panelRefresh || lines[i + 2] != lines[i]) continue;
        for (int r = 1; r <= 14; ++r)
            if (lines[i] == RowRefresh(r)) rows.push_back(r);
        i += 2;
    }
    return rows;
}

// The first `count` draws of rand() % 10 + 2 after srand(seed): the rows a
// computer draws, "Barrell" (2) to "Nuke" (11).
std::vector<int> ComputerDraws(unsigned seed, int count) {
    std::srand(seed);
    std::vector<int> rows;
    for (int i = 0; i < count; ++i) rows.push_back(std::rand() % 10 + 2);
    return rows;
}

// Known answers worked out by hand from the rule: draw a row from
// "Barrell" to "Nuke"; buy it when the money covers its price, else draw
// again; stop once the money is under 10.  Prices: "Barrell" 10, "Grenade"
// 20, "Napalm" 30, "Blazer" 80, "Deadrain" 80, "Plazmoseed" 70, "Pluk" 110,
// "Nuke" 300.
//   Seed 19, 100 money.  Draws: Nuke (300 > 100, again), Blazer (buy: 20
//   left), Pluk, Napalm, Deadrain, Plazmoseed (all above 20, again), Grenade
//   (20 covers 20: buy, 0 left).  Seven draws, two purchases.
//   Seed 42, 105 money.  Draws: Blazer (buy: 25 left), Barrell (buy: 15),
//   Grenade, Grenade, Napalm, Pluk, Grenade (all above 15, again), Barrell
//   (buy: 5, under 10: done).  Eight draws, three purchases.
TEST_F(ShopTest, ComputerBuysWhatItDrawsWhenItCanPayUntilUnder10IsLeft) {
    const struct {
        unsigned seed;
        int money;
        std::vector<int> draws;      // the rows drawn, as rand() gives them
        std::vector<int> purchases;  // the rows bought, in order
        int barrell, grenade, blazer, moneyLeft;
    } cases[] = {
        {19, 100, {11, 8, 10, 4, 9, 7, 3}, {8, 3}, 3, 3, 1, 0},
        {42, 105, {8, 2, 3, 3, 4, 10, 3, 2}, {8, 2, 2}, 5, 2, 1, 5},
    };
    for (const auto& c : cases) {
        SetUp();
        gameSettings.players = 2;
        Buyer(1).isComputer = 1;
        Buyer(1).money = c.money;
        const int drawn = static_cast<int>(c.draws.size());
        ASSERT_EQ(ComputerDraws(c.seed, drawn), c.draws)
            << c.seed << ": the draws the answer was worked from";
        std::srand(c.seed);
        for (int i = 0; i < drawn; ++i) std::rand();
        const int nextDraw = std::rand();
        std::srand(c.seed);
        Show();
        EXPECT_EQ(FlashedRows(RefreshLogText()), c.purchases) << c.seed;
        EXPECT_EQ(Buyer(1).money, c.moneyLeft) << c.seed;
        EXPECT_EQ(Buyer(1).ammo[WeaponBarrell], c.barrell) << c.seed;
        EXPECT_EQ(Buyer(1).ammo[WeaponGrenade], c.grenade) << c.seed;
        EXPECT_EQ(Buyer(1).ammo[WeaponBlazer], c.blazer) << c.seed;
        for (int w = WeaponNapalm; w < WeaponCount; ++w)
            if (w != WeaponBlazer) {
                EXPECT_EQ(Buyer(1).ammo[w], 0) << c.seed << ", weapon " << w;
            }
        EXPECT_EQ(std::rand(), nextDraw) << c.seed << ": no draw more than those";
        EXPECT_EQ(gameState.shopBuyer, 2) << c.seed;
    }
}

// A rich computer buys on until less than 10 money is left, as many rounds
// of each weapon it may draw as its purchases flash rows, each paid for: a
// purchase at the stock limit of 999 costs as any other and leaves the
// count where it is.  Every row from "Barrell" to "Nuke" is drawn alike, so
// in a hundred purchases and more each is bought; the "Gun", the "Tachion
// canon" and "Last hope" never are.
TEST_F(ShopTest, ARichComputerSpendsDownToUnder10OnEveryWeaponItMayDraw) {
    gameSettings.players = 2;
    Buyer(1).isComputer = 1;
    Buyer(1).money = 9999;
    Buyer(1).ammo[WeaponBarrell] = 999;
    std::srand(2024);
    Show();
    const std::vector<int> purchases = FlashedRows(RefreshLogText());
    int bought[15] = {}, spent = 0;
    for (int r : purchases) {
        ASSERT_GE(r, 2);
        ASSERT_LE(r, 11);
        ++bought[r];
        spent += weaponCatalogue[r - 1].price;
    }
    EXPECT_GT(purchases.size(), 100u);
    for (int r = 2; r <= 11; ++r) EXPECT_GT(bought[r], 0) << "row " << r;
    EXPECT_GE(Buyer(1).money, 0);
    EXPECT_LE(Buyer(1).money, 9);
    EXPECT_EQ(Buyer(1).money, 9999 - spent);
    EXPECT_EQ(Buyer(1).ammo[WeaponGun], -1);
    EXPECT_EQ(Buyer(1).ammo[WeaponBarrell], 999);
    EXPECT_EQ(Buyer(1).ammo[WeaponGrenade], 2 + bought[3]);
    for (int w = WeaponNapalm; w <= WeaponNuke; ++w) EXPECT_EQ(Buyer(1).ammo[w], bought[w + 1]) << w;
    EXPECT_EQ(Buyer(1).ammo[WeaponTachionCanon], 0);
    EXPECT_EQ(Buyer(1).ammo[WeaponLastHope], 0);
    EXPECT_EQ(HighlightedRows(), std::vector<int>{2});
}

// --- Minimum stock ----------------------------------------------------------

TEST_F(ShopTest, MinimumStockAtTheStartOfTheVisit) {
    gameSettings.players = 3;
    Buyer(1).ammo[WeaponBarrell] = 1;
    Buyer(1).ammo[WeaponGrenade] = 0;
    Buyer(2).ammo[WeaponBarrell] = 5;
    Buyer(2).ammo[WeaponGrenade] = 7;
    Buyer(3).health = 0;  // out of the round: it shops all the same
    Buyer(3).ammo[WeaponBarrell] = 0;
    Buyer(3).ammo[WeaponGrenade] = 1;
    Buyer(4).ammo[WeaponBarrell] = 0;  // not in the game
    Buyer(4).ammo[WeaponGrenade] = 0;
    Show();
    EXPECT_EQ(Buyer(1).ammo[WeaponBarrell], 3);
    EXPECT_EQ(Buyer(1).ammo[WeaponGrenade], 2);
    EXPECT_EQ(Buyer(2).ammo[WeaponBarrell], 5);
    EXPECT_EQ(Buyer(2).ammo[WeaponGrenade], 7);
    EXPECT_EQ(Buyer(3).ammo[WeaponBarrell], 3);
    EXPECT_EQ(Buyer(3).ammo[WeaponGrenade], 2);
    EXPECT_EQ(Buyer(4).ammo[WeaponBarrell], 0);
    EXPECT_EQ(Buyer(4).ammo[WeaponGrenade], 0);

    // The stock column shows 3 and 2 (the "Barrell" row highlighted).
    const Box barrell = {451, 142, 59, 35}, grenade = {451, 177, 59, 35};
    const std::vector<int> shownBarrell = Pixels(barrell), shownGrenade = Pixels(grenade);
    FillArea(451, 101, 59, 499, White);
    SetFont(OpenFont("LiberationSans", 24, 0), Black);
    DrawTextRect(451, 142, 60, 33, "3", AlignCentre);
    DrawTextRect(451, 177, 60, 33, "2", AlignCentre);
    EXPECT_EQ(shownBarrell, Pixels(barrell));
    EXPECT_EQ(shownGrenade, Pixels(grenade));

    // Only when the visit starts: the next buyer's show does not top up.
    Buyer(2).ammo[WeaponBarrell] = 0;
    Key(KeyUp);
    Key(KeyOk);  // "ОК": buyer 2
    EXPECT_EQ(gameState.shopBuyer, 2);
    EXPECT_EQ(Buyer(2).ammo[WeaponBarrell], 0);
}

// --- Unlimited counts -----------------------------------------------------------

// A count of -1 is unlimited, as the "Gun" is: a loaded game may hold it
// for any weapon.  The minimum stock leaves it, the stock column shows it
// as it shows the "Gun", and the shop does not sell more of it: a key or a
// tap on its row does nothing.  The other weapons are sold as ever.
TEST_F(ShopTest, UnlimitedCountsStayUnlimitedAndAreNotSold) {
    const struct {
        const char* how;
        std::vector<int> keys;  // from row 2
        int tapRow;             // 0: none
        int weaponId, count, money;
    } cases[] = {
        {"nothing", {}, 0, WeaponBarrell, -1, 55},
        {"OK on Barrell", {KeyOk}, 0, WeaponBarrell, -1, 55},
        {"OK on Napalm", {KeyDown, KeyDown, KeyOk}, 0, WeaponNapalm, -1, 55},
        {"a tap on Grenade", {}, 3, WeaponGrenade, -1, 55},
        {"OK on Magnetoid", {KeyDown, KeyDown, KeyDown, KeyOk}, 0, WeaponMagnetoid, 1, 5},
    };
    for (const auto& c : cases) {
        SetUp();
        Buyer(1).ammo[WeaponBarrell] = -1;
        Buyer(1).ammo[WeaponGrenade] = -1;
        Buyer(1).ammo[WeaponNapalm] = -1;
        Buyer(1).money = 55;
        Show();
        EXPECT_EQ(Buyer(1).ammo[WeaponBarrell], -1) << c.how;
        EXPECT_EQ(Buyer(1).ammo[WeaponGrenade], -1) << c.how;
        for (size_t k = 0; k + 1 < c.keys.size(); ++k) Key(c.keys[k]);
        ClearLog();
        if (c.tapRow != 0)
            Tap(200, RowTop(c.tapRow) + 10);
        else if (!c.keys.empty())
            Key(c.keys.back());
        EXPECT_EQ(Buyer(1).ammo[c.weaponId], c.count) << c.how;
        EXPECT_EQ(Buyer(1).money, c.money) << c.how;
        // A key on an unlimited row leaves the screen as it was.
        if (c.tapRow == 0 && c.count == -1) {
            EXPECT_TRUE(testHost.refreshes.empty()) << c.how;
        }
        // The stock cells of rows 2, 3 and 4 look as the "Gun"'s does.
        const std::vector<int> gun = Pixels({451, RowTop(1), 59, 35});
        for (int r : {2, 3, 4}) EXPECT_EQ(Pixels({451, RowTop(r), 59, 35}), gun) << c.how << ", row " << r;
    }
}

// A computer draws again when it draws an unlimited weapon, as when it
// cannot pay: its money goes only on the others, and the unlimited counts
// stay.  When all it can pay for are unlimited, it stops buying, money
// left or not.  In a child process with an alarm clock, so that a computer
// drawing for ever fails the test instead of hanging it.
TEST_F(ShopTest, ComputerBuysNoUnlimitedWeaponAndStopsWhenOnlySuchAreLeft) {
    const struct {
        const char* what;
        int money;
        std::vector<int> unlimited;  // WeaponIds
        int moneyLeft;               // -1: at most 9
    } cases[] = {
        {"only Barrell affordable, unlimited", 15, {WeaponBarrell}, 15},
        {"Barrell and Grenade affordable, both unlimited", 29, {WeaponBarrell, WeaponGrenade}, 29},
        {"Barrell unlimited, Grenade bought", 25, {WeaponBarrell}, 5},
        {"every weapon it may draw unlimited",
         9999,
         {WeaponBarrell, WeaponGrenade, WeaponNapalm, WeaponMagnetoid, WeaponGigamagnetoid, WeaponPlazmoseed,
          WeaponBlazer, WeaponDeadrain, WeaponPluk, WeaponNuke},
         9999},
        {"Napalm and Nuke unlimited", 9999, {WeaponNapalm, WeaponNuke}, -1},
    };
    for (const auto& c : cases) {
        SetUp();
        gameSettings.players = 2;
        Buyer(1).isComputer = 1;
        Buyer(1).money = c.money;
        for (int w : c.unlimited) Buyer(1).ammo[w] = -1;
        std::srand(17);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(20);
            Show();
            _exit(gameState.shopBuyer == 2 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.what << ": the computer kept drawing";
        ASSERT_EQ(WEXITSTATUS(status), 0) << c.what;

        std::int32_t before[WeaponCount];
        std::memcpy(before, Buyer(1).ammo, sizeof before);
        before[WeaponBarrell] = before[WeaponBarrell] == -1 ? -1 : 3;  // the minimum stock
        before[WeaponGrenade] = before[WeaponGrenade] == -1 ? -1 : 2;
        std::srand(17);
        Show();
        EXPECT_EQ(gameState.shopBuyer, 2) << c.what;
        if (c.moneyLeft >= 0)
            EXPECT_EQ(Buyer(1).money, c.moneyLeft) << c.what;
        else
            EXPECT_LE(Buyer(1).money, 9) << c.what;
        int spent = 0;
        for (int w = 0; w < WeaponCount; ++w) {
            if (before[w] == -1) {
                EXPECT_EQ(Buyer(1).ammo[w], -1) << c.what << ", weapon " << w;
                continue;
            }
            EXPECT_GE(Buyer(1).ammo[w], before[w]) << c.what << ", weapon " << w;
            spent += weaponCatalogue[w].price * (Buyer(1).ammo[w] - before[w]);
        }
        EXPECT_EQ(spent, c.money - Buyer(1).money) << c.what;
    }
}

// --- Keys and taps ------------------------------------------------------------

TEST_F(ShopTest, UpAndDownWrapBetweenRow2AndOk) {
    Show();
    struct MoveCase {
        int key, from, to;
        std::string refresh;
    };
    const MoveCase moves[] = {
        {KeyUp, 2, 14, RefreshLine(15, 142, 425, 455)},   {KeyDown, 14, 2, RefreshLine(15, 142, 425, 455)},
        {KeyDown, 2, 3, RefreshLine(15, 142, 425, 70)},   {KeyUp, 3, 2, RefreshLine(15, 142, 425, 70)},
        {KeyUp, 2, 14, RefreshLine(15, 142, 425, 455)},   {KeyUp, 14, 13, RefreshLine(15, 527, 425, 70)},
        {KeyDown, 13, 14, RefreshLine(15, 527, 425, 70)},
    };
    for (const MoveCase& m : moves) {
        ASSERT_EQ(gameState.shopSel, m.from);
        ClearLog();
        Key(m.key);
        EXPECT_EQ(gameState.shopSel, m.to);
        EXPECT_EQ(RefreshLogText(), m.refresh) << m.from << " -> " << m.to;
        EXPECT_EQ(HighlightedRows(), std::vector<int>{m.to});
    }
    // Other keys do nothing.
    ClearLog();
    for (int key : {KeyLeft, KeyRight, KeySelect, KeyBack, KeyMenu}) Key(key);
    DeliverEvent(EventKeyRepeat, KeyDown, 0);
    DeliverEvent(EventPointerDown, 200, 300);
    DeliverEvent(EventPointerLong, 200, 300);
    EXPECT_TRUE(testHost.refreshes.empty());
    EXPECT_EQ(gameState.shopSel, 14);
}

TEST_F(ShopTest, TapsSelectAndBuyAtOnce) {
    struct TapCase {
        int x, y;
        int row;  // 0: ignored
    };
    const TapCase taps[] = {
        {200, 107, 0}, {200, 141, 0},  // the "Gun" row
        {14, 200, 0},  {441, 200, 0}, {200, 597, 0}, {470, 300, 0},  {600, 150, 0},
        {15, 142, 2},  {440, 176, 2}, {200, 177, 3}, {300, 561, 13},
    };
    for (const TapCase& t : taps) {
        SetUp();
        Buyer(1).money = 1000;
        Show();
        ClearLog();
        Tap(t.x, t.y);
        if (t.row == 0) {
            EXPECT_TRUE(testHost.refreshes.empty()) << t.x << "," << t.y;
            EXPECT_EQ(gameState.shopSel, 2);
            EXPECT_EQ(Buyer(1).money, 1000);
            continue;
        }
        EXPECT_EQ(gameState.shopSel, t.row) << t.x << "," << t.y;
        EXPECT_EQ(HighlightedRows(), std::vector<int>{t.row});
        // One unit bought, paid for.
        EXPECT_EQ(Buyer(1).money, 1000 - weaponCatalogue[t.row - 1].price) << t.x << "," << t.y;
        const int start = t.row == 2 ? 3 : t.row == 3 ? 2 : 0;
        EXPECT_EQ(Buyer(1).ammo[t.row - 1], start + 1);
        const int top = RowTop(2 < t.row ? 2 : t.row);
        const int bottom = RowTop(2 < t.row ? t.row : 2) + 35;
        EXPECT_EQ(RefreshLogText(), RefreshLine(15, top, 425, bottom - top) + panelRefresh);
    }
}

TEST_F(ShopTest, TapIsIgnoredWhenTheShopIsNotOpen) {
    Show();
    gameState.shopOpen = 0;
    Buyer(1).money = 100;
    ClearLog();
    Tap(200, 200);
    EXPECT_TRUE(testHost.refreshes.empty());
    EXPECT_EQ(Buyer(1).money, 100);
}

TEST_F(ShopTest, OkPassesTheShopToTheNextPlayer) {
    gameSettings.players = 3;
    Show();
    Key(KeyUp);
    ClearLog();
    Key(KeyOk);
    EXPECT_EQ(gameState.shopBuyer, 2);
    EXPECT_EQ(gameState.shopSel, 2);
    EXPECT_EQ(gameState.shopStart, 0);
    EXPECT_EQ(GetEventHandler(), ShopHandler);
    // Row 14 off, then the show event of the next buyer: panel and row 2.
    EXPECT_EQ(RefreshLogText(), RowRefresh(14) + panelRefresh + RowRefresh(2));
    EXPECT_EQ(HighlightedRows(), std::vector<int>{2});
    // A tap on "ОК" ends the turn at once too.
    ClearLog();
    Tap(100, 580);
    EXPECT_EQ(gameState.shopBuyer, 3);
    EXPECT_EQ(RefreshLogText(),
              RefreshLine(15, 142, 425, 455) + RowRefresh(14) + panelRefresh + RowRefresh(2));
}

TEST_F(ShopTest, ComputersBuyBeforeTheHumanGetsThePage) {
    gameSettings.players = 3;
    Buyer(1).isComputer = 1;
    Buyer(1).money = 500;
    Buyer(2).isComputer = 1;
    Buyer(2).money = 1234;
    Buyer(3).money = 77;
    std::strcpy(gameState.playerNames[2], "Вера");
    std::srand(99);
    Show();
    EXPECT_EQ(gameState.shopBuyer, 3);
    EXPECT_EQ(gameState.shopSel, 2);
    EXPECT_EQ(GetEventHandler(), ShopHandler);
    EXPECT_LE(Buyer(1).money, 9);
    EXPECT_LE(Buyer(2).money, 9);
    EXPECT_EQ(Buyer(3).money, 77);
    EXPECT_EQ(HighlightedRows(), std::vector<int>{2});
    // The panel shows the human.
    const Box name = {511, 150, 275, 70};
    const std::vector<int> shown = Pixels(name);
    FillArea(name.x, name.y, name.w, name.h, White);
    SetFont(OpenFont("LiberationSans", 42, 0), Black);
    DrawTextRect(511, 150, 289, 200, "Вера", AlignCentre);
    EXPECT_EQ(shown, Pixels(name));
    // Each computer's page is refreshed whole.
    const std::string log = RefreshLogText();
    size_t pages = 0;
    for (size_t at = log.find(RefreshLine(0, 0, 800, 600)); at != std::string::npos;
         at = log.find(RefreshLine(0, 0, 800, 600), at + 1))
        ++pages;
    EXPECT_EQ(pages, 2u);
    // The human goes on with the keys.
    Buyer(3).money = 77;
    Key(KeyOk);
    EXPECT_EQ(Buyer(3).money, 67);
}

TEST_F(ShopTest, CursorsOutOfRangeFallBackToTheFirstBuyerAndRow) {
    for (int buyer : {0, 3, 9, -5}) {
        for (int sel : {0, 1, 15, 100}) {
            SetUp();
            gameState.shopBuyer = buyer;
            gameState.shopSel = sel;
            Show();
            EXPECT_EQ(gameState.shopBuyer, 1);
            EXPECT_EQ(gameState.shopSel, 2);
            EXPECT_EQ(HighlightedRows(), std::vector<int>{2});
        }
    }
}

// --- The next round -------------------------------------------------------------

// The last buyer's "ОК" is sent to the handler directly: outside the event
// loop the battle it installs is not shown.
void LastOk() { ShopHandler(EventKeyPress, KeyOk, 0); }

TEST_F(ShopTest, LastOkStartsTheNextRoundOnANewLandscape) {
    gameSettings.players = 2;
    Buyer(1).health = 0;
    Buyer(1).destroyed = 1;
    Buyer(2).health = 64;
    Buyer(3).health = 0;  // not in the game: left alone
    Buyer(3).destroyed = 1;
    gameState.bonusCrates[0] = {300, 200};
    gameState.bonusCrates[1] = {500, 250};
    Show();
    Key(KeyUp);
    Key(KeyOk);
    ASSERT_EQ(gameState.shopBuyer, 2);
    Key(KeyUp);

    std::srand(77);
    GenerateTerrain();
    std::vector<int> landscape(gameState.surfaceY, gameState.surfaceY + TerrainColumns);
    for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 400;
    std::srand(77);
    ClearLog();
    LastOk();

    EXPECT_EQ(RefreshLogText(), RowRefresh(14));
    EXPECT_EQ(std::vector<int>(gameState.surfaceY, gameState.surfaceY + TerrainColumns), landscape);
    for (int t = 1; t <= 2; ++t) {
        EXPECT_EQ(Buyer(t).health, 100) << t;
        EXPECT_EQ(Buyer(t).destroyed, 0) << t;
    }
    EXPECT_EQ(Buyer(3).health, 0);
    EXPECT_EQ(Buyer(3).destroyed, 1);
    EXPECT_EQ(gameState.shopBuyer, 1);
    EXPECT_EQ(gameState.shopSel, 2);
    EXPECT_EQ(gameState.newRound, 1);
    EXPECT_EQ(gameState.shopStart, 1);
    EXPECT_EQ(gameState.battleActive, 1);
    EXPECT_EQ(gameState.shopOpen, 0);
    for (const BonusCrate& crate : gameState.bonusCrates) {
        EXPECT_EQ(crate.x, 0);
        EXPECT_EQ(crate.y, 0);
    }
    EXPECT_EQ(GetEventHandler(), BattleHandler);
}

TEST_F(ShopTest, OnlyComputersShopWithinOneCallAndStartTheRound) {
    gameSettings.players = 4;
    for (int t = 1; t <= 4; ++t) {
        Buyer(t).isComputer = 1;
        Buyer(t).money = 100 * t;
        Buyer(t).health = t == 2 ? 0 : 40;
    }
    std::srand(3);
    ShopHandler(EventShow, 0, 0);
    for (int t = 1; t <= 4; ++t) {
        EXPECT_LE(Buyer(t).money, 9) << t;
        EXPECT_EQ(Buyer(t).health, 100) << t;
    }
    EXPECT_EQ(gameState.shopOpen, 0);
    EXPECT_EQ(gameState.shopBuyer, 1);
    EXPECT_EQ(GetEventHandler(), BattleHandler);
}

TEST_F(ShopTest, ComputerAfterAHumanBuysOnTheNextShowAndTheRoundStarts) {
    gameSettings.players = 2;
    Buyer(2).isComputer = 1;
    Buyer(2).money = 30;
    Show();
    Key(KeyUp);
    // The human's "ОК" and the computer's show event, outside the loop.
    ShopHandler(EventKeyPress, KeyOk, 0);
    ASSERT_EQ(gameState.shopBuyer, 2);
    ASSERT_EQ(gameState.shopStart, 0);
    ShopHandler(EventShow, 0, 0);
    EXPECT_LE(Buyer(2).money, 9);
    EXPECT_EQ(gameState.shopOpen, 0);
    EXPECT_EQ(GetEventHandler(), BattleHandler);
}

}  // namespace
