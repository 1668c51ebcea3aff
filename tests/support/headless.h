// headless.h - runs vorlix-headless from a test and reads back what it
// wrote: the exit status and streams, PNG shots and the JSON state.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct HeadlessRun {
    int status = -1;  // exit status, or -1 when the host did not exit normally
    std::string out, err;
};

// Runs the headless host with `script` (written to a file of its own) and
// the storage folder `storage`; `extraArgs` go before the script name.  The
// script's output lines name plain files ("state s.json"): they are
// written into a fresh output folder and then moved into `storage`, over
// any file of that name, so a test reads them at `storage`/NAME.  An
// `--output` among `extraArgs` names another output folder instead, whose
// files stay where the host wrote them.
HeadlessRun RunHeadless(const std::string& script, const std::string& storage,
                        const std::vector<std::string>& extraArgs = {});
// Runs the desktop host's test build (vorlix-fed) in a window of SDL's
// offscreen video driver, fed the synthesized input of `feed` (the format of
// tests/support/input_feed.cpp), with the storage folder `storage`;
// `extraArgs` go last.  A run that has not ended after two minutes is
// killed and gives status -1.
HeadlessRun RunDesktopFed(const std::string& feed, const std::string& storage,
                          const std::vector<std::string>& extraArgs = {});
// False in a build without the desktop host, which needs SDL2 (the ARM
// build has none); RunDesktopFed then starts nothing and gives status -1.
// A test that needs the desktop host skips itself there:
//   if (!DesktopHostBuilt()) GTEST_SKIP() << "needs the desktop host";
bool DesktopHostBuilt();
// A fresh empty folder under the system's temporary folder.
std::string MakeTempDir();
// The whole contents of a file; "" when it cannot be read.
std::string ReadTextFile(const std::string& path);
// Writes `bytes` to the file `path` as they are, replacing what it held.
void WriteTextFile(const std::string& path, const std::string& bytes);
// `word` in single quotes for the shell, for a command run by std::system.
std::string ShellQuote(const std::string& word);
bool FileExists(const std::string& path);

struct GreyImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    int At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// Reads an 8-bit grey PNG; an empty image when it cannot.
GreyImage ReadGreyPng(const std::string& path);

// A small JSON reader, enough for the state the headless host writes.
struct Json {
    enum Kind { Null, Number, String, Array, Object } kind = Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    const Json& operator[](const std::string& key) const;
    const Json& operator[](size_t index) const;
    int Int() const { return static_cast<int>(number); }
};
// Parses `text`; a Null value when it is not valid JSON.
Json ParseJson(const std::string& text);
// Reads and parses a JSON file.
Json ReadJson(const std::string& path);
