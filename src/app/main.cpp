// main.cpp - the program entry: start-up in its fixed order, then the main
// menu's event loop.
#include <cstdio>
#include <cstdlib>

#include "app/state_json.h"
#include "core/screens.h"
#include "core/state.h"
#include "persist/files.h"
#include "platform/platform.h"
#include "terrain/terrain.h"

namespace {
void Progress(const char* step) {
    std::puts(step);
    std::fflush(stdout);
}
}  // namespace

int GameMain() {
    std::srand(static_cast<unsigned>(ClockSeconds()));
    SetStateWriter(WriteStateJson);
    Progress("1");
    InitNames();
    Progress("2");
    InitTanks();
    Progress("3");
    GenerateTerrain();
    Progress("4");
    PrepareFiles();
    Progress("5");
    LoadStats();
    Progress("6");
    InkViewMain(MainMenuHandler);
    return 0;
}
