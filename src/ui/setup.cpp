// setup.cpp - the player setup: one row per player with its name and
// whether a human or the computer plays it, then "Начать бой", "Загрузить
// игру" and "Выйти в меню", under a highlight bar.
//
// Rows count from 1 at the top.  Rows 1..players are the players (the row is
// the TankId); the three actions follow.  Row k covers x = 60..321 and
// y = 72 + 27(k - 1) .. 72 + 27k - 1.  The names and the tanks' isComputer
// in gameState are authoritative; the screen keeps only its cursor
// (setupSel, with setupPrev the row it came from), reset to row 1 on every
// show.  A name wider than its column (x = 60..189) is cut at the column's
// edge.
//
// SetupHandler is installed by the main menu ("Старт") and by the name
// entry ("OK").  It hands over to NameEntryHandler (a player row, OK or a
// long press), BattleHandler (a new or a loaded battle) and MainMenuHandler.
#include "ui/setup.h"

#include "assets/pictures.h"
#include "core/screens.h"
#include "core/state.h"
#include "draw/highlight.h"
#include "draw/text_cell.h"
#include "persist/files.h"
#include "platform/platform.h"
#include "terrain/crates.h"
#include "terrain/terrain.h"

namespace {

enum { RowLeft = 60, RowTop0 = 72, RowHeight = 27, BarWidth = 262, TypeLeft = 190 };
// The validation messages' box, drawn over the picture at the top right.
enum { MessageX = 362, MessageY = 20, MessageW = 423, MessageH = 60 };

// The number of player rows.  The setting is always 2..8 (the settings
// reader and the main menu keep it so); the bound keeps the rows on the
// eight tank records whatever it holds.
int PlayerRows() { return TanksInPlay() < 2 ? 2 : TanksInPlay(); }
int StartRow() { return PlayerRows() + 1; }
int LoadRow() { return PlayerRows() + 2; }
int ExitRow() { return PlayerRows() + 3; }

int RowTop(int row) { return RowTop0 + RowHeight * (row - 1); }

void UseRowFont() { SetFont(OpenFont("LiberationSans", 24, 0), Black); }

const char* TypeText(TankId id) { return TankOf(id).isComputer == 1 ? "Супермозг" : "Человек"; }

// A player's name and type on its row; the font must be the row font.
void DrawPlayerRow(int row) {
    // A name buffer is always terminated; the copy keeps a bad one short.
    char name[PlayerNameSize];
    for (int i = 0; i < PlayerNameSize; ++i) name[i] = gameState.playerNames[row - 1][i];
    name[PlayerNameSize - 1] = '\0';
    // The name's cell ends where the type's column begins.
    DrawTextInCell(RowLeft, RowTop(row), TypeLeft - RowLeft, RowHeight, name);
    DrawString(TypeLeft, RowTop(row), TypeText(row));
}

void InvertRow(int row) { InvertAreaBW(RowLeft, RowTop(row), BarWidth, RowHeight); }

void DrawSetup() {
    ClearScreen();
    DrawGreyPicture(0, 0, setupPicture);
    SetFont(OpenFont("LiberationSans", 17, 0), Black);
    DrawTextRect(60, 9, 262, 70,
                 "влево/вправо/нажать - человек-компьютер, ОК или длинное нажатие - сменить имя",
                 AlignCentre);
    SetFont(OpenFont("LiberationSans", 40, 0), Black);
    DrawTextRect(352, 102, 433, 120, "Профессор смотрит за тобой!", AlignCentre);
    UseRowFont();
    gameState.setupSel = gameState.setupPrev = 1;
    for (int row = 1; row <= PlayerRows(); ++row) DrawPlayerRow(row);
    DrawString(RowLeft, RowTop(StartRow()), "Начать бой");
    DrawString(RowLeft, RowTop(LoadRow()), "Загрузить игру");
    DrawString(RowLeft, RowTop(ExitRow()), "Выйти в меню");
    InvertRow(1);
    PartialUpdateBW(RowLeft, RowTop(1), BarWidth, RowHeight);
    GreyFrame();
    FullUpdate();
    FineUpdate();
}

// Moves the bar from setupPrev to setupSel: both rows inverted, and one
// refresh from the upper row's top to the lower row's bottom.
void MoveBar() {
    MoveHighlightBar(RowLeft, RowTop(gameState.setupPrev), BarWidth, RowTop(gameState.setupSel), BarWidth,
                     RowHeight);
}

void SetCursor(int row) {
    gameState.setupPrev = gameState.setupSel;
    gameState.setupSel = row;
    MoveBar();
}

bool IsPlayerRow(int row) { return row >= 1 && row <= PlayerRows(); }

// Switches a player between human and computer and redraws its row, which
// holds the bar.
void TogglePlayer(int row) {
    std::int32_t& isComputer = TankOf(row).isComputer;
    isComputer = isComputer == 0 || isComputer == 1 ? 1 - isComputer : 0;
    FillArea(RowLeft, RowTop(row), BarWidth, RowHeight, White);
    UseRowFont();
    DrawPlayerRow(row);
    InvertRow(row);
    PartialUpdateBW(RowLeft, RowTop(row), BarWidth, RowHeight);
}

void EditName(int row) {
    gameState.nameEditTarget = row;
    SetEventHandler(NameEntryHandler);
}

void StartBattle() {
    if (!ValidatePlayers()) return;
    GenerateTerrain();
    gameState.newRound = 1;
    gameState.setupSel = 1;
    SetEventHandler(BattleHandler);
}

// Resumes the saved game.  Without a readable save file the battle starts
// from the records in memory; the loader has reported why.
void LoadBattle() {
    LoadGame();
    SetOrientation(gameSettings.orientation);
    gameState.setupSel = 1;
    gameState.newRound = 1;
    EmptyBonusCrates();
    SetEventHandler(BattleHandler);
}

// OK, the second OK key or a tap on `row`; `tapped` toggles a player row
// instead of opening its name.
void ActOn(int row, bool tapped) {
    if (IsPlayerRow(row)) {
        if (tapped)
            TogglePlayer(row);
        else
            EditName(row);
    } else if (row == StartRow()) {
        StartBattle();
    } else if (row == LoadRow()) {
        LoadBattle();
    } else if (row == ExitRow()) {
        SetEventHandler(MainMenuHandler);
    }
}

// The row under a pointer at (x, y), or 0 outside the rows.
int RowAt(int x, int y) {
    if (x < RowLeft || x > RowLeft + BarWidth || y < RowTop0 || y >= RowTop(ExitRow() + 1)) return 0;
    return (y - RowTop0) / RowHeight + 1;
}

}  // namespace

bool ValidatePlayers() {
    SetFont(OpenFont("LiberationSans", 22, 1), Black);
    int humans = 0, others = 0;
    for (TankId id = 1; id <= PlayerRows(); ++id) {
        if (TankOf(id).isComputer == 0)
            ++humans;
        else
            ++others;
    }
    const char* message = nullptr;
    if (gameSettings.commandBattles == 1 && humans != others)
        message = "При командной игре у команд должно быть равное количество игроков!";
    else if (humans == 0)
        message = "На поле одни компьютерные игроки! Супермозг перегружен!";
    if (!message) return true;
    // Drawn over the picture and any earlier message, without clearing.
    DrawTextRect(MessageX, MessageY, MessageW, MessageH, message, AlignCentre);
    PartialUpdate(MessageX, MessageY, MessageW, MessageH);
    return false;
}

int SetupHandler(int type, int par1, int par2) {
    // The cursor indexes the rows; one out of range (it is never written
    // so) falls back to the first row.
    if (gameState.setupSel < 1 || gameState.setupSel > ExitRow()) gameState.setupSel = 1;
    if (gameState.setupPrev < 1 || gameState.setupPrev > ExitRow()) gameState.setupPrev = 1;
    int sel = gameState.setupSel;
    switch (type) {
        case EventShow: DrawSetup(); break;
        case EventKeyPress:
            switch (par1) {
                case KeyLeft:
                case KeyRight:
                    if (IsPlayerRow(sel)) TogglePlayer(sel);
                    break;
                case KeyUp: SetCursor(sel == 1 ? ExitRow() : sel - 1); break;
                case KeyDown: SetCursor(sel == ExitRow() ? 1 : sel + 1); break;
                case KeyOk:
                case KeySelect: ActOn(sel, false); break;
                default: break;
            }
            break;
        case EventPointerUp:
        case EventPointerLong:
        case EventPointerHold: {
            int row = RowAt(par1, par2);
            if (row == 0) break;
            SetCursor(row);
            if (type == EventPointerUp)
                ActOn(row, true);
            else if (IsPlayerRow(row))
                EditName(row);
            break;
        }
        default: break;
    }
    return 0;
}
