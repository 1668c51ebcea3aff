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
// long press), to the battle through its ways in (EnterNewRound on a new
// landscape, EnterLoadedGame) and to MainMenuHandler.
#include "ui/setup.h"

#include "assets/pictures.h"
#include "core/screens.h"
#include "core/state.h"
#include "draw/row_list.h"
#include "draw/text_cell.h"
#include "platform/platform.h"
#include "terrain/terrain.h"

namespace {

enum { TypeLeft = 190 };
// The validation messages' box, drawn over the picture at the top right.
enum { MessageX = 362, MessageY = 20, MessageW = 423, MessageH = 60 };

// The number of player rows.  The setting is always 2..8 (the settings
// reader and the main menu keep it so); the bound keeps the rows on the
// eight tank records whatever it holds.
int PlayerRows() { return TanksInPlay() < 2 ? 2 : TanksInPlay(); }
int StartRow() { return PlayerRows() + 1; }
int LoadRow() { return PlayerRows() + 2; }
int ExitRow() { return PlayerRows() + 3; }

// The rows: the players', then the three actions, under a bar 262 wide.
RowList Rows() { return {.left = 60, .top = 72, .rowHeight = 27, .count = ExitRow(), .barWidth = 262}; }
const char* const actionTexts[] = {"Начать бой", "Загрузить игру", "Выйти в меню"};

void UseRowFont() { SetFont(OpenFont("LiberationSans", 24, 0), Black); }

const char* TypeText(TankId id) { return TankOf(id).isComputer == 1 ? "Супермозг" : "Человек"; }

// A player's name and type on its row; the font must be the row font.
void DrawPlayerRow(int row) {
    // A name buffer is always terminated; the copy keeps a bad one short.
    char name[PlayerNameSize];
    for (int i = 0; i < PlayerNameSize; ++i) name[i] = gameState.playerNames[row - 1][i];
    name[PlayerNameSize - 1] = '\0';
    // The name's cell ends where the type's column begins.
    const RowList rows = Rows();
    const int top = ListRowTop(rows, row);
    DrawTextInCell(rows.left, top, TypeLeft - rows.left, rows.rowHeight, name);
    DrawString(TypeLeft, top, TypeText(row));
}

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
    const RowList rows = Rows();
    for (int row = 1; row <= PlayerRows(); ++row) DrawPlayerRow(row);
    for (int row = StartRow(); row <= ExitRow(); ++row)
        DrawString(rows.left, ListRowTop(rows, row), actionTexts[row - StartRow()]);
    ToggleListBar(rows, 1);
    GreyFrame();
    FullUpdate();
    FineUpdate();
}

// The cursor to `row`, setupPrev keeping where it came from; the bar
// follows.
void SetCursor(int row) {
    gameState.setupPrev = gameState.setupSel;
    gameState.setupSel = row;
    MoveListBar(Rows(), gameState.setupPrev, gameState.setupSel);
}

bool IsPlayerRow(int row) { return row >= 1 && row <= PlayerRows(); }

// Switches a player between human and computer and redraws its row, which
// holds the bar.
void TogglePlayer(int row) {
    std::int32_t& isComputer = TankOf(row).isComputer;
    isComputer = isComputer == 0 || isComputer == 1 ? 1 - isComputer : 0;
    const RowList rows = Rows();
    FillArea(rows.left, ListRowTop(rows, row), rows.barWidth, rows.rowHeight, White);
    UseRowFont();
    DrawPlayerRow(row);
    ToggleListBar(rows, row);
}

void EditName(int row) {
    gameState.nameEditTarget = row;
    SetEventHandler(NameEntryHandler);
}

// A new game on a new landscape.
void StartBattle() {
    if (!ValidatePlayers()) return;
    GenerateTerrain();
    gameState.setupSel = 1;
    EnterNewRound();
}

// Resumes the saved game.  Without a readable save file the battle starts
// from the records in memory; the loader has reported why.
void LoadBattle() {
    gameState.setupSel = 1;
    EnterLoadedGame();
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
    const RowList rows = Rows();
    gameState.setupSel = KeepListRow(rows, gameState.setupSel);
    gameState.setupPrev = KeepListRow(rows, gameState.setupPrev);
    int sel = gameState.setupSel;
    switch (type) {
        case EventShow: DrawSetup(); break;
        case EventKeyPress:
            switch (par1) {
                case KeyLeft:
                case KeyRight:
                    if (IsPlayerRow(sel)) TogglePlayer(sel);
                    break;
                case KeyUp: SetCursor(StepListRow(rows, sel, -1)); break;
                case KeyDown: SetCursor(StepListRow(rows, sel, +1)); break;
                case KeyOk:
                case KeySelect: ActOn(sel, false); break;
                default: break;
            }
            break;
        case EventPointerUp:
        case EventPointerLong:
        case EventPointerHold: {
            const int row = ListRowAt(rows, par1, par2);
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
