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

// Length of the well-formed UTF-8 sequence starting text[0], at most
// `left` bytes long; 0 when the bytes there are not one (a lone
// continuation byte, a sequence cut short, an overlong form, a surrogate or
// a code point above U+10FFFF).
int Utf8SequenceLength(const unsigned char* text, int left) {
    unsigned char c = text[0];
    int length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || length > left) return 0;
    if (length == 1) return 1;
    unsigned long code = c & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (text[i] & 0x3F);
    }
    static const unsigned long least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// A JSON string of the text in a buffer of `size` bytes, up to its NUL.
// Names are cut to their buffers byte by byte, so a multibyte letter may be
// left incomplete: every byte that is not part of well-formed UTF-8 is
// written as U+FFFD, so the JSON is always valid UTF-8.
void WriteString(std::FILE* out, const char* text, int size) {
    int length = 0;
    while (length < size && text[length]) ++length;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    std::fputc('"', out);
    for (int i = 0; i < length;) {
        unsigned char c = bytes[i];
        int sequence = Utf8SequenceLength(bytes + i, length - i);
        if (sequence == 0) {
            std::fputs("\xEF\xBF\xBD", out);  // U+FFFD
            ++i;
        } else if (c == '"' || c == '\\') {
            std::fprintf(out, "\\%c", c);
            ++i;
        } else if (c < 0x20) {
            std::fprintf(out, "\\u%04x", c);
            ++i;
        } else {
            std::fwrite(bytes + i, 1, static_cast<size_t>(sequence), out);
            i += sequence;
        }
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
