// state_json.h - the game's records as one JSON object, for the headless
// host's "state" command and for bug reports.
#pragma once

#include <cstdio>

#include "platform/platform.h"

// Writes the records and the name of `handler` to `out`.
void WriteStateJson(std::FILE* out, EventHandler handler);
// The name of a screen handler ("MainMenuHandler"), or "" when unknown.
const char* HandlerName(EventHandler handler);
