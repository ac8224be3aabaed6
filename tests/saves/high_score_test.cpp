// The hall of fame: places in the table, the score of a campaign, and the "high.scr" file read and written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ScopedEnv.h"
#include "SavesFixture.h"
#include "saves/HighScores.h"

// Fixture for the hall of fame. A test fills player 0's dossier with Finish(), AddHighScore()
// places it in gHighScores and writes the file, and LoadHighScores() reads the file back. Table,
// dossiers and file are shared by the tests, so they are cleared before each one.
struct HighScores : SavedGames {
    void SetUp() override {
        SavedGames::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked before going on.
        if (HasFatalFailure()) return;
        std::filesystem::remove(File());
        std::memset(gHighScores, 0, sizeof gHighScores);
        std::memset(gDossiers, 0, sizeof gDossiers);
        // AddHighScore() copies this nation into the entry it makes; a test below expects the 8.
        gScenario.players[0].nations[0] = 8;
    }
    void TearDown() override {
        // The file goes first, while File() still resolves to the folder the test used; after
        // InitDataFolders() below it would name another one.
        std::filesystem::remove(File());
        std::memset(gHighScores, 0, sizeof gHighScores);
        SavedGames::TearDown();
        PlatSetProgramFolder(game->path);
        InitDataFolders();
    }
    // The path is worked out anew on each call, so it follows the writable folder when a test
    // moves it.
    static std::string File() {
        char path[260];
        MakeWritablePath("high.scr", path);
        return PlatResolvePath(path);
    }
    // Player 0 finishes a campaign with these counts of brilliant victories, victories, minor victories, losses.
    static void Finish(const char* name, int brilliant, int victory, int minor, int lost) {
        // Clearing the whole dossier keeps the name, counts and country of an earlier Finish() out
        // of this one.
        std::memset(&gDossiers[0], 0, sizeof(Dossier));
        std::snprintf(gDossiers[0].commanderName, sizeof gDossiers[0].commanderName, "%s", name);
        gDossiers[0].resultCounts[0] = int16_t(brilliant);
        gDossiers[0].resultCounts[1] = int16_t(victory);
        gDossiers[0].resultCounts[2] = int16_t(minor);
        gDossiers[0].resultCounts[3] = int16_t(lost);
    }
    // Gives one token per place in table order, "name:score " or "- " when unused. Each token ends
    // in a space, so the expected strings do too.
    static std::string Names() {
        std::string out;
        for (const HighScoreEntry& e : gHighScores)
            out += e.used ? std::string(e.dossier.commanderName) + ":" + std::to_string(e.score) + " " : "- ";
        return out;
    }
    // Takes the table's raw bytes, the same form the file has, so a comparison covers unused
    // entries and every field.
    static std::string Table(const HighScoreEntry* t) {
        return std::string(reinterpret_cast<const char*>(t), kHighScoreFileSize);
    }
};

// The four counts weigh 300, 200, 100 and 0, and the sum is divided by the number of battles in
// whole numbers. A campaign without battles scores 0 instead of dividing by zero.
TEST_F(HighScores, ACampaignScoresItsAverageGradeAndTakesItsRankText) {
    struct Case {
        int counts[4];
        int score, rank;
    } cases[] = {
        {{2, 1, 0, 1}, 200, 353},  // (600 + 200) / 4
        {{3, 0, 0, 0}, 300, 354}, {{0, 0, 0, 4}, 0, 352},   {{0, 0, 0, 0}, 0, 352},
        {{1, 0, 1, 1}, 133, 352},  // 400 / 3, rounded down
        {{1, 1, 1, 1}, 150, 352}, {{3, 1, 0, 0}, 275, 354}, {{1, 2, 1, 0}, 200, 353},
    };
    for (const Case& c : cases) {
        Finish("Test", c.counts[0], c.counts[1], c.counts[2], c.counts[3]);
        const int score = ComputeCampaignScore();
        EXPECT_EQ(score, c.score) << c.counts[0] << c.counts[1] << c.counts[2] << c.counts[3];
        EXPECT_EQ(HighScoreRankText(score), c.rank) << score;
    }
    // The rank's borders.
    EXPECT_EQ(HighScoreRankText(175), 352);
    // Scores up to 175 take text 352, those from 176 to 225 take 353 and higher ones 354.
    EXPECT_EQ(HighScoreRankText(176), 353);
    EXPECT_EQ(HighScoreRankText(225), 353);
    EXPECT_EQ(HighScoreRankText(226), 354);
}

TEST_F(HighScores, EntriesGoInScoreOrderAnEqualScoreAfterTheOneThere) {
    Finish("Anna", 1, 1, 0, 0);  // 250
    // The result is the place counted from 0, or -1 when the score does not enter the table.
    EXPECT_EQ(AddHighScore(), 0);
    Finish("Bert", 0, 0, 1, 1);  // 50
    EXPECT_EQ(AddHighScore(), 1);
    Finish("Cora", 1, 0, 0, 0);  // 300
    EXPECT_EQ(AddHighScore(), 0);
    Finish("Dan", 0, 2, 0, 0);  // 200
    EXPECT_EQ(AddHighScore(), 2);
    EXPECT_EQ(Names(), "Cora:300 Anna:250 Dan:200 Bert:50 - ");
    // Equal to the third entry's score: fourth.
    Finish("Eve", 1, 0, 1, 0);  // 200
    EXPECT_EQ(AddHighScore(), 3);
    EXPECT_EQ(Names(), "Cora:300 Anna:250 Dan:200 Eve:200 Bert:50 ");
    // A full table: a better score pushes the fifth out.
    Finish("Finn", 0, 1, 1, 0);  // 150
    EXPECT_EQ(AddHighScore(), 4);
    EXPECT_EQ(Names(), "Cora:300 Anna:250 Dan:200 Eve:200 Finn:150 ");
    // Each entry keeps the commander's dossier with the scenario's nation, and the file holds the table.
    EXPECT_EQ(+gHighScores[2].dossier.resultCounts[1], 2);
    // Finish() left the country at 0, so the 8 comes from the scenario. The plus makes it an int,
    // which prints as a number and not as a character.
    EXPECT_EQ(+gHighScores[2].dossier.commanderCountry, 8);
    const std::string written = Table(gHighScores);
    EXPECT_EQ(Get(File()), written);
    // With the memory cleared, the table compared below can only have come from the file.
    std::memset(gHighScores, 0, sizeof gHighScores);
    ASSERT_TRUE(LoadHighScores());
    EXPECT_EQ(Table(gHighScores), written);
    ASSERT_NE(GetHallOfFameDossier(4), nullptr);
    EXPECT_STREQ(GetHallOfFameDossier(4)->commanderName, "Finn");
}

TEST_F(HighScores, AScoreBelowAFullTableEntersNothingAndLeavesTheFileAlone) {
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int i = 0; i < 5; i++) {
        Finish(names[i], 1, 0, 0, 0);  // 300 each: every one goes after the ones before
        AddHighScore();
    }
    EXPECT_EQ(Names(), "A:300 B:300 C:300 D:300 E:300 ");
    // The file as another run left it: a write now would show.
    HighScoreEntry other[kHighScoreCount];
    std::memcpy(other, gHighScores, sizeof other);
    // Only the first name differs from the table in memory, so a write by a refused AddHighScore()
    // would put "A" back and be seen.
    std::snprintf(other[0].dossier.commanderName, 50, "%s", "Other");
    ::Put(File(), Table(other));
    Finish("Late", 1, 0, 0, 0);  // equal to the fifth: stays behind it, out of the table
    EXPECT_EQ(AddHighScore(), -1);
    Finish("Low", 0, 0, 0, 1);
    EXPECT_EQ(AddHighScore(), -1);
    EXPECT_EQ(Names(), "A:300 B:300 C:300 D:300 E:300 ");
    EXPECT_EQ(Get(File()), Table(other));
}

TEST_F(HighScores, AnEntryWithoutAKnownNationGetsItBackFromTheLeaderNames) {
    // Leader names: German from 0, Russian from 100, British from 200, American from 300.
    char*(&names)[kTextSlots] = gTextAreas[TEXT_LEADERS].slots;
    // One slot each from the Russian, British and American ranges.
    const int ixs[] = {150, 201, 420};
    for (int i : ixs) {
        // The slots own strings from malloc, so the old one is freed before strdup() replaces it.
        std::free(names[i]);
        names[i] = strdup(i == 150 ? "P. Orlov" : i == 201 ? "H. Marsh" : "J. Tanner");
    }
    const std::string russian = names[150], british = names[201];
    std::string american = names[420];
    HighScoreEntry t[kHighScoreCount] = {};
    auto set = [&](int i, std::string name, int nation) {
        t[i].used = 1;
        std::snprintf(t[i].dossier.commanderName, 50, "%s", name.c_str());
        t[i].dossier.commanderCountry = uint8_t(nation);
        // Gives 300, 290, 280, 270 and 260, within the 0 to 300 that the load accepts.
        t[i].score = int16_t(300 - 10 * i);
    };
    for (char& c : american) c = char(std::toupper(static_cast<unsigned char>(c)));  // names match in any case
    set(0, russian, 0);
    set(1, american, 0);
    set(2, british, 99);
    set(3, russian, 23);  // a known nation stays
    set(4, "Nobody Known", 0);
    ::Put(File(), Table(t));
    ASSERT_TRUE(LoadHighScores());
    // "P. Orlov" stands in slot 150, between 100 and 199, so nation 0 becomes the Russian 20.
    EXPECT_EQ(+gHighScores[0].dossier.commanderCountry, 20);
    EXPECT_EQ(+gHighScores[1].dossier.commanderCountry, 10);
    // Nation 99 is not a known one, so it is looked up just as 0 is; slot 201 gives 23.
    EXPECT_EQ(+gHighScores[2].dossier.commanderCountry, 23);
    EXPECT_EQ(+gHighScores[3].dossier.commanderCountry, 23);
    // A name that no leader has leaves the nation at 0 and does not make the load fail.
    EXPECT_EQ(+gHighScores[4].dossier.commanderCountry, 0);
    for (int i : ixs) {
        std::free(names[i]);
        // A null slot keeps later code from reading or freeing the string again.
        names[i] = nullptr;
    }
}

TEST_F(HighScores, ADamagedFileIsRefusedAndTheNextWriteReplacesIt) {
    HighScoreEntry good[kHighScoreCount] = {};
    good[0].used = 1;
    std::snprintf(good[0].dossier.commanderName, 50, "%s", "Sound");
    good[0].score = 250;
    const std::string sound = Table(good);
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Applies one change to a fresh copy of the sound table, so each case has a single fault.
    auto damaged = [&](void (*change)(HighScoreEntry*)) {
        HighScoreEntry t[kHighScoreCount];
        std::memcpy(t, good, sizeof t);
        change(t);
        return Table(t);
    };
    const Case cases[] = {
        {"empty", ""},
        {"short", sound.substr(0, kHighScoreFileSize - 1)},
        {"long", sound + '\0'},
        {"used byte 2", damaged([](HighScoreEntry* t) { t[3].used = 2; })},
        {"unterminated name", damaged([](HighScoreEntry* t) { std::memset(t[0].dossier.commanderName, 'x', 50); })},
        {"score above 300", damaged([](HighScoreEntry* t) { t[0].score = 301; })},
        {"negative score", damaged([](HighScoreEntry* t) { t[0].score = -1; })},
    };
    for (const Case& c : cases) {
        // A table of an earlier load must not survive a refused one.
        std::memcpy(gHighScores, good, sizeof good);
        ::Put(File(), c.bytes);
        EXPECT_FALSE(LoadHighScores()) << c.what;
        // A refused load empties the table in memory, although the sound one stood there just
        // before.
        EXPECT_EQ(Table(gHighScores), std::string(kHighScoreFileSize, '\0')) << c.what;
        // The load itself leaves the bad file as it is; only the next write replaces it.
        EXPECT_EQ(Get(File()), c.bytes) << c.what;
        Finish("Next", 0, 1, 0, 0);
        // Place 0 also shows the table was empty: a leftover "Sound" with 250 would have put this
        // 200 at place 1.
        EXPECT_EQ(AddHighScore(), 0) << c.what;
        EXPECT_EQ(Get(File()).size(), size_t(kHighScoreFileSize)) << c.what;
        ASSERT_TRUE(LoadHighScores()) << c.what;
        EXPECT_EQ(Names(), "Next:200 - - - - ") << c.what;
    }
    // Without a file the table is empty too.
    std::filesystem::remove(File());
    EXPECT_FALSE(LoadHighScores());
    // A place that is not in use gives null, so callers have to check before they read the
    // dossier.
    EXPECT_EQ(GetHallOfFameDossier(0), nullptr);
}

// Until the user has a table, the load falls back to the one beside the program, while writes go
// to the user's folder.
TEST_F(HighScores, AnInstalledGameReadsTheShippedTableAndWritesItsOwn) {
    TempDir program, home;
    ASSERT_EQ(chmod(program.path.c_str(), 0755), 0);
    HighScoreEntry shipped[kHighScoreCount] = {};
    shipped[0].used = 1;
    std::snprintf(shipped[0].dossier.commanderName, 50, "%s", "Shipped");
    shipped[0].dossier.commanderCountry = 10;
    shipped[0].score = 225;
    ::Put(program / "high.scr", Table(shipped));
    // The shipped file has to be in place before the folder loses its write permission.
    ASSERT_EQ(chmod(program.path.c_str(), 0555), 0);
    ScopedEnv data("XDG_DATA_HOME", home / "data");
    ScopedEnv config("XDG_CONFIG_HOME", home / "config");
    PlatSetProgramFolder(program.path);
    ASSERT_TRUE(InitDataFolders());
    // If File() still named the shipped table, the write and the removal below would hit that one.
    ASSERT_NE(File(), program / "high.scr");
    ASSERT_TRUE(LoadHighScores());
    EXPECT_EQ(Names(), "Shipped:225 - - - - ");
    Finish("Mine", 1, 0, 0, 0);
    EXPECT_EQ(AddHighScore(), 0);
    // The shipped bytes are unchanged, so the new entry went elsewhere.
    EXPECT_EQ(Get(program / "high.scr"), Table(shipped));
    // Once the user's own table exists, it is the one read.
    std::memset(gHighScores, 0, sizeof gHighScores);
    ASSERT_TRUE(LoadHighScores());
    // The user's table starts from the shipped entries: 300 goes in above the 225 that was loaded.
    EXPECT_EQ(Names(), "Mine:300 Shipped:225 - - - ");
    std::filesystem::remove(File());
    chmod(program.path.c_str(), 0755);
}
