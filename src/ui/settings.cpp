// settings.cpp - the settings screen: seven on/off options, the screen
// orientation and "Назад", under a highlight bar.
//
// Row k covers x = 120 .. 120 + its width - 1 and y = 70 + 28(k - 1) ..
// 70 + 28k - 1; the nine rows together span 120..578 x 70..321.  The
// settings record is authoritative: a row shows its label and the value of
// its option, and changes stay in memory until "Назад" writes the settings
// file.  The cursor is settingsSel, kept between visits.
//
// SettingsHandler is installed by the main menu; "Назад" hands back to
// MainMenuHandler.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "assets/pictures.h"
#include "core/screens.h"
#include "core/state.h"
#include "draw/row_list.h"
#include "persist/files.h"
#include "platform/platform.h"

namespace {

enum { OptionRows = 7, OrientationRow = 8, BackRow = 9 };

// The nine rows: their labels and the widths of their bars.
const ListRow rows[] = {
    {"Мгновенное падение танков: ", 387},
    {"Мгновенная отрисовка траекторий: ", 459},
    {"Отражение от боковых стен: ", 380},
    {"Замкнутое игровое поле: ", 342},
    {"Командная игра компьютера: ", 392},
    {"Ветер: ", 129},
    {"Бонусы: ", 143},
    {"Ориентация экрана", 232},
    {"Назад", 75},
};
static_assert(std::size(rows) == BackRow, "a row of the table for every row of the screen");
const RowList list = {.left = 120, .top = 70, .rowHeight = 28, .count = BackRow, .rows = rows};

// The option that each of rows 1..7 switches, and its value shown as "Да".
// "Замкнутое игровое поле" is the closed field: "Да" when the side walls are
// not open.
struct RowOption {
    std::int32_t GameSettings::*option;
    std::int32_t yes;
};
const RowOption options[OptionRows] = {
    {&GameSettings::immediateDrop, 1},  {&GameSettings::immediateTrajectory, 1},
    {&GameSettings::reflectWalls, 1},   {&GameSettings::transparentSideWalls, 0},
    {&GameSettings::commandBattles, 1}, {&GameSettings::windKoef, 1},
    {&GameSettings::bonusFlag, 1},
};

std::int32_t& OptionOf(int row) { return gameSettings.*options[row - 1].option; }

// The label and value of an option row into `text`; a value other than 0
// or 1 (only a hand-edited file holds one) leaves the row empty.
void OptionText(int row, char (&text)[128]) {
    const std::int32_t value = OptionOf(row);
    text[0] = '\0';
    if (value != 0 && value != 1) return;
    std::strcpy(text, rows[row - 1].text);
    std::strcat(text, value == options[row - 1].yes ? "Да" : "Нет");
}

// The title and the nine rows; the option rows are blanked first, which
// also takes the bar off them.
void DrawRows() {
    SetFont(OpenFont("LiberationSans", 24, 0), Black);
    DrawString(250, 22, "Настройки");
    char text[128];
    for (int row = 1; row <= OptionRows; ++row) {
        const int top = ListRowTop(list, row);
        FillArea(list.left, top, ListBarWidth(list, row), list.rowHeight, White);
        OptionText(row, text);
        DrawString(list.left, top, text);
    }
    DrawString(list.left, ListRowTop(list, OrientationRow), rows[OrientationRow - 1].text);
    DrawString(list.left, ListRowTop(list, BackRow), rows[BackRow - 1].text);
}

void DrawSettings() {
    SettingsBackground();
    DrawRows();
    ToggleListBar(list, gameState.settingsSel);
    FullUpdate();
    FineUpdate();
}

// Moves the bar to `to`; one refresh covers both rows and all between, as
// wide as the wider of the two.
void MoveBar(int to) {
    const int from = gameState.settingsSel;
    gameState.settingsSel = to;
    MoveListBar(list, from, to);
}

// Switches an option row between 0 and 1 (any other value becomes 0) and
// redraws all rows with the bar back on it; one refresh shows the whole list.
void Toggle(int row) {
    std::int32_t& value = OptionOf(row);
    value = value == 0 ? 1 : 0;
    DrawRows();
    InvertListBar(list, row);
    PartialUpdateBW(list.left, list.top, ListWidestBar(list), list.rowHeight * list.count);
}

// Turns the screen and redraws all of it, the bar staying on this row.
void SwitchOrientation() {
    gameSettings.orientation = gameSettings.orientation == 2 ? 1 : 2;
    SetOrientation(gameSettings.orientation);
    DrawSettings();
}

void Leave() {
    SaveSettings();
    SetEventHandler(MainMenuHandler);
}

// OK, or a tap once the bar is on the row.
void ActOn(int row, bool tapped) {
    if (row <= OptionRows) {
        if (tapped) Toggle(row);
    } else if (row == OrientationRow) {
        SwitchOrientation();
    } else {
        Leave();
    }
}

}  // namespace

int SettingsHandler(int type, int par1, int par2) {
    // The cursor indexes the rows; one out of range (never written so)
    // falls back to the first row.
    gameState.settingsSel = KeepListRow(list, gameState.settingsSel);
    int sel = gameState.settingsSel;
    switch (type) {
        case EventShow: DrawSettings(); break;
        case EventKeyPress:
            switch (par1) {
                case KeyUp: MoveBar(StepListRow(list, sel, -1)); break;
                case KeyDown: MoveBar(StepListRow(list, sel, +1)); break;
                case KeyLeft:
                case KeyRight:
                    if (sel <= OptionRows) Toggle(sel);
                    break;
                case KeyOk: ActOn(sel, false); break;
                default: break;
            }
            break;
        case EventPointerUp: {
            const int row = ListRowAt(list, par1, par2);
            if (row == 0) break;
            MoveBar(row);
            ActOn(row, true);
            break;
        }
        default: break;
    }
    return 0;
}
