// The headless host's interface: script checking and its messages, exit
// statuses, the clock, the refresh log, and the difference between the
// panel and screen memory.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/headless.h"

namespace {

class HeadlessHostTest : public ::testing::Test {
  protected:
    void SetUp() override { storage = MakeTempDir(); }
    std::string storage;
};

TEST_F(HeadlessHostTest, MalformedLinesAreReportedBeforeAnythingRuns) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"key 17\nkey\n", "line 2: "}, {"# comment\n\nkey x\n", "line 3: "}, {"tap 1\n", "line 1: "},
        {"event 25 10\n", "line 1: "}, {"jump 1 2\n", "line 1: "},           {"shot\n", "line 1: "},
        {"key 17 18\n", "line 1: "},
    };
    for (const auto& c : cases) {
        HeadlessRun run = RunHeadless(c.script, storage);
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << c.script << " gave: " << run.err;
        EXPECT_EQ(run.out, "") << "start-up ran for a malformed script: " << c.script;
    }
}

TEST_F(HeadlessHostTest, LinesAfterCloseAppAreNotRun) {
    std::string shot = storage + "/after.png";
    HeadlessRun run = RunHeadless("key 17\nkey 10\nshot after.png\n", storage);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(FileExists(shot));
}

TEST_F(HeadlessHostTest, ScriptEndingExitsZero) {
    HeadlessRun run = RunHeadless("# nothing but a comment\n", storage);
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(HeadlessHostTest, RefreshLogNamesEachUpdateWithItsRectangle) {
    std::string log = storage + "/refresh.log";
    HeadlessRun run = RunHeadless("key 18\n", storage, {"--refresh-log", log});
    ASSERT_EQ(run.status, 0) << run.err;
    // The menu's first show, then the bar moving from item 1 to item 2.
    EXPECT_EQ(ReadTextFile(log),
              "PartialUpdateBW 70 368 70 28\nFullUpdate\nFineUpdate\nPartialUpdateBW 70 368 120 56\n");
}

TEST_F(HeadlessHostTest, ShotShowsThePanelAndMemoryShowsScreenMemory) {
    std::string shot = storage + "/panel.png", memory = storage + "/memory.png";
    // After the full refresh of the menu, the bar moves in memory and only
    // its rows are refreshed, in black and white.
    HeadlessRun run = RunHeadless("key 18\nshot panel.png\nmemory memory.png\n", storage);
    ASSERT_EQ(run.status, 0) << run.err;
    GreyImage panel = ReadGreyPng(shot), screen = ReadGreyPng(memory);
    ASSERT_EQ(panel.width, 800);
    ASSERT_EQ(panel.height, 600);
    ASSERT_EQ(screen.width, 800);
    ASSERT_EQ(screen.height, 600);
    int greysOutside = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            bool refreshed = x >= 70 && x < 190 && y >= 368 && y < 424;
            int bw = screen.At(x, y) >= 128 ? 255 : 0;
            if (refreshed)
                ASSERT_EQ(panel.At(x, y), bw) << x << "," << y;
            else if (panel.At(x, y) != screen.At(x, y))
                ADD_FAILURE() << "panel differs from memory outside the refresh at " << x << "," << y;
            if (!refreshed && screen.At(x, y) != bw) ++greysOutside;
        }
    }
    EXPECT_GT(greysOutside, 0) << "the full refresh should have shown greys";
}

TEST_F(HeadlessHostTest, UsageErrorsExitTwoAndNameTheirCause) {
    const struct {
        std::vector<std::string> args;
        const char* cause;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--clock", "12a"}, "--clock takes a whole number of seconds, not '12a'"},
        {{"--clock", "99999999999999999999"}, "--clock takes a whole number"},
        {{"--storage", ""}, "--storage needs a value, not an empty one"},
        {{"--refresh-log", ""}, "--refresh-log needs a value, not an empty one"},
        {{"--record", ""}, "--record needs a value, not an empty one"},
        {{"--frames", ""}, "--frames needs a value, not an empty one"},
        {{"--output", ""}, "--output needs a value, not an empty one"},
        {{"other-script.txt"}, "one script only"},
    };
    for (const auto& c : cases) {
        HeadlessRun run = RunHeadless("", storage, c.args);
        EXPECT_EQ(run.status, 2) << c.args[0];
        EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("usage"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << c.args[0];
    }
}

// Scripts and storage folders the host cannot work with exit with 2 before
// start-up.  An empty storage folder would put the data folder at the root
// of the file system; it is refused before anything is created.
TEST_F(HeadlessHostTest, UnusableScriptsAndStorageExitTwo) {
    const bool rootHadSystem = std::filesystem::exists("/system");
    const std::string script = storage + "/script.txt";
    WriteTextFile(script, "key 17\nkey 10\n");
    const struct {
        const char* what;
        std::string storage, script;
        const char* message;
    } cases[] = {
        {"empty storage folder", "", script, "--storage needs a value"},
        {"folder for a script", storage, storage, "is a folder, not a script"},
        {"missing script", storage, storage + "/missing.txt", "cannot read"},
    };
    for (const auto& c : cases) {
        // Not RunHeadless, which writes a script file of its own.
        std::string command = ShellQuote(VORLIX_HEADLESS) + " --storage " + ShellQuote(c.storage) + " " +
                              ShellQuote(c.script) + " >" + ShellQuote(storage + "/out") + " 2>" +
                              ShellQuote(storage + "/err");
        int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << c.what;
        EXPECT_EQ(ReadTextFile(storage + "/out"), "") << c.what;
        EXPECT_NE(ReadTextFile(storage + "/err").find(c.message), std::string::npos) << c.what;
    }
    if (!rootHadSystem) {
        EXPECT_FALSE(std::filesystem::exists("/system"));
    }
}

// A file that cannot be written is reported and the host exits with 1; the
// script still runs to its end.  An output line's file cannot be written
// when the disk is full; a limit on the size of the files the host may
// write stands for that (20 kB: the state fits, a picture does not), and
// what was written of the file is removed.
TEST_F(HeadlessHostTest, UnwritableOutputsExitOne) {
    const std::string nowhere = storage + "/no/such/folder/file", outputs = storage + "/outputs";
    const struct {
        const char* name;
        std::string script;
        std::vector<std::string> args;
        int limit;         // 512-byte blocks a file may have, or 0 for no limit
        bool ran;          // start-up and the script ran
        const char* lost;  // the output line's file that was not written
    } cases[] = {
        {"shot on a full disk", "shot s.png\n", {}, 40, true, "s.png"},
        {"memory on a full disk", "memory m.png\n", {}, 40, true, "m.png"},
        {"state on a full disk", "state s.json\n", {}, 1, true, "s.json"},
        {"refresh log into a missing folder", "key 18\n", {"--refresh-log", nowhere}, 0, false, nullptr},
        {"refresh log on a full disk", "key 18\n", {"--refresh-log", "/dev/full"}, 0, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(outputs);
        std::filesystem::create_directory(outputs);
        const std::string script = storage + "/script.txt";
        WriteTextFile(script, c.script + "key 18\nstate after.json\n");
        std::string command = "trap '' XFSZ; " +
                              (c.limit ? "ulimit -f " + std::to_string(c.limit) + "; " : "") + "exec " +
                              ShellQuote(VORLIX_HEADLESS) + " --storage " + ShellQuote(storage) +
                              " --output " + ShellQuote(outputs);
        for (const std::string& arg : c.args) command += " " + ShellQuote(arg);
        command += " " + ShellQuote(script) + " >" + ShellQuote(storage + "/out") + " 2>" +
                   ShellQuote(storage + "/err");
        int raw = std::system(("sh -c " + ShellQuote(command)).c_str());
        const std::string err = ReadTextFile(storage + "/err");
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << err;
        EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
        EXPECT_EQ(ReadTextFile(storage + "/out"), c.ran ? "1\n2\n3\n4\n5\n6\n" : "");
        // The line after the failed one still ran, unless the state itself
        // could not be written.
        EXPECT_EQ(FileExists(outputs + "/after.json"), c.ran && c.limit != 1);
        if (c.lost) {
            EXPECT_NE(err.find(std::string("cannot write ") + outputs + "/" + c.lost), std::string::npos)
                << err;
            EXPECT_FALSE(FileExists(outputs + "/" + c.lost)) << "what was written of it stays";
        }
    }
}

TEST_F(HeadlessHostTest, MalformedLinesAreQuotedAndNamed) {
    const struct {
        std::string script;
        std::string error;
    } cases[] = {
        {"key 17\nkey 1" + std::string(1, '\0') + "7\n", "line 2: holds a NUL byte"},
        {"key " + std::string(5000, '9') + "\n",
         "line 1: '" + std::string(40, '9') + "...' is not a whole number"},
        {std::string(300, 'z') + "\n", "line 1: unknown command '" + std::string(40, 'z') + "...'"},
        {"key 99999999999\n", "line 1: '99999999999' is not a whole number"},
        {"key 18\nclock 5\n", "line 2: 'clock' must come before the other lines"},
        {"clock 5\nclock 6\n", "line 2: a second 'clock' line"},
        {"clock five\n", "line 1: 'clock' takes one whole number"},
        {"datafolder maybe\n", "line 1: 'datafolder' takes 'copied', 'end', 'absent' or 'present'"},
        {"datafolder absent\nfile vorlix.ini\n",
         "line 2: 'file' needs a 'datafolder copied' or 'datafolder present' line before it"},
        {"datafolder present\nfile ../x\n", "line 2: '../x' is not a plain file name"},
        {"datafolder present\nfile ..\n", "line 2: '..' is not a plain file name"},
        // A name is quoted as the script writes it, its NUL byte or line
        // break escaped, so the message is whole.
        {"datafolder present\nfile a\\x00b\n", "line 2: 'a\\x00b' is not a plain file name\n"},
        {"datafolder present\nfile a/\\nb\n", "line 2: 'a/\\nb' is not a plain file name\n"},
        {"datafolder present\nfile a\nfile a\n", "line 3: a second 'file' 'a'"},
        {"datafolder present\nfile a\\nb\nfile a\\nb\n", "line 3: a second 'file' 'a\\nb'\n"},
        {"datafolder present\ndata x\n", "line 2: 'data' needs a 'file' line before it"},
        {"datafolder present\nfile a\ndata \\q\n", "line 3: a backslash that is not"},
        {"datafolder present\nfile a\ndata \\x4\n", "line 3: a backslash that is not"},
        // A copy of today's kind: the four data files, each with its size,
        // and a closing line.
        {"datafolder copied\nfile notes.txt\n", "line 2: 'notes.txt' is not one of the game's data files"},
        {"datafolder copied\nfile vorlix.ini\ndata x\n", "line 3: 'data' needs a 'size' line before it"},
        {"datafolder copied\nsize 3\n", "line 2: 'size' must follow a 'file' line"},
        {"datafolder present\nfile a\nsize 3\n", "line 3: 'size' must follow a 'file' line"},
        {"datafolder copied\nfile vorlix.ini\nsize 1\nsize 1\n", "line 4: 'size' must follow a 'file' line"},
        {"datafolder copied\nfile vorlix.ini\nsize -1\n", "line 3: 'size' takes one whole number of bytes"},
        {"datafolder copied\nfile vorlix.ini\nabsent vorlix.sav\n",
         "line 3: 'file' 'vorlix.ini' needs a 'size' line after it"},
        {"datafolder copied\nfile vorlix.ini\nsize 3\ndata ab\nabsent vorlix.sav\n",
         "line 5: the copy of 'vorlix.ini' holds 2 bytes, not the 3 its 'size' line gives"},
        {"datafolder copied\nfile vorlix.ini\nsize 1\ndata ab\ndatafolder end\n",
         "line 4: the copy of 'vorlix.ini' holds more bytes than the 1 its 'size' line gives"},
        {"datafolder copied\nabsent vorlix.ini\nabsent vorlix.ini\n",
         "line 3: a second 'absent' 'vorlix.ini'"},
        {"datafolder copied\nabsent vorlix.ini\nskipped vorlix.ini\n",
         "line 3: a second 'skipped' 'vorlix.ini'"},
        {"datafolder copied\nskipped vorlix.ini\nfile vorlix.ini\n", "line 3: a second 'file' 'vorlix.ini'"},
        {"datafolder copied\nabsent a/b\n", "line 2: 'a/b' is not one of the game's data files"},
        {"datafolder absent\nabsent vorlix.ini\n",
         "line 2: 'absent' needs a 'datafolder copied' line before it"},
        {"datafolder present\nskipped vorlix.ini\n",
         "line 2: 'skipped' needs a 'datafolder copied' line before it"},
        {"datafolder copied\nabsent vorlix.ini\nabsent vorlix.personal\ndatafolder end\n",
         "line 4: the copy does not say what became of 'vorlix.sav'"},
        {"datafolder end\n", "line 1: 'datafolder end' needs a 'datafolder copied' line before it"},
        {"datafolder present\ndatafolder end\n",
         "line 2: 'datafolder end' needs a 'datafolder copied' line before it"},
        {"datafolder copied\ndatafolder copied\n", "line 2: a second 'datafolder' line"},
        {"datafolder copied\nabsent vorlix.ini\nabsent vorlix.sav\nabsent vorlix.personal\n"
         "absent vorlix.comand\ndatafolder end\ndatafolder end\n",
         "line 7: a second 'datafolder end'"},
        {"datafolder copied\nabsent vorlix.ini\nabsent vorlix.sav\nabsent vorlix.personal\n"
         "absent vorlix.comand\ndatafolder end\nfile vorlix.ini\n",
         "line 7: 'file' after 'datafolder end'"},
        {"datafolder copied\nabsent vorlix.ini\nabsent vorlix.sav\nabsent vorlix.personal\n"
         "absent vorlix.comand\ndatafolder end\ndata x\n",
         "line 7: 'data' needs a 'file' line before it"},
    };
    for (const auto& c : cases) {
        HeadlessRun run = RunHeadless(c.script, storage);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << "wanted: " << c.error << "\ngot: " << run.err;
        EXPECT_LT(run.err.size(), 200u);
        EXPECT_EQ(run.out, "") << c.error;
    }
}

// The clock line seeds the game as --clock does; the option, when given,
// comes first.  Lines ending in CR LF are read as lines.
TEST_F(HeadlessHostTest, ClockLineSeedsTheGame) {
    auto heights = [this](const std::string& script, const std::vector<std::string>& args) {
        std::string path = storage + "/s.json";
        std::filesystem::remove_all(storage + "/system");
        std::filesystem::remove(path);
        HeadlessRun run = RunHeadless(script + "state s.json\n", storage, args);
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<int> values;
        Json state = ReadJson(path);
        for (const Json& h : state["surfaceY"].items) values.push_back(h.Int());
        return values;
    };
    std::vector<int> byOption = heights("", {"--clock", "4242"});
    ASSERT_EQ(byOption.size(), 800u);
    EXPECT_EQ(heights("clock 4242\n", {}), byOption);
    EXPECT_EQ(heights("clock 4242\r\n# comment\r\nkey 18\r\n", {}), byOption);
    EXPECT_EQ(heights("clock 17\n", {"--clock", "4242"}), byOption);
    EXPECT_NE(heights("clock 17\n", {}), byOption);
}

// A script, a recording from someone else as much as one's own, writes only
// new files, and only in its output folder: an output line that names a
// path, a file that is there already (even as a link to a file elsewhere)
// or a file that an earlier line writes is refused before anything runs,
// and no file changes.
TEST_F(HeadlessHostTest, ScriptWritesOnlyNewFilesInItsOutputFolder) {
    const std::string outputs = storage + "/outputs", victim = storage + "/startup-file";
    std::filesystem::create_directory(outputs);
    std::filesystem::create_directory(outputs + "/sub");
    WriteTextFile(victim, "the player's own file\n");
    WriteTextFile(outputs + "/old.json", "an earlier state\n");
    std::filesystem::create_symlink(victim, outputs + "/link.json");
    const std::string recording = "clock 5\ndatafolder absent\nkey 18\n";
    const struct {
        const char* what;
        std::string script;
        const char* message;
    } cases[] = {
        {"a path outside", "state " + victim + "\n", "is not a name for an output file"},
        {"a path in a recording", recording + "state " + victim + "\n", "is not a name for an output file"},
        {"a way up", "shot ../startup-file\n", "is not a name for an output file"},
        {"a subfolder", "memory sub/m.png\n", "is not a name for an output file"},
        {"the folder itself", "state .\n", "is not a name for an output file"},
        {"the folder above", "state ..\n", "is not a name for an output file"},
        // A new file a program would take for its own, in a home folder.
        {"a shell's start-up file", recording + "state .bash_profile\n", "is not a name for an output file"},
        {"a hidden picture", "shot .x.png\n", "is not a name for an output file"},
        {"a state that is no JSON file", "state profile\n", "ending in .json"},
        {"a picture that is no PNG", "shot run.sh\n", "ending in .png"},
        {"a name taken for an option", "memory -rf.png\n", "is not a name for an output file"},
        {"a name with an escape", "state a\x1b[2J.json\n", "is not a name for an output file"},
        {"a file that is there", "key 18\nstate old.json\n", "old.json is there already"},
        {"a link to a file elsewhere", recording + "state link.json\n", "link.json is there already"},
        {"one file twice", "shot a.png\nkey 18\nmemory a.png\n", "a second output line naming 'a.png'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run = RunHeadless(c.script, storage, {"--output", outputs});
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << "the game ran";
        EXPECT_EQ(ReadTextFile(victim), "the player's own file\n");
        EXPECT_EQ(ReadTextFile(outputs + "/old.json"), "an earlier state\n");
        EXPECT_FALSE(FileExists(outputs + "/a.png"));
    }
    // New names are written; without --output into the current folder.
    HeadlessRun run = RunHeadless("state new.json\n", storage, {"--output", outputs});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadJson(outputs + "/new.json").kind, Json::Object);
    const std::string script = storage + "/script.txt";
    WriteTextFile(script, "state here.json\n");
    std::string command = "cd " + ShellQuote(outputs + "/sub") + " && " + ShellQuote(VORLIX_HEADLESS) + " " +
                          ShellQuote(script) + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadJson(outputs + "/sub/here.json").kind, Json::Object);
    // An output folder that is not there is refused.
    run = RunHeadless("state new2.json\n", storage, {"--output", storage + "/missing"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("cannot use " + storage + "/missing as the output folder"), std::string::npos)
        << run.err;
}

// The frames of a shot: one PNG for every refresh call, named after the
// refresh as the log writes it, each showing the panel right after that
// refresh.  Player1's Gun at angle 44 and power 480 flies over the hills to
// player2 with the panel refreshed every few steps, the trail drawn on.
TEST_F(HeadlessHostTest, FramesShowEveryRefreshAndTheTrailGrowing) {
    const std::string frames = storage + "/frames", log = storage + "/refresh.log";
    const std::string end = storage + "/end.png";
    std::string script = "key 10\nkey 18\nkey 18\nkey 10\nkey 10\n";  // "Начать бой", the Gun
    for (int i = 0; i < 4; ++i) script += "repeat 20\n";
    for (int i = 0; i < 6; ++i) script += "key 20\n";
    for (int i = 0; i < 3; ++i) script += "repeat 17\nkey 17\n";
    script += "key 10\nshot end.png\n";
    HeadlessRun run =
        RunHeadless(script, storage, {"--clock", "7", "--frames", frames, "--refresh-log", log});
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(frames))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> refreshes;
    std::istringstream lines(ReadTextFile(log));
    for (std::string line; std::getline(lines, line);) refreshes.push_back(line);
    ASSERT_GT(refreshes.size(), 30u);
    ASSERT_EQ(names.size(), refreshes.size());

    // Frame n: its number, the refresh's kind and its box.
    std::vector<GreyImage> flight;
    for (size_t i = 0; i < names.size(); ++i) {
        std::istringstream words(refreshes[i]);
        std::string kind;
        int x = 0, y = 0, w = 800, h = 600;  // a full refresh is of the whole screen
        words >> kind >> x >> y >> w >> h;
        char want[96];
        std::snprintf(want, sizeof want, "%06zu-%s-%d-%d-%d-%d.png", i + 1, kind.c_str(), x, y, w, h);
        ASSERT_EQ(names[i], want) << "frame " << i + 1;
        // The shell's refreshes: the field from its top down to the lowest ground.
        if (kind == "PartialUpdateBW" && x == 0 && y == 55 && w == 800 && h < 545)
            flight.push_back(ReadGreyPng(frames + "/" + names[i]));
    }
    GreyImage last = ReadGreyPng(frames + "/" + names.back()), shown = ReadGreyPng(end);
    ASSERT_EQ(last.width, 800);
    EXPECT_TRUE(last.pixels == shown.pixels) << "the last frame is what the panel shows at the end";

    // The trail only grows: what was dark in one flight frame is dark in the
    // next, which has more.
    ASSERT_GE(flight.size(), 3u);
    for (size_t i = 0; i + 1 < flight.size(); ++i) {
        int before = 0, after = 0, lost = 0;
        for (int y = 55; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                bool was = flight[i].At(x, y) < 128, is = flight[i + 1].At(x, y) < 128;
                before += was;
                after += is;
                lost += was && !is;
            }
        }
        EXPECT_EQ(lost, 0) << "flight frame " << i + 1;
        EXPECT_GT(after, before + 20) << "flight frame " << i + 1;
    }
}

// Frames go into a folder of their own: one that holds anything is refused
// before anything runs, and what it holds stays.
TEST_F(HeadlessHostTest, FramesFolderMustBeNewOrEmpty) {
    const std::string frames = storage + "/frames", kept = frames + "/000001-FullUpdate-0-0-800-600.png";
    std::filesystem::create_directory(frames);
    WriteTextFile(kept, "an earlier run");
    const std::string file = storage + "/a-file";
    WriteTextFile(file, "not a folder");
    for (const std::string& folder : {frames, file}) {
        HeadlessRun run = RunHeadless("key 18\n", storage, {"--frames", folder});
        EXPECT_EQ(run.status, 2) << folder;
        EXPECT_NE(run.err.find("--frames takes a new or empty folder"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadTextFile(kept), "an earlier run");
    EXPECT_EQ(ReadTextFile(file), "not a folder");
}

TEST_F(HeadlessHostTest, HoldLinesDeliverTheHoldEvent) {
    std::string recording = storage + "/rec.txt";
    HeadlessRun run =
        RunHeadless("hold 5 6\nevent 35 7 8\nevent 25 10 3\n", storage, {"--record", recording});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string text = ReadTextFile(recording);
    EXPECT_NE(text.find("\nhold 5 6\nhold 7 8\nevent 25 10 3\n"), std::string::npos) << text;
}

}  // namespace
