// A small world in memory for the battle rules: a 20 x 15 clear map, two players and a handful of equipment.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "shell/State.h"
#include "world/Equipment.h"
#include "world/Leader.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Place.h"
#include "world/Random.h"
#include "world/RulesPending.h"
#include "world/Scenario.h"
#include "world/Supply.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "world/Weather.h"
#include "world/WorldReset.h"

// Equipment ids of the fixture table.
enum : int {
    EQ_RIFLES = 1,     // infantry, leg, naval transportable
    EQ_PARAS = 2,      // infantry, leg, airborne
    EQ_PANZER = 3,     // tank, track
    EQ_TRUCK = 4,      // truck, wheeled
    EQ_FIGHTER = 5,    // fighter, air
    EQ_AIRLIFT = 6,    // air transport
    EQ_FREIGHTER = 7,  // sea transport
    EQ_DESTROYER = 8,
    EQ_BATTLESHIP = 9,
    EQ_CARRIER = 10,
    EQ_GUNS = 11,  // artillery, gun mode
    EQ_FLAK = 12,
    EQ_FORT = 13,
    EQ_RECON = 14,
    EQ_GLIDERS = 15,  // infantry, leg, air mobile
    // One past the last id. The naming loop and gNumEquipment follow it, so a new id goes before
    // it and raises it. Id 0 stays without a class or country and stands for no equipment or no
    // transport.
    EQ_COUNT = 16,
};

constexpr int kGerman = 8, kBritish = 23, kUsa = 10;

// The world is a set of global tables, so the helpers are static and SetUp lays the tables out
// again for each test. A derived fixture calls this SetUp before making its own changes.
struct RulesWorld : ::testing::Test {
    void SetUp() override {
        ResetWorld();
        std::memset(gDossiers, 0, sizeof gDossiers);
        std::memset(gAirTransportOfCountry, 0, sizeof gAirTransportOfCountry);
        std::memset(gSeaTransportOfCountry, 0, sizeof gSeaTransportOfCountry);
        gActivePlayer = 0;
        gViewSide = 0;
        gTurn = 1;
        gGameMode = STATE_MAP;
        gDeployFromTurnStart = 0;
        gQuitWinnerSide = 255;
        // 255 means not decided yet; the driver's Decided() tests for just that.
        gVictoryResult = 255;
        gPlaceCount = 0;
        gNewEquipChance = 0;
        ClearRuleMessages();
        MakeEquipment();
        MakeMap();
        gScenario.players[0].nations[0] = kGerman;
        gScenario.players[1].nations[0] = kBritish;
        gScenario.players[1].side = 1;
        gScenario.month = 6;
        gScenario.year = 41;
        gScenario.day = 1;
        // The slots must be set before the first Put, which copies the unit's side from them.
        SetPlayerSlot(0, 0, 0);
        SetPlayerSlot(1, 1, 0);
        BuildOccupancyGrid();
    }
    void TearDown() override { ClearUnitTable(); }

    // The cost is in points and kept in one byte, so 255 is the most. Buying charges 12 a point:
    // rifles at 10 with a truck at 5 come to 180.
    static EquipmentRecord Make(int cls, int mode, int medium, int move, int cost, int country) {
        EquipmentRecord e = FixtureEquipment(cls, mode, medium, move);
        e.prestigeCost = uint8_t(cost);
        e.spotRange = 1;
        SetEquipCountry(e, country);
        return e;
    }
    static void MakeEquipment() {
        std::memset(gEquipment, 0, sizeof gEquipment);
        EquipmentRecord* g = gEquipment;
        g[EQ_RIFLES] = Make(CLASS_INFANTRY, 3, 0, 3, 10, kGerman);
        g[EQ_RIFLES].transportable = 1;
        g[EQ_PARAS] = Make(CLASS_INFANTRY, 3, 0, 3, 14, kGerman);
        g[EQ_PARAS].transportable = 3;
        g[EQ_GLIDERS] = Make(CLASS_INFANTRY, 3, 0, 3, 12, kGerman);
        g[EQ_GLIDERS].transportable = 2;
        g[EQ_PANZER] = Make(CLASS_TANK, 0, 0, 6, 30, kGerman);
        g[EQ_PANZER].maxFuel = 50;
        g[EQ_TRUCK] = Make(CLASS_TRUCK, 2, 0, 8, 5, kGerman);
        g[EQ_TRUCK].maxFuel = 40;
        g[EQ_FIGHTER] = Make(CLASS_FIGHTER, 5, 1, 9, 25, kGerman);
        g[EQ_FIGHTER].maxFuel = 60;
        g[EQ_AIRLIFT] = Make(CLASS_AIRTRANS, 5, 1, 10, 20, kGerman);
        g[EQ_FREIGHTER] = Make(CLASS_SEA_TRANS, 6, 0, 8, 20, kGerman);
        g[EQ_DESTROYER] = Make(CLASS_DESTROYER, 6, 0, 8, 30, kBritish);
        g[EQ_BATTLESHIP] = Make(CLASS_BATTLESHIP, 6, 0, 5, 60, kBritish);
        g[EQ_CARRIER] = Make(CLASS_CARRIER, 6, 0, 5, 60, kBritish);
        g[EQ_GUNS] = Make(CLASS_ARTILLERY, 4, 0, 1, 20, kBritish);
        g[EQ_FLAK] = Make(CLASS_FLAK, 4, 0, 1, 12, kBritish);
        g[EQ_FORT] = Make(CLASS_FORT, 4, 0, 0, 20, kBritish);
        g[EQ_RECON] = Make(CLASS_RECON, 2, 0, 7, 18, kBritish);
        // The name index equals the id, so a test can compare a unit's nameRef with an equipment
        // id, as the upgrade test does.
        for (int i = 0; i < EQ_COUNT; i++) g[i].nameIndex = uint16_t(i);
        gNumEquipment = EQ_COUNT;
    }
    // All clear; callers lay the terrain they need.
    static void MakeMap() {
        std::memset(&gGameMap, 0, sizeof gGameMap);
        gGameMap.mapNumber = 1;
        gGameMap.width = 20;
        gGameMap.height = 15;
    }
    static void Terrain(int x, int y, int t) { gGameMap.hexes[y][x].terrain = uint16_t(t); }
    static void Owner(int x, int y, int ownerValue) {
        ScenarioHex& h = gScenario.hexes[y][x];
        // Only the owner field is replaced and the other bits stay. The value is shifted in
        // unmasked, so it must fit the field.
        h.bits = (h.bits & ~uint32_t(HEX_OWNER_MASK)) | (uint32_t(ownerValue) << HEX_OWNER_SHIFT);
    }
    // Takes a bit number from 0 to 31, not a mask: 3 sets 0x8. It adds bits and never clears one.
    static void Bit(int x, int y, int bit) { gScenario.hexes[y][x].bits |= 1u << bit; }

    // A unit on the map (state 2) at (x, y), straight into the table; the grid is rebuilt.
    static UnitRecord* Put(int player, int equipment, int x, int y, int transport = 0) {
        const int slot = AllocUnitSlot(player);
        EXPECT_GE(slot, 0);
        UnitRecord* u = &gUnitTable[player][slot];
        // Own and current equipment start the same, so a unit given a truck is still dismounted;
        // the driver takes it as riding when currentEquipment equals organicTransport.
        u->ownEquipment = u->currentEquipment = uint16_t(equipment);
        u->organicTransport = uint16_t(transport);
        u->x = uint16_t(x);
        u->y = uint16_t(y);
        u->state = 2;
        u->player = uint8_t(player);
        u->slot = int16_t(slot);
        u->side = gPlayerSlots[player].side;
        u->country = uint8_t(LowestEquipCountry(gEquipment[equipment]));
        u->strength = u->fullStrength = 10;
        // Ammo starts at twice maxAmmo, so the driver's test for ammo below maxAmmo means less
        // than half of this load.
        u->ammo = uint8_t(gEquipment[equipment].maxAmmo * 2);
        // Only the unit's own tank counts: rifles put here with a truck start with 0 fuel, where
        // BuyUnit gives them the truck's 40.
        u->fuel = gEquipment[equipment].maxFuel;
        u->mapObject = -1;
        u->flags = UNIT_MAY_ATTACK | UNIT_MAY_ACT;
        // The pointer handed back goes into the table itself, so a test that moves the unit
        // through it has to rebuild the grid again.
        BuildOccupancyGrid();
        return u;
    }
    // Gives the unit a leader in slot 0 with these two abilities.
    static void Lead(UnitRecord* u, int classAbility, int randomAbility) {
        // Slot 0 is used whatever the unit, so a second call for the same player overwrites the
        // abilities and both units then share them.
        gLeaderSlots[u->player][0].leaderFlags = 1;
        gLeaderSlots[u->player][0].abilityClass = uint8_t(classAbility);
        gLeaderSlots[u->player][0].abilityRandom = uint8_t(randomAbility);
        // LeaderIx counts from 1, so slot 0 is leader 1.
        u->LeaderIx = 1;
    }
    // Counts the messages of one type logged since the last ClearRuleMessages; each comparison
    // adds 1 or 0.
    static int Messages(int type) {
        int n = 0;
        for (int i = 0; i < gRuleMessageCount; i++) n += gRuleMessages[i].type == type;
        return n;
    }
};

enum : int {
    MSG_T_CHANGE_MOUNT = 5,
    MSG_T_DISEMBARK = 6,
    MSG_T_EMBARK = 7,
    MSG_T_SUPPLY = 8,
    MSG_T_PLACE = 10,
    MSG_T_PICKUP = 11,
    MSG_T_REPLACEMENTS = 12
};
