// Per-call cost of a unit's movement range on a full-size map and of one attack prediction.
#include <benchmark/benchmark.h>

#include <cstring>

#include "world/Combat.h"
#include "world/Equipment.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/WorldReset.h"

namespace {
// Times two world calls on a battlefield that is generated afresh before each benchmark.
// BuildBattlefield resets the world, fills the equipment table through Make, then the terrain,
// then both armies through Put. The benchmarks add their own units afterwards, in slots 97 to 99,
// clear of the 60 that each army fills. All of it lives in global tables, so the setup has to come
// first and stays outside the timed loops.
EquipmentRecord Make(int cls, int mode, int move, int medium, int target) {
    EquipmentRecord e = FixtureEquipment(cls, mode, medium, move);
    e.targetType = uint8_t(target);
    e.softAttack = 10, e.hardAttack = 8, e.airAttack = 4;
    e.groundDefence = 6, e.airDefence = 5, e.closeDefence = 5;
    e.initiative = 6, e.spotRange = 2, e.prestigeCost = 12;
    return e;
}

// Overwrites the whole slot and returns a pointer into gUnitTable, so a second Put on the same
// slot changes the unit behind the first pointer. The equipment entry must be filled beforehand,
// because movesLeft is copied from its maxMove.
UnitRecord* Put(int player, int slot, int eq, int x, int y) {
    UnitRecord& u = gUnitTable[player][slot];
    u = UnitRecord{};
    u.state = 2, u.player = uint8_t(player), u.slot = int16_t(slot), u.side = uint8_t(player & 1);
    u.ownEquipment = u.currentEquipment = uint16_t(eq);
    u.x = uint16_t(x), u.y = uint16_t(y), u.mapObject = -1;
    u.strength = u.fullStrength = 10;
    u.movesLeft = gEquipment[eq].maxMove;
    u.ammo = 12;
    u.flags = UNIT_MAY_ACT | UNIT_MAY_ATTACK | UNIT_SPOTTED;
    return &u;
}

// The largest map a scenario may have (45 x 40), with mixed terrain, roads and two armies of 60 units.
void BuildBattlefield() {
    ResetWorld();
    gEquipment[1] = Make(CLASS_INFANTRY, 3, 3, 0, 0);
    gEquipment[2] = Make(CLASS_TANK, 0, 6, 0, 1);
    gEquipment[3] = Make(CLASS_TRUCK, 2, 8, 0, 0);
    gEquipment[4] = Make(CLASS_ARTILLERY, 4, 2, 0, 0);
    gEquipment[4].gunRange = 3;
    gEquipment[5] = Make(CLASS_RECON, 2, 40, 0, 1);
    // One past the highest index filled above; entry 0 is not set here.
    gNumEquipment = 6;
    gGameMap.width = kMapMaxWidth;
    gGameMap.height = kMapMaxHeight;
    const int terrains[] = {TERRAIN_CLEAR, TERRAIN_CLEAR, TERRAIN_FOREST, TERRAIN_HILL,  TERRAIN_CLEAR,
                            TERRAIN_SWAMP, TERRAIN_CITY,  TERRAIN_ROUGH,  TERRAIN_CLEAR, TERRAIN_SAND};
    // A fixed seed gives the same map on every run, which keeps timings comparable. The high half
    // of r picks the terrain because the low bits of such a generator repeat quickly. The first
    // hex gets r = 3554416254, whose high half 54236 leaves 6 modulo 10: TERRAIN_CITY.
    uint32_t r = 12345;
    for (int y = 0; y < kMapMaxHeight; y++)
        for (int x = 0; x < kMapMaxWidth; x++) {
            r = r * 1103515245u + 12345u;
            gGameMap.hexes[y][x].terrain = uint16_t(terrains[(r >> 16) % 10]);
            if (y == 20 || x == 22) gGameMap.hexes[y][x].roads = 0xFF;
        }
    for (int p = 0; p < 2; p++) gPlayerSlots[p].active = 1, gPlayerSlots[p].side = uint8_t(p);
    for (int k = 0; k < 60; k++) {
        // Six rows of ten, with equipment 1 to 4 in turn. For k = 37 that is equipment 2 at x 9, y
        // 11, and its counterpart stands at x 40.
        Put(0, k, 1 + k % 4, 2 + (k % 10), 2 + k / 10 * 3);
        Put(1, k, 1 + k % 4, 33 + (k % 10), 2 + k / 10 * 3);
    }
    gActivePlayer = 0;
    gCombatPauses = 0;
}
}  // namespace

static void MoveRangeOnTheLargestMap(benchmark::State& state) {
    BuildBattlefield();
    // The hex where the road row and the road column cross.
    UnitRecord* recon = Put(0, 99, 5, 22, 20);  // 40 points: it reaches most of the map
    for (auto _ : state) {
        // Gives every pass the same allowance, whatever the last call left in it.
        recon->movesLeft = 40;
        ComputeMoveRange(recon, 255, 255);
        benchmark::DoNotOptimize(gMoveGrid[20][30].half[0].state);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MoveRangeOnTheLargestMap)->Unit(benchmark::kMicrosecond);

static void AttackPrediction(benchmark::State& state) {
    BuildBattlefield();
    UnitRecord* tank = Put(0, 98, 2, 20, 20);
    UnitRecord* inf = Put(1, 98, 1, 21, 20);
    // Equipment 4 has gunRange 3, and this unit stands two columns from the infantry and three
    // from the tank.
    Put(1, 97, 4, 23, 20);  // defensive artillery in reach
    for (auto _ : state) {
        AttackUnit(tank, inf, 1, false, true, false, false);
        benchmark::DoNotOptimize(gCombatInfo[1].unit.strength);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AttackPrediction)->Unit(benchmark::kMicrosecond);
