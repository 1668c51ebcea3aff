// desktop_input_test.cpp - the desktop host's input, driven by synthesized
// SDL events in its test build under SDL's offscreen video driver: the key
// map, the key repeat, the long press at 0.7 s with its holds every 0.3 s,
// the pointer scale, and input dropped while the game is busy inside a call.
// What the game received is read from the host's recording of the session.
// Everything happens on the main menu, away from its items where it could
// leave the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

// The event lines of a recording, which follow its start-up lines.
std::vector<std::string> RecordedEvents(const std::string& recording) {
    static const std::vector<std::string> eventVerbs = {"key",  "repeat", "tap",  "press",
                                                        "long", "hold",   "event"};
    std::vector<std::string> events;
    std::istringstream lines(recording);
    for (std::string line; std::getline(lines, line);) {
        std::string verb = line.substr(0, line.find(' '));
        if (std::find(eventVerbs.begin(), eventVerbs.end(), verb) != eventVerbs.end()) events.push_back(line);
    }
    return events;
}

class DesktopInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        storage = MakeTempDir();
        ASSERT_FALSE(storage.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(storage, ignored);
    }

    // Runs the fed desktop host and returns the events the game received.
    std::vector<std::string> Received(const std::string& feed, std::vector<std::string> args = {}) {
        std::string recording = storage + "/session.txt";
        args.insert(args.end(), {"--record", recording});
        last = RunDesktopFed(feed + "wait 200\nquit\n", storage, args);
        EXPECT_EQ(last.status, 0) << last.err;
        EXPECT_EQ(last.out, "1\n2\n3\n4\n5\n6\n") << last.err;
        return RecordedEvents(ReadTextFile(recording));
    }

    std::string storage;
    HeadlessRun last;
};

using Events = std::vector<std::string>;

TEST_F(DesktopInputTest, KeysMapToTheReadersKeys) {
    // Down to "Игроков" first, where OK does nothing and left and right
    // only change the number of players.
    const struct {
        const char* key;
        const char* event;  // nullptr: not a key of the game
    } keys[] = {
        {"Down", "key 18"},  {"Return", "key 10"}, {"Keypad Enter", "key 10"},
        {"Space", "key 27"}, {"Escape", "key 8"},  {"Backspace", "key 8"},
        {"Left", "key 19"},  {"Right", "key 20"},  {"F1", nullptr},
        {"F1", nullptr},     {"F3", nullptr},      {"F3", nullptr},
        {"A", nullptr},      {"Tab", nullptr},     {"Up", "key 17"},
    };
    std::string feed;
    Events expected;
    for (const auto& k : keys) {
        feed += std::string("wait 60\nkeydown ") + k.key + "\n";
        if (k.event) expected.push_back(k.event);
    }
    EXPECT_EQ(Received(feed), expected);
}

TEST_F(DesktopInputTest, HeldKeyRepeats) {
    EXPECT_EQ(Received("wait 50\nkeydown Right\nwait 50\nkeyrepeat Right\nwait 50\nkeyrepeat Right\n"
                       "wait 50\nkeydown Left\n"),
              (Events{"key 20", "repeat 20", "repeat 20", "key 19"}));
}

// The press is delivered at once, a still press becomes a long press after
// 0.7 s and then sends a hold every 0.3 s until it is released.  The
// releases fall halfway between two due times, 0.15 s from either.
TEST_F(DesktopInputTest, LongPressAfterSevenTenthsThenHoldsEveryThreeTenths) {
    const struct {
        int heldMs;
        Events expected;
    } cases[] = {
        {400, {"press 600 100", "tap 600 100"}},
        {850, {"press 600 100", "long 600 100", "tap 600 100"}},
        {1450, {"press 600 100", "long 600 100", "hold 600 100", "hold 600 100", "tap 600 100"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            Received("wait 50\nmousedown 600 100\nwait " + std::to_string(c.heldMs) + "\nmouseup 600 100\n"),
            c.expected)
            << "held " << c.heldMs << " ms";
    }
}

TEST_F(DesktopInputTest, APressThatWandersIsNoLongPress) {
    // Six pixels of wandering keep a press still; seven do not.
    EXPECT_EQ(Received("wait 50\nmousedown 600 100\nwait 100\nmousemove 606 94\nwait 750\nmouseup 606 94\n"),
              (Events{"press 600 100", "long 606 94", "tap 606 94"}));
    EXPECT_EQ(
        Received("wait 50\nmousedown 600 100\nwait 100\nmousemove 607 100\nwait 750\nmouseup 600 100\n"),
        (Events{"press 600 100", "tap 600 100"}));
}

TEST_F(DesktopInputTest, PointerPositionsAreInScreenPixelsAtAnyScale) {
    EXPECT_EQ(Received("wait 50\nmousedown 1201 201\nwait 100\nmouseup 1598 1199\n", {"--scale", "2"}),
              (Events{"press 600 100", "tap 799 599"}));
}

// With --eink a bar move takes 120 ms inside its call: a key, a press and
// the release of that press arriving meanwhile are dropped; input after the
// call is taken again.
TEST_F(DesktopInputTest, InputDuringABusyCallIsDropped) {
    Events received = Received(
        "wait 100\nkeydown Down\nwait 50\nkeydown Down\n"  // the second is dropped
        "wait 500\nkeydown Down\nwait 50\nmousedown 600 100\nwait 500\nmouseup 600 100\n"  // press and
                                                                                           // release dropped
        "wait 300\nkeydown Down\nwait 400\nstate " +
            storage + "/state.json\n",
        {"--eink"});
    EXPECT_EQ(received, (Events{"key 18", "key 18", "key 18"}));
    EXPECT_EQ(ReadJson(storage + "/state.json")["state"]["mainMenuSel"].Int(), 4);
}

}  // namespace
