// stats.h - the statistics screen's wording of a win count, for its tests.
#pragma once

// The word after a count of wins, with its leading space: " победа" after
// a last digit 1, " победы" after 2, 3 or 4, " побед" otherwise and for
// 11..19.
const char* WinsWord(int wins);
