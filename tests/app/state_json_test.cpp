// state_json_test.cpp - the JSON of the game's records is valid UTF-8
// whatever bytes a name holds: names are cut to their buffers byte by byte,
// and what is not well-formed UTF-8 is written as U+FFFD.
#include "app/state_json.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/screens.h"
#include "core/state.h"
#include "support/headless.h"
#include "support/test_host.h"

namespace {

// True when `text` is well-formed UTF-8: no stray continuation bytes, no
// sequence cut short, no overlong form, no surrogate, nothing past U+10FFFF.
bool ValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80                 ? 1
                     : c >= 0xC2 && c <= 0xDF ? 2
                     : c >= 0xE0 && c <= 0xEF ? 3
                     : c >= 0xF0 && c <= 0xF4 ? 4
                                              : 0;
        if (length == 0 || i + length > text.size()) return false;
        unsigned long code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        const unsigned long least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string StateJson() {
    char* buffer = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    WriteStateJson(out, MainMenuHandler);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

const std::string replacement = "\xEF\xBF\xBD";

TEST(StateJson, NamesAreAlwaysValidUtf8) {
    // A player's name buffer holds 10 bytes, a top-10 row's 12: every name
    // here fits the row whole, and only the longest is cut in the list.
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;    // in the list of players
        std::string inTable;  // in the top-10 table
    } cases[] = {
        {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"letter cut at the buffer's end",
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2"
         "a\xD0\x95",
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2"
         "a" +
             replacement,
         "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2"
         "a\xD0\x95"},
        {"lone continuation byte", "a\x80z", "a" + replacement + "z", "a" + replacement + "z"},
        {"overlong slash", "\xC0\xAF", replacement + replacement, replacement + replacement},
        {"surrogate", "\xED\xA0\x80", replacement + replacement + replacement,
         replacement + replacement + replacement},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement,
         replacement + replacement + replacement + replacement},
        {"four bytes", "\xF0\x9F\x92\xA3", "\xF0\x9F\x92\xA3", "\xF0\x9F\x92\xA3"},
        {"Latin-1 byte", "caf\xE9", "caf" + replacement, "caf" + replacement},
        {"quote and control", "a\"\x01", "a\"\x01", "a\"\x01"},
    };
    for (const auto& c : cases) {
        InitNames();
        std::memset(gameState.playerNames[2], 0, PlayerNameSize);
        std::memcpy(gameState.playerNames[2], c.bytes.data(),
                    std::min<size_t>(c.bytes.size(), PlayerNameSize));
        std::memset(gameState.stats[4].name, 0, StatsNameSize);
        std::memcpy(gameState.stats[4].name, c.bytes.data(), std::min<size_t>(c.bytes.size(), StatsNameSize));
        std::string json = StateJson();
        EXPECT_TRUE(ValidUtf8(json)) << c.name;
        Json parsed = ParseJson(json);
        ASSERT_EQ(parsed.kind, Json::Object) << c.name;
        EXPECT_EQ(parsed["playerNames"][2].text, c.shown) << c.name;
        EXPECT_EQ(parsed["stats"][4]["name"].text, c.inTable) << c.name;
    }
}

// Through the headless host: a hand-edited top-10 name of Cyrillic letters
// is read cut at 11 bytes, inside a letter.
TEST(StateJson, TopTenNameCutInsideALetterGivesValidJson) {
    std::string storage = MakeTempDir();
    std::string folder = storage + "/system/vorlix";
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    WriteTextFile(folder + "/vorlix.personal",
                  "\xD0\x9F\xD0\x9F\xD0\x9F\xD0\x9F\xD0\x9F\xD0\x9F 0 9\n");  // six letters, 12 bytes
    HeadlessRun run = RunHeadless("state s.json\n", storage);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string json = ReadTextFile(storage + "/s.json");
    EXPECT_TRUE(ValidUtf8(json));
    Json parsed = ParseJson(json);
    EXPECT_EQ(parsed["stats"][0]["name"].text, "\xD0\x9F\xD0\x9F\xD0\x9F\xD0\x9F\xD0\x9F" + replacement);
    std::filesystem::remove_all(storage);
}

}  // namespace
