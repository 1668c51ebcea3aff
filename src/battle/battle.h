// battle.h - the turn cycle of the battle screen: the wind, passing the
// turn, the team rotation, a shot with its income and a computer's turn.
// The battle screen runs them; the other units of the battle are below it
// and never call back (what they share with it is in turn_state.h).
//
// Tanks are TankId 1..BattlePlayers(); the tank records are authoritative and
// the screen is redrawn from them.  A weapon number is WeaponId + 1, 1..13.
#pragma once

#include "battle/turn_state.h"
#include "core/state.h"
// A new wind, windKoef x (rand() % 1998 - 999); rand() is drawn also when
// windKoef is 0.
void DrawNewWind();
// While the tank to move is out of the round, the turn goes on to the next
// tank.  When 3 x players advances find no living tank the round ends in a
// draw; false then (the round-over wait has been installed).
bool SkipDeadTanks();
// Passes the turn after the tank to move has fired (or, for a computer,
// passed at once): weapon 1, a new wind, the next tank alone or of the other
// team, the dead skip, and the next tank's screen.  May end the round.
void PassTurn(bool afterComputer);
// Team battles: marks the shooter as having moved; a side whose living
// members have all moved starts a new cycle.
void KeepTeamRotation(TankId shooter);
// One shot of `shooter` with weapon number w: the health snapshot, the
// shot, the income for damage and, in team battles, the rotation.
void FireShot(TankId shooter, int w);
// A computer's whole turn: the random weapon, the aim, the shot and the
// tests after it, then the turn passes.  False when it did not fire (it was
// out of the round, had already moved in its team's cycle, or had nothing
// to fire) and passed at once.
bool ComputerTurn();
