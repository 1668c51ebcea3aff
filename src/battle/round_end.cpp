// round_end.cpp - the end of a round: the tests the battle runs after every
// shot and while a human is to move, the result (banner, money, wins, team
// counters, statistics files), the round-over wait that opens the shop, and
// the question whether to watch a battle of computers only.
//
// A tank is living when its health is above 0; humans have isComputer 0,
// computers 1.  Money never exceeds 9999.  Result codes: 1..8 the winning
// TankId, ResultDraw, ResultComputers, ResultHumans.
//
// RoundOverHandler is installed by EndRound, which marks the shop visit due,
// and hands over to the shop (EnterShop) on any key.  ComputersDialogHandler
// is installed by the battle after a computer's shot has left only
// computers; "Да" goes back to the battle (WatchComputersFightOn), "Нет"
// drops the round (DropRound) and enters the shop.
#include "battle/round_end.h"

#include <cstdint>
#include <cstring>

#include "battle/turn_state.h"
#include "core/screens.h"
#include "draw/row_list.h"
#include "draw/text_cell.h"
#include "persist/files.h"
#include "platform/platform.h"
#include "terrain/crates.h"

namespace {

enum { MoneyCap = 9999, WinnerBonus = 50, TeamBonus = 20 };
enum { AnswerYes = 1, AnswerNo = 2 };

bool TeamBattle() { return gameSettings.commandBattles == 1; }

// True when some tank of the side (isComputer 0 or 1) is living.
bool SideAlive(int side) {
    const int players = BattlePlayers();
    for (TankId id = 1; id <= players; ++id)
        if (TankOf(id).isComputer == side && TankOf(id).health > 0) return true;
    return false;
}

bool LivingHuman() { return SideAlive(0); }
bool LivingComputer() { return SideAlive(1); }

// Every tank other than the shooter is out; the shooter itself is not looked at.
bool AllOthersDead(TankId shooter) {
    const int players = BattlePlayers();
    for (TankId id = 1; id <= players; ++id)
        if (id != shooter && TankOf(id).health > 0) return false;
    return true;
}

void AddMoney(Tank& tank, int amount) {
    long long money = static_cast<long long>(tank.money) + amount;
    tank.money = money > MoneyCap ? MoneyCap : static_cast<int>(money);
}

// One more win.  A count read from a hand-edited file may already be the
// largest an int holds; it stays there.
void CountWin(std::int32_t& wins) {
    if (wins < INT32_MAX) ++wins;
}

void PaySide(int side) {
    const int players = BattlePlayers();
    for (TankId id = 1; id <= players; ++id)
        if (TankOf(id).isComputer == side) AddMoney(TankOf(id), TeamBonus);
}

const char* BannerText(int code) {
    switch (code) {
        case ResultDraw: return "FATALITY! В смысле, ничья";
        case ResultComputers: return "Победила команда супермозгов";
        default: return "Победила команда людей";
    }
}

// --- The computers question ------------------------------------------------

// The two answers as a list: "Да" then "Нет", each highlighted by a bar 55
// wide and 38 high from (350, 220).  A tap is not taken by the rows: each
// answer's tap box follows its own word, "Да" reaching row 258.
const RowList answers = {.left = 350, .top = 220, .rowHeight = 38, .count = AnswerNo, .barWidth = 55};

// Moves the highlight to `answer`: both boxes inverted, the span over both
// refreshed.
void MoveAnswerHighlight(int answer) {
    MoveListBar(answers, gameState.dialogSel, answer);
    gameState.dialogSel = answer;
}

void DrawQuestion() {
    FillArea(150, 100, 500, 220, White);
    DrawRect(150, 100, 500, 220, Black);
    SetFont(OpenFont("LiberationSans", 30, 0), Black);
    DrawTextRect(150, 100, 500, 150,
                 "На поле остались только компьютерные игроки. Желаете посмотреть их бой?", AlignCentre);
    DrawString(350, 220, "Да");
    DrawString(350, 258, "Нет");
    ToggleListBar(answers, gameState.dialogSel);
    PartialUpdateBW(150, 100, 500, 220);
}

// "Да": the computers fight on, and the question is not asked again this round.
void WatchComputers() {
    gameState.computersDialogOpen = 0;
    WatchComputersFightOn();
}

// "Нет": the round is dropped, with no result; the money the shots earned stays.
void SkipToShop() {
    gameState.computersDialogOpen = 0;
    DropRound();
    EnterShop();
}

void TakeAnswer(int answer) {
    if (answer == AnswerYes)
        WatchComputers();
    else
        SkipToShop();
}

}  // namespace

bool TestsAfterHumanShot(TankId shooter) {
    if (TeamBattle() && !LivingComputer()) {
        EndRound(ResultHumans);
    } else if (TeamBattle() && !LivingHuman()) {
        EndRound(ResultComputers);
    } else if (!TeamBattle() && AllOthersDead(shooter)) {
        EndRound(shooter);
    } else {
        return false;
    }
    return true;
}

bool TestsAfterComputerShot(TankId shooter) {
    if (TeamBattle() && !LivingHuman()) {
        EndRound(ResultComputers);
    } else if (AllOthersDead(shooter)) {
        EndRound(shooter);
    } else if (!LivingHuman() && gameState.askWatchComputers == 1) {
        // The round is suspended, not ended.
        gameState.battleActive = 0;
        gameState.computersDialogOpen = 1;
        SetEventHandler(ComputersDialogHandler);
    } else {
        return false;
    }
    return true;
}

bool TestsWhileHumanToMove() {
    if (!TeamBattle() || LivingComputer()) return false;
    EndRound(ResultHumans);
    return true;
}

void EndRound(int code) {
    ShowRoundResult(code);
    if (code >= 1 && code <= BattlePlayers()) {
        Tank& winner = TankOf(code);
        AddMoney(winner, WinnerBonus);
        CountWin(winner.wins);
    } else if (code == ResultComputers) {
        CountWin(gameState.compWins);
        PaySide(1);
    } else if (code == ResultHumans) {
        CountWin(gameState.humanWins);
        PaySide(0);
    }
    if (code != ResultDraw) {
        UpdateTopTen();
        SaveStats();
    }
    gameState.askWatchComputers = 1;
    gameState.newRound = 1;
    gameState.currentPlayer = 1;
    gameState.controlMode = 1;
    gameState.selectedWeapon = 1;
    gameState.battleActive = 0;
    BeginShopVisit();
    ClearHasMoved(BattlePlayers());
    EmptyBonusCrates();
    SetEventHandler(RoundOverHandler);
}

void ShowRoundResult(int code) {
    FillArea(0, FieldTop, FieldWidth, FieldHeight, White);
    SetFont(OpenFont("LiberationSans", 60, 1), Black);
    if (code >= 1 && code <= MaxPlayers) {
        // The name buffer is read only up to its size.
        char name[PlayerNameSize + 1] = {};
        std::memcpy(name, gameState.playerNames[code - 1], PlayerNameSize);
        DrawTextRect(200, 100, 400, 100, "Победил", AlignCentre);
        // A name too wide for its box is drawn smaller, on one line.
        UseFittingFont("LiberationSans", 60, 1, Black, name, 400);
        DrawCentredInCell(200, 200, 400, 100, 0, name);
    } else {
        DrawTextRect(200, 100, 450, 300, BannerText(code), AlignCentre);
    }
    PartialUpdate(0, FieldTop, FieldWidth, FieldHeight);
}

int RoundOverHandler(int type, int, int) {
    // The banner stays until a key is pressed; touches are ignored.
    if (type != EventKeyPress) return 0;
    gameState.resumeMode = 1;
    gameState.resumePlayer = 1;
    EnterShop();
    return 0;
}

int ComputersDialogHandler(int type, int par1, int par2) {
    // The answer highlighted is 1 or 2; any other value is taken as "Да".
    gameState.dialogSel = KeepListRow(answers, gameState.dialogSel);
    switch (type) {
        case EventShow:
            if (gameState.computersDialogOpen == 1) DrawQuestion();
            break;
        case EventKeyPress:
            if (par1 == KeyUp)
                MoveAnswerHighlight(StepListRow(answers, gameState.dialogSel, -1));
            else if (par1 == KeyDown)
                MoveAnswerHighlight(StepListRow(answers, gameState.dialogSel, +1));
            else if (par1 == KeyOk)
                TakeAnswer(gameState.dialogSel);
            break;
        case EventPointerUp: {
            if (gameState.computersDialogOpen != 1) break;
            const int x = par1, y = par2;
            if (x >= 350 && x <= 430 && y >= 220 && y <= 258) {
                MoveAnswerHighlight(AnswerYes);
                TakeAnswer(AnswerYes);
            } else if (x >= 350 && x <= 460 && y >= 259 && y <= 296) {
                MoveAnswerHighlight(AnswerNo);
                TakeAnswer(AnswerNo);
                // A tapped "Нет" leaves the next question on "Да".
                gameState.dialogSel = AnswerYes;
            }
            break;
        }
        default: break;
    }
    return 0;
}
