// state_json.cpp - writes the global records as JSON: the installed
// handler's name, the settings, every integer of the game state, the names,
// the top-10 table, the tanks, the height line and the bonus crates.
#include "app/state_json.h"

#include "core/record_fields.h"
#include "core/screens.h"
#include "core/state.h"

namespace {

struct NamedHandler {
    EventHandler handler;
    const char* name;
};

const NamedHandler handlers[] = {
    {MainMenuHandler, "MainMenuHandler"},   {SettingsHandler, "SettingsHandler"},
    {SetupHandler, "SetupHandler"},         {NameEntryHandler, "NameEntryHandler"},
    {PauseHandler, "PauseHandler"},         {StatsHandler, "StatsHandler"},
    {StoryHandler, "StoryHandler"},         {BattleHandler, "BattleHandler"},
    {RoundOverHandler, "RoundOverHandler"}, {ComputersDialogHandler, "ComputersDialogHandler"},
    {ShopHandler, "ShopHandler"},
};

void WriteString(std::FILE* out, const char* text, int size) {
    std::fputc('"', out);
    for (int i = 0; i < size && text[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\')
            std::fprintf(out, "\\%c", c);
        else if (c < 0x20)
            std::fprintf(out, "\\u%04x", c);
        else
            std::fputc(c, out);
    }
    std::fputc('"', out);
}

struct IntField {
    const char* name;
    const std::int32_t* value;
};

void WriteFields(std::FILE* out, const IntField* fields, int count) {
    std::fputc('{', out);
    for (int i = 0; i < count; ++i)
        std::fprintf(out, "%s\"%s\": %d", i ? ", " : "", fields[i].name, static_cast<int>(*fields[i].value));
    std::fputc('}', out);
}

void WriteSettings(std::FILE* out) {
    std::fputc('{', out);
    for (int i = 0; i < SettingCount; ++i)
        std::fprintf(out, "%s\"%s\": %d", i ? ", " : "", settingFields[i].name,
                     static_cast<int>(gameSettings.*settingFields[i].field));
    std::fputc('}', out);
}

void WriteGameIntegers(std::FILE* out) {
    const GameState& g = gameState;
    const IntField fields[] = {
        {"windForce", &g.windForce},
        {"compWins", &g.compWins},
        {"humanWins", &g.humanWins},
        {"nameLength", &g.nameLength},
        {"touchArrows", &g.touchArrows},
        {"pointerDownX", &g.pointerDownX},
        {"pointerDownY", &g.pointerDownY},
        {"pointerX", &g.pointerX},
        {"pointerY", &g.pointerY},
        {"newRound", &g.newRound},
        {"battleActive", &g.battleActive},
        {"pauseOpen", &g.pauseOpen},
        {"resumePlayer", &g.resumePlayer},
        {"resumeMode", &g.resumeMode},
        {"askWatchComputers", &g.askWatchComputers},
        {"computersDialogOpen", &g.computersDialogOpen},
        {"dialogSel", &g.dialogSel},
        {"shopOpen", &g.shopOpen},
        {"shopStart", &g.shopStart},
        {"shopSel", &g.shopSel},
        {"shopBuyer", &g.shopBuyer},
        {"currentPlayer", &g.currentPlayer},
        {"selectedWeapon", &g.selectedWeapon},
        {"controlMode", &g.controlMode},
        {"nameEditTarget", &g.nameEditTarget},
        {"mainMenuSel", &g.mainMenuSel},
        {"mainMenuPrev", &g.mainMenuPrev},
        {"settingsSel", &g.settingsSel},
        {"setupSel", &g.setupSel},
        {"setupPrev", &g.setupPrev},
        {"keyCol", &g.keyCol},
        {"keyRow", &g.keyRow},
        {"keyPrevCol", &g.keyPrevCol},
        {"keyPrevRow", &g.keyPrevRow},
        {"pauseSel", &g.pauseSel},
        {"storyPage", &g.storyPage},
    };
    WriteFields(out, fields, sizeof fields / sizeof fields[0]);
}

// The tank's fields in record order, the ammo counts as one array.
void WriteTank(std::FILE* out, const Tank& t) {
    std::fputc('{', out);
    for (int i = 0; i < TankFieldCount; ++i) {
        bool ammo = IsAmmoField(i);
        if (!ammo || i == TankAmmoFirstField)
            std::fprintf(out, "%s\"%s\": %s", i ? ", " : "", TankFieldName(i), ammo ? "[" : "");
        std::fprintf(out, "%s%d", ammo && i > TankAmmoFirstField ? ", " : "",
                     static_cast<int>(TankField(t, i)));
        if (i == TankAmmoLastField) std::fputc(']', out);
    }
    std::fputc('}', out);
}

}  // namespace

const char* HandlerName(EventHandler handler) {
    for (const NamedHandler& h : handlers)
        if (h.handler == handler) return h.name;
    return "";
}

void WriteStateJson(std::FILE* out, EventHandler handler) {
    std::fprintf(out, "{\"handler\": ");
    WriteString(out, HandlerName(handler), 64);
    std::fprintf(out, ",\n\"settings\": ");
    WriteSettings(out);
    std::fprintf(out, ",\n\"state\": ");
    WriteGameIntegers(out);
    std::fprintf(out, ",\n\"playerNames\": [");
    for (int i = 0; i < MaxPlayers; ++i) {
        if (i) std::fprintf(out, ", ");
        WriteString(out, gameState.playerNames[i], PlayerNameSize);
    }
    std::fprintf(out, "],\n\"stats\": [");
    for (int i = 0; i < TopTenRows; ++i) {
        const StatsEntry& e = gameState.stats[i];
        std::fprintf(out, "%s{\"name\": ", i ? ", " : "");
        WriteString(out, e.name, StatsNameSize);
        std::fprintf(out, ", \"isComputer\": %d, \"wins\": %d}", e.isComputer, e.wins);
    }
    std::fprintf(out, "],\n\"tanks\": [");
    for (int i = 0; i < MaxPlayers; ++i) {
        if (i) std::fprintf(out, ",\n  ");
        WriteTank(out, gameState.tanks[i]);
    }
    std::fprintf(out, "],\n\"surfaceY\": [");
    for (int c = 0; c < TerrainColumns; ++c) std::fprintf(out, "%s%d", c ? ", " : "", gameState.surfaceY[c]);
    std::fprintf(out, "],\n\"bonusCrates\": [");
    for (int i = 0; i < BonusCrateSlots; ++i)
        std::fprintf(out, "%s{\"x\": %d, \"y\": %d}", i ? ", " : "", gameState.bonusCrates[i].x,
                     gameState.bonusCrates[i].y);
    std::fprintf(out, "]}\n");
}
