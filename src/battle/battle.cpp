// battle.cpp - the battle screen: the round set-up and redraw, the computer
// players' turns, a human's keys, and passing the turn from tank to tank,
// alone or team against team, with a new wind for every turn.
//
// Rows 0..50 are the panel, rows 55..599 the field.  The tank records of
// TankId 1..players are authoritative: the screen is drawn from them.  The
// round's flow lives in gameState: currentPlayer, controlMode (1 choosing a
// weapon, 2 aiming), selectedWeapon, battleActive, newRound.
//
// BattleHandler is installed through the battle's own ways in, declared in
// core/screens.h and defined at the end of this file: EnterNewRound (the
// player setup and the shop: a new round), EnterLoadedGame (the setup and
// the pause menu: the saved game as a new round), ReturnToBattle (the pause
// menu) and WatchComputersFightOn (the computers question "Да"), the last
// two a redraw; and by itself to put a computer's turn onto the next show
// event.  DropRound leaves the battle's flags for a round given up.  It
// hands over to the pause menu, to the computers question and to the
// round-over wait.  A whole shot, and every computer turn in a row, runs
// inside one call.
#include "battle/battle.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ai/aim.h"
#include "battle/hud.h"
#include "battle/panel_layout.h"
#include "battle/round_end.h"
#include "battle/shot.h"
#include "battle/touch.h"
#include "core/screens.h"
#include "core/weapons.h"
#include "persist/files.h"
#include "platform/platform.h"
#include "terrain/crates.h"
#include "terrain/field.h"
#include "terrain/tanks.h"
#include "terrain/terrain.h"

namespace {

void Refresh(const ScreenBox& box) { PartialUpdateBW(box.x, box.y, box.w, box.h); }

bool TankAlive(TankId id) { return TankOf(id).health > 0; }

// The tank after `id`; after the last one comes 1.
TankId NextTank(TankId id) { return id % BattlePlayers() + 1; }

bool AmmoLeft(const Tank& tank, int w) { return tank.ammo[w - 1] != 0; }

// The next weapon with ammunition from the selection in `step` (-1 or +1),
// wrapping round 1..13.  The search stops after 13 steps, so a tank with
// nothing to fire (only a hand-edited save could hold one) keeps its
// selection.
int SearchWeapon(int from, int step) {
    const Tank& tank = CurrentTank();
    int w = from;
    for (int tries = 0; tries < WeaponCount; ++tries) {
        w += step;
        if (w < 1) w = WeaponCount;
        if (w > WeaponCount) w = 1;
        if (AmmoLeft(tank, w)) return w;
    }
    return from;
}

void SelectWeapon(int step) {
    InvertWeaponCell(gameState.selectedWeapon);
    gameState.selectedWeapon = SearchWeapon(gameState.selectedWeapon, step);
    InvertWeaponCell(gameState.selectedWeapon);
    Refresh(WeaponBarKeyRefresh);
}

void OpenPauseMenu() {
    gameState.resumePlayer = gameState.currentPlayer;
    gameState.resumeMode = gameState.controlMode;
    gameState.battleActive = 0;
    gameState.pauseOpen = 1;
    SetEventHandler(PauseHandler);
}

// The human to move fires the selected weapon; then the round-end tests and
// the turn passes.
void FireHumanShot() {
    TankId shooter = gameState.currentPlayer;
    FireShot(shooter, gameState.selectedWeapon);
    if (TestsAfterHumanShot(shooter)) return;
    PassTurn(false);
}

void HandleKeyPress(int key) {
    const bool aiming = gameState.controlMode == Aiming;
    switch (key) {
        case KeyOk:
        case KeySelect:
            if (!aiming) {
                InvertWeaponCell(gameState.selectedWeapon);
                Refresh(WeaponBarOkRefresh);
                gameState.controlMode = Aiming;
            } else if (gameState.touchArrows == 0) {
                FireHumanShot();
            }
            break;
        case KeyBack:
        case KeyMenu:
        case KeyHome:
        case KeyPower:
            if (gameState.touchArrows == 0) OpenPauseMenu();
            break;
        case KeyLeft:
            if (aiming)
                StepAngle(+1);
            else
                SelectWeapon(-1);
            break;
        case KeyRight:
            if (aiming)
                StepAngle(-1);
            else
                SelectWeapon(+1);
            break;
        case KeyUp:
            if (aiming) StepPower(+10);
            break;
        case KeyDown:
            if (aiming) StepPower(-10);
            break;
        default: break;
    }
}

void HandleKeyRepeat(int key) {
    if (gameState.controlMode != Aiming) return;
    switch (key) {
        case KeyLeft: StepAngle(+10); break;
        case KeyRight: StepAngle(-10); break;
        case KeyUp: StepPower(+100); break;
        case KeyDown: StepPower(-100); break;
        default: break;
    }
}

void SetUpRound() {
    gameState.controlMode = ChoosingWeapon;
    gameState.selectedWeapon = 1;
    gameState.currentPlayer = gameState.resumePlayer;
    // A loaded game names the first mover; one outside the battle's tanks
    // (a hand-edited save) gives the turn to tank 1.
    if (gameState.currentPlayer < 1 || gameState.currentPlayer > BattlePlayers()) gameState.currentPlayer = 1;
    ClearScreen();
    DrawNewWind();
    DrawPanelFrame();
    DrawPanelValues(gameState.currentPlayer - 1);
    DrawTerrain();
    InvertWeaponCell(gameState.selectedWeapon);
    FullUpdate();
    PlaceTanks();
    MaybeSpawnBonusCrate();
    DrawBonusCrates();
    DrawTankLabels(gameState.currentPlayer);
    DrawTank(gameState.currentPlayer);
    PartialUpdateBW(0, 0, ScreenWidth, ScreenHeight);
    // The round is set up once: a further show event only redraws it.
    gameState.newRound = 0;
}

void RedrawBattle() {
    FillArea(0, FieldTop, FieldWidth, FieldHeight, White);
    DrawTerrain();
    DrawLivingTanks();
    MaybeSpawnBonusCrate();
    DrawBonusCrates();
    if (TankAlive(gameState.currentPlayer)) {
        DrawTank(gameState.currentPlayer);
        DrawTankLabels(gameState.currentPlayer);
    }
    ClearPanelValues();
    DrawPanelValues(gameState.currentPlayer - 1);
    PartialUpdateBW(0, 0, ScreenWidth, ScreenHeight);
}

// Computers watched after the last human has fallen fire inside one call
// until the round ends.  On a field open at the sides they can come to
// shoot only past one another, every shell flying off the field; then
// nothing changes any more and, without a bound, they would fire for ever
// while the game takes no input.  Health only falls and the ground only
// sinks, so a round holds only so many shots that change something: after
// this many shots in a row that take no hit point and leave every column's
// height as it was, the round ends in a draw.  Between two humans' turns
// there are never more than 7 computer shots, so only watched computers
// can reach it.
enum { StalemateShots = 50 };

// The sums that any hit and any change of the ground move: health only
// falls and the surface heights only grow.
int HealthSum() {
    int sum = 0;
    for (TankId id = 1; id <= BattlePlayers(); ++id) sum += TankOf(id).health;
    return sum;
}
long long GroundSum() {
    long long sum = 0;
    for (int c = 0; c < TerrainColumns; ++c) sum += gameState.surfaceY[c];
    return sum;
}

// Runs computer turns while a computer is to move.  Passes without a shot
// are counted like the dead skip's advances: 3 x players of them in a row
// end the round in a draw, so no state of dead or finished computers can
// keep the loop going; so do StalemateShots shots in a row that change
// nothing.  False when a turn handed over to another screen.
bool RunComputerTurns() {
    int idlePasses = 0, emptyShots = 0;
    while (CurrentTank().isComputer == 1 && gameState.battleActive == 1) {
        const int health = HealthSum();
        const long long ground = GroundSum();
        if (ComputerTurn()) {
            idlePasses = 0;
            emptyShots = HealthSum() == health && GroundSum() == ground ? emptyShots + 1 : 0;
            if (emptyShots >= StalemateShots && gameState.battleActive == 1) EndRound(ResultDraw);
        } else if (++idlePasses >= 3 * BattlePlayers() && gameState.battleActive == 1) {
            EndRound(ResultDraw);
        }
    }
    return gameState.battleActive == 1;
}

// The "?" over a computer's tank while it aims.
void DrawThinkingMark(const Tank& tank, int colour) {
    SetFont(OpenFont("LiberationSans", 24, 0), colour);
    DrawString(tank.x - 5, tank.y - 50, "?");
}

}  // namespace

void DrawNewWind() {
    long long wind = static_cast<long long>(gameSettings.windKoef) * (std::rand() % 1998 - 999);
    // Only a hand-edited wind factor takes the product past the range of int.
    gameState.windForce =
        static_cast<int>(std::clamp(wind, static_cast<long long>(-INT_MAX), static_cast<long long>(INT_MAX)));
}

bool SkipDeadTanks() {
    int advances = 0;
    while (!TankAlive(gameState.currentPlayer) && gameState.battleActive == 1) {
        if (advances == 3 * BattlePlayers()) {
            EndRound(ResultDraw);
            return false;
        }
        gameState.currentPlayer = NextTank(gameState.currentPlayer);
        ++advances;
    }
    return true;
}

void KeepTeamRotation(TankId shooter) {
    TankOf(shooter).hasMoved = 1;
    const int players = BattlePlayers();
    for (int side = 0; side <= 1; ++side) {
        bool waiting = false;
        for (TankId id = 1; id <= players; ++id) {
            const Tank& tank = TankOf(id);
            if (tank.isComputer == side && tank.health > 0 && tank.hasMoved == 0) waiting = true;
        }
        if (waiting) continue;
        for (TankId id = 1; id <= players; ++id) {
            Tank& tank = TankOf(id);
            if (tank.isComputer == side && tank.health > 0) tank.hasMoved = 0;
        }
    }
}

void FireShot(TankId shooter, int w) {
    int snapshot[MaxPlayers];
    TakeHealthSnapshot(snapshot);
    ResolveShot(shooter, w);
    PayDamageIncome(shooter, snapshot);
    if (gameSettings.commandBattles == 1) KeepTeamRotation(shooter);
}

void PassTurn(bool afterComputer) {
    if (!afterComputer) gameState.controlMode = ChoosingWeapon;
    gameState.selectedWeapon = 1;
    DrawNewWind();

    if (gameSettings.commandBattles == 1) {
        // The first living tank of the other side that has not moved in its
        // side's cycle, searching round from the tank after the shooter.
        const int otherSide = afterComputer ? 0 : 1;
        TankId id = gameState.currentPlayer;
        bool found = false;
        for (int candidates = 0; candidates < 3 * BattlePlayers() && !found; ++candidates) {
            id = NextTank(id);
            const Tank& tank = TankOf(id);
            found = tank.isComputer == otherSide && tank.health > 0 && tank.hasMoved == 0;
        }
        if (!found) {
            EndRound(afterComputer ? ResultComputers : ResultHumans);
            return;
        }
        gameState.currentPlayer = id;
    } else {
        gameState.currentPlayer = NextTank(gameState.currentPlayer);
    }
    if (!SkipDeadTanks()) return;

    const TankId next = gameState.currentPlayer;
    if (CurrentTank().isComputer == 1) {
        // After a human's shot the computer's turn runs on the next show
        // event; after a computer's shot the computer loop goes on.
        if (!afterComputer) {
            gameState.newRound = 0;
            SetEventHandler(BattleHandler);
        }
        return;
    }
    if (!afterComputer) {
        ClearScreen();
        DrawPanelFrame();
        DrawTerrain();
        DrawLivingTanks();
        DrawPanelValues(next - 1);
    } else {
        // Only the panel is redrawn; the field stays as the shot left it,
        // with every name in regular type, so the next player's name is
        // blanked before it is drawn again in bold.
        FillArea(PanelAboveBottom.x, PanelAboveBottom.y, PanelAboveBottom.w, PanelAboveBottom.h, White);
        DrawPanelFrame();
        DrawPanelValues(next - 1);
        ClearTankLabel(next);
    }
    InvertWeaponCell(1);
    DrawTank(next);
    DrawTankLabels(next);
    MaybeSpawnBonusCrate();
    DrawBonusCrates();
    PartialUpdateBW(0, 0, ScreenWidth, ScreenHeight);
}

bool ComputerTurn() {
    const TankId me = gameState.currentPlayer;
    Tank& tank = TankOf(me);
    if (tank.health <= 0 || (gameSettings.commandBattles == 1 && tank.hasMoved == 1)) {
        PassTurn(true);
        return false;
    }

    FillArea(0, 0, ScreenWidth, ScreenHeight, White);
    DrawPanelFrame();
    DrawPanelValues(me - 1);
    DrawTerrain();
    DrawLivingTanks();
    MaybeSpawnBonusCrate();
    DrawBonusCrates();
    DrawTankLabels(me);

    // A random weapon among those a computer may choose that it has
    // ammunition for.  "Gun" is unlimited, so the draw always ends; a tank
    // with none of them (a hand-edited save) passes instead of drawing for
    // ever.
    int choices[WeaponCount];
    const int count = ComputerWeaponNumbers(choices);
    bool anyWeapon = false;
    for (int i = 0; i < count; ++i) anyWeapon = anyWeapon || AmmoLeft(tank, choices[i]);
    if (!anyWeapon) {
        PassTurn(true);
        return false;
    }
    int w;
    do w = choices[std::rand() % count];
    while (!AmmoLeft(tank, w));

    InvertWeaponCell(w);
    DrawThinkingMark(tank, Black);
    PartialUpdateBW(0, 0, ScreenWidth, ScreenHeight);
    int power, angle;
    AimComputer(me, power, angle);
    tank.power = power;
    tank.angle = angle;
    DrawThinkingMark(tank, White);
    PartialUpdateBW(tank.x - 5, tank.y - 50, 60, 60);
    ClearPanelValues();
    DrawPanelValues(me - 1);
    Refresh(PanelAboveBottom);
    RefreshAim(me);

    FireShot(me, w);
    InvertWeaponCell(w);
    Refresh(PanelAboveBottom);
    if (TestsAfterComputerShot(me)) return true;
    PassTurn(true);
    return true;
}

int BattleHandler(int type, int par1, int par2) {
    if (gameState.currentPlayer < 1 || gameState.currentPlayer > BattlePlayers()) gameState.currentPlayer = 1;

    if (type == EventShow && gameState.battleActive == 1) {
        if (gameState.newRound == 1)
            SetUpRound();
        else
            RedrawBattle();
    }
    // While the round is in play: the computers' turns, the dead skip, the
    // team test while a human is to move, and the hand-over to a computer
    // the dead skip came to.  Each that hands over to another screen ends
    // the call.
    if (gameState.battleActive == 1) {
        if (!RunComputerTurns()) return 0;
        if (!SkipDeadTanks()) return 0;
        if (TestsWhileHumanToMove()) return 0;
        if (CurrentTank().isComputer == 1) {
            // The dead skip has come to a computer: its turn runs on the show
            // event that follows, and this event is not handled for it.
            gameState.newRound = 0;
            SetEventHandler(BattleHandler);
            return 0;
        }
    }

    switch (type) {
        case EventKeyPress: HandleKeyPress(par1); break;
        case EventKeyRepeat: HandleKeyRepeat(par1); break;
        case EventPointerDown: TouchPress(par1, par2); break;
        case EventPointerUp: TouchRelease(par1, par2); break;
        case EventPointerLong:
        case EventPointerHold: TouchHold(par1, par2); break;
        default: break;
    }
    return 0;
}

// --- The ways in -------------------------------------------------------------

void EnterNewRound() {
    gameState.newRound = 1;
    gameState.battleActive = 1;
    SetEventHandler(BattleHandler);
}

// The turns done are cleared for the tanks of the battle left as well as for
// those of the game loaded: a game of fewer players would otherwise leave
// the others' marks for a later team battle.
void EnterLoadedGame() {
    ClearHasMoved(BattlePlayers());
    LoadGame();
    SetOrientation(gameSettings.orientation);
    EmptyBonusCrates();
    ClearHasMoved(BattlePlayers());
    EnterNewRound();
}

void ReturnToBattle() {
    gameState.newRound = 0;
    gameState.battleActive = 1;
    SetEventHandler(BattleHandler);
}

void WatchComputersFightOn() {
    gameState.askWatchComputers = 0;
    ReturnToBattle();
}

void DropRound() {
    gameState.resumeMode = 1;
    gameState.resumePlayer = 1;
    gameState.newRound = 1;
    gameState.battleActive = 1;
    gameState.askWatchComputers = 1;
    EmptyBonusCrates();
    ClearHasMoved(BattlePlayers());
}
