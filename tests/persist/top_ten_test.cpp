// top_ten_test.cpp - merging the players' win counts into the top-10 table.
#include <cstring>

#include "persist_fixture.h"

namespace {

// Equality covers the computer flag too, so a row with the right name and wins but the wrong kind
// of player fails a test.
struct Row {
    std::string name;
    int isComputer, wins;
    bool operator==(const Row& o) const {
        return name == o.name && isComputer == o.isComputer && wins == o.wins;
    }
};

// GoogleTest finds this function by its argument type and uses it in failure messages, so a row
// reads as "eve 1 3" and not as raw bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name << " " << row.isComputer << " " << row.wins;
}

// Fills the table from `rows`; the rows not given are "-" with 0 wins.
void SetTable(const std::vector<Row>& rows) {
    // All ten rows are written each time, so nothing from an earlier table remains. A list of four
    // rows leaves rows 4 to 9 as dashes.
    for (int k = 0; k < TopTenRows; ++k) {
        Row row = k < static_cast<int>(rows.size()) ? rows[k] : Row{"-", 0, 0};
        StatsEntry& entry = gameState.stats[k];
        std::memset(entry.name, 'x', sizeof entry.name);  // junk after the NUL must not matter
        // The name is passed as an argument and not as the format, and it is cut to fit the buffer
        // with its NUL.
        std::snprintf(entry.name, StatsNameSize, "%s", row.name.c_str());
        entry.isComputer = row.isComputer;
        entry.wins = row.wins;
    }
}

// The length is bounded by the field size, so a name that fills its field without a NUL is still
// read within bounds.
std::vector<Row> Table() {
    std::vector<Row> rows;
    for (const StatsEntry& entry : gameState.stats)
        rows.push_back(
            {std::string(entry.name, strnlen(entry.name, StatsNameSize)), entry.isComputer, entry.wins});
    return rows;
}

// The number of players follows the list, and only that many slots are written. Later slots keep
// what they held, which is why the table test resets the records before each case.
void SetPlayers(const std::vector<Row>& players) {
    gameSettings.players = static_cast<int>(players.size());
    for (size_t i = 0; i < players.size(); ++i) {
        std::snprintf(gameState.playerNames[i], PlayerNameSize, "%s", players[i].name.c_str());
        gameState.tanks[i].isComputer = players[i].isComputer;
        gameState.tanks[i].wins = players[i].wins;
    }
}

// Rows run from most to fewest wins, as the merge expects. The tie at 3 shows where an equal
// result lands, and the 0 at the end shows that a player without wins does not get in.
const std::vector<Row> fiveThreeThreeZero = {{"ann", 0, 5}, {"bob", 0, 3}, {"cid", 1, 3}, {"dan", 0, 0}};

using TopTenTest = PersistTest;

// A player goes in above the first row with fewer wins, unless a row with the same name and wins
// comes first. With 3 wins, eve passes ann, bob and cid and lands above dan, pushing out the last
// dash. The computer flag plays no part in the match: a human cid with 3 wins is taken as the
// listed computer cid.
TEST_F(TopTenTest, MergesResultsAsTheTableRules) {
    const Row dash = {"-", 0, 0};
    struct Case {
        const char* name;
        std::vector<Row> table, players, want;
    } cases[] = {
        {"a new 3-win player goes below the listed 3s",
         fiveThreeThreeZero,
         {{"eve", 1, 3}, {"dan", 0, 0}},
         {{"ann", 0, 5},
          {"bob", 0, 3},
          {"cid", 1, 3},
          {"eve", 1, 3},
          {"dan", 0, 0},
          dash,
          dash,
          dash,
          dash,
          dash}},
        {"a listed name with the same wins stops",
         fiveThreeThreeZero,
         {{"cid", 0, 3}, {"bob", 0, 3}},
         {{"ann", 0, 5}, {"bob", 0, 3}, {"cid", 1, 3}, {"dan", 0, 0}, dash, dash, dash, dash, dash, dash}},
        {"a listed name with more wins gets a second row",
         fiveThreeThreeZero,
         {{"bob", 0, 4}},
         {{"ann", 0, 5},
          {"bob", 0, 4},
          {"bob", 0, 3},
          {"cid", 1, 3},
          {"dan", 0, 0},
          dash,
          dash,
          dash,
          dash,
          dash}},
        {"zero wins never enter a table ending in zero",
         fiveThreeThreeZero,
         {{"zed", 0, 0}, {"yan", 1, 0}},
         {{"ann", 0, 5}, {"bob", 0, 3}, {"cid", 1, 3}, {"dan", 0, 0}, dash, dash, dash, dash, dash, dash}},
        {"players are merged in order, each seeing the rows before",
         fiveThreeThreeZero,
         {{"p1", 0, 6}, {"p2", 1, 6}, {"p1", 0, 6}},
         {{"p1", 0, 6},
          {"p2", 1, 6},
          {"ann", 0, 5},
          {"bob", 0, 3},
          {"cid", 1, 3},
          {"dan", 0, 0},
          dash,
          dash,
          dash,
          dash}},
        {"a result below every row is not listed",
         {{"r0", 0, 9},
          {"r1", 0, 9},
          {"r2", 0, 9},
          {"r3", 0, 9},
          {"r4", 0, 9},
          {"r5", 0, 9},
          {"r6", 0, 9},
          {"r7", 0, 9},
          {"r8", 0, 9},
          {"r9", 0, 9}},
         {{"low", 0, 8}},
         {{"r0", 0, 9},
          {"r1", 0, 9},
          {"r2", 0, 9},
          {"r3", 0, 9},
          {"r4", 0, 9},
          {"r5", 0, 9},
          {"r6", 0, 9},
          {"r7", 0, 9},
          {"r8", 0, 9},
          {"r9", 0, 9}}},
        {"the old row 9 is lost on insert",
         {{"r0", 0, 9},
          {"r1", 0, 8},
          {"r2", 0, 7},
          {"r3", 0, 6},
          {"r4", 0, 5},
          {"r5", 0, 4},
          {"r6", 0, 3},
          {"r7", 0, 2},
          {"r8", 0, 1},
          {"r9", 1, 1}},
         {{"top", 1, 10}},
         {{"top", 1, 10},
          {"r0", 0, 9},
          {"r1", 0, 8},
          {"r2", 0, 7},
          {"r3", 0, 6},
          {"r4", 0, 5},
          {"r5", 0, 4},
          {"r6", 0, 3},
          {"r7", 0, 2},
          {"r8", 0, 1}}},
        {"an eight-character name is copied whole",
         fiveThreeThreeZero,
         {{"ABCDEFGH", 0, 1}},
         {{"ann", 0, 5},
          {"bob", 0, 3},
          {"cid", 1, 3},
          {"ABCDEFGH", 0, 1},
          {"dan", 0, 0},
          dash,
          dash,
          dash,
          dash,
          dash}},
    };
    for (const Case& c : cases) {
        ResetRecords();
        SetTable(c.table);
        SetPlayers(c.players);
        UpdateTopTen();
        // The whole table is compared in order, so a misplaced row, a wrong shift or a lost row
        // all fail under the case's name.
        EXPECT_EQ(Table(), c.want) << c.name;
    }
}

TEST_F(TopTenTest, TheSameResultAgainChangesNothing) {
    SetTable(fiveThreeThreeZero);
    SetPlayers({{"eve", 1, 3}});
    UpdateTopTen();
    std::vector<Row> once = Table();
    // This shows that the first merge did insert a row; without it, two merges that both did
    // nothing would pass.
    EXPECT_EQ(once[3], (Row{"eve", 1, 3}));
    UpdateTopTen();
    EXPECT_EQ(Table(), once);
}

TEST_F(TopTenTest, OnlyTheTanksInTheBattleAreMerged) {
    SetTable(fiveThreeThreeZero);
    SetPlayers({{"in1", 0, 1}, {"in2", 0, 1}, {"out", 0, 7}});
    // The third slot keeps its name and 7 wins but is now outside the battle. If it were merged it
    // would take the top row, ahead of ann with 5.
    gameSettings.players = 2;
    UpdateTopTen();
    for (const Row& row : Table()) EXPECT_NE(row.name, "out");
}

// The default start: eight players with no wins leave the table as it is.
TEST_F(TopTenTest, DefaultPlayersWithoutWinsChangeNothing) {
    gameSettings.players = 8;
    UpdateTopTen();
    std::vector<Row> want;
    // The start-up table has player1 to player8 in rows 0 to 7, and rows 8 and 9 repeat player8.
    // Every row has 0 wins, so no row has fewer than a player without wins.
    for (int k = 0; k < TopTenRows; ++k) want.push_back({"player" + std::to_string(k < 8 ? k + 1 : 8), 0, 0});
    EXPECT_EQ(Table(), want);
}

}  // namespace
