// maths_table.cpp - vorlix-maths-table: writes the browser build's table of
// the GNU C library's roundings (src/platform/exact_maths.h) as a C++
// source.
//
//   vorlix-maths-table OUTPUT
//
// For every call of the game (src/platform/maths_set.h) it compares the
// library's sin, cos, tan, sinf and cosf with the exact ones and writes
// down each argument where they differ, with the library's result, so that
// the browser gives the game the library's results everywhere.  It runs
// again with the tunable that makes the library of an x86-64 desktop use
// the maths of the reader's library.  Exit status 0 when the table is
// written; 1 when it cannot be; 2 for a bad command line.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "platform/maths_set.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorlix-maths-table OUTPUT\n");
        return 2;
    }
    if (!RunWithGenericMaths(argv)) return 1;
    std::vector<LibraryRounding> table;
    ForEachGameMathsCall([&](const char*, MathsFunction function, double argument) {
        const double library = LibraryResult(function, argument);
        if (DoubleBits(library) != DoubleBits(ExactResult(function, argument)))
            table.push_back({function, DoubleBits(argument), DoubleBits(library)});
    });
    std::sort(table.begin(), table.end(), [](const LibraryRounding& a, const LibraryRounding& b) {
        return a.function != b.function ? a.function < b.function : a.argument < b.argument;
    });
    table.erase(std::unique(table.begin(), table.end(),
                            [](const LibraryRounding& a, const LibraryRounding& b) {
                                return a.function == b.function && a.argument == b.argument;
                            }),
                table.end());

    std::FILE* out = std::fopen(argv[1], "w");
    bool written = out != nullptr;
    if (out) {
        std::fprintf(out,
                     "// Written by vorlix-maths-table: the arguments of the game where the GNU C\n"
                     "// library rounds sin, cos, tan, sinf or cosf otherwise than exactly.\n"
                     "#include \"platform/maths_set.h\"\n\n"
                     "const LibraryRounding libraryRoundings[] = {\n");
        for (const LibraryRounding& entry : table)
            std::fprintf(out,
                         "    {MathsFunction(%d), 0x%016" PRIx64 "u, 0x%016" PRIx64 "u},  // %s %a: %a\n",
                         static_cast<int>(entry.function), entry.argument, entry.result,
                         mathsFunctionNames[static_cast<int>(entry.function)], BitsDouble(entry.argument),
                         BitsDouble(entry.result));
        // A table without entries still needs one element to be an array.
        if (table.empty()) std::fprintf(out, "    {MathsFunction(0), 0, 0},\n");
        std::fprintf(out, "};\nconst int libraryRoundingCount = %zu;\n", table.size());
        written = std::ferror(out) == 0;
        if (std::fclose(out) != 0) written = false;
    }
    if (!written) {
        std::fprintf(stderr, "vorlix-maths-table: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    std::printf("vorlix-maths-table: %zu arguments of the game are rounded otherwise by the C library\n",
                table.size());
    return 0;
}
