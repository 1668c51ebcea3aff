// game_fonts_test.cpp - the game opens only the fonts of glyph_set.h, the
// fonts the browser's glyph table carries: in a font outside them the
// browser would have no glyphs to draw.  The tests of this program play the
// game and draw every screen (whole games, the soak, each screen with the
// widest names, which the shop, the name keyboard and the result banner draw
// smaller and smaller to fit), so after each run of them every font that
// was opened must be one of the list.
#include <gtest/gtest.h>

#include "platform/glyph_set.h"
#include "platform/host.h"

namespace {

class GameFontsCheck : public ::testing::Environment {
  public:
    void TearDown() override {
        for (const OpenedFont& font : FontsOpened())
            EXPECT_TRUE(IsGameFont(font.face, font.size, font.antialias))
                << "the game opened " << font.face << " " << font.size
                << (font.antialias ? " grey" : " black") << ", which is not among the fonts of glyph_set.h";
    }
};

::testing::Environment* const gameFontsCheck = ::testing::AddGlobalTestEnvironment(new GameFontsCheck);

}  // namespace
