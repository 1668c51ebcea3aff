// save_test.cpp - the saved game: its round trip, and saves that end early,
// hold an over-long name or a value the game cannot write, which are
// rejected as a whole.
#include <cstring>
#include <sstream>

#include "persist_fixture.h"

namespace {

// Token positions in the save file.
enum { PlayersToken = 0, WindToken, OrientationToken, TeamsToken, ResumePlayerToken, ResumeModeToken };
// The file opens with six single values, then one height for each of 800 columns. Column 0 is
// token 6 and column 799 is token 805, just before the first tank's name at 806.
int HeightToken(int column) { return 6 + column; }
// Field 0..21 of tank 0..7 (its name is field -1).
int TankToken(int tank, int field) { return 806 + 23 * tank + 1 + field; }
// The jump from 1 to 14 leaves tokens 1 to 13 for the ammo counts, so AmmoField + 12 is the last
// of them. From AngleField on the fields are one token each and must keep the order of the file.
// WinsField is 21, which for tank 7 gives 806 + 161 + 1 + 21 = 989, the last token of the save.
enum {
    IsComputerField = 0,
    AmmoField = 1,
    AngleField = 14,
    PowerField,
    HealthField,
    XField,
    YField,
    DestroyedField,
    MoneyField,
    WinsField
};

// Splitting on white space drops the original spacing, so a test that cares about it has to
// compare the text itself.
std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

// Each token is followed by one space, the last one too, because that is how the game writes a
// save. An empty list gives an empty text, which serves as the empty file.
std::string Join(const std::vector<std::string>& tokens) {
    std::string text;
    for (const std::string& token : tokens) text += token + " ";
    return text;
}

// Everything a load may change, and the neighbours it must not, copied for
// comparison.
struct Snapshot {
    GameSettings settings;
    std::int32_t windForce, resumePlayer, resumeMode, compWins;
    SurfaceY surfaceY;
    char names[MaxPlayers][PlayerNameSize];
    Tank tanks[MaxPlayers];
    StatsEntry stats[TopTenRows];

    // The names go through strncpy because it fills the rest of the buffer with zeros. Without
    // that, leftovers after the NUL would make equal names differ in the byte comparison.
    static Snapshot Take() {
        Snapshot s;
        s.settings = gameSettings;
        s.windForce = gameState.windForce;
        s.resumePlayer = gameState.resumePlayer;
        s.resumeMode = gameState.resumeMode;
        s.compWins = gameState.compWins;
        std::memcpy(s.surfaceY, gameState.surfaceY, sizeof s.surfaceY);
        // Names compare as texts: what follows the NUL does not matter.
        for (int i = 0; i < MaxPlayers; ++i)
            std::strncpy(s.names[i], gameState.playerNames[i], PlayerNameSize);
        std::memcpy(s.tanks, gameState.tanks, sizeof s.tanks);
        std::memcpy(s.stats, gameState.stats, sizeof s.stats);
        return s;
    }
    // This compares raw bytes, so Take must fill each field. A field added above but not copied
    // there would hold indeterminate bytes and make the result meaningless.
    bool operator==(const Snapshot& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};

class SaveTest : public PersistTest {
  protected:
    // The base call comes first because it creates the temporary folder and passes it to
    // SetStorageRoot. WriteFile needs the data folder to exist, since an ofstream creates no
    // folders.
    void SetUp() override {
        PersistTest::SetUp();
        MakeDataDir();
    }

    // A game in progress with a value in every saved field.
    static void PlayedState() {
        // Three players is also what the broken saves rely on: a resume player of 4 is rejected
        // there only because it exceeds this count.
        gameSettings.players = 3;
        gameSettings.orientation = 1;
        gameSettings.commandBattles = 1;
        gameSettings.windKoef = 0;
        gameState.windForce = -777;
        gameState.resumePlayer = 3;
        gameState.resumeMode = 2;
        // The remainder is 0 to 544, so the heights stay within the accepted 55 to 599. Columns 0
        // and 1 get 55 and 62, the two heights at the end of the prefix checked in the round trip.
        for (int c = 0; c < TerrainColumns; ++c) gameState.surfaceY[c] = 55 + (c * 7) % 545;
        for (int i = 0; i < MaxPlayers; ++i) {
            Tank& t = gameState.tanks[i];
            // Tank 0 gets a name of eight letters, the longest a load accepts. That text has no
            // conversion, so the number passed with it is ignored; the others become p11, p22 and
            // so on up to p77.
            std::snprintf(gameState.playerNames[i], PlayerNameSize, i == 0 ? "Abcdefgh" : "p%d", i * 11);
            t.isComputer = i % 2;
            // Slot 0 must be -1, as a load rejects other values there. The other slots differ by
            // tank and weapon, up to 8 * 12 = 96, so values read into the wrong slot show up.
            for (int w = 0; w < WeaponCount; ++w) t.ammo[w] = w == 0 ? -1 : (i + 1) * w;
            // From here tank 0 sits on a limit in most fields: angle 180, power 990, health 0, x
            // 799, y 599, money 9999. Higher tanks step away from those limits but stay in range.
            t.angle = 180 - i;
            t.power = 990 - i * 100;
            t.health = i * 12;
            t.x = 799 - i;
            t.y = 599 - i * 3;
            t.destroyed = i == 2;
            t.money = 9999 - i;
            t.wins = i * 1000;
            t.hasMoved = 1;
        }
    }
};

TEST_F(SaveTest, SaveThenLoadRestoresTheSavedFields) {
    PlayedState();
    SaveGame();
    std::string save = Read("vorlix.sav");
    // 6 leading values, 800 heights and 8 tanks of 23 tokens make 990. All eight tanks are saved
    // although only three play.
    EXPECT_EQ(Tokens(save).size(), 990u);
    // Equality here proves that the file holds nothing but tokens with one space after each, so
    // the other tests may rebuild saves with Join.
    EXPECT_EQ(Join(Tokens(save)), save);
    EXPECT_EQ(save.substr(0, 21), "3 -777 1 1 3 2 55 62 ");
    Snapshot saved = Snapshot::Take();

    ResetRecords();
    gameSettings.windKoef = 0;  // not in the save: left as it is
    // This flag is not saved either. Setting it to what PlayedState used lets the whole tanks be
    // compared below.
    for (Tank& t : gameState.tanks) t.hasMoved = 1;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadGame());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Snapshot::Take() == saved);
    EXPECT_STREQ(gameState.playerNames[0], "Abcdefgh");
    EXPECT_EQ(gameState.tanks[7].wins, 7000);
}

TEST_F(SaveTest, LoadKeepsWhatTheSaveDoesNotHold) {
    PlayedState();
    SaveGame();
    ResetRecords();
    // These values are set after the save was written, so a load that touched them would be
    // noticed.
    gameSettings.difficulty = 3;
    gameSettings.bonusFlag = 0;
    gameState.compWins = 5;
    gameState.humanWins = 6;
    // The flag was 1 for every tank when the game was saved. Now only tank 4 has it, so tank 4
    // staying 1 and tank 3 staying 0 shows that the load neither clears nor sets it.
    gameState.tanks[4].hasMoved = 1;
    gameState.stats[0].wins = 9;
    ASSERT_TRUE(LoadGame());
    EXPECT_EQ(gameSettings.difficulty, 3);
    EXPECT_EQ(gameSettings.bonusFlag, 0);
    EXPECT_EQ(gameState.compWins, 5);
    EXPECT_EQ(gameState.humanWins, 6);
    EXPECT_EQ(gameState.tanks[4].hasMoved, 1);
    EXPECT_EQ(gameState.tanks[3].hasMoved, 0);
    EXPECT_EQ(gameState.stats[0].wins, 9);
}

// The least and the most the game can write are all accepted.
TEST_F(SaveTest, ValuesAtTheEdgesOfTheirRangesLoad) {
    // PlayedState already covers the opposite limits through tank 0, such as angle 180 and power
    // 990, so the table mostly needs the other ends.
    PlayedState();
    SaveGame();
    std::vector<std::string> tokens = Tokens(Read("vorlix.sav"));
    struct Edge {
        int token;
        const char* value;
    } edges[] = {
        {PlayersToken, "8"},
        {ResumePlayerToken, "8"},
        {HeightToken(0), "55"},
        {HeightToken(799), "599"},
        {TankToken(0, AmmoField + 5), "-1"},
        {TankToken(1, AngleField), "0"},
        {TankToken(1, PowerField), "10"},
        {TankToken(1, HealthField), "100"},
        {TankToken(1, XField), "0"},
        {TankToken(1, YField), "0"},
        {TankToken(1, MoneyField), "0"},
        {TankToken(1, WinsField), "2147483647"},
        {WindToken, "-2147483648"},
    };
    // All edges go into one save. Players and resume player must rise to 8 together, because a
    // resume player above the number of players is rejected.
    for (const Edge& e : edges) tokens[e.token] = e.value;
    WriteFile("vorlix.sav", Join(tokens));
    ASSERT_TRUE(LoadGame());
    EXPECT_EQ(gameSettings.players, 8);
    EXPECT_EQ(gameState.resumePlayer, 8);
    EXPECT_EQ(gameState.surfaceY[799], 599);
    EXPECT_EQ(gameState.tanks[0].ammo[5], -1);
    EXPECT_EQ(gameState.tanks[1].wins, 2147483647);
    EXPECT_EQ(gameState.windForce, -2147483648);
}

// Every way a save can be broken leaves memory as it was.
TEST_F(SaveTest, BrokenSavesChangeNothing) {
    PlayedState();
    SaveGame();
    // Each case below spoils a copy of this valid save in one place, so a rejection can only come
    // from that defect.
    const std::vector<std::string> good = Tokens(Read("vorlix.sav"));
    struct Case {
        const char* name;
        int token;  // -1: the text is cut instead
        std::string value;
        size_t keepTokens;
    } cases[] = {
        {"ends one token early", -1, "", 989},
        {"ends in the surface", -1, "", 400},
        {"empty file", -1, "", 0},
        {"ends after a name", -1, "", 807},
        {"name of nine characters", TankToken(2, -1), "abcdefghi", 0},
        {"name far over its buffer", TankToken(7, -1), std::string(200, 'n'), 0},
        {"players 1", PlayersToken, "1", 0},
        {"players 9", PlayersToken, "9", 0},
        {"resume player 0", ResumePlayerToken, "0", 0},
        {"resume player above players", ResumePlayerToken, "4", 0},
        {"wind beyond 32 bits", WindToken, "99999999999", 0},
        {"word for a number", ResumeModeToken, "two", 0},
        {"height 54", HeightToken(10), "54", 0},
        {"height 600", HeightToken(799), "600", 0},
        {"is computer 2", TankToken(5, IsComputerField), "2", 0},
        {"ammo -2", TankToken(1, AmmoField + 12), "-2", 0},
        {"gun 0", TankToken(0, AmmoField), "0", 0},
        {"gun 5", TankToken(3, AmmoField), "5", 0},
        {"gun 999", TankToken(7, AmmoField), "999", 0},
        {"gun -2", TankToken(2, AmmoField), "-2", 0},
        {"angle 181", TankToken(0, AngleField), "181", 0},
        {"angle -1", TankToken(0, AngleField), "-1", 0},
        {"power 9", TankToken(3, PowerField), "9", 0},
        {"power 991", TankToken(3, PowerField), "991", 0},
        {"health -1", TankToken(4, HealthField), "-1", 0},
        {"health 101", TankToken(4, HealthField), "101", 0},
        {"x 800", TankToken(6, XField), "800", 0},
        {"y 600", TankToken(6, YField), "600", 0},
        {"destroyed 2", TankToken(7, DestroyedField), "2", 0},
        {"money 10000", TankToken(7, MoneyField), "10000", 0},
        {"money -1", TankToken(7, MoneyField), "-1", 0},
        {"wins -1", TankToken(7, WinsField), "-1", 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> tokens = good;
        // A negative token means a cut: 807 tokens, for instance, keep the 6 leading values, 800
        // heights and the first tank's name.
        if (c.token < 0)
            tokens.resize(c.keepTokens);
        else if (c.value.empty())
            tokens.erase(tokens.begin() + c.token);
        else
            tokens[c.token] = c.value;
        WriteFile("vorlix.sav", Join(tokens));
        // Memory goes back to the start-up state, which differs from the saved game, so even a
        // partly applied load would show. In the last case only token 989 is bad, so the load must
        // check everything before it changes anything.
        ResetRecords();
        Snapshot before = Snapshot::Take();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(LoadGame()) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR reading file") << c.name;
        EXPECT_TRUE(Snapshot::Take() == before) << c.name;
    }
}

// Orientation and the team flag take whatever the settings file holds, so a
// game saved with an odd value there loads again, with the value as it was.
TEST_F(SaveTest, OddSettingsFromTheSettingsFileSurviveASave) {
    // The lowest int is written as a subtraction because 2147483648 alone does not fit in an int.
    const struct {
        int orientation, teams;
    } cases[] = {{3, 0}, {0, 2}, {-1, -5}, {2147483647, -2147483647 - 1}, {1, 1}};
    for (const auto& c : cases) {
        ResetRecords();
        WriteFile("vorlix.ini", "IMMEDIATETRAECTORY 0\nIMMEDIATEDROP 1\nREFLECTWALLS 1\nORIENTATION " +
                                    std::to_string(c.orientation) +
                                    "\nBONUSFLAG 1\nWINDKOEF 1\nTRANSPARENTSIDEWALLS 0\nCOMMANDBATTLES " +
                                    std::to_string(c.teams) + "\nDIFFICUILTY 1\nPLAYERS 2\n");
        PrepareFiles();
        // This makes sure the odd value really arrived from the settings file; otherwise the round
        // trip below would prove nothing.
        ASSERT_EQ(gameSettings.orientation, c.orientation);
        ASSERT_EQ(gameSettings.commandBattles, c.teams);
        SaveGame();
        // The reset wipes the odd values from memory, so the ones found after the load must come
        // from the save.
        ResetRecords();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(LoadGame()) << c.orientation << " " << c.teams;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(gameSettings.orientation, c.orientation);
        EXPECT_EQ(gameSettings.commandBattles, c.teams);
    }
}

}  // namespace
