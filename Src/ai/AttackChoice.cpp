// The computer's attack choice: every candidate attack is first predicted, the predicted losses become two grades,
// and a table of minimum attacker grades per attack mode says whether the attack is worth making.
#include <cstring>

#include "ai/Ai.h"
#include "world/Combat.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Leader.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Minimum attacker grade by defender grade (rows) and mode (columns). No caller uses mode 3: its column never
// accepts.
const uint8_t gAttackAcceptance[7][5] = {
    {2, 2, 2, 255, 2}, {3, 3, 2, 255, 3}, {4, 3, 3, 255, 3}, {5, 5, 2, 255, 6},
    {4, 5, 3, 255, 6}, {6, 6, 3, 255, 6}, {6, 6, 4, 255, 6},
};

// The occupancy layer searched for targets, by the class in use: 1 air for air defence and fighters, -1 for the
// classes that never attack on their own (none, trucks, air and sea transports).
const int8_t gAttackLayerOfClass[22] = {
    -1, 0, 0, 0, 0, 0, 0, -1, 0, 1, 1, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0,
};

// The wave of the class waves a unit attacks in, by its own class; -1 never.
const int8_t gAttackWaveOfClass[22] = {
    -1, 4, 3, 4, 3, 4, 2, -1, 1, 0, 1, 2, 2, -1, 3, 3, 2, -1, -1, 2, 2, 2,
};

namespace {

constexpr int kSlotOwn = 0, kSlotOrganic = 1, kSlotEmbarked = 2;

int MapWidth() { return gGameMap.width < kMapMaxWidth ? gGameMap.width : kMapMaxWidth; }
int MapHeight() { return gGameMap.height < kMapMaxHeight ? gGameMap.height : kMapMaxHeight; }

bool OnMap(const UnitRecord* u) { return u && u->state >= 2; }
int ClassInUse(const UnitRecord* u) { return GetUnitEquipment(u)->equipClass; }
int SideOf(int player) { return player >= 0 && player < kMaxPlayers ? gPlayerSlots[player].side : -1; }
int Distance(const UnitRecord* a, const UnitRecord* b) { return GetHexDistance(a->x, a->y, b->x, b->y); }

// Artillery, air defence and the classes above 12 attack from a victory hex like from any other.
uint8_t VictoryBitsFor(const UnitRecord* u) {
    const int c = ClassInUse(u);
    if (c == CLASS_ARTILLERY || c == CLASS_AIR_DEFENSE || c > CLASS_LVL_BOMBER) return 0;
    return uint8_t((GetScenarioHex(u->x, u->y)->bits >> HEX_VICTORY0_SHIFT) & 0x3F);
}

// How a unit changes its mount while it is searched: the live unit through the computer's mount switch (shown and
// sent like a player's), a trial copy only in its record, so that no sprite, message or grid ever sees the copy.
struct Mounting {
    bool probe;
    void Switch(UnitRecord* u, int slot) const {
        if (!probe) {
            AiSwitchMount(u, slot, true);
            return;
        }
        if (GetCurrentEquipmentSlot(u) == slot || !CanSwitchEquipment(u, slot)) return;
        const uint16_t id = slot == kSlotOwn ? u->ownEquipment : u->organicTransport;
        if (id == 0 || id >= kMaxEquipment) return;
        u->currentEquipment = id;
        u->movesLeft = gEquipment[id].maxMove;
    }
};

UnitRecord* BestTarget(UnitRecord* unit, bool noStandBonus, int attackMode, int* attackerGrade, int* defenderGrade,
                       Mounting mount) {
    if (!OnMap(unit)) return nullptr;
    const int s = GetCurrentEquipmentSlot(unit);
    if (s == kSlotEmbarked) return nullptr;
    if (s == kSlotOrganic && ((unit->flags & UNIT_MOVED) || !(unit->flags & UNIT_MAY_ACT))) return nullptr;

    mount.Switch(unit, kSlotOwn);
    const int cls = ClassInUse(unit);
    const int r = cls == CLASS_TAC_BOMBER || cls == CLASS_LVL_BOMBER ? 0 : GetUnitRange(unit);
    const int layer = cls >= 0 && cls < 22 ? gAttackLayerOfClass[cls] : -1;

    UnitRecord* best = nullptr;
    int bestAttacker = attackMode == 4 ? 3 : 4, bestDefender = 7;
    if (layer >= 0) {
        const int ux = unit->x, uy = unit->y, side = SideOf(unit->player);
        const int x0 = ux - r < 1 ? 1 : ux - r, x1 = ux + r > MapWidth() - 2 ? MapWidth() - 2 : ux + r;
        const int y0 = uy - r - 1 < 1 ? 1 : uy - r - 1;
        const int y1 = uy + r + 1 > MapHeight() - 2 ? MapHeight() - 2 : uy + r + 1;
        AttackEval eval{};
        eval.attacker = unit;
        eval.noStandBonus = noStandBonus ? 1 : 0;
        eval.attackMode = uint8_t(attackMode);
        eval.victoryBits = VictoryBitsFor(unit);
        for (int x = x0; x <= x1; x++) {
            for (int y = y0; y <= y1; y++) {
                // A fighter strafes the surface unit below it.
                const int l = cls == CLASS_FIGHTER && x == ux && y == uy ? 0 : layer;
                const uint8_t* at = GetOccupancyLayer(x, y, l);
                UnitRecord* cand = at[0] < kMaxPlayers ? GetUnit(at[0], at[1]) : nullptr;
                if (!cand || SideOf(cand->player) == side || !OnMap(cand)) continue;
                if (gFogOfWar && !(cand->flags & UNIT_SPOTTED)) continue;
                const int d = Distance(unit, cand);
                if (d > r) continue;
                eval.defender = cand;
                eval.range = int16_t(d);
                if (!EvaluateAttack(eval)) continue;
                if (eval.attackerGrade > bestAttacker ||
                    (eval.attackerGrade == bestAttacker && eval.defenderGrade < bestDefender)) {
                    best = cand;
                    bestAttacker = eval.attackerGrade;
                    bestDefender = eval.defenderGrade;
                }
            }
        }
    }
    if (best) {
        if (attackerGrade) *attackerGrade = bestAttacker;
        if (defenderGrade) *defenderGrade = bestDefender;
    }
    if (GetCurrentEquipmentSlot(unit) != s) mount.Switch(unit, s);
    return best;
}

// The attack itself, shown and recorded like a player's.
// The attack and, as after a person's attack click, the end-of-attack rules: a unit that moved and attacked is
// done, an overrun makes it ready again.
void StrikeAt(UnitRecord* unit, UnitRecord* target) {
    if (AttackUnit(unit, target, Distance(unit, target), false, false, true, false) && OnMap(unit))
        FinishUnitMove(unit, false, false);
}

// A found target: mount, attack, one action, then onward or back by what is left of the unit.
void AttackThenGoOn(UnitRecord* unit, UnitRecord* target) {
    AiSwitchMount(unit, kSlotOwn, true);
    StrikeAt(unit, target);
    SpendAiAction();
    if (!OnMap(unit)) return;
    if (unit->strength > 6)
        AiMoveTowardTarget(unit);
    else
        AiWithdrawUnit(unit);
}

// No target from here: the best hex to attack from, the move there, and the attack (the move paid for it).
void AttackFromBestHex(UnitRecord* unit, int attackMode) {
    UnitRecord* t = FindAttackPosition(unit, attackMode);
    if (t && OnMap(unit) && !(unit->flags & UNIT_ATTACKED)) StrikeAt(unit, t);
}

bool MayAttackNow(const UnitRecord* u) { return OnMap(u) && !(u->flags & (UNIT_DONE | UNIT_ATTACKED)); }

}  // namespace

bool EvaluateAttack(AttackEval& e) {
    UnitRecord* a = e.attacker;
    UnitRecord* d = e.defender;
    if (!a || !d || !CanAttack(a, d, e.range, true, false, false)) return false;
    // A refused prediction leaves the slots of some earlier fight: nothing can be read from them.
    if (!AttackUnit(a, d, e.range, false, true, false, false)) return false;

    const CombatInfo& A = gCombatInfo[COMBAT_ATTACKER];
    const CombatInfo& D = gCombatInfo[COMBAT_DEFENDER];
    const int ra = A.unit.strength, rd = D.unit.strength;
    const int la = a->strength > ra ? a->strength - ra : 0;
    const int ld = d->strength > rd ? d->strength - rd : 0;
    const uint16_t va = A.value, vd = D.value;
    auto mul = [](int n, uint16_t v) { return uint16_t(uint16_t(n) * v); };
    // The attacker's losses weigh much more than the defender's, or much less.
    const bool attackerWorse = mul(ld + 1, vd) < mul(la - 1, va) && ld + 2 < la;
    const bool attackerBetter = mul(la + 1, va) < mul(ld - 1, vd);

    int ag;
    if (ra == 0)
        ag = 1;
    else if (ra == 1 && la > 0)
        ag = 2;
    else if (la == 0)
        ag = 6;
    else if (ld == 0)
        ag = 3;
    else if (attackerWorse)
        ag = 3;
    else if (attackerBetter)
        ag = 5;
    else
        ag = 4;
    if (!e.noStandBonus) ag++;
    if (e.victoryBits) ag = ag > 2 ? ag - 2 : 0;

    int dg;
    if (rd == 0)
        dg = 1;
    else if (rd == 1 && ld > 0)
        dg = 2;
    else if (ld == 0)
        dg = gPredictDefenderEntrenched && d->entrenchLevel != 0 ? 6 : 7;
    else if (la == 0)
        dg = 3;
    else if (attackerWorse)
        dg = 5;
    else if (attackerBetter)
        dg = 3;
    else
        dg = 4;
    if (GetUnitClass(d) == CLASS_ARTILLERY && dg > 0) dg--;

    e.attackerGrade = uint8_t(ag);
    e.defenderGrade = uint8_t(dg);
    const int mode = e.attackMode;
    if (dg > 6 || mode > 4 || mode == 3) return false;
    if (dg >= 3 && mode == 4) return false;
    return ag >= gAttackAcceptance[dg][mode];
}

UnitRecord* FindBestAttackTarget(UnitRecord* unit, bool noStandBonus, int attackMode, int* attackerGrade,
                                 int* defenderGrade) {
    return BestTarget(unit, noStandBonus, attackMode, attackerGrade, defenderGrade, Mounting{false});
}

UnitRecord* FindAttackPosition(UnitRecord* unit, int attackMode) {
    if (!OnMap(unit)) return nullptr;
    if (GetCurrentEquipmentSlot(unit) == kSlotEmbarked || (unit->flags & UNIT_MOVED) || !(unit->flags & UNIT_MAY_ACT) ||
        IsUnitAtTarget(unit))
        return nullptr;
    const int own = GetUnitClass(unit);
    if (own == CLASS_FLAK || own == CLASS_FORT || own == CLASS_ARTILLERY || own == CLASS_AIR_DEFENSE) return nullptr;

    const int s = GetCurrentEquipmentSlot(unit);
    AiSwitchMount(unit, kSlotOwn, true);
    ComputeMoveRange(unit, 255, 255);
    const int half = GetCurrentEquipmentSlot(unit) == kSlotOrganic ? 1 : 0;
    const int m = unit->movesLeft;
    const int ux = unit->x, uy = unit->y;
    const int x0 = ux - m < 1 ? 1 : ux - m, x1 = ux + m > MapWidth() - 2 ? MapWidth() - 2 : ux + m;
    const int y0 = uy - m < 1 ? 1 : uy - m, y1 = uy + m > MapHeight() - 2 ? MapHeight() - 2 : uy + m;

    UnitRecord* best = nullptr;
    int bestX = 0, bestY = 0, bestAttacker = 0, bestDefender = 0;
    for (int x = x0; x <= x1; x++) {
        for (int y = y0; y <= y1; y++) {
            if (GetMovePointsAt(half, x, y) == 255) continue;
            // The trial stands on a copy: the live unit stays where it is for every table and grid.
            UnitRecord trial = *unit;
            trial.x = uint16_t(x);
            trial.y = uint16_t(y);
            int ag = 0, dg = 0;
            UnitRecord* t = BestTarget(&trial, true, attackMode, &ag, &dg, Mounting{true});
            if (!t) continue;
            if (!best || ag > bestAttacker || (ag == bestAttacker && dg < bestDefender)) {
                best = t;
                bestX = x, bestY = y;
                bestAttacker = ag, bestDefender = dg;
            }
        }
    }
    if (GetCurrentEquipmentSlot(unit) != s) AiSwitchMount(unit, s, true);

    if (!best) return nullptr;
    AiMoveUnitTo(unit, bestX, bestY);
    SpendAiAction();
    if (!OnMap(unit)) return nullptr;
    if (unit->x != bestX || unit->y != bestY) return FindBestAttackTarget(unit, true, attackMode, nullptr, nullptr);
    return best;
}

void AiAttackFromHere(UnitRecord* unit) {
    if (!OnMap(unit)) return;
    const int s = GetCurrentEquipmentSlot(unit);
    if (s == kSlotEmbarked) return;
    UnitRecord* target = FindBestAttackTarget(unit, false, 0, nullptr, nullptr);
    if (!target) return;
    const int restore = s == kSlotOrganic ? kSlotOrganic : kSlotOwn;
    AiSwitchMount(unit, kSlotOwn, true);
    StrikeAt(unit, target);
    if (OnMap(unit)) AiSwitchMount(unit, restore, true);
}

void AiAttackAll(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    // The searches read who stands where from the grid; an earlier range may have left a unit out of it.
    BuildOccupancyGrid();
    for (int slot = 0; slot < kMaxUnits && gAiActionBudget > 0; slot++) {
        UnitRecord* unit = &gUnitTable[player][slot];
        if (!MayAttackNow(unit)) continue;
        if (UnitRecord* target = FindBestAttackTarget(unit, false, 4, nullptr, nullptr))
            AttackThenGoOn(unit, target);
        else
            AttackFromBestHex(unit, 4);
        // A unit that overran its defender may go on as if it had not attacked.
        if (unit->flags & UNIT_OVERRUN) {
            if (unit->movesLeft > 0) {
                unit->flags &= ~uint32_t(UNIT_MOVED);
                unit->flags |= UNIT_MAY_ACT;
            } else {
                unit->flags |= UNIT_MOVED;
                unit->flags &= ~uint32_t(UNIT_MAY_ACT);
            }
            unit->flags &= ~uint32_t(UNIT_DONE | UNIT_ATTACKED | UNIT_OVERRUN);
            unit->flags |= UNIT_MAY_ATTACK;
        }
        if (IsBattleDecided()) return;
    }
}

void AiAttackRounds(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    const bool offensive = gScenario.players[player].stance == 1;
    BuildOccupancyGrid();
    for (int wave = 0; wave <= 4; wave++) {
        for (int slot = 0; slot < kMaxUnits && gAiActionBudget > 0; slot++) {
            UnitRecord* unit = &gUnitTable[player][slot];
            if (!MayAttackNow(unit)) continue;
            const int own = GetUnitClass(unit);
            if (own < 0 || own >= 22 || gAttackWaveOfClass[own] != wave) continue;
            const int inUse = ClassInUse(unit);
            const int mode = inUse == CLASS_ARTILLERY || inUse == CLASS_AIR_DEFENSE || offensive ? 2 : 1;
            UnitRecord* target = IsUnitAtTarget(unit) ? FindBestAttackTarget(unit, true, 1, nullptr, nullptr)
                                                      : FindBestAttackTarget(unit, false, mode, nullptr, nullptr);
            if (target)
                AttackThenGoOn(unit, target);
            else
                AttackFromBestHex(unit, mode);
            if (IsBattleDecided()) return;
        }
    }
}
