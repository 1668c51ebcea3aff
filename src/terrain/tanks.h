// tanks.h - how a tank looks, where the tanks stand at the start of a round,
// how they come down onto the ground and how they sink when it goes.
#pragma once

#include "core/state.h"
#include "core/util.h"

// The tanks of a round stand evenly spread from column FirstTankColumn to
// FirstTankColumn + TankSpread, whatever the landscape.
enum { FirstTankColumn = 30, TankSpread = 740 };

// Hull and turret with the reference point (x, y), without the barrel.
void DrawTankBody(int x, int y);
// The box DrawTankBody draws in: columns x - 11 .. x + 11, rows y - 11 .. y.
ScreenBox TankBodyBox(int x, int y);
// Clears the tank's surroundings, draws its barrel at its angle, restores
// the ground there and draws the hull.
void DrawTank(TankId id);
// The box DrawTank draws in: columns x - 15 .. x + 15, rows y - 21 .. y.
ScreenBox TankBox(const Tank& tank);
// The hulls of the living tanks among the first `players`, in table order.
void DrawLivingTanks();
// Spreads the living tanks over the field, drops them (animated unless
// immediateDrop), cuts their beds and redraws the field.
void PlaceTanks();
// Lowers every tank whose ground has gone, without damage.
void SinkTanks();
