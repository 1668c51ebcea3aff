// state.h - the game's global records: the settings kept in the settings
// file, the game state every screen reads and writes, the tanks and the
// top-10 table.  All records are static and live for the whole run.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum {
    MaxPlayers = 8,
    WeaponCount = 13,
    // The battle's field below the panel: screen rows 55..599, every column.
    // The landscape spans it, a ground level for every row.
    FieldTop = 55,
    FieldWidth = ScreenWidth,
    FieldHeight = ScreenHeight - FieldTop,
    TerrainColumns = FieldWidth,
    GroundLevels = FieldHeight,  // level j is screen row 599 - j
    TopTenRows = 10,
    PlayerNameSize = 10,  // bytes, with the NUL
    StatsNameSize = 12,
    BonusCrateSlots = 2,
};

// The ten options of the settings file, in file order, with their defaults.
struct GameSettings {
    std::int32_t immediateTrajectory = 0;
    std::int32_t immediateDrop = 1;
    std::int32_t reflectWalls = 1;
    std::int32_t orientation = 2;
    std::int32_t bonusFlag = 1;
    std::int32_t windKoef = 1;
    std::int32_t transparentSideWalls = 0;
    std::int32_t commandBattles = 0;
    std::int32_t difficulty = 1;
    std::int32_t players = 2;
};

// One tank, 23 fields; the save file holds fields isComputer..wins.
struct Tank {
    std::int32_t isComputer;
    std::int32_t ammo[WeaponCount];  // per WeaponId; -1 = unlimited
    std::int32_t angle;              // 0..180 degrees, 0 pointing right
    std::int32_t power;              // 10..990
    std::int32_t health;             // out of the round below 1
    std::int32_t x;                  // column of the middle of the hull
    std::int32_t y;                  // row the tank stands on
    std::int32_t destroyed;          // 1 once its wreck has blown up
    std::int32_t money;              // 0..9999
    std::int32_t wins;
    std::int32_t hasMoved;  // team battles: has had its turn in this rotation
};

// TankId 1..8 indexes tanks[TankId - 1]; 0 = none.
typedef std::int32_t TankId;

// One row of the personal top-10 table.
struct StatsEntry {
    char name[StatsNameSize];
    std::int32_t isComputer;
    std::int32_t wins;
};

// A bonus crate slot; (0, 0) = empty.
struct BonusCrate {
    std::int32_t x;
    std::int32_t y;
};

// The landscape as a height line: row of the topmost ground pixel per column.
typedef std::int32_t SurfaceY[TerrainColumns];
// The landscape as ground cells, column after column: cell (c, j) is element
// c * GroundLevels + j, 1 = ground, 0 = air.
typedef std::int16_t GroundMask[TerrainColumns * GroundLevels];

struct GameState {
    std::int32_t windForce;
    std::int32_t compWins;
    std::int32_t humanWins;
    std::int32_t nameLength;
    // The battle screen's touch state.
    std::int32_t touchArrows;
    std::int32_t pointerDownX;
    std::int32_t pointerDownY;
    std::int32_t pointerX;
    std::int32_t pointerY;

    BonusCrate bonusCrates[BonusCrateSlots];
    char playerNames[MaxPlayers][PlayerNameSize];
    SurfaceY surfaceY;
    GroundMask groundMask;
    StatsEntry stats[TopTenRows];
    Tank tanks[MaxPlayers];

    // Flow flags and screen cursors: the hand-over between screens.
    std::int32_t newRound = 1;
    std::int32_t battleActive = 1;
    std::int32_t pauseOpen = 1;
    std::int32_t resumePlayer = 1;
    std::int32_t resumeMode = 1;
    std::int32_t askWatchComputers = 1;
    std::int32_t computersDialogOpen = 1;
    std::int32_t dialogSel = 1;
    std::int32_t shopOpen = 1;
    std::int32_t shopStart = 1;
    std::int32_t shopSel = 2;
    std::int32_t shopBuyer = 1;
    std::int32_t currentPlayer = 1;
    std::int32_t selectedWeapon = 1;
    std::int32_t controlMode = 1;
    std::int32_t nameEditTarget = 1;
    std::int32_t mainMenuSel = 1;
    std::int32_t mainMenuPrev = 1;
    std::int32_t settingsSel = 1;
    std::int32_t setupSel = 1;
    std::int32_t setupPrev = 1;
    std::int32_t keyCol = 1;
    std::int32_t keyRow = 1;
    std::int32_t keyPrevCol = 1;
    std::int32_t keyPrevRow = 1;
    std::int32_t pauseSel = 1;
    std::int32_t storyPage = 1;
};

extern GameSettings gameSettings;
extern GameState gameState;

// Fills playerNames and stats with their defaults: "player1" .. "player8",
// and a top-10 of "player1" .. "player8", "player8", "player8", all 0.
void InitNames();
// The default name of top-10 row `row` (0..9): "player1" .. "player8", then
// "player8" again.
void SetDefaultStatsName(StatsEntry& entry, int row);
// Gives all eight tanks their initial values.
void InitTanks();
// How many tank records the players setting covers: the setting kept
// within 0..8, so that whatever a hand-edited file holds, loops over the
// tanks stay on the records.
inline int TanksInPlay() {
    const int players = gameSettings.players;
    return players < 0 ? 0 : players > MaxPlayers ? MaxPlayers : players;
}
// Clears hasMoved, the team battles' turn done, of tanks 1..count.
void ClearHasMoved(int count);
// The tank of `id` (1..8).
inline Tank& TankOf(TankId id) { return gameState.tanks[id - 1]; }
