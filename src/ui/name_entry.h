// name_entry.h - the name keyboard's table of characters, for its tests.
#pragma once

// The character of keyboard cell `index` (1..40, ten a row from the top
// left: digits, then three rows of letters and signs); '%' for any other
// index.
char KeyboardChar(int index);
