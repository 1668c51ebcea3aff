// The round end: the tests after a human's and a computer's shot, the
// results with money, wins, team counters and statistics files, the banner,
// the round-over wait and the question whether to watch the computers.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "battle/round_end.h"
#include "battle_fixture.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/screen_memory.h"

namespace {

using RoundEndTest = BattleTest;

// The draw and "Нет" tests expect files to be absent, so the data directory must hold neither of
// them when a test begins.
std::string Personal() { return DataDirectory() + "/vorlix.personal"; }
std::string Comand() { return DataDirectory() + "/vorlix.comand"; }

// A positive result code is a tank number counted from 1, so EndRound(2) pays tanks[1]. The winner
// gets 50 and one more win, and the other tank must stay at zero.
TEST_F(RoundEndTest, WinnerGetsMoneyAWinAndTheStatistics) {
    // The prize is added first and the sum is then cut at 9999: 9980 + 50 = 10030 becomes 9999,
    // 9949 + 50 meets the cap exactly, and 9948 + 50 = 9998 stays just below it.
    const struct { int money, want; } cases[] = {{0, 50}, {9980, 9999}, {9949, 9999}, {9948, 9998}};
    for (const auto& c : cases) {
        Restart();
        std::strcpy(gameState.playerNames[1], "Vasya");
        gameState.tanks[1].money = c.money;
        gameState.tanks[1].wins = 2;
        EndRound(2);
        EXPECT_EQ(gameState.tanks[1].money, c.want) << c.money;
        EXPECT_EQ(gameState.tanks[1].wins, 3);
        EXPECT_EQ(gameState.tanks[0].money, 0);
        EXPECT_EQ(gameState.tanks[0].wins, 0);
        EXPECT_EQ(std::string(gameState.stats[0].name), "Vasya");
        EXPECT_EQ(gameState.stats[0].wins, 3);
        // "Vasya 0 3" and its line end take ten characters. The last four show that another record
        // follows directly on the next line.
        EXPECT_EQ(ReadTextFile(Personal()).substr(0, 14), "Vasya 0 3\nplay");
        // A single winner raises neither team counter, yet the counters file is written all the
        // same, with both values at 0.
        EXPECT_EQ(ReadTextFile(Comand()), "COMPWINS 0\nHUMANWINS 0\n");
        EXPECT_EQ(GetEventHandler(), RoundOverHandler);
    }
}

// A team result pays 20 to each tank whose isComputer matches the winning side and raises that
// side's counter. No tank gets a win of its own.
TEST_F(RoundEndTest, TeamResultsPayEveryMemberLivingOrDead) {
    for (int code : {ResultComputers, ResultHumans}) {
        // The second pass expects compWins to be 0 although the first raised it, so the state has
        // to start afresh for each code.
        Restart();
        Sides({0, 1, 0, 1});
        // Tanks 1 and 2 fall, one from each side, so under either result the winning side has one
        // fallen and one living member to pay.
        gameState.tanks[0].health = 0;
        gameState.tanks[1].health = 0;
        gameState.tanks[2].money = 9990;
        gameState.tanks[3].money = 9990;
        EndRound(code);
        const int side = code == ResultComputers ? 1 : 0;
        for (int i = 0; i < 4; ++i) {
            const Tank& tank = gameState.tanks[i];
            int base = i >= 2 ? 9990 : 0;
            // The fallen member goes from 0 to 20. The living one reaches 9990 + 20 = 10010, which
            // is cut to 9999. The losing side keeps its base.
            int want = tank.isComputer == side ? std::min(base + 20, 9999) : base;
            EXPECT_EQ(tank.money, want) << code << " tank " << i + 1;
            EXPECT_EQ(tank.wins, 0);
        }
        EXPECT_EQ(gameState.compWins, code == ResultComputers ? 1 : 0);
        EXPECT_EQ(gameState.humanWins, code == ResultHumans ? 1 : 0);
        EXPECT_EQ(ReadTextFile(Comand()),
                  code == ResultComputers ? "COMPWINS 1\nHUMANWINS 0\n" : "COMPWINS 0\nHUMANWINS 1\n");
    }
}

// A saved game may hold any win count, and the team counters file any
// number: a counter at the largest value stays there instead of wrapping
// round to a negative count.
TEST_F(RoundEndTest, WinCountersStopAtTheLargestValue) {
    const int most = INT32_MAX;
    // The casts give the braced list a single element type, which a range-for over it needs. Code
    // 2 raises the win count of tank 2, the other two codes raise a team counter.
    for (int code : {2, static_cast<int>(ResultComputers), static_cast<int>(ResultHumans)}) {
        Restart();
        Sides({0, 1});
        // All three counters start at the limit, so whichever one the code raises has to stop
        // there, while the other two must be left as they are.
        gameState.tanks[1].wins = most;
        gameState.compWins = most;
        gameState.humanWins = most;
        EndRound(code);
        EXPECT_EQ(gameState.tanks[1].wins, most) << code;
        EXPECT_EQ(gameState.compWins, most) << code;
        EXPECT_EQ(gameState.humanWins, most) << code;
        EXPECT_EQ(ReadTextFile(Comand()), "COMPWINS 2147483647\nHUMANWINS 2147483647\n") << code;
    }
}

// Money and compWins start above zero, so the test would notice a draw that cleared them as well
// as one that raised them. The wait for a key still follows, as after a win.
TEST_F(RoundEndTest, DrawChangesNothingAndWritesNoFiles) {
    gameState.tanks[0].money = 30;
    gameState.compWins = 4;
    EndRound(ResultDraw);
    EXPECT_EQ(gameState.tanks[0].money, 30);
    EXPECT_EQ(gameState.tanks[0].wins, 0);
    EXPECT_EQ(gameState.compWins, 4);
    EXPECT_FALSE(FileExists(Personal()));
    EXPECT_FALSE(FileExists(Comand()));
    EXPECT_EQ(GetEventHandler(), RoundOverHandler);
}

// Most fields are first set to a value other than the one expected, so each such check shows that
// EndRound wrote the field and did not merely find it right.
TEST_F(RoundEndTest, RoundEndSetsTheFlagsForTheShop) {
    Sides({0, 1, 0});
    gameState.askWatchComputers = 0;
    gameState.shopStart = 0;
    gameState.newRound = 0;
    gameState.currentPlayer = 3;
    gameState.controlMode = 2;
    gameState.selectedWeapon = 4;
    gameState.shopOpen = 0;
    // This marks the tanks beyond the three players too. EndRound must clear the mark for tanks 1
    // to 3 and leave the fourth set.
    for (Tank& tank : gameState.tanks) tank.hasMoved = 1;
    gameState.bonusCrates[0] = {100, 200};
    gameState.bonusCrates[1] = {300, 250};
    EndRound(3);
    for (const BonusCrate& crate : gameState.bonusCrates) {
        EXPECT_EQ(crate.x, 0);
        EXPECT_EQ(crate.y, 0);
    }
    EXPECT_EQ(gameState.askWatchComputers, 1);
    EXPECT_EQ(gameState.shopStart, 1);
    EXPECT_EQ(gameState.newRound, 1);
    EXPECT_EQ(gameState.currentPlayer, 1);
    EXPECT_EQ(gameState.controlMode, 1);
    EXPECT_EQ(gameState.selectedWeapon, 1);
    EXPECT_EQ(gameState.battleActive, 0);
    EXPECT_EQ(gameState.shopOpen, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gameState.tanks[i].hasMoved, 0);
    EXPECT_EQ(gameState.tanks[3].hasMoved, 1) << "tanks beyond the players are left alone";
}

TEST_F(RoundEndTest, BannerOverTheBlankedField) {
    std::strcpy(gameState.playerNames[0], "Masha");
    // An all-black screen makes the blanking visible: from row 55 down everything outside the text
    // must turn white, while row 54 keeps its black.
    std::memset(screenMemory, 0, sizeof screenMemory);
    ShowRoundResult(1);
    EXPECT_EQ(RefreshLogText(), "PartialUpdate 0 55 800 545\n");
    int black = 0, grey = 0, outside = 0;
    for (int y = 55; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            int p = ReadPixel(x, y);
            // The two boxes of a winner's banner, 400 x 100 each and one above the other, together
            // cover columns 200 to 599 and rows 100 to 299.
            bool inText = x >= 200 && x < 600 && y >= 100 && y < 300;
            if (!inText && p != 255) ++outside;
            if (inText && p == 0) ++black;
            if (inText && p > 0 && p < 255) ++grey;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(black, 500);
    EXPECT_GT(grey, 50) << "the banner font has grey edges";
    EXPECT_EQ(ReadPixel(10, 54), 0) << "the panel stays";

    for (int code : {ResultDraw, ResultComputers, ResultHumans}) {
        ResetTestHost();
        ShowRoundResult(code);
        EXPECT_GT(CountBlack({200, 100, 450, 300}), 500) << code;
    }
}

// Each banner is its text in LiberationSans 60, centred: a winner's
// "Победил" over its name in two boxes 400 x 100, a team result or a draw
// in one box 450 x 300, all on the blanked field under a panel that stays.
TEST_F(RoundEndTest, BannersShowTheirTexts) {
    std::strcpy(gameState.playerNames[2], "Masha");
    const struct {
        int code;
        const char *first, *second;  // the second line of a winner's banner
    } cases[] = {
        {3, "Победил", "Masha"},
        {ResultDraw, "FATALITY! В смысле, ничья", nullptr},
        {ResultComputers, "Победила команда супермозгов", nullptr},
        {ResultHumans, "Победила команда людей", nullptr},
    };
    // Keeps the expected screens, so that they can be compared with one another at the end.
    // Without that, two codes with the same picture would go unnoticed.
    std::vector<std::vector<std::uint8_t>> banners;
    for (const auto& c : cases) {
        ResetTestHost();
        // Only the panel rows are painted grey here. The whole screen is grey before
        // ShowRoundResult runs, so the two match only if it whitens the field from row 55 down and
        // leaves the panel alone.
        FillArea(0, 0, 800, 55, 0x808080);
        SetFont(OpenFont("LiberationSans", 60, 1), 0x000000);
        if (c.second) {
            DrawTextRect(200, 100, 400, 100, c.first, AlignCentre);
            DrawTextRect(200, 200, 400, 100, c.second, AlignCentre);
        } else {
            DrawTextRect(200, 100, 450, 300, c.first, AlignCentre);
        }
        const std::vector<std::uint8_t> expected = Screen();
        ResetTestHost();
        FillArea(0, 0, 800, 600, 0x808080);
        ShowRoundResult(c.code);
        EXPECT_TRUE(Screen() == expected) << c.first;
        EXPECT_EQ(RefreshLogText(), "PartialUpdate 0 55 800 545\n") << c.first;
        banners.push_back(expected);
    }
    // The four texts are told apart.
    for (size_t i = 0; i < banners.size(); ++i)
        for (size_t j = i + 1; j < banners.size(); ++j)
            EXPECT_FALSE(banners[i] == banners[j]) << i << " " << j;
}

// Without teams the round ends when no tank other than the shooter lives. The shooter's own health
// does not count: with {0, 0} it still wins, while {0, 0, 40} goes on although a single tank is
// left. With teams, the side without living computers is looked at first, so the humans win even
// when everyone has fallen.
TEST_F(RoundEndTest, TestsAfterAHumansShot) {
    const struct {
        int teams;
        std::vector<int> sides;
        std::vector<int> health;
        int shooter;
        bool ends;
        int winner;  // a TankId, or the team counter raised: -2 computers, -3 humans
    } cases[] = {
        {0, {0, 0}, {100, 0}, 1, true, 1},
        {0, {0, 0}, {0, 0}, 1, true, 1},  // a shooter that also destroyed itself wins
        {0, {0, 0, 0}, {0, 0, 40}, 1, false, 0},
        {0, {0, 1}, {100, 0}, 1, true, 1},
        {1, {0, 1, 0, 1}, {100, 0, 0, 0}, 1, true, -3},
        {1, {0, 1, 0, 1}, {0, 0, 100, 0}, 1, true, -3},  // no computer left beats no human left
        {1, {0, 1, 0, 1}, {0, 50, 0, 0}, 1, true, -2},   // the humans destroyed themselves
        {1, {0, 1, 0, 1}, {0, 50, 100, 0}, 1, false, 0},
    };
    for (const auto& c : cases) {
        Restart();
        gameSettings.commandBattles = c.teams;
        Sides(c.sides);
        for (size_t i = 0; i < c.health.size(); ++i) gameState.tanks[i].health = c.health[i];
        EXPECT_EQ(TestsAfterHumanShot(c.shooter), c.ends);
        // The returned flag and the handler must agree: the handler for the finished round is
        // installed exactly in the cases that return true.
        EXPECT_EQ(GetEventHandler() == RoundOverHandler, c.ends);
        // The winner alone counts a win; a team result or no result, nobody.
        for (int i = 0; i < MaxPlayers; ++i)
            EXPECT_EQ(gameState.tanks[i].wins, i + 1 == c.winner ? 1 : 0) << i + 1;
        // -2 and -3 are no tank numbers, so for a team result the loop above expects a win for
        // nobody and only one of these counters moves.
        EXPECT_EQ(gameState.compWins, c.winner == -2 ? 1 : 0);
        EXPECT_EQ(gameState.humanWins, c.winner == -3 ? 1 : 0);
    }
}

// With teams, a field without living humans goes to the computers, even if they have all fallen
// too. Without teams, a shooter left alone wins before the question is considered. The question
// comes only when several computers and no human live and askWatchComputers is still set.
TEST_F(RoundEndTest, TestsAfterAComputersShot) {
    const struct {
        int teams, ask;
        std::vector<int> sides;
        std::vector<int> health;
        int shooter;
        int outcome;  // 0 none, 1 the round ended, 2 the question
        int winner;
    } cases[] = {
        {1, 1, {0, 1, 1}, {0, 100, 100}, 2, 1, -2},
        {1, 1, {0, 1, 1}, {0, 0, 0}, 2, 1, -2},
        {1, 1, {0, 1, 0, 1}, {50, 0, 0, 0}, 2, 0, 0},  // the humans win only before the next human moves
        {0, 1, {0, 1}, {0, 100}, 2, 1, 2},
        {0, 1, {0, 1, 1}, {0, 100, 0}, 2, 1, 2},
        {0, 1, {0, 1, 1}, {0, 100, 100}, 2, 2, 0},
        {0, 0, {0, 1, 1}, {0, 100, 100}, 2, 0, 0},  // already chosen to watch
        {0, 1, {0, 1, 1}, {10, 100, 100}, 2, 0, 0},
    };
    for (const auto& c : cases) {
        Restart();
        gameSettings.commandBattles = c.teams;
        gameState.askWatchComputers = c.ask;
        Sides(c.sides);
        for (size_t i = 0; i < c.health.size(); ++i) gameState.tanks[i].health = c.health[i];
        // True covers both the ended round and the opened question, so the return value alone does
        // not tell them apart. The handler does.
        EXPECT_EQ(TestsAfterComputerShot(c.shooter), c.outcome != 0);
        EXPECT_EQ(GetEventHandler() == RoundOverHandler, c.outcome == 1);
        EXPECT_EQ(GetEventHandler() == ComputersDialogHandler, c.outcome == 2);
        if (c.outcome == 2) {
            EXPECT_EQ(gameState.battleActive, 0);
            EXPECT_EQ(gameState.computersDialogOpen, 1);
            EXPECT_EQ(gameState.tanks[1].wins + gameState.compWins, 0) << "suspended, not ended";
        }
        for (int i = 0; i < MaxPlayers; ++i)
            EXPECT_EQ(gameState.tanks[i].wins, i + 1 == c.winner ? 1 : 0) << i + 1;
        EXPECT_EQ(gameState.compWins, c.winner == -2 ? 1 : 0);
        // No case here lets the humans win: with {50, 0, 0, 0} and teams, no computer lives and
        // the round still goes on after this test.
        EXPECT_EQ(gameState.humanWins, 0);
    }
}

// None of the five events in the loop ends the wait. The key press does, and it also sets both
// resume fields to 1, which is why they start at 2 and 3.
TEST_F(RoundEndTest, RoundOverWaitsForAKey) {
    gameState.resumeMode = 2;
    gameState.resumePlayer = 3;
    SetEventHandler(RoundOverHandler);
    for (int event : {EventShow, EventPointerUp, EventPointerDown, EventPointerLong, EventKeyRepeat})
        DeliverEvent(event, 10, 10);
    EXPECT_EQ(GetEventHandler(), RoundOverHandler);
    EXPECT_EQ(gameState.resumePlayer, 3);
    DeliverEvent(EventKeyPress, 17, 0);
    EXPECT_EQ(GetEventHandler(), ShopHandler);
    EXPECT_EQ(gameState.resumeMode, 1);
    EXPECT_EQ(gameState.resumePlayer, 1);
}

// Builds the moment at which the question is open: the human is out, computers 2 and 3 live, and
// the battle is suspended. Fields that an answer should change start at the opposite value, so a
// check cannot pass by chance.
class ComputersQuestionTest : public BattleTest {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because the lines below overwrite parts of the state
        // it prepares.
        BattleTest::SetUp();
        Sides({0, 1, 1});
        gameState.tanks[0].health = 0;
        gameState.tanks[0].money = 75;  // earned by its shots this round
        for (Tank& tank : gameState.tanks) tank.hasMoved = 1;
        gameState.battleActive = 0;
        gameState.computersDialogOpen = 1;
        gameState.askWatchComputers = 1;
        gameState.newRound = 0;
        gameState.resumeMode = 2;
        gameState.resumePlayer = 2;
        gameState.shopOpen = 0;
        gameState.shopStart = 0;
        gameState.bonusCrates[1] = {300, 250};
    }
    // The show event draws the question only while computersDialogOpen is set. dialogSel is not
    // touched here, so a test can choose the highlighted answer beforehand.
    void Open() {
        SetEventHandler(ComputersDialogHandler);
        DeliverEvent(EventShow, 0, 0);
    }
    // "Нет": the round is dropped and the shop comes next.
    void ExpectDropped() {
        EXPECT_EQ(GetEventHandler(), ShopHandler);
        EXPECT_EQ(gameState.resumeMode, 1);
        EXPECT_EQ(gameState.computersDialogOpen, 0);
        EXPECT_EQ(gameState.shopOpen, 1);
        // Unlike EndRound, which leaves battleActive at 0, dropping the round by "Нет" sets it
        // back to 1.
        EXPECT_EQ(gameState.battleActive, 1);
        EXPECT_EQ(gameState.newRound, 1);
        EXPECT_EQ(gameState.shopStart, 1);
        // The flag stays set, so the question can come up again in a later round.
        EXPECT_EQ(gameState.askWatchComputers, 1);
        EXPECT_EQ(gameState.resumePlayer, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(gameState.tanks[i].hasMoved, 0);
            EXPECT_EQ(gameState.tanks[i].wins, 0);
        }
        EXPECT_EQ(gameState.tanks[0].money, 75) << "the shots' income stays";
        EXPECT_EQ(gameState.tanks[1].money, 0);
        EXPECT_EQ(gameState.compWins, 0);
        EXPECT_FALSE(FileExists(Personal()));
        EXPECT_EQ(gameState.bonusCrates[1].x, 0);
        EXPECT_EQ(gameState.bonusCrates[1].y, 0);
    }
    // "Да", taken without delivering the battle's show event (the stand-in
    // effects would let the computers fight for ever).
    void ExpectWatching() {
        EXPECT_EQ(GetEventHandler(), BattleHandler);
        EXPECT_EQ(gameState.battleActive, 1);
        // The cleared flag keeps the question from returning after each further computer's shot;
        // TestsAfterAComputersShot has the same case as "already chosen to watch".
        EXPECT_EQ(gameState.askWatchComputers, 0);
        EXPECT_EQ(gameState.computersDialogOpen, 0);
        EXPECT_EQ(gameState.newRound, 0);
    }
};

TEST_F(ComputersQuestionTest, ShowDrawsTheQuestionWithTheAnswerHighlighted) {
    // 1 stands for "Да" and 2 for "Нет".
    gameState.dialogSel = 2;
    Open();
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 350 258 55 38\nPartialUpdateBW 150 100 500 220\n");
    EXPECT_EQ(ReadPixel(150, 100), 0);
    // The box starts at 150, 100 and measures 500 x 220, so its last pixel is 649, 319. The border
    // is one pixel wide, as 151, 101 is already white.
    EXPECT_EQ(ReadPixel(649, 319), 0);
    EXPECT_EQ(ReadPixel(151, 101), 255);
    // The highlight is the inverted box of "Нет": its corner pixel is black.
    EXPECT_EQ(ReadPixel(350, 258), 0);
    // The last pixel of the highlight: 350 + 55 - 1 = 404 and 258 + 38 - 1 = 295. The row above it
    // belongs to "Да" and must stay white.
    EXPECT_EQ(ReadPixel(404, 295), 0);
    EXPECT_EQ(ReadPixel(350, 257), 255);
    ResetTestHost();
    gameState.computersDialogOpen = 0;
    Open();
    EXPECT_EQ(RefreshLogText(), "") << "nothing while the question is closed";
}

TEST_F(ComputersQuestionTest, UpAndDownToggleTheAnswer) {
    Open();
    EXPECT_EQ(gameState.dialogSel, 1);
    // Either key swaps the two answers, so up from the first wraps round to the second. The three
    // keys give 2, 1 and 2.
    for (int key : {KeyUp, KeyDown, KeyDown}) {
        int before = gameState.dialogSel;
        testHost = TestHostLog{};
        DeliverEvent(EventKeyPress, key, 0);
        EXPECT_EQ(gameState.dialogSel, 3 - before);
        // One refresh covers both answer boxes, 38 rows each: 220 + 76 = 296, just past the last
        // row of "Нет".
        EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 350 220 55 76\n");
    }
    // Left and Select neither move the highlight nor answer, so "Нет" stays chosen from the loop
    // and the question stays open.
    DeliverEvent(EventKeyPress, KeyLeft, 0);
    DeliverEvent(EventKeyPress, KeySelect, 0);
    EXPECT_EQ(gameState.dialogSel, 2);
    EXPECT_EQ(GetEventHandler(), ComputersDialogHandler);
    EXPECT_EQ(ReadPixel(350, 220), 255);
    EXPECT_EQ(ReadPixel(350, 258), 0);
}

TEST_F(ComputersQuestionTest, NoByKeyKeepsItHighlightedForNextTime) {
    Open();
    DeliverEvent(EventKeyPress, KeyDown, 0);
    DeliverEvent(EventKeyPress, KeyOk, 0);
    ExpectDropped();
    EXPECT_EQ(gameState.dialogSel, 2);
}

TEST_F(ComputersQuestionTest, NoByTapGoesBackToYes) {
    Open();
    // Both rows count as "Нет", while row 297 is already outside. Column 460 is the last one that
    // answers, well to the right of the drawn highlight, which ends at 404.
    for (int y : {259, 296}) {
        // The first tap closes the question, so the second needs the fixture's state back before
        // it can be answered again.
        Restart();
        Open();
        DeliverEvent(EventPointerUp, 460, y);
        ExpectDropped();
        EXPECT_EQ(gameState.dialogSel, 1);
    }
}

TEST_F(ComputersQuestionTest, YesByKeyOrTap) {
    Open();
    ComputersDialogHandler(EventKeyPress, KeyOk, 0);
    ExpectWatching();
    EXPECT_EQ(gameState.dialogSel, 1);
    // Columns 350 and 430 are the two ends of the tap area of "Да", and row 220 is its top. One
    // pixel further out on these sides does nothing.
    for (int x : {350, 430}) {
        Restart();
        // The highlight starts on "Нет", so the later 1 shows that the tap itself moved it to
        // "Да".
        gameState.dialogSel = 2;
        Open();
        ComputersDialogHandler(EventPointerUp, x, 220);
        ExpectWatching();
        EXPECT_EQ(gameState.dialogSel, 1);
    }
}

TEST_F(ComputersQuestionTest, TapsOutsideTheAnswersDoNothing) {
    Open();
    // The first five points miss an answer by one pixel: left, right and above "Да", then right of
    // and below "Нет". The last lies inside the box but away from both answers.
    const int taps[][2] = {{349, 230}, {431, 230}, {350, 219}, {461, 270}, {400, 297}, {200, 200}};
    for (const auto& t : taps) DeliverEvent(EventPointerUp, t[0], t[1]);
    EXPECT_EQ(GetEventHandler(), ComputersDialogHandler);
    EXPECT_EQ(gameState.dialogSel, 1);
    gameState.computersDialogOpen = 0;
    // This point lies on "Да" and would answer an open question, so only the closed state can be
    // holding it back.
    DeliverEvent(EventPointerUp, 400, 230);
    EXPECT_EQ(GetEventHandler(), ComputersDialogHandler) << "taps wait for the question to be open";
}

// The whole road through the handler: without teams a computer's shot
// leaves only computers, and the question comes up.
TEST_F(ComputersQuestionTest, ComputersShotThatLeavesOnlyComputersAsks) {
    // The plain battle set-up instead of the question's.
    TearDown();
    BattleTest::SetUp();
    // Computers stand on both sides of the fallen human, so computer 1 has the first turn and
    // StartRound already carries out its shot.
    Sides({1, 0, 1});
    gameState.tanks[1].health = 0;  // the last human is out
    StartRound();
    EXPECT_EQ(GetEventHandler(), ComputersDialogHandler);
    // The question interrupts the round before the turn passes on, so the shooter is still the
    // current player.
    EXPECT_EQ(gameState.currentPlayer, 1);
    std::string log = RefreshLogText();
    // The shot refreshes the screen too, so only the last 32 characters, the length of this one
    // log line, are compared: the question must be the last thing drawn.
    EXPECT_EQ(log.substr(log.size() - 32), "PartialUpdateBW 150 100 500 220\n") << log;
}

}  // namespace
