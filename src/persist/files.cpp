// files.cpp - the four data files in the data directory: the settings, one
// saved game, the top-10 table and the team win counters.  All are plain
// text written with formatted output and read back by position.  Every file
// is written through the platform's safe replacement (a fresh temporary
// file, synced and renamed over the old one), so a failed write never
// leaves half a file behind.
#include "persist/files.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/record_fields.h"
#include "core/state.h"
#include "platform/platform.h"

namespace {

const char* const settingsName = GameDataFileNames[SettingsFile];
const char* const saveName = GameDataFileNames[SaveFile];
const char* const topTenName = GameDataFileNames[TopTenFile];
const char* const winCountersName = GameDataFileNames[WinCountersFile];

const char openError[] = "ERROR opening file";
const char topTenOpenError[] = "ERROR opening vorlix.personal";
const char winCountersOpenError[] = "ERROR opening vorlix.comand";
const char readError[] = "ERROR reading file";
const char writeError[] = "ERROR writing file";

// Keys are read into one scratch buffer and ignored; the width keeps a long
// key inside it.
enum { KeyBufferSize = 64 };
#define KEY "%63s"

// Save-file tokens: the name buffer is larger than a player name so that a
// name that does not fit is seen and rejected instead of cut.
enum { NameTokenSize = 32, LongestName = PlayerNameSize - 2 };
#define NAME_TOKEN "%31s"

static_assert(StatsNameSize == 12, "the top-10 reader's width is 11");

void Report(const char* text) { std::fputs(text, stderr); }

std::string FilePath(const char* name) { return DataDirectory() + "/" + name; }

// The values the game itself can give each saved tank field.  The "Gun" is
// the one weapon without limit, always -1: a save without it would leave a
// tank with nothing to fire.
struct Range {
    long long low, high;
};
Range TankFieldRange(int index) {
    if (index == 0) return {0, 1};
    if (index == TankAmmoFirstField) return {-1, -1};
    if (index <= WeaponCount) return {-1, INT32_MAX};
    switch (index - WeaponCount) {
        case 1: return {0, 180};
        case 2: return {10, 990};
        case 3: return {0, 100};
        case 4: return {0, ScreenWidth - 1};
        case 5: return {0, ScreenHeight - 1};
        case 6: return {0, 1};
        case 7: return {0, 9999};
        default: return {0, INT32_MAX};
    }
}

bool Within(long long value, Range range) { return value >= range.low && value <= range.high; }

// --- Writers ----------------------------------------------------------------

bool WriteSettings(std::FILE* file) {
    for (const SettingField& setting : settingFields)
        if (std::fprintf(file, "%s %i\n", setting.fileKey, gameSettings.*setting.field) < 0) return false;
    return true;
}

// 990 tokens, each followed by one space: six numbers, 800 surface heights,
// then for every tank its name and fields 0..21.
bool WriteSave(std::FILE* file) {
    const std::int32_t header[] = {gameSettings.players,     gameState.windForce,
                                   gameSettings.orientation, gameSettings.commandBattles,
                                   gameState.resumePlayer,   gameState.resumeMode};
    for (std::int32_t value : header)
        if (std::fprintf(file, "%i ", value) < 0) return false;
    for (std::int32_t height : gameState.surfaceY)
        if (std::fprintf(file, "%i ", height) < 0) return false;
    for (int i = 0; i < MaxPlayers; ++i) {
        if (std::fprintf(file, "%.*s ", PlayerNameSize - 1, gameState.playerNames[i]) < 0) return false;
        for (int field = 0; field < TankSavedFieldCount; ++field)
            if (std::fprintf(file, "%i ", TankField(gameState.tanks[i], field)) < 0) return false;
    }
    return true;
}

bool WriteTopTen(std::FILE* file) {
    for (const StatsEntry& e : gameState.stats) {
        int written = std::fprintf(file, "%.*s %i %i\n", StatsNameSize - 1, e.name, e.isComputer, e.wins);
        if (written < 0) return false;
    }
    return true;
}

bool WriteWinCounters(std::FILE* file) {
    return std::fprintf(file, "%s %i\n", "COMPWINS", gameState.compWins) >= 0 &&
           std::fprintf(file, "%s %i\n", "HUMANWINS", gameState.humanWins) >= 0;
}

// --- Readers ----------------------------------------------------------------

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value < low ? low : value > high ? high : value;
}

// Reads the ten numbers by position, whatever the keys say.  A file that
// ends early keeps the fields it did not reach.  The two options that index
// records are pulled back into range, and so is the wind factor: the
// settings screen sets it to 0 or 1 only, and a hand-edited 10 or more
// makes winds so strong that a computer's aim takes seconds, and watched
// computers, whose shells the wind blows across the field, fight on for
// minutes inside one event with the game frozen.  Any other value is read
// as the nearer of 0 and 1, and written back so.
void ReadSettings() {
    std::FILE* file = std::fopen(FilePath(settingsName).c_str(), "r");
    if (!file) {
        Report(openError);
        return;
    }
    // One key and one number after another, as one conversion of ten
    // "%s %i" pairs would read them: the first that fails ends the reading.
    GameSettings& s = gameSettings;
    char key[KeyBufferSize];
    for (const SettingField& setting : settingFields)
        if (std::fscanf(file, KEY " %i", key, &(s.*setting.field)) != 2) break;
    std::fclose(file);
    s.players = Clamp(s.players, 2, MaxPlayers);
    s.difficulty = Clamp(s.difficulty, 1, 3);
    s.windKoef = Clamp(s.windKoef, 0, 1);
}

// A saved game parsed but not yet taken over.
struct SavedGame {
    std::int32_t players, windForce, orientation, commandBattles, resumePlayer, resumeMode;
    SurfaceY surfaceY;
    char names[MaxPlayers][PlayerNameSize];
    Tank tanks[MaxPlayers];
};

// One number token within `range`; false when the file ends, the token is
// not a number or the value is out of range.
bool ReadNumber(std::FILE* file, Range range, std::int32_t& value) {
    long long read = 0;
    if (std::fscanf(file, "%lli", &read) != 1 || !Within(read, range)) return false;
    value = static_cast<std::int32_t>(read);
    return true;
}

// One name token of 1..8 characters.
bool ReadName(std::FILE* file, char (&name)[PlayerNameSize]) {
    char token[NameTokenSize];
    if (std::fscanf(file, NAME_TOKEN, token) != 1) return false;
    size_t length = std::strlen(token);
    if (length < 1 || length > LongestName) return false;
    std::memset(name, 0, sizeof name);
    std::memcpy(name, token, length);
    return true;
}

// Orientation and the team flag are settings the settings file may hold in
// any value; a game saved with such a value must load again, so any value
// is taken here too.
bool ParseSave(std::FILE* file, SavedGame& save) {
    const Range any = {INT32_MIN, INT32_MAX};
    if (!ReadNumber(file, {2, MaxPlayers}, save.players) || !ReadNumber(file, any, save.windForce) ||
        !ReadNumber(file, any, save.orientation) || !ReadNumber(file, any, save.commandBattles) ||
        !ReadNumber(file, {1, save.players}, save.resumePlayer) || !ReadNumber(file, any, save.resumeMode))
        return false;
    for (std::int32_t& height : save.surfaceY)
        if (!ReadNumber(file, {FieldTop, ScreenHeight - 1}, height)) return false;
    for (int i = 0; i < MaxPlayers; ++i) {
        if (!ReadName(file, save.names[i])) return false;
        for (int field = 0; field < TankSavedFieldCount; ++field)
            if (!ReadNumber(file, TankFieldRange(field), TankField(save.tanks[i], field))) return false;
    }
    return true;
}

// A top-10 name that reads as empty (its first byte is a NUL) could not be
// written back as a token: the row would shift every later one.  It becomes
// the default name of its row, as InitNames gives it.
void KeepNameWritable(StatsEntry& entry, int row) {
    if (entry.name[0] == '\0') SetDefaultStatsName(entry, row);
}

}  // namespace

std::string DataDirectory() { return HostPath(GameDataFolder); }

bool WriteFileSafely(const std::string& path, FileBodyWriter writer, const char* openText) {
    switch (ReplaceFileSafely(path, writer)) {
        case FileReplaced: return true;
        case FileNotCreated: Report(openText); return false;
        default: Report(writeError); return false;
    }
}

void PrepareFiles() {
    std::error_code error;
    // Mode 0777 under the process umask, as any program creates a folder.
    bool created = std::filesystem::create_directory(DataDirectory(), error);
    if (created && !error) {
        WriteFileSafely(FilePath(settingsName), WriteSettings, openError);
        WriteFileSafely(FilePath(saveName), WriteSave, openError);
        WriteFileSafely(FilePath(winCountersName), WriteWinCounters, winCountersOpenError);
        WriteFileSafely(FilePath(topTenName), WriteTopTen, topTenOpenError);
        return;
    }
    ReadSettings();
}

void SaveSettings() { WriteFileSafely(FilePath(settingsName), WriteSettings, openError); }

void SaveGame() { WriteFileSafely(FilePath(saveName), WriteSave, openError); }

bool LoadGame() {
    std::FILE* file = std::fopen(FilePath(saveName).c_str(), "r");
    if (!file) {
        Report(openError);
        return false;
    }
    SavedGame save{};
    bool parsed = ParseSave(file, save);
    std::fclose(file);
    if (!parsed) {
        Report(readError);
        return false;
    }
    gameSettings.players = save.players;
    gameSettings.orientation = save.orientation;
    gameSettings.commandBattles = save.commandBattles;
    gameState.windForce = save.windForce;
    gameState.resumePlayer = save.resumePlayer;
    gameState.resumeMode = save.resumeMode;
    std::memcpy(gameState.surfaceY, save.surfaceY, sizeof save.surfaceY);
    std::memcpy(gameState.playerNames, save.names, sizeof save.names);
    for (int i = 0; i < MaxPlayers; ++i) {
        Tank& tank = gameState.tanks[i];
        std::int32_t hasMoved = tank.hasMoved;
        tank = save.tanks[i];
        tank.hasMoved = hasMoved;
    }
    return true;
}

// The top-10 table, then the win counters; each by position, and a file
// that ends early keeps the rows and counters it did not reach.
void LoadStats() {
    char key[KeyBufferSize];
    if (std::FILE* file = std::fopen(FilePath(topTenName).c_str(), "r")) {
        for (int row = 0; row < TopTenRows; ++row) {
            StatsEntry& entry = gameState.stats[row];
            int read = std::fscanf(file, "%11s %i %i", entry.name, &entry.isComputer, &entry.wins);
            if (read >= 1) KeepNameWritable(entry, row);
            if (read != 3) break;
        }
        std::fclose(file);
    } else {
        Report(openError);
    }
    if (std::FILE* file = std::fopen(FilePath(winCountersName).c_str(), "r")) {
        if (std::fscanf(file, KEY " %i", key, &gameState.compWins) == 2)
            std::fscanf(file, KEY " %i", key, &gameState.humanWins);
        std::fclose(file);
    } else {
        Report(openError);
    }
}

void SaveStats() {
    WriteFileSafely(FilePath(topTenName), WriteTopTen, topTenOpenError);
    WriteFileSafely(FilePath(winCountersName), WriteWinCounters, winCountersOpenError);
}
