// The name keyboard: its table of characters, and through the headless host
// the cursor with its remembered row, typing, deleting, clearing, leaving,
// the tap areas and the boxes it inverts.
#include <gtest/gtest.h>

#include "support/screen_fixture.h"
#include "ui/name_entry.h"

namespace {

TEST(KeyboardCharTest, CellsMapToTheirCharacters) {
    const char* const rows[] = {"1234567890", "qwertyuiop", "asdfghjkl_", "zxcvbnm,.-"};
    for (int row = 1; row <= 4; ++row)
        for (int col = 1; col <= 10; ++col)
            EXPECT_EQ(KeyboardChar(10 * (row - 1) + col), rows[row - 1][col - 1]) << row << "," << col;
    for (int index : {0, -1, 41, 100, -2147483647 - 1, 2147483647})
        EXPECT_EQ(KeyboardChar(index), '%') << index;
}

class NameEntryTest : public ScreenTest {
  protected:
    // The keyboard for player 1, opened with OK on the setup's first row.
    static std::string Open() { return std::string(toSetup) + "key 10\n"; }
    Json StateAfterOpen(const std::string& script) { return StateAfter(Open() + script); }
    // Refresh lines after the keyboard's show (its box refresh and FullUpdate).
    std::string RefreshesAfterOpen(const std::string& script) {
        return LogAfter(RefreshesOf(Open() + script), 8);
    }
};

TEST_F(NameEntryTest, ShowDrawsTheCursorOnKeyOneAndTakesTheLength) {
    std::string log = RefreshesOf(Open());
    EXPECT_EQ(LogAfter(log, 6), "PartialUpdateBW 192 300 30 30\nFullUpdate\n");
    Json json = StateAfterOpen("");
    EXPECT_EQ(json["handler"].text, "NameEntryHandler");
    EXPECT_EQ(json["state"]["nameLength"].Int(), 7);
    EXPECT_EQ(json["state"]["keyCol"].Int(), 1);
    EXPECT_EQ(json["state"]["keyRow"].Int(), 1);
}

TEST_F(NameEntryTest, CursorWrapsSidewaysAndStopsUpAndDown) {
    const struct {
        const char* keys;
        int col, row, prevCol, prevRow;
    } cases[] = {
        {"key 20\n", 2, 1, 1, 1},
        {"key 19\n", 0, 1, 1, 1},                          // onto "OK"
        {"key 19\nkey 19\n", 11, 1, 0, 1},                 // left from "OK" to "Backspace"
        {"key 19\nkey 19\nkey 20\n", 0, 1, 11, 1},         // right from "Backspace" to "OK"
        {"key 17\n", 1, 1, 1, 1},                          // stops at row 1
        {"key 18\nkey 18\nkey 18\nkey 18\n", 1, 4, 1, 4},  // stops at row 4
        {"key 19\nkey 18\nkey 18\n", 0, 3, 0, 2},          // "OK" remembers the row
        {"key 19\nkey 18\nkey 18\nkey 20\n", 1, 3, 0, 3},  // and lands on column 1 of it
        {"key 19\nkey 19\nkey 18\nkey 19\n", 10, 2, 11, 2},
        {"key 25\nkey 8\nkey 27\n", 1, 1, 1, 1},  // other keys do nothing
    };
    for (const auto& c : cases) {
        Json json = StateAfterOpen(c.keys);
        EXPECT_EQ(json["state"]["keyCol"].Int(), c.col) << c.keys;
        EXPECT_EQ(json["state"]["keyRow"].Int(), c.row) << c.keys;
        EXPECT_EQ(json["state"]["keyPrevCol"].Int(), c.prevCol) << c.keys;
        EXPECT_EQ(json["state"]["keyPrevRow"].Int(), c.prevRow) << c.keys;
        EXPECT_EQ(json["playerNames"][0].text, "player1") << c.keys;
    }
}

TEST_F(NameEntryTest, RefreshesOfCursorMoves) {
    EXPECT_EQ(RefreshesAfterOpen("key 20\nkey 18\nkey 19\nkey 19\nkey 18\nkey 17\nkey 19\nkey 20\n"),
              "PartialUpdateBW 192 300 60 30\n"     // (1,1) -> (2,1)
              "PartialUpdateBW 222 300 30 60\n"     // (2,1) -> (2,2): the box holding both
              "PartialUpdateBW 192 330 60 30\n"     // (2,2) -> (1,2)
              "PartialUpdateBW 110 330 112 70\n"    // (1,2) -> "OK"
              "PartialUpdateBW 110 360 50 40\n"     // up and down on "OK": the box stays
              "PartialUpdateBW 110 360 50 40\n"     //
              "PartialUpdateBW 110 360 595 40\n"    // "OK" -> "Backspace"
              "PartialUpdateBW 110 360 595 40\n");  // and back
}

TEST_F(NameEntryTest, TypingDeletingAndClearing) {
    const struct {
        const char* script;
        const char* name;
        int length;
    } cases[] = {
        {"key 10\n", "player11", 8},
        {"key 10\nkey 10\n", "player11", 8},  // a ninth character is ignored
        {"key 18\nkey 20\nkey 10\n", "player1w", 8},
        {"key 19\nkey 19\nkey 10\n", "player", 6},  // OK on "Backspace" deletes
        {"key 19\nkey 19\nkey 10\nkey 10\nkey 10\nkey 10\nkey 10\nkey 10\nkey 10\nkey 10\n", "", 0},
        {"key 19\nkey 19\nrepeat 10\n", "", 0},  // holding OK on "Backspace" clears at once
        {"key 19\nkey 19\nrepeat 10\nkey 20\nkey 20\nkey 18\nkey 18\nkey 18\nkey 10\n", "z", 1},
        {"repeat 10\n", "player1", 7},  // held elsewhere: nothing
        {"key 19\nkey 19\nrepeat 18\n", "player1", 7},
        {"key 19\nkey 19\nlong 530 360\n", "", 0},
        {"long 799 390\n", "", 0},  // the long press clears wherever the cursor is
        {"long 529 370\nlong 600 391\nlong 600 359\n", "player1", 7},
    };
    for (const auto& c : cases) {
        Json json = StateAfterOpen(c.script);
        EXPECT_EQ(json["playerNames"][0].text, c.name) << c.script;
        EXPECT_EQ(json["state"]["nameLength"].Int(), c.length) << c.script;
        EXPECT_EQ(json["playerNames"][1].text, "player2") << c.script;
        EXPECT_EQ(json["handler"].text, "NameEntryHandler") << c.script;
    }
}

TEST_F(NameEntryTest, EveryNameChangeRefreshesTheNameBox) {
    EXPECT_EQ(RefreshesAfterOpen("key 10\nkey 10\nkey 19\nkey 19\nkey 10\nrepeat 10\nkey 10\n"),
              "PartialUpdateBW 200 150 250 60\n"    // typed; the ninth key refreshes nothing
              "PartialUpdateBW 110 300 112 100\n"   // (1,1) -> "OK"
              "PartialUpdateBW 110 360 595 40\n"    // "OK" -> "Backspace"
              "PartialUpdateBW 200 150 250 60\n"    // deleted
              "PartialUpdateBW 200 150 250 60\n"    // cleared
              "PartialUpdateBW 200 150 250 60\n");  // deleting from nothing still redraws
}

TEST_F(NameEntryTest, Taps) {
    const struct {
        const char* taps;
        const char* name;
        int col, row;
        const char* handler;
    } cases[] = {
        {"tap 200 300\n", "player11", 1, 1, "NameEntryHandler"},
        {"tap 499 300\n", "player10", 10, 1, "NameEntryHandler"},  // the last key of the row
        {"tap 500 300\n", "player1", 1, 1, "NameEntryHandler"},    // beside the keys
        {"tap 229 419\n", "player1z", 1, 4, "NameEntryHandler"},
        {"tap 230 419\n", "player1x", 2, 4, "NameEntryHandler"},
        {"tap 300 420\n", "player1", 1, 1, "NameEntryHandler"},
        {"tap 300 299\n", "player1", 1, 1, "NameEntryHandler"},
        {"tap 199 330\n", "player1", 1, 1, "NameEntryHandler"},
        {"tap 530 360\n", "player", 1, 1, "NameEntryHandler"},  // "Backspace": the cursor stays
        {"tap 799 390\n", "player", 1, 1, "NameEntryHandler"},
        {"tap 529 370\ntap 600 391\ntap 600 359\n", "player1", 1, 1, "NameEntryHandler"},
        {"tap 110 360\n", "player1", 1, 1, "SetupHandler"},  // "OK"
        {"tap 150 390\n", "player1", 1, 1, "SetupHandler"},
        {"tap 109 370\ntap 150 391\ntap 150 359\n", "player1", 1, 1, "NameEntryHandler"},
        // x = 200 is both the first key column and "OK": the key is typed, then the name is left.
        {"tap 200 370\n", "player1a", 1, 1, "SetupHandler"},
    };
    for (const auto& c : cases) {
        Json json = StateAfterOpen(c.taps);
        EXPECT_EQ(json["playerNames"][0].text, c.name) << c.taps;
        EXPECT_EQ(json["handler"].text, c.handler) << c.taps;
        if (std::string(c.handler) == "NameEntryHandler") {
            EXPECT_EQ(json["state"]["keyCol"].Int(), c.col) << c.taps;
            EXPECT_EQ(json["state"]["keyRow"].Int(), c.row) << c.taps;
        }
    }
}

TEST_F(NameEntryTest, LeavingNeedsANameAndResetsTheCursor) {
    // "OK" with an empty name stays.
    Json json = StateAfterOpen("long 600 370\nkey 19\nkey 10\ntap 120 370\n");
    EXPECT_EQ(json["handler"].text, "NameEntryHandler");
    EXPECT_EQ(json["state"]["nameLength"].Int(), 0);
    // One new character, then "OK": back on the setup screen with the new name.
    json = StateAfterOpen("long 600 370\nkey 20\nkey 20\nkey 17\nkey 10\nkey 19\nkey 19\nkey 19\nkey 10\n");
    EXPECT_EQ(json["handler"].text, "SetupHandler");
    EXPECT_EQ(json["playerNames"][0].text, "3");
    for (const char* field : {"keyCol", "keyRow", "keyPrevCol", "keyPrevRow"})
        EXPECT_EQ(json["state"][field].Int(), 1) << field;
    // Renamed from row 4 of the keys, then opened again: the cursor is on "1".
    json = StateAfterOpen("key 18\nkey 18\nkey 18\nkey 10\nkey 19\nkey 10\nkey 10\n");
    EXPECT_EQ(json["handler"].text, "NameEntryHandler");
    EXPECT_EQ(json["playerNames"][0].text, "player1z");
    EXPECT_EQ(json["state"]["keyCol"].Int(), 1);
    EXPECT_EQ(json["state"]["keyRow"].Int(), 1);
    EXPECT_EQ(json["state"]["nameLength"].Int(), 8);
}

TEST_F(NameEntryTest, RenamesThePlayerOfTheRow) {
    PresetPlayers(8);
    Json json = StateAfter(std::string(toSetup) + "long 100 287\nkey 10\nkey 19\nkey 10\n");
    EXPECT_EQ(json["handler"].text, "SetupHandler");
    EXPECT_EQ(json["playerNames"][7].text, "player81");
    EXPECT_EQ(json["playerNames"][0].text, "player1");
}

// The release that ends the setup's long press reaches the keyboard at the
// same point.  Player rows end at y = 287, above the keys and the two
// buttons, so it changes nothing and refreshes nothing.
TEST_F(NameEntryTest, ReleaseOfTheOpeningLongPressIsHarmless) {
    PresetPlayers(8);
    const int points[][2] = {{60, 72}, {322, 72}, {60, 287}, {322, 287}, {200, 287}, {190, 150}};
    for (const auto& p : points) {
        std::string at = std::to_string(p[0]) + " " + std::to_string(p[1]) + "\n";
        std::string script = std::string(toSetup) + "long " + at + "tap " + at;
        std::string log = RefreshesOf(script);
        EXPECT_EQ(log.substr(log.size() - std::string("FullUpdate\n").size()), "FullUpdate\n")
            << at << "the release refreshed something:\n"
            << log;
        Json json = StateAfter(script);
        int row = (p[1] - 72) / 27;
        EXPECT_EQ(json["handler"].text, "NameEntryHandler") << at;
        EXPECT_EQ(json["playerNames"][row].text, "player" + std::to_string(row + 1)) << at;
        EXPECT_EQ(json["state"]["nameLength"].Int(), 7) << at;
        EXPECT_EQ(json["state"]["keyCol"].Int(), 1) << at;
        EXPECT_EQ(json["state"]["keyRow"].Int(), 1) << at;
    }
}

// A cursor move changes the screen exactly by the inversion of the old and
// the new box.
TEST_F(NameEntryTest, CursorMovesInvertExactlyTheirBoxes) {
    const struct {
        const char* keys;  // run before the move
        const char* move;
        int from[4], to[4];
    } cases[] = {
        {"", "key 19\nkey 19\n", {192, 300, 30, 30}, {530, 360, 175, 40}},  // (1,1) -> Backspace
        {"key 19\n",
         "key 18\nkey 18\nkey 18\nkey 19\nkey 19\n",
         {110, 360, 50, 40},
         {462, 390, 30, 30}},  // OK -> (10,4)
        {"key 20\nkey 20\n", "key 18\nkey 18\n", {252, 300, 30, 30}, {252, 360, 30, 30}},
    };
    for (const auto& c : cases) {
        GreyImage before = MemoryAfter(Open() + c.keys, "before.png");
        GreyImage after = MemoryAfter(Open() + c.keys + c.move, "after.png");
        EXPECT_EQ(InversionMismatches(before, after,
                                      [&](int x, int y) {
                                          return InBox(x, y, c.from[0], c.from[1], c.from[2], c.from[3]) !=
                                                 InBox(x, y, c.to[0], c.to[1], c.to[2], c.to[3]);
                                      }),
                  0)
            << c.keys << c.move;
    }
}

// Typing changes the screen only inside the name box, which is white
// around the new name.
TEST_F(NameEntryTest, NameRedrawStaysInItsBox) {
    GreyImage before = MemoryAfter(Open(), "before.png");
    GreyImage after =
        MemoryAfter(Open() + "key 18\nkey 18\nkey 18\nkey 20\nkey 20\nkey 20\nkey 20\nkey 10\n", "after.png");
    GreyImage moved =
        MemoryAfter(Open() + "key 18\nkey 18\nkey 18\nkey 20\nkey 20\nkey 20\nkey 20\n", "moved.png");
    int inBox = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            if (InBox(x, y, 200, 150, 250, 60)) {
                inBox += after.At(x, y) != before.At(x, y);
                continue;
            }
            ASSERT_EQ(after.At(x, y), moved.At(x, y)) << x << "," << y;
        }
    EXPECT_GT(inBox, 20);
    for (int y = 150; y < 210; ++y) EXPECT_EQ(after.At(449, y), 255) << y;
}

}  // namespace
