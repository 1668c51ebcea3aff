// files_test.cpp - the settings, top-10 and win-counter files: the first
// run, reading by position, clamping, missing files, the safe write with
// stale temporary entries, and the data directory's mode.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "persist_fixture.h"

namespace {

const char defaultSettings[] =
    "IMMEDIATETRAECTORY 0\n"
    "IMMEDIATEDROP 1\n"
    "REFLECTWALLS 1\n"
    "ORIENTATION 2\n"
    "BONUSFLAG 1\n"
    "WINDKOEF 1\n"
    "TRANSPARENTSIDEWALLS 0\n"
    "COMMANDBATTLES 0\n"
    "DIFFICUILTY 1\n"
    "PLAYERS 2\n";

const char defaultTopTen[] =
    "player1 0 0\nplayer2 0 0\nplayer3 0 0\nplayer4 0 0\nplayer5 0 0\n"
    "player6 0 0\nplayer7 0 0\nplayer8 0 0\nplayer8 0 0\nplayer8 0 0\n";

// The save file of the start-up state, token by token.
std::string DefaultSave() {
    std::string text = "2 0 2 0 1 1 ";
    for (int c = 0; c < TerrainColumns; ++c) text += std::to_string(100 + c % 400) + " ";
    for (int p = 1; p <= MaxPlayers; ++p)
        text += "player" + std::to_string(p) + " 0 -1 3 2 0 0 0 0 0 0 0 0 0 0 90 150 100 0 0 0 0 0 ";
    return text;
}

std::vector<int> Settings() {
    const GameSettings& s = gameSettings;
    return {s.immediateTrajectory,  s.immediateDrop,  s.reflectWalls, s.orientation, s.bonusFlag, s.windKoef,
            s.transparentSideWalls, s.commandBattles, s.difficulty,   s.players};
}

std::string Captured(const std::function<void()>& action) {
    testing::internal::CaptureStderr();
    action();
    return testing::internal::GetCapturedStderr();
}

using FilesTest = PersistTest;

TEST_F(FilesTest, FirstRunWritesTheFourFilesFromTheStartUpState) {
    ASSERT_FALSE(std::filesystem::exists(Dir()));
    EXPECT_EQ(Captured(PrepareFiles), "");

    EXPECT_EQ(Listing(),
              (std::vector<std::string>{"vorlix.comand", "vorlix.ini", "vorlix.personal", "vorlix.sav"}));
    EXPECT_EQ(Read("vorlix.ini"), defaultSettings);
    EXPECT_EQ(Read("vorlix.comand"), "COMPWINS 0\nHUMANWINS 0\n");
    EXPECT_EQ(Read("vorlix.personal"), defaultTopTen);
    std::string save = Read("vorlix.sav");
    EXPECT_EQ(save, DefaultSave());
    EXPECT_EQ(std::count(save.begin(), save.end(), ' '), 990);
    EXPECT_EQ(save.find('\n'), std::string::npos);
    EXPECT_EQ(save.find("  "), std::string::npos);
    EXPECT_EQ(save.back(), ' ');
}

TEST_F(FilesTest, FirstRunWritesTheStateAsItStands) {
    gameSettings.players = 5;
    gameSettings.difficulty = 3;
    gameState.compWins = 4;
    gameState.humanWins = 7;
    std::snprintf(gameState.stats[0].name, StatsNameSize, "ace");
    gameState.stats[0].wins = 12;
    gameState.stats[0].isComputer = 1;
    PrepareFiles();
    EXPECT_NE(Read("vorlix.ini").find("DIFFICUILTY 3\nPLAYERS 5\n"), std::string::npos);
    EXPECT_EQ(Read("vorlix.comand"), "COMPWINS 4\nHUMANWINS 7\n");
    EXPECT_EQ(Read("vorlix.personal").substr(0, 24), "ace 1 12\nplayer2 0 0\npla");
    EXPECT_EQ(Read("vorlix.sav").substr(0, 6), "5 0 2 ");
}

TEST_F(FilesTest, LaterStartReadsTheSettingsByPositionWhateverTheKeys) {
    MakeDataDir();
    WriteFile("vorlix.ini", "PLAYERS 1\nA 0\nB 0\nC 1\nD 0\nE 0\nF 1\nG 1\nH 3\nIMMEDIATETRAECTORY 6\n");
    EXPECT_EQ(Captured(PrepareFiles), "");
    EXPECT_EQ(Settings(), (std::vector<int>{1, 0, 0, 1, 0, 0, 1, 1, 3, 6}));
    // A later start only reads: nothing else is written.
    EXPECT_EQ(Listing(), std::vector<std::string>{"vorlix.ini"});
}

// The two options that index records are pulled into range, and the wind
// factor is read as the nearer of 0 and 1 (a larger one freezes the
// computers' turns); other odd values stay as they stand.  Saving the
// settings writes the values as they were read.
TEST_F(FilesTest, PlayersDifficultyAndWindAreClampedAfterReading) {
    struct Case {
        long long players, difficulty, wind;
        int wantPlayers, wantDifficulty, wantWind;
    } cases[] = {
        {12, 0, 5, 8, 1, 1},         {1, 4, 20, 2, 3, 1}, {-3, -7, 100, 2, 1, 1},
        {8, 3, 2147483647, 8, 3, 1}, {2, 1, -1, 2, 1, 0}, {5, 2, -2147483648LL, 5, 2, 0},
        {2, 1, 0, 2, 1, 0},          {3, 2, 1, 3, 2, 1},
    };
    MakeDataDir();
    for (const Case& c : cases) {
        ResetRecords();
        WriteFile("vorlix.ini",
                  "IMMEDIATETRAECTORY 0\nIMMEDIATEDROP 1\nREFLECTWALLS 1\nORIENTATION 7\n"
                  "BONUSFLAG 1\nWINDKOEF " +
                      std::to_string(c.wind) + "\nTRANSPARENTSIDEWALLS 0\nCOMMANDBATTLES 0\nDIFFICUILTY " +
                      std::to_string(c.difficulty) + "\nPLAYERS " + std::to_string(c.players) + "\n");
        PrepareFiles();
        EXPECT_EQ(gameSettings.players, c.wantPlayers) << c.players;
        EXPECT_EQ(gameSettings.difficulty, c.wantDifficulty) << c.difficulty;
        EXPECT_EQ(gameSettings.windKoef, c.wantWind) << c.wind;
        EXPECT_EQ(gameSettings.orientation, 7);
        SaveSettings();
        EXPECT_NE(Read("vorlix.ini").find("\nWINDKOEF " + std::to_string(c.wantWind) + "\n"),
                  std::string::npos)
            << c.wind;
    }
}

// A settings file that ends early, or stops making sense, keeps the options
// after the last complete value.
TEST_F(FilesTest, SettingsThatEndEarlyKeepTheRest) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> want;
    } cases[] = {
        {"three lines", "X 1\nY 0\nZ 0\n", {1, 0, 0, 9, 9, 9, 9, 9, 9, 5}},
        {"key without value", "X 1\nY 0\nZ 0\nORIENTATION\n", {1, 0, 0, 9, 9, 9, 9, 9, 9, 5}},
        {"word for a number", "X 1\nY 0\nZ zero\nW 1\n", {1, 0, 9, 9, 9, 9, 9, 9, 9, 5}},
        {"empty file", "", {9, 9, 9, 9, 9, 9, 9, 9, 9, 5}},
        {"over-long key", std::string(300, 'K') + " 1\nY 0\n", {9, 9, 9, 9, 9, 9, 9, 9, 9, 5}},
        {"nine lines", "A 0\nB 0\nC 0\nD 1\nE 0\nF 0\nG 0\nH 1\nI 2\n", {0, 0, 0, 1, 0, 0, 0, 1, 2, 5}},
    };
    MakeDataDir();
    for (const Case& c : cases) {
        GameSettings& s = gameSettings;
        s = {9, 9, 9, 9, 9, 9, 9, 9, 9, 5};
        WriteFile("vorlix.ini", c.text);
        PrepareFiles();
        // The clamps still apply to the options left as they were.
        std::vector<int> want = c.want;
        want[5] = std::min(want[5], 1);
        want[8] = std::min(want[8], 3);
        EXPECT_EQ(Settings(), want) << c.name;
    }
}

TEST_F(FilesTest, SaveSettingsWritesTheTenLinesAndReadsBack) {
    MakeDataDir();
    gameSettings = {1, 0, 0, 1, 0, 0, 1, 1, 3, 8};
    SaveSettings();
    EXPECT_EQ(
        Read("vorlix.ini"),
        "IMMEDIATETRAECTORY 1\nIMMEDIATEDROP 0\nREFLECTWALLS 0\nORIENTATION 1\nBONUSFLAG 0\nWINDKOEF 0\n"
        "TRANSPARENTSIDEWALLS 1\nCOMMANDBATTLES 1\nDIFFICUILTY 3\nPLAYERS 8\n");
    gameSettings = GameSettings{};
    PrepareFiles();
    EXPECT_EQ(Settings(), (std::vector<int>{1, 0, 0, 1, 0, 0, 1, 1, 3, 8}));
}

TEST_F(FilesTest, StatsRoundTripThroughTheirFiles) {
    MakeDataDir();
    for (int row = 0; row < TopTenRows; ++row) {
        std::snprintf(gameState.stats[row].name, StatsNameSize, "n%dabcdefghi", row);
        gameState.stats[row].isComputer = row % 2;
        gameState.stats[row].wins = 100 - row;
    }
    gameState.compWins = 3;
    gameState.humanWins = 11;
    SaveStats();
    EXPECT_EQ(Read("vorlix.personal").substr(0, 35), "n0abcdefghi 0 100\nn1abcdefghi 1 99\n");
    EXPECT_EQ(Read("vorlix.comand"), "COMPWINS 3\nHUMANWINS 11\n");

    ResetRecords();
    EXPECT_EQ(Captured(LoadStats), "");
    for (int row = 0; row < TopTenRows; ++row) {
        EXPECT_STREQ(gameState.stats[row].name, ("n" + std::to_string(row) + "abcdefghi").c_str());
        EXPECT_EQ(gameState.stats[row].isComputer, row % 2);
        EXPECT_EQ(gameState.stats[row].wins, 100 - row);
    }
    EXPECT_EQ(gameState.compWins, 3);
    EXPECT_EQ(gameState.humanWins, 11);
}

TEST_F(FilesTest, StatsFilesThatEndEarlyKeepTheRest) {
    MakeDataDir();
    // Row 2 ends after its name; rows 2.. keep their numbers, rows 3.. all.
    WriteFile("vorlix.personal", "ann 1 9\nbob 0 4\ncid");
    WriteFile("vorlix.comand", "COMPWINS 6\n");
    gameState.humanWins = 42;
    LoadStats();
    EXPECT_STREQ(gameState.stats[0].name, "ann");
    EXPECT_EQ(gameState.stats[0].isComputer, 1);
    EXPECT_EQ(gameState.stats[1].wins, 4);
    EXPECT_STREQ(gameState.stats[2].name, "cid");
    EXPECT_EQ(gameState.stats[2].wins, 0);
    EXPECT_STREQ(gameState.stats[3].name, "player4");
    EXPECT_EQ(gameState.compWins, 6);
    EXPECT_EQ(gameState.humanWins, 42);
}

TEST_F(FilesTest, OverLongTopTenNameStaysInsideItsBuffer) {
    MakeDataDir();
    WriteFile("vorlix.personal", std::string(40, 'z') + " 0 5\nbob 0 4\n");
    LoadStats();
    EXPECT_EQ(std::string(gameState.stats[0].name), std::string(11, 'z'));
    EXPECT_EQ(gameState.stats[0].wins, 0);  // the rest of the token is no number: reading stops
    EXPECT_STREQ(gameState.stats[1].name, "player2");
}

// A hand-edited name that reads as empty (a NUL byte where the name should
// be) would be written back as a line starting with a space, shifting every
// later row on the next start.  It reads as the default name of its row.
TEST_F(FilesTest, EmptyTopTenNameReadsAsTheDefaultOfItsRow) {
    MakeDataDir();
    std::string text = "ann 1 9\nbob 0 8\ncid 0 7\n";
    text += std::string(1, '\0') + " 1 6\n";                  // row 3
    text += "eve 0 5\nfay 0 4\ngus 0 3\nhal 0 2\nivy 0 1\n";  // rows 4..8
    text += std::string(1, '\0') + "tail 0 0\n";              // row 9: a NUL first, then letters
    WriteFile("vorlix.personal", text);
    LoadStats();
    const char* names[] = {"ann", "bob", "cid", "player4", "eve", "fay", "gus", "hal", "ivy", "player8"};
    const int wins[] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    for (int row = 0; row < TopTenRows; ++row) {
        EXPECT_STREQ(gameState.stats[row].name, names[row]) << row;
        EXPECT_EQ(gameState.stats[row].wins, wins[row]) << row;
    }
    EXPECT_EQ(gameState.stats[3].isComputer, 1);

    // Written back and read again, the table stays as it is.
    SaveStats();
    EXPECT_EQ(Read("vorlix.personal").substr(24, 16), "player4 1 6\neve ");
    ResetRecords();
    LoadStats();
    for (int row = 0; row < TopTenRows; ++row) {
        EXPECT_STREQ(gameState.stats[row].name, names[row]) << row;
        EXPECT_EQ(gameState.stats[row].wins, wins[row]) << row;
    }
}

TEST_F(FilesTest, MissingFilesAreReportedAndChangeNothing) {
    struct Case {
        const char* name;
        bool dataDir;
        std::function<void()> action;
        const char* message;
    } cases[] = {
        {"settings on a later start", true, PrepareFiles, "ERROR opening file"},
        {"both stats files", true, LoadStats, "ERROR opening fileERROR opening file"},
        {"save file", true, [] { EXPECT_FALSE(LoadGame()); }, "ERROR opening file"},
        {"settings without directory", false, SaveSettings, "ERROR opening file"},
        {"save without directory", false, SaveGame, "ERROR opening file"},
        {"stats without directory", false, SaveStats,
         "ERROR opening vorlix.personalERROR opening vorlix.comand"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(Dir());
        if (c.dataDir) MakeDataDir();
        ResetRecords();
        EXPECT_EQ(Captured(c.action), c.message) << c.name;
        EXPECT_EQ(Settings(), (std::vector<int>{0, 1, 1, 2, 1, 1, 0, 0, 1, 2})) << c.name;
        EXPECT_STREQ(gameState.stats[9].name, "player8") << c.name;
        EXPECT_STREQ(gameState.playerNames[1], "player2") << c.name;
        EXPECT_EQ(std::filesystem::exists(Dir()), c.dataDir) << c.name;
        if (c.dataDir) {
            EXPECT_TRUE(Listing().empty()) << c.name;
        }
    }
}

TEST_F(FilesTest, InterruptedWriteLeavesTheOldFileWholeAndNoTemporary) {
    MakeDataDir();
    SaveSettings();
    std::string before = Read("vorlix.ini");
    FileBodyWriter halfWritten = [](std::FILE* file) {
        std::fputs("IMMEDIATETRAECTORY 1\nIMMEDI", file);
        return false;
    };
    std::string err =
        Captured([&] { EXPECT_FALSE(WriteFileSafely(Path("vorlix.ini"), halfWritten, "open")); });
    EXPECT_EQ(err, "ERROR writing file");
    EXPECT_EQ(Read("vorlix.ini"), before);
    EXPECT_EQ(Listing(), std::vector<std::string>{"vorlix.ini"});
}

TEST_F(FilesTest, CompletedWriteReplacesTheFileAndLeavesNoTemporary) {
    MakeDataDir();
    WriteFile("vorlix.comand", "old contents that are longer than the new ones\n");
    gameState.compWins = 1;
    gameState.humanWins = 2;
    EXPECT_EQ(Captured(SaveStats), "");
    EXPECT_EQ(Read("vorlix.comand"), "COMPWINS 1\nHUMANWINS 2\n");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"vorlix.comand", "vorlix.personal"}));
}

// Stale entries under the temporary name an older version used, left by a
// crash or put there by someone else: each is left alone, and the save goes
// through a fresh file of its own.
TEST_F(FilesTest, StaleTemporaryEntriesNeitherBlockNorRedirectASave) {
    struct Case {
        const char* name;
        std::function<void(const std::string& stale, const std::string& outside)> make;
    } cases[] = {
        {"symlink to a file",
         [](const std::string& stale, const std::string& outside) {
             std::filesystem::create_symlink(outside, stale);
         }},
        {"dangling symlink",
         [](const std::string& stale, const std::string& outside) {
             std::filesystem::create_symlink(outside + ".new", stale);
         }},
        {"directory",
         [](const std::string& stale, const std::string&) { std::filesystem::create_directory(stale); }},
        {"read-only file",
         [](const std::string& stale, const std::string&) {
             std::ofstream(stale) << "stale";
             chmod(stale.c_str(), 0444);
         }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(Dir());
        MakeDataDir();
        ResetRecords();
        std::string outside = root + "/outside.txt";
        std::ofstream(outside) << "not the game's";
        std::string stale = Path("vorlix.ini.tmp");
        c.make(stale, outside);
        auto staleStatus = std::filesystem::symlink_status(stale).type();

        gameSettings.players = 7;
        EXPECT_EQ(Captured(SaveSettings), "") << c.name;
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Path("vorlix.ini"))))
            << c.name;
        EXPECT_NE(Read("vorlix.ini").find("PLAYERS 7\n"), std::string::npos) << c.name;
        EXPECT_EQ(ReadTextFile(outside), "not the game's") << c.name;
        EXPECT_FALSE(std::filesystem::exists(outside + ".new")) << c.name;
        EXPECT_EQ(std::filesystem::symlink_status(stale).type(), staleStatus) << c.name;
        EXPECT_EQ(Listing(), (std::vector<std::string>{"vorlix.ini", "vorlix.ini.tmp"})) << c.name;
    }
}

// A save writes its temporary file under a name of its own each time: two
// saves in a row leave only the file itself.
TEST_F(FilesTest, EverySaveUsesAFreshTemporaryAndLeavesNone) {
    MakeDataDir();
    for (int players = 2; players <= 4; ++players) {
        gameSettings.players = players;
        SaveSettings();
        SaveGame();
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"vorlix.ini", "vorlix.sav"}));
    EXPECT_NE(Read("vorlix.ini").find("PLAYERS 4\n"), std::string::npos);
}

// No file can be created at all (the process is out of file descriptors):
// the routine's own message, and the old file stays as it was.
TEST_F(FilesTest, UncreatableTemporaryGivesTheRoutinesOwnMessage) {
    MakeDataDir();
    SaveSettings();
    std::string before = Read("vorlix.ini");
    gameSettings.players = 7;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &old), 0);
    int lowest = open("/dev/null", O_RDONLY);
    ASSERT_GE(lowest, 0);
    close(lowest);
    testing::internal::CaptureStderr();
    rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    SaveSettings();
    setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR opening file");
    EXPECT_EQ(Read("vorlix.ini"), before);
    EXPECT_EQ(Listing(), std::vector<std::string>{"vorlix.ini"});
}

// The rename fails (a folder stands where the file should be): the write is
// reported and the temporary file is gone.
TEST_F(FilesTest, FailedRenameRemovesTheTemporary) {
    MakeDataDir();
    std::filesystem::create_directory(Path("vorlix.ini"));
    std::ofstream(Path("vorlix.ini") + "/keep") << "x";
    EXPECT_EQ(Captured(SaveSettings), "ERROR writing file");
    EXPECT_EQ(Listing(), std::vector<std::string>{"vorlix.ini"});
    EXPECT_TRUE(std::filesystem::exists(Path("vorlix.ini") + "/keep"));
}

// What the safe replacement asks of the system, seen through strace: the
// temporary file is created exclusively without following links, synced,
// renamed over the file, and then the folder is synced.
TEST_F(FilesTest, ReplacementSyncsTheFileThenTheFolderAfterTheRename) {
    if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not available here";
    MakeDataDir();  // not a first run: only "Выход" writes the settings
    std::string trace = root + "/trace.txt", script = root + "/script.txt";
    std::ofstream(script) << "key 17\nkey 10\n";
    std::string command = "ASAN_OPTIONS=detect_leaks=0 strace -f -o '" + trace +
                          "' -e trace=openat,fsync,rename,renameat,renameat2,close '" VORLIX_HEADLESS
                          "' --storage '" +
                          root + "' '" + script + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string text = ReadTextFile(trace);
    // The lines about the settings file, in order.
    std::istringstream lines(text);
    std::string temporaryFd, folderFd;
    std::vector<std::string> steps;
    for (std::string l; std::getline(lines, l);) {
        auto result = [&l] { return l.substr(l.rfind("= ") + 2); };
        if (l.find("openat(") != std::string::npos && l.find("vorlix.ini.tmp.") != std::string::npos) {
            EXPECT_NE(l.find("O_CREAT"), std::string::npos) << l;
            EXPECT_NE(l.find("O_EXCL"), std::string::npos) << l;
            EXPECT_NE(l.find("O_NOFOLLOW"), std::string::npos) << l;
            temporaryFd = result();
            steps.push_back("create");
        } else if (!temporaryFd.empty() && l.find("fsync(" + temporaryFd + ")") != std::string::npos &&
                   steps.back() == "create") {
            steps.push_back("sync file");
        } else if (l.find("rename") != std::string::npos && l.find("vorlix.ini\"") != std::string::npos) {
            steps.push_back("rename");
        } else if (!steps.empty() && steps.back() == "rename" && l.find("O_DIRECTORY") != std::string::npos &&
                   l.find("system/vorlix\"") != std::string::npos) {
            folderFd = result();
            steps.push_back("open folder");
        } else if (!folderFd.empty() && l.find("fsync(" + folderFd + ")") != std::string::npos &&
                   steps.back() == "open folder") {
            steps.push_back("sync folder");
        }
    }
    EXPECT_EQ(steps,
              (std::vector<std::string>{"create", "sync file", "rename", "open folder", "sync folder"}))
        << text;
}

// The directory gets 0777 under the umask the process already has; neither
// the umask nor the mode is forced open for everyone.
TEST_F(FilesTest, DataDirectoryModeFollowsTheUmask) {
    for (mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{002}}) {
        std::filesystem::remove_all(Dir());
        mode_t old = umask(mask);
        PrepareFiles();
        mode_t after = umask(old);
        EXPECT_EQ(after, mask) << "umask changed";
        struct stat info {};
        ASSERT_EQ(stat(Dir().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0777 & ~mask) << std::oct << mask;
        ASSERT_EQ(stat(Path("vorlix.ini").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask) << std::oct << mask;
    }
}

}  // namespace
