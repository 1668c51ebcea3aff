// main_menu.cpp - the main menu: three pictures, the title and seven items
// with a highlight bar.  It starts a game, sets the number of players and
// the difficulty, opens the other screens and ends the program.
#include "core/screens.h"

#include <cstring>

#include "assets/pictures.h"
#include "core/state.h"
#include "core/util.h"
#include "draw/highlight.h"
#include "persist/files.h"
#include "platform/platform.h"

namespace {

enum { ItemCount = 7, MenuLeft = 70, MenuTop = 368, RowHeight = 28 };
enum { ItemStart = 1, ItemPlayers, ItemDifficulty, ItemStory, ItemSettings, ItemStats, ItemExit };

// Highlight width of each item; the widest also bounds the tap area.
const int itemWidth[ItemCount + 1] = {0, 70, 120, 225, 155, 122, 135, 75};
const int tapRight = MenuLeft + 225;

const char* const difficultyNames[] = {"Легко", "Средне", "Тяжело"};

char playersText[32];
char difficultyText[48];

const char* ItemText(int item) {
    switch (item) {
        case ItemStart: return "Старт";
        case ItemPlayers: return playersText;
        case ItemDifficulty: return difficultyText;
        case ItemStory: return "Предыстория";
        case ItemSettings: return "Настройки";
        case ItemStats: return "Статистика";
        default: return "Выход";
    }
}

int RowTop(int item) { return MenuTop + RowHeight * (item - 1); }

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

void InvertRow(int item) { InvertAreaBW(MenuLeft, RowTop(item), itemWidth[item], RowHeight); }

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
    for (int item = 1; item <= ItemCount; ++item) DrawString(MenuLeft, RowTop(item), ItemText(item));
    int sel = gameState.mainMenuSel;
    InvertRow(sel);
    PartialUpdateBW(MenuLeft, RowTop(sel), itemWidth[sel], RowHeight);
    FullUpdate();
    FineUpdate();
}

// Moves the bar from mainMenuPrev to mainMenuSel.
void MoveBar() {
    int from = gameState.mainMenuPrev, to = gameState.mainMenuSel;
    MoveHighlightBar(MenuLeft, RowTop(from), itemWidth[from], RowTop(to), itemWidth[to], RowHeight);
}

void SetCursor(int item) {
    gameState.mainMenuPrev = gameState.mainMenuSel;
    gameState.mainMenuSel = item;
    MoveBar();
}

void RedrawValue(int item) {
    BuildValueTexts();
    InvertRow(item);
    FillArea(MenuLeft, RowTop(item), itemWidth[item], RowHeight, White);
    UseItemFont();
    DrawString(MenuLeft, RowTop(item), ItemText(item));
    InvertRow(item);
    PartialUpdateBW(MenuLeft, RowTop(item), itemWidth[item], RowHeight);
}

// Steps `value` by `step` within first..last, wrapping round.
int Wrap(int value, int step, int first, int last) {
    value += step;
    if (value < first) return last;
    if (value > last) return first;
    return value;
}

void ChangeValue(int item, int step) {
    if (item == ItemPlayers)
        gameSettings.players = Wrap(gameSettings.players, step, 2, MaxPlayers);
    else if (item == ItemDifficulty)
        gameSettings.difficulty = Wrap(gameSettings.difficulty, step, 1, 3);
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
    // A cursor out of range (it is never written so, but it indexes the
    // width table) falls back to the first item.
    if (gameState.mainMenuSel < 1 || gameState.mainMenuSel > ItemCount) gameState.mainMenuSel = 1;
    if (gameState.mainMenuPrev < 1 || gameState.mainMenuPrev > ItemCount) gameState.mainMenuPrev = 1;
    int sel = gameState.mainMenuSel;
    if (type == EventShow) {
        DrawMenu();
    } else if (type == EventKeyPress) {
        switch (par1) {
            case KeyUp: SetCursor(sel == 1 ? ItemCount : sel - 1); break;
            case KeyDown: SetCursor(sel == ItemCount ? 1 : sel + 1); break;
            case KeyLeft: ChangeValue(sel, -1); break;
            case KeyRight: ChangeValue(sel, +1); break;
            case KeyOk: Choose(sel); break;
            default: break;
        }
    } else if (type == EventPointerUp) {
        int x = par1, y = par2;
        if (x < MenuLeft || x > tapRight || y < MenuTop || y >= MenuTop + RowHeight * ItemCount) return 0;
        int item = (y - MenuTop) / RowHeight + 1;
        SetCursor(item);
        if (item == ItemPlayers || item == ItemDifficulty)
            ChangeValue(item, +1);
        else
            Choose(item);
    }
    return 0;
}
