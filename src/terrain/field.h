// field.h - what stands on the field besides the ground and the tanks: the
// name labels and health bars over the tanks, and the redraw of the whole
// field that follows every animation.
#pragma once

#include "core/state.h"

// The cell of a tank's name label: the box its name may ink.
struct LabelCell {
    int x, y, w, h;
};
LabelCell TankLabelCell(const Tank& tank);

// Name labels and health bars of the living tanks among the first
// `players`, the name of `active` in bold (-1 for none).  No refresh.
void DrawTankLabels(TankId active);
// Blanks the name cell of tank `id`'s label, so that its name can be drawn
// afresh in another weight.  No refresh.
void ClearTankLabel(TankId id);
// The field redrawn and refreshed: white field, terrain, living tanks,
// bonus crates, labels with `bold` in bold, PartialUpdateBW(0, 55, 800, 545).
void RedrawField(TankId bold);
