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

#include "assets/pictures.h"
#include "core/screens.h"
#include "core/state.h"
#include "draw/highlight.h"
#include "persist/files.h"
#include "platform/platform.h"

namespace {

enum {
    RowCount = 9,
    OptionRows = 7,
    OrientationRow = 8,
    BackRow = 9,
    RowLeft = 120,
    RowTop0 = 70,
    RowHeight = 28,
    WidestRow = 459,
};

struct SettingsRow {
    const char* label;
    std::int32_t GameSettings::*option;  // null on the last two rows
    std::int32_t yes;                    // the value shown as "Да"
    int width;                           // of the bar
};

// "Замкнутое игровое поле" is the closed field: "Да" when the side walls
// are not open.
const SettingsRow rows[RowCount + 1] = {
    {},
    {"Мгновенное падение танков: ", &GameSettings::immediateDrop, 1, 387},
    {"Мгновенная отрисовка траекторий: ", &GameSettings::immediateTrajectory, 1, 459},
    {"Отражение от боковых стен: ", &GameSettings::reflectWalls, 1, 380},
    {"Замкнутое игровое поле: ", &GameSettings::transparentSideWalls, 0, 342},
    {"Командная игра компьютера: ", &GameSettings::commandBattles, 1, 392},
    {"Ветер: ", &GameSettings::windKoef, 1, 129},
    {"Бонусы: ", &GameSettings::bonusFlag, 1, 143},
    {"Ориентация экрана", nullptr, 0, 232},
    {"Назад", nullptr, 0, 75},
};

int RowTop(int row) { return RowTop0 + RowHeight * (row - 1); }

void InvertRow(int row) { InvertAreaBW(RowLeft, RowTop(row), rows[row].width, RowHeight); }

// The label and value of an option row into `text`; a value other than 0
// or 1 (only a hand-edited file holds one) leaves the row empty.
void OptionText(int row, char (&text)[128]) {
    const SettingsRow& r = rows[row];
    std::int32_t value = gameSettings.*r.option;
    text[0] = '\0';
    if (value != 0 && value != 1) return;
    std::strcpy(text, r.label);
    std::strcat(text, value == r.yes ? "Да" : "Нет");
}

// The title and the nine rows; the option rows are blanked first, which
// also takes the bar off them.
void DrawRows() {
    SetFont(OpenFont("LiberationSans", 24, 0), Black);
    DrawString(250, 22, "Настройки");
    char text[128];
    for (int row = 1; row <= OptionRows; ++row) {
        FillArea(RowLeft, RowTop(row), rows[row].width, RowHeight, White);
        OptionText(row, text);
        DrawString(RowLeft, RowTop(row), text);
    }
    DrawString(RowLeft, RowTop(OrientationRow), rows[OrientationRow].label);
    DrawString(RowLeft, RowTop(BackRow), rows[BackRow].label);
}

void DrawSettings() {
    SettingsBackground();
    DrawRows();
    int sel = gameState.settingsSel;
    InvertRow(sel);
    PartialUpdateBW(RowLeft, RowTop(sel), rows[sel].width, RowHeight);
    FullUpdate();
    FineUpdate();
}

// Moves the bar to `to`; one refresh covers both rows and all between, as
// wide as the wider of the two.
void MoveBar(int to) {
    int from = gameState.settingsSel;
    gameState.settingsSel = to;
    MoveHighlightBar(RowLeft, RowTop(from), rows[from].width, RowTop(to), rows[to].width, RowHeight);
}

// Switches an option row between 0 and 1 (any other value becomes 0) and
// redraws all rows with the bar back on it.
void Toggle(int row) {
    std::int32_t& value = gameSettings.*rows[row].option;
    value = value == 0 ? 1 : 0;
    DrawRows();
    InvertRow(row);
    PartialUpdateBW(RowLeft, RowTop0, WidestRow, RowHeight * RowCount);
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
    if (gameState.settingsSel < 1 || gameState.settingsSel > RowCount) gameState.settingsSel = 1;
    int sel = gameState.settingsSel;
    switch (type) {
        case EventShow: DrawSettings(); break;
        case EventKeyPress:
            switch (par1) {
                case KeyUp: MoveBar(sel == 1 ? RowCount : sel - 1); break;
                case KeyDown: MoveBar(sel == RowCount ? 1 : sel + 1); break;
                case KeyLeft:
                case KeyRight:
                    if (sel <= OptionRows) Toggle(sel);
                    break;
                case KeyOk: ActOn(sel, false); break;
                default: break;
            }
            break;
        case EventPointerUp: {
            int x = par1, y = par2;
            if (x < RowLeft || x > RowLeft + WidestRow || y < RowTop0 || y >= RowTop(RowCount + 1)) break;
            int row = (y - RowTop0) / RowHeight + 1;
            MoveBar(row);
            ActOn(row, true);
            break;
        }
        default: break;
    }
    return 0;
}
