// layers_test.cpp - the layers of src/: every #include line of the game's
// sources is read and checked against the order of the folders,
//   platform < core < draw < assets < persist < terrain < ballistics < ai
//            < battle, shop, ui < app.
// A folder includes its own headers and those of the folders below it,
// never one above.  battle, shop and ui stand side by side and include none
// of each other: a screen hands over to another through core/screens.h.
// Outside src/platform/ the game sees only platform/platform.h of that
// folder, and of the system's headers only the standard library's (names
// without a folder or an ending, as <cstdio>); the host's libraries are
// src/platform/'s alone.
//
// Inside a folder the units (a .cpp with the .h of its name) call one
// another one way only: no unit's code (its .cpp) includes the header of a
// unit that, through the code of the units of that folder, includes its
// own again.  What two units share lives in a third below both.  A header
// that includes another for its types makes no such call.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// Each folder of src/ with its level; a higher level may include a lower.
const std::map<std::string, int> levels = {
    {"platform", 0},   {"core", 1}, {"draw", 2},   {"assets", 3}, {"persist", 4}, {"terrain", 5},
    {"ballistics", 6}, {"ai", 7},   {"battle", 8}, {"shop", 8},   {"ui", 8},      {"app", 9},
};

enum class Broken { Nothing, UnknownFolder, Upward, Sideways, PlatformInside, NotStandard };

// What `include` (as written after #include, with its quotes or angle
// brackets) breaks in a file of the folder `folder`.
Broken RuleBroken(const std::string& folder, const std::string& include) {
    const std::string name = include.substr(1, include.size() - 2);
    if (include.front() == '<') {
        if (folder == "platform") return Broken::Nothing;
        return name.find_first_of("/.") == std::string::npos ? Broken::Nothing : Broken::NotStandard;
    }
    const size_t slash = name.find('/');
    // A quoted name without a folder is found beside the file itself.
    const std::string target = slash == std::string::npos ? folder : name.substr(0, slash);
    const auto own = levels.find(folder), other = levels.find(target);
    if (own == levels.end() || other == levels.end()) return Broken::UnknownFolder;
    if (target == "platform" && folder != "platform" && name != "platform/platform.h")
        return Broken::PlatformInside;
    if (other->second > own->second) return Broken::Upward;
    if (other->second == own->second && target != folder) return Broken::Sideways;
    return Broken::Nothing;
}

std::ostream& operator<<(std::ostream& out, Broken broken) {
    const char* const names[] = {"nothing",  "unknown folder",  "upward",
                                 "sideways", "platform inside", "not standard"};
    return out << names[static_cast<int>(broken)];
}

std::string RuleText(Broken broken, const std::string& folder) {
    switch (broken) {
        case Broken::Nothing: return "";
        case Broken::UnknownFolder: return "a folder of src/ that has no place in the order of the layers";
        case Broken::Upward:
            return folder +
                   " includes a folder above it (platform < core < draw < assets < persist < terrain < "
                   "ballistics < ai < battle, shop, ui < app)";
        case Broken::Sideways:
            return "battle, shop and ui include none of each other; a screen hands over through "
                   "core/screens.h";
        case Broken::PlatformInside: return "the game sees only platform/platform.h of src/platform/";
        case Broken::NotStandard:
            return "outside src/platform/ the game includes only the standard library of the system's "
                   "headers";
    }
    return "";
}

TEST(LayersTest, TheRuleOnIncludesOfEveryKind) {
    const struct {
        const char* folder;
        const char* include;
        Broken broken;
    } cases[] = {
        {"core", "\"core/state.h\"", Broken::Nothing},
        {"core", "\"platform/platform.h\"", Broken::Nothing},
        {"ballistics", "\"terrain/terrain.h\"", Broken::Nothing},
        {"battle", "\"ai/aim.h\"", Broken::Nothing},
        {"ui", "\"core/screens.h\"", Broken::Nothing},
        {"app", "\"ui/setup.h\"", Broken::Nothing},
        {"app", "\"battle/battle.h\"", Broken::Nothing},
        {"persist", "<filesystem>", Broken::Nothing},
        {"terrain", "\"settle.h\"", Broken::Nothing},  // beside the file
        {"platform", "<png.h>", Broken::Nothing},
        {"platform", "<SDL2/SDL.h>", Broken::Nothing},
        {"terrain", "\"ai/aim.h\"", Broken::Upward},
        {"platform", "\"core/state.h\"", Broken::Upward},
        {"core", "\"draw/raster.h\"", Broken::Upward},
        {"ai", "\"battle/battle.h\"", Broken::Upward},
        {"ui", "\"app/state_json.h\"", Broken::Upward},
        {"ui", "\"battle/battle.h\"", Broken::Sideways},
        {"battle", "\"shop/shop.h\"", Broken::Sideways},
        {"shop", "\"ui/setup.h\"", Broken::Sideways},
        {"core", "\"platform/host.h\"", Broken::PlatformInside},
        {"app", "\"platform/host.h\"", Broken::PlatformInside},
        {"ai", "<SDL2/SDL.h>", Broken::NotStandard},
        {"assets", "<png.h>", Broken::NotStandard},
        {"ui", "<sys/stat.h>", Broken::NotStandard},
        {"draw", "\"generated/menu_left.h\"", Broken::UnknownFolder},
        {"tools", "\"core/state.h\"", Broken::UnknownFolder},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuleBroken(c.folder, c.include), c.broken) << c.folder << ": " << c.include;
}

TEST(LayersTest, NoIncludeOfSrcBreaksTheOrder) {
    const std::filesystem::path src = std::filesystem::path(VORLIX_SOURCE_DIR) / "src";
    const std::regex includeLine(R"(^\s*#\s*include\s*([<"][^>"]+[>"]))");
    std::map<std::string, int> filesRead;
    int includes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const std::filesystem::path relative = entry.path().lexically_relative(src);
        const std::string file = "src/" + relative.generic_string();
        const std::string folder = relative.begin()->string();
        if (++relative.begin() == relative.end()) {
            ADD_FAILURE() << file << ": a source outside the folders of src/";
            continue;
        }
        ++filesRead[folder];
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, includeLine)) continue;
            ++includes;
            const Broken broken = RuleBroken(folder, match[1].str());
            if (broken != Broken::Nothing)
                ADD_FAILURE() << file << ":" << number << ": #include " << match[1].str() << ": "
                              << RuleText(broken, folder);
        }
    }
    // The check has read the game: every folder of the order, and its
    // includes.
    for (const auto& [folder, level] : levels)
        EXPECT_GT(filesRead[folder], 0) << "no file read in src/" << folder;
    EXPECT_GT(includes, 200);
}

// The units of one folder, each with the units whose headers its code
// includes.
typedef std::map<std::string, std::set<std::string>> UnitIncludes;

// A loop of includes among the units, as "a -> b -> a", or "" when there is
// none.  A unit that includes its own header makes no loop.
std::string UnitLoop(const UnitIncludes& units) {
    std::map<std::string, int> state;  // 0 not seen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string loop;
    auto visit = [&](auto&& self, const std::string& unit) -> bool {
        state[unit] = 1;
        path.push_back(unit);
        const auto found = units.find(unit);
        if (found != units.end())
            for (const std::string& next : found->second) {
                if (next == unit) continue;
                if (state[next] == 1) {
                    for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                        loop += *it + " -> ";
                    loop += next;
                    return true;
                }
                if (state[next] == 0 && self(self, next)) return true;
            }
        path.pop_back();
        state[unit] = 2;
        return false;
    };
    for (const auto& [unit, included] : units)
        if (state[unit] == 0 && visit(visit, unit)) return loop;
    return "";
}

TEST(LayersTest, ALoopOfUnitsIsFoundAndNamed) {
    const struct {
        UnitIncludes units;
        std::string loop;
    } cases[] = {
        {{}, ""},
        {{{"battle", {"hud", "shot"}}, {"shot", {"hud"}}, {"hud", {}}}, ""},
        {{{"battle", {"battle", "hud"}}, {"hud", {"hud"}}}, ""},  // a unit's own header
        {{{"battle", {"round_end"}}, {"round_end", {"battle"}}}, "battle -> round_end -> battle"},
        {{{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, "a -> b -> c -> a"},
        {{{"a", {"b"}}, {"b", {"c"}}, {"c", {"b"}}}, "b -> c -> b"},
        {{{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, ""},  // two ways down to one unit
    };
    for (const auto& c : cases) EXPECT_EQ(UnitLoop(c.units), c.loop);
}

TEST(LayersTest, NoLoopOfIncludesInsideAFolder) {
    const std::filesystem::path src = std::filesystem::path(VORLIX_SOURCE_DIR) / "src";
    const std::regex includeLine(R"(^\s*#\s*include\s*"([^/"]+)/([^/"]+)\.h")");
    std::map<std::string, UnitIncludes> folders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        const std::filesystem::path relative = entry.path().lexically_relative(src);
        const std::string folder = relative.begin()->string();
        const std::string unit = entry.path().stem().string();
        UnitIncludes& units = folders[folder];
        units[unit];
        if (extension != ".cpp") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (std::regex_search(line, match, includeLine) && match[1].str() == folder)
                units[unit].insert(match[2].str());
        }
    }
    EXPECT_GT(folders["battle"].size(), 3u) << "the battle's units were not read";
    for (const auto& [folder, units] : folders)
        EXPECT_EQ(UnitLoop(units), "") << "src/" << folder
                                       << ": units that include each other; move what they share into a "
                                          "unit below them";
}

}  // namespace
