// The computer's objectives: which owned hexes it must hold, how threatened each is, how many units each wants and
// which units are tied to it; and the three phases that act on hexes directly (defend, reinforce, capture).
#include <cstring>

#include "ai/Ai.h"
#include "world/Combat.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Supply.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

// Builds a list of the side's hexes sorted by score, works out how many units each wants, ties
// units to them and then moves units onto them. FindAiObjectives comes first, then
// RateObjectiveThreats, SetObjectiveNeeds and the two assignment passes, because each step reads
// fields in gAiObjectives that an earlier one filled. A tie is a pointer in the objective plus a
// hold order on the unit, and that order keeps the unit from being tied twice. The defend and
// reinforce phases read the ties while gAiActionBudget lasts; CaptureEnemyHexes works straight
// from the map instead.
AiObjective gAiObjectives[kMaxAiObjectives];
uint8_t gAiObjectiveCount = 0;

//                                          0  1  2  3  4  5  6  7  8  9
const uint8_t gCloseTerrainPriority[22] = {0, 5, 2, 2, 4, 1, 0, 0, 1, 1};
// Entries past the ten listed are zero, and the pickers accept only a priority above zero, so
// classes 10 to 21 are not chosen through these tables. Class 1 is worth 5 in close terrain and 4
// in the open; class 4 is the reverse.
const uint8_t gOpenTerrainPriority[22] = {0, 4, 3, 2, 5, 1, 0, 0, 1, 1};
// Used for places after the first: class 9 (7), class 5 (6) and class 8 (5) come ahead of class 4
// (3), so followers differ in kind from the first defender, who is chosen by terrain.
const uint8_t gReinforcePriority[22] = {0, 2, 1, 1, 3, 6, 0, 0, 5, 7};

namespace {

constexpr uint32_t kVictoryBits = 0x3Fu << HEX_VICTORY0_SHIFT;  // bits 17-22, both sides
constexpr uint32_t kSupplyBits = 0xFu << HEX_SUPPLY_SHIFT;      // bits 8-11
// One past the last valid index, which lets HoldObjectives reject it with a plain bestIx >=
// kObjectiveUnits.
constexpr int kNoUnit = kObjectiveUnits;                        // "none" for the status indices

int AiMapWidth() { return gGameMap.width < kMapMaxWidth ? gGameMap.width : kMapMaxWidth; }
int AiMapHeight() { return gGameMap.height < kMapMaxHeight ? gGameMap.height : kMapMaxHeight; }
bool AiOnMap(int x, int y) { return x >= 0 && y >= 0 && x < AiMapWidth() && y < AiMapHeight(); }
bool AiTakesPart(int player) { return player >= 0 && player < kMaxPlayers && gPlayerSlots[player].active; }
// A player outside the table gets side -1. Two such players would compare as equal, which is why
// ClassifyHexForAi also tests owner >= 0.
int AiSideOf(int player) { return player >= 0 && player < kMaxPlayers ? gPlayerSlots[player].side : -1; }
int AiHexOwner(int x, int y) { return AiOnMap(x, y) ? GetHexOwner(x, y) : -1; }

// Id 0 counts as no equipment, and an id must be below both the table size and the loaded count.
const EquipmentRecord* EquipmentOrNull(int id) {
    return id > 0 && id < kMaxEquipment && id < gNumEquipment ? &gEquipment[id] : nullptr;
}
// The own equipment's record; the empty record 0 when the id is not in the table.
const EquipmentRecord* AiOwnEquipment(const UnitRecord* unit) {
    const EquipmentRecord* e = EquipmentOrNull(unit->ownEquipment);
    return e ? e : &gEquipment[0];
}
int AiOwnClass(const UnitRecord* unit) {
    const EquipmentRecord* e = EquipmentOrNull(unit->ownEquipment);
    return e ? e->equipClass : 0;
}
bool AiHasOrganicTransport(const UnitRecord* unit) { return EquipmentOrNull(unit->organicTransport) != nullptr; }

// The unit in the surface layer of the occupancy grid, or null.
UnitRecord* AiSurfaceUnitAt(int x, int y) {
    if (!AiOnMap(x, y)) return nullptr;
    // The two bytes are a player and a slot; either one out of range means an empty hex, so the
    // same test also guards the table index.
    const uint8_t* layer = GetOccupancyLayer(x, y, 0);
    return layer[0] < kMaxPlayers && layer[1] < kMaxUnits ? &gUnitTable[layer[0]][layer[1]] : nullptr;
}

// A missing table or a class outside 0 to 21 gives 0, which no picker accepts.
int Priority(const uint8_t* table, const UnitRecord* unit) {
    const int cls = AiOwnClass(unit);
    return table && cls >= 0 && cls < 22 ? table[cls] : 0;
}

// The equipment in use can move, or the unit can ride its own transport.
bool IsMobileNow(const UnitRecord* unit) { return GetUnitEquipment(unit)->maxMove > 0 || AiHasOrganicTransport(unit); }

// The occupant must belong to this very player, not an ally, because HoldObjectives may withdraw
// it.
bool IsAbleOccupant(const UnitRecord* unit, int player) {
    return unit->player == player && !(unit->flags & (UNIT_MOVED | UNIT_DONE)) && (unit->flags & UNIT_MAY_ACT) &&
           IsMobileNow(unit);
}

// A range probe on a copy: the world's range flood rewrites the mover's moves left, and the probed unit is not
// the one about to move.
bool CanReach(const UnitRecord* unit, const UnitRecord* ignore, int x, int y) {
    UnitRecord probe = *unit;
    // The flood leaves the occupancy grid without the ignored unit, so a caller that passes one
    // has to rebuild the grid afterwards, as both pickers do.
    ComputeMoveRange(&probe, ignore ? ignore->player : 255, ignore ? ignore->slot : 255);
    // A unit with its own transport is judged by grid 1, others by grid 0; 255 is read as out of
    // reach.
    return GetMovePointsAt(AiHasOrganicTransport(unit) ? 1 : 0, x, y) != 255;
}

// The hold order takes the unit out of the pool, since the assignment loops accept only
// AI_ORDER_NONE. The count rises even when the pointer array is full, so readers clamp assigned to
// kObjectiveUnits.
void TieUnit(AiObjective& objective, UnitRecord* unit) {
    unit->aiOrder = AI_ORDER_HOLD;
    unit->aiTargetX = uint16_t(objective.x);
    unit->aiTargetY = uint16_t(objective.y);
    if (objective.assigned < kObjectiveUnits) objective.units[objective.assigned] = unit;
    objective.assigned++;
}

enum class Phase { Defend, Reinforce };

// Defend and reinforce differ only in what they do with an able occupant of their own.
void HoldObjectives(int player, Phase phase) {
    for (int i = 0; i < gAiObjectiveCount && gAiActionBudget > 0; i++) {
        AiObjective& o = gAiObjectives[i];
        int onHexIx, bestIx, onHexPrio, bestPrio;
        // Passes over an objective that wants nobody, whose occupant is already good enough, or
        // that has no tied unit elsewhere to bring in.
        if (!GetObjectiveStatus(i, &onHexIx, &bestIx, &onHexPrio, &bestPrio) || bestIx >= kObjectiveUnits) continue;
        // Allies' units may be tied to the objective too, but the computer moves only its own.
        UnitRecord* own[kObjectiveUnits];
        // The array is packed, so an index from PickUnitForHex belongs to own and not to o.units;
        // bestIx and onHexIx must not be used on it.
        int count = 0;
        for (int j = 0; j < o.assigned && j < kObjectiveUnits; j++)
            if (o.units[j] && o.units[j]->player == player) own[count++] = o.units[j];
        UnitRecord* occupant = AiSurfaceUnitAt(o.x, o.y);
        bool empty = occupant == nullptr;
        if (occupant) {
            // A foreign or spent occupant cannot be moved off, so nothing can be done for this hex
            // in this phase.
            if (!IsAbleOccupant(occupant, player)) continue;
            if (phase == Phase::Defend) {
                if (occupant->aiOrder == AI_ORDER_RESUPPLY) {
                    if (CanReplaceUnit(occupant)) {
                        if (ApplyReplacements(occupant, false)) SpendAiAction();
                    } else if (gAiActionBudget > 1) {
                        // Withdrawal and relief are two moves, hence the budget above 1. The
                        // relief is looked for first, so the hex is not given up when nobody can
                        // reach it.
                        const int k = PickUnitForHex(own, o.priorities, count, occupant, o.x, o.y);
                        if (k != kNoIndex && AiWithdrawUnit(occupant)) empty = true;
                    }
                }
            } else if (gAiActionBudget > 1) {
                const int k = PickUnitForHex(own, o.priorities, count, occupant, o.x, o.y);
                // The comparison is strict, so if the pick is the occupant itself the values are
                // equal and it stays. In open terrain a class 3 occupant worth 2 gives way to a
                // reachable class 4 worth 5.
                if (k != kNoIndex && onHexPrio < Priority(o.priorities, own[k]) && AiWithdrawUnit(occupant))
                    empty = true;
            }
        }
        if (empty) {
            // Picks again now that the hex is free, with no unit to ignore, so the result may
            // differ from the earlier pick.
            const int k = PickUnitForHex(own, o.priorities, count, nullptr, o.x, o.y);
            if (k != kNoIndex) AiMoveUnitTo(own[k], o.x, o.y);
        }
        // A move can end the battle, after which no further action may be taken.
        if (IsBattleDecided()) return;
    }
}

}  // namespace

// Grades a hex from 0 (no interest) to 3. With ownSide true only hexes held by the player's side
// count; with false, those of other sides and unowned ones do.
int ClassifyHexForAi(int x, int y, int player, bool ownSide) {
    // Off the map the scenario accessor answers the corner hex: nothing there is an objective.
    if (!AiOnMap(x, y)) return 0;
    const uint32_t bits = GetScenarioHex(x, y)->bits;
    const int owner = AiHexOwner(x, y);
    const int s = AiSideOf(player);
    const bool sameSide = owner >= 0 && AiSideOf(owner) == s;
    if (ownSide ? !sameSide : sameSide) return 0;
    // Tested before the owner check, so an unowned victory hex still grades 3 when asked for with
    // ownSide false; other unowned hexes grade 0.
    if (bits & (kVictoryBits | HEX_OBJECTIVE)) return 3;
    if (owner < 0) return 0;
    // Comes before the supply test: a supply hex whose capture is already paid grades 1, not 2.
    if (bits & HEX_CAPTURE_PAID) return 1;
    if (bits & kSupplyBits) return 2;
    return 1;
}

// Every on-map hex of the side grades at least 1, so plain hexes can fill the list;
// InsertAiObjective lets higher grades push them off the end.
void FindAiObjectives(int player) {
    gAiObjectiveCount = 0;
    for (int x = 0; x < AiMapWidth(); x++)
        for (int y = 0; y < AiMapHeight(); y++)
            if (const int score = ClassifyHexForAi(x, y, player, true)) InsertAiObjective(x, y, score, player);
}

// Keeps the list sorted by falling score, with equal scores in order of arrival: putting a 2 into
// 3, 2, 1 returns position 2 and gives 3, 2, 2, 1. Later entries shift, so indexes held from
// before an insertion go stale.
int InsertAiObjective(int x, int y, int score, int player) {
    int pos = 0;
    while (pos < gAiObjectiveCount && gAiObjectives[pos].score >= score) pos++;
    // The list is full and nothing in it scores lower, so the hex is dropped.
    if (pos >= kMaxAiObjectives) return kMaxAiObjectives;
    // In a full list the shift starts at the last slot, which overwrites the lowest entry.
    const int last = gAiObjectiveCount < kMaxAiObjectives ? gAiObjectiveCount : kMaxAiObjectives - 1;
    for (int i = last; i > pos; i--) gAiObjectives[i] = gAiObjectives[i - 1];
    AiObjective& o = gAiObjectives[pos];
    // The slot may still hold the entry that was just shifted down, with its ties and counts.
    std::memset(&o, 0, sizeof o);
    o.x = int16_t(x);
    o.y = int16_t(y);
    o.score = uint8_t(score);
    // Stands for no enemy rated yet; it fails each closeness test and any nearer distance replaces
    // it.
    o.nearestEnemy = 255;
    o.priorities = IsCloseTerrain(GetHexTerrain(x, y)) ? gCloseTerrainPriority : gOpenTerrainPriority;
    const ScenarioHex* hex = GetScenarioHex(x, y);
    // There is one supply bit per player: player 2 tests bit 8 + 2 = 10. The player must own the
    // hex itself; an ally's ownership is not enough.
    o.heldSupply = player >= 0 && player < 4 && hex && ((hex->bits >> (HEX_SUPPLY_SHIFT + player)) & 1) &&
                   AiHexOwner(x, y) == player;
    if (gAiObjectiveCount < kMaxAiObjectives) gAiObjectiveCount++;
    return pos;
}

// Adds to enemyCount without clearing it, so it must run once per freshly built list.
void RateObjectiveThreats(int player) {
    const int s = AiSideOf(player);
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!AiTakesPart(p) || AiSideOf(p) == s) continue;
        for (int slot = 0; slot < kMaxUnits; slot++) {
            const UnitRecord& u = gUnitTable[p][slot];
            const int cls = AiOwnClass(&u);
            if (u.state < 2 || cls < 1 || cls > 9 || cls == CLASS_FORT) continue;
            for (int i = 0; i < gAiObjectiveCount; i++) {
                AiObjective& o = gAiObjectives[i];
                const int d = GetApproxHexDistance(u.x, u.y, o.x, o.y);
                // The count takes in each rated class within 5 hexes, but only classes 1 to 4 set
                // the nearest distance. A class 5 unit 2 hexes away raises enemyCount and leaves
                // nearestEnemy alone.
                if (d <= 5) o.enemyCount++;
                if (cls <= 4 && d < o.nearestEnemy) o.nearestEnemy = uint8_t(d);
            }
        }
    }
}

// Reads the cluster list, which must therefore be built before SetObjectiveNeeds runs.
bool IsEnemyClusterNear(const AiObjective& objective) {
    for (int i = 0; i < gEnemyClusterCount; i++)
        if (GetApproxHexDistance(gEnemyClusters[i].x, gEnemyClusters[i].y, objective.x, objective.y) <= 5) return true;
    return false;
}

// Turns grade, threat and stance into a number of units. With stance 1, a grade 2 hex with an
// enemy at distance 5 wants one, while a grade 1 hex wants none. Any stance other than 0 or 1
// leaves wanted at 0, and then no unit is tied.
void SetObjectiveNeeds(int player) {
    const int stance = player >= 0 && player < 4 ? gScenario.players[player].stance : -1;
    for (int i = 0; i < gAiObjectiveCount; i++) {
        AiObjective& o = gAiObjectives[i];
        const bool threatened = o.nearestEnemy < 6 || o.enemyCount > 3;
        int wanted = 0;
        if (stance == 0) {
            if (o.score == 1) wanted = o.nearestEnemy <= 5 ? 1 : 0;
            if (o.score == 2) wanted = IsEnemyClusterNear(o) ? 3 : threatened ? 1 : 0;
            if (o.score == 3) wanted = 3;
        } else if (stance == 1) {
            if (o.score == 2) wanted = threatened ? 1 : 0;
            if (o.score == 3) wanted = IsEnemyClusterNear(o) ? 3 : 1;
        }
        o.wanted = uint8_t(wanted);
    }
}

// The first pass gives each objective at most one unit, picked by terrain, before the second fills
// the remaining places; otherwise a high-scoring hex could take neighbours that the next one
// needs.
void AssignObjectiveDefenders(int player) {
    const int s = AiSideOf(player);
    for (int i = 0; i < gAiObjectiveCount; i++) AssignAdjacentUnits(gAiObjectives[i], s, true);
    for (int i = 0; i < gAiObjectiveCount; i++) AssignAdjacentUnits(gAiObjectives[i], s, false);
}

void AssignAdjacentUnits(AiObjective& objective, int side, bool onePass) {
    if (objective.assigned >= objective.wanted) return;
    static constexpr int kCandidateDirs[6] = {7, 5, 4, 3, 1, 0};
    // Room for the hex itself and its six neighbours, the most that offer can add.
    UnitRecord* candidates[7];
    int n = 0;
    auto offer = [&](int x, int y) {
        UnitRecord* u = AiSurfaceUnitAt(x, y);
        if (u && AiSideOf(u->player) == side) candidates[n++] = u;
    };
    offer(objective.x, objective.y);
    for (int d : kCandidateDirs) {
        int16_t x = objective.x, y = objective.y;
        if (GetNeighbourHex(d, &x, &y) && AiOnMap(x, y)) offer(x, y);
    }
    const uint8_t* table = onePass ? objective.priorities : gReinforcePriority;
    while (objective.assigned < objective.wanted) {
        UnitRecord* best = nullptr;
        int bestValue = 0;
        for (int i = 0; i < n; i++) {
            const int v = Priority(table, candidates[i]);
            // Strictly greater keeps the earlier candidate on a tie, so the unit already on the
            // hex wins, then the neighbours in the order of kCandidateDirs.
            if (candidates[i]->aiOrder == AI_ORDER_NONE && v > bestValue) best = candidates[i], bestValue = v;
        }
        if (!best) return;
        // The new hold order rules this unit out of the next round, so the loop ends once the
        // candidates run out.
        TieUnit(objective, best);
        if (onePass) return;
    }
}

// Searches the player's whole unit table, where the adjacent pass looked only next to the hex but
// also accepted allies.
void AssignObjectiveReinforcements(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    for (int i = 0; i < gAiObjectiveCount; i++) {
        AiObjective& o = gAiObjectives[i];
        while (o.assigned < kObjectiveUnits) {
            int onHexIx, bestIx, onHexPrio, bestPrio;
            const bool status = GetObjectiveStatus(i, &onHexIx, &bestIx, &onHexPrio, &bestPrio);
            const uint8_t* table;
            int minimum;
            if (o.assigned >= o.wanted) {
                // Enough units are tied but the best one off the hex is worth less than 3, so one
                // more of priority 4 or better is sought; in both terrain tables that means class
                // 1 or 4.
                if (!status || bestPrio >= 3) break;
                table = o.priorities, minimum = 4;
            } else if (o.assigned > 0) {
                // In this table a minimum of 3 admits classes 4, 5, 8 and 9 and shuts out 1, 2 and
                // 3.
                table = gReinforcePriority, minimum = 3;
            } else {
                table = o.priorities, minimum = 1;
            }
            UnitRecord* nearest = nullptr;
            int nearestDistance = 0;
            for (int slot = 0; slot < kMaxUnits; slot++) {
                UnitRecord* u = &gUnitTable[player][slot];
                const int cls = AiOwnClass(u);
                if (u->state < 2 || u->aiOrder != AI_ORDER_NONE || cls < 1 || cls > 9) continue;
                const bool transport = AiHasOrganicTransport(u);
                if (!(AiOwnEquipment(u)->maxMove > 0 || transport) || Priority(table, u) < minimum) continue;
                const int d = GetApproxHexDistance(u->x, u->y, o.x, o.y);
                // A cheap estimate by distance alone: with 2 moves left a unit passes at distance
                // 4 only if it has transport. The real range is probed later by CanReach.
                if (!(d <= u->movesLeft || (transport && d < 5))) continue;
                if (!nearest || d < nearestDistance) nearest = u, nearestDistance = d;
            }
            if (!nearest) break;
            TieUnit(o, nearest);
        }
    }
}

// Fills all four outputs even when it returns false. A true result means the hex is worth acting
// on.
bool GetObjectiveStatus(int objective, int* onHexIx, int* bestIx, int* onHexPrio, int* bestPrio) {
    *onHexIx = *bestIx = kNoUnit;
    *onHexPrio = *bestPrio = 0;
    if (objective < 0 || objective >= gAiObjectiveCount) return false;
    const AiObjective& o = gAiObjectives[objective];
    if (o.wanted == 0) return false;
    const int count = o.assigned < kObjectiveUnits ? o.assigned : kObjectiveUnits;
    for (int i = 0; i < count; i++) {
        const UnitRecord* u = o.units[i];
        if (!u) continue;
        const bool unable = u->state < 2 || (u->flags & (UNIT_DONE | UNIT_MOVED)) || !(u->flags & UNIT_MAY_ACT);
        if (!IsMobileNow(u) && unable) continue;
        const int v = Priority(o.priorities, u);
        // The unit standing on the hex is kept apart from the best of the others, so the two can
        // be compared at the end.
        if (u->state >= 2 && u->x == o.x && u->y == o.y) {
            *onHexPrio = v, *onHexIx = i;
        } else if (v > *bestPrio) {
            *bestPrio = v, *bestIx = i;
        }
    }
    // On-hex 4 against best 5 is true and 4 against 4 is false. On-hex 2 with nobody else is also
    // true, but bestIx is then kNoUnit and HoldObjectives skips it.
    return *onHexPrio < 3 || *onHexPrio < *bestPrio;
}

void DefendObjectives(int player) { HoldObjectives(player, Phase::Defend); }

void ReinforceObjectives(int player) { HoldObjectives(player, Phase::Reinforce); }

// Takes one grade per call, so the caller decides which hexes are tried first by the order of its
// calls.
void CaptureEnemyHexes(int player, int score) {
    const int width = AiMapWidth(), height = AiMapHeight();
    for (int x = 0; x < width; x++) {
        for (int y = 0; y < height && gAiActionBudget > 0; y++) {
            if (AiSurfaceUnitAt(x, y) || ClassifyHexForAi(x, y, player, false) != score) continue;
            // The search box reaches 5 hexes each way, clipped to leave out the map's outermost
            // rows and columns: x = 3 on a map 30 wide gives columns 1 to 8.
            const int left = x - 5 > 1 ? x - 5 : 1, right = x + 5 < width - 2 ? x + 5 : width - 2;
            const int top = y - 5 > 1 ? y - 5 : 1, bottom = y + 5 < height - 2 ? y + 5 : height - 2;
            bool next = false;
            for (int bx = left; bx <= right && !next; bx++) {
                for (int by = top; by <= bottom && !next; by++) {
                    UnitRecord* u = AiSurfaceUnitAt(bx, by);
                    const int cls = u ? AiOwnClass(u) : 0;
                    if (u && u->player == player && u->state >= 2 && GetCurrentEquipmentSlot(u) != 2 &&
                        !(u->flags & UNIT_DONE) && cls >= 1 && cls <= 4) {
                        // The mount is switched before the probe, because the range is then read
                        // from grid 0.
                        AiSwitchMount(u, 0, true);
                        UnitRecord probe = *u;
                        ComputeMoveRange(&probe, 255, 255);
                        if (GetMovePointsAt(0, x, y) != 255) AiMoveUnitTo(u, x, y);
                        // A unit that was lost or stopped short does not end the search; the next
                        // one in the box is tried for the same hex.
                        next = gAiActionBudget == 0 || (u->state >= 2 && u->x == x && u->y == y);
                    }
                    if (IsBattleDecided()) return;
                }
            }
        }
        if (gAiActionBudget == 0) return;
    }
}

// Returns the index of the highest-priority unit that can reach the hex, the first on a tie, or
// kNoIndex.
int PickUnitForHex(UnitRecord* const* units, const uint8_t* priorities, int count, const UnitRecord* exclude, int x,
                   int y) {
    int best = kNoIndex, bestValue = 0;
    bool probed = false;
    for (int i = 0; i < count && i < kObjectiveUnits; i++) {
        const UnitRecord* u = units[i];
        // A unit that has left the map since it was tied has no range to probe.
        if (!u || u->state < 2 || !AiOnMap(u->x, u->y)) continue;
        const int v = Priority(priorities, u);
        // Weaker units are dropped before the probe, since each probe floods the map.
        if (v <= bestValue) continue;
        probed = true;
        if (CanReach(u, exclude, x, y)) best = i, bestValue = v;
    }
    // The probes leave the grid without the excluded unit: its hex must not look empty to the next reader.
    if (probed && exclude) BuildOccupancyGrid();
    return best;
}

// Null entries are skipped but count is not clamped, so an objective's assigned value must be
// limited to kObjectiveUnits first.
void SetUnitsOrder(UnitRecord* const* units, int count, int order) {
    for (int i = 0; i < count; i++)
        if (units[i]) units[i]->aiOrder = uint8_t(order);
}

int PickBetterUnitForHex(UnitRecord* const* units, int count, const UnitRecord* unit, const uint8_t* priorities) {
    if (!unit) return kNoIndex;
    int best = kNoIndex, bestValue = Priority(priorities, unit);
    bool probed = false;
    // Five is the top value of both terrain tables, so with those no better unit can follow.
    for (int i = 0; i < count && bestValue < 5; i++) {
        const UnitRecord* u = units[i];
        if (!u || u->state < 2 || !AiOnMap(u->x, u->y)) continue;
        const int v = Priority(priorities, u);
        if (v <= bestValue) continue;
        probed = true;
        if (CanReach(u, unit, unit->x, unit->y)) best = i, bestValue = v;
    }
    // The unit being replaced was left out in each probe, so one probe is enough to require the
    // rebuild.
    if (probed) BuildOccupancyGrid();
    return best;
}
