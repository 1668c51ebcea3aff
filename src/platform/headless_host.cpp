// headless_host.cpp - vorlix-headless: runs the game from a script, without
// a window, for tests and bug reports.
//
//   vorlix-headless [--storage DIR] [--clock SECONDS] [--refresh-log FILE] SCRIPT
//
// SCRIPT is a file, or - for standard input.  The whole script is checked
// before anything runs; the game then starts, gets its first show event, and
// the script's lines are played one by one.  Sleeping advances a virtual
// clock and returns at once.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host.h"

namespace {

enum class Action { Event, Shot, Memory, State };

struct ScriptLine {
    Action action;
    int type, par1, par2;
    std::string file;
};

std::vector<ScriptLine> script;
std::FILE* refreshLog = nullptr;
long long baseClock = 1;
long long virtualNanoseconds = 0;

bool ParseInt(const std::string& word, int& value) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(word.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed < -2147483647L - 1 || parsed > 2147483647L) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Parses one script line; false with `reason` set when it is malformed.
// Blank lines and comments give `skip`.
bool ParseLine(const std::string& text, ScriptLine& line, bool& skip, std::string& reason) {
    std::istringstream in(text);
    std::string verb;
    skip = false;
    if (!(in >> verb) || verb[0] == '#') {
        skip = true;
        return true;
    }
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);

    struct EventVerb {
        const char* name;
        int type;   // 0: the event code is the first argument
        int count;  // number of integer arguments
    };
    static const EventVerb verbs[] = {
        {"key", EventKeyPress, 1},      {"repeat", EventKeyRepeat, 1}, {"tap", EventPointerUp, 2},
        {"press", EventPointerDown, 2}, {"long", EventPointerLong, 2}, {"event", 0, 3},
    };
    for (const EventVerb& v : verbs) {
        if (verb != v.name) continue;
        if (static_cast<int>(words.size()) != v.count) {
            reason = "'" + verb + "' takes " + std::to_string(v.count) + " number" + (v.count > 1 ? "s" : "");
            return false;
        }
        int values[3] = {0, 0, 0};
        for (int i = 0; i < v.count; ++i) {
            if (!ParseInt(words[i], values[i])) {
                reason = "'" + words[i] + "' is not a whole number";
                return false;
            }
        }
        line.action = Action::Event;
        if (v.type == 0) {
            line.type = values[0];
            line.par1 = values[1];
            line.par2 = values[2];
        } else {
            line.type = v.type;
            line.par1 = values[0];
            line.par2 = values[1];
        }
        return true;
    }

    static const struct {
        const char* name;
        Action action;
    } fileVerbs[] = {{"shot", Action::Shot}, {"memory", Action::Memory}, {"state", Action::State}};
    for (const auto& v : fileVerbs) {
        if (verb != v.name) continue;
        if (words.size() != 1) {
            reason = "'" + verb + "' takes one file name";
            return false;
        }
        line.action = v.action;
        line.file = words[0];
        return true;
    }
    reason = "unknown command '" + verb + "'";
    return false;
}

bool LoadScript(std::istream& in) {
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        ScriptLine line{};
        bool skip = false;
        std::string reason;
        if (!ParseLine(text, line, skip, reason)) {
            std::fprintf(stderr, "line %d: %s\n", number, reason.c_str());
            return false;
        }
        if (!skip) script.push_back(line);
    }
    return true;
}

void WriteState(const std::string& path) {
    StateWriter writer = CurrentStateWriter();
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "vorlix-headless: cannot write %s\n", path.c_str());
        return;
    }
    if (writer) writer(out, GetEventHandler());
    std::fclose(out);
}

int Usage() {
    std::fprintf(stderr,
                 "usage: vorlix-headless [--storage DIR] [--clock SECONDS] [--refresh-log FILE] SCRIPT\n"
                 "SCRIPT is a file of commands, or - for standard input.\n");
    return 2;
}

}  // namespace

void HostRunLoop() {
    for (const ScriptLine& line : script) {
        if (AppClosing()) return;
        switch (line.action) {
            case Action::Event: DeliverEvent(line.type, line.par1, line.par2); break;
            case Action::Shot:
                if (!WriteGreyPng(line.file.c_str(), panelImage))
                    std::fprintf(stderr, "vorlix-headless: cannot write %s\n", line.file.c_str());
                break;
            case Action::Memory:
                if (!WriteGreyPng(line.file.c_str(), screenMemory))
                    std::fprintf(stderr, "vorlix-headless: cannot write %s\n", line.file.c_str());
                break;
            case Action::State: WriteState(line.file); break;
        }
    }
}

void HostPanelUpdated(Refresh kind, int x, int y, int w, int h) {
    if (!refreshLog) return;
    if (kind == Refresh::Full || kind == Refresh::Fine)
        std::fprintf(refreshLog, "%s\n", RefreshName(kind));
    else
        std::fprintf(refreshLog, "%s %d %d %d %d\n", RefreshName(kind), x, y, w, h);
}

void HostSleep(long long nanoseconds) { virtualNanoseconds += nanoseconds; }

long long HostClockSeconds() { return baseClock + virtualNanoseconds / 1000000000LL; }

int main(int argc, char** argv) {
    std::string storage = DefaultStorageRoot(), logPath, scriptPath;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--storage" && hasValue) {
            storage = argv[++i];
        } else if (arg == "--clock" && hasValue) {
            char* end = nullptr;
            baseClock = std::strtoll(argv[++i], &end, 10);
            if (*end != '\0') return Usage();
        } else if (arg == "--refresh-log" && hasValue) {
            logPath = argv[++i];
        } else if (scriptPath.empty() && (arg == "-" || arg[0] != '-')) {
            scriptPath = arg;
        } else {
            return Usage();
        }
    }
    if (scriptPath.empty()) return Usage();

    if (scriptPath == "-") {
        if (!LoadScript(std::cin)) return 2;
    } else {
        std::ifstream in(scriptPath);
        if (!in) {
            std::fprintf(stderr, "vorlix-headless: cannot read %s\n", scriptPath.c_str());
            return 2;
        }
        if (!LoadScript(in)) return 2;
    }

    if (!logPath.empty()) {
        refreshLog = std::fopen(logPath.c_str(), "w");
        if (!refreshLog) {
            std::fprintf(stderr, "vorlix-headless: cannot write %s\n", logPath.c_str());
            return 2;
        }
    }
    SetStorageRoot(storage);
    if (!PrepareStorageRoot()) return 1;
    int status = GameMain();
    std::fflush(stdout);
    if (refreshLog) std::fclose(refreshLog);
    return status;
}
