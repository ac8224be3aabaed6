// The rules-only driver: plays a player's units one by one through the paths a player's actions take (refit,
// resupply, fire at the first target in reach, step toward the nearest victory hex not held, fire again). It knows
// nothing of the computer opponent; the whole-battle tests and the computer's battles set it against a seat.
#pragma once

#include <cstdint>

#include "world/Combat.h"
#include "world/CompleteMove.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Leader.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Path.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Spot.h"
#include "world/Supply.h"
#include "world/Support.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "world/Victory.h"

namespace rules_driver {
struct Tally {
    int moves = 0, attacks = 0, captures = 0, resupplies = 0, replacements = 0, destroyed = 0;
};

inline UnitRecord* FirstTarget(UnitRecord* u) {
    const int range = GetUnitRange(u);
    for (int p = 0; p < 4; p++) {
        if (!gPlayerSlots[p].active || gPlayerSlots[p].side == u->side) continue;
        for (UnitRecord& e : gUnitTable[p]) {
            if (e.state < 2 || !IsUnitVisible(&e)) continue;
            const int d = GetHexDistance(u->x, u->y, e.x, e.y);
            if (d <= (range < 1 ? 1 : range) && CanAttack(u, &e, d, true, false, false)) return &e;
        }
    }
    return nullptr;
}

// Where the unit heads: the nearest of its side's victory hexes it does not hold, else the nearest enemy.
inline bool PickGoal(const UnitRecord* u, int* gx, int* gy) {
    int best = 1 << 30;
    const int side = u->side;
    for (int i = 0; i < gVictoryHexCount[side]; i++) {
        const VictoryHex& v = gVictoryHexes[side][i];
        if (GetPlayerSide(GetHexOwner(v.vhX, v.vhY)) == side) continue;
        const int d = GetHexDistance(u->x, u->y, v.vhX, v.vhY);
        if (d < best) best = d, *gx = v.vhX, *gy = v.vhY;
    }
    if (best < (1 << 30)) return true;
    for (int p = 0; p < 4; p++)
        for (const UnitRecord& e : gUnitTable[p]) {
            if (e.state < 2 || e.side == side || !gPlayerSlots[p].active) continue;
            const int d = GetHexDistance(u->x, u->y, e.x, e.y);
            if (d < best) best = d, *gx = e.x, *gy = e.y;
        }
    return best < (1 << 30);
}

inline bool Decided() { return gVictoryResult != 255; }

// The hex of the unit's move range nearest the goal, nearer than where it stands; false when there is none.
inline bool NearestStepToward(UnitRecord* u, int gx, int gy, int* bx, int* by) {
    const int half = u->organicTransport && u->currentEquipment == u->organicTransport ? 1 : 0;
    ComputeMoveRange(u, 255, 255);
    int bestD = GetHexDistance(u->x, u->y, gx, gy);
    *bx = *by = -1;
    for (int y = 0; y < gGameMap.height; y++)
        for (int x = 0; x < gGameMap.width; x++) {
            if (GetMovePointsAt(half, x, y) == 255 || (x == u->x && y == u->y)) continue;
            const int d = GetHexDistance(x, y, gx, gy);
            if (d < bestD) bestD = d, *bx = x, *by = y;
        }
    return *bx >= 0;
}

// Each attack carries its own seed, as its message does; the driver draws them from the battle's seed.
inline uint32_t gAttackSeed = 0;
// Off: attacks roll on from the dice as they stand, so the battle's one generator decides them all.
inline bool gSeedEachAttack = true;

inline void Attack(UnitRecord* u, Tally& t) {
    UnitRecord* target = FirstTarget(u);
    if (!target || !(u->flags & UNIT_MAY_ATTACK)) return;
    const int before = CountAllUnits();
    if (gSeedEachAttack) SetSeed(++gAttackSeed, __LINE__, "test");
    // Quiet, as the attack executor calls it: the seed set here stands instead of the clock's.
    if (AttackUnit(u, target, GetHexDistance(u->x, u->y, target->x, target->y), false, false, false, true)) {
        t.attacks++;
        t.destroyed += before - CountAllUnits();
    }
    // The attack executor's closing step.
    if (u->state >= 2) FinishUnitMove(u, false, true);
    BuildOccupancyGrid();
}

// A player's move through the game's own complete move (the variant with no message, sound or wait): the undo
// snapshot, the move rule, the end-of-move rules (capture, victory and ambush fire are theirs), then reaction fire.
inline void Move(UnitRecord* u, int x, int y, Tally& t) {
    if (!MoveUnitCompleteNoShow(u, x, y, false)) return;
    t.moves++;
    if (u->state >= 2 && gUndoSnapshot.captured) t.captures++;
}

inline void PlayUnit(int player, int slot, Tally& t) {
    UnitRecord* u = GetUnit(player, slot);
    if (!u || u->state < 2 || !(u->flags & UNIT_MAY_ACT)) return;
    if (!SetUnitActive(player, slot, true)) return;
    // Worn units refit where they stand; units short of supply fill up; the rest fight or move.
    const EquipmentRecord& own = gEquipment[u->ownEquipment];
    if (u->strength <= 7 && CanReplaceUnit(u) && ApplyReplacements(u, false)) {
        t.replacements++;
        return;
    }
    if ((u->ammo < own.maxAmmo || (own.maxFuel && u->fuel < own.maxFuel / 2)) && CanResupplyUnit(u) &&
        ApplyResupply(u, false)) {
        t.resupplies++;
        return;
    }
    Attack(u, t);
    if (Decided() || u->state < 2 || (u->flags & UNIT_DONE)) return;
    int gx = 0, gy = 0;
    if (!PickGoal(u, &gx, &gy)) return;
    int bx = -1, by = -1;
    if (!NearestStepToward(u, gx, gy, &bx, &by)) return;
    Move(u, bx, by, t);
    BuildOccupancyGrid();
    if (!Decided() && u->state >= 2) Attack(u, t);
}
}  // namespace rules_driver
