// The pause menu over a real battle through the headless host: opened with
// the back key, drawn over the battle picture, and each way out of it.
#include <gtest/gtest.h>

#include "support/screen_fixture.h"

namespace {

// From the main menu into a battle of two humans, then the pause key.
const std::string toBattle = std::string(toSetup) + "key 18\nkey 18\nkey 10\n";
// One more key 8 on top of toBattle, so a run of toPause repeats the battle's run exactly up to
// that key.
const std::string toPause = toBattle + "key 8\n";

class PauseFlowTest : public ScreenTest {
  protected:
    // A fatal failure here makes gtest skip the test body, so no test goes on with keys meant for
    // a menu that did not open.
    void SetUp() override {
        ScreenTest::SetUp();
        Json json = StateAfter(toPause);
        ASSERT_EQ(json["handler"].text, "PauseHandler") << "the battle's back key opens the pause menu";
    }
    // The item `item` chosen with the keys.
    static std::string Choose(int item) { return Keys(18, item - 1) + "key 10\n"; }
};

TEST_F(PauseFlowTest, OpensOverTheBattleWithTwoRefreshes) {
    // The menu's own refreshes are what is left of the longer log once the battle's log is cut
    // from its front. The prefix check must pass first, or the cut would fall in the wrong place.
    std::string battleLog = RefreshesOf(toBattle);
    std::string log = RefreshesOf(toPause);
    ASSERT_EQ(log.substr(0, battleLog.size()), battleLog);
    EXPECT_EQ(log.substr(battleLog.size()),
              "PartialUpdateBW 650 55 150 156\nPartialUpdateBW 655 58 140 25\n");
    Json json = StateAfter(toPause);
    EXPECT_EQ(json["state"]["pauseOpen"].Int(), 1);
    EXPECT_EQ(json["state"]["battleActive"].Int(), 0);
    EXPECT_EQ(json["state"]["pauseSel"].Int(), 1);

    GreyImage battle = ShotAfter(toBattle, "battle.png");
    GreyImage paused = ShotAfter(toPause, "paused.png");
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // The box covers x 650..799 and y 55..210; outside it the two pictures must agree
            // pixel for pixel.
            if (InBox(x, y, 650, 55, 150, 156)) continue;
            ASSERT_EQ(paused.At(x, y), battle.At(x, y)) << "the battle changed at " << x << "," << y;
        }
    for (int x = 650; x < 800; ++x) {
        EXPECT_EQ(paused.At(x, 55), 0) << x;
        EXPECT_EQ(paused.At(x, 210), 0) << x;
    }
    for (int y = 55; y <= 210; ++y) {
        EXPECT_EQ(paused.At(650, y), 0) << y;
        EXPECT_EQ(paused.At(799, y), 0) << y;
    }
    for (int y = 56; y < 210; ++y) {
        // Column 652 lies between the outline and the bar, so it stays white. Column 656 is inside
        // the bar but left of the text, so it is black on the bar's rows 58..82 alone.
        EXPECT_EQ(paused.At(652, y), 255) << y;
        EXPECT_EQ(paused.At(656, y), y >= 58 && y <= 82 ? 0 : 255) << y;  // the bar on "FullUpdate"
    }
}

TEST_F(PauseFlowTest, BarMovesAndWraps) {
    Json json = StateAfter(toPause + "key 17\n");
    EXPECT_EQ(json["state"]["pauseSel"].Int(), 6);  // up on "FullUpdate": "Выйти в меню"
    std::string opened = RefreshesOf(toPause);
    // One refresh covers the old and the new row and all rows between. From item 1 to item 6 that
    // is 6 * 25 = 150 high, back again the same, and from 1 to 2 it is 50.
    std::string log = RefreshesOf(toPause + "key 17\nkey 18\nkey 18\n");
    EXPECT_EQ(
        log.substr(opened.size()),
        "PartialUpdateBW 655 58 140 150\nPartialUpdateBW 655 58 140 150\nPartialUpdateBW 655 58 140 50\n");
}

TEST_F(PauseFlowTest, ResumeKeepsTheBattleWhereItWas) {
    // Into aiming, a few angle and power steps, then the menu and "Вернуться".
    std::string aimed = toBattle + "key 10\nkey 19\nkey 19\nkey 17\n";
    Json before = StateAfter(aimed);
    // Choose counts its steps from item 1, so it works only on a menu whose cursor is there: four
    // downs and OK for item 5.
    Json json = StateAfter(aimed + "key 8\n" + Choose(5));
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    EXPECT_EQ(json["state"]["pauseOpen"].Int(), 0);
    EXPECT_EQ(json["state"]["battleActive"].Int(), 1);
    EXPECT_EQ(json["state"]["pauseSel"].Int(), 1);
    for (const char* field : {"currentPlayer", "controlMode", "windForce", "selectedWeapon"})
        EXPECT_EQ(json["state"][field].Int(), before["state"][field].Int()) << field;
    for (int i = 0; i < 2; ++i)
        for (const char* field : {"x", "y", "angle", "power", "health"})
            EXPECT_EQ(json["tanks"][i][field].Int(), before["tanks"][i][field].Int()) << i << " " << field;
    // Every 50th column is enough of a sample to notice a landscape that was made anew.
    for (int c = 0; c < 800; c += 50) EXPECT_EQ(json["surfaceY"][c].Int(), before["surfaceY"][c].Int()) << c;
}

TEST_F(PauseFlowTest, TapsOnTheLastRowAndBelowIt) {
    Json json = StateAfter(toPause + "tap 700 207\n");
    EXPECT_EQ(json["handler"].text, "MainMenuHandler");
    json = StateAfter(toPause + "tap 700 208\n");
    EXPECT_EQ(json["handler"].text, "PauseHandler");
    EXPECT_EQ(json["state"]["pauseSel"].Int(), 1);
}

TEST_F(PauseFlowTest, SuddenDeathLeavesEveryoneOneHitPoint) {
    Json json = StateAfter(toPause + Choose(4));
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    EXPECT_EQ(json["tanks"][0]["health"].Int(), 1);
    EXPECT_EQ(json["tanks"][1]["health"].Int(), 1);
    EXPECT_EQ(json["tanks"][2]["health"].Int(), 100);  // not in the battle
}

// The aim is turned one way before the save and the other way after it, so the final angle shows
// which of the two states the load left behind.
TEST_F(PauseFlowTest, SaveThenLoadRestoresTheSavedAim) {
    std::string saved = toBattle + "key 10\nkey 19\nkey 19\nkey 19\nkey 8\n" + Choose(2);
    Json atSave = StateAfter(saved);
    EXPECT_EQ(atSave["handler"].text, "BattleHandler");
    int angle = atSave["tanks"][0]["angle"].Int();
    EXPECT_EQ(angle, 93);
    // The second Choose again starts from item 1, because leaving the menu through the save put
    // the cursor back there.
    Json json = StateAfter(saved + "key 20\nkey 20\nkey 20\nkey 20\nkey 8\n" + Choose(3));
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    EXPECT_EQ(json["tanks"][0]["angle"].Int(), angle);
    EXPECT_EQ(json["state"]["pauseOpen"].Int(), 0);
    EXPECT_EQ(json["state"]["battleActive"].Int(), 1);
    EXPECT_EQ(json["state"]["currentPlayer"].Int(), 1);  // the saved player moves first
}

TEST_F(PauseFlowTest, AbandonThenANewBattleStartsFresh) {
    // Sudden death first, so that the abandoned battle has changed the tanks.
    std::string abandoned = toPause + Choose(4) + "key 8\n" + Choose(6);
    Json left = StateAfter(abandoned);
    EXPECT_EQ(left["handler"].text, "MainMenuHandler");
    // The first key 10 acts on the main menu entry under the cursor; the other three are the same
    // keys with which toBattle goes from the setup screen into the battle.
    Json json = StateAfter(abandoned + "key 10\nkey 18\nkey 18\nkey 10\n");
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(json["tanks"][i]["health"].Int(), 100) << i;
        EXPECT_EQ(json["tanks"][i]["money"].Int(), 0) << i;
        EXPECT_EQ(json["tanks"][i]["wins"].Int(), 0) << i;
        EXPECT_EQ(json["tanks"][i]["ammo"][0].Int(), -1) << i;
        EXPECT_EQ(json["tanks"][i]["ammo"][1].Int(), 3) << i;
        EXPECT_EQ(json["tanks"][i]["ammo"][2].Int(), 2) << i;
    }
    int differing = 0;
    // Each comparison adds 0 or 1. Old and new ground may meet in some columns, so a single
    // differing column is enough.
    for (int c = 0; c < 800; ++c) differing += json["surfaceY"][c].Int() != left["surfaceY"][c].Int();
    EXPECT_GT(differing, 0) << "the new battle kept the old landscape";
}

TEST_F(PauseFlowTest, FullUpdateBlanksTheBoxAndTheBattleRedraws) {
    std::string log = RefreshesOf(toPause + Choose(1));
    std::string paused = RefreshesOf(toPause);
    std::string after = log.substr(paused.size());
    // Just the first line is pinned, since the battle adds its own refreshes after it. With no
    // newline in the log, npos + 1 wraps to 0 and the comparison fails on an empty string instead
    // of throwing.
    EXPECT_EQ(after.substr(0, after.find('\n') + 1), "FullUpdate\n") << after;
    Json json = StateAfter(toPause + Choose(1));
    EXPECT_EQ(json["handler"].text, "BattleHandler");
    // A 1 here would mean that the battle starts a new round instead of going on with this one.
    EXPECT_EQ(json["state"]["newRound"].Int(), 0);
}

}  // namespace
