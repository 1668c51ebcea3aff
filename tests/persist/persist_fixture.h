// persist_fixture.h - a fresh storage folder and start-up records for every
// test of the data files, and small helpers to read what was written.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/state.h"
#include "persist/files.h"
#include "platform/host.h"
#include "support/headless.h"

class PersistTest : public testing::Test {
  protected:
    void SetUp() override {
        root = MakeTempDir();
        ASSERT_FALSE(root.empty());
        std::filesystem::create_directory(root + "/system");
        SetStorageRoot(root);
        ResetRecords();
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The start-up state: default settings, names, tanks and top-10, zero
    // counters, and a landscape of known heights.
    static void ResetRecords() {
        gameSettings = GameSettings{};
        InitNames();
        InitTanks();
        gameState.windForce = 0;
        gameState.compWins = 0;
        gameState.humanWins = 0;
        gameState.resumePlayer = 1;
        gameState.resumeMode = 1;
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 100 + c % 400;
    }

    std::string Dir() const { return DataDirectory(); }
    std::string Path(const std::string& name) const { return DataDirectory() + "/" + name; }
    void MakeDataDir() const { std::filesystem::create_directory(DataDirectory()); }
    void WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const { return ReadTextFile(Path(name)); }
    // The names in the data directory, sorted.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(DataDirectory()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string root;
};
