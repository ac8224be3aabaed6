// The equipment file and the map file: round trips, the loaders' fixes and transports, and refused damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "WorldFixture.h"

using EquipmentFile = WorldFolder;
using MapFile = WorldFolder;

// Saves, loads and saves again to get a settled reference, then wipes the table so that the last
// load has to bring back each byte from the file. The names travel in a text file beside the table
// and are compared as well.
TEST_F(EquipmentFile, RoundTripsByteForByteWithNames) {
    // With a null here the loop's free does nothing for slot 0. The names must come from strdup
    // because they are released with free.
    gEquipmentNames[0] = nullptr;
    const char* names[] = {"none", "Rifles", "Panzer", "Truck", "Scout car", "Freighter", "Fighter", "Gun"};
    for (int i = 0; i < EQ_COUNT; i++) {
        std::free(gEquipmentNames[i]);
        gEquipmentNames[i] = strdup(names[i]);
    }
    gEquipmentNameCount = EQ_COUNT;
    const std::string path = dir / "equip97.eqp";
    ASSERT_TRUE(SaveEquipFile(gNumEquipment, path.c_str()));
    // A two-byte count comes first, then 73 bytes for each record, so eight records make 586
    // bytes.
    ASSERT_EQ(Read(path).size(), 2 + 73u * EQ_COUNT);
    // Slot 0's gun range 0 is raised to 1 by the first load; from then on the file is stable.
    ASSERT_EQ(LoadEquipFile(path.c_str()), 1);
    ASSERT_TRUE(SaveEquipFile(gNumEquipment, path.c_str()));
    const auto first = Read(path);
    std::memset(gEquipment, 0, sizeof gEquipment);
    ASSERT_EQ(LoadEquipFile(path.c_str()), 1);
    EXPECT_EQ(gNumEquipment, EQ_COUNT);
    EXPECT_STREQ(gEquipmentNames[EQ_PANZER], "Panzer");
    EXPECT_EQ(gEquipmentNameCount, EQ_COUNT);
    const std::string again = dir / "again.eqp";
    ASSERT_TRUE(SaveEquipFile(gNumEquipment, again.c_str()));
    EXPECT_EQ(Read(again), first);
    EXPECT_EQ(Read(dir / "again.txt"), Read(dir / "equip97.txt"));
}

TEST_F(EquipmentFile, GunRangeZeroReadsAsOneAndTransportsTakeTheHighestId) {
    gEquipment[EQ_GUN].gunRange = 0;
    gEquipment[9] = Make(CLASS_SEA_TRANS, 6, 0, 6, "ship2", 23);
    gEquipment[10] = Make(CLASS_AIRTRANS, 10, 1, 5, "ju52", 8);
    gNumEquipment = 11;
    const std::string path = dir / "a.eqp";
    ASSERT_TRUE(SaveEquipFile(gNumEquipment, path.c_str()));
    // Cleared so that the defaults checked below can only come from the load.
    std::memset(gSeaTransportOfCountry, 0, sizeof gSeaTransportOfCountry);
    std::memset(gAirTransportOfCountry, 0, sizeof gAirTransportOfCountry);
    ASSERT_EQ(LoadEquipFile(path.c_str()), 1);
    EXPECT_EQ(+(gEquipment[EQ_GUN].gunRange), 1);
    EXPECT_EQ(gSeaTransportOfCountry[23], 9);  // both 5 and 9 serve the UK: the higher id wins
    EXPECT_EQ(gSeaTransportOfCountry[8], EQ_SHIP);
    EXPECT_EQ(gAirTransportOfCountry[8], 10);
    // A second file without the UK's ships keeps the UK default of the first.
    MakeEquipment();
    gEquipment[EQ_SHIP].countryMask[2] = 0;  // Germany only... remove the UK bit
    // Clears the whole four-byte country mask before country 8 is set again, so no transport in
    // the second file serves country 23. A load replaces defaults only for countries it finds a
    // transport for.
    std::memset(gEquipment[EQ_SHIP].countryMask, 0, 4);
    SetEquipCountry(gEquipment[EQ_SHIP], 8);
    const std::string second = dir / "b.eqp";
    ASSERT_TRUE(SaveEquipFile(gNumEquipment, second.c_str()));
    ASSERT_EQ(LoadEquipFile(second.c_str()), 1);
    EXPECT_EQ(gSeaTransportOfCountry[23], 9);
    EXPECT_EQ(gSeaTransportOfCountry[8], EQ_SHIP);
}

// A save covers two files, and the table must not be replaced when its names cannot be written, or
// the two would no longer belong together.
TEST_F(EquipmentFile, ASaveWhoseNamesFileFailsReportsFailureAndLeavesTheOldTable) {
    const std::string path = dir / "equip97.eqp";
    ASSERT_TRUE(SaveEquipFile(gNumEquipment, path.c_str()));
    const auto oldTable = Read(path);
    gEquipModified = 1;
    // Something the names file cannot replace stands in its place: a folder of that name.
    std::filesystem::remove(dir / "equip97.txt");
    // The inner folder matters: a folder that is not empty can be neither replaced by a rename nor
    // deleted by a plain remove, so the names file is sure to fail.
    std::filesystem::create_directories(dir / "equip97.txt/inside");
    // Makes the table in memory differ from the one on disk, so a table written in spite of the
    // failure would show in the comparison.
    gEquipment[EQ_PANZER].softAttack = 99;
    EXPECT_FALSE(SaveEquipFile(gNumEquipment, path.c_str()));
    EXPECT_EQ(Read(path), oldTable);
    EXPECT_EQ(gEquipModified, 1);  // still unsaved
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        EXPECT_FALSE(PlatIsTemporaryName(e.path().filename())) << e.path();
}

TEST(EquipmentNames, NamesFileReplacesOnlyTheFileNamesExtension) {
    // A dot in a folder name is left alone, and a name without a dot gets the extension appended.
    // The file name is cut at its first dot, so a.b.c becomes a.txt, and that case also shows that
    // the passed .xyz does not decide the result.
    struct Case {
        const char* path;
        const char* ext;
        const char* want;
    } cases[] = {
        {"equip97.eqp", ".txt", "equip97.txt"},
        {"/games/vk.2/equip97.eqp", ".txt", "/games/vk.2/equip97.txt"},
        {"C:\\vk.old\\EQUIP", ".txt", "C:\\vk.old\\EQUIP.txt"},
        {"a.b.c", ".xyz", "a.txt"},
    };
    for (const Case& c : cases) {
        char buf[260];
        std::snprintf(buf, sizeof buf, "%s", c.path);
        EXPECT_STREQ(ReplaceExtWithTxt(buf, c.ext), c.want);
    }
    // A name too long for its 260 bytes, with or without room for the extension, gets no names file.
    for (size_t length : {255u, 256u, 259u, 280u}) {
        char buf[300] = {};
        std::memset(buf, 'e', length);
        char* got = ReplaceExtWithTxt(buf, ".txt");
        // The terminating zero needs a byte too: 255 + 4 = 259 still fits into 260, while 256 + 4
        // = 260 does not.
        if (length + 4 < 260) {
            ASSERT_NE(got, nullptr) << length;
            EXPECT_EQ(std::strlen(got), length + 4);
        } else {
            EXPECT_EQ(got, nullptr) << length;
        }
    }
}

TEST_F(EquipmentFile, DamagedFilesAreRefusedAndTheTableStays) {
    const std::string good = dir / "good.eqp";
    ASSERT_TRUE(SaveEquipFile(gNumEquipment, good.c_str()));
    // Proves that the undamaged file loads, so each refusal below comes from the damage alone. It
    // also puts the loader's own corrections into the table before the snapshots are taken.
    ASSERT_EQ(LoadEquipFile(good.c_str()), 1);
    const auto bytes = Read(good);
    // Position of a byte within a record, after the two-byte count: at(2, 16) is 2 + 146 + 16 =
    // 164.
    auto at = [](int record, int offset) { return size_t(2 + record * 73 + offset); };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"empty count", [](auto& b) { b.resize(1); }},
        {"short", [](auto& b) { b.resize(b.size() - 1); }},
        {"long", [](auto& b) { b.push_back(0); }},
        {"count 0", [](auto& b) { b[0] = b[1] = 0; }},
        {"count 1001",
         [](auto& b) {
             // The count is stored low byte first, so E9 03 reads as 0x03E9, which is 1001.
             b[0] = 0xE9;
             b[1] = 0x03;
         }},
        {"class 22", [&](auto& b) { b[at(2, 2)] = 22; }},
        {"move mode 11", [&](auto& b) { b[at(2, 16)] = 11; }},
        {"target 4", [&](auto& b) { b[at(2, 10)] = 4; }},
        {"medium 2", [&](auto& b) { b[at(2, 15)] = 2; }},
        {"name index",
         [&](auto& b) {
             b[at(2, 0)] = 0xE8;
             b[at(2, 1)] = 0x03;
         }},
        {"icon unterminated", [&](auto& b) { std::memset(&b[at(3, 39)], 'a', 6); }},
        {"icon path", [&](auto& b) { std::memcpy(&b[at(3, 39)], "../x", 5); }},
    };
    for (const Case& c : cases) {
        auto damaged = bytes;
        c.damage(damaged);
        const std::string path = dir / "bad.eqp";
        Write(path, damaged);
        // Twenty slots reach past the records in use, so a refused load that had written beyond
        // the old count would be noticed as well.
        std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(gEquipment),
                                    reinterpret_cast<uint8_t*>(gEquipment + 20));
        const uint16_t count = gNumEquipment;
        EXPECT_EQ(LoadEquipFile(path.c_str()), 0) << c.what;
        EXPECT_EQ(gNumEquipment, count) << c.what;
        EXPECT_EQ(std::memcmp(before.data(), gEquipment, before.size()), 0) << c.what;
    }
    EXPECT_EQ(LoadEquipFile((dir / "missing.eqp").c_str()), 0);
    EXPECT_EQ(gNumEquipment, EQ_COUNT);
}

TEST_F(MapFile, RoundTripsByteForByte) {
    MakeMap(2);
    // Values in the reserved bytes must survive too. They are set to something other than zero
    // because the wipe before the load would hide their loss.
    gGameMap.reserved[7] = 0x5A;
    gGameMap.hexes[1][1].reservedCell[2] = 9;
    const std::string path = dir / "scenario/m.map";
    ASSERT_TRUE(SaveMapFile(path.c_str()));
    const auto first = Read(path);
    ASSERT_EQ(first.size(), sizeof(GameMap));
    std::memset(&gGameMap, 0, sizeof gGameMap);
    // The bare name is looked up in the scenario folder, where the file was saved above.
    ASSERT_EQ(LoadMapFile("m.map", true), 1);
    EXPECT_EQ(+(gGameMap.width), 20);
    EXPECT_EQ(+(gGameMap.hexes[7][1].terrain), TERRAIN_PORT);
    ASSERT_TRUE(SaveMapFile((dir / "again.map").c_str()));
    EXPECT_EQ(Read(dir / "again.map"), first);
}

TEST_F(MapFile, DamagedMapsAreRefusedAndTheMapStays) {
    MakeMap();
    const std::string path = dir / "scenario/m.map";
    ASSERT_TRUE(SaveMapFile(path.c_str()));
    const auto bytes = Read(path);
    ASSERT_EQ(LoadMapFile("m.map", true), 1);
    const GameMap before = gGameMap;
    // Cells start at byte 6, after the width at 2 and the height at 4, and take 7 bytes each, 45
    // to a row whatever the map's width: cell(3, 4) is 6 + 1260 + 21 = 1287. Within a cell the
    // terrain is at 4 and 5 and the roads at 6. The far cell 44,39 lies outside this map's 20
    // columns, yet bad terrain there is refused too.
    auto cell = [](int x, int y) { return size_t(6 + y * 315 + x * 7); };
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    } cases[] = {
        {"short", [](auto& b) { b.resize(b.size() - 1); }},
        {"long", [](auto& b) { b.push_back(1); }},
        {"width 0", [](auto& b) { b[2] = b[3] = 0; }},
        {"width 46", [](auto& b) { b[2] = 46; }},
        {"height 41", [](auto& b) { b[4] = 41; }},
        {"terrain 18", [&](auto& b) { b[cell(3, 4) + 4] = 18; }},
        {"terrain far cell", [&](auto& b) { b[cell(44, 39) + 5] = 1; }},
        {"road to the east", [&](auto& b) { b[cell(3, 4) + 6] = 0x04; }},
    };
    for (const Case& c : cases) {
        auto damaged = bytes;
        c.damage(damaged);
        Write(dir / "scenario/bad.map", damaged);
        EXPECT_EQ(LoadMapFile("bad.map", true), 0) << c.what;
        // Compares the whole struct, so a loader must check the file completely before it touches
        // gGameMap.
        EXPECT_EQ(std::memcmp(&before, &gGameMap, sizeof before), 0) << c.what;
    }
    EXPECT_EQ(LoadMapFile("nothere.map", true), 0);
}

TEST(Bridges, SheetNamesAndHexLookup) {
    char name[32];
    struct Case {
        // Map 0 takes the sheet numbered 32, while other numbers are used as they are, padded to
        // two digits.
        int map;
        const char* want;
    } cases[] = {{0, "br_32.shp"}, {7, "br_07.shp"}, {12, "br_12.shp"}};
    for (const Case& c : cases) {
        MakeBridgeSheetName(c.map, name);
        EXPECT_STREQ(name, c.want);
    }
    for (int m : {6, 15, 16, 40, -1}) {
        const BridgeEntry* t = GetBridgeTable(m);
        // A map without bridges may have no table or one that ends at once. A negative picX marks
        // the end of a table.
        EXPECT_TRUE(!t || t[0].picX < 0) << m;
    }
    EXPECT_EQ(GetBridgeTable(0)[0].picX, 215);
    // Two bridges on one hex: the lower index answers.
    gNumBridges = 3;
    gBridges[0] = {0, 0, 0, 0, 1, {0, 0, 0}, 4, 4};
    gBridges[1] = {0, 0, 0, 0, 1, {0, 0, 0}, 8, 2};
    gBridges[2] = {0, 0, 0, 0, 1, {0, 0, 0}, 8, 2};
    EXPECT_EQ(FindMapObjectAt(8, 2), 1);
    EXPECT_EQ(FindMapObjectAt(4, 4), 0);
    EXPECT_EQ(FindMapObjectAt(5, 5), -1);
    // The entries stay in the array. The count alone decides which of them are searched.
    gNumBridges = 0;
    EXPECT_EQ(FindMapObjectAt(8, 2), -1);
}

// Plants a bridge at 4,4 and loads a map numbered -1, which has no bridge table. The load must
// still reset the bridge list, or the planted entry would be found on the new map.
TEST_F(MapFile, AMapWithoutAPictureKeepsNoBridgesOfTheMapBefore) {
    gNumBridges = 1;
    gBridges[0] = {0, 0, 0, 0, 1, {0, 0, 0}, 4, 4};
    MakeMap(-1);
    ASSERT_TRUE(SaveMapFile((dir / "scenario/nopic.map").c_str()));
    ASSERT_EQ(LoadMapFile("nopic.map", true), 1);
    EXPECT_EQ(FindMapObjectAt(4, 4), -1);
}
