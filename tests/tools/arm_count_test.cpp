// arm_count_test.cpp - the instruction counter of make device-bench on
// small logs written as qemu-arm writes them: the sum over the blocks run,
// the calls of a measured routine from entry to return, the stretches
// between refreshes inside events, the start-up before the first frame,
// and the logs it refuses.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

// The counter is a program of the build machine, built beside the headless
// host in a native build; a cross build has none.
std::string Counter() {
    return (std::filesystem::path(VORLIX_HEADLESS).parent_path() / "vorlix-arm-count").string();
}

struct CountRun {
    int status = -1;
    std::string out, err;
};

CountRun Count(const std::string& log, const std::vector<std::string>& options) {
    const std::string work = MakeTempDir();
    WriteTextFile(work + "/log", log);
    // main at 0x100, Work at 0x200, Refresh at 0x300, Deliver at 0x400 and
    // Loop at 0x500, in nm's addresses; the log's lie 0x40000000 higher.
    WriteTextFile(work + "/symbols",
                  "00000100 00000040 T main\n"
                  "00000200 00000040 T _Z4Workv\n"
                  "00000300 00000040 T _Z7Refreshv\n"
                  "00000400 00000040 T _Z7Deliveriii\n"
                  "00000500 00000040 t _ZN12_GLOBAL__N_14LoopEv\n");
    WriteTextFile(work + "/game", "00000000 T _Z4Workv\n");
    std::string command = ShellQuote(Counter()) + " --symbols " + ShellQuote(work + "/symbols") + " --game " +
                          ShellQuote(work + "/game");
    for (const std::string& option : options) command += " " + ShellQuote(option);
    command += " <" + ShellQuote(work + "/log") + " >" + ShellQuote(work + "/out") + " 2>" +
               ShellQuote(work + "/err");
    const int raw = std::system(command.c_str());
    CountRun run;
    run.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadTextFile(work + "/out");
    run.err = ReadTextFile(work + "/err");
    std::filesystem::remove_all(work);
    return run;
}

// A block as qemu translates it: `count` instructions of 2 bytes from
// `address`, the last one `last` (a call or not).
std::string Translation(unsigned address, int count, const std::string& last = "movs     r0, #1") {
    std::string text = "----------------\nIN: \n";
    for (int i = 0; i < count; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "0x%08x:  %s  %s\n", address + 2 * i, i + 1 < count ? "2001      " : "f000 f8de",
                      i + 1 < count ? "movs     r0, #1" : last.c_str());
        text += line;
    }
    return text + "\n";
}

// A run of the block at `address`.
std::string BlockRun(unsigned address, const char* routine = "") {
    char line[96];
    std::snprintf(line, sizeof line, "Trace 0: 0x7f0000 [00000480/%08x/00000000/00000200] %s\n", address, routine);
    return line;
}

bool Has(const CountRun& run, const std::string& line) { return run.out.find(line + "\n") != std::string::npos; }

class ArmCountTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(Counter())) GTEST_SKIP() << "no counter in a cross build";
    }
};

TEST_F(ArmCountTest, CountsTheInstructionsOfEveryBlockRun) {
    // A block of 3 run four times and one of 5 run twice: 22, whatever
    // comes before main.
    std::string log = Translation(0x3f000000, 7) + BlockRun(0x3f000000) + Translation(0x40000100, 3) + BlockRun(0x40000100, "main");
    log += BlockRun(0x40000100, "main") + Translation(0x40000110, 5) + BlockRun(0x40000110, "main");
    log += BlockRun(0x40000100, "main") + BlockRun(0x40000110, "main") + BlockRun(0x40000100, "main");
    const CountRun run = Count(log, {});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run, "total 29")) << run.out;
}

TEST_F(ArmCountTest, MeasuresEachCallFromEntryToReturn) {
    // main calls Work twice, from blocks ending at 0x40000108 and
    // 0x40000110 (the call is 4 bytes); Work's blocks: 4 the first time,
    // 4 + 2 the second.
    std::string log = Translation(0x40000100, 3, "bl       #0x40000200") + BlockRun(0x40000100, "main");
    log += Translation(0x40000200, 4) + BlockRun(0x40000200, "_Z4Workv");
    log += Translation(0x40000108, 3, "bl       #0x40000200") + BlockRun(0x40000108, "main");
    log += BlockRun(0x40000200, "_Z4Workv") + Translation(0x40000208, 2) + BlockRun(0x40000208, "_Z4Workv");
    log += Translation(0x40000110, 1) + BlockRun(0x40000110, "main");
    const CountRun run = Count(log, {"--measure", "Work"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run, "measure Work calls 2 instructions 4 6")) << run.out;
    EXPECT_TRUE(Has(run, "total 17")) << run.out;
}

TEST_F(ArmCountTest, SplitsTheEventsIntoStretchesAtEveryRefresh) {
    // Start-up: main (3) with a refresh (2) in it, then the loop.  Event 1:
    // 6 in Deliver, a refresh (2), 4 in Work; event 2: 6 in Deliver.
    std::string log = Translation(0x40000100, 3) + BlockRun(0x40000100, "main");
    log += Translation(0x40000300, 2) + BlockRun(0x40000300, "_Z7Refreshv");
    log += Translation(0x40000500, 2, "bl       #0x40000400") + BlockRun(0x40000500, "Loop");
    log += Translation(0x40000400, 6) + BlockRun(0x40000400, "_Z7Deliveriii");
    log += BlockRun(0x40000300, "_Z7Refreshv");
    log += Translation(0x40000200, 4) + BlockRun(0x40000200, "_Z4Workv");
    log += Translation(0x40000506, 3, "bl       #0x40000400") + BlockRun(0x40000506, "Loop");
    log += BlockRun(0x40000400, "_Z7Deliveriii");
    log += Translation(0x4000050e, 1) + BlockRun(0x4000050e, "Loop");
    const CountRun run =
        Count(log, {"--refresh", "Refresh", "--event", "Deliver", "--loop", "(anonymous namespace)::Loop"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The start-up before the first frame: main's 3, all of it the
    // program's; after the frame, the refresh's 2 form a stretch of its
    // own.  The events' stretches: 6, then 2 + 4, then 6.
    EXPECT_TRUE(Has(run, "startup 3 game 0 program 3 libraries 0")) << run.out;
    EXPECT_TRUE(Has(run, "stretches 4 largest 6 event 1 refreshes 2")) << run.out;
    // The loop's own blocks (2, 3 and 1) belong to the host.
    EXPECT_TRUE(Has(run, "events 2 host 6")) << run.out;
}

TEST_F(ArmCountTest, RefusesLogsThatDoNotMakeSense) {
    struct Refused {
        const char* what;
        std::string log;
        std::vector<std::string> options;
        const char* message;
    };
    const Refused cases[] = {
        {"a block run but never translated", BlockRun(0x40000100, "main"), {}, "never translated"},
        {"a run of another block than the one just translated",
         Translation(0x40000100, 2) + BlockRun(0x40000104, "main"), {}, "not of the block just translated"},
        {"a measured routine entered without a call",
         Translation(0x40000100, 2) + BlockRun(0x40000100, "main") + Translation(0x40000200, 2) +
             BlockRun(0x40000200, "_Z4Workv"),
         {"--measure", "Work"}, "without a call"},
        {"a routine that the symbols lack", Translation(0x40000100, 2) + BlockRun(0x40000100, "main"),
         {"--measure", "Missing"}, "no routine Missing"},
        {"a log that never runs main", Translation(0x3f000000, 2) + BlockRun(0x3f000000), {"--measure", "Work"},
         "never runs main"},
        {"an instruction line that cannot be read", "IN: \n0x4000:\n", {}, "cannot read the instruction"},
    };
    for (const Refused& c : cases) {
        const CountRun run = Count(c.log, c.options);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    }
}

}  // namespace
