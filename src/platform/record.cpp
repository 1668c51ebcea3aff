// record.cpp - recording a session as a headless script that replays it.
//
// The recording is written as the session goes, one flushed line at a time,
// so that it is whole up to the last event even when the game is killed:
//   clock N            the clock the game was seeded with
//   datafolder ...     whether the game's data folder existed at start,
//   file / data ...    and a copy of each file in it, byte for byte
//   key 17, tap X Y    every input event as the game received it
// The start-up lines are written when the game first reads the clock: the
// start-up order seeds the random generator before it touches any file, so
// the copy shows the files as they were when the session began.  Events are
// those the host delivered (after its long-press synthesis and after the
// input it dropped during busy calls); the show events that hand-overs
// produce are not recorded, since the replay produces them again.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/host.h"

namespace {

std::FILE* recording = nullptr;
std::string recordingPath;
bool headerWritten = false;
bool failed = false;

// Bytes of a file per data line: short lines survive mail and editors.
const size_t DataChunk = 72;

void Write(const std::string& text) {
    if (!recording || failed) return;
    if (std::fputs(text.c_str(), recording) < 0 || std::fflush(recording) != 0) {
        failed = true;
        std::fprintf(stderr, "vorlix: cannot write the recording %s: %s\n", recordingPath.c_str(),
                     std::strerror(errno));
    }
}

// The regular files of the data folder, by name; false when there is no
// data folder.
bool DataFiles(std::vector<std::string>& names) {
    std::error_code error;
    const std::string folder = HostPath(GameDataFolder);
    if (!std::filesystem::is_directory(folder, error)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return true;
}

// The start-up lines: the clock, then the data folder as it is now.
void WriteHeader(long long clock) {
    headerWritten = true;
    std::string text = "clock " + std::to_string(clock) + "\n";
    text +=
        "# A session of VORLIX, recorded by vorlix --record.  Replay it with\n"
        "#   vorlix-headless THIS-FILE\n"
        "# The data folder as it was at start, then every input event.\n";
    std::vector<std::string> names;
    if (!DataFiles(names)) {
        text += "datafolder absent\n";
    } else {
        text += "datafolder present\n";
        const std::string folder = HostPath(GameDataFolder);
        for (const std::string& name : names) {
            std::ifstream in(folder + "/" + name, std::ios::binary);
            std::ostringstream contents;
            contents << in.rdbuf();
            if (!in && !in.eof()) continue;  // unreadable: the game could not read it either
            const std::string bytes = contents.str();
            text += "file " + EscapeScriptText(name) + "\n";
            for (size_t at = 0; at < bytes.size();) {
                size_t end = std::min(bytes.size(), at + DataChunk);
                size_t newline = bytes.find('\n', at);
                if (newline != std::string::npos && newline < end) end = newline + 1;
                text += "data " + EscapeScriptText(bytes.substr(at, end - at)) + "\n";
                at = end;
            }
        }
    }
    Write(text);
}

}  // namespace

std::string EscapeScriptText(const std::string& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        bool edgeSpace = c == ' ' && (i == 0 || i + 1 == bytes.size());
        if (c == '\\') {
            text += "\\\\";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c < 0x20 || c > 0x7E || edgeSpace) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            text += escape;
        } else {
            text += static_cast<char>(c);
        }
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
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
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
    recording = std::fopen(path.c_str(), "w");
    if (!recording) {
        std::fprintf(stderr, "vorlix: cannot write the recording %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return false;
    }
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
