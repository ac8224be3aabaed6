// A battle saved and loaded is the battle it was: in memory, through a file, with its dice, names, bridges and
// replay; a write that fails leaves the old file whole; scenario files are never written or read as saved games.
#include "SavesFixture.h"

#include <filesystem>

namespace {
// The string is built from the vector's range, not from a terminated pointer, so zero bytes in a
// binary file count in comparisons.
std::string FileBytes(const char* path) {
    std::vector<uint8_t> b;
    PlatReadWholeFile(PlatResolvePath(path), b);
    return std::string(b.begin(), b.end());
}
}  // namespace

TEST_F(SavedGames, AGameSavedAndLoadedIsItselfAndRollsTheSameDice) {
    StartMidBattle();
    // A fatal ASSERT inside a helper returns only from that helper. Without this check the test
    // would run on with a battle half set up.
    ASSERT_FALSE(HasFatalFailure());
    // What the computer player has counted so far goes on in the loaded game, in this program or another.
    const int16_t idle[22] = {0, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    std::memcpy(gIdleUnitCounts, idle, sizeof idle);
    const std::vector<uint8_t> image = SaveImage();
    const Picture before = GamePicture();
    // Copied by value, because starting another battle reuses the unit table the pointer leads
    // into.
    const UnitRecord named = *FirstUnit(0);
    const int activePlayer = gActivePlayer, activeUnit = gActiveUnit;

    // Another battle in between: everything the file holds must come back from the file.
    Start("coast");
    ASSERT_FALSE(HasFatalFailure());
    // If the second battle looked like the first, the comparison after loading would prove
    // nothing.
    ASSERT_NE(Difference(GamePicture(), before), "");
    // Cleared so that the 3, 1 and 7 found later can only have come from the image.
    std::memset(gIdleUnitCounts, 0, sizeof gIdleUnitCounts);
    std::string why;
    ASSERT_TRUE(LoadGameImage(image.data(), image.size(), SaveFlags{}, nullptr, &why)) << why;
    EXPECT_SAME_GAME(GamePicture(), before);
    EXPECT_EQ(std::memcmp(gIdleUnitCounts, idle, sizeof idle), 0);
    EXPECT_STREQ(GetUnitName(GetUnit(named.player, named.slot)), "Iron Fist");
    EXPECT_EQ(gActivePlayer, activePlayer);
    EXPECT_EQ(gActiveUnit, activeUnit);
    // Saving the loaded game writes the same file.
    EXPECT_EQ(SaveImage(), image);
    // The dice go on from where the saved game left them.
    const std::vector<uint8_t> again = SaveImage();
    // These are drawn after the image is taken, so loading it must wind the generator back to give
    // the same three. Braced initialisers run left to right, which makes next[0] the first draw.
    const int next[3] = {DrawRandom(), DrawRandom(), DrawRandom()};
    ASSERT_TRUE(LoadGameImage(again.data(), again.size(), SaveFlags{}));
    EXPECT_EQ(DrawRandom(), next[0]);
    EXPECT_EQ(DrawRandom(), next[1]);
    EXPECT_EQ(DrawRandom(), next[2]);
}

TEST_F(SavedGames, StringSlotsNamesAndTheLocalSeatComeBackAsSaved) {
    StartMidBattle();
    ASSERT_FALSE(HasFatalFailure());
    char** scenario = gTextAreas[TEXT_SCENARIO].slots;
    // Emptied first, so that the entries counted and compared below are just the three put in
    // here.
    for (int i = 0; i < kTextSlots; i++) {
        std::free(scenario[i]);
        scenario[i] = nullptr;
    }
    for (int i : {0, 1, 5}) {
        scenario[i] = static_cast<char*>(std::calloc(16, 1));
        std::snprintf(scenario[i], 16, "string %d", i);
    }
    // A private name of no characters is kept as an entry of length 0 and loads as an empty slot.
    const int empty = AllocTextSlot(TEXT_UNITNAMES, 21);
    ASSERT_GE(empty, 0);
    // With no computer seat, loading must give 255. The local seat is set to 0 before the load so
    // that the 255 cannot be a leftover.
    for (PlayerSlot& s : gPlayerSlots) s.computer = 0;
    const std::vector<uint8_t> twoHumans = SaveImage();
    uint16_t count = 0;
    // The first string area starts right after the fixed part with a 16-bit entry count. Only
    // filled slots are written, so strings 0, 1 and 5 give 3.
    std::memcpy(&count, twoHumans.data() + kSaveFixedSize, 2);
    EXPECT_EQ(count, 3);
    gLocalPlayer = 0;
    ASSERT_TRUE(LoadGameImage(twoHumans.data(), twoHumans.size(), SaveFlags{}));
    // The gaps matter as much as the strings: slots 2 to 4 and 6 to 9 must stay null, so entries
    // return to their own index and are not packed together.
    for (int i = 0; i < 10; i++) {
        SCOPED_TRACE(i);
        if (i == 0 || i == 1 || i == 5)
            EXPECT_STREQ(scenario[i], ("string " + std::to_string(i)).c_str());
        else
            EXPECT_EQ(scenario[i], nullptr);
    }
    EXPECT_EQ(gTextAreas[TEXT_UNITNAMES].slots[empty], nullptr);
    EXPECT_EQ(gLocalPlayer, 255) << "two people at this machine";
    // Seat 0 goes to the computer, which leaves seat 1 as the only human one. The local seat is
    // still 255 here, so the 1 must come from the load.
    gPlayerSlots[0].computer = 1;
    const std::vector<uint8_t> oneHuman = SaveImage();
    ASSERT_TRUE(LoadGameImage(oneHuman.data(), oneHuman.size(), SaveFlags{}));
    EXPECT_EQ(gLocalPlayer, 1) << "the one seat a person plays";
}

TEST_F(SavedGames, UnitsAreWrittenInPlayerAndSlotOrderWhateverTheirState) {
    StartMidBattle();
    ASSERT_FALSE(HasFatalFailure());
    // One unit waits off the map.
    UnitRecord* off = nullptr;
    // There is no break, so the last unit with state 2 or more is the one taken.
    for (UnitRecord& u : gUnitTable[1])
        if (u.state >= 2) off = &u;
    ASSERT_NE(off, nullptr);
    off->state = 1;
    off->x = 45;
    off->y = 40;
    // The unit was moved by writing its record directly, so the grid is built again from the
    // records before saving.
    BuildOccupancyGrid();
    const std::vector<uint8_t> image = SaveImage();
    size_t at = kSaveFixedSize;
    // Steps over both string areas to reach the units. Each area is a 16-bit count, then entries
    // of a 4-byte head, whose second half is the length, and that many bytes: length 10 moves on
    // by 14, length 0 by 4.
    for (int area = 0; area < 2; area++) {
        uint16_t n = 0;
        std::memcpy(&n, image.data() + at, 2);
        at += 2;
        for (int k = 0; k < n; k++) {
            int16_t length = 0;
            std::memcpy(&length, image.data() + at + 2, 2);
            at += 4 + size_t(length);
        }
    }
    uint16_t units = 0;
    std::memcpy(&units, image.data() + at, 2);
    EXPECT_EQ(units, CountAllUnits());
    // Units come last, 65 bytes each, with nothing after them: three units end the file 2 + 195
    // bytes past this point.
    EXPECT_EQ(image.size(), at + 2 + 65u * units);
    int last = -1;
    bool sawOffMap = false;
    for (int k = 0; k < units; k++) {
        UnitRecord u;
        std::memcpy(&u, image.data() + at + 2 + 65u * size_t(k), 65);
        // The key must rise strictly, so a unit written twice fails as well as one out of order.
        // Starting from -1 lets player 0, slot 0, whose key is 0, pass.
        EXPECT_GT(u.player * 100 + u.slot, last);
        last = u.player * 100 + u.slot;
        sawOffMap = sawOffMap || u.state == 1;
    }
    EXPECT_TRUE(sawOffMap);
}

TEST_F(SavedGames, AFileRoundTripKeepsTheGameTheDescriptionAndTheReplay) {
    StartMidBattle();
    ASSERT_FALSE(HasFatalFailure());
    char replay[260], last[260], path[260];
    MakeWritablePath("vornak2.rpy", replay);
    MakeWritablePath("v2last.rpy", last);
    // 14 + 3000 = 3014 bytes, which must come back unchanged as the last replay.
    const std::string recorded = std::string("recorded turn ") + std::string(3000, 'r');
    ASSERT_TRUE(PlatWriteWholeFile(PlatResolvePath(replay), recorded.data(), recorded.size()));
    MakeSavePath("river.sav", path);
    ASSERT_TRUE(SaveGameToPath(path, false, false, true)) << LastSaveGameError();
    const Picture before = GamePicture();
    char* description = ReadSaveDescription(path);
    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description, "Before the river");
    std::free(description);

    Start("steppe");
    ASSERT_TRUE(LoadGameFromPath(path, false, true)) << LastSaveGameError();
    EXPECT_SAME_GAME(GamePicture(), before);
    EXPECT_EQ(FileBytes(last), recorded) << "the replay tail became the last replay";
    PlatDeleteFile(replay);
    PlatDeleteFile(last);
    // Another test here counts the files in the save folder, so a save should not be left behind.
    PlatDeleteFile(path);
}

TEST_F(SavedGames, AFailedWriteLeavesTheOldFileWhole) {
    StartMidBattle();
    ASSERT_FALSE(HasFatalFailure());
    char path[260];
    MakeSavePath("keep.sav", path);
    ASSERT_TRUE(SaveGameToPath(path, false, false, false));
    const std::string old = FileBytes(path);
    // The game and its description are changed so that a new save differs from the old one;
    // otherwise an overwritten file could pass for an untouched one.
    gPrestige[0] = 999;
    std::snprintf(gSaveDescription, sizeof gSaveDescription, "After the river");
    for (int64_t cut : {int64_t(0), int64_t(100), int64_t(20000)}) {
        SCOPED_TRACE(cut);
        PlatInjectWriteFailure(cut);
        EXPECT_FALSE(SaveGameToPath(path, false, false, false));
        // -1 lifts the injected failure before the next round sets its own.
        PlatInjectWriteFailure(-1);
        EXPECT_EQ(FileBytes(path), old);
    }
    // Nothing lifts this one, yet the last save below must succeed, so the 1 covers a single
    // failed creation.
    PlatInjectCreateFailure(1);
    EXPECT_FALSE(SaveGameToPath(path, false, false, false));
    EXPECT_EQ(FileBytes(path), old);
    // No temporary is left beside it.
    int files = 0;
    // Each regular file adds 1, so a leftover temporary beside keep.sav would make 2.
    for (const auto& e : std::filesystem::directory_iterator(PlatResolvePath(gSaveFolder)))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1);
    // The replacement itself goes through whole.
    ASSERT_TRUE(SaveGameToPath(path, false, false, false));
    char* description = ReadSaveDescription(path);
    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description, "After the river");
    std::free(description);
    PlatDeleteFile(path);
}

TEST_F(SavedGames, AScenarioFileIsNeverWrittenOrReadAsASavedGame) {
    StartMidBattle();
    ASSERT_FALSE(HasFatalFailure());
    char user[260], shipped[260];
    MakeUserScenarioPath("mine.scn", user);
    EXPECT_FALSE(SaveGameToPath(user, false, false, false));
    EXPECT_FALSE(PlatFileExists(user));
    MakeScenarioPath("bridgehead.scn", shipped);
    const std::string scenarioFile = FileBytes(shipped);
    EXPECT_FALSE(SaveGameToPath(shipped, false, false, false));
    EXPECT_EQ(FileBytes(shipped), scenarioFile);
    const Picture before = GamePicture();
    // The refusal must come before anything in the running game is changed, as the next comparison
    // shows.
    EXPECT_FALSE(LoadGameFromPath(shipped, false, false));
    EXPECT_SAME_GAME(GamePicture(), before);
    // Nor does a scenario's image under a saved game's name load.
    char disguised[260];
    MakeSavePath("disguised.sav", disguised);
    // No save has succeeded in this test, so the folder may not exist yet.
    std::filesystem::create_directories(PlatResolvePath(gSaveFolder));
    // The name now passes for a saved game, so only the contents can give the file away.
    ASSERT_TRUE(PlatWriteWholeFile(PlatResolvePath(disguised), scenarioFile.data(), scenarioFile.size()));
    EXPECT_FALSE(LoadGameFromPath(disguised, false, false));
    EXPECT_SAME_GAME(GamePicture(), before);
    PlatDeleteFile(disguised);
}

TEST_F(SavedGames, TheAutomaticSaveIsARealSavedGame) {
    StartMidBattle();
    ASSERT_FALSE(HasFatalFailure());
    char path[260];
    MakeSavePath("autosave.sav", path);
    // An older automatic save is removed, so the file loaded below must be the one written by this
    // call.
    PlatDeleteFile(path);
    const int asked = gAutoSaveRequests;
    ASSERT_TRUE(AutoSaveGame());
    EXPECT_EQ(gAutoSaveRequests, asked + 1);
    const Picture before = GamePicture();
    Start("coast");
    ASSERT_TRUE(LoadGameFromPath(path, false, true)) << LastSaveGameError();
    EXPECT_SAME_GAME(GamePicture(), before);
    // None in a network game.
    PlatDeleteFile(path);
    gNetworkGame = 1;
    EXPECT_FALSE(AutoSaveGame());
    // The flag is global and would otherwise carry over into later tests.
    gNetworkGame = 0;
    EXPECT_FALSE(PlatFileExists(path));
}
