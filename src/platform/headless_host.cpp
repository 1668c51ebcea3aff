// headless_host.cpp - vorlix-headless: runs the game from a script, without
// a window, for tests and bug reports.
//
//   vorlix-headless [--storage DIR] [--clock SECONDS] [--output DIR]
//                   [--refresh-log FILE] [--frames DIR] [--record FILE] SCRIPT
//
// SCRIPT is a file, or - for standard input.  The whole script is checked
// before anything runs.  Its start-up lines (clock, datafolder, file, size,
// data, absent, skipped) come before all others and take effect before
// start-up: a recording made with --record lays out the data folder it
// copied, in a storage folder that has none yet.  The game then starts, gets
// its first show event, and the other lines are played one by one.  Sleeping
// advances a virtual clock and returns at once.  With --frames every refresh
// call also writes what the panel shows then, as a numbered PNG named after
// the refresh's kind and box, so an animation can be watched frame by frame.
//
// A script may be someone else's (a recording sent with a bug report), so
// it decides nothing about where files go:
//   - its output lines (shot, memory, state) name plain files of the output
//     folder (the current one unless --output names another) that are not
//     there yet, each at most once, ending in .png or .json and of a few
//     harmless characters; they are created exclusively, never through an
//     existing name or a link;
//   - without --storage it runs in a fresh temporary storage folder, removed
//     at the end, never in the player's own;
//   - a recording whose copy of the data folder is incomplete (cut short) is
//     refused, so no data file is laid out cut.
// The options are the only other names of files, given by whoever runs it.
//
// Exit status: 0 when the script ends or the game closes; 1 when a file the
// script or an option names could not be written (the script still runs to
// its end); 2 for a bad command line, a malformed or unreadable script, an
// output file that is there already or a recording cut short, before
// anything runs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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

// What the start-up lines ask for.  A "datafolder" line makes the script a
// recording: "absent" when the game had no data folder, "copied" when a
// copy of its four data files follows, each with its size, up to a
// "datafolder end" line; "present" is the copy of an older recording,
// whose files carry no sizes and whose copy has no end line.
struct StartUp {
    enum class Folder { None, Absent, Present, Copied };
    bool hasClock = false;
    long long clock = 1;
    Folder folder = Folder::None;
    bool copyEnded = false;  // the "datafolder end" line of a copy
    struct DataFile {
        std::string name, bytes;
        long long size = -1;  // what its "size" line gives; -1 before it
    };
    std::vector<DataFile> files;
    std::vector<std::string> absent, skipped;  // data files the copy names as such
    bool Recording() const { return folder != Folder::None; }
    bool FolderPresent() const { return folder == Folder::Present || folder == Folder::Copied; }
};

std::vector<ScriptLine> script;
StartUp startUp;
std::FILE* refreshLog = nullptr;
std::string outputFolder = ".";  // where the output lines write, as --output names it
int outputFd = -1;               // that folder, opened
std::string framesFolder;        // empty: no frames are written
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

// One plain name inside a folder: no path, no "." or "..".
bool PlainFileName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// The name of an output file: a plain name of letters, digits, '.', '_'
// and '-', not hidden and not taken for an option, ending in `ending`.  So
// a script cannot make a file that some program would take for its own,
// even in a home folder (a shell's start-up file, say).
bool OutputName(const std::string& name, const std::string& ending) {
    if (name.size() <= ending.size() || name.size() > 255 || name[0] == '.' || name[0] == '-' ||
        name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

// One of the game's four data files.
bool DataFileName(const std::string& name) {
    for (const char* known : GameDataFileNames)
        if (name == known) return true;
    return false;
}

// The script parser: it keeps whether the other lines have begun; "size"
// and "data" lines belong to the data file named last.
struct Parser {
    bool begun = false;
    std::vector<std::string> outputs;  // the names the output lines write
    StartUp::DataFile* File() { return startUp.files.empty() ? nullptr : &startUp.files.back(); }

    // True while the lines of a copy are still due: its end line has not come.
    bool InsideCopy() const { return startUp.folder == StartUp::Folder::Copied && !startUp.copyEnded; }

    // Parses one line; false with `reason` set when it is malformed.
    bool Line(const std::string& text, std::string& reason) {
        if (text.find('\0') != std::string::npos) {
            reason = "holds a NUL byte";
            return false;
        }
        const size_t verbAt = text.find_first_not_of(" \t");
        if (verbAt == std::string::npos || text[verbAt] == '#') return true;
        const std::string verb = text.substr(verbAt, text.find_first_of(" \t", verbAt) - verbAt);
        // The lines that carry bytes take the rest of the line as it stands;
        // a long copy has many of them, so they are not split into words.
        const bool carriesBytes = verb == "data" || verb == "file" || verb == "absent" || verb == "skipped";
        std::vector<std::string> words;
        if (!carriesBytes) {
            words = Words(text);
            words.erase(words.begin());
        }

        static const char* const startUpVerbs[] = {"clock", "datafolder", "file",   "size",
                                                   "data",  "absent",     "skipped"};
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

    // The copy of the last data file is complete: it holds the bytes its
    // size line gives.
    bool FileComplete(std::string& reason) {
        const StartUp::DataFile* file = File();
        if (startUp.folder != StartUp::Folder::Copied || !file) return true;
        if (file->size < 0) {
            reason = "'file' " + QuotedName(file->name) + " needs a 'size' line after it";
            return false;
        }
        if (static_cast<long long>(file->bytes.size()) == file->size) return true;
        reason = "the copy of " + QuotedName(file->name) + " holds " + std::to_string(file->bytes.size()) +
                 " bytes, not the " + std::to_string(file->size) + " its 'size' line gives";
        return false;
    }

    // A data file named by a "file", "absent" or "skipped" line of a copy.
    bool NewDataFile(const std::string& verb, const std::string& name, std::string& reason) {
        if (startUp.copyEnded) {
            reason = Quoted(verb) + " after 'datafolder end'";
            return false;
        }
        if (!FileComplete(reason)) return false;
        if (startUp.folder == StartUp::Folder::Copied ? !DataFileName(name) : !PlainFileName(name)) {
            reason = QuotedName(name) + (startUp.folder == StartUp::Folder::Copied
                                             ? " is not one of the game's data files"
                                             : " is not a plain file name");
            return false;
        }
        bool named = false;
        for (const StartUp::DataFile& other : startUp.files) named = named || other.name == name;
        for (const std::string& other : startUp.absent) named = named || other == name;
        for (const std::string& other : startUp.skipped) named = named || other == name;
        if (named) {
            reason = "a second " + Quoted(verb) + " " + QuotedName(name);
            return false;
        }
        return true;
    }

    bool FolderLine(const std::vector<std::string>& words, std::string& reason) {
        static const struct {
            const char* word;
            StartUp::Folder folder;
        } kinds[] = {{"absent", StartUp::Folder::Absent},
                     {"present", StartUp::Folder::Present},
                     {"copied", StartUp::Folder::Copied}};
        const std::string word = words.size() == 1 ? words[0] : "";
        if (word == "end") {
            if (!InsideCopy()) {
                reason = startUp.copyEnded ? "a second 'datafolder end'"
                                           : "'datafolder end' needs a 'datafolder copied' line before it";
                return false;
            }
            if (!FileComplete(reason)) return false;
            for (const char* name : GameDataFileNames) {
                bool named =
                    std::find(startUp.absent.begin(), startUp.absent.end(), name) != startUp.absent.end() ||
                    std::find(startUp.skipped.begin(), startUp.skipped.end(), name) != startUp.skipped.end();
                for (const StartUp::DataFile& file : startUp.files) named = named || file.name == name;
                if (!named) {
                    reason = "the copy does not say what became of " + QuotedName(name);
                    return false;
                }
            }
            startUp.copyEnded = true;
            return true;
        }
        for (const auto& kind : kinds) {
            if (word != kind.word) continue;
            if (startUp.Recording()) {
                reason = "a second 'datafolder' line";
                return false;
            }
            startUp.folder = kind.folder;
            return true;
        }
        reason = "'datafolder' takes 'copied', 'end', 'absent' or 'present'";
        return false;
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
        if (verb == "datafolder") return FolderLine(words, reason);
        const bool copied = startUp.folder == StartUp::Folder::Copied;
        if (verb == "size") {
            StartUp::DataFile* file = File();
            if (!copied || startUp.copyEnded || !file || file->size >= 0 || !file->bytes.empty()) {
                reason = "'size' must follow a 'file' line of a 'datafolder copied'";
                return false;
            }
            if (words.size() != 1 || !ParseInt(words[0], 0, 1LL << 40, file->size)) {
                reason = "'size' takes one whole number of bytes";
                return false;
            }
            return true;
        }
        std::string bytes;
        if (!UnescapeScriptText(RestOfLine(text, verb), bytes)) {
            reason = "a backslash that is not '\\\\', '\\n' or '\\xHH'";
            return false;
        }
        if (verb == "absent" || verb == "skipped") {
            if (!copied) {
                reason = Quoted(verb) + " needs a 'datafolder copied' line before it";
                return false;
            }
            if (!NewDataFile(verb, bytes, reason)) return false;
            (verb == "absent" ? startUp.absent : startUp.skipped).push_back(bytes);
            return true;
        }
        if (verb == "file") {
            if (!startUp.FolderPresent()) {
                reason = "'file' needs a 'datafolder copied' or 'datafolder present' line before it";
                return false;
            }
            if (!NewDataFile(verb, bytes, reason)) return false;
            startUp.files.push_back({bytes, "", -1});
            return true;
        }
        StartUp::DataFile* file = File();
        if (!file || startUp.copyEnded) {
            reason = "'data' needs a 'file' line before it";
            return false;
        }
        if (copied && file->size < 0) {
            reason = "'data' needs a 'size' line before it";
            return false;
        }
        file->bytes += bytes;
        if (copied && static_cast<long long>(file->bytes.size()) > file->size) {
            reason = "the copy of " + QuotedName(file->name) + " holds more bytes than the " +
                     std::to_string(file->size) + " its 'size' line gives";
            return false;
        }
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
            const char* ending;
        } fileVerbs[] = {{"shot", Action::Shot, ".png"},
                         {"memory", Action::Memory, ".png"},
                         {"state", Action::State, ".json"}};
        for (const auto& v : fileVerbs) {
            if (verb != v.name) continue;
            if (words.size() != 1) {
                reason = Quoted(verb) + " takes one file name";
                return false;
            }
            const std::string& name = words[0];
            if (!OutputName(name, v.ending)) {
                reason = Quoted(name) + " is not a name for an output file: a script writes only new files " +
                         "in its output folder, named with letters, digits, '.', '_' and '-' and ending in " +
                         v.ending;
                return false;
            }
            if (std::find(outputs.begin(), outputs.end(), name) != outputs.end()) {
                reason = "a second output line naming " + Quoted(name) + ": a script never overwrites a file";
                return false;
            }
            outputs.push_back(name);
            script.push_back({v.action, 0, 0, 0, name});
            return true;
        }
        reason = "unknown command " + Quoted(verb);
        return false;
    }
};

// How a recording that ends inside its copy of the data folder was cut
// short.
std::string CutShort(Parser& parser) {
    const StartUp::DataFile* file = parser.File();
    std::string where = "before its 'datafolder end' line";
    if (file && file->size >= 0 && static_cast<long long>(file->bytes.size()) < file->size)
        where = "inside its copy of " + QuotedName(file->name) + ", after " +
                std::to_string(file->bytes.size()) + " of its " + std::to_string(file->size) + " bytes";
    return "vorlix-headless: the recording ends " + where +
           ": it was cut short (a full disk?), and its data files cannot be laid out whole";
}

// Parses the whole script, or reports the first malformed line.  A
// recording whose copy of the data folder is not complete is refused; so
// is one whose last line, cut off in the middle, is malformed.
bool ParseScript(const std::string& text, std::vector<std::string>& outputs) {
    Parser parser;
    int number = 1;
    for (size_t at = 0; at < text.size(); ++number) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();  // a script saved with CR LF
        std::string reason;
        if (!parser.Line(line, reason)) {
            if (end == std::string::npos && parser.InsideCopy())
                std::fprintf(stderr, "%s\n", CutShort(parser).c_str());
            else
                std::fprintf(stderr, "line %d: %s\n", number, reason.c_str());
            return false;
        }
    }
    if (parser.InsideCopy()) {
        std::fprintf(stderr, "%s\n", CutShort(parser).c_str());
        return false;
    }
    outputs = parser.outputs;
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

// Lays out the recorded data folder; false with a message on failure.  What
// the copy could not hold is named, since the replay may then go otherwise
// than the session did.
bool LayOutDataFolder() {
    if (startUp.folder == StartUp::Folder::Present)
        std::fprintf(stderr,
                     "vorlix-headless: note: this recording is of an older kind that does not say where its "
                     "copied files end, so a copy cut short cannot be told from a whole one\n");
    for (const std::string& name : startUp.skipped)
        std::fprintf(stderr,
                     "vorlix-headless: note: the recording did not copy the data file %s (see the comment "
                     "before its 'skipped' line); the replay may go otherwise than the session\n",
                     QuotedName(name).c_str());
    if (!startUp.FolderPresent()) return true;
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

// The name of an output file as the messages give it.
std::string OutputPath(const std::string& name) {
    return outputFolder == "." ? name : outputFolder + "/" + name;
}

// Opens the output folder and checks that none of the files the script's
// output lines name is there yet; false with a message otherwise.
bool OutputFolderIsReady(const std::vector<std::string>& names) {
    outputFd = open(outputFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (outputFd < 0) {
        std::fprintf(stderr, "vorlix-headless: cannot use %s as the output folder: %s\n",
                     outputFolder.c_str(), std::strerror(errno));
        return false;
    }
    for (const std::string& name : names) {
        struct stat info {};
        if (fstatat(outputFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT) continue;
        std::fprintf(stderr,
                     "vorlix-headless: %s is there already: a script writes only new files (remove it, or "
                     "name another folder with --output)\n",
                     OutputPath(name).c_str());
        return false;
    }
    return true;
}

// Creates the output file `name` in the output folder, never through a name
// that exists, not even a link; null when it cannot.
std::FILE* CreateOutput(const std::string& name) {
    int fd = openat(outputFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) close(fd);
    return file;
}

// Writes one output line's file; false when it could not be written whole,
// and then the part that was written is removed again.
bool WriteOutput(const ScriptLine& line) {
    std::FILE* out = CreateOutput(line.file);
    if (!out) return false;
    bool written = true;
    if (line.action == Action::State) {
        if (StateWriter writer = CurrentStateWriter()) writer(out, GetEventHandler());
    } else {
        written = WriteGreyPng(out, line.action == Action::Shot ? panelImage : screenMemory);
    }
    written = written && std::ferror(out) == 0;
    written = std::fclose(out) == 0 && written;
    if (!written) unlinkat(outputFd, line.file.c_str(), 0);
    return written;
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
        "usage: vorlix-headless [--storage DIR] [--clock SECONDS] [--output DIR] [--refresh-log FILE] "
        "[--frames DIR] [--record FILE] SCRIPT\n"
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
        if (line.action == Action::Event)
            DeliverEvent(line.type, line.par1, line.par2);
        else if (!WriteOutput(line))
            ReportUnwritten(OutputPath(line.file));
    }
}

void HostPanelUpdated(Refresh kind, int x, int y, int w, int h) {
    if (!framesFolder.empty()) WriteFrame(kind, x, y, w, h);
    if (refreshLog) std::fputs(RefreshLogLine(kind, x, y, w, h).c_str(), refreshLog);
}

void HostSleep(long long nanoseconds) { virtualNanoseconds += nanoseconds; }

long long HostClockSeconds() { return baseClock + virtualNanoseconds / 1000000000LL; }

int main(int argc, char** argv) {
    std::string storage, logPath, recordPath, scriptPath;
    bool hasStorage = false, hasClock = false;
    long long clock = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--storage" || arg == "--clock" || arg == "--output" ||
                                arg == "--refresh-log" || arg == "--frames" || arg == "--record";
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
            } else if (arg == "--output") {
                outputFolder = value;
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
    std::vector<std::string> outputs;
    if (!ParseScript(text, outputs)) return 2;
    if (!OutputFolderIsReady(outputs)) return 2;
    if (!framesFolder.empty() && !FramesFolderIsFresh()) return 2;
    // The command line's clock comes before the script's, the script's
    // before the default.
    baseClock = hasClock ? clock : startUp.hasClock ? startUp.clock : 1;

    // Unless one is named, a script runs in a storage folder of its own,
    // never on the player's files: a recording lays out its data folder
    // there, any other script starts as on a first run.
    std::string temporaryStorage;
    if (!hasStorage) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-storage-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            std::fprintf(stderr, "vorlix-headless: cannot create a storage folder for the script: %s\n",
                         std::strerror(errno));
            return 1;
        }
        storage = temporaryStorage = name.data();
    }
    SetStorageRoot(storage);
    auto removeTemporary = [&temporaryStorage] {
        std::error_code ignored;
        if (!temporaryStorage.empty()) std::filesystem::remove_all(temporaryStorage, ignored);
    };
    if (startUp.Recording() && !DataFolderIsFree()) return 2;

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
