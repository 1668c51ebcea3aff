// replay_test.cpp - recorded sessions: a session played in the desktop host
// (its test build, fed synthesized SDL input under the offscreen driver) and
// recorded with --record replays in vorlix-headless to the same records, the
// same screen memory, the same panel and the same data files, whatever the
// pacing of the window's refreshes; the copy of
// the four data files in a recording is exact to the byte and holds nothing
// else; a recording cut short is refused; recording never harms a data
// file; and a replay never writes over a data folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

// The game's four data files of a data folder that are there, with their
// bytes: what a recording copies.
const char* const dataFileNames[] = {"vorlix.ini", "vorlix.sav", "vorlix.personal", "vorlix.comand"};
std::map<std::string, std::string> DataFiles(const std::string& storage) {
    std::map<std::string, std::string> files = DataFolder(storage);
    for (auto it = files.begin(); it != files.end();) {
        bool known = std::find(std::begin(dataFileNames), std::end(dataFileNames), it->first) !=
                     std::end(dataFileNames);
        it = known ? std::next(it) : files.erase(it);
    }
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

    // Checks that the replay ended with the records, the screen memory and
    // the panel the desktop ended with: the fed window wrote desktop.json,
    // desktop-memory.png and desktop-panel.png into `work`, the headless
    // replay replay.json, replay-memory.png and replay-panel.png into
    // `replay`.  Returns the desktop's records.
    std::string ExpectTheSameEnd() const {
        const std::string desktopState = ReadTextFile(work + "/desktop.json");
        EXPECT_EQ(ParseJson(desktopState).kind, Json::Object);
        EXPECT_EQ(ReadTextFile(replay + "/replay.json"), desktopState);
        for (const char* image : {"memory", "panel"}) {
            GreyImage a = ReadGreyPng(work + "/desktop-" + image + ".png");
            GreyImage b = ReadGreyPng(replay + "/replay-" + image + ".png");
            EXPECT_EQ(a.width, 800) << image;
            EXPECT_TRUE(a.pixels == b.pixels) << image;
        }
        return desktopState;
    }

    std::string work, desktop, replay;
};

// Main-menu play: cursor keys, value changes, taps on the menu, a long
// press, a held key.
const char menuSession[] =
    "wait 100\nkeydown Down\nwait 60\nkeydown Right\nwait 60\nkeyrepeat Right\nwait 60\nkeydown Down\n"
    "wait 60\nkeydown Left\nwait 60\nmousedown 100 400\nwait 80\nmouseup 100 400\n"
    "wait 60\nmousedown 600 100\nwait 850\nmouseup 600 100\nwait 60\nmousedown 120 430\nwait 60\n"
    "mouseup 120 430\nwait 60\nkeydown Up\nwait 60\nkeydown Space\nwait 60\nkeydown Escape\nwait 200\n";

// Three of the four data files, hand-edited, and a stray file that a
// recording does not copy.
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
            RunDesktopFed(std::string(menuSession) + "state " + work + "/desktop.json\nmemory " + work +
                              "/desktop-memory.png\nshot " + work + "/desktop-panel.png\nquit\n",
                          desktop, {"--record", recording});
        ASSERT_EQ(played.status, 0) << played.err;
        std::string script = ReadTextFile(recording);
        ASSERT_EQ(script.rfind("clock ", 0), 0u) << script;
        EXPECT_NE(script.find(c.seeded ? "datafolder copied\n" : "datafolder absent\n"), std::string::npos);

        HeadlessRun replayed = RunHeadless(
            script + "state replay.json\nmemory replay-memory.png\nshot replay-panel.png\n", replay);
        ASSERT_EQ(replayed.status, 0) << replayed.err;
        EXPECT_EQ(replayed.out, played.out);

        const std::string desktopState = ExpectTheSameEnd();
        EXPECT_EQ(DataFolder(replay), DataFiles(desktop));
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
    // The fed window writes where its lines say; the headless replay writes
    // plain names into its output folder, which RunHeadless moves into
    // `replay`.
    HeadlessRun played = RunDesktopFed(session + "state " + work + "/desktop.json\nmemory " + work +
                                           "/desktop-memory.png\nshot " + work + "/desktop-panel.png\nquit\n",
                                       desktop, args);
    ASSERT_EQ(played.status, 0) << played.err;
    HeadlessRun replayed = RunHeadless(
        ReadTextFile(work + "/session.txt") + "state replay.json\nmemory replay-memory.png\nshot replay-panel.png\n",
        replay);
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
    EXPECT_EQ(DataFolder(replay), DataFiles(desktop));
}

// Every byte of the data files survives the trip through a recording, and
// the recording itself is plain printable text, no line ending in a space.
// Only the four data files are copied, each with its size.
TEST_F(ReplayTest, DataFilesAreCopiedToTheByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    std::map<std::string, std::string> files = handEditedFiles;
    files["vorlix.personal"] = all + all;
    files["vorlix.comand"] = "";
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
    for (const char* size : {"size 512\n", "size 0\n", "size 5010\n"})
        EXPECT_NE(script.find(std::string("\n") + size), std::string::npos) << size;
    EXPECT_EQ(script.find("notes.txt"), std::string::npos) << "a stray file is not copied";
    HeadlessRun replayed = RunHeadless(script, replay);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    files.erase("notes.txt");
    EXPECT_EQ(DataFolder(replay), files);
}

// Only the four data files are copied, and only when each is a regular
// file: a link is not followed (its target, even outside the folder, stays
// private), nor is a folder, a stray or a temporary file read.  The
// recording says which data files were absent or skipped, and the replay
// says which it could not lay out.
TEST_F(ReplayTest, RecordingCopiesOnlyTheRegularDataFiles) {
    const std::string secret = work + "/secret.txt";
    WriteTextFile(secret, "SECRET-BYTES of another file\n");
    SeedDataFolder({{"vorlix.ini", "IMMEDIATETRAECTORY 0\n"},
                    {"vorlix.ini.tmp.41.1.7", "STRAY-BYTES of a temporary file\n"},
                    {"notes.txt", "STRAY-BYTES of a note\n"}});
    const std::string folder = desktop + "/system/vorlix";
    fs::create_symlink(secret, folder + "/vorlix.sav");
    fs::create_directory(folder + "/vorlix.comand");
    std::string recording = work + "/session.txt";
    HeadlessRun recorded = RunHeadless("# nothing\n", desktop, {"--record", recording});
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    std::string script = ReadTextFile(recording);
    for (const char* absent : {"SECRET", "STRAY", "notes.txt", "vorlix.ini.tmp"})
        EXPECT_EQ(script.find(absent), std::string::npos) << absent << " in:\n" << script;
    for (const char* line : {"\ndatafolder copied\nfile vorlix.ini\nsize 21\ndata IMMEDIATETRAECTORY 0\\n\n",
                             "\n# vorlix.sav is a symbolic link: not copied\nskipped vorlix.sav\n",
                             "\nabsent vorlix.personal\n", "\nskipped vorlix.comand\ndatafolder end\n"})
        EXPECT_NE(script.find(line), std::string::npos) << line << " not in:\n" << script;
    HeadlessRun replayed = RunHeadless(script, replay);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("did not copy the data file 'vorlix.sav'"), std::string::npos)
        << replayed.err;
    EXPECT_NE(replayed.err.find("did not copy the data file 'vorlix.comand'"), std::string::npos);
    EXPECT_EQ(DataFolder(replay),
              (std::map<std::string, std::string>{{"vorlix.ini", "IMMEDIATETRAECTORY 0\n"}}));
}

// A data file of 8 MB without a line break is recorded and replayed in time
// linear in its size: under a second each under the sanitizers on an idle
// machine, where a copy that searched the rest of the file for a line break
// at every line took eleven.
TEST_F(ReplayTest, LargeDataFileIsRecordedAndReplayedQuickly) {
    std::string big;
    for (int i = 0; big.size() < 8u << 20; ++i) big += std::to_string(i % 1000) + " ";
    SeedDataFolder({{"vorlix.sav", big}});
    const std::string recording = work + "/session.txt";
    const auto start = std::chrono::steady_clock::now();
    HeadlessRun recorded = RunHeadless("# nothing\n", desktop, {"--record", recording});
    const auto recordedAt = std::chrono::steady_clock::now();
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    HeadlessRun replayed = RunHeadless(ReadTextFile(recording), replay);
    const auto end = std::chrono::steady_clock::now();
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(ReadTextFile(replay + "/system/vorlix/vorlix.sav"), big);
    EXPECT_LT(std::chrono::duration<double>(recordedAt - start).count(), 8.0) << "recording";
    EXPECT_LT(std::chrono::duration<double>(end - recordedAt).count(), 8.0) << "replay";
}

// A recording cut short - the disk filled up while it was written - is
// refused with a message that says so, wherever it ends inside the copy of
// the data files, and nothing is laid out or run.  One that lost a line in
// the middle of a copied file is refused as well.
TEST_F(ReplayTest, RecordingCutShortIsRefused) {
    std::string save;
    for (int i = 0; i < 120; ++i) save += std::to_string(i) + " 400 400 400 400 400 400 400 400 400\n";
    SeedDataFolder({{"vorlix.ini", "IMMEDIATETRAECTORY 0\nIMMEDIATEDROP 1\n"}, {"vorlix.sav", save}});
    const std::string recording = work + "/session.txt";
    ASSERT_EQ(RunHeadless("key 18\nkey 20\n", desktop, {"--record", recording}).status, 0);
    const std::string whole = ReadTextFile(recording);
    const size_t saveData = whole.find("data ", whole.find("file vorlix.sav"));
    const size_t secondLine = whole.find("\ndata ", saveData) + 1;
    ASSERT_NE(saveData, std::string::npos);
    const struct {
        const char* where;
        size_t cut;  // bytes of the recording kept
        const char* message;
    } cases[] = {
        {"after the copy begins", whole.find("datafolder copied\n") + 18, "before its 'datafolder end' line"},
        {"after a file line", whole.find("file vorlix.sav\n") + 16, "before its 'datafolder end' line"},
        {"after a size line", saveData, "inside its copy of 'vorlix.sav', after 0 of its"},
        {"inside a data line", saveData + 20, "inside its copy of 'vorlix.sav', after 15 of its"},
        {"inside an escape", whole.find("\\n", saveData) + 1, "inside its copy of 'vorlix.sav', after "},
        {"after a data line", secondLine, "inside its copy of 'vorlix.sav', after "},
        {"before the end line", whole.find("datafolder end\n"), "before its 'datafolder end' line"},
        {"inside the end line", whole.find("datafolder end\n") + 12, "before its 'datafolder end' line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::error_code ignored;
        fs::remove_all(replay + "/system", ignored);
        HeadlessRun replayed = RunHeadless(whole.substr(0, c.cut), replay);
        EXPECT_EQ(replayed.status, 2);
        EXPECT_NE(replayed.err.find("cut short"), std::string::npos) << replayed.err;
        EXPECT_NE(replayed.err.find(c.message), std::string::npos) << replayed.err;
        EXPECT_EQ(replayed.out, "");
        EXPECT_FALSE(fs::exists(replay + "/system/vorlix"));
    }
    // A data line lost from the middle of the copy.
    std::string lost = whole;
    lost.erase(secondLine, whole.find('\n', secondLine) + 1 - secondLine);
    HeadlessRun replayed = RunHeadless(lost, replay);
    EXPECT_EQ(replayed.status, 2);
    EXPECT_NE(replayed.err.find("the copy of 'vorlix.sav' holds "), std::string::npos) << replayed.err;
    // The whole recording replays.
    fs::remove_all(replay + "/system");
    replayed = RunHeadless(whole + "state s.json\n", replay);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(ReadJson(replay + "/s.json")["settings"]["players"].Int(), 3);
    EXPECT_EQ(ReadTextFile(replay + "/system/vorlix/vorlix.sav"), save);
}

// A recording of the older kind, whose data files carry no sizes and whose
// copy has no end line, still replays: it is laid out as it stands, with a
// note that a copy cut short cannot be told from a whole one.
TEST_F(ReplayTest, RecordingOfTheOlderKindStillReplays) {
    const std::string older =
        "clock 5\ndatafolder present\nfile vorlix.ini\ndata IMMEDIATETRAECTORY 1\\n\n"
        "file vorlix.comand\ndata COMPWINS 4\\n\ndata HUMANWINS 2\\n\nfile notes.txt\nkey 18\nkey 20\n"
        "state s.json\n";
    HeadlessRun replayed = RunHeadless(older, replay);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.err.find("older kind"), std::string::npos) << replayed.err;
    EXPECT_EQ(DataFolder(replay),
              (std::map<std::string, std::string>{{"vorlix.ini", "IMMEDIATETRAECTORY 1\n"},
                                                  {"vorlix.comand", "COMPWINS 4\nHUMANWINS 2\n"},
                                                  {"notes.txt", ""}}));
    Json state = ReadJson(replay + "/s.json");
    EXPECT_EQ(state["settings"]["immediateTrajectory"].Int(), 1);
    EXPECT_EQ(state["state"]["compWins"].Int(), 4);
    EXPECT_EQ(state["settings"]["players"].Int(), 3);
}

// Recording onto a data file would empty it before it is copied: every path
// that reaches the data folder or one of its files - the file itself, the
// folder, a path through "..", a link or a hard link from outside, a new
// name in the folder - is refused by both hosts before anything is
// truncated, and every data file stays as it was.
TEST_F(ReplayTest, RecordingOntoTheDataFolderIsRefused) {
    SeedDataFolder({{"vorlix.ini", "IMMEDIATETRAECTORY 0\n"},
                    {"vorlix.sav", "2 0 2 0 1 1 a saved game\n"},
                    {"vorlix.personal", "bob 0 3\n"},
                    {"vorlix.comand", "COMPWINS 1\nHUMANWINS 2\n"}});
    const std::string folder = desktop + "/system/vorlix";
    const std::map<std::string, std::string> before = DataFolder(desktop);
    fs::create_symlink(folder + "/vorlix.sav", work + "/link-to-save.txt");
    fs::create_hard_link(folder + "/vorlix.personal", work + "/hard-link.txt");
    std::vector<std::string> paths = {folder, folder + "/session.txt",
                                      desktop + "/system/../system/vorlix/vorlix.sav",
                                      work + "/link-to-save.txt", work + "/hard-link.txt"};
    for (const char* name : dataFileNames) paths.push_back(folder + "/" + name);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        HeadlessRun headless = RunHeadless("key 18\n", desktop, {"--record", path});
        EXPECT_EQ(headless.status, 1);
        EXPECT_NE(headless.err.find("will not record into"), std::string::npos) << headless.err;
        EXPECT_EQ(headless.out, "");
        EXPECT_EQ(DataFolder(desktop), before);
        if (!DesktopHostBuilt()) continue;
        HeadlessRun window = RunDesktopFed("quit\n", desktop, {"--record", path});
        EXPECT_EQ(window.status, 1);
        EXPECT_NE(window.err.find("will not record into"), std::string::npos) << window.err;
        EXPECT_EQ(DataFolder(desktop), before);
    }
    EXPECT_EQ(ReadTextFile(work + "/hard-link.txt"), "bob 0 3\n");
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

// Without --storage every script runs in a temporary storage folder of its
// own, removed at the end: a recording lays out its data folder there, any
// other script starts as on a first run.  The player's own storage folder
// (under $XDG_DATA_HOME, or under $HOME when that is unset) is not touched,
// even by a script that leaves through "Выход", which saves the settings.
TEST_F(ReplayTest, ScriptWithoutStorageRunsInATemporaryFolder) {
    std::string recording = work + "/session.txt";
    ASSERT_EQ(RunHeadless("key 18\nkey 20\n", desktop, {"--record", recording}).status, 0);
    const struct {
        const char* name;
        std::string script;
        bool xdg;  // XDG_DATA_HOME is set
    } cases[] = {
        {"recording", ReadTextFile(recording) + "state s.json\nkey 17\nkey 17\nkey 10\n", false},
        {"plain script", "key 18\nkey 20\nstate s.json\nkey 17\nkey 17\nkey 10\n", false},
        {"plain script with XDG_DATA_HOME", "key 18\nkey 20\nstate s.json\nkey 17\nkey 17\nkey 10\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string home = work + "/home", data = work + "/data", temp = work + "/tmp",
                          out = work + "/out";
        for (const std::string& folder : {home, data, temp, out}) {
            fs::remove_all(folder);
            fs::create_directory(folder);
        }
        WriteTextFile(work + "/script.txt", c.script);
        std::string command =
            std::string(c.xdg ? "env XDG_DATA_HOME=" + ShellQuote(data) : "env -u XDG_DATA_HOME") +
            " HOME=" + ShellQuote(home) + " TMPDIR=" + ShellQuote(temp) + " " + ShellQuote(VORLIX_HEADLESS) +
            " --output " + ShellQuote(out) + " " + ShellQuote(work + "/script.txt") + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(ReadJson(out + "/s.json")["settings"]["players"].Int(), 3);
        EXPECT_TRUE(fs::is_empty(home));
        EXPECT_TRUE(fs::is_empty(data));
        EXPECT_TRUE(fs::is_empty(temp));
    }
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
