// arm_count.cpp - counts the ARM instructions that a program executes under
// qemu-arm, from the emulator's log of the blocks it translates and runs:
//
//   qemu-arm -d in_asm,exec,nochain -D /dev/fd/3 PROGRAM ARGS... 3>&1 >/dev/null |
//       vorlix-arm-count --symbols NM-FILE [options]
//
// qemu writes every block of guest code it translates ("IN:", then one line
// per instruction) and, with chaining between blocks turned off, a "Trace"
// line for every run of a block, so that every block run is logged.  A
// block's instructions all execute once it is entered (a user-mode guest
// leaves a block early only by a fault, which ends the program), so the
// count of the run is the sum, over the Trace lines, of the instructions of
// the block run.  A block is known by its program counter, flags and
// compile flags; one translated again replaces the old entry.
//
// Named routines (looked up in the output of `nm -S` for the program) mark
// the run.  qemu loads a position-independent program where it likes, so
// the first block of `main` fixes the offset between nm's addresses and
// the log's.  A routine is entered when a block at its first address runs;
// a call returns when the block at the return address runs, the address
// after the call instruction that ended the block before the entry.
//
//   --refresh NAME   every call of NAME (the host's refresh routine) ends a
//                    stretch; a refresh is a call that a player sees
//   --event NAME     the calls of NAME (the host's delivery of one event)
//                    hold the game's work after start-up; between them
//                    the host reads its script and writes its files, which
//                    belongs to no stretch
//   --loop NAME      the first call of NAME (the host's event loop) ends
//                    the start-up
//   --measure NAME   counts the instructions of every call of NAME,
//                    including what it calls (any number of these)
//   --game FILE      names of the game's own routines (nm of the game's
//                    library): the start-up is split into the game's
//                    routines, the rest of the program and the libraries
//   --profile N      the N routines with most instructions in the largest
//                    stretch and in each measured routine
//
// Output, one fact a line: "total N", "startup N game G program P
// libraries L" (the start-up before the first refresh), "stretches N
// largest L event E refreshes R", "events N host H", "measure NAME calls C
// instructions I1 I2 ..." and the profile lines "  ROUTINE N".  Exit status
// 0, 1 when the log or the marks do not make sense, 2 for a bad command
// line.
#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

typedef std::uint64_t Count;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "vorlix-arm-count: %s\n", message.c_str());
    std::exit(1);
}

// --- The log --------------------------------------------------------------

// A block: what the Trace line names it by, and what its translation held.
struct BlockKey {
    std::uint32_t pc, flags, cflags, base;
    bool operator==(const BlockKey&) const = default;
};
struct BlockKeyHash {
    size_t operator()(const BlockKey& k) const {
        return (std::uint64_t{k.pc} * 0x9E3779B97F4A7C15ULL) ^ (std::uint64_t{k.flags} << 32) ^ k.cflags ^
               (std::uint64_t{k.base} << 17);
    }
};
struct Block {
    std::uint32_t instructions = 0;
    std::uint32_t end = 0;  // the address after its last instruction
    bool endsInCall = false;
    int routine = -1;  // index into the routine names, from the Trace line
};

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool ParseHex(std::string_view text, std::uint32_t& value) {
    if (text.empty() || text.size() > 8) return false;
    value = 0;
    for (char c : text) {
        if (!IsHex(c)) return false;
        value = value * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return true;
}

// bl and blx, with or without a condition and a width: "bl", "blx",
// "bl.w", "blne", "blxeq".  "ble", "bls" and "blt" are branches on a
// condition, not calls.
bool IsCall(std::string_view mnemonic) {
    const size_t dot = mnemonic.find('.');
    if (dot != std::string_view::npos) mnemonic = mnemonic.substr(0, dot);
    if (mnemonic.substr(0, 2) != "bl") return false;
    std::string_view condition = mnemonic.substr(2);
    if (!condition.empty() && condition[0] == 'x') condition = condition.substr(1);
    if (condition.empty()) return true;
    static const char* const conditions[] = {"eq", "ne", "cs", "hs", "cc", "lo", "mi", "pl", "vs",
                                             "vc", "hi", "ls", "ge", "lt", "gt", "le", "al"};
    for (const char* c : conditions)
        if (condition == c) return true;
    return false;
}

// One instruction line of a translation: "0xADDRESS:  BYTES  MNEMONIC ...",
// the bytes in groups of hex digits parted by single spaces, the mnemonic
// after two or more.
bool ParseInstruction(std::string_view line, std::uint32_t& address, std::uint32_t& length, bool& call) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !ParseHex(line.substr(2, colon - 2), address)) return false;
    size_t i = colon + 1;
    while (i < line.size() && line[i] == ' ') ++i;
    size_t digits = 0;
    for (;;) {
        const size_t start = i;
        while (i < line.size() && IsHex(line[i])) ++i;
        digits += i - start;
        if (i + 1 < line.size() && line[i] == ' ' && line[i + 1] != ' ') {
            ++i;
            continue;
        }
        break;
    }
    if (digits == 0 || digits % 2 != 0) return false;
    length = static_cast<std::uint32_t>(digits / 2);
    while (i < line.size() && line[i] == ' ') ++i;
    call = IsCall(line.substr(i, line.find(' ', i) - i));
    return true;
}

// "Trace 0: 0xHOST [BASE/PC/FLAGS/CFLAGS] ROUTINE"
bool ParseTrace(std::string_view line, BlockKey& key, std::string_view& routine) {
    const size_t open = line.find('['), close = line.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return false;
    std::uint32_t fields[4];
    size_t at = open + 1;
    for (int f = 0; f < 4; ++f) {
        const size_t stop = f < 3 ? line.find('/', at) : close;
        if (stop == std::string_view::npos || stop > close || !ParseHex(line.substr(at, stop - at), fields[f]))
            return false;
        at = stop + 1;
    }
    key = {fields[1], fields[2], fields[3], fields[0]};
    routine = close + 2 <= line.size() ? line.substr(close + 2) : std::string_view();
    return true;
}

// --- Routines ---------------------------------------------------------------

std::string Demangled(const std::string& name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : name;
}

// The name a routine is asked for by: its demangled name up to the
// parameter list, or the whole name.
std::string PlainName(const std::string& name) {
    const std::string full = Demangled(name);
    static const std::string anonymous = "(anonymous namespace)";
    size_t paren = full.find('(');
    while (paren != std::string::npos && full.compare(paren, anonymous.size(), anonymous) == 0)
        paren = full.find('(', paren + anonymous.size());
    return paren == std::string::npos ? full : full.substr(0, paren);
}

// Addresses of the named routines, from `nm -S` lines "VALUE [SIZE] TYPE NAME".
std::unordered_map<std::string, std::uint32_t> ReadSymbols(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail("cannot read " + path);
    std::unordered_map<std::string, std::uint32_t> addresses;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.size() < 3) continue;
        const std::string& type = w[w.size() - 2];
        if (type != "T" && type != "t" && type != "W" && type != "w") continue;
        std::uint32_t value;
        if (!ParseHex(w[0], value)) continue;
        addresses.emplace(w.back(), value & ~1u);  // a Thumb routine's address has bit 0 set
    }
    return addresses;
}

std::uint32_t AddressOf(const std::unordered_map<std::string, std::uint32_t>& symbols, const std::string& asked) {
    const std::uint32_t none = 0xFFFFFFFF;
    std::uint32_t found = none;
    for (const auto& [name, address] : symbols)
        if (name == asked || PlainName(name) == asked) {
            if (found != none && found != address) Fail("more than one routine is called " + asked);
            found = address;
        }
    if (found == none) Fail("no routine " + asked + " in the symbols");
    return found;
}

// --- The count --------------------------------------------------------------

enum class Mark { None, Refresh, Event, Loop, Measure };

struct Marked {
    Mark mark;
    std::string name;
    std::uint32_t address;  // nm's, before the offset is known
    int measure = -1;       // index into the measured routines
};

// A call now running: the mark it belongs to, where it returns, and the
// count when it began.
struct OpenCall {
    const Marked* marked;
    std::uint32_t returnAddress;
    Count start;
};

struct Measured {
    std::string name;
    std::vector<Count> calls;
    std::unordered_map<int, Count> profile;  // of all calls together
};

struct Options {
    std::string symbols, game;
    std::vector<std::pair<Mark, std::string>> marks;
    int profile = 0;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: vorlix-arm-count [--symbols NM-FILE] [--refresh NAME] [--event NAME] [--loop NAME]\n"
                 "                        [--measure NAME]... [--game FILE] [--profile N] < QEMU-LOG\n");
    return 2;
}

struct RoutineTable {
    std::unordered_map<std::string, int> index;
    std::vector<std::string> names;
    int Of(std::string_view name) {
        auto it = index.find(std::string(name));
        if (it != index.end()) return it->second;
        const int id = static_cast<int>(names.size());
        names.emplace_back(name);
        index.emplace(std::string(name), id);
        return id;
    }
};

void PrintProfile(const std::unordered_map<int, Count>& profile, const RoutineTable& routines, int top) {
    std::vector<std::pair<Count, int>> rows;
    for (const auto& [routine, count] : profile) rows.push_back({count, routine});
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (int i = 0; i < top && i < static_cast<int>(rows.size()); ++i) {
        const std::string& name = routines.names[rows[i].second];
        std::printf("  %-60s %llu\n", name.empty() ? "(a library)" : Demangled(name).substr(0, 60).c_str(),
                    static_cast<unsigned long long>(rows[i].first));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--symbols") options.symbols = value;
        else if (arg == "--game") options.game = value;
        else if (arg == "--refresh") options.marks.push_back({Mark::Refresh, value});
        else if (arg == "--event") options.marks.push_back({Mark::Event, value});
        else if (arg == "--loop") options.marks.push_back({Mark::Loop, value});
        else if (arg == "--measure") options.marks.push_back({Mark::Measure, value});
        else if (arg == "--profile") options.profile = std::atoi(value.c_str());
        else return Usage();
    }
    if (!options.marks.empty() && options.symbols.empty()) return Usage();

    std::vector<Marked> marked;
    std::vector<Measured> measured;
    std::uint32_t mainAddress = 0;
    if (!options.symbols.empty()) {
        const auto symbols = ReadSymbols(options.symbols);
        mainAddress = AddressOf(symbols, "main");
        for (const auto& [mark, name] : options.marks) {
            Marked m{mark, name, AddressOf(symbols, name)};
            if (mark == Mark::Measure) {
                m.measure = static_cast<int>(measured.size());
                measured.push_back({name, {}, {}});
            }
            marked.push_back(m);
        }
    }
    std::unordered_set<std::string> gameRoutines;
    if (!options.game.empty()) {
        std::ifstream in(options.game);
        if (!in) Fail("cannot read " + options.game);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;) w.push_back(word);
            if (w.size() >= 2 && (w[w.size() - 2] == "T" || w[w.size() - 2] == "t" || w[w.size() - 2] == "W"))
                gameRoutines.insert(w.back());
        }
    }

    // Marked routines by their address in the log, once `main` has run.
    bool offsetKnown = marked.empty();
    std::unordered_map<std::uint32_t, const Marked*> entries;

    RoutineTable routines;
    std::vector<char> isGame;  // by routine index: 1 game, 0 program, 2 library
    auto KindOf = [&](int routine) {
        while (static_cast<int>(isGame.size()) <= routine) {
            const std::string& name = routines.names[isGame.size()];
            isGame.push_back(name.empty() ? 2 : gameRoutines.count(name) ? 1 : 0);
        }
        return isGame[routine];
    };

    std::unordered_map<BlockKey, Block, BlockKeyHash> blocks;
    Count total = 0;
    // The translation just read, waiting for its first run.
    bool pending = false;
    std::uint32_t pendingPc = 0;
    Block pendingBlock;
    bool inBlock = false;
    const Block* previous = nullptr;

    std::vector<OpenCall> open;
    bool startUp = true, firstFrameShown = false;
    Count startUpCount = 0, startUpBy[3] = {0, 0, 0}, startUpPhase = 0;
    int events = 0, refreshes = 0, eventDepth = 0;
    Count stretchStart = 0, largest = 0, inEvents = 0, eventStart = 0;
    int largestEvent = -1, stretches = 0;
    bool stretchOpen = true;  // the start-up is the first stretch
    std::unordered_map<int, Count> stretchProfile, largestProfile, startUpProfile;
    const bool profiling = options.profile > 0;

    auto CloseStretch = [&]() {
        if (!stretchOpen) return;
        const Count length = total - stretchStart;
        if (startUp && !firstFrameShown) {
            startUpCount = length;
            if (profiling) startUpProfile = stretchProfile;
        } else if (length > 0) {
            ++stretches;
            if (length > largest) {
                largest = length;
                largestEvent = events;
                if (profiling) largestProfile = stretchProfile;
            }
        }
        stretchProfile.clear();
        stretchOpen = false;
    };

    static char buffer[1 << 20];
    size_t filled = 0, at = 0;
    bool eof = false;
    auto NextLine = [&](std::string_view& out) -> bool {
        for (;;) {
            const char* start = buffer + at;
            const char* newline = static_cast<const char*>(std::memchr(start, '\n', filled - at));
            if (newline) {
                out = std::string_view(start, static_cast<size_t>(newline - start));
                at = static_cast<size_t>(newline - buffer) + 1;
                return true;
            }
            if (eof) {
                if (at < filled) {
                    out = std::string_view(start, filled - at);
                    at = filled;
                    return true;
                }
                return false;
            }
            std::memmove(buffer, start, filled - at);
            filled -= at;
            at = 0;
            if (filled == sizeof buffer) Fail("a log line is too long");
            const size_t got = std::fread(buffer + filled, 1, sizeof buffer - filled, stdin);
            if (got == 0) eof = true;
            filled += got;
        }
    };

    std::string_view text;
    long long lineNumber = 0;
    while (NextLine(text)) {
        ++lineNumber;
        if (text.size() > 2 && text[0] == '0' && text[1] == 'x') {
            if (!inBlock) Fail("line " + std::to_string(lineNumber) + ": an instruction outside a translation");
            std::uint32_t address, length;
            bool call;
            if (!ParseInstruction(text, address, length, call))
                Fail("line " + std::to_string(lineNumber) + ": cannot read the instruction");
            if (pendingBlock.instructions == 0) pendingPc = address;
            ++pendingBlock.instructions;
            pendingBlock.end = address + length;
            pendingBlock.endsInCall = call;
            continue;
        }
        if (text.substr(0, 3) == "IN:") {
            inBlock = true;
            pending = true;
            pendingBlock = Block{};
            continue;
        }
        if (text.substr(0, 6) != "Trace ") {
            inBlock = false;  // the end of a translation, or the emulator's own words
            continue;
        }
        inBlock = false;
        BlockKey key;
        std::string_view routineName;
        if (!ParseTrace(text, key, routineName)) Fail("line " + std::to_string(lineNumber) + ": cannot read the run");
        Block* block;
        if (pending) {
            if (pendingBlock.instructions == 0 || pendingPc != key.pc)
                Fail("line " + std::to_string(lineNumber) + ": a run that is not of the block just translated");
            pendingBlock.routine = routines.Of(routineName);
            block = &(blocks[key] = pendingBlock);
            pending = false;
        } else {
            auto it = blocks.find(key);
            if (it == blocks.end()) Fail("line " + std::to_string(lineNumber) + ": a run of a block never translated");
            block = &it->second;
        }

        if (!offsetKnown && routines.names[block->routine] == "main") {
            const std::uint32_t offset = key.pc - mainAddress;
            for (const Marked& m : marked) entries[m.address + offset] = &m;
            offsetKnown = true;
        }
        // A call returns when the block at its return address runs.
        while (!open.empty() && open.back().returnAddress == key.pc) {
            const OpenCall call = open.back();
            open.pop_back();
            if (call.marked->mark == Mark::Measure) {
                measured[call.marked->measure].calls.push_back(total - call.start);
            } else if (call.marked->mark == Mark::Event && --eventDepth == 0) {
                inEvents += total - eventStart;
                CloseStretch();
            }
        }
        if (!entries.empty()) {
            auto hit = entries.find(key.pc);
            if (hit != entries.end()) {
                const Marked& m = *hit->second;
                if (m.mark == Mark::Refresh) {
                    CloseStretch();
                    ++refreshes;
                    if (startUp) firstFrameShown = true;
                    stretchStart = total;
                    stretchOpen = startUp || eventDepth > 0;
                } else if (m.mark == Mark::Loop) {
                    if (startUp) {
                        CloseStretch();
                        startUp = false;
                        startUpPhase = total;
                    }
                } else {
                    if (!previous || !previous->endsInCall)
                        Fail(m.name + " is entered without a call, at line " + std::to_string(lineNumber));
                    open.push_back({&m, previous->end, total});
                    if (m.mark == Mark::Event && eventDepth++ == 0) {
                        ++events;
                        eventStart = total;
                        stretchStart = total;
                        stretchOpen = true;
                    }
                }
            }
        }

        total += block->instructions;
        if (startUp && !firstFrameShown) startUpBy[static_cast<int>(KindOf(block->routine))] += block->instructions;
        if (profiling) {
            if (stretchOpen) stretchProfile[block->routine] += block->instructions;
            for (const OpenCall& call : open)
                if (call.marked->mark == Mark::Measure)
                    measured[call.marked->measure].profile[block->routine] += block->instructions;
        }
        previous = block;
    }
    if (!offsetKnown) Fail("the log never runs main");
    if (startUp) {
        CloseStretch();
        startUpPhase = total;
    }
    if (!startUp && stretchOpen && eventDepth == 0) stretchOpen = false;

    std::printf("total %llu\n", static_cast<unsigned long long>(total));
    bool marksStretches = false;
    for (const Marked& m : marked) marksStretches = marksStretches || m.mark == Mark::Refresh;
    if (marksStretches) {
        std::printf("startup %llu game %llu program %llu libraries %llu\n",
                    static_cast<unsigned long long>(startUpCount), static_cast<unsigned long long>(startUpBy[1]),
                    static_cast<unsigned long long>(startUpBy[0]), static_cast<unsigned long long>(startUpBy[2]));
        if (profiling) PrintProfile(startUpProfile, routines, options.profile);
        std::printf("stretches %d largest %llu event %d refreshes %d\n", stretches,
                    static_cast<unsigned long long>(largest), largestEvent, refreshes);
        std::printf("events %d host %llu\n", events, static_cast<unsigned long long>(total - inEvents - startUpPhase));
        if (profiling) PrintProfile(largestProfile, routines, options.profile);
    }
    for (const Measured& m : measured) {
        std::printf("measure %s calls %zu instructions", m.name.c_str(), m.calls.size());
        for (Count c : m.calls) std::printf(" %llu", static_cast<unsigned long long>(c));
        std::printf("\n");
        if (profiling) PrintProfile(m.profile, routines, options.profile);
    }
    return 0;
}
