// headless_host.cpp - vorlix-headless: runs the game from a script, without
// a window, for tests and bug reports.
//
//   vorlix-headless [--storage DIR] [--clock SECONDS] [--refresh-log FILE]
//                   [--frames DIR] [--record FILE] SCRIPT
//
// SCRIPT is a file, or - for standard input.  The whole script is checked
// before anything runs.  Its start-up lines (clock, datafolder, file, data)
// come before all others and take effect before start-up: a recording made
// with --record lays out the data folder it copied, in a storage folder that
// has none yet (a fresh temporary one, removed at the end, unless --storage
// names one).  The game then starts, gets its first show event, and the
// other lines are played one by one.  Sleeping advances a virtual clock and
// returns at once.  With --frames every refresh call also writes what the
// panel shows then, as a numbered PNG named after the refresh's kind and box,
// so an animation can be watched frame by frame.
//
// Exit status: 0 when the script ends or the game closes; 1 when a file the
// script or an option names could not be written (the script still runs to
// its end); 2 for a bad command line or a malformed or unreadable script,
// before anything runs.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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

// What the start-up lines ask for.
struct StartUp {
    bool hasClock = false;
    long long clock = 1;
    bool recording = false;  // a "datafolder" line makes the script a recording
    bool folderPresent = false;
    struct DataFile {
        std::string name, bytes;
    };
    std::vector<DataFile> files;
};

std::vector<ScriptLine> script;
StartUp startUp;
std::FILE* refreshLog = nullptr;
std::string framesFolder;  // empty: no frames are written
long long frameCount = 0;
long long baseClock = 1;
long long virtualNanoseconds = 0;
bool writeFailed = false;  // a file the script asked for could not be written

// A word of the script as the messages quote it: cut short when long, at a
// whole UTF-8 character.
std::string Quoted(const std::string& word) {
    const size_t longest = 40;
    if (word.size() <= longest) return "'" + word + "'";
    size_t cut = longest;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    return "'" + word.substr(0, cut) + "...'";
}

// A data file's name as the messages quote it: escaped as the script writes
// it, so that a NUL byte or a line break in it cannot cut the message.
std::string QuotedName(const std::string& bytes) { return Quoted(EscapeScriptText(bytes)); }

bool ParseInt(const std::string& word, long long low, long long high, long long& value) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(word.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    for (;;) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string::npos) return words;
        size_t end = text.find_first_of(" \t", at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return words;
        at = end;
    }
}

// The text after the verb and the one space or tab that follows it.
std::string RestOfLine(const std::string& text, const std::string& verb) {
    size_t at = text.find(verb) + verb.size();
    return at < text.size() ? text.substr(at + 1) : std::string();
}

// A data file's name: one plain name inside the data folder.
bool PlainFileName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// The script parser: it keeps whether the other lines have begun; "data"
// lines fill the data file named last.
struct Parser {
    bool begun = false;
    StartUp::DataFile* File() { return startUp.files.empty() ? nullptr : &startUp.files.back(); }

    // Parses one line; false with `reason` set when it is malformed.
    bool Line(const std::string& text, std::string& reason) {
        if (text.find('\0') != std::string::npos) {
            reason = "holds a NUL byte";
            return false;
        }
        std::vector<std::string> words = Words(text);
        if (words.empty() || words[0][0] == '#') return true;
        const std::string verb = words[0];
        words.erase(words.begin());

        static const char* const startUpVerbs[] = {"clock", "datafolder", "file", "data"};
        for (const char* name : startUpVerbs) {
            if (verb != name) continue;
            if (begun) {
                reason = Quoted(verb) + " must come before the other lines";
                return false;
            }
            return StartUpLine(verb, words, text, reason);
        }
        begun = true;
        return PlayedLine(verb, words, reason);
    }

    bool StartUpLine(const std::string& verb, const std::vector<std::string>& words, const std::string& text,
                     std::string& reason) {
        if (verb == "clock") {
            if (startUp.hasClock) {
                reason = "a second 'clock' line";
                return false;
            }
            if (words.size() != 1 || !ParseInt(words[0], -(1LL << 62), 1LL << 62, startUp.clock)) {
                reason = "'clock' takes one whole number";
                return false;
            }
            startUp.hasClock = true;
            return true;
        }
        if (verb == "datafolder") {
            if (startUp.recording) {
                reason = "a second 'datafolder' line";
                return false;
            }
            if (words.size() != 1 || (words[0] != "present" && words[0] != "absent")) {
                reason = "'datafolder' takes 'present' or 'absent'";
                return false;
            }
            startUp.recording = true;
            startUp.folderPresent = words[0] == "present";
            return true;
        }
        std::string bytes;
        if (!UnescapeScriptText(RestOfLine(text, verb), bytes)) {
            reason = "a backslash that is not '\\\\', '\\n' or '\\xHH'";
            return false;
        }
        if (verb == "file") {
            if (!startUp.folderPresent) {
                reason = "'file' needs a 'datafolder present' line before it";
                return false;
            }
            if (!PlainFileName(bytes)) {
                reason = QuotedName(bytes) + " is not a plain file name";
                return false;
            }
            for (const StartUp::DataFile& other : startUp.files) {
                if (other.name == bytes) {
                    reason = "a second 'file' " + QuotedName(bytes);
                    return false;
                }
            }
            startUp.files.push_back({bytes, ""});
            return true;
        }
        if (!File()) {
            reason = "'data' needs a 'file' line before it";
            return false;
        }
        File()->bytes += bytes;
        return true;
    }

    bool PlayedLine(const std::string& verb, const std::vector<std::string>& words, std::string& reason) {
        struct EventVerb {
            const char* name;
            int type;   // 0: the event code is the first argument
            int count;  // number of integer arguments
        };
        static const EventVerb verbs[] = {
            {"key", EventKeyPress, 1},
            {"repeat", EventKeyRepeat, 1},
            {"tap", EventPointerUp, 2},
            {"press", EventPointerDown, 2},
            {"long", EventPointerLong, 2},
            {"hold", EventPointerHold, 2},
            {"event", 0, 3},
        };
        for (const EventVerb& v : verbs) {
            if (verb != v.name) continue;
            if (static_cast<int>(words.size()) != v.count) {
                reason =
                    Quoted(verb) + " takes " + std::to_string(v.count) + " number" + (v.count > 1 ? "s" : "");
                return false;
            }
            long long values[3] = {0, 0, 0};
            for (int i = 0; i < v.count; ++i) {
                if (!ParseInt(words[i], -2147483647LL - 1, 2147483647LL, values[i])) {
                    reason = Quoted(words[i]) + " is not a whole number";
                    return false;
                }
            }
            ScriptLine line{Action::Event, v.type, 0, 0, ""};
            int first = 0;
            if (v.type == 0) line.type = static_cast<int>(values[first++]);
            line.par1 = static_cast<int>(values[first]);
            line.par2 = static_cast<int>(values[first + 1]);
            script.push_back(line);
            return true;
        }

        static const struct {
            const char* name;
            Action action;
        } fileVerbs[] = {{"shot", Action::Shot}, {"memory", Action::Memory}, {"state", Action::State}};
        for (const auto& v : fileVerbs) {
            if (verb != v.name) continue;
            if (words.size() != 1) {
                reason = Quoted(verb) + " takes one file name";
                return false;
            }
            script.push_back({v.action, 0, 0, 0, words[0]});
            return true;
        }
        reason = "unknown command " + Quoted(verb);
        return false;
    }
};

bool ParseScript(const std::string& text) {
    Parser parser;
    int number = 1;
    for (size_t at = 0; at < text.size(); ++number) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();  // a script saved with CR LF
        std::string reason;
        if (!parser.Line(line, reason)) {
            std::fprintf(stderr, "line %d: %s\n", number, reason.c_str());
            return false;
        }
    }
    return true;
}

// Reads the whole script; false with a message when it cannot be read.
bool ReadScript(const std::string& path, std::string& text) {
    std::FILE* in = stdin;
    if (path != "-") {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            std::fprintf(stderr, "vorlix-headless: %s is a folder, not a script\n", path.c_str());
            return false;
        }
        in = std::fopen(path.c_str(), "rb");
        if (!in) {
            std::fprintf(stderr, "vorlix-headless: cannot read %s: %s\n", path.c_str(), std::strerror(errno));
            return false;
        }
    }
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, got);
    bool failed = std::ferror(in) != 0;
    int error = errno;
    if (in != stdin) std::fclose(in);
    if (failed) {
        std::fprintf(stderr, "vorlix-headless: cannot read %s: %s\n",
                     path == "-" ? "standard input" : path.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

// A recording replays from the data folder it copied: the storage folder
// must not hold one already, so nothing of a player's own is overwritten.
bool DataFolderIsFree() {
    std::error_code error;
    const std::string folder = HostPath(GameDataFolder);
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder, error))) return true;
    std::fprintf(stderr,
                 "vorlix-headless: %s already holds a data folder; a recording replays into a storage folder "
                 "without one\n",
                 folder.c_str());
    return false;
}

// Lays out the recorded data folder; false with a message on failure.
bool LayOutDataFolder() {
    if (!startUp.folderPresent) return true;
    const std::string folder = HostPath(GameDataFolder);
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error) {
        std::fprintf(stderr, "vorlix-headless: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return false;
    }
    for (const StartUp::DataFile& file : startUp.files) {
        const std::string path = folder + "/" + file.name;
        std::FILE* out = std::fopen(path.c_str(), "wb");
        bool written = out && std::fwrite(file.bytes.data(), 1, file.bytes.size(), out) == file.bytes.size();
        if (out && std::fclose(out) != 0) written = false;
        if (!written) {
            std::fprintf(stderr, "vorlix-headless: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

bool WriteState(const std::string& path) {
    StateWriter writer = CurrentStateWriter();
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    if (writer) writer(out, GetEventHandler());
    bool written = std::ferror(out) == 0;
    return std::fclose(out) == 0 && written;
}

void ReportUnwritten(const std::string& path) {
    std::fprintf(stderr, "vorlix-headless: cannot write %s\n", path.c_str());
    writeFailed = true;
}

// The frames go into a folder of their own, created when it is missing: one
// that holds anything already is refused, so frames of two runs never mix.
bool FramesFolderIsFresh() {
    std::error_code error;
    std::filesystem::create_directory(framesFolder, error);
    if (!error && std::filesystem::is_directory(framesFolder, error) &&
        std::filesystem::is_empty(framesFolder, error))
        return true;
    std::fprintf(stderr, "vorlix-headless: --frames takes a new or empty folder, not %s\n",
                 framesFolder.c_str());
    return false;
}

// The panel after the refresh, as frame number `frameCount` in the frames
// folder: "000042-PartialUpdateBW-0-55-800-545.png" holds what the 42nd
// refresh call showed, a black-and-white refresh of the box (0, 55, 800,
// 545) as the game asked for it.  After the first frame that cannot be
// written no more are tried.
void WriteFrame(Refresh kind, int x, int y, int w, int h) {
    char name[96];
    std::snprintf(name, sizeof name, "/%06lld-%s-%d-%d-%d-%d.png", ++frameCount, RefreshName(kind), x, y, w,
                  h);
    const std::string path = framesFolder + name;
    if (WriteGreyPng(path.c_str(), panelImage)) return;
    ReportUnwritten(path);
    framesFolder.clear();
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: vorlix-headless [--storage DIR] [--clock SECONDS] [--refresh-log FILE] [--frames DIR] "
        "[--record FILE] SCRIPT\n"
        "SCRIPT is a file of commands, or - for standard input.\n");
    return 2;
}

int BadArgument(const std::string& message) {
    std::fprintf(stderr, "vorlix-headless: %s\n", message.c_str());
    return Usage();
}

}  // namespace

void HostRunLoop() {
    for (const ScriptLine& line : script) {
        if (AppClosing()) return;
        switch (line.action) {
            case Action::Event: DeliverEvent(line.type, line.par1, line.par2); break;
            case Action::Shot:
                if (!WriteGreyPng(line.file.c_str(), panelImage)) ReportUnwritten(line.file);
                break;
            case Action::Memory:
                if (!WriteGreyPng(line.file.c_str(), screenMemory)) ReportUnwritten(line.file);
                break;
            case Action::State:
                if (!WriteState(line.file)) ReportUnwritten(line.file);
                break;
        }
    }
}

void HostPanelUpdated(Refresh kind, int x, int y, int w, int h) {
    if (!framesFolder.empty()) WriteFrame(kind, x, y, w, h);
    if (!refreshLog) return;
    if (kind == Refresh::Full || kind == Refresh::Fine)
        std::fprintf(refreshLog, "%s\n", RefreshName(kind));
    else
        std::fprintf(refreshLog, "%s %d %d %d %d\n", RefreshName(kind), x, y, w, h);
}

void HostSleep(long long nanoseconds) { virtualNanoseconds += nanoseconds; }

long long HostClockSeconds() { return baseClock + virtualNanoseconds / 1000000000LL; }

int main(int argc, char** argv) {
    std::string storage, logPath, recordPath, scriptPath;
    bool hasStorage = false, hasClock = false;
    long long clock = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--storage" || arg == "--clock" || arg == "--refresh-log" ||
                                arg == "--frames" || arg == "--record";
        if (takesValue) {
            if (i + 1 >= argc) return BadArgument(arg + " needs a value");
            const std::string value = argv[++i];
            if (value.empty()) return BadArgument(arg + " needs a value, not an empty one");
            if (arg == "--storage") {
                storage = value;
                hasStorage = true;
            } else if (arg == "--clock") {
                if (!ParseInt(value, -(1LL << 62), 1LL << 62, clock))
                    return BadArgument("--clock takes a whole number of seconds, not " + Quoted(value));
                hasClock = true;
            } else if (arg == "--refresh-log") {
                logPath = value;
            } else if (arg == "--frames") {
                framesFolder = value;
            } else {
                recordPath = value;
            }
        } else if (arg != "-" && arg[0] == '-') {
            return BadArgument("unknown option " + Quoted(arg));
        } else if (!scriptPath.empty()) {
            return BadArgument("one script only, not both " + Quoted(scriptPath) + " and " + Quoted(arg));
        } else {
            scriptPath = arg;
        }
    }
    if (scriptPath.empty()) return BadArgument("no script given");

    std::string text;
    if (!ReadScript(scriptPath, text)) return 2;
    if (!ParseScript(text)) return 2;
    if (!framesFolder.empty() && !FramesFolderIsFresh()) return 2;
    // The command line's clock comes before the script's, the script's
    // before the default.
    baseClock = hasClock ? clock : startUp.hasClock ? startUp.clock : 1;

    // A recording replays in a storage folder of its own unless one is named.
    std::string temporaryStorage;
    if (!hasStorage && startUp.recording) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-replay-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            std::fprintf(stderr, "vorlix-headless: cannot create a storage folder for the replay: %s\n",
                         std::strerror(errno));
            return 1;
        }
        storage = temporaryStorage = name.data();
    } else if (!hasStorage) {
        storage = DefaultStorageRoot();
    }
    SetStorageRoot(storage);
    auto removeTemporary = [&temporaryStorage] {
        std::error_code ignored;
        if (!temporaryStorage.empty()) std::filesystem::remove_all(temporaryStorage, ignored);
    };
    if (startUp.recording && !DataFolderIsFree()) return 2;

    int status = 0;
    if (!logPath.empty()) {
        refreshLog = std::fopen(logPath.c_str(), "w");
        if (!refreshLog) {
            std::fprintf(stderr, "vorlix-headless: cannot write %s: %s\n", logPath.c_str(),
                         std::strerror(errno));
            removeTemporary();
            return 1;
        }
    }
    if (!PrepareStorageRoot() || !LayOutDataFolder() ||
        (!recordPath.empty() && !StartRecording(recordPath))) {
        status = 1;
    } else {
        GameMain();
        std::fflush(stdout);
        if (!FinishRecording()) status = 1;
        if (writeFailed) status = 1;
    }
    if (refreshLog) {
        bool written = std::ferror(refreshLog) == 0;
        if (std::fclose(refreshLog) != 0 || !written) {
            std::fprintf(stderr, "vorlix-headless: cannot write %s\n", logPath.c_str());
            status = 1;
        }
    }
    removeTemporary();
    return status;
}
