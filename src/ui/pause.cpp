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
// player and mode to resume and sets pauseOpen.  It closes itself and hands
// back to the battle through the battle's ways in (ReturnToBattle,
// EnterLoadedGame), or to MainMenuHandler when the battle is abandoned.
#include "core/screens.h"

#include <iterator>

#include "core/state.h"
#include "core/weapons.h"
#include "draw/row_list.h"
#include "persist/files.h"
#include "platform/platform.h"

namespace {

enum { BoxX = 650, BoxY = 55, BoxW = 150, BoxH = 156, TextLeft = 660 };
enum { ItemRefresh = 1, ItemSave, ItemLoad, ItemSuddenDeath, ItemResume, ItemAbandon };

const char* const itemTexts[] = {"FullUpdate",   "Сохранить", "Загрузить",
                                 "Sudden Death", "Вернуться", "Выйти в меню"};
static_assert(std::size(itemTexts) == ItemAbandon, "a text for every item");
const RowList menu = {.left = 655, .top = 58, .rowHeight = 25, .count = ItemAbandon, .barWidth = 140};

// The tanks in the battle.  The setting is always 2..8; the bound keeps the
// loops on the eight tank records whatever it holds.
int PlayerCount() { return TanksInPlay() < 2 ? 2 : TanksInPlay(); }

void DrawPause() {
    FillArea(BoxX, BoxY, BoxW, BoxH, White);
    DrawRect(BoxX, BoxY, BoxW, BoxH, Black);
    SetFont(OpenFont("LiberationSans", 18, 0), Black);
    for (int item = 1; item <= menu.count; ++item)
        DrawString(TextLeft, ListRowTop(menu, item), itemTexts[item - 1]);
    PartialUpdateBW(BoxX, BoxY, BoxW, BoxH);
    ToggleListBar(menu, gameState.pauseSel);
}

// Moves the bar from `from` to pauseSel's new value `to`.
void MoveBar(int from, int to) {
    gameState.pauseSel = to;
    MoveListBar(menu, from, to);
}

// The menu closes, its cursor back on the first item.
void Close() {
    gameState.pauseSel = 1;
    gameState.pauseOpen = 0;
}

// Back to the battle where it was.
void ResumeBattle() {
    Close();
    ReturnToBattle();
}

// Every tank still alive is left with one hit point.
void SuddenDeath() {
    for (TankId id = 1; id <= PlayerCount(); ++id)
        if (TankOf(id).health > 0) TankOf(id).health = 1;
    ResumeBattle();
}

// Leaves the battle for the main menu.  The players' battle fields go back
// to a new game's; their angle, power, type and name stay, and so do the
// terrain, the team counters and the top-10 table.  The next game's first
// round end opens the shop afresh.
void AbandonBattle() {
    Close();
    for (TankId id = 1; id <= PlayerCount(); ++id) {
        Tank& tank = TankOf(id);
        tank.health = 100;
        tank.destroyed = 0;
        GiveStartingArsenal(tank);
        tank.money = 0;
        tank.wins = 0;
    }
    DropRound();
    BeginShopVisit();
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
        case ItemLoad:
            Close();
            EnterLoadedGame();
            break;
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
    gameState.pauseSel = KeepListRow(menu, gameState.pauseSel);
    int sel = gameState.pauseSel;
    switch (type) {
        case EventShow: DrawPause(); break;
        case EventKeyPress:
            switch (par1) {
                case KeyUp: MoveBar(sel, StepListRow(menu, sel, -1)); break;
                case KeyDown: MoveBar(sel, StepListRow(menu, sel, +1)); break;
                case KeyOk: Choose(sel); break;
                default: break;
            }
            break;
        case EventPointerUp: {
            int item = ListRowAt(menu, par1, par2);
            if (item == 0) break;
            MoveBar(sel, item);
            Choose(item);
            break;
        }
        default: break;
    }
    return 0;
}
