// field.h - what stands on the field besides the ground and the tanks: the
// name labels and health bars over the tanks, and the redraw of the whole
// field that follows every animation.
#pragma once

#include "core/state.h"
#include "core/util.h"

// The cell of a tank's name label: the box its name may ink.
ScreenBox TankLabelCell(const Tank& tank);
// The box of the whole label: the name's cell and the health bar.
ScreenBox TankLabelBox(const Tank& tank);

// Name labels and health bars of the living tanks among the first
// `players`, the name of `active` in bold (-1 for none).  No refresh.
void DrawTankLabels(TankId active);
// The label of tank `id` alone, its name in bold or not.  No refresh.
void DrawTankLabel(TankId id, bool bold);
// Blanks the name cell of tank `id`'s label, so that its name can be drawn
// afresh in another weight.  No refresh.
void ClearTankLabel(TankId id);
// The field redrawn and refreshed: white field, terrain, living tanks,
// bonus crates, labels with `bold` in bold, and the field refreshed.
void RedrawField(TankId bold);
