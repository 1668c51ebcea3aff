// The battle's touch controls: the drag and tap-aim arithmetic, taps on the
// weapon bar, drags and taps on the field, and the arrow buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "battle/touch.h"
#include "battle_fixture.h"

namespace {

using TouchTest = BattleTest;

TEST(TouchArithmetic, DragDistanceAndPower) {
    const struct {
        int dx, dy;
        int distance;
        bool drag;
        int power;
    } cases[] = {
        {7, 7, 19, false, 0},    // 2 x 9.899: a tap
        {10, 0, 20, true, 10},   // the shortest drag sets the least power
        {0, -10, 20, true, 10},  // any direction
        {20, 0, 40, true, 10},   // 40 - 30 = 10
        {21, 0, 42, true, 10},   // 12 rounds down to 10
        {25, 0, 50, true, 20},   //
        {150, 0, 300, true, 270},  {-150, 0, 300, true, 270}, {509, 0, 1018, true, 980},
        {510, 0, 1020, true, 990}, {600, 0, 1200, true, 990}, {0, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        int d = DragDistance(100, 300, 100 + c.dx, 300 + c.dy);
        EXPECT_EQ(d, c.distance) << c.dx << "," << c.dy;
        EXPECT_EQ(d > 19, c.drag) << c.dx << "," << c.dy;
        if (c.drag) {
            EXPECT_EQ(DragPower(d), c.power) << c.dx << "," << c.dy;
        }
    }
}

TEST(TouchArithmetic, TapAimAngle) {
    const struct {
        int dx, dy;  // the tap relative to the tank, rows growing downward
        int angle;
    } cases[] = {
        {50, 0, 0},       // right on its row
        {0, -50, 90},     // straight above
        {-50, 0, 180},    // left on its row
        {10, -10, 45},    // the diagonals
        {-10, -10, 135},  //
        {50, 1, 0},       // below its row: flat to the side of the tap
        {-50, 1, 180},    //
        {0, 1, 0},        // straight below counts as the right side
        {0, 200, 0},      //
        {100, -1, 0},     // 0.57 degrees truncates to 0
        {-100, -1, 179},  // -0.57 + 180 truncates to 179
        {1, -100, 89},    // 89.43
        {-1, -100, 90},   // 90.57
        {30, -52, 60},    // atan(52/30) = 60.02
        {-300, -1000, 106},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TapAimAngle(400, 300, 400 + c.dx, 300 + c.dy), c.angle) << c.dx << "," << c.dy;
}

TEST_F(TouchTest, WeaponBarTaps) {
    gameState.tanks[0].ammo[12] = 1;  // Last hope
    StartRound();
    const struct {
        int x, y, want;
    } cases[] = {
        {454, 20, 13}, {455, 20, 13}, {0, 0, 1},     {34, 50, 1}, {35, 10, 2},
        {100, 51, 2},  {75, 30, 3},   {120, 30, 3},  // weapon 4 has no ammunition: the old selection stays
        {-1, 10, 3},   {40, -1, 3},   {445, 50, 13},
    };
    for (const auto& c : cases) {
        ClearLog();
        DeliverEvent(EventPointerUp, c.x, c.y);
        EXPECT_EQ(gameState.selectedWeapon, c.want) << c.x << "," << c.y;
        bool onBar = c.x >= 0 && c.x < 455 && c.y >= 0 && c.y <= 50;
        EXPECT_EQ(RefreshLogText(), onBar ? "PartialUpdateBW 0 0 455 51\n" : "") << c.x << "," << c.y;
    }
    Key(KeyOk);
    DeliverEvent(EventPointerUp, 40, 20);
    EXPECT_EQ(gameState.selectedWeapon, 13) << "the bar is off while aiming";
}

TEST_F(TouchTest, PressIsRememberedOnlyOnTheFieldWhileAiming) {
    StartRound();
    DeliverEvent(EventPointerDown, 200, 300);
    EXPECT_EQ(gameState.pointerDownX, 0) << "choosing a weapon";
    Key(KeyOk);
    DeliverEvent(EventPointerDown, 200, 50);
    EXPECT_EQ(gameState.pointerDownX, 0) << "on the panel";
    DeliverEvent(EventPointerDown, 200, 51);
    EXPECT_EQ(gameState.pointerDownX, 200);
    EXPECT_EQ(gameState.pointerDownY, 51);
}

TEST_F(TouchTest, DragSetsThePowerAndShowsTheBand) {
    StartAiming();
    DeliverEvent(EventPointerDown, 100, 300);
    ClearLog();
    DeliverEvent(EventPointerUp, 250, 300);
    EXPECT_EQ(gameState.tanks[0].power, 270);
    EXPECT_EQ(gameState.tanks[0].angle, 90);
    EXPECT_EQ(gameState.pointerX, 250);
    EXPECT_EQ(gameState.pointerY, 300);
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 0 51 800 549\nPartialUpdateBW 0 0 800 600\n");
    EXPECT_EQ(testHost.sleeps, (std::vector<long long>{300000000}));
}

// The band of a drag, shown for 0.3 s before the field is redrawn: black
// lines one pixel out from the drag on each side, white lines two out.
TEST_F(TouchTest, DragBandPixels) {
    StartAiming();
    int row = 0;
    for (int c = 90; c <= 260; ++c) row = std::max(row, gameState.surfaceY[c]);
    row = std::min(row + 10, 590);  // under the ground, where white shows
    DeliverEvent(EventPointerDown, 100, row);
    ClearLog();
    testHost.keepSnapshots = true;
    DeliverEvent(EventPointerUp, 250, row);
    std::vector<std::uint8_t> band = ScreenAt(0, 51, 800, 549);
    ASSERT_FALSE(band.empty()) << RefreshLogText();
    for (int x = 100; x <= 250; ++x) {
        EXPECT_EQ(Pixel(band, x, row - 2), 255) << x;
        EXPECT_EQ(Pixel(band, x, row - 1), 0) << x;
        EXPECT_EQ(Pixel(band, x, row), 0) << x;
        EXPECT_EQ(Pixel(band, x, row + 1), 0) << x;
        EXPECT_EQ(Pixel(band, x, row + 2), 255) << x;
    }
    EXPECT_EQ(Pixel(band, 99, row), 0);
    EXPECT_EQ(Pixel(band, 251, row), 0);
    EXPECT_EQ(Pixel(band, 98, row), 255);
    EXPECT_EQ(Pixel(band, 252, row), 255);
    // The redraw removes it again.
    EXPECT_EQ(ReadPixel(170, row - 2), 0);
}

// The aim of a tap: a black line from 4 rows above the tank to the point,
// white lines beside it, and the base line toward the edge the barrel faces.
TEST_F(TouchTest, TapAimPixels) {
    StartAiming();
    const int x = gameState.tanks[0].x, y = gameState.tanks[0].y;
    const int X = x + 60, Y = y - 60;
    DeliverEvent(EventPointerDown, X, Y);
    ClearLog();
    testHost.keepSnapshots = true;
    DeliverEvent(EventPointerUp, X, Y);
    EXPECT_EQ(gameState.tanks[0].angle, 45);
    std::vector<std::uint8_t> aim = ScreenAt(0, 51, 800, 549);
    ASSERT_FALSE(aim.empty()) << RefreshLogText();
    EXPECT_EQ(Pixel(aim, X, Y), 0);
    EXPECT_EQ(Pixel(aim, X - 1, Y), 255);
    EXPECT_EQ(Pixel(aim, X + 1, Y), 255);
    EXPECT_EQ(Pixel(aim, X, Y - 1), 255);
    EXPECT_EQ(Pixel(aim, X, Y + 1), 255);
    EXPECT_EQ(Pixel(aim, x + 30, y - 32), 0) << "half way";
    for (int c = x + 20; c < 800; c += 37) {
        EXPECT_EQ(Pixel(aim, c, y - 5), 255) << c;
        EXPECT_EQ(Pixel(aim, c, y - 4), 0) << c;
        EXPECT_EQ(Pixel(aim, c, y - 3), 255) << c;
    }
    EXPECT_EQ(Pixel(aim, 799, y - 4), 0);
}

TEST_F(TouchTest, TapAimsTheBarrel) {
    StartAiming();
    const Tank& tank = gameState.tanks[0];  // at column 30
    const struct {
        int x, y;
        int angle, pointerX, pointerY;
    } cases[] = {
        {tank.x + 10, tank.y - 10, 45, 799, tank.y - 10},
        {tank.x - 10, tank.y - 10, 135, 0, tank.y - 10},
        {tank.x, 100, 90, 799, 100},
        {tank.x + 5, tank.y + 40, 0, 799, tank.y},  // below the tank: its own row
        {tank.x - 5, tank.y + 40, 180, 0, tank.y},
    };
    for (const auto& c : cases) {
        DeliverEvent(EventPointerDown, c.x, c.y);
        ClearLog();
        DeliverEvent(EventPointerUp, c.x, c.y);
        EXPECT_EQ(tank.angle, c.angle) << c.x << "," << c.y;
        EXPECT_EQ(gameState.pointerX, c.pointerX) << c.x << "," << c.y;
        EXPECT_EQ(gameState.pointerY, c.pointerY) << c.x << "," << c.y;
        std::string log = RefreshLogText();
        EXPECT_EQ(log.substr(0, 29), "PartialUpdateBW 0 51 800 549\n") << log;
        EXPECT_EQ(log.substr(log.size() - 28), "PartialUpdateBW 0 0 800 600\n") << log;
        EXPECT_TRUE(testHost.sleeps.empty());
    }
    // A release within 19 half-pixels of the press is a tap.
    DeliverEvent(EventPointerDown, tank.x + 20, tank.y - 27);
    DeliverEvent(EventPointerUp, tank.x + 27, tank.y - 20);
    EXPECT_EQ(tank.power, 150);
    EXPECT_EQ(tank.angle, 36) << "toward the release: atan(20 / 27)";
}

// The bound between a tap and a drag, from both sides: d, the doubled
// press-to-release distance cut to a whole number, makes a drag from 20 up.
// A drag of d = 20 sets the least power and leaves the barrel; a tap turns
// the barrel toward the release, 45 degrees up to the right of the tank,
// and leaves the power.
TEST_F(TouchTest, ReleaseTenPixelsAwayDragsAndNineTaps) {
    StartAiming();
    Tank& tank = gameState.tanks[0];
    const int X = tank.x + 50, Y = tank.y - 50;  // where every release is
    ASSERT_GT(Y - 10, 50) << "the presses must lie on the field";
    const struct {
        int dx, dy;  // the press, relative to the release
        bool drag;
    } cases[] = {
        {10, 0, true}, {0, 10, true},  {-10, 0, true}, {0, -10, true},  // 2 x 10 = 20
        {6, 8, true},  {-8, -6, true},                                  // 2 x 10 on a diagonal
        {9, 0, false}, {0, -9, false},                                  // 2 x 9 = 18
        {7, 7, false}, {-7, 7, false}, {7, -7, false},                  // 2 x 9.899 = 19.8, cut to 19
        {0, 0, false},
    };
    for (const auto& c : cases) {
        tank.angle = 90;
        tank.power = 150;
        DeliverEvent(EventPointerDown, X + c.dx, Y + c.dy);
        ClearLog();
        DeliverEvent(EventPointerUp, X, Y);
        EXPECT_EQ(tank.power, c.drag ? 10 : 150) << c.dx << "," << c.dy;
        EXPECT_EQ(tank.angle, c.drag ? 90 : 45) << c.dx << "," << c.dy;
        EXPECT_EQ(testHost.sleeps.size(), c.drag ? 1u : 0u) << c.dx << "," << c.dy << ": the band's pause";
    }
}

TEST_F(TouchTest, FieldGesturesWaitForTheArrowsToClose) {
    StartAiming();
    DeliverEvent(EventPointerUp, 520, 20);  // the angle arrows open
    ASSERT_EQ(gameState.touchArrows, 1);
    DeliverEvent(EventPointerDown, 100, 300);
    DeliverEvent(EventPointerUp, 400, 300);
    EXPECT_EQ(gameState.tanks[0].power, 150);
    EXPECT_EQ(gameState.tanks[0].angle, 90);
}

TEST_F(TouchTest, AngleArrows) {
    StartAiming();
    Tank& tank = gameState.tanks[0];
    ClearLog();
    DeliverEvent(EventPointerUp, 555, 0);  // the angle cell's right edge
    EXPECT_EQ(gameState.touchArrows, 1);
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 505 0 51 152\n");
    const struct {
        int event, x, y, angle;
    } steps[] = {
        {EventPointerUp, 520, 120, 89},  {EventPointerUp, 520, 101, 90},  {EventPointerUp, 505, 152, 89},
        {EventPointerUp, 556, 120, 89},  {EventPointerUp, 520, 153, 89},  {EventPointerLong, 520, 120, 79},
        {EventPointerHold, 555, 60, 89}, {EventPointerLong, 520, 50, 89}, {EventPointerLong, 520, 51, 99},
        {EventPointerUp, 580, 20, 99},  // the power cell does nothing while the angle arrows are open
    };
    for (const auto& s : steps) {
        DeliverEvent(s.event, s.x, s.y);
        EXPECT_EQ(tank.angle, s.angle) << s.event << " " << s.x << "," << s.y;
        EXPECT_EQ(gameState.touchArrows, 1);
    }
    tank.angle = 175;
    DeliverEvent(EventPointerLong, 520, 60);
    EXPECT_EQ(tank.angle, 180);
    tank.angle = 0;
    DeliverEvent(EventPointerUp, 520, 120);
    EXPECT_EQ(tank.angle, 0);
    ClearLog();
    DeliverEvent(EventPointerUp, 505, 30);
    EXPECT_EQ(gameState.touchArrows, 0);
    EXPECT_EQ(RefreshLogText(), "PartialUpdateBW 505 0 51 152\n");
}

TEST_F(TouchTest, PowerArrows) {
    StartAiming();
    Tank& tank = gameState.tanks[0];
    DeliverEvent(EventPointerUp, 556, 10);
    EXPECT_EQ(gameState.touchArrows, 2);
    const struct {
        int event, x, y, power;
        const char* log;
    } steps[] = {
        {EventPointerUp, 555, 60, 160, "PartialUpdateBW 555 1 50 30\n"},
        {EventPointerUp, 605, 140, 150, "PartialUpdateBW 555 1 50 30\n"},
        {EventPointerUp, 606, 140, 150, ""},
        {EventPointerHold, 556, 60, 250, "PartialUpdateBW 555 1 50 30\n"},
        {EventPointerHold, 555, 60, 250, ""},  // a hold starts one column further right than a tap
        {EventPointerLong, 600, 102, 150, "PartialUpdateBW 555 1 50 30\n"},
        {EventPointerUp, 520, 20, 150, ""},  // the angle cell does nothing
    };
    for (const auto& s : steps) {
        ClearLog();
        DeliverEvent(s.event, s.x, s.y);
        EXPECT_EQ(tank.power, s.power) << s.event << " " << s.x << "," << s.y;
        EXPECT_EQ(RefreshLogText(), s.log) << s.event << " " << s.x << "," << s.y;
        EXPECT_EQ(gameState.touchArrows, 2);
    }
    tank.power = 950;
    DeliverEvent(EventPointerHold, 580, 60);
    EXPECT_EQ(tank.power, 990);
    tank.power = 15;
    DeliverEvent(EventPointerUp, 580, 130);
    EXPECT_EQ(tank.power, 10);
    DeliverEvent(EventPointerUp, 605, 0);
    EXPECT_EQ(gameState.touchArrows, 0);
}

// Row 50 is both the lowest row of the cells and the top of the buttons'
// tap area: the steps run in order, so the button steps, then the cell closes.
TEST_F(TouchTest, TapOnRowFiftyStepsAndCloses) {
    StartAiming();
    DeliverEvent(EventPointerUp, 520, 20);
    DeliverEvent(EventPointerUp, 520, 50);
    EXPECT_EQ(gameState.tanks[0].angle, 91);
    EXPECT_EQ(gameState.touchArrows, 0);
}

TEST_F(TouchTest, CellsDoNothingWhileChoosingAWeapon) {
    StartRound();
    DeliverEvent(EventPointerUp, 520, 20);
    DeliverEvent(EventPointerUp, 580, 20);
    EXPECT_EQ(gameState.touchArrows, 0);
}

// Points at the ends of int act as points far off the screen: a release on
// the field that far from the press is the longest drag, one far above the
// panel touches nothing, and a hold there opens nothing.
TEST_F(TouchTest, FarOffPointsAreSafe) {
    StartAiming();
    Tank& tank = gameState.tanks[0];
    for (int v : {-2147483647 - 1, 2147483647}) {
        // A press far above is not remembered, one far below is.
        DeliverEvent(EventPointerDown, v, v);
        tank.power = 150;
        DeliverEvent(EventPointerUp, v, 300);
        EXPECT_EQ(tank.power, 990) << v;
        tank.power = 150;
        DeliverEvent(EventPointerUp, 300, v);
        EXPECT_EQ(tank.power, v > 0 ? 990 : 150) << v;
        DeliverEvent(EventPointerHold, v, v);
        EXPECT_EQ(tank.angle, 90) << v;
        EXPECT_EQ(gameState.touchArrows, 0) << v;
    }
    EXPECT_GE(tank.angle, 0);
    EXPECT_LE(tank.angle, 180);
    EXPECT_GE(tank.power, 10);
    EXPECT_LE(tank.power, 990);
}

TEST_F(TouchTest, ReleaseAndPressWaitForAnActiveBattleButHoldDoesNot) {
    StartAiming();
    DeliverEvent(EventPointerUp, 520, 20);
    gameState.battleActive = 0;
    DeliverEvent(EventPointerUp, 520, 20);
    EXPECT_EQ(gameState.touchArrows, 1);
    DeliverEvent(EventPointerDown, 200, 200);
    EXPECT_EQ(gameState.pointerDownX, 0);
    DeliverEvent(EventPointerHold, 520, 120);
    EXPECT_EQ(gameState.tanks[0].angle, 80);
}

}  // namespace
