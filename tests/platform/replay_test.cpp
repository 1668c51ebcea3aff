// replay_test.cpp - recorded sessions: a session played in the desktop host
// (its test build, fed synthesized SDL input under the offscreen driver) and
// recorded with --record replays in vorlix-headless to the same records, the
// same screen memory, the same panel and the same data files, whatever the
// pacing of the window's refreshes; the copy of
// the data folder in a recording is exact to the byte; and a replay never
// writes over a data folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// Every file of a data folder with its bytes.
std::map<std::string, std::string> DataFolder(const std::string& storage) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(storage + "/system/vorlix", error))
        files[entry.path().filename().string()] = ReadTextFile(entry.path().string());
    return files;
}

class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work = MakeTempDir();
        ASSERT_FALSE(work.empty());
        desktop = work + "/desktop";
        replay = work + "/replay";
        fs::create_directory(desktop);
        fs::create_directory(replay);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }

    // Lays a data folder with these files into the desktop's storage.
    void SeedDataFolder(const std::map<std::string, std::string>& files) {
        fs::create_directories(desktop + "/system/vorlix");
        for (const auto& [name, bytes] : files) WriteTextFile(desktop + "/system/vorlix/" + name, bytes);
    }

    // Script lines that write the records, the screen memory and the panel
    // as `who` ("desktop" or "replay") ends.
    std::string EndLines(const std::string& who) const {
        return "state " + work + "/" + who + ".json\nmemory " + work + "/" + who + "-memory.png\nshot " +
               work + "/" + who + "-panel.png\n";
    }
    // Checks that the replay ended with the records, the screen memory and
    // the panel the desktop ended with; the desktop's records.
    std::string ExpectTheSameEnd() const {
        std::string desktopState = ReadTextFile(work + "/desktop.json");
        EXPECT_EQ(ParseJson(desktopState).kind, Json::Object);
        EXPECT_EQ(ReadTextFile(work + "/replay.json"), desktopState);
        for (const char* image : {"memory", "panel"}) {
            GreyImage a = ReadGreyPng(work + "/desktop-" + image + ".png");
            GreyImage b = ReadGreyPng(work + "/replay-" + image + ".png");
            EXPECT_EQ(a.width, 800) << image;
            EXPECT_TRUE(a.pixels == b.pixels) << image;
        }
        return desktopState;
    }

    std::string work, desktop, replay;
};

// Main-menu play: cursor keys, value changes, taps on the menu, a long
// press, a held key.
const std::string menuSession =
    "wait 100\nkeydown Down\nwait 60\nkeydown Right\nwait 60\nkeyrepeat Right\nwait 60\nkeydown Down\n"
    "wait 60\nkeydown Left\nwait 60\nmousedown 100 400\nwait 80\nmouseup 100 400\n"
    "wait 60\nmousedown 600 100\nwait 850\nmouseup 600 100\nwait 60\nmousedown 120 430\nwait 60\n"
    "mouseup 120 430\nwait 60\nkeydown Up\nwait 60\nkeydown Space\nwait 60\nkeydown Escape\nwait 200\n";

const std::map<std::string, std::string> handEditedFiles = {
    {"vorlix.ini",
     "IMMEDIATETRAECTORY 0\nIMMEDIATEDROP 1\nREFLECTWALLS 0\nORIENTATION 3\nBONUSFLAG 1\nWINDKOEF 0\n"
     "TRANSPARENTSIDEWALLS 1\nCOMMANDBATTLES 0\nDIFFICUILTY 2\nPLAYERS 5\n"},
    {"vorlix.personal",
     "\xD0\x9F\xD0\x9F\xD0\x9F\xD0\x9F\xD0\x9F\xD0\x9F 0 9\nbob 1 4\n"},  // a name cut inside a letter
    {"vorlix.comand", "COMPWINS 12\nHUMANWINS 3"},                        // no line break at the end
    {"notes.txt", std::string("a\0b\\c\r\n \t\xff trailing  ", 20)},
};

TEST_F(ReplayTest, RecordedDesktopSessionReplaysToTheSameStateAndScreen) {
    if (!DesktopHostBuilt()) GTEST_SKIP() << "needs the desktop host";
    const struct {
        const char* name;
        bool seeded;
    } cases[] = {{"first run", false}, {"hand-edited data folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.seeded) SeedDataFolder(handEditedFiles);
        std::map<std::string, std::string> before = DataFolder(desktop);
        std::string recording = work + "/session.txt";
        HeadlessRun played =
            RunDesktopFed(menuSession + EndLines("desktop") + "quit\n", desktop, {"--record", recording});
        ASSERT_EQ(played.status, 0) << played.err;
        std::string script = ReadTextFile(recording);
        ASSERT_EQ(script.rfind("clock ", 0), 0u) << script;
        EXPECT_NE(script.find(c.seeded ? "datafolder present\n" : "datafolder absent\n"), std::string::npos);

        HeadlessRun replayed = RunHeadless(script + EndLines("replay"), replay);
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(replayed.out, played.out);
        std::string desktopState = ExpectTheSameEnd();
        EXPECT_EQ(DataFolder(replay), DataFolder(desktop));
        // Two players more: one by the right key, one by the tap.
        Json state = ParseJson(desktopState);
        EXPECT_EQ(state["settings"]["players"].Int(), c.seeded ? 7 : 4);
        if (c.seeded) {
            EXPECT_EQ(DataFolder(desktop), before);  // the menu writes nothing
        }
    }
}

// A battle of two humans: the first fires, and keys pressed during the
// shot's animation are dropped as they arrive.  Whatever the pacing of the
// window (how long its animations take, and so which keys it drops), the
// recording replays to the same records, screen memory and panel.  Each
// key before the shot waits until the one before it has been handled
// (a "state" line waits for that), so that none of them is dropped.
class ReplayPacingTest : public ReplayTest, public testing::WithParamInterface<const char*> {};

TEST_P(ReplayPacingTest, RecordedBattleReplaysToTheSameState) {
    if (!DesktopHostBuilt()) GTEST_SKIP() << "needs the desktop host";
    const std::string handled = "state /dev/null\n";
    std::string session = "wait 100\n";
    for (const char* key :
         {"keydown Return", "keydown Down", "keydown Down", "keydown Return", "keydown Return",
          "keyrepeat Up", "keyrepeat Up", "keyrepeat Right", "keyrepeat Right"})
        session += handled + key + "\nwait 150\n";
    session += handled + "wait 300\nkeydown Return\n";
    for (int i = 0; i < 20; ++i) session += i % 2 ? "wait 40\nkeydown Left\n" : "wait 40\nkeydown Up\n";
    std::vector<std::string> args{"--record", work + "/session.txt"};
    if (*GetParam()) args.push_back(GetParam());
    HeadlessRun played = RunDesktopFed(session + EndLines("desktop") + "quit\n", desktop, args);
    ASSERT_EQ(played.status, 0) << played.err;
    HeadlessRun replayed = RunHeadless(ReadTextFile(work + "/session.txt") + EndLines("replay"), replay);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    Json state = ParseJson(ExpectTheSameEnd());
    EXPECT_EQ(state["handler"].text, "BattleHandler");
    EXPECT_EQ(state["state"]["currentPlayer"].Int(), 2) << "the first player's shot was not fired";
}

INSTANTIATE_TEST_SUITE_P(Pacings, ReplayPacingTest, testing::Values("", "--fast"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? "Fast" : "Default");
                         });

// A session that ends with "Выход": the settings it wrote at the end are
// written the same by the replay.
TEST_F(ReplayTest, SessionEndingWithExitWritesTheSameSettings) {
    if (!DesktopHostBuilt()) GTEST_SKIP() << "needs the desktop host";
    SeedDataFolder(handEditedFiles);
    std::string recording = work + "/session.txt";
    HeadlessRun played = RunDesktopFed(
        "wait 100\nkeydown Down\nwait 60\nkeydown Left\nwait 60\nkeydown Down\nwait 60\n"
        "keydown Right\nwait 60\nkeydown Up\nwait 60\nkeydown Up\nwait 60\nkeydown Up\nwait 60\n"
        "keydown Return\nwait 2000\nquit\n",
        desktop, {"--record", recording});
    ASSERT_EQ(played.status, 0) << played.err;
    std::string settings = ReadTextFile(desktop + "/system/vorlix/vorlix.ini");
    EXPECT_NE(settings.find("DIFFICUILTY 3\nPLAYERS 4\n"), std::string::npos) << settings;

    HeadlessRun replayed = RunHeadless(ReadTextFile(recording), replay);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(DataFolder(replay), DataFolder(desktop));
}

// Every byte of the data files survives the trip through a recording, and
// the recording itself is plain printable text, no line ending in a space.
TEST_F(ReplayTest, DataFilesAreCopiedToTheByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    std::map<std::string, std::string> files = handEditedFiles;
    files["bytes.bin"] = all + all;
    files["empty"] = "";
    files["vorlix.sav"] = std::string(5000, ' ') + "\\x41 \\\\n\n\n";
    SeedDataFolder(files);
    std::string recording = work + "/session.txt";
    HeadlessRun recorded = RunHeadless("# nothing\n", desktop, {"--record", recording});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    std::string script = ReadTextFile(recording);
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        for (char c : line) ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << "in: " << line;
        ASSERT_TRUE(line.empty() || line.back() != ' ') << line;
        ASSERT_LE(line.size(), 300u);
    }
    HeadlessRun replayed = RunHeadless(script, replay);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(DataFolder(replay), files);
}

// A recording lays out its own data folder: a storage folder that already
// holds one is refused, and nothing in it changes.
TEST_F(ReplayTest, ReplayRefusesAStorageFolderWithADataFolder) {
    std::string recording = work + "/session.txt";
    ASSERT_EQ(RunHeadless("key 18\n", desktop, {"--record", recording}).status, 0);
    std::map<std::string, std::string> before = DataFolder(desktop);
    ASSERT_FALSE(before.empty());
    HeadlessRun replayed = RunHeadless(ReadTextFile(recording) + "key 17\nkey 10\n", desktop);
    EXPECT_EQ(replayed.status, 2);
    EXPECT_NE(replayed.err.find("already holds a data folder"), std::string::npos) << replayed.err;
    EXPECT_EQ(replayed.out, "");
    EXPECT_EQ(DataFolder(desktop), before);
}

// Without --storage a recording replays in a temporary storage folder of
// its own, removed at the end; the player's default storage is not touched.
TEST_F(ReplayTest, ReplayWithoutStorageUsesATemporaryFolder) {
    std::string recording = work + "/session.txt", home = work + "/home", temp = work + "/tmp";
    fs::create_directory(home);
    fs::create_directory(temp);
    ASSERT_EQ(RunHeadless("key 18\nkey 20\n", desktop, {"--record", recording}).status, 0);
    std::string script = ReadTextFile(recording) + "state " + work + "/s.json\n";
    WriteTextFile(work + "/replay.txt", script);
    std::string command = "env -u XDG_DATA_HOME HOME='" + home + "' TMPDIR='" + temp +
                          "' '" VORLIX_HEADLESS "' '" + work + "/replay.txt' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadJson(work + "/s.json")["settings"]["players"].Int(), 3);
    EXPECT_TRUE(fs::is_empty(home));
    EXPECT_TRUE(fs::is_empty(temp));
}

TEST_F(ReplayTest, UnwritableRecordingIsReportedBeforeTheGameStarts) {
    std::string nowhere = work + "/no/such/folder/session.txt";
    HeadlessRun headless = RunHeadless("key 18\n", desktop, {"--record", nowhere});
    EXPECT_EQ(headless.status, 1);
    EXPECT_NE(headless.err.find("cannot write the recording"), std::string::npos) << headless.err;
    EXPECT_EQ(headless.out, "");
    if (!DesktopHostBuilt()) GTEST_SKIP() << "the rest needs the desktop host";
    HeadlessRun window = RunDesktopFed("quit\n", desktop, {"--record", nowhere});
    EXPECT_EQ(window.status, 1);
    EXPECT_NE(window.err.find("cannot write the recording"), std::string::npos) << window.err;
    EXPECT_EQ(window.out, "");
}

}  // namespace
