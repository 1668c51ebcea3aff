// key_help_test.cpp - the key help of the desktop hosts (key_help.h) says
// what the keys really do.  On each screen it names, every desktop key is
// pressed, and held (a repeat), through vorlix-headless at one or more
// places of that screen: a key that the help names for the screen must
// change something (the records or what the panel shows) at one place at
// least, and a key it does not name must change nothing at any of them;
// likewise a held key acts only where the help says what it does "HELD".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_help.h"
#include "support/headless.h"

// A screen of the help by its name in the test's messages.
void PrintTo(const ScreenKeys& screen, std::ostream* out) { *out << screen.screen; }

namespace {

// A place on a screen: the script that leads there from the start, the
// clock the game is seeded with, and the handler (with the battle's
// controlMode, 0 for any) that must then be installed.
struct Place {
    std::string script;
    int clock;
    const char* handler;
    int controlMode;
};

const std::string toBattle = "key 10\nkey 18\nkey 18\nkey 10\n";  // "Старт", "Начать бой" for two humans
// One human against two computers, every tank left with 1 health by
// "Sudden Death"; the human fires at the lowest power.  With the clock 2
// a computer's reply then destroys the human and the game asks whether to
// watch the computers; with the clock 1 the reply ends the round.
const std::string lastHumanGone =
    "key 18\nkey 20\nkey 17\nkey 10\nkey 18\nkey 20\nkey 18\nkey 20\nkey 18\nkey 10\n"
    "key 8\nkey 18\nkey 18\nkey 18\nkey 10\nkey 10\nrepeat 18\nrepeat 18\nkey 10\n";

const std::map<std::string, std::vector<Place>> places = {
    {"MAIN MENU", {{"", 1, "MainMenuHandler", 0}, {"key 18\n", 1, "MainMenuHandler", 0}}},
    {"SETTINGS",
     {{"key 18\nkey 18\nkey 18\nkey 18\nkey 10\n", 1, "SettingsHandler", 0},
      {"key 18\nkey 18\nkey 18\nkey 18\nkey 10\nkey 17\nkey 17\n", 1, "SettingsHandler", 0}}},
    {"PLAYER SETUP",
     {{"key 10\n", 1, "SetupHandler", 0}, {"key 10\nkey 18\nkey 18\n", 1, "SetupHandler", 0}}},
    // On the key "1", on the second row, and on "Backspace".
    {"NAME KEYBOARD",
     {{"key 10\nkey 10\n", 1, "NameEntryHandler", 0},
      {"key 10\nkey 10\nkey 18\n", 1, "NameEntryHandler", 0},
      {"key 10\nkey 10\nkey 19\nkey 19\n", 1, "NameEntryHandler", 0}}},
    {"STORY PAGES",
     {{"key 18\nkey 18\nkey 18\nkey 10\n", 1, "StoryHandler", 0},
      {"key 18\nkey 18\nkey 18\nkey 10\nkey 20\n", 1, "StoryHandler", 0}}},
    {"STATISTICS", {{"key 18\nkey 18\nkey 18\nkey 18\nkey 18\nkey 10\n", 1, "StatsHandler", 0}}},
    {"BATTLE: WEAPON", {{toBattle, 1, "BattleHandler", 1}}},
    {"BATTLE: AIM", {{toBattle + "key 10\n", 1, "BattleHandler", 2}}},
    {"PAUSE MENU", {{toBattle + "key 8\n", 1, "PauseHandler", 0}}},
    {"WATCH THE COMPUTERS?", {{lastHumanGone, 2, "ComputersDialogHandler", 0}}},
    {"ROUND RESULT", {{lastHumanGone, 1, "RoundOverHandler", 0}}},
    // The buyer's bar on "Barrell" (with no money to buy it), then on "ОК".
    {"SHOP",
     {{lastHumanGone + "key 17\n", 1, "ShopHandler", 0},
      {lastHumanGone + "key 17\nkey 17\n", 1, "ShopHandler", 0}}},
};

// The desktop keys a line of the help names.
std::set<std::string> NamedKeys(const std::string& keys) {
    std::set<std::string> named;
    if (keys == "ANY GAME KEY") {
        for (const DesktopKey& key : desktopKeys) named.insert(key.name);
        return named;
    }
    std::istringstream words(keys);
    for (std::string word; words >> word;) {
        if (word == "ARROWS") {
            named.insert({"UP", "DOWN", "LEFT", "RIGHT"});
            continue;
        }
        bool known = false;
        for (const DesktopKey& key : desktopKeys) known = known || word == key.name;
        EXPECT_TRUE(known) << "the help names a key that is none of the desktop keys: " << word;
        named.insert(word);
    }
    return named;
}

// Plays `script` at `place` with the clock of the place, in a fresh
// storage folder inside `work`, where the files the script writes land;
// returns that folder.
std::string RunAt(const Place& place, const std::string& script, const std::string& work, const char* run) {
    static int runs = 0;
    std::string storage = work + "/" + run + std::to_string(++runs);
    std::filesystem::create_directory(storage);
    HeadlessRun result = RunHeadless(place.script + script, storage, {"--clock", std::to_string(place.clock)});
    EXPECT_EQ(result.status, 0) << result.err;
    return storage;
}

// Plays the key lines `keys` ("key 17", "repeat 17") in turn at `place` and
// returns the index of the first one that changes anything, the records or
// what the panel shows (keys.size() when none does).  The keys before it
// left the place as it was, so one run tries them all: the records are
// written after every key (a file missing once the game has ended), the
// panel, whose picture takes longer to write, only around the keys that
// left the records as they were.
size_t FirstKeyThatActs(const Place& place, const std::vector<std::string>& keys, const std::string& work) {
    auto name = [](const char* kind, size_t i) {
        return kind + std::to_string(i) + (std::string(kind) == "state" ? ".json" : ".png");
    };
    std::string script = "state " + name("state", 0) + "\n";
    for (size_t i = 0; i < keys.size(); ++i) script += keys[i] + "\nstate " + name("state", i + 1) + "\n";
    std::string folder = RunAt(place, script, work, "records");
    auto file = [&](const char* kind, size_t i) { return folder + "/" + name(kind, i); };
    const std::string before = ReadTextFile(file("state", 0));
    Json state = ParseJson(before);
    EXPECT_EQ(state["handler"].text, place.handler) << "the place is not on the screen meant";
    if (place.controlMode) {
        EXPECT_EQ(state["state"]["controlMode"].Int(), place.controlMode)
            << "the battle is not in the mode meant";
    }
    size_t first = 0;
    while (first < keys.size() && ReadTextFile(file("state", first + 1)) == before) ++first;
    if (first == 0) return 0;
    script = "shot " + name("shot", 0) + "\n";
    for (size_t i = 0; i < first; ++i) script += keys[i] + "\nshot " + name("shot", i + 1) + "\n";
    folder = RunAt(place, script, work, "panel");
    const std::string shown = ReadTextFile(file("shot", 0));
    for (size_t i = 0; i < first; ++i)
        if (ReadTextFile(file("shot", i + 1)) != shown) return i;
    return first;
}

class KeyHelp : public testing::TestWithParam<ScreenKeys> {};

TEST(KeyHelpScreens, EveryScreenOfTheHelpHasPlacesToTryItsKeys) {
    std::set<std::string> helped;
    for (const ScreenKeys& screen : screenKeys) helped.insert(screen.screen);
    for (const auto& [name, where] : places) EXPECT_TRUE(helped.count(name)) << "no help for " << name;
    for (const std::string& name : helped) EXPECT_TRUE(places.count(name)) << "no places to try " << name;
}

TEST_P(KeyHelp, NamesExactlyTheKeysThatAct) {
    const ScreenKeys& screen = GetParam();
    auto found = places.find(screen.screen);
    ASSERT_NE(found, places.end());
    std::set<std::string> named, namedHeld;
    for (const KeyEffect& effect : screen.effects) {
        if (!effect.keys) continue;
        std::set<std::string> keys = NamedKeys(effect.keys);
        if (std::string(effect.effect).find("HELD") != std::string::npos)
            namedHeld.insert(keys.begin(), keys.end());
        named.merge(keys);
    }

    // The key lines that act at one place at least; a later place tries
    // only the lines that have not acted yet.
    std::set<std::string> acting;
    std::string work = MakeTempDir();
    for (const Place& place : found->second) {
        std::vector<std::string> keys;
        for (const char* verb : {"key ", "repeat "})
            for (const DesktopKey& key : desktopKeys) {
                std::string line = verb + std::to_string(key.code);
                if (!acting.count(line) && std::find(keys.begin(), keys.end(), line) == keys.end())
                    keys.push_back(line);
            }
        while (!keys.empty()) {
            size_t first = FirstKeyThatActs(place, keys, work);
            if (::testing::Test::HasFailure()) return;
            if (first == keys.size()) break;
            acting.insert(keys[first]);
            keys.erase(keys.begin(), keys.begin() + static_cast<long>(first) + 1);
        }
    }
    std::filesystem::remove_all(work);
    for (const DesktopKey& key : desktopKeys) {
        const bool pressActs = acting.count("key " + std::to_string(key.code)) > 0;
        const bool heldActs = acting.count("repeat " + std::to_string(key.code)) > 0;
        EXPECT_EQ(pressActs, named.count(key.name) > 0)
            << key.name << (pressActs ? " acts but is not named" : " is named but does nothing");
        EXPECT_EQ(heldActs, namedHeld.count(key.name) > 0)
            << key.name << (heldActs ? " held acts but the help does not say so" : " held does nothing");
    }
}

std::string TestName(const testing::TestParamInfo<ScreenKeys>& info) {
    std::string name;
    for (const char* c = info.param.screen; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyHelp, testing::ValuesIn(screenKeys), TestName);

}  // namespace
