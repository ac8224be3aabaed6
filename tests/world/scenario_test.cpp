// Scenario files: load and round trip with strings, refused damaged files, safe saves, compaction and the list.
#include <gtest/gtest.h>

#include <functional>

#include "WorldFixture.h"
#include "shell/Cursor.h"
#include "shell/Loop.h"
#include "world/WorldPending.h"
#include "world/Leader.h"
#include "world/Transport.h"
#include "world/Victory.h"

using ScenarioFile = WorldFolder;

// The fixture world is saved, wiped from memory and loaded again, so what is checked afterwards
// has to come from the file and not from globals the fixture left filled.
TEST_F(ScenarioFile, LoadsRecordUnitsStringsAndMap) {
    MakeScenario();
    gUnitTable[1][2].state = 2;  // the gun was placed in the editor, to arrive on turn 3
    char scn[260];
    MakeScenarioPath("fix.scn", scn);
    // SaveScenario rewrites the buffer it is given into the strings file's name, so the .scn path
    // is copied out before the call.
    const std::string path = scn;
    ASSERT_EQ(SaveScenario(scn, false), 1);
    ClearUnitTable();
    FreeScenarioText();
    std::memset(&gScenario, 0, sizeof gScenario);
    std::memset(&gGameMap, 0, sizeof gGameMap);
    // The gun arrives on turn 3. If the load measured arrivals against this old turn number, 3
    // would count as past and the gun would not be waiting below.
    gTurn = 12;  // left from a longer battle before
    ASSERT_EQ(LoadScenario(path.c_str(), false, true), 1);
    EXPECT_EQ(+(gScenario.month), 6);
    EXPECT_EQ(+(gGameMap.width), 20);
    EXPECT_TRUE(+(gPlayerSlots[0].active));
    EXPECT_EQ(+(gPlayerSlots[1].side), 1);
    EXPECT_EQ(+(gPlayerSlots[1].stance), 1);
    EXPECT_FALSE(+(gPlayerSlots[2].active));  // no countries: slot 2 untouched
    EXPECT_EQ(CountPlayerUnits(0), 3);
    // The gun that has not arrived is counted too: the file holds six units, three for each
    // player.
    EXPECT_EQ(CountPlayerUnits(1), 3);
    // Every loaded unit is a scenario unit; the one arriving on turn 3 waits off the map.
    for (int p = 0; p < 2; p++)
        for (int s = 0; s < 3; s++) EXPECT_TRUE(gUnitTable[p][s].flags & UNIT_SCENARIO);
    // The gun is looked up by its equipment, so the test does not depend on the slot the load
    // gives it.
    const UnitRecord* gun = nullptr;
    for (const UnitRecord& u : gUnitTable[1])
        if (u.state && u.ownEquipment == EQ_GUN) gun = &u;
    ASSERT_NE(gun, nullptr);
    // It was saved in state 2 and comes back in state 1, the state of a unit waiting off the map.
    EXPECT_EQ(+(gun->state), 1);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Fixture Battle");
    // Port (1, 7) owned by player 1 became its supply source.
    EXPECT_TRUE(IsSupplyHexForPlayer(1, 7, 1));
    EXPECT_EQ(gWeather, +(gScenario.startWeather));
}

// The fixture's file is loaded and saved as one, then one is loaded and saved as two. Those two
// saves are compared with each other, so anything a load changes or loses without the save
// restoring it shows up as a difference in bytes.
TEST_F(ScenarioFile, SaveLoadSaveIsByteForByteAndStringsKeepTheirIndexes) {
    const std::string path = WriteScenario();
    ASSERT_EQ(LoadScenario(path.c_str(), false, true), 1);
    char one[260];
    MakeScenarioPath("one.scn", one);
    ASSERT_EQ(SaveScenario(one, false), 1);
    EXPECT_STREQ(one + std::strlen(one) - 7, "one.txt");  // the path became the strings file's
    // The buffer now ends in .txt and cannot be used to load, so the scenario's path is built
    // afresh from the folder.
    ASSERT_EQ(LoadScenario((dir / "scenario/one.scn").c_str(), false, true), 1);
    char two[260];
    MakeScenarioPath("two.scn", two);
    ASSERT_EQ(SaveScenario(two, false), 1);
    EXPECT_EQ(Read(dir / "scenario/two.scn"), Read(dir / "scenario/one.scn"));
    EXPECT_EQ(Read(dir / "scenario/two.txt"), Read(dir / "scenario/one.txt"));
    // A fixed record of 11350 bytes is followed by 65 bytes for each of the six units: 11350 + 390
    // = 11740.
    EXPECT_EQ(Read(dir / "scenario/one.scn").size(), 11350u + 6 * 65);
    // The hex name and the unit name still point at their strings.
    EXPECT_STREQ(GetText(TEXT_SCENARIO, gScenario.hexes[5][5].hexName - 1), "Kessel Bridge");
    // The unit is found by its name flag, since only a flagged unit takes its name from the
    // scenario's strings.
    const UnitRecord* named = nullptr;
    for (const UnitRecord& u : gUnitTable[1])
        if (u.state && (u.flags & UNIT_SCENARIO_NAME)) named = &u;
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(GetUnitName(named), "Hill 112");
}

TEST_F(ScenarioFile, CompactionKeepsUsedStringsInOrderFromOne) {
    MakeScenario();
    // Strings 0, 3 and 7 in use: they become 0, 1 and 2.
    FreeScenarioText();
    for (int i : {0, 3, 7}) {
        // The slots own heap memory that is released with free, so a literal must be duplicated
        // before it is stored.
        gTextAreas[TEXT_SCENARIO].slots[i] = strdup(i == 0 ? "Title" : (i == 3 ? "Three" : "Seven"));
    }
    gTextAreas[TEXT_SCENARIO].slots[5] = strdup("Unused five");
    // A unit's nameRef is the slot number itself, but a hexName is the slot plus one, with 0 for
    // no name. So 7 here means string 7, while the 4 below means string 3.
    gUnitTable[1][1].nameRef = 7;
    gScenario.hexes[5][5].hexName = 4;   // string 3
    gScenario.hexes[2][30].hexName = 6;  // outside the 20-wide map: erased, and string 5 goes with it
    gScenario.hexes[1][1].hexName = 0;
    CompactScenarioStrings();
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Title");
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 1), "Three");
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 2), "Seven");
    // Slots that were moved or dropped end up null, with no second pointer left to the same
    // string.
    EXPECT_EQ(+(gTextAreas[TEXT_SCENARIO].slots[3]), nullptr);
    EXPECT_EQ(+(gTextAreas[TEXT_SCENARIO].slots[5]), nullptr);
    // String 3 moved to slot 1, so the hex name goes from 4 to 1 + 1 = 2. String 7 moved to slot
    // 2, and the unit's nameRef becomes plain 2.
    EXPECT_EQ(+(gScenario.hexes[5][5].hexName), 2);
    EXPECT_EQ(+(gScenario.hexes[2][30].hexName), 0);
    EXPECT_EQ(+(gUnitTable[1][1].nameRef), 2);
}

TEST_F(ScenarioFile, TheHeadersNameSurvivesASaveAndFollowsItsString) {
    MakeScenario();
    // Strings 0..3 of the fixture; the header's name in slot 9, after a gap.
    gTextAreas[TEXT_SCENARIO].slots[9] = strdup("Named in the header");
    gScenario.nameTextIndex = 9;
    char path[260];
    MakeScenarioPath("named.scn", path);
    ASSERT_EQ(SaveScenario(path, false), 1);
    ASSERT_EQ(LoadScenario((dir / "scenario/named.scn").c_str(), false, true), 1);
    // Closing the gap can give the string another slot, so it is read through the header's index
    // and not from slot 9.
    EXPECT_STREQ(GetText(TEXT_SCENARIO, gScenario.nameTextIndex), "Named in the header");
    EXPECT_STREQ(GetText(TEXT_SCENARIO, gScenario.hexes[5][5].hexName - 1), "Kessel Bridge");
}

// Each case damages one thing in a copy of a good file and expects the load to return 0 with the
// world as it was. Many values sit just past their limit, such as column 20 on a map 20 wide.
TEST_F(ScenarioFile, DamagedFilesAreRefusedWithTheWorldUnchanged) {
    const std::string path = WriteScenario();
    const auto bytes = Read(path);
    // A good load comes first, so the snapshot holds a complete world that a half-finished load
    // would visibly disturb.
    ASSERT_EQ(LoadScenario(path.c_str(), false, true), 1);
    const WorldSnapshot before = WorldSnapshot::Take();
    // Byte offsets in the file: four player records of 97 bytes run from 22 to 410, then 40 rows
    // of 45 hexes at 6 bytes each end at 11210. The map name starts there, the description name at
    // 11230 and the units at 11350.
    const size_t players = 22, hexes = 410, units = 11350;
    auto player = [&](int p, int off) { return players + size_t(p) * 97 + size_t(off); };
    auto unit = [&](int i, int off) { return units + size_t(i) * 65 + size_t(off); };
    // Writes a 16-bit value low byte first, so -1 becomes FF FF and 999 becomes E7 03.
    auto put16 = [](std::vector<uint8_t>& b, size_t at, int v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"shorter than the record", [](auto& b) { b.resize(11000); }},
        {"one unit missing", [](auto& b) { b.resize(b.size() - 65); }},
        {"a byte too many", [](auto& b) { b.push_back(0); }},
        {"month 13", [&](auto& b) { put16(b, 10, 13); }},
        {"day 0", [&](auto& b) { put16(b, 8, 0); }},
        {"weather 4", [](auto& b) { b[6] = 4; }},
        {"latitude 9", [](auto& b) { b[7] = 9; }},
        {"ground 2", [](auto& b) { b[21] = 2; }},
        {"nation 27", [&](auto& b) { b[player(1, 0)] = 27; }},
        {"side 2", [&](auto& b) { b[player(0, 16)] = 2; }},
        {"negative unit count", [&](auto& b) { put16(b, player(0, 10), -1); }},
        {"unit count 101", [&](auto& b) { put16(b, player(0, 8), 101); }},
        {"hex owner 6", [&](auto& b) { b[hexes + 5 * 270 + 6 * 6] = 6 << 5; }},
        {"hex name 1001", [&](auto& b) { put16(b, hexes + 4, 1001); }},
        {"map name unterminated", [](auto& b) { std::memset(&b[11210], 'm', 20); }},
        {"map name with a folder", [](auto& b) { std::memcpy(&b[11210], "../x.map", 9); }},
        {"map name empty", [](auto& b) { b[11210] = 0; }},
        {"map missing", [](auto& b) { std::memcpy(&b[11210], "gone.map", 9); }},
        {"description with a folder", [](auto& b) { std::memcpy(&b[11230], "a\\b", 4); }},
        {"equipment out of range", [&](auto& b) { put16(b, unit(0, 18), 999); }},
        {"equipment not in use", [&](auto& b) { put16(b, unit(0, 18), 0); }},
        {"transport out of range", [&](auto& b) { put16(b, unit(1, 20), 5000); }},
        {"unit off the map", [&](auto& b) { put16(b, unit(0, 10), 20); }},
        {"unit below the map", [&](auto& b) { put16(b, unit(2, 12), 15); }},
        {"leader 16", [&](auto& b) { b[unit(0, 30)] = 16; }},
        {"free unit in the list", [&](auto& b) { b[unit(0, 33)] = 0; }},
        {"facing 16", [&](auto& b) { put16(b, unit(0, 50), 16); }},
        {"computer target off the grid", [&](auto& b) { put16(b, unit(1, 45), 45); }},
        {"computer target below the grid", [&](auto& b) { put16(b, unit(1, 47), 0xFFFF); }},
        {"name string 1000",
         [&](auto& b) {
             // The reference is changed together with bit 0x400 of the unit's first four bytes.
             // They are copied with memcpy because unit records start at 11350, which is not a
             // multiple of four. String 1000 is the same slot that hex name 1001 means in the case
             // above.
             uint32_t f;
             std::memcpy(&f, &b[unit(0, 0)], 4);
             f |= 0x400;
             std::memcpy(&b[unit(0, 0)], &f, 4);
             put16(b, unit(0, 8), 1000);
         }},
    };
    for (const Case& c : cases) {
        auto damaged = bytes;
        c.damage(damaged);
        const std::string bad = dir / "scenario/bad.scn";
        Write(bad, damaged);
        // The bad file gets a valid strings file beside it. Without one the load would be refused
        // for that reason alone, and the damage would go untested.
        Write(dir / "scenario/bad.txt", Read(dir / "scenario/fix.txt"));
        EXPECT_EQ(LoadScenario(bad.c_str(), false, true), 0) << c.what;
        EXPECT_TRUE(WorldSnapshot::Take() == before) << c.what;
    }
    // A missing strings file refuses the load as well.
    Write(dir / "scenario/nostr.scn", bytes);
    EXPECT_EQ(LoadScenario((dir / "scenario/nostr.scn").c_str(), false, true), 0);
    EXPECT_TRUE(WorldSnapshot::Take() == before);
}

TEST_F(ScenarioFile, ALoadRunsUnderTheWaitCursorAndEndsOnTheArrow) {
    const std::string path = WriteScenario();
    auto bytes = Read(path);
    bytes.resize(11000);
    Write(dir / "scenario/short.scn", bytes);
    struct Case {
        const char* what;
        std::string file;
        uint8_t loaded;
        bool waited;  // the wait cursor starts by taking the mouse to the screen's middle
    } cases[] = {
        {"a good file", path, 1, true},
        {"a damaged file", dir / "scenario/short.scn", 0, true},
        {"no file at all", dir / "scenario/none.scn", 0, false},
    };
    for (const Case& c : cases) {
        // Both values are set again for every case, because a load that opens its file leaves the
        // arrow and a moved mouse behind.
        gCursorShape = 1;  // the attack cross, left by a prediction
        gMouseX = 7;
        EXPECT_EQ(LoadScenario(c.file.c_str(), false, true), c.loaded) << c.what;
        // The shape is back to the arrow by the time the load returns, so the mouse's jump from 7
        // to 320 is what shows that the wait cursor was on.
        EXPECT_EQ(gMouseX, c.waited ? 320 : 7) << c.what;
        EXPECT_EQ(gCursorShape, c.waited ? 0 : 1) << c.what;  // the arrow again once the file was opened
    }
}

TEST_F(ScenarioFile, FailedSaveLeavesTheOldFileWhole) {
    const std::string path = WriteScenario();
    const auto old = Read(path);
    ASSERT_EQ(LoadScenario(path.c_str(), false, true), 1);
    // The day is changed so that the new contents differ from the old file, and even a partly
    // written save would be noticed.
    gScenario.day = 3;
    char p[260];
    // The save needs a buffer it may write to, as it changes the path in place.
    std::snprintf(p, sizeof p, "%s", path.c_str());
    PlatInjectWriteFailure(5000);
    EXPECT_EQ(SaveScenario(p, false), 0);
    // Failure injection is switched off before anything else, so that it cannot reach later
    // writes.
    PlatInjectWriteFailure(-1);
    EXPECT_EQ(Read(path), old);
}

TEST_F(ScenarioFile, PlyDescriptionIsWrittenAndListed) {
    MakeScenario();
    gScenario.descIsPly = 1;
    std::snprintf(gScenarioDescText, sizeof gScenarioDescText, "%s", "Hold the bridge until dusk.");
    char path[260];
    MakeScenarioPath("fix.scn", path);
    ASSERT_EQ(SaveScenario(path, true), 1);
    // The description file has a fixed size of 501 bytes, although this text has only 27
    // characters.
    EXPECT_EQ(Read(dir / "userscen/fix.ply").size(), 501u);
    uint8_t isPly = 0;
    char* text = LoadScenarioDescription((dir / "scenario/fix.scn").c_str(), &isPly);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(isPly, 1);
    EXPECT_STREQ(text, "Hold the bridge until dusk.");
    // The returned text belongs to the caller, who must free it.
    std::free(text);
    // 410 bytes are everything before the hexes: 22 + 4 * 97.
    uint8_t head[410];
    ASSERT_TRUE(LoadScenarioInfo((dir / "scenario/fix.scn").c_str(), head));
    // The same file fails with a null buffer, so this refusal comes from the argument and not from
    // the file.
    EXPECT_FALSE(LoadScenarioInfo((dir / "scenario/fix.scn").c_str(), nullptr));
}

TEST_F(ScenarioFile, ListFiltersByPlayersAndSortsTitlesWithoutCase) {
    const char* titles[] = {"bravo", "Alpha", "charlie"};
    const char* files[] = {"b.scn", "a.scn", "c.scn"};
    for (int i = 0; i < 3; i++) {
        MakeScenario();
        if (i == 2) gScenario.hidden = 1;
        std::free(gTextAreas[TEXT_SCENARIO].slots[0]);
        gTextAreas[TEXT_SCENARIO].slots[0] = strdup(titles[i]);
        char path[260];
        MakeScenarioPath(files[i], path);
        ASSERT_EQ(SaveScenario(path, false), 1);
    }
    // Asking for two players leaves out the hidden third scenario. Asking for 0 lists it with the
    // others, and asking for 3 finds nothing.
    BuildScenarioList(2);
    ASSERT_EQ(gNumScenarios, 2);
    EXPECT_STREQ(gScenarioList[0].title, "Alpha");
    EXPECT_STREQ(gScenarioList[1].title, "bravo");
    EXPECT_STREQ(gScenarioList[0].fileName, "a.scn");
    BuildScenarioList(0);
    EXPECT_EQ(gNumScenarios, 3);
    BuildScenarioList(3);
    EXPECT_EQ(gNumScenarios, 0);
    // A file whose header names a country or side beyond the tables is not listed.
    for (int damage = 0; damage < 2; damage++) {
        auto bytes = Read(dir / "scenario/a.scn");
        // Byte 22 + 97 = 119 is the second player's first country, set to 40. Byte 119 + 16 = 135
        // is that player's side, set to 2.
        bytes[22 + 97 + (damage ? 16 : 0)] = damage ? 2 : 40;
        Write(dir / "scenario/a.scn", bytes);
        BuildScenarioList(0);
        EXPECT_EQ(gNumScenarios, 2) << damage;
        EXPECT_STREQ(gScenarioList[0].title, "bravo") << damage;
    }
    FreeScenarioList();
    EXPECT_EQ(+(gScenarioList[0].title), nullptr);
}

TEST_F(ScenarioFile, CarryOverInTheFirstBattleMakesDeployedUnitsCore) {
    const std::string path = WriteScenario();
    gCampaignIx = 0;
    ASSERT_EQ(LoadScenario(path.c_str(), true, true), 1);
    // The rifles on deployment hex (9, 9) of player 0 became a core unit.
    int core = 0, aux = 0;
    CountScenarioUnits(0, &core, &aux);
    EXPECT_EQ(core, 1);
    EXPECT_EQ(aux, 2);
    // This load builds on the one before: the core unit made there is still in the unit table and
    // is the one carried over.
    gCampaignIx = 1;
    ASSERT_EQ(LoadScenario(path.c_str(), true, true), 1);
    // In a later battle the deployed unit is dropped and the carried core unit waits off the map.
    CountScenarioUnits(0, &core, &aux);
    EXPECT_EQ(core, 1);
    EXPECT_EQ(aux, 2);
    // The counts equal those of the first battle, so they cannot tell the carried unit from a
    // newly converted one. A unit in state 1 without the scenario flag can only be the carried
    // one.
    int offMap = 0;
    for (const UnitRecord& u : gUnitTable[0])
        if (u.state == 1 && !(u.flags & UNIT_SCENARIO)) offMap++;
    EXPECT_EQ(offMap, 1);
    // The campaign index is a global that outlives the test, so it is put back to 0.
    gCampaignIx = 0;
}
