// shop_flow_test.cpp - the shop through the headless host, as a player
// meets it: a round won, the banner, the page with the winner's panel,
// buying with keys and taps, a computer's purchases, the next buyer and the
// next round on a new landscape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/weapons.h"
#include "support/screen_fixture.h"

namespace {

std::string Refresh(int x, int y, int w, int h) {
    return "PartialUpdateBW " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
           std::to_string(h) + "\n";
}
std::string RowRefresh(int r) { return Refresh(15, 107 + 35 * (r - 1), 425, 35); }
const std::string panelRefresh = Refresh(451, 101, 335, 500);

// How often `part` occurs in `text`.
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class ShopFlowTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        PresetPlayers(3);
        WriteDataFile("vorlix.sav", SaveText());
    }

    // A saved game of three players on flat ground at row 400, player 1 to
    // move: player 1 a human with 25 money, alone alive; player 2 a
    // computer with 400 money and player 3 a human with 60, both out, with
    // 1 "Barrell" and no "Grenade" each.
    // Player 1's arsenal and money may be given instead.
    static std::string SaveText(const std::string& firstArsenal = "-1 3 2 0 0 0 0 0 0 0 0 0 0 ",
                                int firstMoney = 25) {
        std::string text = "3 0 2 0 1 1 ";
        for (int c = 0; c < 800; ++c) text += "400 ";
        const int money[8] = {firstMoney, 400, 60, 0, 0, 0, 0, 0};
        const int column[8] = {30, 400, 770, 0, 0, 0, 0, 0};
        for (int i = 0; i < 8; ++i) {
            text += "saved" + std::to_string(i + 1) + " ";
            text += i == 1 ? "1 " : "0 ";
            text += i == 0 ? firstArsenal : "-1 1 0 0 0 0 0 0 0 0 0 0 0 ";
            text += "45 10 " + std::string(i == 0 ? "100 " : "0 ") + std::to_string(column[i]) + " 400 0 " +
                    std::to_string(money[i]) + " 0 ";
        }
        return text;
    }

    // From the main menu: load the game, aim and fire (the other two are
    // out, so the shot wins the round), and leave the banner with a key.
    static std::string ToShop() {
        return toSetup + Keys(18, 4) + "key 10\n" + "key 10\nkey 10\n" + "key 10\n";
    }
};

TEST_F(ShopFlowTest, WinnerGetsThePageWithItsPanel) {
    const std::string log = RefreshesOf(ToShop());
    // The round's end: the banner, then the shop's first show.
    EXPECT_EQ(Occurrences(log, "PartialUpdate 0 55 800 545\n"), 1);
    EXPECT_EQ(log.substr(log.size() - (RowRefresh(2) + "FullUpdate\nFineUpdate\n").size()),
              RowRefresh(2) + "FullUpdate\nFineUpdate\n");

    Json json = StateAfter(ToShop());
    EXPECT_EQ(json["handler"].text, "ShopHandler");
    EXPECT_EQ(json["state"]["shopOpen"].Int(), 1);
    EXPECT_EQ(json["state"]["shopBuyer"].Int(), 1);
    EXPECT_EQ(json["state"]["shopSel"].Int(), 2);
    EXPECT_EQ(json["tanks"][0]["money"].Int(), 75);  // 25 and 50 for the win
    EXPECT_EQ(json["tanks"][0]["wins"].Int(), 1);
    // Everyone starts the visit with 3 "Barrell" and 2 "Grenade".
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(json["tanks"][i]["ammo"][1].Int(), 3) << i;
        EXPECT_EQ(json["tanks"][i]["ammo"][2].Int(), 2) << i;
    }

    GreyImage page = ShotAfter(ToShop());
    ASSERT_EQ(page.width, 800);
    // The frame open at the bottom, the separators, row 2 highlighted.
    EXPECT_EQ(page.At(0, 300), 208);
    EXPECT_EQ(page.At(13, 300), 0);
    EXPECT_EQ(page.At(799, 300), 208);
    EXPECT_EQ(page.At(400, 0), 208);
    EXPECT_EQ(page.At(400, 599), 255);
    EXPECT_EQ(page.At(450, 300), 0);
    EXPECT_EQ(page.At(510, 300), 0);
    EXPECT_EQ(page.At(330, 144), 0);
    EXPECT_EQ(page.At(330, 179), 255);
    EXPECT_EQ(page.At(330, 109), 255);
}

TEST_F(ShopFlowTest, KeysAndTapsBuyThenTheComputerBuysBeforeTheNextHuman) {
    const std::string buying = ToShop() + "key 18\nkey 10\n"  // one "Grenade": 75 - 20
                               + "tap 200 150\n"              // one "Barrell": 55 - 10
                               + "tap 200 120\n";             // the "Gun" row: nothing
    Json json = StateAfter(buying);
    EXPECT_EQ(json["tanks"][0]["money"].Int(), 45);
    EXPECT_EQ(json["tanks"][0]["ammo"][1].Int(), 4);
    EXPECT_EQ(json["tanks"][0]["ammo"][2].Int(), 3);
    EXPECT_EQ(json["state"]["shopSel"].Int(), 2);

    // "ОК" by a tap: player 2, a computer, buys within the same call, and
    // player 3 gets the page with row 2 highlighted.
    const std::string passed = buying + "tap 100 580\n";
    const std::string before = RefreshesOf(buying);
    const std::string after = RefreshesOf(passed);
    ASSERT_EQ(after.substr(0, before.size()), before);
    const std::string tail = after.substr(before.size());
    EXPECT_EQ(tail.substr(0, (Refresh(15, 142, 425, 455) + RowRefresh(14)).size()),
              Refresh(15, 142, 425, 455) + RowRefresh(14));
    EXPECT_EQ(Occurrences(tail, Refresh(0, 0, 800, 600)), 1);
    EXPECT_EQ(tail.substr(tail.size() - (panelRefresh + RowRefresh(2)).size()), panelRefresh + RowRefresh(2));

    json = StateAfter(passed);
    EXPECT_EQ(json["handler"].text, "ShopHandler");
    EXPECT_EQ(json["state"]["shopBuyer"].Int(), 3);
    EXPECT_EQ(json["state"]["shopSel"].Int(), 2);
    const Json& computer = json["tanks"][1];
    EXPECT_LE(computer["money"].Int(), 9);
    // What it spent went on weapons from "Barrell" to "Nuke", at the
    // catalogue's prices (the shop's page test holds the prices themselves).
    const int start[13] = {-1, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int spent = 0;
    for (int w = WeaponBarrell; w <= WeaponNuke; ++w)
        spent += weaponCatalogue[w].price * (computer["ammo"][w].Int() - start[w]);
    EXPECT_EQ(spent, 400 - computer["money"].Int());
    EXPECT_EQ(computer["ammo"][0].Int(), -1);
    EXPECT_EQ(computer["ammo"][11].Int(), 0);
    EXPECT_EQ(computer["ammo"][12].Int(), 0);
    EXPECT_EQ(json["tanks"][2]["money"].Int(), 60);

    GreyImage page = MemoryAfter(passed);
    ASSERT_EQ(page.width, 800);
    EXPECT_EQ(page.At(330, 144), 0);
    EXPECT_EQ(page.At(330, 564), 255);
}

// A saved game whose winner holds unlimited (-1) counts of "Barrell" and
// "Napalm" besides the "Gun", no "Grenade", and 5 money: 55 with the
// winner's 50.  The shop leaves the unlimited counts, tops up the
// "Grenade", shows "..." as for the "Gun", and sells no "Napalm"; a
// "Grenade" is sold as ever.
TEST_F(ShopFlowTest, UnlimitedCountsFromASavedGameStayUnlimited) {
    WriteDataFile("vorlix.sav", SaveText("-1 -1 0 -1 0 0 0 0 0 0 0 0 0 ", 5));
    const Json atShop = StateAfter(ToShop());
    ASSERT_EQ(atShop["handler"].text, "ShopHandler");
    EXPECT_EQ(atShop["tanks"][0]["money"].Int(), 55);
    const int stock[4] = {-1, -1, 2, -1};
    for (int w = 0; w < 4; ++w) EXPECT_EQ(atShop["tanks"][0]["ammo"][w].Int(), stock[w]) << w;

    // The stock column: rows 2 and 4 as row 1, the "Gun"; row 3 a number.
    GreyImage page = ShotAfter(ToShop());
    ASSERT_EQ(page.width, 800);
    auto cell = [&page](int r) {
        std::vector<int> pixels;
        for (int y = 107 + 35 * (r - 1); y < 107 + 35 * r; ++y)
            for (int x = 451; x < 510; ++x) pixels.push_back(page.At(x, y));
        return pixels;
    };
    EXPECT_EQ(cell(2), cell(1));
    EXPECT_EQ(cell(4), cell(1));
    EXPECT_NE(cell(3), cell(1));

    // OK on "Napalm" does nothing, not even a refresh.
    const std::string atNapalm = ToShop() + "key 18\nkey 18\n";
    const std::string napalm = atNapalm + "key 10\n";
    EXPECT_EQ(RefreshesOf(napalm), RefreshesOf(atNapalm));
    const Json notSold = StateAfter(napalm);
    EXPECT_EQ(notSold["tanks"][0]["money"].Int(), 55);
    EXPECT_EQ(notSold["tanks"][0]["ammo"][3].Int(), -1);

    const Json grenade = StateAfter(napalm + "key 17\nkey 10\n");
    EXPECT_EQ(grenade["tanks"][0]["money"].Int(), 35);
    const int after[4] = {-1, -1, 3, -1};
    for (int w = 0; w < 4; ++w) EXPECT_EQ(grenade["tanks"][0]["ammo"][w].Int(), after[w]) << w;
}

TEST_F(ShopFlowTest, LastOkStartsTheNextRoundOnANewLandscape) {
    const std::string script = ToShop() + "key 17\nkey 10\n"  // player 1: "ОК"
                               + "key 17\nkey 10\n";          // player 3: "ОК"
    Json json = StateAfter(script);
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    EXPECT_EQ(json["state"]["shopOpen"].Int(), 0);
    EXPECT_EQ(json["state"]["shopStart"].Int(), 1);
    EXPECT_EQ(json["state"]["shopBuyer"].Int(), 1);
    EXPECT_EQ(json["state"]["shopSel"].Int(), 2);
    EXPECT_EQ(json["state"]["battleActive"].Int(), 1);
    EXPECT_EQ(json["state"]["currentPlayer"].Int(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(json["tanks"][i]["health"].Int(), 100) << i;
        EXPECT_EQ(json["tanks"][i]["destroyed"].Int(), 0) << i;
    }
    // A new landscape: no longer flat at row 400.
    int flat = 0;
    for (int c = 0; c < 800; ++c) flat += json["surfaceY"][c].Int() == 400;
    EXPECT_LT(flat, 100);
}

}  // namespace
