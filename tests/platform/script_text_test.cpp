// script_text_test.cpp - the byte escapes of the script's "file" and "data"
// lines: any bytes come back as they were, the text is printable ASCII
// without a space at either end, and a bad escape is refused.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/host.h"

namespace {

TEST(ScriptText, AnyBytesComeBackAsTheyWere) {
    std::mt19937 random(99);
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    std::vector<std::string> samples = {"", " ", "  ", "\\", "\\x41", "\\n", "\n", all, " a b ", "\xD0\x9F"};
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(random() % 40, '\0');
        for (char& c : bytes) c = static_cast<char>(random() % 6 == 0 ? ' ' : random() % 256);
        samples.push_back(bytes);
    }
    for (const std::string& bytes : samples) {
        std::string text = EscapeScriptText(bytes), back;
        for (char c : text) ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << text;
        ASSERT_TRUE(text.empty() || (text.front() != ' ' && text.back() != ' ')) << text;
        ASSERT_TRUE(UnescapeScriptText(text, back)) << text;
        ASSERT_EQ(back, bytes) << text;
    }
    EXPECT_EQ(EscapeScriptText("PLAYERS 2\n"), "PLAYERS 2\\n");
    EXPECT_EQ(EscapeScriptText(" 5 "), "\\x205\\x20");
}

TEST(ScriptText, BadEscapesAreRefused) {
    for (const char* text : {"\\", "a\\", "\\x", "\\x4", "\\xg1", "\\q", "\\N", "\\X41"}) {
        std::string bytes;
        EXPECT_FALSE(UnescapeScriptText(text, bytes)) << text;
    }
    std::string bytes;
    EXPECT_TRUE(UnescapeScriptText("\\xFf\\\\\\n", bytes));
    EXPECT_EQ(bytes, "\xff\\\n");
}

}  // namespace
