// A temporary game folder with a small equipment table, map and scenario written by the game's own writers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Files.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "world/Equipment.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Hex.h"
#include "shell/State.h"
#include "world/WorldReset.h"

// Equipment ids of the fixture table.
enum : int {
    // Record 0 has no id here. MakeEquipment leaves it zeroed with name 0, but EQ_COUNT includes
    // it, so 8 is the table size and 1 to 7 are the ids to use.
    EQ_RIFLES = 1,
    EQ_PANZER = 2,
    EQ_TRUCK = 3,
    EQ_RECON = 4,
    EQ_SHIP = 5,
    EQ_FIGHTER = 6,
    EQ_GUN = 7,
    EQ_COUNT = 8
};

// SetUp leaves an empty world plus the equipment table; map, scenario and units appear once a test
// calls MakeMap, MakeScenario or WriteScenario. The helpers fill the program's global tables, so a
// second call replaces the first world.
struct WorldFolder : ::testing::Test {
    TempDir dir;

    void SetUp() override {
        PlatSetProgramFolder(dir.path);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its data folders.
        ASSERT_TRUE(InitDataFolders());
        PlatMakeFolder(dir / "scenario");
        PlatMakeFolder(dir / "userscen");
        gLanguage = 9;
        ResetWorld();
        FreeScenarioText();
        // Has to follow ResetWorld, which zeroes gEquipment and sets gNumEquipment to 0.
        MakeEquipment();
    }
    void TearDown() override {
        ClearUnitTable();
        FreeScenarioText();
        FreeScenarioList();
    }

    // The order differs from FixtureEquipment: move comes second and mode fourth, so
    // Make(CLASS_TANK, 6, 0, 0, ...) means move 6, medium 0, mode 0. The icon must fit iconName
    // together with its terminating zero.
    static EquipmentRecord Make(int cls, int move, int medium, int mode, const char* icon, int country) {
        EquipmentRecord e = FixtureEquipment(cls, mode, medium, move);
        e.maxFuel = 40;
        std::memcpy(e.iconName, icon, std::strlen(icon) + 1);
        SetEquipCountry(e, country);
        return e;
    }
    // Eight records for Germany (8) and the UK (23); names 0..7.
    static void MakeEquipment() {
        std::memset(gEquipment, 0, sizeof gEquipment);
        gEquipment[EQ_RIFLES] = Make(CLASS_INFANTRY, 3, 0, 3, "inf", 8);
        gEquipment[EQ_PANZER] = Make(CLASS_TANK, 6, 0, 0, "tank", 8);
        gEquipment[EQ_TRUCK] = Make(CLASS_TRUCK, 8, 0, 2, "truck", 8);
        gEquipment[EQ_RECON] = Make(CLASS_RECON, 7, 0, 2, "rcn", 23);
        gEquipment[EQ_SHIP] = Make(CLASS_SEA_TRANS, 8, 0, 6, "ship", 8);
        SetEquipCountry(gEquipment[EQ_SHIP], 23);
        gEquipment[EQ_FIGHTER] = Make(CLASS_FIGHTER, 9, 1, 5, "ftr", 23);
        gEquipment[EQ_GUN] = Make(CLASS_ARTILLERY, 1, 0, 4, "gun", 23);
        // Make has already passed country 8 for this record. It needs 23 as well, since
        // MakeScenario gives EQ_RIFLES to both players.
        SetEquipCountry(gEquipment[EQ_RIFLES], 23);
        for (int i = 0; i < EQ_COUNT; i++) gEquipment[i].nameIndex = uint16_t(i);
        gNumEquipment = EQ_COUNT;
    }

    // A 20 x 15 map of clear with a column of ocean at x = 0 and a port at (1, 7).
    static void MakeMap(int number = 1) {
        std::memset(&gGameMap, 0, sizeof gGameMap);
        gGameMap.mapNumber = int16_t(number);
        gGameMap.width = 20;
        gGameMap.height = 15;
        // The row is the first index: [y][0] runs down the column x = 0, and [7][1] below is the
        // hex (1, 7).
        for (int y = 0; y < 15; y++) gGameMap.hexes[y][0].terrain = TERRAIN_OCEAN;
        gGameMap.hexes[7][1].terrain = TERRAIN_PORT;
        gGameMap.hexes[3][5].terrain = TERRAIN_FOREST;
        // Bits 0 and 4 are the road ends to N and S. The hex is (5, 4), where MakeScenario puts
        // the panzer.
        gGameMap.hexes[4][5].roads = 0x11;
    }

    // Two players (Germany axis, UK allied) with a few units each; strings 0..3.
    void MakeScenario() {
        MakeMap();
        // Writes gGameMap as MakeMap has just left it. The file name must stay equal to the
        // mapName set below.
        ASSERT_TRUE(SaveMapFile((dir / "scenario/fix.map").c_str()));
        std::memset(&gScenario, 0, sizeof gScenario);
        gScenario.day = 12;
        gScenario.month = 6;
        gScenario.year = 41;
        gScenario.latitude = 2;
        gScenario.turnLimits[0] = 6;
        gScenario.turnLimits[1] = 8;
        gScenario.turnLimits[2] = 10;
        gScenario.players[0].nations[0] = 8;
        gScenario.players[0].side = 0;
        gScenario.players[1].nations[0] = 23;
        gScenario.players[1].side = 1;
        gScenario.players[1].stance = 1;
        // Climbs from 10 to 39, so an entry that lands on the wrong turn shows up; the flat 25 of
        // the other player could not reveal that.
        for (int t = 0; t < 30; t++) gScenario.players[0].prestigeIncome[t] = int16_t(10 + t);
        for (int t = 0; t < 30; t++) gScenario.players[1].prestigeIncome[t] = 25;
        std::snprintf(gScenario.mapName, sizeof gScenario.mapName, "fix.map");
        std::snprintf(gScenario.descName, sizeof gScenario.descName, "fix");
        // The owner field holds the player number plus one: 1 here is player 0, and 2 on the port
        // below is player 1. The low bits carry the nation, 8 or 23.
        gScenario.hexes[2][3].bits = 8 | (1u << HEX_OWNER_SHIFT) | (1u << HEX_VICTORY1_SHIFT);
        gScenario.hexes[7][1].bits = 23 | (2u << HEX_OWNER_SHIFT);
        gScenario.hexes[5][5].hexName = 3;  // string 2
        gScenario.hexes[9][9].bits |= 1u << (HEX_DEPLOY_SHIFT + 0);
        FreeScenarioText();
        const char* strings[] = {"Fixture Battle", "Hill 112", "Kessel Bridge", "Unused"};
        for (int i = 0; i < 4; i++) {
            // The strings are numbered by the order of these calls, starting from the areas
            // emptied by FreeScenarioText. Reordering them would change the text that hexName 3
            // stands for.
            const int s = AllocTextSlot(TEXT_SCENARIO, 40);
            std::snprintf(gTextAreas[TEXT_SCENARIO].slots[s], 40, "%s", strings[i]);
        }
        ClearUnitTable();
        AddUnit(0, EQ_RIFLES, 4, 4, 2, 0, true);
        AddUnit(0, EQ_PANZER, 5, 4, 2, 0, true);
        // Stands on the deploy hex (9, 9) and is the one unit here without UNIT_SCENARIO.
        AddUnit(0, EQ_RIFLES, 9, 9, 2, 0, false);
        AddUnit(1, EQ_RECON, 12, 8, 2, 0, true);
        AddUnit(1, EQ_RIFLES, 13, 8, 2, 0, true).nameRef = 1;
        // The index relies on the emptied table being filled from slot 0 up: the recon unit takes
        // slot 0 of player 1, and these rifles take slot 1.
        gUnitTable[1][1].flags |= UNIT_SCENARIO_NAME;
        // The only unit with state 1 and an arrival turn, 3; the other five have state 2 and
        // arrival 0.
        AddUnit(1, EQ_GUN, 14, 9, 1, 3, true);
    }

    // Returns the record inside gUnitTable, so a caller can go on setting fields, as MakeScenario
    // does with nameRef. The player needs a free slot. Side, moves, fuel and ammunition are not
    // filled in here.
    static UnitRecord& AddUnit(int player, int equipment, int x, int y, int state, int arrival, bool scenario) {
        const int slot = AllocUnitSlot(player);
        UnitRecord& u = gUnitTable[player][slot];
        u.ownEquipment = u.currentEquipment = uint16_t(equipment);
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        u.state = uint8_t(state);
        u.arrivalTurn = uint8_t(arrival);
        u.player = uint8_t(player);
        u.slot = int16_t(slot);
        u.strength = u.fullStrength = 10;
        u.mapObject = -1;
        if (scenario) u.flags |= UNIT_SCENARIO;
        return u;
    }

    // Writes the fixture scenario as "fix.scn" in the scenario folder; answers its path.
    std::string WriteScenario() {
        MakeScenario();
        char path[260];
        MakeScenarioPath("fix.scn", path);
        std::string scn = path;
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The path is returned even if saving fails.
        EXPECT_TRUE(SaveScenario(path, false));
        return scn;
    }

    static std::vector<uint8_t> Read(const std::string& path) {
        std::vector<uint8_t> bytes;
        PlatReadWholeFile(PlatResolvePath(path), bytes);
        return bytes;
    }
    // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
    static void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(PlatWriteWholeFile(PlatResolvePath(path), bytes.data(), bytes.size()));
    }
};

// A picture of the world that a refused load must leave as it was.
struct WorldSnapshot {
    // Equipment, leaders and prestige are not part of the picture, so a change to them goes
    // unnoticed by the comparison.
    std::vector<uint8_t> scenario, units, map, slots;
    std::vector<std::string> strings;
    static WorldSnapshot Take() {
        WorldSnapshot s;
        auto bytes = [](const void* p, size_t n) {
            const uint8_t* b = static_cast<const uint8_t*>(p);
            return std::vector<uint8_t>(b, b + n);
        };
        s.scenario = bytes(&gScenario, sizeof gScenario);
        s.units = bytes(gUnitTable, sizeof gUnitTable);
        s.map = bytes(&gGameMap, sizeof gGameMap);
        s.slots = bytes(gPlayerSlots, sizeof gPlayerSlots);
        // Copies the characters, since comparing pointers would miss a text rewritten in place. An
        // unused slot becomes "<null>", which keeps it distinct from an empty string and avoids
        // building a string from a null pointer.
        for (char* t : gTextAreas[TEXT_SCENARIO].slots) s.strings.push_back(t ? t : "<null>");
        return s;
    }
    bool operator==(const WorldSnapshot& o) const {
        return scenario == o.scenario && units == o.units && map == o.map && slots == o.slots && strings == o.strings;
    }
};
