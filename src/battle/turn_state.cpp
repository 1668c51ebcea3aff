// turn_state.cpp - the battle's tank count, the tank to move, and the steps
// of its aim that the keys and the touch arrows make.
#include "battle/turn_state.h"

#include <algorithm>

#include "battle/hud.h"
#include "battle/panel_layout.h"
#include "platform/platform.h"

int BattlePlayers() {
    // At least one: the turn passes round by the remainder of the count.
    return std::max(TanksInPlay(), 1);
}

Tank& CurrentTank() { return TankOf(gameState.currentPlayer); }

void StepAngle(int step) {
    Tank& tank = CurrentTank();
    tank.angle = std::clamp(tank.angle + step, static_cast<int>(AngleMin), static_cast<int>(AngleMax));
    RefreshAim(gameState.currentPlayer);
}

void StepPower(int step) {
    Tank& tank = CurrentTank();
    tank.power = std::clamp(tank.power + step, static_cast<int>(PowerMin), static_cast<int>(PowerMax));
    ClearPanelValues();
    DrawPanelValues(gameState.currentPlayer - 1);
    PartialUpdateBW(PowerRefresh.x, PowerRefresh.y, PowerRefresh.w, PowerRefresh.h);
}
