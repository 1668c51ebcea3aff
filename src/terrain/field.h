// field.h - what stands on the field besides the ground and the tanks: the
// name labels and health bars over the tanks, and the redraw of the whole
// field that follows every animation.
#pragma once

#include "core/state.h"

// Name labels and health bars of the living tanks among the first
// `players`, the name of `active` in bold (-1 for none).  No refresh.
void DrawTankLabels(TankId active);
// The field redrawn and refreshed: white field, terrain, living tanks,
// bonus crates, labels with `bold` in bold, PartialUpdateBW(0, 55, 800, 545).
void RedrawField(TankId bold);
