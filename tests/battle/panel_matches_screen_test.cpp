// panel_matches_screen_test.cpp - whole seeded battles played through the
// battle's handler, checking after every event call that the panel shows
// what screen memory holds.  The battle is drawn in pure black and white
// and refreshed in black and white, so at the end of every call each panel
// pixel must equal its screen-memory pixel turned to the nearer of black
// and white.  A pixel that differs is stale: the game drew it and refreshed
// a box that missed it, and the player sees it only after the next full
// refresh.
//
// The battles cover every weapon (the humans fire them in turn), every wall
// rule, animated and immediate flights and drops, bonus crates, teams, the
// computers' turns, the computers question, the pause menu (its ways back,
// a full refresh, saving and loading the game), and the shop between
// rounds.  The humans aim with keys, key
// repeats, taps, drags and the arrow buttons.
//
// The one place the panel is meant to differ: the round's banner is drawn
// with grey edges and refreshed with greys, so while it waits for a key the
// field shows the screen memory itself, greys and all.
//
// Each battle plays one round and goes on until its humans have fired every
// weapon.  For a longer run VORLIX_PANEL_ROUNDS asks for more rounds, and
// VORLIX_PANEL_SEED (a number added to every battle's seed) for other games.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/state_json.h"
#include "battle_fixture.h"
#include "core/screens.h"

namespace {

struct BattlePlan {
    const char* id;
    std::vector<int> computers;  // one entry a tank, 1 for a computer
    int commandBattles;
    int reflectWalls, transparentSideWalls;
    int immediateTrajectory, immediateDrop;
    int bonusFlag;
    int difficulty;
    unsigned seed;
};

const BattlePlan plans[] = {
    {"TwoHumansBouncingImmediate", {0, 0}, 0, 1, 0, 1, 1, 0, 1, 1},
    {"TwoHumansWrappingAnimatedCrates", {0, 0}, 0, 0, 0, 0, 0, 1, 1, 2},
    {"HumanAndTwoComputersOpenWallsCrates", {0, 1, 1}, 0, 1, 1, 1, 0, 1, 2, 3},
    {"TeamsOfTwoAnimated", {0, 1, 0, 1}, 1, 1, 0, 0, 1, 1, 3, 4},
    {"EightTanksComputersFirstWrapping", {1, 0, 1, 0, 1, 1, 0, 0}, 0, 0, 0, 1, 1, 1, 1, 5},
    {"HumanAmongComputersAnimatedCrates", {1, 1, 0, 1}, 0, 1, 0, 0, 0, 1, 2, 6},
};

// The panel against screen memory: turned to black and white everywhere,
// except on the field while the banner waits.  A description of the pixels
// that differ, or "".
std::string StalePixels() {
    const bool banner = GetEventHandler() == RoundOverHandler;
    int count = 0, left = ScreenWidth, top = ScreenHeight, right = -1, bottom = -1;
    for (int y = 0; y < ScreenHeight; ++y) {
        const std::uint8_t* memory = screenMemory[y];
        const std::uint8_t* panel = panelImage[y];
        const bool greys = banner && y >= 55;
        for (int x = 0; x < ScreenWidth; ++x) {
            const int shown = greys ? memory[x] : memory[x] >= 128 ? 255 : 0;
            if (panel[x] == shown) continue;
            ++count;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (count == 0) return "";
    std::ostringstream text;
    text << count << " stale pixels in columns " << left << ".." << right << ", rows " << top << ".."
         << bottom;
    return text.str();
}

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atol(text) : fallback;
}

enum { SuddenDeathAfter = 8, EventCap = 6000 };
enum { PauseRefresh = 1, PauseSave, PauseLoad, PauseSuddenDeath, PauseResume };
const int aimKeys[] = {KeyLeft, KeyRight, KeyUp, KeyDown};

void PrintTo(const BattlePlan& plan, std::ostream* out) { *out << plan.id; }

class PanelMatchesScreen : public BattleTest, public testing::WithParamInterface<BattlePlan> {
  protected:
    std::mt19937 rng;
    int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }

    int shots = 0;                     // the humans' shots, for the weapon rotation
    int roundShots = 0;                // the humans' shots in this round
    bool suddenDeath = false;          // taken from the pause menu in this round
    int aimSteps = 0;                  // aiming events before the human fires
    int pauseItem = 0;                 // the item the open pause menu is to take
    bool saved = false;                // a game has been saved to load again
    int heldKey = 0, heldRepeats = 0;  // a key held down for so many repeats
    std::bitset<WeaponCount + 1> fired;
    std::string lastEvent;

    void Send(int type, int p1, int p2) {
        std::ostringstream text;
        text << "event " << type << " " << p1 << " " << p2;
        lastEvent = text.str();
        testHost.refreshes.clear();
        testHost.sleeps.clear();
        DeliverEvent(type, p1, p2);
        if (getenv("DBGC")) {
            long px = 0;
            for (auto& r : testHost.refreshes) px += (long)r.w * r.h;
            fprintf(stderr, "%s on %s: %zu refreshes %ld px\n", lastEvent.c_str(),
                    HandlerName(GetEventHandler()), testHost.refreshes.size(), px);
        }
    }
    void Tap(int x, int y) { Send(EventPointerUp, x, y); }

    // The weapon the human to move is to fire: every weapon in turn,
    // skipping those it has none of.
    int WantedWeapon() {
        const Tank& tank = CurrentTank();
        for (int i = 0; i < WeaponCount; ++i) {
            const int w = (shots + i) % WeaponCount + 1;
            if (tank.ammo[w - 1] != 0) return w;
        }
        return 1;
    }

    void ChooseWeapon() {
        const int wanted = WantedWeapon();
        if (gameState.selectedWeapon == wanted)
            Send(EventKeyPress, Chance(80) ? KeyOk : KeySelect, 0);
        else if (Chance(25))
            Tap(35 * (wanted - 1) + 17, 30);
        else
            Send(EventKeyPress, Chance(80) ? KeyRight : KeyLeft, 0);
    }

    void Fire() {
        if (gameState.touchArrows != 0) {
            // Closed by a tap on the cell that opened them.
            Tap(gameState.touchArrows == 1 ? 530 : 580, 20);
            return;
        }
        if (!suddenDeath && roundShots >= SuddenDeathAfter) {
            // A long round is ended: every tank left with one hit point.
            suddenDeath = true;
            pauseItem = PauseSuddenDeath;
            Send(EventKeyPress, KeyBack, 0);
            return;
        }
        fired.set(gameState.selectedWeapon);
        ++shots;
        ++roundShots;
        aimSteps = Pick(8);
        Send(EventKeyPress, KeyOk, 0);
    }

    void Aim() {
        --aimSteps;
        const Tank& tank = CurrentTank();
        if (heldRepeats > 0) {
            --heldRepeats;
            Send(EventKeyRepeat, heldKey, 0);
            return;
        }
        const int r = Pick(100);
        if (gameState.touchArrows != 0) {
            const int column = gameState.touchArrows == 1 ? 530 : 580;
            const int row = Chance(50) ? 75 : 125;
            if (r < 60)
                Tap(column, row);
            else if (r < 80)
                Send(EventPointerLong, column, row);
            else
                Tap(column, 20);
        } else if (r < 40) {
            Send(EventKeyPress, aimKeys[Pick(4)], 0);
        } else if (r < 47) {
            Send(EventKeyRepeat, aimKeys[Pick(4)], 0);
        } else if (r < 55) {
            // The barrel held round to lie flat toward the nearer edge of
            // the screen, where the aim's refresh has its far end.
            heldKey = tank.x >= 400 ? KeyRight : KeyLeft;
            heldRepeats = 9;
            aimSteps += heldRepeats;
            Send(EventKeyRepeat, heldKey, 0);
        } else if (r < 70) {
            // A tap on the field: a press and a release at one point.
            const int x = std::clamp(tank.x - 150 + Pick(300), 0, 799);
            const int y = 60 + Pick(std::max(1, tank.y - 40));
            Send(EventPointerDown, x, y);
            Tap(x, y);
        } else if (r < 80) {
            // A drag from near the tank.
            const int x = std::clamp(tank.x - 20 + Pick(40), 0, 799), y = std::max(60, tank.y - 30);
            Send(EventPointerDown, x, y);
            const int toX = std::clamp(x - 200 + Pick(400), 0, 799);
            Tap(toX, 60 + Pick(500));
        } else if (r < 90) {
            Tap(Chance(50) ? 530 : 580, 20);  // opens the angle or the power arrows
        } else if (r < 94) {
            // Back at once, after a full refresh, or after saving the game
            // or loading it again (which sets the round up anew).
            static const int items[] = {PauseResume, PauseResume, PauseRefresh, PauseSave, PauseLoad};
            pauseItem = items[Pick(saved ? 5 : 4)];
            saved = saved || pauseItem == PauseSave;
            Send(EventKeyPress, KeyBack, 0);
        } else {
            Send(EventKeyPress, 99, 0);  // a key the battle does not take
        }
    }

    void HumanEvent() {
        if (gameState.controlMode == ChoosingWeapon)
            ChooseWeapon();
        else if (aimSteps <= 0)
            Fire();
        else
            Aim();
    }

    // Every human buyer passes the shop at once: up from the first row is "ОК".
    void PassShop() {
        while (GetEventHandler() == ShopHandler) {
            Send(EventKeyPress, KeyUp, 0);
            Send(EventKeyPress, KeyOk, 0);
        }
        roundShots = 0;
        suddenDeath = false;
    }

    void SetUpBattle(const BattlePlan& plan, unsigned seed) {
        rng.seed(seed);
        gameSettings.reflectWalls = plan.reflectWalls;
        gameSettings.transparentSideWalls = plan.transparentSideWalls;
        gameSettings.immediateTrajectory = plan.immediateTrajectory;
        gameSettings.immediateDrop = plan.immediateDrop;
        gameSettings.bonusFlag = plan.bonusFlag;
        gameSettings.commandBattles = plan.commandBattles;
        gameSettings.difficulty = plan.difficulty;
        Sides(plan.computers);
        // Every weapon to fire, and a first round that ends soon.
        for (int i = 0; i < gameSettings.players; ++i) {
            Tank& tank = gameState.tanks[i];
            for (int w = 1; w < WeaponCount; ++w) tank.ammo[w] = 2;
            tank.health = 45;
        }
        if (plan.bonusFlag == 1) {
            // Two crates between the first two tanks, where shots fall.
            const int spacing = 740 / (gameSettings.players - 1);
            for (int slot = 0; slot < BonusCrateSlots; ++slot) {
                const int x = 30 + spacing / 3 * (slot + 1);
                gameState.bonusCrates[slot] = {x, gameState.surfaceY[x] - 10};
            }
        }
    }
};

TEST_P(PanelMatchesScreen, AfterEveryEventOfAWholeBattle) {
    const BattlePlan& plan = GetParam();
    const int rounds = std::max(1L, EnvNumber("VORLIX_PANEL_ROUNDS", 1));
    const unsigned seed = plan.seed + static_cast<unsigned>(EnvNumber("VORLIX_PANEL_SEED", 0));
    SetUpBattle(plan, seed);
    StartRound(static_cast<int>(seed));
    int roundsPlayed = 0;
    auto done = [&]() {
        for (int w = 1; w <= WeaponCount; ++w)
            if (!fired[w]) return false;
        return roundsPlayed >= rounds;
    };
    for (int event = 0; event < EventCap && !done(); ++event) {
        const EventHandler now = GetEventHandler();
        if (now == ShopHandler) {
            // The computers question's "Нет" drops the round for the shop,
            // which is no part of the battle.
            PassShop();
            continue;
        }
        ASSERT_EQ(StalePixels(), "") << "after " << lastEvent << " on " << HandlerName(now)
                                     << ", which refreshed\n"
                                     << RefreshLogText();
        if (now == BattleHandler) {
            HumanEvent();
        } else if (now == PauseHandler) {
            Tap(700, 58 + 25 * (pauseItem - 1) + 10);
        } else if (now == ComputersDialogHandler) {
            Send(EventKeyPress, Chance(50) ? KeyOk : KeyDown, 0);
        } else if (now == RoundOverHandler) {
            ++roundsPlayed;
            Send(EventKeyPress, KeyOk, 0);
            PassShop();
        } else {
            FAIL() << "the battle has handed over to " << HandlerName(now);
        }
    }
    EXPECT_TRUE(done()) << "after " << EventCap << " events: " << roundsPlayed << " rounds, weapons fired "
                        << fired.to_string();
}

INSTANTIATE_TEST_SUITE_P(Battles, PanelMatchesScreen, testing::ValuesIn(plans),
                         [](const testing::TestParamInfo<BattlePlan>& info) { return info.param.id; });

}  // namespace
