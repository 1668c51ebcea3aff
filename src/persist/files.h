// files.h - the four data files: settings, the saved game, the top-10 table
// and the team win counters.
#pragma once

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
