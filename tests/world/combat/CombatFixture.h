// A small battlefield in memory for the movement and combat rules: a clear map, two sides, a fixture equipment table.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/Combat.h"
#include "world/CombatPending.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Leader.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Path.h"
#include "world/WorldPending.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Spot.h"
#include "world/Support.h"
#include "world/Unit.h"
#include "world/Supply.h"
#include "world/Victory.h"
#include "world/Weather.h"
#include "world/WorldReset.h"

// Equipment ids of the fixture table; 20.. are one Track-like record per move mode (20 + mode).
enum : int {
    // Several names also occur in WorldFixture.h, some with other values (EQ_RECON is 4 there and
    // 11 here), so one source file cannot include both headers.
    EQ_INF = 1,
    EQ_TANK,
    EQ_TRUCK,
    EQ_ARTY,
    EQ_FIGHTER,
    EQ_LVLBOMBER,
    EQ_FLAK,
    EQ_AIRDEF,
    EQ_BATTLESHIP,
    EQ_UBOAT,
    EQ_RECON,
    EQ_TACBOMBER,
    EQ_DESTROYER,
    EQ_FORT,
    EQ_ANTITANK,
    EQ_BRIDGER,
    // Ids 17 to 19 are unused. The move mode records must end below EQ_COUNT, which leaves room
    // for twelve modes.
    EQ_MODE0 = 20,
    EQ_COUNT = 32,
};

// Takes mode, move, medium, while FixtureEquipment wants mode, medium, move. Each number is
// narrowed to a byte, so it must lie within 0 to 255. The range replaces the default of 1; maxFuel
// is not set and stays 0.
inline EquipmentRecord MakeEq(int cls, int mode, int move, int medium, int target, int soft, int hard, int air,
                              int naval, int gd, int ad, int cd, int init, int range) {
    EquipmentRecord e = FixtureEquipment(cls, mode, medium, move);
    e.targetType = uint8_t(target);
    e.softAttack = uint8_t(soft), e.hardAttack = uint8_t(hard), e.airAttack = uint8_t(air);
    e.navalAttack = uint8_t(naval);
    e.groundDefence = uint8_t(gd), e.airDefence = uint8_t(ad), e.closeDefence = uint8_t(cd);
    e.initiative = uint8_t(init);
    e.gunRange = uint8_t(range);
    e.spotRange = 2;
    e.prestigeCost = 10;
    return e;
}

// SetUp builds the ground and both sides but no units; a test places those with Put and then adds
// terrain, owners or leaders. All of it lives in global tables, which the next SetUp resets.
struct Battlefield : ::testing::Test {
    void SetUp() override {
        // Comes first because it wipes the equipment and map filled in below and sets
        // gActivePlayer to -1.
        ResetWorld();
        //                           class             mode move med tgt soft hard air nav gd ad cd ini rng
        gEquipment[EQ_INF] = MakeEq(CLASS_INFANTRY, 3, 3, 0, 0, 6, 2, 0, 0, 4, 4, 6, 3, 1);
        // Read against the header row: mode 0, move 6, medium 0, target type 1, soft attack 10,
        // hard 8, air and naval 0, defences 8, 5 and 4, initiative 8, range 1.
        gEquipment[EQ_TANK] = MakeEq(CLASS_TANK, 0, 6, 0, 1, 10, 8, 0, 0, 8, 5, 4, 8, 1);
        gEquipment[EQ_TRUCK] = MakeEq(CLASS_TRUCK, 2, 8, 0, 0, 0, 0, 0, 0, 2, 2, 2, 1, 1);
        gEquipment[EQ_ARTY] = MakeEq(CLASS_ARTILLERY, 4, 2, 0, 0, 9, 5, 0, 0, 3, 3, 3, 2, 3);
        gEquipment[EQ_FIGHTER] = MakeEq(CLASS_FIGHTER, 5, 9, 1, 2, 3, 1, 10, 0, 6, 8, 6, 10, 1);
        gEquipment[EQ_LVLBOMBER] = MakeEq(CLASS_LVL_BOMBER, 5, 8, 1, 2, 12, 8, 0, 4, 6, 4, 6, 2, 1);
        gEquipment[EQ_FLAK] = MakeEq(CLASS_FLAK, 4, 2, 0, 0, 4, 2, 8, 0, 3, 6, 3, 4, 1);
        gEquipment[EQ_AIRDEF] = MakeEq(CLASS_AIR_DEFENSE, 4, 2, 0, 1, 2, 2, 10, 0, 4, 8, 4, 5, 2);
        gEquipment[EQ_BATTLESHIP] = MakeEq(CLASS_BATTLESHIP, 6, 6, 0, 3, 10, 10, 4, 12, 12, 8, 10, 4, 3);
        gEquipment[EQ_UBOAT] = MakeEq(CLASS_UBOAT, 10, 5, 0, 3, 0, 0, 0, 10, 6, 4, 8, 6, 1);
        gEquipment[EQ_RECON] = MakeEq(CLASS_RECON, 2, 7, 0, 1, 5, 3, 0, 0, 4, 3, 3, 6, 1);
        gEquipment[EQ_TACBOMBER] = MakeEq(CLASS_TAC_BOMBER, 5, 8, 1, 2, 11, 9, 2, 6, 6, 5, 6, 5, 1);
        gEquipment[EQ_DESTROYER] = MakeEq(CLASS_DESTROYER, 7, 9, 0, 3, 6, 4, 4, 8, 8, 6, 10, 7, 2);
        gEquipment[EQ_FORT] = MakeEq(CLASS_FORT, 4, 0, 0, 1, 8, 8, 2, 0, 14, 8, 14, 1, 1);
        gEquipment[EQ_ANTITANK] = MakeEq(CLASS_ANTITANK, 4, 3, 0, 1, 4, 10, 0, 0, 4, 3, 3, 6, 1);
        gEquipment[EQ_BRIDGER] = MakeEq(CLASS_INFANTRY, 3, 3, 0, 0, 4, 1, 0, 0, 3, 3, 4, 2, 1);
        // Added with |= so that EQUIP_IN_USE from FixtureEquipment survives.
        gEquipment[EQ_BRIDGER].flags |= EQUIP_BRIDGING;
        // These records differ only in move mode, and in medium 1 for mode 5, the mode of the
        // aircraft above. A difference between two of them in a test therefore comes from the
        // mode.
        for (int mode = 0; mode < kMoveModeCount; mode++)
            gEquipment[EQ_MODE0 + mode] = MakeEq(CLASS_TANK, mode, 10, mode == 5 ? 1 : 0, 1, 5, 5, 0, 0, 5, 5, 5, 5, 1);
        gNumEquipment = EQ_COUNT;

        SetMapSize(20, 16);
        // Put copies the side from here into each unit, so a test that changes a side must do it
        // before placing units.
        gPlayerSlots[0].active = 1, gPlayerSlots[0].side = 0;
        gPlayerSlots[1].active = 1, gPlayerSlots[1].side = 1;
        for (auto& p : gPrestigeIncomePercent) p = 100;
        gActivePlayer = 0;
        gViewSide = 0;
        gCombatPauses = 0;
        gUndoAllowed = 1;
    }
    // Gives a unit a leader with one ability.
    static void GiveLeader(UnitRecord* u, int ability) {
        // Needs a unit already placed by Put, which fills in player and slot and would wipe
        // LeaderIx if called later. LeaderIx counts from one: slot 2 uses entry 2 and stores 3.
        // Slots that are kLeaderSlots apart share an entry, so the later call changes the ability
        // of both.
        const int ix = u->slot % kLeaderSlots;
        gLeaderSlots[u->player][ix] = LeaderSlot{1, {}, 0, uint8_t(ability), 0};
        u->LeaderIx = uint8_t(ix + 1);
    }
    void TearDown() override { ClearUnitTable(); }

    // Changes only the size; hexes keep their contents, including those now outside the map.
    static void SetMapSize(int w, int h) {
        gGameMap.width = uint16_t(w);
        gGameMap.height = uint16_t(h);
    }
    static void SetTerrain(int x, int y, int terrain) { gGameMap.hexes[y][x].terrain = uint16_t(terrain); }
    // Replaces the owner field and keeps the other bits of the hex. Player 0 is stored as 1, and
    // -1 clears the field.
    static void SetOwner(int x, int y, int player) {
        gScenario.hexes[y][x].bits =
            (gScenario.hexes[y][x].bits & ~uint32_t(HEX_OWNER_MASK)) | (uint32_t(player + 1) << HEX_OWNER_SHIFT);
    }

    // A unit on the map with full points, supply and the right to act; visible to the other side.
    static UnitRecord* Put(int player, int slot, int eq, int x, int y) {
        // Writes straight into the given slot without AllocUnitSlot, so a unit already there is
        // replaced and earlier pointers to that slot now see the new one.
        UnitRecord& u = gUnitTable[player][slot];
        u = UnitRecord{};
        u.state = 2;
        u.player = uint8_t(player);
        u.slot = int16_t(slot);
        u.side = gPlayerSlots[player].side;
        u.ownEquipment = u.currentEquipment = uint16_t(eq);
        u.x = uint16_t(x);
        u.y = uint16_t(y);
        u.mapObject = -1;
        u.strength = u.fullStrength = 10;
        u.movesLeft = gEquipment[eq].maxMove;
        // MakeEq leaves maxFuel at 0, so this is 0 unless the test sets maxFuel in the record
        // before calling Put.
        u.fuel = gEquipment[eq].maxFuel;
        // Twice the record's figure: maxAmmo 6 gives 12. A maxAmmo above 127 would not fit the
        // byte.
        u.ammo = uint8_t(gEquipment[eq].maxAmmo * 2);
        u.flags = UNIT_MAY_ACT | UNIT_MAY_ATTACK | UNIT_SPOTTED;
        return &u;
    }

    // Seeding twice makes the sequence restart even outside network games.
    static void Reseed(uint32_t seed) {
        // The XOR with a nonzero constant guarantees that this first seed differs from the second,
        // whatever value is passed.
        SetSeed(seed ^ 0x5A5A5A5Au, __LINE__, "test");
        SetSeed(seed, __LINE__, "test");
    }

    // Everything a prediction must leave alone.
    struct WorldImage {
        std::vector<uint8_t> units, grid, scenario, prestige;
        uint8_t undo;
        static std::vector<uint8_t> Bytes(const void* p, size_t n) {
            const uint8_t* b = static_cast<const uint8_t*>(p);
            return std::vector<uint8_t>(b, b + n);
        }
        static WorldImage Take() {
            // The values must follow the order of the fields: the four vectors share one type, so
            // a swap would compile without complaint.
            return WorldImage{Bytes(gUnitTable, sizeof gUnitTable), Bytes(gMoveGrid, sizeof gMoveGrid),
                              Bytes(&gScenario, sizeof gScenario), Bytes(gPrestige, sizeof gPrestige), gUndoAllowed};
        }
        // Compares raw bytes, so a change to any field of a unit or grid cell counts, not just
        // those a rule reads.
        bool operator==(const WorldImage& o) const {
            return units == o.units && grid == o.grid && scenario == o.scenario && prestige == o.prestige &&
                   undo == o.undo;
        }
    };
};
