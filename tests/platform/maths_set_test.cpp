// maths_set_test.cpp - the game's calls of the maths functions whose
// results differ between C libraries are the ones whose arguments
// maths_set.h lists: the browser computes those functions itself for
// exactly those arguments (maths_web.cpp), and a call the list does not
// know might give the browser other results than the desktop and the
// reader.  The game's sources are searched for every such call; each must be
// one of the calls below, the function with its argument as written.  A new
// or changed call fails here: add its arguments to maths_set.h (or see that
// they are there), then the call to this list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// "file: function(argument)", the argument without white space.
const char* const knownCalls[] = {
    // SimulateCoarse, SimulateFine and FindAimCandidates: AngleInRadians.
    "src/ai/aim.cpp: std::cos(theta)",
    "src/ai/aim.cpp: std::cos(theta)",
    "src/ai/aim.cpp: std::cos(theta)",
    "src/ai/aim.cpp: std::sin(theta)",
    "src/ai/aim.cpp: std::sin(theta)",
    "src/ai/aim.cpp: std::sin(theta)",
    // FireBeam: the angle in double precision.
    "src/ballistics/effects.cpp: std::cos(theta)",
    "src/ballistics/effects.cpp: std::sin(theta)",
    // SetUpShell: the float angle.
    "src/ballistics/flight.cpp: std::cos(theta)",
    "src/ballistics/flight.cpp: std::sin(theta)",
    // AngleGaugeEnds and DrawAngleGauge.
    "src/battle/hud.cpp: std::cos(static_cast<double>(theta1))",
    "src/battle/hud.cpp: std::cos(static_cast<double>(theta2))",
    "src/battle/hud.cpp: std::cos(theta)",
    "src/battle/hud.cpp: std::sin(static_cast<double>(theta1))",
    "src/battle/hud.cpp: std::sin(static_cast<double>(theta2))",
    "src/battle/hud.cpp: std::sin(theta)",
    "src/battle/hud.cpp: std::tan(t)",
    "src/battle/hud.cpp: std::tan(t)",
    "src/battle/hud.cpp: std::tan(t-Pi/2)",
    "src/battle/hud.cpp: std::tan(t-Pi/2)",
    // ShotLaunchPoint: the float angle widened.
    "src/battle/shot.cpp: std::cos(theta)",
    "src/battle/shot.cpp: std::sin(theta)",
    // TapAimAngle, whose angles the maths census compares whole.
    "src/battle/touch.cpp: std::atan(static_cast<float>(y-Y)/static_cast<float>(X-x))",
    "src/battle/touch.cpp: std::atan(static_cast<float>(y-Y)/static_cast<float>(x-X))",
    // DrawTank: the float angle widened.
    "src/terrain/tanks.cpp: std::cos(static_cast<double>(theta))",
    "src/terrain/tanks.cpp: std::sin(static_cast<double>(theta))",
    // GenerateTerrain.
    "src/terrain/terrain.cpp: std::cos(q2)",
    "src/terrain/terrain.cpp: std::cos(q3)",
    "src/terrain/terrain.cpp: std::sin(q1)",
    "src/terrain/terrain.cpp: std::sin(q4)",
};

// Every call of a sine, cosine, tangent, arc function, exponential,
// logarithm or power (square roots are exact everywhere) in `text`: such a
// name, or its float form, as a name of its own (not a member) and followed
// by an opening bracket.
std::vector<std::string> MathsCalls(const std::string& file, const std::string& text) {
    static const std::set<std::string> names = {"sin",  "cos",   "tan",   "asin", "acos", "atan",  "atan2",
                                                "sinh", "cosh",  "tanh",  "exp",  "exp2", "expm1", "log",
                                                "log2", "log10", "log1p", "pow",  "cbrt", "hypot"};
    auto partOfName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::vector<std::string> calls;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!partOfName(text[at]) || (at > 0 && (partOfName(text[at - 1]) || text[at - 1] == '.'))) continue;
        size_t end = at;
        while (end < text.size() && partOfName(text[end])) ++end;
        std::string name = text.substr(at, end - at);
        const bool known =
            names.count(name) || (name.back() == 'f' && names.count(name.substr(0, name.size() - 1)));
        size_t open = end;
        while (open < text.size() && std::isspace(static_cast<unsigned char>(text[open]))) ++open;
        if (!known || open == text.size() || text[open] != '(') {
            at = end - 1;
            continue;
        }
        if (at >= 5 && text.compare(at - 5, 5, "std::") == 0) name = "std::" + name;
        std::string argument;
        for (size_t i = open + 1, depth = 1; i < text.size(); ++i) {
            depth += text[i] == '(' ? 1 : 0;
            depth -= text[i] == ')' ? 1 : 0;
            if (depth == 0) break;
            if (!std::isspace(static_cast<unsigned char>(text[i]))) argument += text[i];
        }
        calls.push_back(file + ": " + name + "(" + argument + ")");
        at = open;
    }
    return calls;
}

// The code of a C++ source: its comments and the insides of its strings
// and characters blanked out.
std::string CodeOnly(const std::string& text) {
    std::string code = text;
    for (size_t i = 0; i < code.size(); ++i) {
        if (code.compare(i, 2, "//") == 0) {
            while (i < code.size() && code[i] != '\n') code[i++] = ' ';
        } else if (code.compare(i, 2, "/*") == 0) {
            const size_t end = std::min(code.find("*/", i + 2), code.size() - 2) + 2;
            for (; i < end; ++i)
                if (code[i] != '\n') code[i] = ' ';
            --i;
        } else if (code[i] == '"' || code[i] == '\'') {
            const char quote = code[i];
            for (++i; i < code.size() && code[i] != quote && code[i] != '\n'; ++i) {
                if (code[i] == '\\' && i + 1 < code.size()) code[i++] = ' ';
                code[i] = ' ';
            }
        }
    }
    return code;
}

TEST(MathsSet, KnowsEveryMathsCallOfTheGame) {
    namespace fs = std::filesystem;
    const fs::path root(VORLIX_SOURCE_DIR);
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        if (entry.path().parent_path().filename() == "platform") continue;  // not the game's
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::vector<std::string> calls =
            MathsCalls(fs::relative(entry.path(), root).string(), CodeOnly(text));
        found.insert(found.end(), calls.begin(), calls.end());
    }
    std::vector<std::string> known(std::begin(knownCalls), std::end(knownCalls));
    std::sort(found.begin(), found.end());
    std::sort(known.begin(), known.end());
    std::vector<std::string> unknown, gone;
    std::set_difference(found.begin(), found.end(), known.begin(), known.end(), std::back_inserter(unknown));
    std::set_difference(known.begin(), known.end(), found.begin(), found.end(), std::back_inserter(gone));
    for (const std::string& c : unknown) ADD_FAILURE() << "a call maths_set.h may not know: " << c;
    for (const std::string& c : gone) ADD_FAILURE() << "a call no longer in the game: " << c;
}

TEST(MathsSet, TheSearchFindsEveryFormOfCall) {
    const std::string text =
        "a = std::sin(x); b = cosf( y + 1 ); c = ::tan(z) ; d = std::atan2(u, v);\n"
        "e = std::sqrt(w); f = Sine(x); g = p.sin(x); h = std::pow(std::exp(k), 2);\n";
    const std::vector<std::string> expected = {
        "f: std::sin(x)", "f: cosf(y+1)", "f: tan(z)", "f: std::atan2(u,v)", "f: std::pow(std::exp(k),2)",
        "f: std::exp(k)",
    };
    EXPECT_EQ(MathsCalls("f", text), expected);
    // Calls in comments and strings are not calls.
    const std::string commented = "// std::sin(x)\n/* cos(y) */ puts(\"tan(z)\"); x = 'c' + std::log(2);\n";
    EXPECT_EQ(MathsCalls("f", CodeOnly(commented)), std::vector<std::string>{"f: std::log(2)"});
}

}  // namespace
