// first_run_test.cpp - the data files through the headless game: a first
// start creates them, and leaving through "Выход" writes the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/headless.h"

namespace {

// Up from "Старт" wraps to "Выход"; OK leaves the game.
const char exitScript[] = "key 17\nkey 10\n";

const char defaultSettings[] =
    "IMMEDIATETRAECTORY 0\nIMMEDIATEDROP 1\nREFLECTWALLS 1\nORIENTATION 2\nBONUSFLAG 1\nWINDKOEF 1\n"
    "TRANSPARENTSIDEWALLS 0\nCOMMANDBATTLES 0\nDIFFICUILTY 1\nPLAYERS 2\n";

std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FirstRunTest, HeadlessRunWithEmptyStorageCreatesTheFourFiles) {
    std::string storage = MakeTempDir();
    HeadlessRun run = RunHeadless(exitScript, storage);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string dir = storage + "/system/vorlix";
    EXPECT_EQ(Listing(dir),
              (std::vector<std::string>{"vorlix.comand", "vorlix.ini", "vorlix.personal", "vorlix.sav"}));
    EXPECT_EQ(ReadTextFile(dir + "/vorlix.ini"), defaultSettings);
    EXPECT_EQ(ReadTextFile(dir + "/vorlix.comand"), "COMPWINS 0\nHUMANWINS 0\n");
    std::string save = ReadTextFile(dir + "/vorlix.sav");
    EXPECT_EQ(std::count(save.begin(), save.end(), ' '), 990);
    EXPECT_EQ(save.find('\n'), std::string::npos);
    std::filesystem::remove_all(storage);
}

// A later start reads the settings by position and "Выход" writes them back
// under their own keys.
TEST(FirstRunTest, ExitWritesBackTheSettingsItRead) {
    std::string storage = MakeTempDir();
    std::string dir = storage + "/system/vorlix";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/vorlix.ini") << "a 1\nb 0\nc 0\nd 1\ne 0\nf 0\ng 1\nh 1\ni 3\nj 5\n";
    HeadlessRun run = RunHeadless(exitScript, storage);
    ASSERT_EQ(run.status, 0) << run.err;
    // No save, top-10 or win-counter file: those are reported when read.
    EXPECT_EQ(run.err, "ERROR opening fileERROR opening file");
    EXPECT_EQ(
        ReadTextFile(dir + "/vorlix.ini"),
        "IMMEDIATETRAECTORY 1\nIMMEDIATEDROP 0\nREFLECTWALLS 0\nORIENTATION 1\nBONUSFLAG 0\nWINDKOEF 0\n"
        "TRANSPARENTSIDEWALLS 1\nCOMMANDBATTLES 1\nDIFFICUILTY 3\nPLAYERS 5\n");
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"vorlix.ini"});
    std::filesystem::remove_all(storage);
}

}  // namespace
