// runner.h - the "Last hope" runner: a figure that runs along the ground
// from the shooter toward where its barrel leans, to the first other living
// tank or the edge of the field.
#pragma once

#include "core/state.h"

// Runs and animates the runner; `column` and `row` get its stop point, the
// row being the surface there.  Changes no game data.
void RunLastHope(TankId shooter, int& column, int& row);
