// placeholder
#include "persist/files.h"
void PrepareFiles() {}
void SaveSettings() {}
void SaveGame() {}
bool LoadGame() { return false; }
void LoadStats() {}
void SaveStats() {}
void UpdateTopTen() {}
