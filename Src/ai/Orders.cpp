// The computer's standing orders: who resupplies, who refuels, the target hexes idle units are sent to, and the
// phases that carry the orders out.
#include <cstring>

#include "ai/Ai.h"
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

// Gives each unit at most one standing order, builds a list of target hexes, sends idle units to
// them and then carries the orders out. SetResupplyOrders comes first because it overwrites
// earlier orders; the later passes claim only units still at AI_ORDER_NONE. BuildAiTargets must
// precede AssignTargetsToUnits, which thins the list that AssignIdleUnitsToTargets hands out by
// the counts from CountIdleUnits. The phases share gAiActionBudget and return when it reaches
// zero.
AiTarget gAiTargets[kMaxAiTargets];
uint8_t gAiTargetCount = 0;
// Indexed by player and slot; holds an index into gAiTargets, or 255 for a unit with no tie.
uint8_t gTargetTies[4][100];

namespace {
constexpr uint32_t kVictoryBits = 0x3Fu << HEX_VICTORY0_SHIFT;  // bits 17..22
constexpr uint32_t kSupplyBits = 0xFu << HEX_SUPPLY_SHIFT;      // bits 8..11

int MapW() { return gGameMap.width < kMapMaxWidth ? gGameMap.width : kMapMaxWidth; }
int MapH() { return gGameMap.height < kMapMaxHeight ? gGameMap.height : kMapMaxHeight; }

bool OnMap(const UnitRecord& u) { return u.state >= 2; }
bool IsDone(const UnitRecord& u) { return (u.flags & UNIT_DONE) != 0; }
int OwnClass(const UnitRecord& u) { return GetUnitClass(&u); }
int ClassInUse(const UnitRecord& u) { return GetUnitEquipment(&u)->equipClass; }
// Judged by the equipment in use, so infantry riding in an air transport counts as flying, though
// its own class is a ground one.
bool FliesNow(const UnitRecord& u) {
    const int c = ClassInUse(u);
    return c >= CLASS_FIGHTER && c <= CLASS_AIRTRANS;
}
bool IsHoldOrder(int order) { return order >= 1 && order <= 3; }
bool TakesPart(int player) { return player >= 0 && player < kMaxPlayers && gPlayerSlots[player].active; }
// Does no range check, so the player number must be checked before the call.
int SideOf(int player) { return gPlayerSlots[player].side; }
bool LayerEmpty(int x, int y, int layer) { return GetOccupancyLayer(x, y, layer)[0] >= kMaxPlayers; }
bool OnOwnVictoryGradeHex(const UnitRecord& u, int player) { return ClassifyHexForAi(u.x, u.y, player, true) == 3; }

// A full list drops the hex silently. Both counters start at zero, which AssignTargetsToUnits
// relies on.
void AppendTarget(int x, int y) {
    if (gAiTargetCount >= kMaxAiTargets) return;
    AiTarget& t = gAiTargets[gAiTargetCount++];
    t.x = int16_t(x);
    t.y = int16_t(y);
    t.tiedUnits = 0;
    t.directionHits = 0;
    t.naval = (GetScenarioHex(x, y)->bits & HEX_NAVAL_TARGET) ? 1 : 0;
}

// The players whose units the target passes look at: the computer's side, or everyone for a stance that has
// no side to favour.
bool CountsForTargets(int q, int player) {
    if (!TakesPart(q)) return false;
    const int stance = gScenario.players[player].stance;
    return stance > 1 || SideOf(q) == SideOf(player);
}

int NextTarget(int t) { return t + 1 < gAiTargetCount ? t + 1 : 0; }
// The first target from t on (wrapping) that is or is not naval; -1 when there is none.
int TargetOfKind(int t, bool naval) {
    // Looks at each target once, starting with t itself: with three targets and t = 2 the order is
    // 2, 0, 1.
    for (int n = 0; n < gAiTargetCount; n++, t = NextTarget(t))
        if ((gAiTargets[t].naval != 0) == naval) return t;
    return -1;
}
}  // namespace

// ---- Order passes ----------------------------------------------------------------------------------------------

void SetResupplyOrders(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    for (UnitRecord& u : gUnitTable[player]) {
        if (u.state == 0) continue;
        // A record without a full strength has no share to fall below.
        const bool weak = u.fullStrength > 0 && u.strength * 100 / u.fullStrength <= 60;
        // Sixty percent counts as weak: 6 of 10 does, 7 of 10 does not, and 8 of 13 gives 61 after
        // rounding down and does not. FindAirfield also stores the landing hex as the unit's
        // target, so a weak flyer with no airfield gets no order.
        u.aiOrder = weak && (!FliesNow(u) || FindAirfield(&u, false)) ? AI_ORDER_RESUPPLY : AI_ORDER_NONE;
    }
}

// Covers the whole side, allies included, where the resupply pass handles just one player.
void SetRefuelOrders(int player) {
    if (!gSupplyRule || player < 0 || player >= kMaxPlayers) return;
    for (int q = 0; q < kMaxPlayers; q++) {
        if (!TakesPart(q) || SideOf(q) != SideOf(player)) continue;
        for (UnitRecord& u : gUnitTable[q]) {
            // Leaves resupply and hold orders alone, so this pass must come after those that give
            // them.
            if (!OnMap(u) || u.aiOrder != AI_ORDER_NONE) continue;
            // A towed gun carries its fuel in the truck.
            int id = u.ownEquipment < kMaxEquipment ? u.ownEquipment : 0;
            if (gEquipment[id].maxFuel == 0 && u.organicTransport != 0 && u.organicTransport < kMaxEquipment)
                id = u.organicTransport;
            const EquipmentRecord& e = gEquipment[id];
            // Fuel has to be below half: with a maximum of 50, 24 asks for fuel and 25 does not.
            // Ammunition asks as soon as a single round is missing.
            if (e.maxFuel > 0 && u.fuel < e.maxFuel / 2)
                u.aiOrder = AI_ORDER_REFUEL;
            else if (e.maxAmmo > 0 && u.ammo < e.maxAmmo)
                u.aiOrder = AI_ORDER_REFUEL;
            // A unit that lacks both supplies and strength goes for replacements instead.
            if (u.aiOrder == AI_ORDER_REFUEL && u.strength < u.fullStrength) u.aiOrder = AI_ORDER_RESUPPLY;
            // A flyer can be served only at an airfield, so without one the order is dropped and
            // later passes may use the unit.
            if (FliesNow(u) && !FindAirfield(&u, false)) u.aiOrder = AI_ORDER_NONE;
        }
    }
}

// Writes the chosen field into the unit's target on success and leaves the target alone on
// failure.
bool FindAirfield(UnitRecord* unit, bool rankSurface) {
    if (!unit) return false;
    // Rank 0, a free air layer, is the best landing; 1 (asked for) a free surface below a busy sky; 2 the rest.
    int best = -1, bestRank = 3, bestDistance = 0;
    const int count = gAirfieldCount < kMaxAirfields ? gAirfieldCount : kMaxAirfields;
    for (int i = 0; i < count; i++) {
        const AirfieldEntry& a = gAirfields[i];
        // Ownership is read at the entry's owner hex, which is stored apart from the landing hex,
        // and an ally's field does not count.
        if (GetHexOwner(a.ownerX, a.ownerY) != unit->player) continue;
        int rank = 2;
        if (LayerEmpty(a.afX, a.afY, 1))
            rank = 0;
        else if (rankSurface && LayerEmpty(a.afX, a.afY, 0))
            rank = 1;
        const int d = GetHexDistance(unit->x, unit->y, a.afX, a.afY);
        // Rank goes before distance: a field with a free air layer 12 hexes away beats a busy one
        // 2 hexes away. The starting rank of 3 lets the first owned field in.
        if (rank < bestRank || (rank == bestRank && d < bestDistance)) {
            best = i;
            bestRank = rank;
            bestDistance = d;
        }
    }
    if (best < 0) return false;
    unit->aiTargetX = uint16_t(gAirfields[best].afX);
    unit->aiTargetY = uint16_t(gAirfields[best].afY);
    return true;
}

// Without one of the hold orders, coordinates left from an earlier order do not count.
bool IsUnitAtTarget(const UnitRecord* unit) {
    return unit && IsHoldOrder(unit->aiOrder) && unit->x == unit->aiTargetX && unit->y == unit->aiTargetY;
}

// ---- Targets ---------------------------------------------------------------------------------------------------

void BuildAiTargets(int player) {
    gAiTargetCount = 0;
    if (!TakesPart(player)) return;
    const int side = SideOf(player);
    const int stance = gScenario.players[player].stance;
    for (int x = 0; x < MapW(); x++)
        for (int y = 0; y < MapH(); y++) {
            const int owner = GetHexOwner(x, y);
            const int ownerSide = owner >= 0 ? GetPlayerSide(owner) : -1;
            // Stance 0 keeps hexes of its own side and stance 1 keeps the rest, unowned ones
            // included, as their side is -1. Other stances keep both.
            if (stance == 0 && ownerSide != side) continue;
            if (stance == 1 && ownerSide == side) continue;
            const uint32_t bits = GetScenarioHex(x, y)->bits;
            // A victory hex qualifies outright; a supply hex only while its capture has not been
            // paid.
            if (!(bits & kVictoryBits) && !((bits & kSupplyBits) && !(bits & HEX_CAPTURE_PAID))) continue;
            AppendTarget(x, y);
            // The scan runs column by column, so when the list fills, low columns win and no
            // cluster is added.
            if (gAiTargetCount >= kMaxAiTargets) return;
        }
    if (stance == 1) {
        for (int i = 0; i < gEnemyClusterCount && i < kMaxAiClusters; i++)
            AppendTarget(gEnemyClusters[i].x, gEnemyClusters[i].y);
        return;
    }
    // A friendly mass with an enemy mass close by is worth going to.
    for (int i = 0; i < gFriendlyClusterCount && i < kMaxAiClusters; i++) {
        const AiCluster& f = gFriendlyClusters[i];
        for (int j = 0; j < gEnemyClusterCount && j < kMaxAiClusters; j++)
            if (GetApproxHexDistance(f.x, f.y, gEnemyClusters[j].x, gEnemyClusters[j].y) < 5) {
                AppendTarget(f.x, f.y);
                // One enemy cluster within 4 hexes is enough; going on would add the same friendly
                // cluster again.
                break;
            }
    }
}

void AssignTargetsToUnits(int player) {
    // Cleared before the range check, so a bad player number leaves no old ties behind.
    std::memset(gTargetTies, 255, sizeof gTargetTies);
    if (player < 0 || player >= kMaxPlayers) return;
    auto tieable = [](const UnitRecord& u) {
        const int c = OwnClass(u);
        return OnMap(u) && u.aiOrder == AI_ORDER_NONE && c >= CLASS_INFANTRY && c <= CLASS_ANTITANK;
    };
    // Each ground unit is tied to its nearest target.
    for (int q = 0; q < kMaxPlayers; q++) {
        // Allies are counted as well, so a target already near an allied unit is seen as taken.
        if (!CountsForTargets(q, player)) continue;
        for (int s = 0; s < kMaxUnits; s++) {
            const UnitRecord& u = gUnitTable[q][s];
            if (!tieable(u)) continue;
            int best = -1, bestDistance = 0;
            for (int t = 0; t < gAiTargetCount; t++) {
                const int d = GetApproxHexDistance(u.x, u.y, gAiTargets[t].x, gAiTargets[t].y);
                if (best < 0 || d < bestDistance) best = t, bestDistance = d;
            }
            if (best < 0) continue;
            gTargetTies[q][s] = uint8_t(best);
            gAiTargets[best].tiedUnits++;
        }
    }
    // Untied targets lying the same way as a unit's own target are behind it.
    bool counting = true;
    for (int q = 0; q < kMaxPlayers && counting; q++) {
        if (!CountsForTargets(q, player)) continue;
        for (int s = 0; s < kMaxUnits && counting; s++) {
            const UnitRecord& u = gUnitTable[q][s];
            const int e = gTargetTies[q][s];
            if (!tieable(u) || e >= gAiTargetCount) continue;
            const int dir = GetHexDirection(u.x, u.y, gAiTargets[e].x, gAiTargets[e].y);
            bool otherWay = false;
            for (int k = 0; k < gAiTargetCount; k++) {
                AiTarget& t = gAiTargets[k];
                // A target with a tied unit cannot be dropped, and four hits are enough to drop
                // one, so neither needs more counting.
                if (k == e || t.tiedUnits != 0 || t.directionHits >= 4) continue;
                if (GetHexDirection(u.x, u.y, t.x, t.y) == dir)
                    t.directionHits++;
                else
                    otherWay = true;
            }
            // Both loops stop at the first unit that sees no open target in another direction.
            if (!otherWay) counting = false;
        }
    }
    for (int i = 0; i < gAiTargetCount;) {
        AiTarget& t = gAiTargets[i];
        // Takes four units looking past their own target in the same direction; three hits keep
        // it.
        if (t.tiedUnits == 0 && t.directionHits >= 4) {
            // The last target moves into the gap and i stays put, so the moved one is tested too.
            // The order of the list changes.
            t = gAiTargets[--gAiTargetCount];
            continue;
        }
        t.tiedUnits = 0;
        t.directionHits = 0;
        i++;
    }
}

// True means the unit now has a go order to an airfield, so CountIdleUnits leaves it out.
bool SendAirTransportToAirfield(UnitRecord* unit) {
    if (!unit || unit->aiOrder != AI_ORDER_NONE || ClassInUse(*unit) != CLASS_AIRTRANS) return false;
    // Paratroops ride their plane to the drop, not home.
    if (unit->ownEquipment < kMaxEquipment && gEquipment[unit->ownEquipment].transportable == 3) return false;
    // Asks for the surface ranking, so a field with a busy sky but free ground is preferred to one
    // with both taken.
    if (!FindAirfield(unit, true)) return false;
    unit->aiOrder = AI_ORDER_GO;
    return true;
}

void CountIdleUnits(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    for (UnitRecord& u : gUnitTable[player]) {
        // This test also gives orders: an idle air transport is sent home here instead of being
        // counted.
        if (!OnMap(u) || u.aiOrder != AI_ORDER_NONE || SendAirTransportToAirfield(&u)) continue;
        const int c = OwnClass(u);
        // The counts live as long as the program; they stop at the top instead of wrapping negative.
        if (c < kClassCount && gIdleUnitCounts[c] < INT16_MAX) gIdleUnitCounts[c]++;
    }
}

// Deals targets out in turn, class by class, each going to the nearest idle unit of that class.
void AssignIdleUnitsToTargets(int player) {
    if (gAiTargetCount == 0 || player < 0 || player >= kMaxPlayers) return;
    const int side = SideOf(player);
    int t = 0;
    int firstNaval = -1, navalCount = 0;
    for (int i = 1; i < kClassCount; i++) {
        const bool naval = i >= CLASS_UBOAT;
        if (i == CLASS_UBOAT) {
            for (int k = 0; k < gAiTargetCount; k++)
                if (gAiTargets[k].naval) {
                    if (navalCount++ == 0) firstNaval = k;
                }
            // Classes from CLASS_UBOAT on are naval, so without a sea target none of the remaining
            // ones can be served.
            if (navalCount == 0) break;
        }
        if (naval) {
            // Each naval class starts again at the first sea target, while land and air classes
            // carry on where the last one stopped.
            t = firstNaval;
        } else {
            // Land and air units cannot reach a sea target: they go to the next target that is not one.
            t = TargetOfKind(t, false);
            if (t < 0) {
                // All targets are at sea; t goes back to a valid index and the class keeps its
                // count.
                t = 0;
                continue;
            }
        }
        while (gIdleUnitCounts[i] > 0) {
            UnitRecord* best = nullptr;
            int bestDistance = 0;
            for (int q = 0; q < kMaxPlayers; q++) {
                if (!TakesPart(q) || SideOf(q) != side) continue;
                for (UnitRecord& u : gUnitTable[q]) {
                    if (!OnMap(u) || u.aiOrder != AI_ORDER_NONE || OwnClass(u) != i) continue;
                    const int d = GetApproxHexDistance(u.x, u.y, gAiTargets[t].x, gAiTargets[t].y);
                    if (!best || d < bestDistance) best = &u, bestDistance = d;
                }
            }
            // The count can exceed the units still free, so the loop must also end when none is
            // found.
            if (!best) break;
            // The order removes the unit from the next search, so each round finds a different
            // one.
            best->aiOrder = AI_ORDER_GO;
            best->aiTargetX = uint16_t(gAiTargets[t].x);
            best->aiTargetY = uint16_t(gAiTargets[t].y);
            gIdleUnitCounts[i]--;
            // With land targets at 0 and 2 and a sea target at 1, t runs 0, 2, 0. The search comes
            // round to the current target last, so it cannot fail here.
            if (!naval)
                t = TargetOfKind(NextTarget(t), false);
            else if (navalCount > 1)
                t = TargetOfKind(NextTarget(t), true);
        }
    }
}

// ---- Phases ----------------------------------------------------------------------------------------------------

void ResupplyOrderedUnits(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    for (UnitRecord& u : gUnitTable[player]) {
        if (gAiActionBudget == 0) return;
        if (!OnMap(u) || IsDone(u) || u.aiOrder != AI_ORDER_RESUPPLY) continue;
        // Replacement on the spot is tried first. Otherwise a ground unit withdraws, and a flyer
        // heads for the airfield that FindAirfield stored as its target.
        if (CanReplaceUnit(&u)) {
            if (ApplyReplacements(&u, false)) SpendAiAction();
        } else if (!FliesNow(u)) {
            // A victory-grade hex of its own is held even by a weak unit.
            if (!OnOwnVictoryGradeHex(u, player)) AiWithdrawUnit(&u);
        } else if (!AiMoveOntoTarget(&u)) {
            AiMoveTowardTarget(&u);
        }
        if (IsBattleDecided()) return;
    }
}

void RefuelOrderedUnits(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    for (UnitRecord& u : gUnitTable[player]) {
        if (gAiActionBudget == 0) return;
        // A unit on its side's victory-grade hex is passed over entirely, even where it could
        // refuel on the spot; the resupply phase only spares such a unit from withdrawal.
        if (!OnMap(u) || IsDone(u) || u.aiOrder != AI_ORDER_REFUEL || OnOwnVictoryGradeHex(u, player)) continue;
        if (CanResupplyUnit(&u)) {
            // An action is spent only when the supplies were really applied.
            if (ApplyResupply(&u, false)) SpendAiAction();
        } else if (FliesNow(u)) {
            if (!AiMoveOntoTarget(&u)) AiMoveTowardTarget(&u);
        } else {
            AiWithdrawUnit(&u);
        }
        if (IsBattleDecided()) return;
    }
}

void ClearUnitsAtTarget(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    for (UnitRecord& u : gUnitTable[player]) {
        if (gAiActionBudget == 0) return;
        // Without this flag the unit fails IsAbleOccupant, so the reinforce phase will not swap it
        // out. No action is spent.
        if (OnMap(u) && !IsDone(u) && IsUnitAtTarget(&u)) u.flags &= ~uint32_t(UNIT_MAY_ACT);
    }
}

void MoveUnitsToTargets(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    for (UnitRecord& u : gUnitTable[player]) {
        if (gAiActionBudget == 0) return;
        // There is no partial step here: a unit that cannot get onto its target in one move stays
        // where it is, and MoveRemainingUnits may still bring it closer.
        if (OnMap(u) && !IsDone(u) && IsHoldOrder(u.aiOrder) && !IsUnitAtTarget(&u)) AiMoveOntoTarget(&u);
    }
}

void MoveRemainingUnits(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    const bool everyone = gPlayerSlots[player].stance != 0;
    for (UnitRecord& u : gUnitTable[player]) {
        if (gAiActionBudget == 0) return;
        // With stance 0 a unit whose entrenchment has kept up with the turn number stays put:
        // level 3 holds on turn 3 and is free to move on turn 4. Orders are not tested here.
        if (!OnMap(u) || IsDone(u) || (!everyone && u.entrenchLevel >= gTurn)) continue;
        // Tries to land on the target first and settles for a move towards it.
        if (!AiMoveOntoTarget(&u)) AiMoveTowardTarget(&u);
        if (IsBattleDecided()) return;
    }
}
