// record.cpp - recording a session as a headless script that replays it.
//
// The recording is written as the session goes, one flushed line at a time,
// so that it is whole up to the last event even when the game is killed:
//   clock N             the clock the game was seeded with
//   datafolder copied   the game's data folder existed at start; a copy of
//                       its four data files follows, each one as
//     file NAME, size N, data ...   its bytes, N of them, or
//     absent NAME                   not there, or
//     skipped NAME                  there but not a regular file, or not
//                                   readable: not copied (a comment line
//                                   before it says why)
//   datafolder end      the copy is complete
//   datafolder absent   (instead of all the above) there was no data folder
//   key 17, tap X Y     every input event as the game received it
// The start-up lines are written when the game first reads the clock: the
// start-up order seeds the random generator before it touches any file, so
// the copy shows the files as they were when the session began.  Only the
// four data files are copied, and only as regular files inside the folder:
// a link is not followed, whatever it points to, and nothing else in the
// folder is read.  The size of each file and the closing line let a replay
// tell a recording that was cut short (a full disk) from a whole one.
// Events are those the host delivered (after its long-press synthesis and
// after the input it dropped during busy calls); the show events that
// hand-overs produce are not recorded, since the replay produces them again.
//
// The recording never harms the files it copies: a path inside the data
// folder (after links and ".." are resolved) is refused, and so is a file
// that is one of the data files under another name, before anything in it
// is truncated.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/host.h"

namespace {

namespace fs = std::filesystem;

std::FILE* recording = nullptr;
std::string recordingPath;
bool headerWritten = false;
bool failed = false;

// Bytes of a file per data line: short lines survive mail and editors.
const size_t DataChunk = 72;
// The copy is written in pieces of about this many bytes of script text.
const size_t WritePiece = 65536;

void Write(const std::string& text) {
    if (!recording || failed) return;
    if (std::fputs(text.c_str(), recording) < 0 || std::fflush(recording) != 0) {
        failed = true;
        std::fprintf(stderr, "vorlix: cannot write the recording %s: %s\n", recordingPath.c_str(),
                     std::strerror(errno));
    }
}

// The bytes of the file at `path` when it is a regular file, read through a
// descriptor that follows no link and cannot block on a device or a pipe;
// otherwise false with `why` set.
bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& why) {
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0) {
        why = std::string("could not be examined: ") + std::strerror(errno);
        return false;
    }
    if (S_ISLNK(named.st_mode)) {
        why = "is a symbolic link";
        return false;
    }
    if (!S_ISREG(named.st_mode)) {
        why = "is not a regular file";
        return false;
    }
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    if (fd < 0 || fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != named.st_ino ||
        opened.st_dev != named.st_dev) {
        why =
            fd < 0 ? std::string("could not be read: ") + std::strerror(errno) : "changed while it was read";
        if (fd >= 0) close(fd);
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, static_cast<size_t>(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            why = std::string("could not be read: ") + std::strerror(errno);
            close(fd);
            return false;
        }
    }
    close(fd);
    return true;
}

// One data file's part of the copy.
void CopyDataFile(const std::string& folder, const char* name) {
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        Write(std::string("absent ") + name + "\n");
        return;
    }
    std::string bytes, why;
    if (!ReadRegularFile(path, bytes, why)) {
        Write("# " + std::string(name) + " " + why + ": not copied\nskipped " + name + "\n");
        return;
    }
    std::string text = std::string("file ") + name + "\nsize " + std::to_string(bytes.size()) + "\n";
    // A line ends after a line break of the file, or after DataChunk bytes.
    for (size_t at = 0; at < bytes.size();) {
        size_t end = std::min(bytes.size(), at + DataChunk);
        const void* newline = std::memchr(bytes.data() + at, '\n', end - at);
        if (newline) end = static_cast<size_t>(static_cast<const char*>(newline) - bytes.data()) + 1;
        text += "data " + EscapeScriptText(bytes.substr(at, end - at)) + "\n";
        at = end;
        if (text.size() >= WritePiece) {
            Write(text);
            text.clear();
        }
    }
    Write(text);
}

// The start-up lines: the clock, then the data folder as it is now.
void WriteHeader(long long clock) {
    headerWritten = true;
    Write("clock " + std::to_string(clock) +
          "\n"
          "# A session of VORLIX, recorded by vorlix --record.  Replay it with\n"
          "#   vorlix-headless THIS-FILE\n"
          "# The game's four data files as they were at start, then every input event.\n");
    std::error_code error;
    const std::string folder = HostPath(GameDataFolder);
    if (!fs::is_directory(folder, error)) {
        Write("datafolder absent\n");
        return;
    }
    Write("datafolder copied\n");
    for (const char* name : GameDataFileNames) CopyDataFile(folder, name);
    Write("datafolder end\n");
}

// Where `path` lies, its links and ".." resolved as far as it exists: 1 in
// `folder` (or `folder` itself), 0 outside it, -1 when that cannot be told.
int PlaceInFolder(const std::string& path, const std::string& folder) {
    std::error_code error;
    const fs::path file = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) return -1;
    const fs::path inside = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error) return -1;
    const fs::path relative = file.lexically_relative(inside);
    return !relative.empty() && *relative.begin() != ".." ? 1 : 0;
}

// The data file that the open file `fd` is, under any name, or null.
const char* DataFileOf(int fd) {
    struct stat opened {};
    if (fstat(fd, &opened) != 0) return nullptr;
    const std::string folder = HostPath(GameDataFolder);
    for (const char* name : GameDataFileNames) {
        const std::string path = folder + "/" + name;
        struct stat named {};
        struct stat target {};
        bool same = (lstat(path.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
                     named.st_dev == opened.st_dev) ||
                    (stat(path.c_str(), &target) == 0 && target.st_ino == opened.st_ino &&
                     target.st_dev == opened.st_dev);
        if (same) return name;
    }
    return nullptr;
}

}  // namespace

std::string EscapeScriptText(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size());
    const size_t size = bytes.size();
    for (size_t i = 0; i < size;) {
        // A run of bytes that stand as they are, appended at once.
        size_t run = i;
        while (run < size) {
            const unsigned char c = static_cast<unsigned char>(bytes[run]);
            const bool edgeSpace = c == ' ' && (run == 0 || run + 1 == size);
            if (c == '\\' || c < 0x20 || c > 0x7E || edgeSpace) break;
            ++run;
        }
        text.append(bytes, i, run - i);
        if (run == size) break;
        const unsigned char c = static_cast<unsigned char>(bytes[run]);
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\n') {
            text += "\\n";
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            text += escape;
        }
        i = run + 1;
    }
    return text;
}

bool UnescapeScriptText(const std::string& text, std::string& bytes) {
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    bytes.clear();
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            // The run of plain bytes up to the next escape, at once.
            const size_t escape = std::min(text.find('\\', i), text.size());
            bytes.append(text, i, escape - i);
            i = escape - 1;
        } else if (i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == 'n')) {
            bytes += text[i + 1] == 'n' ? '\n' : '\\';
            i += 1;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && hex(text[i + 2]) >= 0 &&
                   hex(text[i + 3]) >= 0) {
            bytes += static_cast<char>(hex(text[i + 2]) * 16 + hex(text[i + 3]));
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

bool StartRecording(const std::string& path) {
    const std::string folder = HostPath(GameDataFolder);
    const int place = PlaceInFolder(path, folder);
    if (place != 0) {
        std::fprintf(stderr, "vorlix: will not record into %s: %s the game's data folder %s\n", path.c_str(),
                     place > 0 ? "it lies in" : "cannot tell whether it lies in", folder.c_str());
        return false;
    }
    // Opened without truncating, so that a data file reached by another
    // name (a hard link, a link to it) is seen before it loses a byte.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::fprintf(stderr, "vorlix: cannot write the recording %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
    if (const char* name = DataFileOf(fd)) {
        std::fprintf(stderr, "vorlix: will not record into %s: it is the game's data file %s\n", path.c_str(),
                     name);
        close(fd);
        return false;
    }
    struct stat info {};
    std::FILE* file = nullptr;
    if (fstat(fd, &info) == 0 && (!S_ISREG(info.st_mode) || ftruncate(fd, 0) == 0)) file = fdopen(fd, "w");
    if (!file) {
        std::fprintf(stderr, "vorlix: cannot write the recording %s: %s\n", path.c_str(),
                     std::strerror(errno));
        close(fd);
        return false;
    }
    recording = file;
    recordingPath = path;
    headerWritten = false;
    failed = false;
    return true;
}

void RecordClock(long long seconds) {
    if (recording && !headerWritten) WriteHeader(seconds);
}

void RecordEvent(int type, int par1, int par2) {
    if (!recording) return;
    if (!headerWritten) WriteHeader(HostClockSeconds());
    Write(ScriptEventLine(type, par1, par2) + "\n");
}

bool FinishRecording() {
    if (!recording) return true;
    if (!headerWritten) WriteHeader(HostClockSeconds());
    if (std::fclose(recording) != 0 && !failed) {
        failed = true;
        std::fprintf(stderr, "vorlix: cannot write the recording %s: %s\n", recordingPath.c_str(),
                     std::strerror(errno));
    }
    recording = nullptr;
    return !failed;
}

std::string ScriptEventLine(int type, int par1, int par2) {
    const std::string p1 = std::to_string(par1), p2 = std::to_string(par2);
    switch (type) {
        case EventKeyPress:
            if (par2 == 0) return "key " + p1;
            break;
        case EventKeyRepeat:
            if (par2 == 0) return "repeat " + p1;
            break;
        case EventPointerUp: return "tap " + p1 + " " + p2;
        case EventPointerDown: return "press " + p1 + " " + p2;
        case EventPointerLong: return "long " + p1 + " " + p2;
        case EventPointerHold: return "hold " + p1 + " " + p2;
        default: break;
    }
    return "event " + std::to_string(type) + " " + p1 + " " + p2;
}
