// pause.cpp - the pause menu: six items in a small box over the right-hand
// edge of the battle screen, which stays visible around it.
//
// The box is (650, 55), 150 x 156, white with a black outline.  Item k's
// text stands at (660, 58 + 25(k - 1)); its bar covers x = 655..794 and
// y = 58 + 25(k - 1) .. 57 + 25k.  The cursor is pauseSel, set back to 1
// whenever the menu closes.  The menu draws and takes input only while
// pauseOpen is 1.
//
// PauseHandler is installed by the battle screen, which first records the
// player and mode to resume and sets pauseOpen.  It hands back to
// BattleHandler, or to MainMenuHandler when the battle is abandoned.
#include "core/screens.h"
#include "core/state.h"
#include "core/weapons.h"
#include "draw/highlight.h"
#include "persist/files.h"
#include "platform/platform.h"
#include "terrain/crates.h"

namespace {

enum { BoxX = 650, BoxY = 55, BoxW = 150, BoxH = 156 };
enum { ItemCount = 6, TextLeft = 660, BarLeft = 655, BarWidth = 140, RowTop0 = 58, RowHeight = 25 };
enum { ItemRefresh = 1, ItemSave, ItemLoad, ItemSuddenDeath, ItemResume, ItemAbandon };

const char* const itemTexts[ItemCount] = {"FullUpdate",   "Сохранить", "Загрузить",
                                          "Sudden Death", "Вернуться", "Выйти в меню"};

int RowTop(int item) { return RowTop0 + RowHeight * (item - 1); }

void InvertRow(int item) { InvertAreaBW(BarLeft, RowTop(item), BarWidth, RowHeight); }

// The tanks in the battle.  The setting is always 2..8; the bound keeps the
// loops on the eight tank records whatever it holds.
int PlayerCount() { return TanksInPlay() < 2 ? 2 : TanksInPlay(); }

void DrawPause() {
    FillArea(BoxX, BoxY, BoxW, BoxH, White);
    DrawRect(BoxX, BoxY, BoxW, BoxH, Black);
    SetFont(OpenFont("LiberationSans", 18, 0), Black);
    for (int item = 1; item <= ItemCount; ++item) DrawString(TextLeft, RowTop(item), itemTexts[item - 1]);
    PartialUpdateBW(BoxX, BoxY, BoxW, BoxH);
    int sel = gameState.pauseSel;
    InvertRow(sel);
    PartialUpdateBW(BarLeft, RowTop(sel), BarWidth, RowHeight);
}

// Moves the bar from `from` to pauseSel's new value `to`.
void MoveBar(int from, int to) {
    gameState.pauseSel = to;
    MoveHighlightBar(BarLeft, RowTop(from), BarWidth, RowTop(to), BarWidth, RowHeight);
}

// Back to the battle where it was: the battle screen redraws itself without
// setting up a new round.
void ResumeBattle() {
    gameState.newRound = 0;
    gameState.pauseSel = 1;
    gameState.battleActive = 1;
    gameState.pauseOpen = 0;
    SetEventHandler(BattleHandler);
}

// Restarts the round from the saved game, its saved player moving first.
// Without a readable save the round restarts from the state in memory; the
// loader has reported why.  The turns done are cleared for the tanks of the
// battle left as well as for those of the game loaded: a game of fewer
// players would otherwise leave the others' marks for a later team battle.
void LoadBattle() {
    ClearHasMoved(PlayerCount());
    LoadGame();
    SetOrientation(gameSettings.orientation);
    gameState.battleActive = 1;
    gameState.pauseSel = 1;
    gameState.pauseOpen = 0;
    gameState.newRound = 1;
    EmptyBonusCrates();
    ClearHasMoved(PlayerCount());
    SetEventHandler(BattleHandler);
}

// Every tank still alive is left with one hit point.
void SuddenDeath() {
    for (TankId id = 1; id <= PlayerCount(); ++id)
        if (TankOf(id).health > 0) TankOf(id).health = 1;
    ResumeBattle();
}

// Leaves the battle for the main menu.  The players' battle fields go back
// to a new game's; their angle, power, type and name stay, and so do the
// terrain, the team counters and the top-10 table.
void AbandonBattle() {
    gameState.resumeMode = 1;
    gameState.shopStart = 1;
    gameState.newRound = 1;
    gameState.pauseSel = 1;
    gameState.battleActive = 1;
    gameState.pauseOpen = 0;
    gameState.shopOpen = 1;
    gameState.askWatchComputers = 1;
    gameState.resumePlayer = 1;
    for (TankId id = 1; id <= PlayerCount(); ++id) {
        Tank& tank = TankOf(id);
        tank.health = 100;
        tank.destroyed = 0;
        GiveStartingArsenal(tank);
        tank.money = 0;
        tank.wins = 0;
    }
    EmptyBonusCrates();
    ClearHasMoved(PlayerCount());
    SetEventHandler(MainMenuHandler);
}

void Choose(int item) {
    switch (item) {
        case ItemRefresh:
            FillArea(BoxX, BoxY, BoxW, BoxH, White);
            FullUpdate();
            ResumeBattle();
            break;
        case ItemSave:
            SaveGame();
            ResumeBattle();
            break;
        case ItemLoad: LoadBattle(); break;
        case ItemSuddenDeath: SuddenDeath(); break;
        case ItemResume: ResumeBattle(); break;
        case ItemAbandon: AbandonBattle(); break;
        default: break;
    }
}

}  // namespace

int PauseHandler(int type, int par1, int par2) {
    if (gameState.pauseOpen != 1) return 0;
    // The cursor indexes the rows; one out of range (never written so)
    // falls back to the first item.
    if (gameState.pauseSel < 1 || gameState.pauseSel > ItemCount) gameState.pauseSel = 1;
    int sel = gameState.pauseSel;
    switch (type) {
        case EventShow: DrawPause(); break;
        case EventKeyPress:
            switch (par1) {
                case KeyUp: MoveBar(sel, sel == 1 ? ItemCount : sel - 1); break;
                case KeyDown: MoveBar(sel, sel == ItemCount ? 1 : sel + 1); break;
                case KeyOk: Choose(sel); break;
                default: break;
            }
            break;
        case EventPointerUp: {
            int x = par1, y = par2;
            if (x < BarLeft || x > BarLeft + BarWidth || y < RowTop0 || y >= RowTop(ItemCount + 1)) break;
            int item = (y - RowTop0) / RowHeight + 1;
            MoveBar(sel, item);
            Choose(item);
            break;
        }
        default: break;
    }
    return 0;
}
