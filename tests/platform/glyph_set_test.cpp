// glyph_set_test.cpp - every character of the game's texts is one the
// browser's glyph table carries (glyph_set.h): a text with any other would
// show the missing-glyph box in the browser alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/glyph_set.h"

namespace {

bool InGameCharacters(char32_t code) {
    if (code == 0x20) return true;
    for (const CodeRange& range : gameCharacters)
        if (code >= range.first && code <= range.last) return true;
    return false;
}

// The characters of a UTF-8 text other than ASCII.
std::set<char32_t> WideCharacters(const std::string& text) {
    std::set<char32_t> found;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (extra) found.insert(code);
        i += extra + 1;
    }
    return found;
}

TEST(GlyphSet, HoldsEveryCharacterOfTheGameSources) {
    namespace fs = std::filesystem;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VORLIX_SOURCE_DIR) / "src")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        if (entry.path().parent_path().filename() == "platform") continue;  // not the game's texts
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++files;
        for (char32_t code : WideCharacters(text))
            EXPECT_TRUE(InGameCharacters(code))
                << entry.path() << " uses U+" << std::hex << std::uppercase << static_cast<unsigned>(code);
    }
    EXPECT_GT(files, 20);
}

TEST(GlyphSet, TheCheckSeesCharactersOutsideTheSet) {
    EXPECT_TRUE(InGameCharacters(U'Ж'));
    EXPECT_TRUE(InGameCharacters(U'—'));
    EXPECT_FALSE(InGameCharacters(U'…'));
    EXPECT_FALSE(InGameCharacters(U'°'));
    EXPECT_EQ(WideCharacters("a … ё"), (std::set<char32_t>{U'…', U'ё'}));
}

}  // namespace
