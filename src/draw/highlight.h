// highlight.h - the selection bar of the menus and lists: a box inverted in
// black and white, so that inverting it again takes it away.
#pragma once

// Moves a bar `height` rows high at column x from the box at row fromTop,
// fromWidth wide, to the box at row toTop, toWidth wide: both boxes are
// inverted (the old bar goes, the new one appears) and one refresh covers
// both and the rows between them, as wide as the wider box.
void MoveHighlightBar(int x, int fromTop, int fromWidth, int toTop, int toWidth, int height);
