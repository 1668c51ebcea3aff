// headless.cpp - running the headless host and reading its output.
#include "support/headless.h"

#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Runs the two hosts as child processes through the shell and turns what they leave on disk into
// values a test can check. Both runners write their input into a fresh temporary folder, send
// stdout and stderr to files there, read those back into a HeadlessRun and then delete the folder.
// The readers for text, grey PNG and JSON report a file they cannot read through an empty or Null
// value.
std::string ShellQuote(const std::string& word) {
    std::string quoted = "'";
    // A single quote cannot be escaped inside single quotes, so it closes the string, adds an
    // escaped quote and opens a new string: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void WriteTextFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable copy that ends in a null byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string();
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An empty file gives "" too, so callers cannot tell it from one that did not open.
    if (!in) return "";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

HeadlessRun RunHeadless(const std::string& script, const std::string& storage,
                        const std::vector<std::string>& extraArgs) {
    std::string work = MakeTempDir();
    std::string scriptPath = work + "/script.txt", outPath = work + "/out.txt", errPath = work + "/err.txt";
    std::string outputs = work + "/outputs";
    std::filesystem::create_directory(outputs);
    WriteTextFile(scriptPath, script);
    std::string command = ShellQuote(VORLIX_HEADLESS) + " --storage " + ShellQuote(storage) + " --output " +
                          ShellQuote(outputs);
    for (const std::string& arg : extraArgs) command += " " + ShellQuote(arg);
    command += " " + ShellQuote(scriptPath) + " >" + ShellQuote(outPath) + " 2>" + ShellQuote(errPath);
    int raw = std::system(command.c_str());
    HeadlessRun run;
    // std::system returns a wait status, not the exit code, so the code has to be taken out of it;
    // -1 means that no child could be started.
    run.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    run.out = ReadTextFile(outPath);
    run.err = ReadTextFile(errPath);
    std::error_code ignored;
    // The move must come before remove_all, which deletes the outputs folder along with the rest
    // of work.
    for (const auto& entry : std::filesystem::directory_iterator(outputs, ignored))
        std::filesystem::rename(entry.path(), std::filesystem::path(storage) / entry.path().filename(),
                                ignored);
    std::filesystem::remove_all(work, ignored);
    return run;
}

#ifdef VORLIX_DESKTOP_FED
bool DesktopHostBuilt() { return true; }

HeadlessRun RunDesktopFed(const std::string& feed, const std::string& storage,
                          const std::vector<std::string>& extraArgs) {
    std::string work = MakeTempDir();
    std::string feedPath = work + "/feed.txt", outPath = work + "/out.txt", errPath = work + "/err.txt";
    WriteTextFile(feedPath, feed);
    // SDL and the X libraries keep memory until exit; that is not ours.
    std::string command =
        "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 VORLIX_INPUT_FEED=" + ShellQuote(feedPath) +
        " timeout -s KILL 120 " + ShellQuote(VORLIX_DESKTOP_FED) + " --storage " + ShellQuote(storage);
    for (const std::string& arg : extraArgs) command += " " + ShellQuote(arg);
    command += " >" + ShellQuote(outPath) + " 2>" + ShellQuote(errPath);
    int raw = std::system(command.c_str());
    HeadlessRun run;
    // The shell reports a child killed by signal 9 as 128 + 9 = 137, so a run that timeout kills
    // ends up as -1 here and not as an exit status.
    run.status = (raw != -1 && WIFEXITED(raw) && WEXITSTATUS(raw) != 137) ? WEXITSTATUS(raw) : -1;
    run.out = ReadTextFile(outPath);
    run.err = ReadTextFile(errPath);
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    return run;
}
#else
bool DesktopHostBuilt() { return false; }

HeadlessRun RunDesktopFed(const std::string&, const std::string&, const std::vector<std::string>&) {
    HeadlessRun run;
    run.err = "this build has no desktop host\n";
    return run;
}
#endif

GreyImage ReadGreyPng(const std::string& path) {
    GreyImage image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
    // The format is set between the two read calls: libpng then converts to one byte per pixel,
    // and PNG_IMAGE_SIZE depends on it. A 4 by 3 image takes 12 bytes.
    png.format = PNG_FORMAT_GRAY;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows without padding, which GreyImage::At relies on for y * width +
    // x.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return image;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels = std::move(pixels);
    return image;
}

// --- JSON ------------------------------------------------------------------

namespace {

// Shared result of failed lookups, so a chain through a missing key ends in a Null with number 0.
const Json nullJson;

// Recursive descent over s, where i is the next unread character. Once set, failed stays set and
// ParseJson drops the whole result. s is a reference, so the text must outlive the parser.
struct Parser {
    const std::string& s;
    size_t i = 0;
    bool failed = false;

    void Space() {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    }
    bool Eat(char c) {
        Space();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    std::string String() {
        std::string out;
        if (!Eat('"')) {
            failed = true;
            return out;
        }
        while (i < s.size() && s[i] != '"') {
            if (s[i] == '\\' && i + 1 < s.size()) {
                char e = s[++i];
                if (e == 'u' && i + 4 < s.size()) {
                    out += static_cast<char>(std::strtol(s.substr(i + 1, 4).c_str(), nullptr, 16));
                    // i stands on the 'u', so this moves it to the last hex digit and the ++i
                    // below steps past the escape.
                    i += 4;
                } else {
                    out += e == 'n' ? '\n' : e;
                }
                ++i;
            } else {
                out += s[i++];
            }
        }
        // The text ended before the closing quote. The ++i then leaves i beyond the end, which the
        // bounds tests in Space, Eat and Value allow for.
        if (i >= s.size()) failed = true;
        ++i;
        return out;
    }
    Json Value() {
        Json v;
        Space();
        if (i >= s.size()) {
            failed = true;
        } else if (s[i] == '{') {
            ++i;
            v.kind = Json::Object;
            if (!Eat('}')) {
                do {
                    std::string key = String();
                    if (!Eat(':')) failed = true;
                    // A repeated key keeps its last value.
                    v.fields[key] = Value();
                } while (!failed && Eat(','));
                if (!Eat('}')) failed = true;
            }
        } else if (s[i] == '[') {
            ++i;
            v.kind = Json::Array;
            if (!Eat(']')) {
                // A comma must be followed by another value: in [1,] the second Value() meets the
                // bracket, finds no number and sets failed, which also ends the loop.
                do v.items.push_back(Value());
                while (!failed && Eat(','));
                if (!Eat(']')) failed = true;
            }
        } else if (s[i] == '"') {
            v.kind = Json::String;
            v.text = String();
        } else {
            char* end = nullptr;
            v.number = std::strtod(s.c_str() + i, &end);
            // No number was read, so i stays where it is. The words true, false and null end up
            // here as well.
            if (end == s.c_str() + i) failed = true;
            i = static_cast<size_t>(end - s.c_str());
            v.kind = Json::Number;
        }
        return v;
    }
};

}  // namespace

const Json& Json::operator[](const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? nullJson : it->second;
}

const Json& Json::operator[](size_t index) const { return index < items.size() ? items[index] : nullJson; }

Json ParseJson(const std::string& text) {
    Parser parser{text};
    Json value = parser.Value();
    parser.Space();
    // Only white space may follow the value: "1 2" stops at i = 2 of 3 and gives Null.
    if (parser.failed || parser.i != text.size()) return Json{};
    return value;
}

Json ReadJson(const std::string& path) { return ParseJson(ReadTextFile(path)); }
