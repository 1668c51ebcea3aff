// round_end.h - how a round ends: the tests after every shot, the results
// with their banners, money, wins and statistics, and the question asked
// when only computers are left.
#pragma once

#include "core/state.h"

// Result codes: 1..8 the tank that won, or one of these.
enum { ResultDraw = -1, ResultComputers = -2, ResultHumans = -3 };

// Tests after a human's shot; true when they ended the round.
bool TestsAfterHumanShot(TankId shooter);
// Tests after a computer's shot; true when they ended the round or opened
// the question whether to watch the computers.
bool TestsAfterComputerShot(TankId shooter);
// The test at every call while a human is to move: in a team battle with no
// living computer the humans have won.  True when it ended the round.
bool TestsWhileHumanToMove();
// Applies a result and hands over to the round-over wait.
void EndRound(int code);
// Draws the banner of a result over the blanked field and refreshes it.
void ShowRoundResult(int code);
