// screen_fixture.h - a fresh storage folder for headless runs of the
// game's screens, with helpers to preset the settings file, run a script and
// read back its state, refresh log and screen pictures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/headless.h"

// The scripts that reach each screen from the main menu, whose cursor
// starts on "Старт".
inline const char* const toSetup = "key 10\n";
inline const char* const toSettings = "key 18\nkey 18\nkey 18\nkey 18\nkey 10\n";
inline const char* const toStats = "key 17\nkey 17\nkey 10\n";

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { storage = MakeTempDir(); }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(storage, ignored);
    }

    std::string DataDir() const { return storage + "/system/vorlix"; }
    std::string DataFile(const std::string& name) const { return DataDir() + "/" + name; }

    // Creates the data folder with a settings file of these values in file
    // order, and the default top-10 and win-counter files; a start-up then
    // reads them instead of writing the defaults.
    void PresetSettings(int immediateTrajectory, int immediateDrop, int reflectWalls, int orientation,
                        int bonusFlag, int windKoef, int transparentSideWalls, int commandBattles,
                        int difficulty, int players) {
        std::filesystem::create_directories(DataDir());
        std::ofstream(DataFile("vorlix.ini"))
            << "IMMEDIATETRAECTORY " << immediateTrajectory << "\nIMMEDIATEDROP " << immediateDrop
            << "\nREFLECTWALLS " << reflectWalls << "\nORIENTATION " << orientation << "\nBONUSFLAG "
            << bonusFlag << "\nWINDKOEF " << windKoef << "\nTRANSPARENTSIDEWALLS " << transparentSideWalls
            << "\nCOMMANDBATTLES " << commandBattles << "\nDIFFICUILTY " << difficulty << "\nPLAYERS "
            << players << "\n";
        std::string topTen;
        for (int i = 1; i <= 10; ++i) topTen += "player" + std::to_string(i < 8 ? i : 8) + " 0 0\n";
        WriteDataFile("vorlix.personal", topTen);
        WriteDataFile("vorlix.comand", "COMPWINS 0\nHUMANWINS 0\n");
    }
    // The default settings with another number of players and team mode.
    void PresetPlayers(int players, int commandBattles = 0) {
        PresetSettings(0, 1, 1, 2, 1, 1, 0, commandBattles, 1, players);
    }
    void WriteDataFile(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(DataDir());
        std::ofstream(DataFile(name), std::ios::binary) << text;
    }

    // Runs `script`, then writes the state; returns the JSON.
    Json StateAfter(const std::string& script) {
        std::string path = storage + "/state.json";
        std::filesystem::remove(path);
        last = RunHeadless(script + "state state.json\n", storage);
        EXPECT_EQ(last.status, 0) << last.err;
        return ReadJson(path);
    }
    // Runs `script` and returns the refresh log of the whole run.
    std::string RefreshesOf(const std::string& script) {
        std::string path = storage + "/refresh.log";
        last = RunHeadless(script, storage, {"--refresh-log", path});
        EXPECT_EQ(last.status, 0) << last.err;
        return ReadTextFile(path);
    }
    // The refresh log lines written after the first `skip` lines.
    static std::string LogAfter(const std::string& log, int skip) {
        size_t at = 0;
        for (int i = 0; i < skip && at != std::string::npos; ++i) {
            at = log.find('\n', at);
            if (at != std::string::npos) ++at;
        }
        return at == std::string::npos ? std::string() : log.substr(at);
    }
    // Screen memory after `script`, as a grey image.
    GreyImage MemoryAfter(const std::string& script, const std::string& name = "memory.png") {
        std::string path = storage + "/" + name;
        std::filesystem::remove(path);
        last = RunHeadless(script + "memory " + name + "\n", storage);
        EXPECT_EQ(last.status, 0) << last.err;
        return ReadGreyPng(path);
    }
    // What the panel shows after `script`.
    GreyImage ShotAfter(const std::string& script, const std::string& name = "shot.png") {
        std::string path = storage + "/" + name;
        std::filesystem::remove(path);
        last = RunHeadless(script + "shot " + name + "\n", storage);
        EXPECT_EQ(last.status, 0) << last.err;
        return ReadGreyPng(path);
    }

    std::string storage;
    HeadlessRun last;
};

// Pixels where `after` is not `before`, or not its inversion inside the
// boxes `inverted` says; 0 when the two differ exactly by those boxes.
template <typename InBoxes>
int InversionMismatches(const GreyImage& before, const GreyImage& after, InBoxes inverted) {
    if (before.width != 800 || after.width != 800 || before.height != 600 || after.height != 600) return -1;
    int mismatches = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            int expected = inverted(x, y) ? 255 - before.At(x, y) : before.At(x, y);
            if (after.At(x, y) != expected && ++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << after.At(x, y) << ", not "
                              << expected;
        }
    return mismatches;
}

// True when (x, y) lies in the box (bx, by, bw, bh).
inline bool InBox(int x, int y, int bx, int by, int bw, int bh) {
    return x >= bx && x < bx + bw && y >= by && y < by + bh;
}

// The text of `count` key lines, e.g. Keys(18, 3) gives "key 18" three times.
inline std::string Keys(int key, int count) {
    std::string script;
    for (int i = 0; i < count; ++i) script += "key " + std::to_string(key) + "\n";
    return script;
}
