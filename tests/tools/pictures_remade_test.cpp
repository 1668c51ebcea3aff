// pictures_remade_test.cpp - the pictures committed with the game are what
// their makers make: the three painters of tools/ remake every PNG of art/
// byte for byte, and tools/screenshots.sh, run with this build's headless
// host, remakes every PNG of docs/ byte for byte.  A painter or a game
// change that alters a picture fails here until the pictures are made
// again (README: the painters; make freeze: the screenshots).
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/headless.h"

namespace {

namespace fs = std::filesystem;

// Runs `command` through the shell; its exit status, -1 when it did not exit.
int RunCommand(const std::string& command) {
    const int raw = std::system(command.c_str());
    return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::set<std::string> PngsIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
    return names;
}

// The offset of the first byte where two files differ; -1 when they agree.
long FirstDifference(const std::string& a, const std::string& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return at.first == a.end() && at.second == b.end() ? -1 : static_cast<long>(at.first - a.begin());
}

// Every PNG of `committed` has its twin in `made` and agrees with it byte for
// byte, and `made` holds no PNG that `committed` lacks.
void ExpectSamePictures(const fs::path& committed, const fs::path& made, const std::string& remake) {
    const std::set<std::string> want = PngsIn(committed), got = PngsIn(made);
    ASSERT_FALSE(want.empty()) << committed;
    for (const std::string& name : want) {
        if (!got.count(name)) {
            ADD_FAILURE() << committed.filename().string() << "/" << name << " is made by none of them";
            continue;
        }
        const long offset =
            FirstDifference(ReadTextFile((committed / name).string()), ReadTextFile((made / name).string()));
        EXPECT_EQ(offset, -1) << committed.filename().string() << "/" << name << " is not what they make now "
                              << "(first differing byte " << offset << "); " << remake;
    }
    for (const std::string& name : got)
        EXPECT_TRUE(want.count(name))
            << name << " is made but not committed in " << committed.filename().string() << "/; " << remake;
}

TEST(PicturesRemadeTest, ThePaintersRemakeEveryPictureOfArt) {
#ifndef VORLIX_PAINTERS_DIR
    GTEST_SKIP() << "the painters are build-time tools; the native build checks the art";
#else
    const std::string out = MakeTempDir();
    ASSERT_FALSE(out.empty());
    const char* const painters[] = {"paint_menu", "paint_screens", "paint_icons"};
    int status[3] = {-1, -1, -1};
    std::vector<std::thread> runs;
    for (int k = 0; k < 3; ++k)
        runs.emplace_back([&, k] {
            status[k] = RunCommand(ShellQuote(std::string(VORLIX_PAINTERS_DIR) + "/" + painters[k]) + " " +
                                   ShellQuote(out) + " 2>" + ShellQuote(out + "/" + painters[k] + ".err"));
        });
    for (std::thread& run : runs) run.join();
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(status[k], 0) << painters[k] << ": " << ReadTextFile(out + "/" + painters[k] + ".err");
    ExpectSamePictures(fs::path(VORLIX_SOURCE_DIR) / "art", out,
                       "paint the art again as the README says (the painters in tools/)");
    std::error_code ignored;
    fs::remove_all(out, ignored);
#endif
}

TEST(PicturesRemadeTest, TheScreenshotsScriptRemakesEveryPictureOfDocs) {
    const std::string out = MakeTempDir();
    ASSERT_FALSE(out.empty());
    const std::string command = ShellQuote(std::string(VORLIX_SOURCE_DIR) + "/tools/screenshots.sh") + " " +
                                ShellQuote(VORLIX_HEADLESS) + " " + ShellQuote(out + "/docs") + " >" +
                                ShellQuote(out + "/out.txt") + " 2>&1";
    ASSERT_EQ(RunCommand(command), 0) << ReadTextFile(out + "/out.txt");
    ExpectSamePictures(fs::path(VORLIX_SOURCE_DIR) / "docs", out + "/docs",
                       "make freeze takes the screenshots again");
    std::error_code ignored;
    fs::remove_all(out, ignored);
}

}  // namespace
