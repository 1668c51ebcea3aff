// main_menu.cpp - the main menu: three pictures, the title and seven items
// with a highlight bar.  It starts a game, sets the number of players and
// the difficulty, opens the other screens and ends the program.
//
// Item k's row is y = 368 + 28(k - 1) .. 368 + 28k - 1 from x = 70; the
// items' texts and bar widths are the table below.  The cursor is
// mainMenuSel, with mainMenuPrev the item it came from, both kept between
// visits.  Changes of the number of players and the difficulty stay in
// memory until "Выход" here or "Назад" on the settings writes them.
//
// MainMenuHandler is installed at start-up and by the settings, the setup,
// the pause menu ("Выйти в меню"), the statistics and the story.  It hands
// over to SetupHandler, StoryHandler, SettingsHandler and StatsHandler;
// "Выход" saves the settings and closes the program.
#include "core/screens.h"

#include <cstring>
#include <iterator>

#include "assets/pictures.h"
#include "core/state.h"
#include "core/util.h"
#include "draw/row_list.h"
#include "persist/files.h"
#include "platform/platform.h"

namespace {

enum { ItemStart = 1, ItemPlayers, ItemDifficulty, ItemStory, ItemSettings, ItemStats, ItemExit };

const char* const difficultyNames[] = {"Легко", "Средне", "Тяжело"};

char playersText[32];
char difficultyText[48];

// The seven items and the widths of their bars; the widest also bounds the
// tap area.  The two value items show the texts BuildValueTexts makes.
const ListRow items[] = {
    {"Старт", 70},      {playersText, 120},  {difficultyText, 225}, {"Предыстория", 155},
    {"Настройки", 122}, {"Статистика", 135}, {"Выход", 75},
};
static_assert(std::size(items) == ItemExit, "a row of the table for every item");
const RowList menu = {.left = 70, .top = 368, .rowHeight = 28, .count = ItemExit, .rows = items};

void BuildValueTexts() {
    std::strcpy(playersText, "Игроков: ");
    size_t end = std::strlen(playersText);
    playersText[end] = DigitChar(gameSettings.players);
    playersText[end + 1] = '\0';
    std::strcpy(difficultyText, "Сложность: ");
    int level = gameSettings.difficulty;
    if (level >= 1 && level <= 3) std::strcat(difficultyText, difficultyNames[level - 1]);
}

void UseItemFont() { SetFont(OpenFont("LiberationSans", 24, 0), Black); }

void DrawItem(int item) { DrawString(menu.left, ListRowTop(menu, item), items[item - 1].text); }

void DrawMenu() {
    ClearScreen();
    BuildValueTexts();
    SetOrientation(gameSettings.orientation);
    DrawGreyPicture(400, 0, menuPictureRight);
    DrawGreyPicture(0, 0, menuPictureLeft);
    DrawGreyPicture(0, 300, menuPictureLower);
    DrawLine(0, 300, 800, 300, Black);
    DrawLine(400, 0, 400, 300, Black);
    SetFont(OpenFont("LiberationSans", 40, 0), Black);
    DrawString(85, 308, "VORLIX");
    UseItemFont();
    for (int item = 1; item <= menu.count; ++item) DrawItem(item);
    ToggleListBar(menu, gameState.mainMenuSel);
    FullUpdate();
    FineUpdate();
}

// The cursor to `item`, mainMenuPrev keeping where it came from; the bar
// follows.
void SetCursor(int item) {
    gameState.mainMenuPrev = gameState.mainMenuSel;
    gameState.mainMenuSel = item;
    MoveListBar(menu, gameState.mainMenuPrev, gameState.mainMenuSel);
}

// The item's row blanked under its bar, its new text drawn, and the bar
// back over it.
void RedrawValue(int item) {
    BuildValueTexts();
    InvertListBar(menu, item);
    FillArea(menu.left, ListRowTop(menu, item), ListBarWidth(menu, item), menu.rowHeight, White);
    UseItemFont();
    DrawItem(item);
    ToggleListBar(menu, item);
}

void ChangeValue(int item, int step) {
    if (item == ItemPlayers)
        gameSettings.players = StepRound(gameSettings.players, step, 2, MaxPlayers);
    else if (item == ItemDifficulty)
        gameSettings.difficulty = StepRound(gameSettings.difficulty, step, 1, 3);
    else
        return;
    RedrawValue(item);
}

// OK on an item: the screen it opens takes over when this call returns.
void Choose(int item) {
    switch (item) {
        case ItemStart: SetEventHandler(SetupHandler); break;
        case ItemStory: SetEventHandler(StoryHandler); break;
        case ItemSettings: SetEventHandler(SettingsHandler); break;
        case ItemStats: SetEventHandler(StatsHandler); break;
        case ItemExit:
            SaveSettings();
            CloseApp();
            break;
        default: break;  // the value items act only on left and right
    }
}

}  // namespace

int MainMenuHandler(int type, int par1, int par2) {
    // The cursors index the table; one out of range (never written so)
    // falls back to the first item.
    gameState.mainMenuSel = KeepListRow(menu, gameState.mainMenuSel);
    gameState.mainMenuPrev = KeepListRow(menu, gameState.mainMenuPrev);
    int sel = gameState.mainMenuSel;
    if (type == EventShow) {
        DrawMenu();
    } else if (type == EventKeyPress) {
        switch (par1) {
            case KeyUp: SetCursor(StepListRow(menu, sel, -1)); break;
            case KeyDown: SetCursor(StepListRow(menu, sel, +1)); break;
            case KeyLeft: ChangeValue(sel, -1); break;
            case KeyRight: ChangeValue(sel, +1); break;
            case KeyOk: Choose(sel); break;
            default: break;
        }
    } else if (type == EventPointerUp) {
        int item = ListRowAt(menu, par1, par2);
        if (item == 0) return 0;
        SetCursor(item);
        if (item == ItemPlayers || item == ItemDifficulty)
            ChangeValue(item, +1);
        else
            Choose(item);
    }
    return 0;
}
