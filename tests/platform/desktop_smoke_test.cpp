// desktop_smoke_test.cpp - starts the desktop host as a real process: it
// must come up to the main menu in a window of SDL's offscreen driver, end
// with status 0 on SIGTERM or SIGINT, fail with one clear line when no
// display can be opened, reject bad options, and draw its window without
// loading any GL library, under the offscreen driver and on an X display
// (a virtual one, Xvfb, that the test starts itself).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

using Clock = std::chrono::steady_clock;

// A running desktop host with its standard output and error on pipes.
struct Desktop {
    pid_t pid = -1;
    int out = -1, err = -1;
    std::string outText, errText;
};

// An empty `videoDriver` leaves the host with no display at all, unless
// `xDisplay` names an X display (":N") for it to find as a player's window
// system would, with SDL choosing the driver.
Desktop StartDesktop(const std::string& videoDriver, const std::vector<std::string>& args,
                     const std::string& xDisplay = "") {
    int outPipe[2], errPipe[2];
    Desktop desktop;
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return desktop;
    desktop.pid = fork();
    if (desktop.pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (videoDriver.empty()) {
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            if (!xDisplay.empty()) setenv("DISPLAY", xDisplay.c_str(), 1);
        } else {
            setenv("SDL_VIDEODRIVER", videoDriver.c_str(), 1);
        }
        // SDL and the X libraries keep memory until exit; that is not ours.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        std::vector<char*> argv{const_cast<char*>(VORLIX_DESKTOP)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(VORLIX_DESKTOP, argv.data());
        _exit(127);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    desktop.out = outPipe[0];
    desktop.err = errPipe[0];
    return desktop;
}

// Reads what the host wrote until `until` returns true for its standard
// output, both pipes close, or `seconds` pass.
template <typename Done>
void ReadOutput(Desktop& desktop, double seconds, Done until) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!until(desktop.outText) && Clock::now() < deadline) {
        pollfd fds[2] = {{desktop.out, POLLIN, 0}, {desktop.err, POLLIN, 0}};
        if (desktop.out < 0 && desktop.err < 0) return;
        if (poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            int& fd = i == 0 ? desktop.out : desktop.err;
            if (got <= 0) {
                close(fd);
                fd = -1;
            } else {
                (i == 0 ? desktop.outText : desktop.errText).append(buffer, static_cast<size_t>(got));
            }
        }
    }
}

// Waits up to `seconds` for the host to end; its exit status, or -1 when it
// did not exit normally in time (it is then killed).
int WaitForExit(Desktop& desktop, double seconds) {
    auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    for (;;) {
        pid_t done = waitpid(desktop.pid, &status, WNOHANG);
        if (done == desktop.pid) break;
        if (Clock::now() >= deadline) {
            kill(desktop.pid, SIGKILL);
            waitpid(desktop.pid, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ReadOutput(desktop, 1, [](const std::string&) { return false; });
    if (desktop.out >= 0) close(desktop.out);
    if (desktop.err >= 0) close(desktop.err);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool MenuShown(const std::string& out) {
    return out.find("\n6\n") != std::string::npos || out.rfind("6\n", 0) == 0;
}

int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

class DesktopSignal : public testing::TestWithParam<int> {};

TEST_P(DesktopSignal, StartsToTheMenuAndEndsCleanlyOnTheSignal) {
    std::string storage = MakeTempDir();
    ASSERT_FALSE(storage.empty());
    Desktop desktop = StartDesktop("offscreen", {"--storage", storage});
    ASSERT_GT(desktop.pid, 0);
    ReadOutput(desktop, 20, MenuShown);
    ASSERT_TRUE(MenuShown(desktop.outText))
        << "stdout: " << desktop.outText << "\nstderr: " << desktop.errText;
    EXPECT_EQ(desktop.outText, "1\n2\n3\n4\n5\n6\n");
    // The game is now idle in the event loop; the signal must end it at once.
    ASSERT_EQ(kill(desktop.pid, GetParam()), 0);
    EXPECT_EQ(WaitForExit(desktop, 5), 0) << "stderr: " << desktop.errText;
    EXPECT_TRUE(std::filesystem::is_directory(storage + "/system"));
    std::filesystem::remove_all(storage);
}

INSTANTIATE_TEST_SUITE_P(Signals, DesktopSignal, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Term" : "Int");
                         });

// A driver that cannot open, and no display named at all (where SDL on its
// own would fall back to an invisible offscreen window and the game would
// run unseen).
class DesktopWithoutDisplay : public testing::TestWithParam<const char*> {};

TEST_P(DesktopWithoutDisplay, PrintsOneLineAndExitsWithOne) {
    std::string storage = MakeTempDir();
    Desktop desktop = StartDesktop(GetParam(), {"--storage", storage});
    ASSERT_GT(desktop.pid, 0);
    EXPECT_EQ(WaitForExit(desktop, 10), 1);
    EXPECT_EQ(CountLines(desktop.errText), 1) << desktop.errText;
    EXPECT_NE(desktop.errText.find("no display"), std::string::npos) << desktop.errText;
    EXPECT_EQ(desktop.outText, "");
    std::filesystem::remove_all(storage);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DesktopWithoutDisplay, testing::Values("nonexistent", ""),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(*info.param ? info.param : "none");
                         });

TEST(Desktop, OptionsAreChecked) {
    std::string storage = MakeTempDir();
    struct Case {
        std::vector<std::string> args;
        int status;
        bool usageOnStdout;
    };
    const Case cases[] = {
        {{"--help"}, 0, true},
        {{"--bogus"}, 2, false},
        {{"game.ini"}, 2, false},
        {{"--scale", "0"}, 2, false},
        {{"--scale", "5"}, 2, false},
        {{"--scale", "2x"}, 2, false},
        {{"--scale"}, 2, false},
        {{"--storage"}, 2, false},
        {{"--storage", ""}, 2, false},
        {{"--record"}, 2, false},
        {{"--record", ""}, 2, false},
        {{"--eink", "--fast"}, 2, false},
        {{"--fast", "--eink"}, 2, false},
    };
    // An empty storage folder would put the data folder at the root.
    bool rootHadSystem = std::filesystem::exists("/system");
    for (const Case& c : cases) {
        std::vector<std::string> args{"--storage", storage};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Desktop desktop = StartDesktop("nonexistent", args);
        ASSERT_GT(desktop.pid, 0);
        std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(WaitForExit(desktop, 10), c.status) << shown;
        const std::string& usage = c.usageOnStdout ? desktop.outText : desktop.errText;
        EXPECT_NE(usage.find("usage: vorlix"), std::string::npos) << shown;
        // Nothing starts: no progress lines, no window attempt.
        EXPECT_FALSE(desktop.outText.starts_with("1\n")) << shown;
        EXPECT_EQ(desktop.errText.find("no display"), std::string::npos) << shown;
    }
    if (!rootHadSystem) {
        EXPECT_FALSE(std::filesystem::exists("/system"));
    }
    std::filesystem::remove_all(storage);
}

// A virtual X display of our own: Xvfb picks a free display number and
// tells it on a pipe.  `name` stays empty when Xvfb cannot be started.
struct VirtualDisplay {
    pid_t pid = -1;
    std::string name;

    VirtualDisplay() {
        int numberPipe[2];
        if (pipe(numberPipe) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(numberPipe[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            std::string fd = std::to_string(numberPipe[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "800x600x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numberPipe[1]);
        std::string number;
        pollfd wait{numberPipe[0], POLLIN, 0};
        auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline && poll(&wait, 1, 100) >= 0) {
            if (!(wait.revents & (POLLIN | POLLHUP))) continue;
            char c;
            if (read(numberPipe[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(numberPipe[0]);
        if (!number.empty()) name = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

// The GL libraries (and Mesa's drivers, from a dri folder) that a process
// has mapped.  SDL itself links libgbm, which loads no driver on its own.
std::vector<std::string> MappedGlLibraries(pid_t pid) {
    static const char* const names[] = {"libGL",     "libEGL",   "libGLX", "libGLES",
                                        "libOpenGL", "libglapi", "libLLVM"};
    std::vector<std::string> found;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string path = line.substr(slash);
        std::string name = path.substr(path.rfind('/') + 1);
        bool gl = path.find("/dri/") != std::string::npos;
        for (const char* prefix : names) gl = gl || name.rfind(prefix, 0) == 0;
        if (gl && std::find(found.begin(), found.end(), path) == found.end()) found.push_back(path);
    }
    return found;
}

class DesktopWindowLibraries : public testing::TestWithParam<const char*> {};

TEST_P(DesktopWindowLibraries, NoGlLibraryIsMapped) {
    const bool x11 = std::string(GetParam()) == "x11";
    VirtualDisplay display;
    if (x11 && display.name.empty())
        GTEST_SKIP() << "no X display: Xvfb (Debian package xvfb) could not be started";
    std::string storage = MakeTempDir();
    Desktop desktop = x11 ? StartDesktop("", {"--storage", storage}, display.name)
                          : StartDesktop(GetParam(), {"--storage", storage});
    ASSERT_GT(desktop.pid, 0);
    ReadOutput(desktop, 20, MenuShown);
    ASSERT_TRUE(MenuShown(desktop.outText))
        << "stdout: " << desktop.outText << "\nstderr: " << desktop.errText;
    // The menu's own refreshes have been shown by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<std::string> gl = MappedGlLibraries(desktop.pid);
    std::ostringstream list;
    for (const std::string& path : gl) list << "\n  " << path;
    EXPECT_TRUE(gl.empty()) << "the window's process maps:" << list.str();
    kill(desktop.pid, SIGTERM);
    EXPECT_EQ(WaitForExit(desktop, 5), 0) << desktop.errText;
    std::filesystem::remove_all(storage);
}

INSTANTIATE_TEST_SUITE_P(Displays, DesktopWindowLibraries, testing::Values("offscreen", "x11"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
