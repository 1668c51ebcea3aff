// The battle's turn cycle driven through BattleHandler and the stand-in
// host: the round set-up and its random draws, keys and their clamps, weapon
// choice, the pause menu, passing the turn alone and in teams, the dead skip
// and the computers' turns.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "battle/round_end.h"
#include "battle_fixture.h"

namespace {

using BattleTurnTest = BattleTest;

TEST_F(BattleTurnTest, SetUpStartsWithResumePlayerInWeaponChoiceAndOneWindDraw) {
    gameState.resumePlayer = 2;
    gameState.controlMode = 2;
    gameState.selectedWeapon = 5;
    const int seed = SeedWhoseDraw(0, 1249);
    StartRound(seed);
    int next = std::rand();
    EXPECT_EQ(gameState.windForce, 1249 - 999);
    EXPECT_EQ(next, RandSequence(seed, 2)[1]) << "the set-up draws the wind and nothing else";
    EXPECT_EQ(gameState.currentPlayer, 2);
    EXPECT_EQ(gameState.controlMode, 1);
    EXPECT_EQ(gameState.selectedWeapon, 1);
    EXPECT_EQ(GetEventHandler(), BattleHandler);
    std::string log = RefreshLogText();
    EXPECT_EQ(CountLines(log, "FullUpdate"), 1) << log;
    EXPECT_EQ(CountLines(log, "FineUpdate"), 0) << log;
    EXPECT_EQ(log.substr(log.rfind("Partial")), "PartialUpdateBW 0 0 800 600\n");
    // The tanks stand at their spread columns.
    EXPECT_EQ(gameState.tanks[0].x, 30);
    EXPECT_EQ(gameState.tanks[1].x, 770);
}

TEST_F(BattleTurnTest, WindIsDrawnAlsoWithoutWind) {
    gameSettings.windKoef = 0;
    StartRound(33);
    int next = std::rand();
    EXPECT_EQ(gameState.windForce, 0);
    EXPECT_EQ(next, RandSequence(33, 2)[1]);
}

TEST_F(BattleTurnTest, WindStaysInItsRange) {
    for (int seed = 1; seed <= 200; ++seed) {
        std::srand(seed);
        DrawNewWind();
        ASSERT_GE(gameState.windForce, -999);
        ASSERT_LE(gameState.windForce, 998);
    }
}

// One draw: the factor times (rand() mod 1998 - 999), worked out by hand
// for the remainders at the ends and in the middle.
TEST_F(BattleTurnTest, WindIsTheFactorTimesTheDrawLess999) {
    const struct {
        int factor, residue, wind;
    } cases[] = {
        {1, 0, -999},   {1, 1, -998},    {1, 998, -1},  {1, 999, 0},     {1, 1000, 1},     {1, 1249, 250},
        {1, 1997, 998}, {2, 1997, 1996}, {3, 0, -2997}, {5, 1249, 1250}, {-1, 1249, -250},
    };
    for (const auto& c : cases) {
        gameSettings.windKoef = c.factor;
        std::srand(SeedWhoseDraw(0, c.residue));
        DrawNewWind();
        EXPECT_EQ(gameState.windForce, c.wind) << "factor " << c.factor << ", remainder " << c.residue;
    }
}

// A hand-edited wind factor: the product is the factor times the draw
// wherever that fits in an int, and the largest wind of the draw's sign
// where it does not (UBSan stops the test on an overflowing product).
TEST_F(BattleTurnTest, HandEditedWindFactorCannotOverflow) {
    gameSettings.windKoef = 2000000000;
    const struct {
        int residue, wind;
    } cases[] = {
        {999, 0},                             // 2e9 x 0
        {1000, 2000000000},                   // 2e9 x 1 fits
        {998, -2000000000},                   // 2e9 x -1 fits
        {1001, INT_MAX},    {1997, INT_MAX},  // 2e9 x 2 and x 998 do not
        {997, -INT_MAX},    {0, -INT_MAX},    // nor 2e9 x -2 and x -999
    };
    for (const auto& c : cases) {
        std::srand(SeedWhoseDraw(0, c.residue));
        DrawNewWind();
        EXPECT_EQ(gameState.windForce, c.wind) << "remainder " << c.residue;
    }
}

// The set-up clears newRound, so a second show event redraws the round
// instead of setting it up again: no new wind, no new drop.
TEST_F(BattleTurnTest, SecondShowEventOnlyRedraws) {
    StartRound(8);
    EXPECT_EQ(gameState.newRound, 0);
    int wind = gameState.windForce;
    std::srand(99);
    ClearLog();
    DeliverEvent(EventShow, 0, 0);
    int next = std::rand();
    EXPECT_EQ(next, RandSequence(99, 1)[0]) << "the redraw draws nothing";
    EXPECT_EQ(gameState.windForce, wind);
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 0 0 800 600\n");
}

TEST_F(BattleTurnTest, AngleAndPowerKeysClamp) {
    const struct {
        int event, key, angle, power;
        int wantAngle, wantPower;
    } cases[] = {
        {EventKeyPress, KeyLeft, 90, 150, 91, 150},    {EventKeyPress, KeyLeft, 180, 150, 180, 150},
        {EventKeyPress, KeyRight, 1, 150, 0, 150},     {EventKeyPress, KeyRight, 0, 150, 0, 150},
        {EventKeyPress, KeyUp, 90, 985, 90, 990},      {EventKeyPress, KeyUp, 90, 150, 90, 160},
        {EventKeyPress, KeyDown, 90, 15, 90, 10},      {EventKeyPress, KeyDown, 90, 150, 90, 140},
        {EventKeyRepeat, KeyLeft, 175, 150, 180, 150}, {EventKeyRepeat, KeyLeft, 90, 150, 100, 150},
        {EventKeyRepeat, KeyRight, 5, 150, 0, 150},    {EventKeyRepeat, KeyRight, 90, 150, 80, 150},
        {EventKeyRepeat, KeyUp, 90, 950, 90, 990},     {EventKeyRepeat, KeyUp, 90, 150, 90, 250},
        {EventKeyRepeat, KeyDown, 90, 20, 90, 10},     {EventKeyRepeat, KeyDown, 90, 150, 90, 50},
        {EventKeyRepeat, KeyOk, 90, 150, 90, 150},     {EventKeyPress, 99, 90, 150, 90, 150},
    };
    StartAiming();
    for (const auto& c : cases) {
        Tank& tank = gameState.tanks[0];
        tank.angle = c.angle;
        tank.power = c.power;
        DeliverEvent(c.event, c.key, 0);
        EXPECT_EQ(tank.angle, c.wantAngle) << c.event << " " << c.key << " from " << c.angle;
        EXPECT_EQ(tank.power, c.wantPower) << c.event << " " << c.key << " from " << c.power;
    }
}

TEST_F(BattleTurnTest, AimingKeysDoNothingWhileChoosingAWeapon) {
    StartRound();
    Tank& tank = gameState.tanks[0];
    for (int key : {KeyUp, KeyDown}) Key(key);
    for (int key : {KeyLeft, KeyRight, KeyUp, KeyDown}) Repeat(key);
    EXPECT_EQ(tank.angle, 90);
    EXPECT_EQ(tank.power, 150);
    EXPECT_EQ(gameState.selectedWeapon, 1);
}

TEST_F(BattleTurnTest, KeyRefreshes) {
    StartRound();
    ClearLog();
    Key(KeyRight);  // next weapon
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 2 17 453 32\n");
    ClearLog();
    Key(KeyOk);  // the choice ends
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 0 0 455 50\n");
    EXPECT_EQ(gameState.controlMode, 2);
    ClearLog();
    Key(KeyUp);
    Repeat(KeyDown);
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 555 1 50 30\nPartialUpdateBW 555 1 50 30\n");
    // An angle key refreshes the tank with the gauge and angle cells: for a
    // tank at column 30 from column 15, 541 wide, rows 2 down to its row.
    const std::string aim = "PartialUpdateBW 15 2 541 " + std::to_string(gameState.tanks[0].y) + "\n";
    ClearLog();
    Key(KeyLeft);
    Repeat(KeyRight);
    EXPECT_EQ(RefreshLogText(), aim + aim);
}

TEST_F(BattleTurnTest, WeaponChoiceSkipsEmptyWeaponsAndWraps) {
    // Starting stock: Gun unlimited, Barrell 3, Grenade 2, the rest 0.
    const struct {
        int last;  // ammo of weapon 13
        int from, key, want;
    } cases[] = {
        {0, 1, KeyRight, 2}, {0, 2, KeyRight, 3},  {0, 3, KeyRight, 1},  // past the empty ones to 1
        {0, 1, KeyLeft, 3},                                              // the highest with ammunition
        {1, 1, KeyLeft, 13}, {1, 13, KeyRight, 1}, {1, 3, KeyRight, 13}, {0, 2, KeyLeft, 1},
    };
    for (const auto& c : cases) {
        Restart();
        gameState.tanks[0].ammo[12] = c.last;
        StartRound();
        gameState.selectedWeapon = c.from;
        Key(c.key);
        EXPECT_EQ(gameState.selectedWeapon, c.want) << "from " << c.from << " key " << c.key;
    }
}

// Only a hand-edited save could leave a tank with nothing at all; the search
// is bounded and keeps the selection.
TEST_F(BattleTurnTest, WeaponSearchWithNothingToFireKeepsTheSelection) {
    StartRound();
    for (int& count : gameState.tanks[0].ammo) count = 0;
    Key(KeyRight);
    EXPECT_EQ(gameState.selectedWeapon, 1);
    gameState.tanks[0].ammo[4] = 7;
    gameState.selectedWeapon = 5;
    Key(KeyLeft);
    EXPECT_EQ(gameState.selectedWeapon, 5) << "the only weapon with ammunition is found again";
}

TEST_F(BattleTurnTest, PauseKeysOpenThePauseMenu) {
    for (int key : {KeyBack, KeyMenu, KeyHome, KeyPower}) {
        Restart();
        gameState.resumeMode = 7;
        StartAiming();
        Key(key);
        EXPECT_EQ(GetEventHandler(), PauseHandler) << key;
        EXPECT_EQ(gameState.resumePlayer, 1);
        EXPECT_EQ(gameState.resumeMode, 2);
        EXPECT_EQ(gameState.battleActive, 0);
        EXPECT_EQ(gameState.pauseOpen, 1);
    }
}

TEST_F(BattleTurnTest, OpenArrowsRefuseFireAndPause) {
    StartAiming();
    gameState.touchArrows = 1;
    Key(KeyOk);
    Key(KeySelect);
    Key(KeyBack);
    EXPECT_EQ(gameState.currentPlayer, 1);
    EXPECT_EQ(GetEventHandler(), BattleHandler);
    EXPECT_EQ(gameState.battleActive, 1);
    gameState.touchArrows = 0;
    Key(KeySelect);  // fires
    EXPECT_EQ(gameState.currentPlayer, 2);
}

TEST_F(BattleTurnTest, HumanShotPassesTheTurnWithANewWind) {
    StartRound(3);
    Key(KeyOk);
    Key(KeyRight);
    gameState.selectedWeapon = 2;  // a Barrell
    std::srand(SeedWhoseDraw(0, 1997));
    ClearLog();
    Key(KeyOk);
    EXPECT_EQ(gameState.currentPlayer, 2);
    EXPECT_EQ(gameState.controlMode, 1);
    EXPECT_EQ(gameState.selectedWeapon, 1);
    EXPECT_EQ(gameState.tanks[0].ammo[1], 2) << "one Barrell spent";
    EXPECT_EQ(gameState.windForce, 998) << "the first draw after the shot";
    std::string log = RefreshLogText();
    EXPECT_EQ(log.substr(log.rfind("Partial")), "PartialUpdateBW 0 0 800 600\n");
}

TEST_F(BattleTurnTest, PassingWithoutTeamsGoesRoundAndSkipsTheDead) {
    const struct {
        int players, dead, from, want;
    } cases[] = {
        {3, 0, 1, 2}, {3, 0, 3, 1}, {3, 2, 1, 3}, {3, 1, 3, 2}, {4, 3, 2, 4}, {2, 0, 2, 1},
    };
    for (const auto& c : cases) {
        Restart();
        Sides(std::vector<int>(c.players, 0));
        if (c.dead) gameState.tanks[c.dead - 1].health = 0;
        gameState.currentPlayer = c.from;
        PassTurn(false);
        EXPECT_EQ(gameState.currentPlayer, c.want)
            << c.players << " players, " << c.dead << " dead, from " << c.from;
    }
}

// The team order, worked out by hand from the rule: the sides fire by
// turns; the next tank is the first living one of the other side that has
// not fired in its side's cycle, searching round from the tank after the
// shooter; a side whose living members have all fired starts a new cycle.
// Dead tanks take no turn and do not hold up their side's cycle.  Where the
// seats do not alternate, a search that started at tank 1 instead of the
// tank after the shooter would give another order: after 1, 2, 4 and 3 of
// human, computer, computer, human the turn would go to 1, not 4.
TEST_F(BattleTurnTest, TeamOrderAlternatesSidesAndCyclesEachSide) {
    const struct {
        const char* what;
        std::vector<int> computers;  // per tank, 1 for a computer
        std::vector<int> dead;       // TankIds out from the start
        std::vector<int> order;
    } cases[] = {
        {"humans 1, 2 against 3, 4, 5", {0, 0, 1, 1, 1}, {}, {1, 3, 2, 4, 1, 5, 2, 3, 1, 4}},
        {"humans 1, 2 against 3, 4, the help's example", {0, 0, 1, 1}, {}, {1, 3, 2, 4, 1, 3, 2, 4}},
        {"human, computer, computer, human", {0, 1, 1, 0}, {}, {1, 2, 4, 3, 4, 2, 1, 3, 4, 2}},
        {"computer 5 dead", {1, 0, 0, 1, 1, 0}, {5}, {1, 2, 4, 6, 1, 3, 4, 6, 1, 2}},
        {"human 4 dead", {1, 1, 0, 0, 0, 1}, {4}, {1, 3, 6, 5, 2, 3, 6, 5, 1, 3}},
        {"a dead member of each side that never fired",
         {0, 1, 0, 0, 1, 1},
         {3, 6},
         {1, 2, 4, 5, 1, 2, 4, 5, 1, 2}},
    };
    for (const auto& c : cases) {
        Restart();
        gameSettings.commandBattles = 1;
        Sides(c.computers);
        for (int id : c.dead) TankOf(id).health = 0;
        gameState.currentPlayer = 1;
        gameState.battleActive = 1;
        std::vector<int> order;
        for (size_t turn = 0; turn < c.order.size() && gameState.battleActive == 1; ++turn) {
            TankId shooter = gameState.currentPlayer;
            order.push_back(shooter);
            KeepTeamRotation(shooter);
            PassTurn(TankOf(shooter).isComputer == 1);
        }
        EXPECT_EQ(order, c.order) << c.what;
        EXPECT_EQ(gameState.battleActive, 1) << c.what << ": the round ended";
    }
}

// The same order through the handler: the human's shot hands over to a
// computer, whose turn runs on the show event that follows within the same
// delivery, and the next human is to move.
TEST_F(BattleTurnTest, TeamBattleThroughTheHandler) {
    gameSettings.commandBattles = 1;
    Sides({0, 0, 1, 1, 1});
    StartRound();
    std::vector<int> humans = {gameState.currentPlayer};
    for (int shot = 0; shot < 4; ++shot) {
        Key(KeyOk);
        Key(KeyOk);
        humans.push_back(gameState.currentPlayer);
        EXPECT_EQ(GetEventHandler(), BattleHandler);
        EXPECT_EQ(gameState.controlMode, 1);
    }
    EXPECT_EQ(humans, (std::vector<int>{1, 2, 1, 2, 1}));
}

// A team battle of four left for a saved game of two, which is then
// abandoned: the next team battle of the four starts every side's cycle
// afresh, whoever had fired in the battle that was left.
TEST_F(BattleTurnTest, LoadingASmallerGameLeavesNoTurnForTheNextTeamBattle) {
    Sides({0, 0, 1, 1});
    gameSettings.players = 2;
    SaveGame();
    gameSettings.players = 4;
    gameSettings.commandBattles = 1;
    StartAiming();
    Key(KeyOk);  // tank 1 fires, then computer 3
    ASSERT_EQ(gameState.currentPlayer, 2);
    Key(KeyBack);
    for (int key : {KeyDown, KeyDown, KeyOk}) Key(key);  // "Загрузить"
    ASSERT_EQ(gameSettings.players, 2);
    ASSERT_EQ(GetEventHandler(), BattleHandler);
    Key(KeyBack);
    for (int key : {KeyUp, KeyOk}) Key(key);  // "Выйти в меню"
    ASSERT_EQ(GetEventHandler(), MainMenuHandler);

    gameSettings.players = 4;
    gameSettings.commandBattles = 1;
    StartRound();
    ClearLog();
    Key(KeyOk);
    Key(KeyOk);
    EXPECT_EQ(ThinkingTanks(), (std::vector<int>{3}));
    EXPECT_EQ(gameState.currentPlayer, 2);
}

// Humans 1 and 3 against computers 2 and 4: the search for the other side
// finds no tank that is alive and has not fired, and the shooter's side wins.
TEST_F(BattleTurnTest, TeamSearchWithoutAnOpponentGivesTheShootersSideTheRound) {
    const struct {
        const char* what;
        int health[4], hasMoved[4];
        TankId shooter;
        bool computerShot;
        int humanWins, compWins;
    } cases[] = {
        {"a human's shot, both computers dead", {100, 0, 100, 0}, {0, 0, 0, 0}, 1, false, 1, 0},
        {"a computer's shot, both humans have fired", {100, 100, 100, 100}, {1, 0, 1, 0}, 2, true, 0, 1},
    };
    for (const auto& c : cases) {
        Restart();
        gameSettings.commandBattles = 1;
        Sides({0, 1, 0, 1});
        for (int i = 0; i < 4; ++i) {
            gameState.tanks[i].health = c.health[i];
            gameState.tanks[i].hasMoved = c.hasMoved[i];
        }
        gameState.currentPlayer = c.shooter;
        PassTurn(c.computerShot);
        EXPECT_EQ(GetEventHandler(), RoundOverHandler) << c.what;
        EXPECT_EQ(gameState.humanWins, c.humanWins) << c.what;
        EXPECT_EQ(gameState.compWins, c.compWins) << c.what;
    }
}

TEST_F(BattleTurnTest, DeadSkipWithNoLivingTankIsADraw) {
    Sides({0, 0, 0});
    for (Tank& tank : gameState.tanks) tank.health = 0;
    gameState.currentPlayer = 2;
    EXPECT_FALSE(SkipDeadTanks());
    EXPECT_EQ(GetEventHandler(), RoundOverHandler);
    EXPECT_EQ(gameState.battleActive, 0);
    for (const Tank& tank : gameState.tanks) {
        EXPECT_EQ(tank.wins, 0);
        EXPECT_EQ(tank.money, 0);
    }
    EXPECT_FALSE(FileExists(DataDirectory() + "/vorlix.personal")) << "a draw writes no statistics";
}

// A dead computer whose turn comes up passes at once through the turn
// passing, with its wind draw, where the dead skip would draw nothing.
TEST_F(BattleTurnTest, DeadComputerPassesWithAWindDraw) {
    // The set-up draws the first wind, the dead computer's passing the
    // second: a seed whose second draw gives 250.
    Sides({0, 1, 0});
    gameState.tanks[1].health = 0;
    gameState.resumePlayer = 2;
    int seed = SeedWhoseDraw(1, 1249);
    StartRound(seed);
    int next = std::rand();
    EXPECT_EQ(gameState.currentPlayer, 3);
    EXPECT_EQ(gameState.windForce, 250);
    EXPECT_EQ(next, RandSequence(seed, 3)[2]);

    // A dead human is skipped without a draw: the set-up's is the wind.
    Restart();
    Sides({0, 0, 0});
    gameState.tanks[1].health = 0;
    gameState.resumePlayer = 2;
    seed = SeedWhoseDraw(0, 1249);
    StartRound(seed);
    next = std::rand();
    EXPECT_EQ(gameState.currentPlayer, 3);
    EXPECT_EQ(gameState.windForce, 250);
    EXPECT_EQ(next, RandSequence(seed, 2)[1]);
}

TEST_F(BattleTurnTest, ComputerThatHasMovedInItsCyclePassesAtOnce) {
    gameSettings.commandBattles = 1;
    Sides({1, 0, 1, 0});
    gameState.tanks[0].hasMoved = 1;
    StartRound(SeedWhoseDraw(1, 0));
    EXPECT_EQ(gameState.currentPlayer, 2) << "passes from 1 to the first human";
    EXPECT_EQ(gameState.tanks[0].power, 150) << "it did not aim";
    EXPECT_EQ(gameState.windForce, -999) << "the passing's draw, the second";
}

// Only computers, all dead (a state play never reaches): the call ends in a
// draw instead of passing for ever.
TEST_F(BattleTurnTest, OnlyDeadComputersEndInADraw) {
    for (int teams : {0, 1}) {
        Restart();
        gameSettings.commandBattles = teams;
        Sides({1, 1, 1});
        for (Tank& tank : gameState.tanks) tank.health = 0;
        StartRound();
        EXPECT_EQ(GetEventHandler(), RoundOverHandler) << teams;
        EXPECT_EQ(gameState.battleActive, 0);
    }
}

// A computer's turn: the weapon is drawn among 1..11 until one with
// ammunition comes up; the selection of the humans stays.
TEST_F(BattleTurnTest, ComputerTurnDrawsAWeaponWithAmmunition) {
    for (int seed : {12, 13, 14, 15, 16, 17}) {
        Restart();
        Sides({1, 0});
        Tank& computer = gameState.tanks[0];
        for (int w = 1; w < 13; ++w) computer.ammo[w] = 0;
        computer.ammo[1] = 5;   // Barrell
        computer.ammo[11] = 5;  // Tachion canon: never drawn by a computer
        StartRound(seed);
        std::vector<int> draws = RandSequence(seed, 200);
        size_t used = 1;  // the set-up's wind
        int w;
        do w = draws[used++] % 11 + 1;
        while (w != 1 && w != 2);
        EXPECT_EQ(computer.ammo[1], w == 2 ? 4 : 5) << seed;
        EXPECT_EQ(computer.ammo[11], 5);
        EXPECT_EQ(gameState.currentPlayer, 2);
        EXPECT_EQ(gameState.selectedWeapon, 1);
        EXPECT_EQ(gameState.controlMode, 1);
    }
}

TEST_F(BattleTurnTest, ComputerTurnRefreshes) {
    Sides({0, 1});
    StartAiming();
    const Tank computer = gameState.tanks[1];  // where it stands when its turn begins
    ClearLog();
    Key(KeyOk);  // the human fires; the computer's turn follows
    std::string log = RefreshLogText();
    std::string mark = "PartialUpdateBW 0 0 800 600\nPartialUpdateBW " + std::to_string(computer.x - 5) +
                       " " + std::to_string(computer.y - 50) + " 60 60\nPartialUpdateBW 0 0 800 50\n";
    EXPECT_NE(log.find(mark), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.rfind("Partial")), "PartialUpdateBW 0 0 800 600\n");
    EXPECT_EQ(gameState.currentPlayer, 1);
    // The "?" is erased again.
    for (int y = std::max(computer.y - 50, 80); y < computer.y - 22; ++y)
        for (int x = computer.x - 5; x < computer.x + 15; ++x)
            ASSERT_EQ(ReadPixel(x, y), 255) << x << "," << y;
}

// The "?" stands over the computer's tank while it aims, and is gone at the
// refresh of its box.
TEST_F(BattleTurnTest, QuestionMarkWhileTheComputerAims) {
    Sides({0, 1});
    StartAiming();
    ClearLog();
    testHost.keepSnapshots = true;
    Key(KeyOk);
    const Tank& computer = gameState.tanks[1];
    ASSERT_GE(testHost.snapshots.size(), 2u);
    size_t mark = 0;
    while (mark < testHost.snapshots.size() && !(testHost.snapshots[mark].refresh.x == computer.x - 5 &&
                                                 testHost.snapshots[mark].refresh.w == 60))
        ++mark;
    ASSERT_LT(mark, testHost.snapshots.size());
    ASSERT_GE(mark, 1u);
    auto darkInBox = [&](const std::vector<std::uint8_t>& screen) {
        int dark = 0;
        for (int y = computer.y - 50; y < computer.y - 22; ++y)
            for (int x = computer.x - 5; x < computer.x + 15; ++x) dark += Pixel(screen, x, y) == 0;
        return dark;
    };
    const RefreshSnapshot& drawn = testHost.snapshots[mark - 1];
    EXPECT_EQ(drawn.refresh.w, 800);
    EXPECT_EQ(drawn.refresh.h, 600);
    EXPECT_GT(darkInBox(drawn.screen), 20) << "the \"?\" is drawn";
    EXPECT_EQ(darkInBox(testHost.snapshots[mark].screen), 0) << "and erased";
}

TEST_F(BattleTurnTest, RoundStartingWithAComputerRunsItsTurnAfterTheSetUp) {
    Sides({1, 0});
    StartRound();
    EXPECT_EQ(gameState.currentPlayer, 2);
    EXPECT_EQ(ThinkingTanks(), (std::vector<int>{1}));
    EXPECT_EQ(GetEventHandler(), BattleHandler);
}

// A human against two computers: after the human's shot both computer
// turns run within the same delivery and the human is to move again.
TEST_F(BattleTurnTest, BothComputerTurnsRunAfterTheHumansShot) {
    Sides({0, 1, 1});
    StartAiming();
    ClearLog();
    Key(KeyOk);
    EXPECT_EQ(gameState.currentPlayer, 1);
    std::string log = RefreshLogText();
    EXPECT_EQ(ThinkingTanks(), (std::vector<int>{2, 3})) << log;
    EXPECT_EQ(gameState.controlMode, 1);
}

// Three tanks; tank 1's shot destroys tank 2 and itself: no result yet, tank
// 3 gets the turn and wins after its own shot, whatever it hits.
TEST_F(BattleTurnTest, SurvivorOfASelfDestructionWinsAfterItsOwnShot) {
    Sides({0, 0, 0});
    StartAiming();
    // What the handler does after the shot that left them so.
    gameState.tanks[0].health = 0;
    gameState.tanks[1].health = 0;
    EXPECT_FALSE(TestsAfterHumanShot(1));
    PassTurn(false);
    EXPECT_EQ(GetEventHandler(), BattleHandler);
    EXPECT_EQ(gameState.currentPlayer, 3);
    EXPECT_EQ(gameState.tanks[0].wins, 0);
    Key(KeyOk);
    Key(KeyOk);
    EXPECT_EQ(GetEventHandler(), RoundOverHandler);
    EXPECT_EQ(gameState.tanks[2].wins, 1);
    EXPECT_EQ(gameState.tanks[2].money, 50);
}

// A human to move in a team battle with no living computer: the humans win
// before the event is handled.
TEST_F(BattleTurnTest, TeamBattleWithoutComputersEndsAtTheNextCall) {
    gameSettings.commandBattles = 1;
    Sides({0, 1, 0});
    StartRound();
    gameState.tanks[1].health = 0;
    Key(KeyUp);
    EXPECT_EQ(GetEventHandler(), RoundOverHandler);
    EXPECT_EQ(gameState.humanWins, 1);
}

// An event that arrives while a computer is to move first runs its turn,
// then is handled for the human who follows.
TEST_F(BattleTurnTest, EventWhileAComputerIsToMoveIsHandledForTheNextHuman) {
    Sides({0, 1, 0});
    StartRound();
    gameState.currentPlayer = 2;
    ClearLog();
    Key(KeyRight);
    std::string log = RefreshLogText();
    EXPECT_EQ(ThinkingTanks(), (std::vector<int>{2}));
    EXPECT_EQ(CountLines(log, "PartialUpdateBW 0 0 800 600\n"), 2) << "no redraw first: " << log;
    EXPECT_EQ(gameState.currentPlayer, 3);
    EXPECT_EQ(gameState.selectedWeapon, 2);
}

// When the dead skip comes to a computer, its turn is put onto the next
// show event and the event is not handled for anyone.
TEST_F(BattleTurnTest, DeadSkipToAComputerDefersItsTurnAndDropsTheEvent) {
    Sides({0, 1, 0});
    StartRound();
    gameState.tanks[0].health = 0;
    ClearLog();
    Key(KeyRight);
    std::string log = RefreshLogText();
    // The redraw of the show event, the "?" and the next human's screen.
    EXPECT_EQ(CountLines(log, "PartialUpdateBW 0 0 800 600\n"), 3) << log;
    EXPECT_EQ(ThinkingTanks(), (std::vector<int>{2}));
    EXPECT_EQ(gameState.currentPlayer, 3);
    EXPECT_EQ(gameState.selectedWeapon, 1);
    EXPECT_EQ(gameState.newRound, 0);
}

TEST_F(BattleTurnTest, CurrentPlayerOutOfRangeFallsBackToTankOne) {
    gameState.resumePlayer = 9;
    StartRound();
    EXPECT_EQ(gameState.currentPlayer, 1);
    gameState.currentPlayer = -3;
    Key(KeyOk);
    EXPECT_EQ(gameState.currentPlayer, 1);
}

}  // namespace
