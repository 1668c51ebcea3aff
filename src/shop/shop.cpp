// shop.cpp - the arsenal shop between rounds: every player in turn buys
// ammunition, computers at random, then the next round begins.
//
// The page: the banner over rows 1..100 under a 14-pixel frame open at the
// bottom; the list of fourteen rows, 35 pixels each from row 107 (row r
// covers 107 + 35(r - 1) .. 107 + 35r - 1): the thirteen weapons in
// catalogue order with icon, name and price, then "ОК"; the stock column
// (451..508) and the buyer's panel (511..785, inside the frame) on the
// right, whose texts are made smaller where they would not fit.  Row 1, the
// unlimited "Gun", is shown but never selectable; the cursor shopSel runs
// over 2..14 and its row is shown inverted.
//
// A count of -1 is unlimited, as the "Gun"'s is from the start; a loaded
// game may hold it for any weapon.  The shop leaves such a count as it is,
// shows it as "...", and sells no more of that weapon.
//
// The flags of gameState are authoritative: shopOpen while the visit runs,
// shopStart for its first show event, shopBuyer the TankId buying.  The
// shop owns its way in, EnterShop, which the round-over wait and the "Нет"
// answer of the computers question call; BeginShopVisit marks a visit due
// without installing the shop (the round's end, while its banner waits).
// ShopHandler installs itself for each next buyer and hands over to the
// battle's EnterNewRound on a new landscape when the last buyer is done.
#include "shop/shop.h"

#include <cstdlib>
#include <cstring>

#include "assets/icons.h"
#include "assets/pictures.h"
#include "core/screens.h"
#include "core/util.h"
#include "core/weapons.h"
#include "draw/row_list.h"
#include "draw/text_cell.h"
#include "platform/platform.h"
#include "terrain/crates.h"
#include "terrain/terrain.h"

namespace {

enum {
    FirstSelectable = 2,  // "Barrell"; row 1 is the "Gun"
    LastWeaponRow = WeaponCount,
    OkRow = WeaponCount + 1,
    StockLimit = 999,
};

// The list: the weapons in catalogue order, then "ОК", under a bar 425
// wide; the cursor and the taps never take the "Gun" row.
const RowList list = {
    .left = 15, .top = 107, .rowHeight = 35, .count = OkRow, .barWidth = 425, .first = FirstSelectable};

void UseFont(int size) { SetFont(OpenFont("LiberationSans", size, 0), Black); }

bool Unlimited(std::int32_t count) { return count == -1; }

// Raises a limited count to at least `least`.
void TopUp(std::int32_t& count, int least) {
    if (!Unlimited(count) && count < least) count = least;
}

// Every player starts a visit with at least 3 "Barrell" and 2 "Grenade".
void ApplyMinimumStock() {
    for (int i = 0; i < TanksInPlay(); ++i) {
        Tank& tank = gameState.tanks[i];
        TopUp(tank.ammo[WeaponBarrell], 3);
        TopUp(tank.ammo[WeaponGrenade], 2);
    }
}

// The weapon of row r is for sale to `tank`: its count is limited and its
// money covers the price.
bool ForSale(const Tank& tank, int r) {
    return !Unlimited(tank.ammo[r - 1]) && tank.money >= weaponCatalogue[r - 1].price;
}

// One unit of the weapon of row r for player t, when it is for sale.  The
// count grows to at most 999; a purchase at the limit still costs the
// price.  A count already above the limit (from bonus crates) is kept.
void Buy(TankId t, int r) {
    Tank& tank = TankOf(t);
    if (!ForSale(tank, r)) return;
    std::int32_t& count = tank.ammo[r - 1];
    if (count < StockLimit) ++count;
    tank.money -= weaponCatalogue[r - 1].price;
    DrawBuyerPanel(t, 1);
}

// The rows a computer may draw from: the weapons a computer may choose
// that the shop sells, in catalogue order.  Returns how many.
int ComputerRows(int* rows) {
    int numbers[WeaponCount];
    const int choices = ComputerWeaponNumbers(numbers);
    int count = 0;
    for (int i = 0; i < choices; ++i)
        if (numbers[i] >= FirstSelectable && numbers[i] <= LastWeaponRow) rows[count++] = numbers[i];
    return count;
}

// Something a computer may draw is for sale to it.  With less than 10
// money nothing is; nor when all it can pay for is unlimited already.
bool ComputerCanBuy(const Tank& tank, const int* rows, int count) {
    for (int i = 0; i < count; ++i)
        if (ForSale(tank, rows[i])) return true;
    return false;
}

// The next round on a new landscape, once every player has bought.
void NextRound() {
    for (int i = 0; i < TanksInPlay(); ++i) {
        gameState.tanks[i].health = 100;
        gameState.tanks[i].destroyed = 0;
    }
    gameState.shopBuyer = 1;
    gameState.shopSel = FirstSelectable;
    gameState.shopStart = 1;
    gameState.shopOpen = 0;
    GenerateTerrain();
    EmptyBonusCrates();
    EnterNewRound();
}

// OK or a tap on row r: a weapon row buys one unit; "ОК" passes the shop
// to the next player, or starts the round after the last one.
void ActivateRow(int r) {
    if (r >= FirstSelectable && r <= LastWeaponRow) {
        Buy(gameState.shopBuyer, r);
        return;
    }
    if (r != OkRow) return;
    ToggleListBar(list, OkRow);
    gameState.shopBuyer += 1;
    gameState.shopSel = FirstSelectable;
    if (gameState.shopBuyer > TanksInPlay()) {
        NextRound();
        return;
    }
    // The show event of the re-installed handler draws the next panel.
    gameState.shopStart = 0;
    SetEventHandler(ShopHandler);
}

// The computers buy one after another within the call: random weapons of
// the rows they may draw from ("Barrell" to "Nuke") until less than 10
// money is left, each purchase flashing its row.  A weapon drawn that is
// not for sale is drawn again; a computer stops early when nothing it may
// draw is for sale, so a tank whose affordable weapons are all unlimited
// does not draw for ever.  False when the round has started.
bool RunComputerBuyers() {
    while (gameState.shopOpen == 1 && TankOf(gameState.shopBuyer).isComputer == 1) {
        const TankId t = gameState.shopBuyer;
        DrawShopPage();
        DrawBuyerPanel(t, 0);
        PartialUpdateBW(0, 0, ScreenWidth, ScreenHeight);
        Tank& tank = TankOf(t);
        int rows[WeaponCount];
        const int count = ComputerRows(rows);
        while (ComputerCanBuy(tank, rows, count)) {
            const int w = rows[std::rand() % count];
            if (!ForSale(tank, w)) continue;
            ToggleListBar(list, w);
            Buy(t, w);
            ToggleListBar(list, w);
        }
        gameState.shopBuyer += 1;
        if (gameState.shopBuyer > TanksInPlay()) {
            NextRound();
            return false;
        }
        if (TankOf(gameState.shopBuyer).isComputer != 1) {
            gameState.shopSel = FirstSelectable;
            DrawBuyerPanel(gameState.shopBuyer, 1);
            ToggleListBar(list, FirstSelectable);
        }
    }
    return true;
}

// The highlight from shopSel to row r, which becomes the cursor.
void SelectRow(int r) {
    MoveListBar(list, gameState.shopSel, r);
    gameState.shopSel = r;
}

void HumanKey(int key) {
    const int sel = gameState.shopSel;
    switch (key) {
        case KeyUp: SelectRow(StepListRow(list, sel, -1)); break;
        case KeyDown: SelectRow(StepListRow(list, sel, +1)); break;
        case KeyOk: ActivateRow(sel); break;
        default: break;
    }
}

// A tap on the list below the "Gun" row selects that row and activates it
// at once: one tap buys one unit.
void HumanTap(int x, int y) {
    if (gameState.shopOpen != 1) return;
    const int r = ListRowAt(list, x, y);
    if (r == 0) return;
    SelectRow(r);
    ActivateRow(r);
}

// The buyer panel's texts are centred across their boxes (x, y, w, h) as
// the panel was laid out, but kept within what the panel blanks: the stock
// column 451..508 and the panel 511..785, inside the frame.  A text too
// wide for that is drawn smaller, down to the smallest size, and cut only
// if it is still too wide.
enum { StockMargin = 2, PanelMargin = 14 };

void PanelText(int size, int x, int y, int w, int h, int margin, const char* text) {
    UseFittingFont("LiberationSans", size, 0, Black, text, w - 2 * margin);
    DrawCentredInCell(x, y, w, h, margin, text);
}

}  // namespace

void DrawShopPage() {
    ClearScreen();
    DrawGreyPicture(0, 0, shopBanner);
    // The frame, open at the bottom: 14 lines from grey 208 outside to black.
    for (int k = 0; k <= 13; ++k) {
        const int grey = 0x101010 * (13 - k);
        DrawLine(k, k, 799 - k, k, grey);
        DrawLine(k, k, k, 599, grey);
        DrawLine(799 - k, k, 799 - k, 599, grey);
    }
    DrawLine(450, 100, 450, 599, Black);
    DrawLine(510, 100, 510, 599, Black);

    UseFont(24);
    char price[8];
    for (int i = 0; i < WeaponCount; ++i) {
        // The icon and the texts stand 3 rows below the top of their row.
        const int top = ListRowTop(list, i + 1) + 3;
        DrawBitmap(30, top, weaponIcons[i]);
        DrawString(80, top, weaponCatalogue[i].name);
        FormatDecimal(price, weaponCatalogue[i].price);
        DrawString(380, top, price);
    }
    DrawString(80, 565, "ОК");
}

void DrawBuyerPanel(TankId t, int refresh) {
    if (t < 1 || t > MaxPlayers) return;
    const Tank& tank = TankOf(t);
    FillArea(451, 101, 58, 500, White);
    FillArea(511, 101, 275, 500, White);

    char text[32];
    for (int i = 0; i < WeaponCount; ++i) {
        if (tank.ammo[i] == -1)
            std::strcpy(text, "...");
        else
            FormatDecimal(text, tank.ammo[i]);
        PanelText(24, 451, ListRowTop(list, i + 1), 60, 33, StockMargin, text);
    }

    FormatDecimal(text, tank.money);
    std::strcat(text, "$");
    PanelText(50, 511, 400, 289, 200, PanelMargin, text);

    PanelText(42, 511, 150, 289, 70, PanelMargin, gameState.playerNames[t - 1]);
    std::strcpy(text, "Побед - ");
    FormatDecimal(text + std::strlen(text), tank.wins);
    PanelText(42, 511, 220, 289, 180, PanelMargin, text);

    if (refresh == 1) PartialUpdateBW(451, 101, 335, 500);
}

void BeginShopVisit() {
    gameState.shopOpen = 1;
    gameState.shopStart = 1;
}

void EnterShop() {
    BeginShopVisit();
    SetEventHandler(ShopHandler);
}

int ShopHandler(int type, int par1, int par2) {
    // Cursors out of range (the game never writes them so) fall back to the
    // first buyer and the first selectable row rather than index past the
    // records.
    if (gameState.shopBuyer < 1 || gameState.shopBuyer > TanksInPlay()) gameState.shopBuyer = 1;
    gameState.shopSel = KeepListRow(list, gameState.shopSel);

    if (type == EventShow && gameState.shopOpen == 1) {
        if (gameState.shopStart == 1) {
            ApplyMinimumStock();
            DrawShopPage();
            DrawBuyerPanel(gameState.shopBuyer, 0);
            ToggleListBar(list, gameState.shopSel);
            FullUpdate();
            FineUpdate();
        } else {
            DrawBuyerPanel(gameState.shopBuyer, 1);
            ToggleListBar(list, gameState.shopSel);
        }
    }

    if (!RunComputerBuyers()) return 0;

    if (type == EventKeyPress)
        HumanKey(par1);
    else if (type == EventPointerUp)
        HumanTap(par1, par2);
    return 0;
}
