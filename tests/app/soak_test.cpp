// soak_test.cpp - a seeded random-event driver that plays whole games through
// the game's handlers, in this process, over the stand-in test host, and
// checks the records after every event.
//
// The game starts as the program starts it (GameMain over a fresh storage
// folder), then every event goes through DeliverEvent, as the host's loop
// delivers it.  The driver's own choices come from a std::mt19937 of the
// seed; the game's std::rand is seeded from the seed once start-up is done,
// so a seed replays the same run.  The events:
//   - on every screen: every key code the game knows and some it does not,
//     key repeats, taps, pointer presses, long presses and holds, biased
//     toward the screen's buttons and rows, sometimes anywhere;
//   - steering: on the way through the main menu, the settings and the
//     player setup the driver often sets a game it has drawn: 2 to 8
//     players, humans and computers, teams on or off, each wall setting,
//     immediate or animated drawing, bonuses and wind on or off, each level;
//   - forcing: nothing in the game bounds a round, so after a while in a
//     round the driver takes "Sudden Death" from the pause menu and lets
//     each human fire straight up at power 10 onto itself; "Да" or "Нет" answers
//     the computers question.  A round that then does not end within a bounded
//     number of events fails the run.
// "Выход" is let through now and then; the run then checks the settings
// file it wrote and starts the program again over the same storage.
//
// A failure prints the seed, the event that broke a rule and the events
// before it.  A watchdog thread reports an event that does not return.
// Each seed of the short run must end where tests/device/frozen.txt says.
//
// Environment, for the long run (make soak): VORLIX_SOAK_SEEDS (a count, or
// a list "3,17"), VORLIX_SOAK_EVENTS (events per seed),
// VORLIX_SOAK_EVENT_SECONDS (the watchdog's limit for one event).  Without
// them the run is the short one of the test suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/state_json.h"
#include "core/screens.h"
#include "core/state.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "support/test_host.h"

namespace {

// --- Screens ---------------------------------------------------------------

enum Screen {
    MainMenu,
    Settings,
    Setup,
    NameEntry,
    Pause,
    Stats,
    Story,
    Battle,
    RoundOver,
    Question,
    Shop,
    ScreenCount,
    NoScreen = ScreenCount,
};

const struct {
    EventHandler handler;
    const char* name;
} screens[ScreenCount] = {
    {MainMenuHandler, "main menu"},
    {SettingsHandler, "settings"},
    {SetupHandler, "setup"},
    {NameEntryHandler, "names"},
    {PauseHandler, "pause"},
    {StatsHandler, "statistics"},
    {StoryHandler, "story"},
    {BattleHandler, "battle"},
    {RoundOverHandler, "round over"},
    {ComputersDialogHandler, "question"},
    {ShopHandler, "shop"},
};

Screen ScreenOf(EventHandler handler) {
    for (int s = 0; s < ScreenCount; ++s)
        if (screens[s].handler == handler) return static_cast<Screen>(s);
    return NoScreen;
}

const char* ScreenName(Screen s) { return s < ScreenCount ? screens[s].name : "none"; }

Screen CurrentScreen() { return ScreenOf(GetEventHandler()); }

// In play: the battle and the screens it suspends itself for.
bool InRound(Screen s) { return s == Battle || s == Pause || s == Question; }

// --- Events ----------------------------------------------------------------

struct SoakEvent {
    int type = EventKeyPress, p1 = 0, p2 = 0;
};

std::string EventText(const SoakEvent& e) {
    switch (e.type) {
        case EventKeyPress: return "key " + std::to_string(e.p1);
        case EventKeyRepeat: return "repeat " + std::to_string(e.p1);
        case EventPointerUp: return "tap " + std::to_string(e.p1) + " " + std::to_string(e.p2);
        case EventPointerDown: return "press " + std::to_string(e.p1) + " " + std::to_string(e.p2);
        case EventPointerLong: return "long " + std::to_string(e.p1) + " " + std::to_string(e.p2);
        case EventPointerHold: return "hold " + std::to_string(e.p1) + " " + std::to_string(e.p2);
        default:
            return "event " + std::to_string(e.type) + " " + std::to_string(e.p1) + " " +
                   std::to_string(e.p2);
    }
}

// The key codes the game knows, and some it does not.
const int knownKeys[] = {KeyBack,  KeyOk,   KeyUp,   KeyDown,   KeyLeft,
                         KeyRight, KeyMenu, KeyHome, KeySelect, KeyPower};
const int strangeKeys[] = {0, 1, 2, 9, 11, 16, 21, 23, 25, 26, 29, 30, 32, 48, 65, 127, 255, 1000, -1, 65536};
// Event codes no handler takes, and the show event out of turn.
const int strangeEvents[] = {EventShow, 0, 21, 24, 26, 27, 31, 32, 33, 36, 99, -1};

// A rectangle of the screen where taps matter, with its weight.
struct Spot {
    int x, y, w, h, weight;
};

// --- The game the driver steers toward ----------------------------------------

enum Walls { Bounce, Wrap, Open, WallKinds };

struct GamePlan {
    int players = 2;
    int commandBattles = 0;
    int walls = Bounce;
    int reflectWalls = 1, transparentSideWalls = 0;
    int immediateTrajectory = 1, immediateDrop = 1, bonusFlag = 1, windKoef = 1, difficulty = 1;
    int isComputer[MaxPlayers] = {};
};

// The settings rows 1..7 and the option each toggles.
std::int32_t& SettingOfRow(int row) {
    switch (row) {
        case 1: return gameSettings.immediateDrop;
        case 2: return gameSettings.immediateTrajectory;
        case 3: return gameSettings.reflectWalls;
        case 4: return gameSettings.transparentSideWalls;
        case 5: return gameSettings.commandBattles;
        case 6: return gameSettings.windKoef;
        default: return gameSettings.bonusFlag;
    }
}

int PlannedSetting(const GamePlan& plan, int row) {
    switch (row) {
        case 1: return plan.immediateDrop;
        case 2: return plan.immediateTrajectory;
        case 3: return plan.reflectWalls;
        case 4: return plan.transparentSideWalls;
        case 5: return plan.commandBattles;
        case 6: return plan.windKoef;
        default: return plan.bonusFlag;
    }
}

int WallsOfSettings() {
    if (gameSettings.transparentSideWalls == 1) return Open;
    return gameSettings.reflectWalls == 1 ? Bounce : Wrap;
}

// --- Figures -----------------------------------------------------------------

struct SoakFigures {
    long events = 0;
    long roundsWon = 0, teamRounds = 0, draws = 0;  // rounds ended with a banner
    long questions = 0, dropped = 0;                // the computers question, and "Нет"
    long battles = 0, restarts = 0, forcedRounds = 0;
    long visits[ScreenCount] = {};
    bool playersSeen[MaxPlayers + 1] = {}, wallsSeen[WallKinds] = {}, teamsSeen[2] = {};
    bool computersSeen = false, animatedSeen = false, bonusSeen = false;
    double seconds = 0;

    long Rounds() const { return roundsWon + teamRounds + draws; }
};

// --- One run ------------------------------------------------------------------

enum { HistoryLength = 12, ForcingLimit = 4000 };

struct SoakRun {
    unsigned seed = 1;
    long eventLimit = 0;
    // The run goes on past eventLimit, up to eventCap, until it has seen
    // this many round ends.
    long roundsWanted = 0, eventCap = 0;
    bool trace = false;  // every event on the standard output
    std::mt19937 rng;
    std::string storage;
    SoakFigures figures;
    std::string failure;

    SoakEvent history[HistoryLength];
    std::string historyScreen[HistoryLength];
    long eventIndex = 0;

    std::vector<SoakEvent> queue;  // events planned ahead (a drag's release)
    GamePlan plan;
    bool steering = false;
    bool leaveBattle = false;  // back to the main menu for another game

    // The statistics files as the last round end (or start-up) left them.
    std::string statisticsText;

    long roundEvents = 0, forceAfter = 0;
    bool forcing = false, suddenDeath = false;
    long forcingSince = 0;

    int Pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }
    int Between(int low, int high) { return low + Pick(high - low + 1); }
};

// The run the watchdog reports on, and the moment its event began.
std::atomic<SoakRun*> watchedRun{nullptr};
std::atomic<long long> eventStartedMs{0};

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string HistoryText(const SoakRun& run) {
    std::ostringstream text;
    long first = std::max(0L, run.eventIndex - HistoryLength + 1);
    for (long i = first; i <= run.eventIndex; ++i)
        text << "  #" << i << " on the " << run.historyScreen[i % HistoryLength] << ": "
             << EventText(run.history[i % HistoryLength]) << "\n";
    return text.str();
}

// The game in the records: the settings of the battle and who plays.
std::string GameText() {
    std::ostringstream text;
    text << gameSettings.players << " players (";
    for (int i = 0; i < gameSettings.players && i < MaxPlayers; ++i)
        text << (gameState.tanks[i].isComputer == 1 ? 'C' : 'H');
    text << "), teams " << gameSettings.commandBattles << ", walls reflect " << gameSettings.reflectWalls
         << " open " << gameSettings.transparentSideWalls << ", immediate trajectory "
         << gameSettings.immediateTrajectory << ", drop " << gameSettings.immediateDrop << ", bonuses "
         << gameSettings.bonusFlag << ", wind " << gameSettings.windKoef << ", difficulty "
         << gameSettings.difficulty;
    return text.str();
}

std::string FailureReport(const SoakRun& run, const std::string& what) {
    std::ostringstream text;
    text << "soak seed " << run.seed << ", event #" << run.eventIndex << ": " << what << "\n"
         << "the game: " << GameText() << "\n"
         << "the last events:\n"
         << HistoryText(run) << "again: VORLIX_SOAK_SEEDS=" << run.seed
         << ", VORLIX_SOAK_EVENTS=" << run.eventIndex + 1
         << " VORLIX_SOAK_TRACE=1 build/test/test_app --gtest_filter='SoakLong.*'\n";
    return text.str();
}

// Reports an event that has run longer than the limit, then ends the
// program: a hang cannot be left from inside.
void Watchdog(std::atomic<bool>* stop, long long limitMs) {
    while (!stop->load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        long long started = eventStartedMs.load();
        SoakRun* run = watchedRun.load();
        if (started != 0 && run && NowMs() - started > limitMs) {
            std::fprintf(stderr, "%s",
                         FailureReport(*run, "the event has not returned after " +
                                                 std::to_string(limitMs / 1000) + " s")
                             .c_str());
            std::fflush(stderr);
            std::_Exit(3);
        }
    }
}

// --- Start-up -------------------------------------------------------------------

// Starts the program as its entry does, over the run's storage folder; the
// records start as a new process's do.
void StartProgram(SoakRun& run) {
    static const GameState pristine{};
    gameState = pristine;
    gameSettings = GameSettings{};
    ResetTestHost();
    SetStorageRoot(run.storage);
    ASSERT_TRUE(PrepareStorageRoot());
    GameMain();
    // The test host's clock always reads 1; the seed makes each run its own.
    std::srand(run.seed * 7919u + static_cast<unsigned>(run.figures.restarts));
}

// The settings file holds the ten values in memory, in file order.
std::string CheckSettingsFile(const SoakRun& run) {
    std::string text = ReadTextFile(run.storage + "/system/vorlix/vorlix.ini");
    std::istringstream in(text);
    const GameSettings& g = gameSettings;
    const int fields[10] = {g.immediateTrajectory, g.immediateDrop, g.reflectWalls,         g.orientation,
                            g.bonusFlag,           g.windKoef,      g.transparentSideWalls, g.commandBattles,
                            g.difficulty,          g.players};
    for (int i = 0; i < 10; ++i) {
        std::string key;
        long value;
        if (!(in >> key >> value)) return "the settings file ends before value " + std::to_string(i + 1);
        if (value != fields[i]) return "the settings file holds " + key + " " + std::to_string(value);
    }
    return "";
}

// --- The rules after every event -------------------------------------------------

// Length of a name buffer up to its NUL, or -1 when it has none.
int NameLength(const char* name, int size) {
    for (int i = 0; i < size; ++i)
        if (name[i] == '\0') return i;
    return -1;
}

// The records every screen keeps within their ranges.
std::string CheckTanksAndField() {
    for (int i = 0; i < MaxPlayers; ++i) {
        const Tank& t = gameState.tanks[i];
        const std::string tank = "tank " + std::to_string(i + 1);
        if (t.angle < 0 || t.angle > 180) return tank + " has angle " + std::to_string(t.angle);
        if (t.power < 10 || t.power > 990) return tank + " has power " + std::to_string(t.power);
        if (t.health < 0 || t.health > 100) return tank + " has health " + std::to_string(t.health);
        if (t.money < 0 || t.money > 9999) return tank + " has money " + std::to_string(t.money);
        for (int w = 0; w < WeaponCount; ++w)
            if (t.ammo[w] < -1)
                return tank + " has " + std::to_string(t.ammo[w]) + " of weapon " + std::to_string(w + 1);
        if (t.hasMoved != 0 && t.hasMoved != 1) return tank + " has hasMoved " + std::to_string(t.hasMoved);
        const int length = NameLength(gameState.playerNames[i], PlayerNameSize);
        if (length < 0 || length > 8) return "the name of " + tank + " is not a name of 1 to 8 letters";
        if (length == 0 && !(CurrentScreen() == NameEntry && gameState.nameEditTarget == i + 1))
            return "the name of " + tank + " is empty outside the name entry";
    }
    for (int c = 0; c < TerrainColumns; ++c)
        if (gameState.surfaceY[c] < 55 || gameState.surfaceY[c] > 599)
            return "column " + std::to_string(c) + " has height " + std::to_string(gameState.surfaceY[c]);
    for (const BonusCrate& crate : gameState.bonusCrates)
        if (!(crate.x == 0 && crate.y == 0) && (crate.x < 30 || crate.x > 769))
            return "a bonus crate stands at column " + std::to_string(crate.x);
    for (int k = 0; k < TopTenRows; ++k) {
        if (NameLength(gameState.stats[k].name, StatsNameSize) < 0)
            return "row " + std::to_string(k + 1) + " of the top-10 table has no end to its name";
        if (k > 0 && gameState.stats[k].wins > gameState.stats[k - 1].wins)
            return "the top-10 table is out of order at row " + std::to_string(k + 1);
    }
    return "";
}

// What the screen now installed relies on.
std::string CheckScreen(Screen s) {
    const GameState& g = gameState;
    const int players = gameSettings.players;
    if (InRound(s) && (g.currentPlayer < 1 || g.currentPlayer > players))
        return "currentPlayer is " + std::to_string(g.currentPlayer) + " in the battle";
    if (g.dialogSel != 1 && g.dialogSel != 2) return "dialogSel is " + std::to_string(g.dialogSel);
    if (InRound(s)) {
        // The wind of the turn, and the living tanks standing on the field.
        const int wind = g.windForce;
        if (wind < -999 || wind > 998 || (gameSettings.windKoef == 0 && wind != 0))
            return "the wind is " + std::to_string(wind) + " with windKoef " +
                   std::to_string(gameSettings.windKoef);
        for (int i = 0; i < players; ++i) {
            const Tank& t = g.tanks[i];
            if (t.health > 0 && (t.x < 30 || t.x > 770 || t.y < 55 || t.y > 599))
                return "tank " + std::to_string(i + 1) + " stands at " + std::to_string(t.x) + ", " +
                       std::to_string(t.y);
        }
    }
    switch (s) {
        case Battle: {
            // Every computer turn has run inside the call: a living human
            // is to move, choosing a weapon it has or aiming with it.
            const Tank& t = g.tanks[g.currentPlayer - 1];
            if (g.battleActive != 1) return "the battle is installed but not active";
            if (t.health <= 0 || t.isComputer != 0)
                return "tank " + std::to_string(g.currentPlayer) + " is to move but is not a living human";
            if (g.controlMode != 1 && g.controlMode != 2)
                return "controlMode is " + std::to_string(g.controlMode);
            if (g.selectedWeapon < 1 || g.selectedWeapon > WeaponCount || t.ammo[g.selectedWeapon - 1] == 0)
                return "weapon " + std::to_string(g.selectedWeapon) + " is selected without ammunition";
            if (g.touchArrows < 0 || g.touchArrows > 2 || (g.touchArrows != 0 && g.controlMode != 2))
                return "touchArrows is " + std::to_string(g.touchArrows) + " in controlMode " +
                       std::to_string(g.controlMode);
            break;
        }
        case Pause:
            if (g.pauseOpen != 1 || g.battleActive != 0) return "the pause menu is installed but not open";
            break;
        case Question:
            if (g.computersDialogOpen != 1 || g.battleActive != 0)
                return "the question is installed but not open";
            break;
        case RoundOver:
            if (g.shopOpen != 1 || g.shopStart != 1) return "the round is over but the shop is not ready";
            break;
        case Shop:
            // The computers buy inside the call: a human has the page.
            if (g.shopOpen != 1 || g.shopBuyer < 1 || g.shopBuyer > players ||
                g.tanks[g.shopBuyer - 1].isComputer != 0)
                return "the shop is installed for buyer " + std::to_string(g.shopBuyer);
            if (g.shopSel < 2 || g.shopSel > 14) return "shopSel is " + std::to_string(g.shopSel);
            break;
        case NameEntry:
            if (g.nameLength < 0 || g.nameLength > 8) return "nameLength is " + std::to_string(g.nameLength);
            break;
        default: break;
    }
    return "";
}

std::string CheckRecords() {
    EventHandler handler = GetEventHandler();
    if (HandlerName(handler)[0] == '\0') return "the installed handler is not one of the game's";
    if (gameSettings.players < 2 || gameSettings.players > MaxPlayers)
        return "players is " + std::to_string(gameSettings.players);
    std::string broken = CheckTanksAndField();
    return broken.empty() ? CheckScreen(ScreenOf(handler)) : broken;
}

// The statistics files hold the table and the counters in memory.
std::string CheckStatisticsFiles(const SoakRun& run) {
    std::istringstream personal(ReadTextFile(run.storage + "/system/vorlix/vorlix.personal"));
    for (int k = 0; k < TopTenRows; ++k) {
        std::string name;
        long isComputer, wins;
        if (!(personal >> name >> isComputer >> wins))
            return "the top-10 file ends at row " + std::to_string(k + 1);
        const StatsEntry& row = gameState.stats[k];
        if (name != row.name || isComputer != row.isComputer || wins != row.wins)
            return "row " + std::to_string(k + 1) + " of the top-10 file is " + name + " " +
                   std::to_string(isComputer) + " " + std::to_string(wins);
    }
    std::istringstream counters(ReadTextFile(run.storage + "/system/vorlix/vorlix.comand"));
    std::string key1, key2;
    long comp, human;
    if (!(counters >> key1 >> comp >> key2 >> human) || comp != gameState.compWins ||
        human != gameState.humanWins)
        return "the team counters file does not hold the counters";
    return "";
}

std::string StatisticsText(const SoakRun& run) {
    return ReadTextFile(run.storage + "/system/vorlix/vorlix.personal") + "|" +
           ReadTextFile(run.storage + "/system/vorlix/vorlix.comand");
}

// A saved game is 990 tokens: six numbers, the 800 heights, eight tanks.
std::string CheckSaveFile(const SoakRun& run) {
    std::istringstream save(ReadTextFile(run.storage + "/system/vorlix/vorlix.sav"));
    int tokens = 0;
    for (std::string token; save >> token;) ++tokens;
    return tokens == 990 ? "" : "the save file holds " + std::to_string(tokens) + " tokens";
}

// --- Where taps go ---------------------------------------------------------------

std::vector<Spot> SpotsOf(Screen s) {
    std::vector<Spot> spots;
    switch (s) {
        case MainMenu:
            for (int k = 0; k < 7; ++k) spots.push_back({70, 368 + 28 * k, 226, 28, k == 6 ? 1 : 3});
            break;
        case Settings:
            for (int k = 0; k < 9; ++k) spots.push_back({120, 70 + 28 * k, 460, 28, k == 8 ? 1 : 3});
            break;
        case Setup: {
            const int rows = std::clamp(static_cast<int>(gameSettings.players), 2, 8) + 3;
            for (int k = 0; k < rows; ++k) spots.push_back({60, 72 + 27 * k, 263, 27, 2});
            break;
        }
        case NameEntry:
            spots = {{200, 300, 300, 120, 8}, {530, 360, 175, 31, 2}, {110, 360, 91, 31, 2}};
            break;
        case Story: spots = {{50, 360, 51, 51, 3}, {600, 360, 51, 51, 3}}; break;
        case Battle: {
            spots = {{0, 0, 455, 51, 6},    {505, 0, 51, 51, 3},   {556, 0, 50, 51, 3},
                     {505, 51, 51, 102, 3}, {556, 51, 50, 102, 3}, {0, 51, 800, 549, 4}};
            const int id = gameState.currentPlayer;
            if (id >= 1 && id <= MaxPlayers) {
                const Tank& t = gameState.tanks[id - 1];
                spots.push_back({t.x - 100, t.y - 150, 200, 170, 6});
            }
            break;
        }
        case Pause: spots = {{655, 58, 141, 150, 1}}; break;
        case Question:
            spots = {{350, 220, 81, 39, 2}, {350, 259, 111, 38, 2}, {150, 100, 500, 220, 1}};
            break;
        case Shop: spots = {{15, 107, 426, 490, 3}, {15, 562, 426, 35, 1}}; break;  // the list, and "ОК"
        default: break;
    }
    return spots;
}

// A point at one of the screen's spots, or anywhere (now and then a little
// off the screen).
void PickPoint(SoakRun& run, Screen s, int& x, int& y) {
    std::vector<Spot> spots = SpotsOf(s);
    if (spots.empty() || run.Chance(25)) {
        if (run.Chance(5)) {
            x = run.Between(-20, 819);
            y = run.Between(-20, 619);
        } else {
            x = run.Pick(800);
            y = run.Pick(600);
        }
        return;
    }
    int total = 0;
    for (const Spot& spot : spots) total += spot.weight;
    int pick = run.Pick(total);
    for (const Spot& spot : spots) {
        if (pick < spot.weight) {
            x = spot.x + run.Pick(spot.w);
            y = spot.y + run.Pick(spot.h);
            return;
        }
        pick -= spot.weight;
    }
}

// A key for the screen: mostly those it takes, in the battle the pause keys
// seldom.
int PickKey(SoakRun& run, Screen s) {
    if (run.Chance(8)) return strangeKeys[run.Pick(sizeof strangeKeys / sizeof *strangeKeys)];
    if (s == Battle) {
        static const int battleKeys[] = {KeyOk,   KeyOk,    KeyOk,    KeyOk,    KeySelect, KeyUp,   KeyUp,
                                         KeyUp,   KeyDown,  KeyDown,  KeyDown,  KeyLeft,   KeyLeft, KeyLeft,
                                         KeyLeft, KeyRight, KeyRight, KeyRight, KeyRight};
        if (run.Chance(3)) {
            static const int pauseKeys[] = {KeyBack, KeyMenu, KeyHome, KeyPower};
            return pauseKeys[run.Pick(4)];
        }
        return battleKeys[run.Pick(sizeof battleKeys / sizeof *battleKeys)];
    }
    return knownKeys[run.Pick(sizeof knownKeys / sizeof *knownKeys)];
}

SoakEvent RandomEvent(SoakRun& run, Screen s) {
    SoakEvent e;
    const int r = run.Pick(100);
    if (r < 45) {
        e = {EventKeyPress, PickKey(run, s), 0};
    } else if (r < 55) {
        e = {EventKeyRepeat, PickKey(run, s), 0};
    } else if (r < 96) {
        int x, y;
        PickPoint(run, s, x, y);
        static const int pointerEvents[] = {EventPointerUp,   EventPointerUp,   EventPointerUp,
                                            EventPointerUp,   EventPointerUp,   EventPointerDown,
                                            EventPointerDown, EventPointerLong, EventPointerHold};
        e = {pointerEvents[run.Pick(sizeof pointerEvents / sizeof *pointerEvents)], x, y};
        // A press is often followed by its release, near or far: a tap or a drag.
        if (e.type == EventPointerDown && run.Chance(70)) {
            int rx = x, ry = y;
            if (run.Chance(50)) {
                rx += run.Between(-8, 8);
                ry += run.Between(-8, 8);
            } else {
                PickPoint(run, s, rx, ry);
            }
            run.queue.push_back({EventPointerUp, rx, ry});
        }
    } else {
        e = {strangeEvents[run.Pick(sizeof strangeEvents / sizeof *strangeEvents)], run.Pick(900) - 50,
             run.Pick(700) - 50};
    }
    return e;
}

// --- Steering toward the planned game ------------------------------------------

void DrawPlan(SoakRun& run) {
    GamePlan& p = run.plan;
    p = GamePlan{};
    p.players = run.Between(2, MaxPlayers);
    p.commandBattles = p.players % 2 == 0 && run.Chance(50) ? 1 : 0;
    p.walls = run.Pick(WallKinds);
    p.transparentSideWalls = p.walls == Open ? 1 : 0;
    p.reflectWalls = p.walls == Bounce ? 1 : p.walls == Wrap ? 0 : run.Pick(2);
    p.immediateTrajectory = run.Chance(65) ? 1 : 0;
    p.immediateDrop = run.Chance(70) ? 1 : 0;
    p.bonusFlag = run.Chance(65) ? 1 : 0;
    p.windKoef = run.Chance(80) ? 1 : 0;
    p.difficulty = run.Between(1, 3);
    if (p.commandBattles == 1) {
        // As many computers as humans, in any order.
        int order[MaxPlayers];
        for (int i = 0; i < p.players; ++i) order[i] = i;
        std::shuffle(order, order + p.players, run.rng);
        for (int i = 0; i < p.players / 2; ++i) p.isComputer[order[i]] = 1;
    } else {
        bool human = false;
        for (int i = 0; i < p.players; ++i) {
            p.isComputer[i] = run.Chance(45) ? 1 : 0;
            human = human || p.isComputer[i] == 0;
        }
        if (!human) p.isComputer[run.Pick(p.players)] = 0;
    }
}

SoakEvent TapAt(int x, int y) { return {EventPointerUp, x, y}; }
SoakEvent TapMenuRow(int item) { return TapAt(100, 368 + 28 * (item - 1) + 10); }
SoakEvent TapSettingsRow(int row) { return TapAt(150, 70 + 28 * (row - 1) + 10); }
SoakEvent TapSetupRow(int row) { return TapAt(100, 72 + 27 * (row - 1) + 10); }

// The next event toward the planned game; false where the driver does not
// steer.
bool SteerEvent(SoakRun& run, Screen s, SoakEvent& e) {
    const GamePlan& p = run.plan;
    switch (s) {
        case MainMenu: {
            bool settingsDiffer = false;
            for (int row = 1; row <= 7; ++row)
                settingsDiffer = settingsDiffer || SettingOfRow(row) != PlannedSetting(p, row);
            if (settingsDiffer)
                e = TapMenuRow(5);
            else if (gameSettings.players != p.players)
                e = run.Chance(50)
                        ? TapMenuRow(2)
                        : SoakEvent{EventKeyPress, gameState.mainMenuSel == 2 ? KeyRight : KeyDown, 0};
            else if (gameSettings.difficulty != p.difficulty)
                e = TapMenuRow(3);
            else
                e = TapMenuRow(1);
            return true;
        }
        case Settings:
            for (int row = 1; row <= 7; ++row)
                if (SettingOfRow(row) != PlannedSetting(p, row)) {
                    e = TapSettingsRow(row);
                    return true;
                }
            e = TapSettingsRow(run.Chance(8) ? 8 : 9);
            return true;
        case Setup: {
            const int players = gameSettings.players;
            for (int row = 1; row <= players; ++row)
                if (gameState.tanks[row - 1].isComputer != p.isComputer[row - 1]) {
                    e = TapSetupRow(row);
                    return true;
                }
            if (run.Chance(10)) {
                // A long press on a player's row opens the keyboard for the name.
                const int row = run.Between(1, players);
                e = {EventPointerLong, 100, 72 + 27 * (row - 1) + 10};
            } else {
                e = TapSetupRow(run.Chance(6) ? players + 2 : players + 1);
            }
            return true;
        }
        case NameEntry:
            if (gameState.nameLength > 0 && run.Chance(40)) {
                e = TapAt(150, 375);
            } else {
                // One draw after the other: the order in which a call's
                // arguments are worked out differs between compilers and
                // machines.
                const int x = 200 + run.Pick(300);
                const int y = 300 + run.Pick(120);
                e = TapAt(x, y);
            }
            return true;
        case Stats: e = {EventKeyPress, PickKey(run, s), 0}; return true;
        case Battle:
            // Out through the pause menu, for a game of another plan.
            if (!run.leaveBattle) return false;
            if (gameState.touchArrows != 0) return false;
            e = {EventKeyPress, KeyBack, 0};
            return true;
        case Pause:
            if (!run.leaveBattle) return false;
            e = TapAt(700, 58 + 25 * 5 + 10);  // "Выйти в меню"
            return true;
        case Story: e = run.Chance(40) ? SoakEvent{EventKeyPress, KeyOk, 0} : TapAt(620, 380); return true;
        default: return false;
    }
}

// --- Forcing the end of a round ------------------------------------------------------

// The next event that ends the round: "Sudden Death", then every human fires
// "Gun" straight up at power 10 onto itself; "Да" or "Нет" to the question;
// any key after the banner.
SoakEvent ForcedEvent(SoakRun& run, Screen s) {
    switch (s) {
        case Pause:
            if (!run.suddenDeath) {
                run.suddenDeath = true;
                return TapAt(700, 58 + 25 * 3 + 10);  // "Sudden Death"
            }
            return TapAt(700, 58 + 25 * 4 + 10);  // "Вернуться"
        case Question:
            // "Да" lets the computers fight on to the end within the call.
            return run.Chance(50) ? TapAt(380, 240) : TapAt(380, 275);
        case RoundOver: return {EventKeyPress, KeyOk, 0};
        default: break;
    }
    // The battle, a human to move.
    if (gameState.touchArrows == 1) return TapAt(530, 25);
    if (gameState.touchArrows == 2) return TapAt(580, 25);
    if (!run.suddenDeath) return {EventKeyPress, KeyBack, 0};
    const Tank& tank = gameState.tanks[std::clamp(static_cast<int>(gameState.currentPlayer), 1, 8) - 1];
    if (gameState.controlMode != 2) {
        if (gameState.selectedWeapon != 1) return TapAt(10, 30);
        return {EventKeyPress, KeyOk, 0};
    }
    if (tank.angle != 90) {
        // A tap straight above the tank turns the barrel up.
        const int row = std::max(tank.y - 30, 51);
        run.queue.push_back(TapAt(tank.x, row));
        return {EventPointerDown, tank.x, row};
    }
    if (tank.power != 10) return {EventKeyRepeat, KeyDown, 0};
    return {EventKeyPress, KeyOk, 0};
}

// --- The run ---------------------------------------------------------------------

SoakEvent NextEvent(SoakRun& run, Screen s) {
    if (!run.queue.empty()) {
        SoakEvent e = run.queue.front();
        run.queue.erase(run.queue.begin());
        return e;
    }
    if (run.forcing) return ForcedEvent(run, s);
    SoakEvent e;
    if ((run.steering || run.leaveBattle) && run.Chance(70) && SteerEvent(run, s, e)) return e;
    if (s == Pause && run.Chance(60)) {
        // Mostly back to the battle; now and then a save, a load, the sudden
        // death or the way out to the main menu.
        static const int items[] = {1, 1, 1, 2, 2, 2, 3, 3, 4, 5, 5, 5, 5, 6};
        // One draw after the other, as everywhere in the driver: the order
        // of a call's arguments and of the operands of + is the compiler's.
        const int x = 660 + run.Pick(130);
        const int item = items[run.Pick(sizeof items / sizeof *items)];
        const int y = 58 + 25 * (item - 1) + run.Pick(25);
        return TapAt(x, y);
    }
    return RandomEvent(run, s);
}

// True when the main menu would end the program on this event.
bool EndsTheProgram(Screen s, const SoakEvent& e) {
    if (s != MainMenu) return false;
    if (e.type == EventKeyPress && e.p1 == KeyOk) return gameState.mainMenuSel == 7;
    return e.type == EventPointerUp && e.p1 >= 70 && e.p1 <= 295 && e.p2 >= 536 && e.p2 < 564;
}

// Keeps the figures and the round's bookkeeping as the screen changes from
// `before` to `after`, and checks the files a change of screen writes;
// returns what is wrong, or "".
std::string Account(SoakRun& run, Screen before, Screen after, int winsBefore, int compWinsBefore,
                    int humanWinsBefore) {
    SoakFigures& f = run.figures;
    if (after != before) ++f.visits[after];
    if (after == Battle && (before == Setup || before == Shop)) {
        ++f.battles;
        f.playersSeen[gameSettings.players] = true;
        f.wallsSeen[WallsOfSettings()] = true;
        f.teamsSeen[gameSettings.commandBattles == 1] = true;
        for (int i = 0; i < gameSettings.players; ++i)
            f.computersSeen = f.computersSeen || gameState.tanks[i].isComputer == 1;
        f.animatedSeen = f.animatedSeen || gameSettings.immediateTrajectory == 0;
        f.bonusSeen = f.bonusSeen || gameSettings.bonusFlag == 1;
        run.steering = false;
    }
    if (after == RoundOver && before != RoundOver) {
        int wins = 0;
        for (const Tank& t : gameState.tanks) wins += t.wins;
        bool draw = false;
        if (gameState.compWins != compWinsBefore || gameState.humanWins != humanWinsBefore)
            ++f.teamRounds;
        else if (wins != winsBefore)
            ++f.roundsWon;
        else {
            ++f.draws;
            draw = true;
        }
        if (run.forcing) ++f.forcedRounds;
        // Now and then the next round is left for another game.
        run.leaveBattle = run.Chance(20);
        // A result is written to the statistics files; a draw leaves them.
        const std::string files = StatisticsText(run);
        if (draw && files != run.statisticsText) return "a draw has changed the statistics files";
        if (!draw) {
            std::string broken = CheckStatisticsFiles(run);
            if (!broken.empty()) return "after the round: " + broken;
        }
        run.statisticsText = files;
    }
    if (after == Question && before != Question) ++f.questions;
    if (before == Question && after == Shop) {
        ++f.dropped;
        if (StatisticsText(run) != run.statisticsText)
            return "a dropped round has changed the statistics files";
    }
    if (before == Pause) {
        std::string broken = CheckSaveFile(run);
        if (!broken.empty()) return broken;
    }
    if (after == MainMenu) run.leaveBattle = false;
    if (after == MainMenu && before != MainMenu && run.Chance(60)) {
        DrawPlan(run);
        run.steering = true;
    }
    // A round in play counts its events; any other screen ends it.
    if (InRound(after)) {
        if (InRound(before)) {
            ++run.roundEvents;
        } else {
            run.roundEvents = 0;
            run.forceAfter = run.Between(60, 700);
        }
        if (!run.forcing && run.roundEvents >= run.forceAfter) {
            run.forcing = true;
            run.suddenDeath = false;
            run.forcingSince = run.eventIndex;
        }
    } else {
        run.forcing = false;
        run.roundEvents = 0;
    }
    return "";
}

void Fail(SoakRun& run, const std::string& what) {
    if (run.failure.empty()) run.failure = FailureReport(run, what);
}

void RunSeed(SoakRun& run) {
    run.rng.seed(run.seed);
    run.storage = MakeTempDir();
    ASSERT_FALSE(run.storage.empty());
    StartProgram(run);
    run.statisticsText = StatisticsText(run);
    DrawPlan(run);
    run.steering = true;
    watchedRun.store(&run);
    auto began = std::chrono::steady_clock::now();
    auto goOn = [&run]() {
        if (run.eventIndex < run.eventLimit) return true;
        return run.figures.Rounds() < run.roundsWanted && run.eventIndex < run.eventCap;
    };
    for (run.eventIndex = 0; goOn() && run.failure.empty(); ++run.eventIndex) {
        const Screen before = CurrentScreen();
        SoakEvent e = NextEvent(run, before);
        // "Выход" is let through once in a while; the program then starts again.
        if (EndsTheProgram(before, e) && !run.Chance(15)) e = {EventKeyPress, KeyUp, 0};
        run.history[run.eventIndex % HistoryLength] = e;
        run.historyScreen[run.eventIndex % HistoryLength] = ScreenName(before);

        int wins = 0;
        for (const Tank& t : gameState.tanks) wins += t.wins;
        const int compWins = gameState.compWins, humanWins = gameState.humanWins;

        eventStartedMs.store(NowMs());
        DeliverEvent(e.type, e.p1, e.p2);
        eventStartedMs.store(0);
        // The host's log of refreshes and sleeps would grow without end.
        testHost.refreshes.clear();
        testHost.sleeps.clear();
        ++run.figures.events;

        if (AppClosing()) {
            if (before != MainMenu) Fail(run, "the program ended outside the main menu");
            std::string settings = CheckSettingsFile(run);
            if (!settings.empty()) Fail(run, "after \"Выход\": " + settings);
            // A new start reads back the settings, the table and the counters.
            const GameSettings settingsBefore = gameSettings;
            StatsEntry statsBefore[TopTenRows];
            std::memcpy(statsBefore, gameState.stats, sizeof statsBefore);
            const int compBefore = gameState.compWins, humanBefore = gameState.humanWins;
            ++run.figures.restarts;
            StartProgram(run);
            if (std::memcmp(&settingsBefore, &gameSettings, sizeof gameSettings) != 0)
                Fail(run, "a new start has not read back the settings \"Выход\" wrote");
            bool sameTable = true;
            for (int k = 0; k < TopTenRows; ++k)
                sameTable = sameTable && std::strcmp(statsBefore[k].name, gameState.stats[k].name) == 0 &&
                            statsBefore[k].isComputer == gameState.stats[k].isComputer &&
                            statsBefore[k].wins == gameState.stats[k].wins;
            if (!sameTable || compBefore != gameState.compWins || humanBefore != gameState.humanWins)
                Fail(run, "a new start has not read back the statistics");
            run.forcing = false;
            run.queue.clear();
            continue;
        }
        std::string broken = CheckRecords();
        if (!broken.empty()) {
            Fail(run, broken);
            break;
        }
        const Screen after = CurrentScreen();
        if (run.trace)
            std::printf("#%ld %s: %s -> %s%s [%s]\n", run.eventIndex, ScreenName(before),
                        EventText(e).c_str(), ScreenName(after), run.forcing ? " (ending the round)" : "",
                        GameText().c_str());
        broken = Account(run, before, after, wins, compWins, humanWins);
        if (!broken.empty()) {
            Fail(run, broken);
            break;
        }
        if (run.forcing && run.eventIndex - run.forcingSince > ForcingLimit)
            Fail(run, "the round has not ended " + std::to_string(ForcingLimit) +
                          " events after the driver began to end it");
    }
    watchedRun.store(nullptr);
    run.figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::error_code ignored;
    std::filesystem::remove_all(run.storage, ignored);
}

// A digest of where the run ended: the game's records, the screen memory
// and the numbers of events and round ends.  The same seed gives the same
// digest on every machine the game behaves the same on, so the device
// build compares it with the native one's.
std::uint64_t EndDigest(const SoakRun& run) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&hash](const void* data, size_t size) {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    mix(&gameSettings, sizeof gameSettings);
    mix(&gameState, sizeof gameState);
    mix(screenMemory, sizeof screenMemory);
    const long long counts[2] = {run.figures.events, run.figures.Rounds()};
    mix(counts, sizeof counts);
    return hash;
}

std::string FiguresText(const SoakRun& run) {
    const SoakFigures& f = run.figures;
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    text << "soak seed " << run.seed << ": " << f.events << " events in " << f.seconds << " s ("
         << static_cast<long>(f.seconds > 0 ? f.events / f.seconds : 0) << " events/s), " << f.Rounds()
         << " rounds (" << f.roundsWon << " won, " << f.teamRounds << " by a team, " << f.draws << " drawn; "
         << f.forcedRounds << " ended by the driver), " << f.questions << " questions, " << f.dropped
         << " dropped, " << f.battles << " battles, " << f.restarts << " restarts\n";
    text << "  players";
    for (int p = 2; p <= MaxPlayers; ++p)
        if (f.playersSeen[p]) text << " " << p;
    text << "; walls" << (f.wallsSeen[Bounce] ? " bounce" : "") << (f.wallsSeen[Wrap] ? " wrap" : "")
         << (f.wallsSeen[Open] ? " open" : "") << "; teams" << (f.teamsSeen[0] ? " off" : "")
         << (f.teamsSeen[1] ? " on" : "") << "; visits";
    for (int s = 0; s < ScreenCount; ++s) text << " " << screens[s].name << " " << f.visits[s] << ",";
    text << "\n";
    return text.str();
}

// The seeds of the long run: VORLIX_SOAK_SEEDS as a count ("20" = 1..20) or
// a list ("3,17"); none without it.
std::vector<unsigned> LongRunSeeds() {
    const char* text = std::getenv("VORLIX_SOAK_SEEDS");
    std::vector<unsigned> seeds;
    if (!text || !*text) return seeds;
    std::string list = text;
    if (list.find(',') == std::string::npos) {
        long count = std::atol(text);
        for (long s = 1; s <= count; ++s) seeds.push_back(static_cast<unsigned>(s));
        return seeds;
    }
    std::istringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) seeds.push_back(static_cast<unsigned>(std::atol(item.c_str())));
    return seeds;
}

long EnvNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atol(text) : fallback;
}

struct SoakResult {
    SoakFigures figures;
    std::uint64_t digest = 0;
};

// Runs the seed for `events` events under the watchdog (and on, up to
// `eventCap` events, until `roundsWanted` rounds have ended), prints its
// figures and its digest and returns them.
SoakResult SoakSeed(unsigned seed, long events, long roundsWanted = 0, long eventCap = 0) {
    std::atomic<bool> stop{false};
    std::thread watchdog(Watchdog, &stop, EnvNumber("VORLIX_SOAK_EVENT_SECONDS", 120) * 1000);
    SoakRun run;
    run.seed = seed;
    run.eventLimit = events;
    run.roundsWanted = roundsWanted;
    run.eventCap = eventCap;
    run.trace = EnvNumber("VORLIX_SOAK_TRACE", 0) != 0;
    RunSeed(run);
    stop.store(true);
    watchdog.join();
    std::printf("%s", FiguresText(run).c_str());
    const std::uint64_t digest = EndDigest(run);
    std::printf("soak seed %u digest %016llx\n", seed, static_cast<unsigned long long>(digest));
    std::fflush(stdout);
    if (!run.failure.empty()) ADD_FAILURE() << run.failure;
    return {run.figures, digest};
}

// The digest frozen for the short run of `seed` in tests/device/frozen.txt
// (its line "soak SEED end DIGEST"), as 16 hex digits; "" when it has none.
std::string FrozenDigest(unsigned seed) {
    std::istringstream lines(ReadTextFile(VORLIX_SOURCE_DIR "/tests/device/frozen.txt"));
    const std::string key = "soak " + std::to_string(seed) + " end ";
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    return "";
}

std::string HexDigest(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

// The short run of the test suite: a thousand events for each of a few
// seeds, each of which starts a battle and sees a round end at least, so
// the checks of a round's end and of the statistics files it writes run
// too.  A seed that has left its battles for new games before any round
// ended goes on until one has, for at most 5000 events: the driver begins
// to end a round within 700 of its events, and a round it cannot end fails
// after 4000.
//
// Where each seed ends is frozen: the digest must be the one in
// tests/device/frozen.txt, so a change to anything the game does on the way
// shows here.  make freeze (which sets VORLIX_FREEZING) takes the new
// digests instead.
class SoakShort : public testing::TestWithParam<unsigned> {};

TEST_P(SoakShort, RandomGamesKeepEveryRule) {
    const SoakResult result = SoakSeed(GetParam(), 1000, 1, 5000);
    EXPECT_GE(result.figures.battles, 1);
    EXPECT_GE(result.figures.Rounds(), 1);
    if (std::getenv("VORLIX_FREEZING")) return;
    EXPECT_EQ(HexDigest(result.digest), FrozenDigest(GetParam()))
        << "the short soak of seed " << GetParam()
        << " ends elsewhere than tests/device/frozen.txt says: the game's behaviour has changed.  If the "
           "change is meant, run make freeze (tests/device/frozen.sh update) and say in the commit why.";
}

INSTANTIATE_TEST_SUITE_P(Soak, SoakShort, testing::Values(1u, 2u, 3u, 4u));

// The long run (make soak): VORLIX_SOAK_EVENTS events (100,000 by default)
// for each seed of VORLIX_SOAK_SEEDS.  A run of 50,000 events or more
// reaches every screen and plays every number of players, each wall setting
// and both kinds of battle.
TEST(SoakLong, RandomGamesKeepEveryRule) {
    const std::vector<unsigned> seeds = LongRunSeeds();
    if (seeds.empty()) GTEST_SKIP() << "the long run takes its seeds from VORLIX_SOAK_SEEDS (make soak)";
    const long events = EnvNumber("VORLIX_SOAK_EVENTS", 100000);
    for (unsigned seed : seeds) {
        const SoakFigures f = SoakSeed(seed, events).figures;
        if (events < 50000) continue;
        for (int s = 0; s < ScreenCount; ++s)
            EXPECT_GT(f.visits[s], 0) << "seed " << seed << " never reached the " << screens[s].name;
        for (int p = 2; p <= MaxPlayers; ++p)
            EXPECT_TRUE(f.playersSeen[p]) << "seed " << seed << " played no battle of " << p << " players";
        for (int w = 0; w < WallKinds; ++w)
            EXPECT_TRUE(f.wallsSeen[w]) << "seed " << seed << " played no battle with walls " << w;
        EXPECT_TRUE(f.teamsSeen[0] && f.teamsSeen[1]) << "seed " << seed << ": teams on and off";
        EXPECT_TRUE(f.computersSeen && f.animatedSeen && f.bonusSeen) << "seed " << seed;
    }
}

}  // namespace
