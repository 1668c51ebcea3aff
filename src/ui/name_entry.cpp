// name_entry.cpp - the on-screen keyboard that renames one player: forty
// keys in four rows, "OK" to the left and "Backspace" to the right.
//
// The cursor is keyCol 0..11 and keyRow 1..4.  Column 0 is "OK" and column
// 11 "Backspace" whatever the row, so the row is remembered while the cursor
// stands on either and applies again when it comes back onto the keys.
// keyPrevCol and keyPrevRow hold the position before the last move.  Key
// (c, r) shows its character at (200 + 30(c - 1), 300 + 30(r - 1)); its
// cursor box starts 8 pixels to the left of that.  The name buffer of player
// nameEditTarget is edited in place, and nameLength, taken from it on the
// show event, is its length from then on.  Names hold at most 8 characters
// and are never left empty.
//
// NameEntryHandler is installed by the player setup; "OK" with a non-empty
// name hands back to SetupHandler.
#include "ui/name_entry.h"

#include "assets/pictures.h"
#include "core/screens.h"
#include "core/state.h"
#include "draw/text_cell.h"
#include "platform/platform.h"

namespace {

enum { KeysLeft = 200, KeysTop = 300, KeyPitch = 30, KeyColumns = 10, KeyRows = 4 };
enum { OkColumn = 0, BackspaceColumn = 11 };
enum { LongestName = 8 };
// The name's box: cleared and refreshed whenever the name changes.
enum { NameX = 200, NameY = 150, NameW = 250, NameH = 60 };

const char keyboardChars[] = "1234567890qwertyuiopasdfghjkl_zxcvbnm,.-";
static_assert(sizeof keyboardChars == KeyColumns * KeyRows + 1, "one character a key");

struct KeyBox {
    int x, y, w, h;
};

// The inverted box that shows the cursor at (col, row).
KeyBox CursorBox(int col, int row) {
    if (col == OkColumn) return {110, 360, 50, 40};
    if (col == BackspaceColumn) return {530, 360, 175, 40};
    return {KeysLeft + KeyPitch * (col - 1) - 8, KeysTop + KeyPitch * (row - 1), KeyPitch, KeyPitch};
}

void InvertBox(const KeyBox& box) { InvertAreaBW(box.x, box.y, box.w, box.h); }

// The name being edited.  The setup screen sets the target to a player's
// row; the bound keeps a stray value on the eight name buffers.
char* EditedName() {
    int target = gameState.nameEditTarget;
    if (target < 1) target = 1;
    if (target > MaxPlayers) target = MaxPlayers;
    char* name = gameState.playerNames[target - 1];
    name[PlayerNameSize - 1] = '\0';
    return name;
}

int NameLength(const char* name) {
    int length = 0;
    while (length < PlayerNameSize - 1 && name[length]) ++length;
    return length;
}

// A name too wide for its box is drawn smaller, so that every letter typed
// shows and the box, cleared at every change, holds all of it.
void DrawName() {
    const char* name = EditedName();
    UseFittingFont("LiberationSans", 46, 0, Black, name, NameW);
    DrawTextInCell(NameX, NameY, NameW, NameH, name);
}

void RedrawName() {
    FillArea(NameX, NameY, NameW, NameH, White);
    DrawName();
    PartialUpdateBW(NameX, NameY, NameW, NameH);
}

void DrawKeyboard() {
    ClearScreen();
    SetFont(OpenFont("LiberationSans", 28, 0), Black);
    DrawString(50, 50, "Долгое нажатие на кнопку Backspace - очистить имя");
    DrawName();
    SetFont(OpenFont("LiberationSans", 24, 0), Black);
    for (int row = 1; row <= KeyRows; ++row)
        for (int col = 1; col <= KeyColumns; ++col) {
            const char key[2] = {KeyboardChar(KeyColumns * (row - 1) + col), '\0'};
            DrawString(KeysLeft + KeyPitch * (col - 1), KeysTop + KeyPitch * (row - 1), key);
        }
    SetFont(OpenFont("LiberationSans", 34, 0), Black);
    DrawString(110, 360, "OK");
    DrawString(530, 360, "Backspace");
    KeyBox box = CursorBox(gameState.keyCol, gameState.keyRow);
    InvertBox(box);
    PartialUpdateBW(box.x, box.y, box.w, box.h);
    gameState.nameLength = NameLength(EditedName());
    GreyFrame();
    FullUpdate();
}

// Moves the cursor to (col, row): the old box and the new one are inverted
// and the smallest rectangle holding both is refreshed.
void MoveCursor(int col, int row) {
    gameState.keyPrevCol = gameState.keyCol;
    gameState.keyPrevRow = gameState.keyRow;
    gameState.keyCol = col;
    gameState.keyRow = row;
    KeyBox from = CursorBox(gameState.keyPrevCol, gameState.keyPrevRow), to = CursorBox(col, row);
    InvertBox(from);
    InvertBox(to);
    int left = from.x < to.x ? from.x : to.x, top = from.y < to.y ? from.y : to.y;
    int right = from.x + from.w > to.x + to.w ? from.x + from.w : to.x + to.w;
    int bottom = from.y + from.h > to.y + to.h ? from.y + from.h : to.y + to.h;
    PartialUpdateBW(left, top, right - left, bottom - top);
}

// Appends the key under the cursor while the name has room.
void TypeKey() {
    if (gameState.nameLength > LongestName - 1) return;
    char* name = EditedName();
    name[gameState.nameLength] = KeyboardChar(KeyColumns * (gameState.keyRow - 1) + gameState.keyCol);
    name[gameState.nameLength + 1] = '\0';
    RedrawName();
    ++gameState.nameLength;
}

void DeleteChar() {
    if (--gameState.nameLength < 0) gameState.nameLength = 0;
    EditedName()[gameState.nameLength] = '\0';
    RedrawName();
}

void ClearName() {
    gameState.nameLength = 0;
    EditedName()[0] = '\0';
    RedrawName();
}

void Leave() {
    if (gameState.nameLength <= 0) return;
    gameState.keyCol = gameState.keyRow = gameState.keyPrevCol = gameState.keyPrevRow = 1;
    SetEventHandler(SetupHandler);
}

// OK on the cursor: leave, delete or type.
void Press() {
    if (gameState.keyCol == OkColumn)
        Leave();
    else if (gameState.keyCol == BackspaceColumn)
        DeleteChar();
    else
        TypeKey();
}

bool OnBackspace(int x, int y) { return x >= 530 && y >= 360 && y <= 390; }

void Tap(int x, int y) {
    if (x >= KeysLeft && x < KeysLeft + KeyPitch * KeyColumns && y >= KeysTop &&
        y < KeysTop + KeyPitch * KeyRows) {
        MoveCursor((x - KeysLeft) / KeyPitch + 1, (y - KeysTop) / KeyPitch + 1);
        TypeKey();
    }
    if (OnBackspace(x, y)) DeleteChar();
    if (x >= 110 && x <= 200 && y >= 360 && y <= 390) Leave();
}

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

char KeyboardChar(int index) {
    return index >= 1 && index <= KeyColumns * KeyRows ? keyboardChars[index - 1] : '%';
}

int NameEntryHandler(int type, int par1, int par2) {
    // The cursor and the length index the boxes and the name; values out of
    // range (never written so) are pulled back in.
    gameState.keyCol = Clamp(gameState.keyCol, OkColumn, BackspaceColumn);
    gameState.keyRow = Clamp(gameState.keyRow, 1, KeyRows);
    gameState.keyPrevCol = Clamp(gameState.keyPrevCol, OkColumn, BackspaceColumn);
    gameState.keyPrevRow = Clamp(gameState.keyPrevRow, 1, KeyRows);
    gameState.nameLength = Clamp(gameState.nameLength, 0, NameLength(EditedName()));
    int col = gameState.keyCol, row = gameState.keyRow;
    switch (type) {
        case EventShow: DrawKeyboard(); break;
        case EventKeyPress:
            switch (par1) {
                case KeyRight: MoveCursor(col == BackspaceColumn ? OkColumn : col + 1, row); break;
                case KeyLeft: MoveCursor(col == OkColumn ? BackspaceColumn : col - 1, row); break;
                case KeyUp: MoveCursor(col, row > 1 ? row - 1 : 1); break;
                case KeyDown: MoveCursor(col, row < KeyRows ? row + 1 : KeyRows); break;
                case KeyOk: Press(); break;
                default: break;
            }
            break;
        case EventKeyRepeat:
            if (par1 == KeyOk && col == BackspaceColumn) ClearName();
            break;
        case EventPointerUp: Tap(par1, par2); break;
        case EventPointerLong:
        case EventPointerHold:
            if (OnBackspace(par1, par2)) ClearName();
            break;
        default: break;
    }
    return 0;
}
