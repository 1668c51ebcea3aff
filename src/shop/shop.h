// shop.h - the arsenal shop between rounds: every player in turn buys
// ammunition; computers buy at random; then the next round begins.
#pragma once

#include "core/state.h"

// The whole page except the buyer panel; no refresh.
void DrawShopPage();
// The stock column and the right-hand panel of player t; refreshed when
// `refresh` is 1.
void DrawBuyerPanel(TankId t, int refresh);
