// Start-up through the headless host: the progress lines and the records a
// first start leaves.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "support/headless.h"

namespace {

TEST(StartUp, PrintsTheSixProgressLinesAndShowsTheMainMenu) {
    std::string storage = MakeTempDir();
    // The script names the dump relative to the storage directory, which is why it is read back
    // from storage + "/s.json".
    HeadlessRun run = RunHeadless("state s.json\n", storage);
    // A failed run ends the test here and prints the host's error text, so the checks below never
    // work on a dump that was not written.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1\n2\n3\n4\n5\n6\n");
    Json state = ReadJson(storage + "/s.json");
    ASSERT_EQ(state.kind, Json::Object);
    EXPECT_EQ(state["handler"].text, "MainMenuHandler");
}

TEST(StartUp, FirstStartRecords) {
    std::string storage = MakeTempDir();
    HeadlessRun run = RunHeadless("state s.json\n", storage);
    ASSERT_EQ(run.status, 0) << run.err;
    Json json = ReadJson(storage + "/s.json");
    const Json& settings = json["settings"];
    const struct {
        const char* name;
        int value;
    } defaults[] = {
        {"immediateTrajectory", 0}, {"immediateDrop", 1}, {"reflectWalls", 1},         {"orientation", 2},
        {"bonusFlag", 1},           {"windKoef", 1},      {"transparentSideWalls", 0}, {"commandBattles", 0},
        {"difficulty", 1},          {"players", 2},
    };
    for (const auto& d : defaults) EXPECT_EQ(settings[d.name].Int(), d.value) << d.name;
    // The table has ten rows, so this count fails when a setting is added without a row here,
    // which the loop alone would not notice.
    EXPECT_EQ(settings.fields.size(), 10u);

    const Json& state = json["state"];
    EXPECT_EQ(state["shopSel"].Int(), 2);
    for (const char* flag :
         {"newRound", "battleActive", "mainMenuSel", "mainMenuPrev", "storyPage", "keyCol"})
        EXPECT_EQ(state[flag].Int(), 1) << flag;
    EXPECT_EQ(state["windForce"].Int(), 0);

    ASSERT_EQ(json["playerNames"].items.size(), 8u);
    EXPECT_EQ(json["playerNames"][0].text, "player1");
    EXPECT_EQ(json["playerNames"][7].text, "player8");

    // Ten rows share eight names: rows 8 and 9 repeat "player8", the name of row 7.
    const char* topTen[] = {"player1", "player2", "player3", "player4", "player5",
                            "player6", "player7", "player8", "player8", "player8"};
    ASSERT_EQ(json["stats"].items.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(json["stats"][i]["name"].text, topTen[i]);
        EXPECT_EQ(json["stats"][i]["wins"].Int(), 0);
        EXPECT_EQ(json["stats"][i]["isComputer"].Int(), 0);
    }

    ASSERT_EQ(json["tanks"].items.size(), 8u);
    const Json& tank = json["tanks"][0];
    EXPECT_EQ(tank["isComputer"].Int(), 0);
    EXPECT_EQ(tank["angle"].Int(), 90);
    EXPECT_EQ(tank["power"].Int(), 150);
    EXPECT_EQ(tank["health"].Int(), 100);
    // Slot 0 starts at -1, slots 1 and 2 at 3 and 2, and the other ten at zero.
    const int ammo[13] = {-1, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(tank["ammo"].items.size(), 13u);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(tank["ammo"][i].Int(), ammo[i]) << i;

    ASSERT_EQ(json["surfaceY"].items.size(), 800u);
    ASSERT_EQ(json["bonusCrates"].items.size(), 2u);
    EXPECT_EQ(json["bonusCrates"][1]["x"].Int(), 0);
}

// The clock seeds the landscape: the same clock gives the same landscape,
// another clock another one.
TEST(StartUp, ClockSeedsTheLandscape) {
    // The lambda returns a vector, so it has to use EXPECT_EQ: ASSERT_EQ expands to a plain return
    // and compiles only in a function returning void. A failed run therefore carries on, and the
    // size check after the calls stops the test if no heights came back.
    auto landscape = [](const char* clock) {
        std::string storage = MakeTempDir();
        HeadlessRun run = RunHeadless("state s.json\n", storage, {"--clock", clock});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<int> heights;
        Json json = ReadJson(storage + "/s.json");
        for (const Json& h : json["surfaceY"].items) heights.push_back(h.Int());
        return heights;
    };
    std::vector<int> first = landscape("1000"), again = landscape("1000"), other = landscape("1001");
    // Two empty vectors would compare equal, so the size is settled before the comparison and
    // before first[0] is read.
    ASSERT_EQ(first.size(), 800u);
    EXPECT_EQ(first[0], 340);
    EXPECT_EQ(first, again);
    // One differing column is enough, and the clocks are only one apart.
    EXPECT_NE(first, other);
}

// The landscape is generated before the files are prepared: the save file a
// first start writes holds that landscape, not a line of zero heights.
TEST(StartUp, FirstStartSavesTheLandscapeItGenerated) {
    std::string storage = MakeTempDir();
    HeadlessRun run = RunHeadless("state s.json\n", storage, {"--clock", "1234"});
    ASSERT_EQ(run.status, 0) << run.err;
    Json json = ReadJson(storage + "/s.json");
    ASSERT_EQ(json["surfaceY"].items.size(), 800u);
    std::istringstream save(ReadTextFile(storage + "/system/vorlix/vorlix.sav"));
    std::vector<int> tokens;
    // Tokens are read as strings because extracting an int would stop the stream at the first word
    // that is not a number; atoi turns such a word into 0 and it keeps its place in the count.
    for (std::string token; save >> token;) tokens.push_back(std::atoi(token.c_str()));
    // Six tokens come before the heights, so 6 + 800 = 806 is the least that holds every column;
    // more may follow.
    ASSERT_GE(tokens.size(), 806u);
    // Column 0 is token 6 and column 799 is token 805.
    for (int c = 0; c < 800; ++c) ASSERT_EQ(tokens[6 + c], json["surfaceY"][c].Int()) << "column " << c;
    // Equality alone would also hold if save and dump were both all zeros; the fixed height of
    // column 0 rules that out.
    EXPECT_EQ(tokens[6], 340);
}

}  // namespace
