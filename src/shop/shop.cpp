// shop.cpp - placeholder until this unit is built.
#include "core/screens.h"
#include "shop/shop.h"

void DrawShopPage() {}
void DrawBuyerPanel(TankId, int) {}
int ShopHandler(int, int, int) { return 0; }
