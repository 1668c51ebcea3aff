// field_access.h - what the ballistics units share about the field: how a
// ground cell is cut and how a tank is drained.
//
// A ground cell exists only for columns 0..799 and screen rows 55..599 (cell
// level 599 - row); cutting anywhere else does nothing, so an effect may
// pass points off the field without checking them first.
#pragma once

#include "core/state.h"

// Turns the ground cell at screen (column, row) into air.
inline void ClearGroundCell(long long column, long long row) {
    if (column < 0 || column >= TerrainColumns || row < FieldTop || row > 599) return;
    gameState.groundMask[column * GroundLevels + (599 - row)] = 0;
}

// One hit point less for a living tank, never below 0.
inline void DrainTank(Tank& tank) {
    if (tank.health > 0) --tank.health;
}
