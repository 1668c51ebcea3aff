// setup.h - the player-setup screen's check of the line-up, for its tests.
#pragma once

// Checks the players before a battle: in a team battle both sides need as
// many players, and at least one player must be human.  On failure draws
// the reason at the top right and refreshes it in grey; true when a battle
// may start.
bool ValidatePlayers();
