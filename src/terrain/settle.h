// settle.h - falling earth: after a weapon effect has cut cells out of the
// ground mask, hanging ground falls straight down, the height line is
// rebuilt, tanks sink, crates follow the ground and the field is redrawn.
#pragma once

// Precondition: the ground mask holds the ground after the effect (rebuilt
// with MaskFromSurface, then cut), and the screen shows it.
void SettleGround();
