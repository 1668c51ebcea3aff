// Decimal formatting and digit characters.
#include <gtest/gtest.h>

#include <cstring>

#include "core/util.h"

namespace {

TEST(FormatDecimal, WritesTheDigitsFollowedByNul) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},         {7, "7"},     {9, "9"},         {10, "10"},     {99, "99"},
        {100, "100"},     {999, "999"}, {1000, "1000"},   {9999, "9999"}, {10000, "10000"},
        {99999, "99999"}, {100000, ""}, {2147483647, ""}, {-1, ""},
    };
    for (const auto& c : cases) {
        char buffer[8];
        std::memset(buffer, 'x', sizeof buffer);
        FormatDecimal(buffer, c.value);
        EXPECT_STREQ(buffer, c.text) << c.value;
    }
}

TEST(DigitChar, MapsDigitsAndGivesFOtherwise) {
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(DigitChar(d), '0' + d);
    for (int other : {10, -1, 100}) EXPECT_EQ(DigitChar(other), 'F') << other;
}

}  // namespace
