// files.h - the four data files: settings, the saved game, the top-10 table
// and the team win counters.
#pragma once

#include <cstdio>
#include <string>

#include "platform/platform.h"

// First run: creates the data directory and writes all four files from the
// current state; otherwise reads the settings file.
void PrepareFiles();
void SaveSettings();
void SaveGame();
// Loads the saved game all or nothing.  Returns true when it was loaded.
bool LoadGame();
void LoadStats();
void SaveStats();
// Merges the players' current win counts into the top-10 table.
void UpdateTopTen();

// The data directory as a path of this host.
std::string DataDirectory();
// Replaces `path` with what `writer` writes through ReplaceFileSafely, so
// the old file stays whole until the new one is complete.  When the
// temporary file cannot be created, prints `openError` on stderr; when
// writing, syncing or renaming fails, prints "ERROR writing file".  True
// when `path` was replaced.
bool WriteFileSafely(const std::string& path, FileBodyWriter writer, const char* openError);
