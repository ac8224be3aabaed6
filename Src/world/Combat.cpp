// Combat resolution: attack and defence values, initiative, fire, losses, experience, retreat and the attack itself.
#include "world/Combat.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "shell/Hooks.h"
#include "world/Hooks.h"
#include "world/CombatPending.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/WorldPending.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Support.h"
#include "world/Weather.h"
#include "world/Leader.h"
#include "world/Place.h"
#include "world/Supply.h"
#include "world/Transport.h"
#include "world/Victory.h"
#include "platform/Banned.h"

// Resolves one attack, or predicts it, on copies of the units held in three shared slots: 0 the
// attacker, 1 the defender, 2 a supporting unit. AttackUnit loads the slots and Exchange runs the
// fight: outside fire first, then the values and the initiative, then fire and losses in the order
// found, and last the retreat. A prediction takes the same path but leaves the real units alone,
// so callers read its result from the slots. A real attack copies the slots back at the end. The
// slots hold only the latest fight, and a nested prediction overwrites them.
CombatInfo gCombatInfo[3];
// Nonzero only while TryOverrun runs its inner prediction.
uint8_t gOverrunCheck = 0;
// Set by a prediction that gets as far as the exchange of fire; AttackUnit clears it before
// loading the slots, so a fight that ends earlier leaves 0.
uint8_t gPredictDefenderEntrenched = 0;
// Zero skips the waits between the steps of a fight; the texts still appear.
uint8_t gCombatPauses = 1;

namespace {
// Results on a 20-sided die after modifiers: a kill from 15, or from 19 for the shooters
// ResolveFire treats as hard, and a suppression from 11 up to the kill limit.
constexpr int kKillNormal = 15, kKillHard = 19, kSuppressAt = 11;
// Indexed by terrain. An entry of 99 in effect leaves the initiative uncapped, the same value
// ResolveInitiative starts its cap with.
constexpr uint8_t kInitiativeCap[kTerrainCount] = {99, 1, 99, 3, 3, 5, 1, 99, 2, 99, 99, 3, 5, 99, 99, 99, 3, 0};
// Steps added to the direction of the attack, modulo 8, in order of preference. Both rows start
// straight away from the attacker; they differ in which side is tried first, 7 being one step the
// other way round.
constexpr int kRetreatOrder[2][8] = {{0, 7, 1, 6, 2, 3, 5, 4}, {0, 1, 7, 2, 6, 5, 3, 4}};
constexpr int kWeatherCloudy = 1;

// Nesting depth of predictions (the overrun test runs one inside a real attack).
int sPredictDepth = 0;

// Counts the depth up and down with the scope, so every return from AttackUnit restores it. It
// must be a count and not a flag, since one prediction may run inside another.
struct PredictScope {
    bool on;
    explicit PredictScope(bool predict) : on(predict) {
        if (on) sPredictDepth++;
    }
    ~PredictScope() {
        if (on) sPredictDepth--;
    }
};

int MapWidth() { return gGameMap.width < kMapMaxWidth ? gGameMap.width : kMapMaxWidth; }
int MapHeight() { return gGameMap.height < kMapMaxHeight ? gGameMap.height : kMapMaxHeight; }
bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < MapWidth() && y < MapHeight(); }

// Makes no range check: the caller must pass 0 to 2.
CombatInfo& Slot(int s) { return gCombatInfo[s]; }
int ClassOf(const UnitRecord* u) { return GetUnitEquipment(u)->equipClass; }
// Relies on the order of the class numbers, with the ground classes before the air and naval ones.
// A class inserted elsewhere would change sides here.
bool IsGroundClass(int c) { return c <= CLASS_AIR_DEFENSE; }
bool IsGroundSlot(int s) { return IsGroundClass(ClassOfSlot(s)); }
bool WeatherWet() { return gWeatherRule && gWeather > kWeatherCloudy; }

// The attack byte against a target type (soft, hard, air, sea); a type out of range attacks with nothing.
int AttackByte(const EquipmentRecord* e, int targetType) {
    switch (targetType) {
        case 0: return e->softAttack;
        case 1: return e->hardAttack;
        case 2: return e->airAttack;
        case 3: return e->navalAttack;
        default: return 0;
    }
}

// The terrain a combatant fights on: an air unit counts as Clear without a road.
int FightTerrain(int s) {
    const CombatInfo& c = Slot(s);
    if (IsAirClass(c.equipment->equipClass)) return TERRAIN_CLEAR;
    return GetHexTerrain(c.unit.x, c.unit.y);
}
bool FightRoad(int s) {
    const CombatInfo& c = Slot(s);
    if (IsAirClass(c.equipment->equipClass)) return false;
    return HexHasRoad(c.unit.x, c.unit.y);
}

int BaseEntrench(int terrain) { return terrain >= 0 && terrain < kTerrainCount ? gTerrainEntrench[terrain] : 0; }
int EntrenchRate(int equipClass) {
    return equipClass >= 0 && equipClass < kClassCount ? gClassEntrenchRate[equipClass] : 0;
}

int Max(int a, int b) { return a > b ? a : b; }
int Min(int a, int b) { return a < b ? a : b; }
// Saturates where a plain cast would wrap: 260 becomes 255, not 4.
uint8_t Clamp8(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }
uint16_t Clamp16(int v) { return uint16_t(v < 0 ? 0 : v > 65535 ? 65535 : v); }

// The same three terrains as IsCloseTerrain. ComputeCombatValues uses both tests, so a change to
// one alone would split the infantry rules.
bool IsCityMountainForest(int terrain) {
    return terrain == TERRAIN_CITY || terrain == TERRAIN_MOUNTAIN || terrain == TERRAIN_FOREST;
}

// Defence column: 0 ground, 1 air, 2 close.
int DefenceByColumn(const EquipmentRecord* e, int column) {
    return column == 1 ? e->airDefence : column == 2 ? e->closeDefence : e->groundDefence;
}

// The first-pushed neighbour order N, NE, SE, S, SW, NW; a level bonus from a friendly leader with ability 20.
int NeighbourLeadership(int s) {
    const CombatInfo& c = Slot(s);
    const int layer = c.equipment->medium == 1 ? 1 : 0;
    int bonus = 0;
    for (int d : kHexNeighbourDirs) {
        int16_t nx = int16_t(c.unit.x), ny = int16_t(c.unit.y);
        if (!GetNeighbourHex(d, &nx, &ny) || !OnMap(nx, ny)) continue;
        const UnitRecord* n = FindUnitInLayer(nx, ny, layer);
        // The levels of several such neighbours add up: leaders of level 2 and 3 give 5.
        if (n && n->side == c.unit.side && HasLeaderAbility(n, 20)) bonus += n->level;
    }
    return bonus;
}

void TraceSide(const char* label, const UnitRecord* u) {
    const EquipmentRecord* e = GetUnitEquipment(u);
    DebugLog(
        "%s%s[%d][%d] level=%d ent=%d\n  attack[%d][%d][%d][%d] \n  defense[%d][%d][%d] \n  leader power = "
        "[%d][%d]\n",
        label, GetUnitName(u), u->player, u->slot, u->level, u->entrenchLevel, e->softAttack, e->hardAttack,
        e->airAttack, e->navalAttack, e->groundDefence, e->airDefence, e->closeDefence, u->LeaderIx, u->leaderChance);
}

// Experience value of a kill by S against T (shared by fire and overrun).
int KillValue(int shooter, int target, int targetOnline) {
    const CombatInfo& S = Slot(shooter);
    const CombatInfo& T = Slot(target);
    int v = 0;
    // The first part rewards the danger the target posed, scaled by its points online; a
    // supporting unit does not get it. With 10 online, target attack 8 against defence 6 gives 10
    // * 8 / 10 = 8; target defence 7 against attack 9 adds 4, together 12 of at most 15.
    if (T.attackValue != 0 && shooter != COMBAT_SUPPORT)
        v = targetOnline * Max(1, int(T.attackValue) + 6 - int(S.defence)) / 10;
    v += Max(1, int(T.defence) + 6 - int(S.attackValue));
    return Min(v, 15);
}

// The attacker gives up one level of entrenchment when the defender is able to fire back. It is
// called just before the defender's shot, after any earlier losses have lowered its points online.
void AttackerEntrenchDrop(bool predict) {
    CombatInfo& a = Slot(0);
    const CombatInfo& b = Slot(1);
    if (!predict && b.attackValue != 0 && b.numOnline != 0 && a.unit.entrenchLevel > 0) a.unit.entrenchLevel--;
}

// Ammunition is taken from the slot's copy and reaches the real unit when the slot is written
// back.
void UseAmmo(int s, bool predict) {
    if (!predict) ConsumeAmmo(&Slot(s).unit);
}

}  // namespace

bool IsCombatPredicting() { return sPredictDepth > 0; }
bool IsAirClass(int c) { return c >= CLASS_FIGHTER && c <= CLASS_AIRTRANS; }
bool IsNavalClass(int c) { return c >= CLASS_UBOAT && c <= CLASS_LIGHT_CRUISER; }
int ClassOfSlot(int s) {
    if (s < 0 || s > 2 || !Slot(s).equipment) return CLASS_ALL;
    return Slot(s).equipment->equipClass;
}

void CombatPause(int seconds) {
    if (gCombatPauses && !IsCombatPredicting()) WaitSeconds(seconds, true);
}

void CombatText(int box, const char* text) {
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    if (!IsCombatPredicting()) PrintTextBox(box, 15, 227, "%s", text ? text : "");
}
void CombatTextNumber(int box, int textIndex) { CombatText(box, GetText(2, textIndex)); }

UnitRecord* FindUnitInLayer(int x, int y, int layer) {
    // The last one in table order, as the occupancy grid keeps it: the first found scanning backwards.
    for (int p = kMaxPlayers - 1; p >= 0; p--) {
        if (!gPlayerSlots[p].active) continue;
        for (int s = kMaxUnits - 1; s >= 0; s--) {
            UnitRecord& u = gUnitTable[p][s];
            // A state below 2 does not count as standing on the map; LoadCombatInfo refuses such
            // units by the same limit.
            if (u.x != x || u.y != y || u.state < 2) continue;
            if ((GetUnitEquipment(&u)->medium == 1 ? 1 : 0) == layer) return &u;
        }
    }
    return nullptr;
}

// Replaces the whole real record with the copy. A change made during the fight to the real unit
// alone is lost here, so it must be copied into the slot as well.
void WriteBackCombatant(int slot) {
    if (slot < 0 || slot > 2) return;
    UnitRecord* real = GetUnit(Slot(slot).unit.player, Slot(slot).unit.slot);
    if (real) *real = Slot(slot).unit;
}

void DestroyCombatant(int slot, bool showExplosion) {
    if (slot < 0 || slot > 2) return;
    UnitRecord* real = GetUnit(Slot(slot).unit.player, Slot(slot).unit.slot);
    if (!real) return;
    // The real unit goes, so that the check for a side's last unit sees it gone.
    *real = Slot(slot).unit;
    DestroyUnit(real, showExplosion);
    // The destroyed state comes back into the slot, otherwise the final WriteBackCombatant would
    // bring the unit to life again.
    Slot(slot).unit = *real;
    // IsCombatantDestroyed reads this field, so zero here stops the rest of the exchange.
    Slot(slot).fightStrength = 0;
    Slot(slot).numOnline = 0;
}

CombatInfo* GetCombatInfo(int slot) { return slot >= 0 && slot <= 2 ? &gCombatInfo[slot] : nullptr; }

int UnitPurchaseValue(const UnitRecord* unit) {
    if (!unit) return 0;
    int sum = 0;
    // Id 0 means the unit has no such equipment; the map strength plays no part in the sum.
    for (uint16_t id : {unit->ownEquipment, unit->organicTransport, unit->embarkedTransport})
        if (id != 0 && id < gNumEquipment && id < kMaxEquipment) sum += gEquipment[id].prestigeCost;
    return sum;
}

int CombatantKind(int slot) {
    if (slot < 0 || slot > 2) return KIND_EMPTY;
    const CombatInfo& c = Slot(slot);
    if (!c.equipment) return KIND_EMPTY;
    // Comes before the class tests, because a bomber set against itself would otherwise count as
    // an ordinary air target. The attacker's slot must already be loaded for the comparison.
    if (slot == 1 && Slot(0).equipment && c.unit.player == Slot(0).unit.player && c.unit.slot == Slot(0).unit.slot)
        return KIND_SELF;
    if (IsNavalClass(c.equipment->equipClass)) return KIND_NAVAL;
    if (IsAirClass(c.equipment->equipClass)) return KIND_AIR;
    return KIND_GROUND;
}

// Fills a slot with a fresh copy of the unit and works out how many of its points can fight. It
// refuses a unit not on the map and then leaves the slot as it was, with the data of an earlier
// fight.
bool LoadCombatInfo(int slot, const UnitRecord* unit, bool halve) {
    if (!unit || slot < 0 || slot > 2 || unit->state < 2) return false;
    CombatInfo& c = Slot(slot);
    // Clears the losses, suppression and attack values of the last fight. ResolveFire does nothing
    // for an attack value of 0, so a side that gets no values does not shoot.
    c = CombatInfo{};
    c.unit = *unit;
    c.equipment = GetUnitEquipment(unit);
    // A purchase value of 200 at level 3 gives 200 * 4 / 2 = 400.
    c.value = Clamp16(UnitPurchaseValue(unit) * (unit->level + 1) / 2);
    c.fightStrength = c.numOnline = unit->strength;
    c.kind = uint8_t(CombatantKind(slot));
    // Suppressed points do not fight. The halvings follow in whole numbers: strength 10 less 3
    // suppressed is 7, without fuel 3, and with the support halving 1.
    c.numOnline = Clamp8(int(c.numOnline) - unit->suppression);
    if (gSupplyRule && unit->fuel == 0 && c.equipment->maxFuel > 0) c.numOnline /= 2;
    if (halve && slot == 2) c.numOnline /= 2;
    return true;
}

bool IsCloseTerrain(int terrain) {
    return terrain == TERRAIN_CITY || terrain == TERRAIN_FOREST || terrain == TERRAIN_MOUNTAIN;
}

int TerrainInitiativeCap(int x, int y) {
    const int t = GetHexTerrain(x, y);
    return t >= 0 && t < kTerrainCount ? kInitiativeCap[t] : 99;
}

// Operation 0 adds, any other subtracts but stops at 1. A value of 0 means the unit cannot fire at
// this target, so no bonus may turn it into an attack and no penalty may turn an attack into 0.
void AdjustNonZero(int* value, int op, int amount) {
    if (!value || *value == 0) return;
    if (op == 0)
        *value += amount;
    else
        *value = *value - amount < 1 ? 1 : *value - amount;
}

bool CanUseEntrenchment(const UnitRecord* defender, const UnitRecord* attacker, int terrain) {
    if (!defender || !attacker) return false;
    // The defender's ability 30 is asked first and so outweighs everything the attacker has
    // against entrenchment.
    if (HasLeaderAbility(defender, 30)) return true;
    if (GetUnitEquipment(attacker)->flags & EQUIP_IGNORES_ENTRENCH) return false;
    if (HasLeaderAbility(attacker, 21)) return false;
    if (HasLeaderAbility(attacker, 26) && (terrain == TERRAIN_CITY || terrain == TERRAIN_PORT)) return false;
    return true;
}

// Looks at the single hex next to the shooter in that direction. Certain terrains block, and so
// does any unit of another side that is not in the air; a hex off the map does not block.
bool IsFireBlockedVia(int x, int y, int direction, int side) {
    int16_t nx = int16_t(x), ny = int16_t(y);
    if (!GetNeighbourHex(direction, &nx, &ny) || !OnMap(nx, ny)) return false;
    const int t = GetHexTerrain(nx, ny);
    if (t == TERRAIN_CITY || t == TERRAIN_FOREST || t == TERRAIN_BOCAGE || t == TERRAIN_MOUNTAIN) return true;
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!gPlayerSlots[p].active) continue;
        for (int s = 0; s < kMaxUnits; s++) {
            const UnitRecord& u = gUnitTable[p][s];
            if (u.state < 2 || u.x != nx || u.y != ny || u.side == side) continue;
            if (!IsAirClass(ClassOf(&u))) return true;
        }
    }
    return false;
}

bool HasLineOfFire(int x1, int y1, int x2, int y2, int side) {
    const int d = GetHexDirection(x1, y1, x2, y2);
    // The mask belongs to the direction just computed, so it is read before another direction is
    // asked for.
    const uint8_t mask = gHexSideMask;
    if (mask == 0) return !IsFireBlockedVia(x1, y1, d, side);
    int dirs[2], n = 0;
    for (int b = 0; b < 8 && n < 2; b++)
        if (mask & (1u << b)) dirs[n++] = b;
    if (n < 2) return !IsFireBlockedVia(x1, y1, d, side);
    // A target that lies between two directions can be reached past either hex, so both must be
    // blocked. A mask with bits 1 and 2 set, for example, checks the neighbours in directions 1
    // and 2.
    return !(IsFireBlockedVia(x1, y1, dirs[0], side) && IsFireBlockedVia(x1, y1, dirs[1], side));
}

// Answers for one shooter only, and ComputeCombatValues asks it twice: with isAttacker true for
// the first slot and false for the second firing back. In the second case the target is the unit
// that started the fight, which is how the class rules at the end must be read.
bool CanAttack(const UnitRecord* shooter, const UnitRecord* target, int range, bool isAttacker, bool isSupport,
               bool isClose) {
    if (!shooter || !target) return false;
    const EquipmentRecord* se = GetUnitEquipment(shooter);
    const EquipmentRecord* te = GetUnitEquipment(target);
    const int sc = se->equipClass, tc = te->equipClass;
    if (shooter->side == target->side) return false;
    // Empty ammunition matters only while the supply rule is on.
    if (gSupplyRule && shooter->ammo == 0) return false;
    if (isAttacker && (shooter->flags & UNIT_ATTACKED)) return false;
    if (isAttacker && isSupport && (HasLeaderAbility(target, 8) || HasLeaderAbility(target, 11))) return false;
    // Artillery and air defence cannot move and then attack in the same turn unless the leader has
    // ability 6. Support fire is exempt.
    if ((sc == CLASS_ARTILLERY || sc == CLASS_AIR_DEFENSE) && (shooter->flags & UNIT_MOVED) && isAttacker &&
        !isSupport && !HasLeaderAbility(shooter, 6))
        return false;
    if (isClose) range = 1;
    const bool self = shooter->player == target->player && shooter->slot == target->slot;
    // An air unit has to be over a ground target to hit it, so its reach there is 0; against other
    // targets its normal range counts.
    const int reach = IsAirClass(sc) && (tc <= CLASS_AIR_DEFENSE || self) ? 0 : GetUnitRange(shooter);
    if (range > reach) return false;
    // The line of fire is checked only at range 2, where exactly one hex lies between the two
    // units.
    if (range == 2 && sc <= CLASS_TRUCK && isAttacker &&
        !HasLineOfFire(shooter->x, shooter->y, target->x, target->y, shooter->side))
        return false;
    // Wet weather stops fire by and at air units, and only the shooter's own leader can lift that.
    if (WeatherWet() && (IsAirClass(sc) || IsAirClass(tc)) && !HasLeaderAbility(shooter, 18)) return false;
    if (isAttacker && !isSupport) {
        // Indexed by target type in the order of AttackByte. Equipment with such a flag cannot
        // start an attack on that type but may still fire back or support; the sea type has no
        // flag.
        static constexpr uint32_t kBracket[4] = {EQUIP_SOFT_DEFENCE_ONLY, EQUIP_HARD_DEFENCE_ONLY,
                                                 EQUIP_AIR_DEFENCE_ONLY, 0};
        if (te->targetType < 4 && (se->flags & kBracket[te->targetType])) return false;
    }
    if (AttackByte(se, te->targetType) == 0) {
        // Lets some ground classes act against a ship in port that they have no attack value for.
        // In ComputeCombatValues their attack still stays 0.
        const bool portRaid = IsNavalClass(tc) && GetHexTerrain(target->x, target->y) == TERRAIN_PORT && isAttacker &&
                              sc >= CLASS_INFANTRY && sc <= CLASS_ANTITANK;
        if (!portRaid) return false;
    }
    if (isAttacker && !isSupport && sc == CLASS_AIR_DEFENSE && !IsAirClass(tc)) return false;
    switch (tc) {
        case CLASS_FORT: return isAttacker || GetUnitRange(target) <= 1;
        case CLASS_TRUCK: return true;
        case CLASS_ARTILLERY:
        // Artillery and air defence can be attacked, but when they are the ones attacking nobody
        // fires back at them outside support.
        case CLASS_AIR_DEFENSE: return isAttacker || isSupport;
        case CLASS_FIGHTER:
        case CLASS_TAC_BOMBER:
        case CLASS_LVL_BOMBER:
        case CLASS_AIRTRANS: {
            const bool fighterLike = sc == CLASS_AIR_DEFENSE || sc == CLASS_FIGHTER || sc == CLASS_TAC_BOMBER;
            // Attacking aircraft, and firing back at a level bomber, is left to air defence,
            // fighters and tactical bombers. Other classes may still return fire at the remaining
            // air units.
            if (isAttacker || tc == CLASS_LVL_BOMBER) return fighterLike;
            return true;
        }
        case CLASS_UBOAT:
            return GetHexTerrain(target->x, target->y) == TERRAIN_PORT || sc == CLASS_TAC_BOMBER ||
                   sc == CLASS_DESTROYER;
        default:
            // Only a ship fires back at an attacking ship; anything allowed by the tests above may
            // attack one.
            if (IsNavalClass(tc)) return isAttacker || IsNavalClass(sc);
            return true;
    }
}

// Works out attack and defence for both slots and stores them only at the very end, so a false
// result leaves the old values in place. Without support the first slot must be able to fire; with
// support it is the second, which then shoots first in Exchange.
bool ComputeCombatValues(int slotA, int slotB, int range, bool support, bool close) {
    if (slotA < 0 || slotA > 2 || slotB < 0 || slotB > 2) return false;
    CombatInfo& A = Slot(slotA);
    CombatInfo& B = Slot(slotB);
    if (!A.equipment || !B.equipment) return false;
    const EquipmentRecord* ae = A.equipment;
    const EquipmentRecord* be = B.equipment;
    const int ac = ae->equipClass, bc = be->equipClass;
    const UnitRecord* au = &A.unit;
    const UnitRecord* bu = &B.unit;

    int attA = 0, attB = 0;
    if (CanAttack(au, bu, range, true, support, close)) {
        attA = AttackByte(ae, be->targetType);
        if (attA) {
            attA += A.unit.level;
            if (HasLeaderAbility(au, 9)) attA += 2;
            // Close combat favours the attack against everything except infantry, and the same
            // rule holds for the second slot below.
            if (close && bc != CLASS_INFANTRY) attA += 4;
        }
    } else if (!support) {
        return false;
    }
    if (CanAttack(bu, au, range, false, support, close)) {
        attB = AttackByte(be, ae->targetType);
        // A ship that has already answered another ship this turn fires back at half strength. The
        // halving comes before the level bonus, so experience still counts in full.
        if (IsNavalClass(ac) && IsNavalClass(bc) && (B.unit.flags & UNIT_REACTION_USED)) attB /= 2;
        if (attB) {
            attB += B.unit.level;
            if (HasLeaderAbility(bu, 9)) attB += 2;
            if (close && ac != CLASS_INFANTRY) attB += 4;
        }
    } else if (support) {
        return false;
    }
    if (attA == 0 && attB == 0) return false;

    const int terrainA = FightTerrain(slotA), terrainB = FightTerrain(slotB);
    // The class of the opponent decides which defence value a unit uses, so colA is chosen by bc
    // and colB by ac. Close combat takes place in the defender's hex, which is why both choices
    // look at terrainB.
    int colA = 0;
    switch (bc) {
        case CLASS_INFANTRY: colA = support || (close && IsCityMountainForest(terrainB)) ? 2 : 0; break;
        case CLASS_AIR_DEFENSE:
            colA = 0;
            if (slotA == 2)
                AdjustNonZero(&attA, 0, 3);
            else if (slotB == 1 && IsAirClass(ac))
                AdjustNonZero(&attB, 0, 3);
            break;
        case CLASS_FIGHTER:
        case CLASS_TAC_BOMBER:
        case CLASS_LVL_BOMBER: colA = 1; break;
        case CLASS_UBOAT: colA = 2; break;
        default: colA = 0;
    }
    int colB = 0;
    switch (ac) {
        case CLASS_INFANTRY:
            colB = bc == CLASS_FORT || (close && !support && IsCityMountainForest(terrainB)) ? 2 : 0;
            break;
        case CLASS_FIGHTER:
        case CLASS_TAC_BOMBER:
        case CLASS_LVL_BOMBER: colB = 1; break;
        case CLASS_UBOAT: colB = 2; break;
        default: colB = 0;
    }
    int defA = DefenceByColumn(ae, colA) + A.unit.level + (HasLeaderAbility(au, 10) ? 2 : 0);
    int defB = DefenceByColumn(be, colB) + B.unit.level + (HasLeaderAbility(bu, 10) ? 2 : 0);
    if (slotB == 1 && HasLeaderAbility(bu, 1)) defB += 4;

    const bool crossingB = (terrainB == TERRAIN_RIVER_FORD || terrainB == TERRAIN_STREAM) && !FightRoad(slotB);
    const bool crossingA = (terrainA == TERRAIN_RIVER_FORD || terrainA == TERRAIN_STREAM) && !FightRoad(slotA);
    // The unit in the river helps its opponent, who gains 4 in attack and 4 in defence: 8 and 6
    // become 12 and 10. The comma keeps both changes under the one condition, and a road in the
    // hex cancels them.
    if (crossingB) AdjustNonZero(&attA, 0, 4), defA += 4;
    if (crossingA) AdjustNonZero(&attB, 0, 4), defB += 4;
    if (support) AdjustNonZero(&attB, 0, 4), defB += 4;
    // Ground units other than forts hardly threaten a ship, which defends with 8 more.
    if (IsNavalClass(ac) && IsGroundClass(bc) && bc != CLASS_FORT) defA += 8;
    if (IsNavalClass(bc) && IsGroundClass(ac) && ac != CLASS_FORT) defB += 8;
    if (!close && WeatherWet()) defA += 3, defB += 3;
    if (ac == CLASS_INFANTRY && bc == CLASS_ANTITANK && !HasLeaderAbility(bu, 4)) defA += 2;
    if (bc == CLASS_INFANTRY && ac == CLASS_ANTITANK && !HasLeaderAbility(au, 4)) defB += 2;
    if (ac == CLASS_ARTILLERY && support) defB += 3;
    if (bc == CLASS_ARTILLERY) defA += 3;
    if (CanUseEntrenchment(bu, au, terrainB)) defB += B.unit.entrenchLevel;
    // The attacker profits from its own entrenchment only when it fires from where it stood: not
    // after moving, not in close combat and not in support.
    if (!support && !close && !(A.unit.flags & UNIT_MOVED) && CanUseEntrenchment(au, bu, terrainA))
        defA += A.unit.entrenchLevel;

    if (ac >= CLASS_INFANTRY && ac <= CLASS_TRUCK && IsGroundClass(bc) && !close) {
        // Infantry in close terrain counts its entrenchment here on top of the general rule above,
        // but only against fire from a distance.
        if (bc == CLASS_INFANTRY && IsCloseTerrain(terrainB)) defB += B.unit.entrenchLevel;
        const int bonusB = be->rangeDefenceBonus;
        // The full bonus applies only to a shot from the shooter's greatest range, if that is more
        // than 1. Otherwise half is added, rounded down, so 5 gives 2.
        defB += GetUnitRange(au) == range && range > 1 ? bonusB : bonusB / 2;
        int bonusA = ae->rangeDefenceBonus;
        if (ac == CLASS_ANTITANK && !HasLeaderAbility(au, 4) && (A.unit.flags & UNIT_MOVED)) bonusA = 0;
        defA += GetUnitRange(bu) == range ? bonusA : bonusA / 2;
    }
    if (IsAirClass(ac) && IsGroundClass(bc) && HasLeaderAbility(au, 25)) AdjustNonZero(&attA, 0, 4);
    if (HasLeaderAbility(au, 9)) AdjustNonZero(&attA, 0, 2), defA += 2;
    if (HasLeaderAbility(bu, 10)) AdjustNonZero(&attB, 0, 2), defB += 2;

    // Each earlier attack this unit has suffered costs it 2 defence, never below 0: defence 9
    // after three attacks is 3. Exchange raises the count only after this calculation, so the
    // current attack is not included.
    if (slotA == 0 && ac != CLASS_FORT && ac != CLASS_ARTILLERY && ac != CLASS_TAC_BOMBER && !IsNavalClass(ac))
        defB = Max(0, defB - 2 * B.unit.timesAttacked);
    // A supporting unit gets no help from neighbouring leaders.
    if (slotA != 2) {
        const int lead = NeighbourLeadership(slotA);
        AdjustNonZero(&attA, 0, lead);
        defA += lead;
    }
    const int leadB = NeighbourLeadership(slotB);
    AdjustNonZero(&attB, 0, leadB);
    defB += leadB;

    A.attackValue = Clamp16(attA);
    A.defence = Clamp16(defA);
    B.attackValue = Clamp16(attB);
    B.defence = Clamp16(defB);
    return true;
}

// Turns initiative into bonuses for the faster side and, in some cases, into the order of fire. It
// works on slots 0 and 1 and needs the results of ComputeCombatValues, since it both tests and
// raises them.
void ResolveInitiative(int range, bool support, bool predict, bool close, int* order) {
    (void)close;
    if (!order) return;
    CombatInfo& A = Slot(0);
    CombatInfo& B = Slot(1);
    const int ac = A.equipment->equipClass, bc = B.equipment->equipClass;
    // A fort firing beyond range 1 and artillery outside support stop here: no initiative, no
    // bonuses and the order as it came in.
    if ((ac == CLASS_FORT && range > 1) || (ac == CLASS_ARTILLERY && !support)) return;
    if (*order == ORDER_TOGETHER) {
        if (ac == CLASS_UBOAT || bc == CLASS_UBOAT)
            *order = ORDER_ATTACKER_FIRST;
        else if (IsAirClass(ac) && bc == CLASS_FLAK)
            *order = ORDER_DEFENDER_FIRST;
    }
    int ia = 0, ib = 0;
    const bool aMoved = A.unit.flags & UNIT_MOVED;
    // An order that is already settled becomes a lead of 99, which skips the dice but still earns
    // the bonuses below.
    if (*order == ORDER_ATTACKER_FIRST || *order == ORDER_DEFENDER_FIRST) {
        ia = *order == ORDER_ATTACKER_FIRST ? 99 : 0;
        ib = *order == ORDER_ATTACKER_FIRST ? 0 : 99;
    } else {
        if (IsAirClass(ac) && bc == CLASS_AIR_DEFENSE) {
            ia = ib = 5;
        } else {
            auto base = [](const CombatInfo& c) {
                int v = c.equipment->initiative;
                // A unit fighting in its own equipment while it owns a transport uses the better
                // initiative of the two.
                if (c.unit.currentEquipment == c.unit.ownEquipment && c.unit.organicTransport != 0 &&
                    c.unit.organicTransport < gNumEquipment && c.unit.organicTransport < kMaxEquipment)
                    v = Max(v, gEquipment[c.unit.organicTransport].initiative);
                return v;
            };
            ia = base(A);
            ib = base(B);
            int cap = 99;  // only two ground units have a terrain cap
            if (IsGroundClass(ac) && IsGroundClass(bc)) {
                const int capA = TerrainInitiativeCap(A.unit.x, A.unit.y);
                const int capB = TerrainInitiativeCap(B.unit.x, B.unit.y);
                if (support) {
                    // In support the attacker's terrain counts only if it moved there; the higher
                    // cap wins because it restricts less.
                    cap = aMoved ? Max(capA, capB) : capB;
                    ia = Min(ia, 4);
                } else if (range == 1) {
                    ia = Min(ia, 8);
                    if (!aMoved) ib = Min(ib, 8);
                    cap = Max(capA, capB);
                }
            }
            // A defender never out-thinks an attacker that waited, whatever the two units are.
            if (!aMoved && !support) ib = Min(ib, ia);
            ia = Min(ia, cap);
            ib = Min(ib, cap);
            // Experience is added after the caps, so it still tells in terrain that holds both
            // sides down. Level 3 adds 2.
            ia += (A.unit.level + 1) / 2;
            ib += (B.unit.level + 1) / 2;
        }
        ia += B.unit.timesAttacked;
        // An anti-tank unit that moved loses the initiative outright unless its leader has ability
        // 4 or it leads by more than 3.
        if (ac == CLASS_ANTITANK && !HasLeaderAbility(&A.unit, 4) && aMoved && ia <= ib + 3) ia = 0, ib = 99;
        // Predictions leave the dice out, so asking for one does not change the sequence a real
        // attack will roll.
        if (!predict) {
            ia += RollDice(1, 3, __LINE__, "Combat");
            ib += RollDice(1, 3, __LINE__, "Combat");
        }
    }
    A.initiative = int16_t(ia);
    B.initiative = int16_t(ib);
    const int d = ia - ib;
    // Bonuses go only to opponents of the same kind; an air unit against a ground unit keeps its
    // values.
    if (A.kind != B.kind) return;
    // The faster side must also come close to the opponent's defence. With a lead of 6, attack 9
    // against defence 11 passes (13 > 11) and becomes 13, the lead counting for at most 4, while
    // its own defence rises by 4. In support only the defender can gain this way.
    if (d > 0 && !support && A.attackValue != 0 && A.attackValue + 4 > B.defence) {
        if (HasLeaderAbility(&A.unit, 12)) *order = ORDER_ATTACKER_FIRST;
        A.defence = Clamp16(A.defence + 4);
        A.attackValue = Clamp16(A.attackValue + Min(d, 4));
    } else if (d < 0 && B.attackValue != 0 && B.attackValue + 4 > A.defence) {
        if (HasLeaderAbility(&B.unit, 12)) *order = ORDER_DEFENDER_FIRST;
        B.defence = Clamp16(B.defence + 4);
        B.attackValue = Clamp16(B.attackValue + Min(-d, 4));
    }
}

// Lets one slot shoot at another and adds the result to the target's losses and suppression;
// ApplyCombatLosses takes them off later. A real shot rolls a die for each point online, a
// prediction uses the average. Returns 0 when the shooter has no attack value.
int ResolveFire(int shooterSlot, int targetSlot, bool predict) {
    if (shooterSlot < 0 || shooterSlot > 2 || targetSlot < 0 || targetSlot > 2) return 0;
    CombatInfo& S = Slot(shooterSlot);
    CombatInfo& T = Slot(targetSlot);
    if (S.attackValue == 0) return 0;
    const int sc = S.equipment->equipClass;
    // These shooters kill less often, but the wider gap between the two limits makes them suppress
    // more.
    const bool hard = sc == CLASS_FORT || sc == CLASS_ARTILLERY || sc == CLASS_LVL_BOMBER ||
                      (IsNavalClass(sc) && !IsNavalClass(T.equipment->equipClass));
    const int K = hard ? kKillHard : kKillNormal;
    if (!predict) {
        UnitRecord* su = GetUnit(S.unit.player, S.unit.slot);
        UnitRecord* tu = GetUnit(T.unit.player, T.unit.slot);
        if (CentreViewOnTwoObjects(su, tu)) RedrawAll(false);
        // A shooter above its target would stay visible in the map image, so its layer is hidden
        // and the map redrawn before the animation.
        if (S.unit.x == T.unit.x && S.unit.y == T.unit.y) {
            HideUnitAtHex(S.unit.x, S.unit.y, S.equipment->medium == 1 ? 1 : 0);
            DrawAllObjectsOnMap(0, 1);
        }
        TurnToFace(su, tu);
        AnimateUnitFiring(su);
        DebugLog(
            "Rolling Dice for a %s (numOnline = %d) (attackValue = %d) vs \na %s (numOnline = %d)(attackValue = "
            "%d)\n",
            GetUnitName(&S.unit), S.numOnline, S.attackValue, GetUnitName(&T.unit), T.numOnline, T.attackValue);
    }
    int m = int(S.attackValue) - int(T.defence);
    // Above 4 the advantage grows at two fifths of its rate: 9 becomes 10 / 5 + 4 = 6, and 14
    // becomes 8. The leader abilities come after this and count in full.
    if (m > 4) m = (2 * m - 8) / 5 + 4;
    if (HasLeaderAbility(&T.unit, 13)) m -= 2;
    if (HasLeaderAbility(&S.unit, 27)) m += 2;

    int kills = 0, points = 0;
    if (!predict) {
        for (int i = 0; i < S.numOnline; i++) {
            int r = RollDice(1, 20, __LINE__, "Combat");
            // A natural 1 always misses and a natural 20 always kills, however large the modifier.
            if (r != 1 && r != 20) r += m;
            // A kill is worth one point and a suppression two. The sum is halved below, so 3 kills
            // and 4 suppressions make 11 points and add 5 to the suppression.
            if (r >= K)
                kills++, points++;
            else if (r >= kSuppressAt)
                points += 2;
        }
    } else {
        // Counts the faces of the die that kill (o) and suppress (s). With K = 15 and m = 2, 8
        // faces kill and 4 suppress; 10 points online then give 450 / 100 = 4 kills and 225 / 50 +
        // 4 = 8 points.
        int o = 21 - K + m;
        int s = K - kSuppressAt;
        const int t = 19 - s;
        // One face always kills, as the natural 20 does, and the faces pushed below that come off
        // the suppressing ones: m = -8 gives o = -2, so s = 4 - 2 - 1 = 1 and o = 1.
        if (o < 1) {
            s = s + o - 1;
            o = 1;
        }
        // Face 1 always misses, so at most 19 faces can have an effect: 17 killing faces leave 2
        // for suppression.
        if (t < o) s -= o - t;
        o = Min(o, 19);
        s = Max(s, 0);
        kills = (S.numOnline * o * 5 + 50) / 100;
        points = (S.numOnline * s * 5 + 25) / 50 + kills;
    }
    // Kills stop at what the target has left after losses still waiting to be applied. Reaching
    // that limit in a real fight enters the kill in the shooter's dossier, and a target already
    // used up is not entered twice.
    const int room = Max(0, int(T.fightStrength) - int(T.losses));
    if (kills >= room) {
        if (!predict && room > 0) UpdateDossier(&S.unit, &T.unit);
        kills = room;
    }
    T.losses = Clamp8(T.losses + kills);
    T.suppression = Clamp8(T.suppression + points / 2);
    if (!predict && kills > 0) {
        // The target learns too, 2 per point lost; the shooter's share depends on how strong the
        // target was.
        const int v = KillValue(shooterSlot, targetSlot, T.numOnline);
        AddExperience(kills * v, &S.unit);
        AddExperience(kills * 2, &T.unit);
    }
    return 1;
}

// Takes the collected losses off the slot's unit and clears them for the next shot. When this
// happens decides who fires at full strength, because numOnline falls here as well.
void ApplyCombatLosses(int slot, bool predict, bool addSuppression) {
    if (slot < 0 || slot > 2) return;
    CombatInfo& c = Slot(slot);
    const int strength = c.unit.strength;
    int losses = c.losses, supp = c.suppression;
    // Losses and suppression together cannot exceed the strength, and losses go first: strength 8
    // with 5 lost and 6 suppressed keeps 3 suppressed.
    if (strength < supp + losses) {
        if (losses > strength)
            losses = strength, supp = 0;
        else
            supp = strength - losses;
    }
    c.losses = uint8_t(losses);
    c.suppression = uint8_t(supp);
    c.numOnline = uint8_t(c.numOnline - Min(c.numOnline, supp + losses));
    c.unit.strength = uint8_t(strength - losses);
    c.fightStrength = uint8_t(Max(0, int(c.fightStrength) - losses));
    // Suppression normally lasts only for this fight, through numOnline. Only when the caller asks
    // for it, as for a bomber's attack, does it stay with the defender afterwards.
    if (addSuppression && slot == 1) c.unit.suppression = Clamp8(c.unit.suppression + supp);
    // Must come before the clearing, as the line shows these two fields.
    if (!predict) ShowCombatLossLine(slot);
    c.losses = 0;
    c.suppression = 0;
    if (!predict && c.unit.strength == 0) DestroyCombatant(slot, true);
}

void AddExperience(int points, UnitRecord* unit) {
    if (!unit || points <= 0) return;
    unit->experience = Clamp16(unit->experience + points);
    // One award can bring several levels: 250 points at level 0 lead to 1 and then 2, since level
    // 3 needs 300. Each step may bring a leader, and nothing rises past level 5.
    while (unit->experience >= (unit->level + 1) * 100 && unit->level < 5) {
        unit->level++;
        if (gIsCampaign && !(unit->flags & UNIT_SCENARIO) && unit->player == 0)
            RecordCareerLevel(unit->slot, unit->level);
        AwardLeader(unit);
    }
}

bool RuggedDefenceCheck(int attackerSlot, int defenderSlot, bool always, bool predict) {
    if (!always || attackerSlot < 0 || attackerSlot > 2 || defenderSlot < 0 || defenderSlot > 2) return false;
    const CombatInfo& A = Slot(attackerSlot);
    const CombatInfo& B = Slot(defenderSlot);
    if (!IsGroundSlot(attackerSlot) || !IsGroundSlot(defenderSlot)) return false;
    if (!CanUseEntrenchment(&B.unit, &A.unit, FightTerrain(defenderSlot)) || B.unit.entrenchLevel == 0) return false;
    const int a = A.unit.level + (HasLeaderAbility(&A.unit, 1) ? 4 : 2);
    const int b = B.unit.level + (HasLeaderAbility(&B.unit, 1) ? 4 : 2);
    // With levels 2 and 3 and no leaders, a = 4 and b = 5, so r = 62. At entrenchment 3 and equal
    // rates the chance is 3 * 62 * 5 / 50 = 18 percent. The added 2 or 4 keeps the divisor above
    // 0.
    const int r = b * 50 / a;
    const int chance = B.unit.entrenchLevel * (EntrenchRate(B.equipment->equipClass) + 1) * r * 5 /
                       ((EntrenchRate(A.equipment->equipClass) + 1) * 50);
    // A prediction cannot roll, so it expects the likelier outcome.
    if (predict) return chance >= 50;
    return RollDice(1, 100, __LINE__, "Combat") <= chance;
}

namespace {
// Tells whether a ground unit could step back into that neighbouring hex: on the map but not on
// its outermost ring, empty of ground units and passable on the present ground. The outputs may be
// null when only the answer matters.
bool RetreatHexQualifies(const UnitRecord* unit, int d, int* x, int* y) {
    int16_t nx = int16_t(unit->x), ny = int16_t(unit->y);
    if (!GetNeighbourHex(d, &nx, &ny) || !OnMap(nx, ny)) return false;
    if (nx <= 0 || ny <= 0 || nx >= MapWidth() - 1 || ny >= MapHeight() - 1) return false;
    // Who stands there comes from the unit table, not from a grid computed for some other unit.
    if (FindUnitInLayer(nx, ny, 0)) return false;
    if (GetMoveCost(GetHexTerrain(nx, ny), GetUnitEquipment(unit)->moveMode, gGroundCondition) == kCostImpassable)
        return false;
    if (x) *x = nx;
    if (y) *y = ny;
    return true;
}
}  // namespace

bool FindRetreatHex(const UnitRecord* unit, const UnitRecord* attacker, int* x, int* y) {
    if (!unit || !attacker) return false;
    const int a = GetHexDirection(attacker->x, attacker->y, unit->x, unit->y);
    const int k = RollDice(1, 2, __LINE__, "Combat");
    // The direction leads from the attacker through the unit, so offset 0 is straight back. The
    // sum wraps at 8: direction 7 with offset 1 gives 0.
    for (int offset : kRetreatOrder[k == 2 ? 1 : 0]) {
        const int d = (a + offset) & 7;
        // A hex has no neighbour due east or west, so these two of the eight directions are passed
        // over.
        if (d == DIR_E || d == DIR_W) continue;
        if (RetreatHexQualifies(unit, d, x, y)) return true;
    }
    return false;
}

bool HasRetreatHex(const UnitRecord* unit) {
    if (!unit) return false;
    for (int d : kHexNeighbourDirs)
        if (RetreatHexQualifies(unit, d, nullptr, nullptr)) return true;
    return false;
}

void ResolveRetreat(int attackerSlot, int defenderSlot, bool close) {
    CombatInfo& A = Slot(attackerSlot);
    CombatInfo& B = Slot(defenderSlot);
    if (IsCombatantDestroyed(defenderSlot)) {
        DebugLog("DEFENDER is DEAD \n");
        return;
    }
    // The messages speak of the defender, but it is the attacker's own equipment that is tested:
    // these classes do not drive a unit from its hex.
    const int ownClass =
        A.unit.ownEquipment < kMaxEquipment ? gEquipment[A.unit.ownEquipment].equipClass : int(CLASS_ALL);
    if (ownClass == CLASS_FORT || ownClass == CLASS_ARTILLERY || ownClass == CLASS_TAC_BOMBER ||
        IsNavalClass(ownClass)) {
        DebugLog("DEFENDER does not retreat \n");
        return;
    }
    // Only a defender with nobody left online gives way.
    if (B.numOnline > 0) {
        DebugLog("NO RETREAT \n");
        return;
    }
    DebugLog("DEFENDER has 0 ONLINE \n");
    if (!IsGroundSlot(attackerSlot) || !IsGroundSlot(defenderSlot)) {
        DebugLog("DEFENDER is an AIR UNIT \n");
        return;
    }
    const int terrain = GetHexTerrain(B.unit.x, B.unit.y);
    // A unit dug in deeper than its terrain provides holds out, except in close combat. Exchange
    // has already lowered the entrenchment for this attack.
    if (!close && B.unit.entrenchLevel > BaseEntrench(terrain)) {
        DebugLog("TERRAIN IS NOT CLOSE OR ENTRENCHED closeYN = %d pDefIndo->unit.entrenchLevel = %d \n", close ? 1 : 0,
                 B.unit.entrenchLevel);
        DebugLog("BASE ENTRENCHMENT[%d] = %d \n", terrain, BaseEntrench(terrain));
        return;
    }
    int x = 0, y = 0;
    if (B.equipment->equipClass != CLASS_FORT && B.equipment->maxMove > 0 && FindRetreatHex(&B.unit, &A.unit, &x, &y)) {
        MarkHexSpotted(x, y, A.unit.side);
        UnitRecord* real = GetUnit(B.unit.player, B.unit.slot);
        // The copy goes into the real unit before the move, so the losses come along, and the
        // moved unit comes back into the slot afterwards. Without the second copy the final
        // write-back would put it in its old hex.
        if (!real) return;
        *real = B.unit;
        MoveUnitDirect(real, x, y);
        // The undo record belongs to the selected unit's move: the defender's capture is no part of it and
        // cannot be undone, so the record keeps what it held.
        const UndoSnapshot before = gUndoSnapshot;
        const bool captured = CaptureHex(real);
        gUndoSnapshot = before;
        B.unit = *real;
        if (captured && EvaluateVictory(real->side) != 255) ShowScenarioEndPanel();
        return;
    }
    // With nowhere to go the defender is lost, and the attacker is credited although no shot
    // killed it.
    UpdateDossier(&A.unit, &B.unit);
    DestroyCombatant(defenderSlot, true);
    CombatTextNumber(3, 207);
}

// Spends the attacker's attack on the slot copy. Every way out of Exchange passes through it, so
// even an attack broken off by outside fire is used up.
void EndAttackFlags(bool predict) {
    if (predict) return;
    UnitRecord& u = Slot(0).unit;
    // Ability 32 gives one more attack: the first sets only the marker, leaving UNIT_ATTACKED
    // clear so that CanAttack still agrees.
    if (HasLeaderAbility(&u, 32) && !(u.flags & UNIT_EXTRA_ATTACK_USED)) {
        u.flags |= UNIT_EXTRA_ATTACK_USED;
        if (UnitRecord* real = GetUnit(u.player, u.slot)) {
            *real = u;
            SaveUndoSnapshot(real);
        }
    } else {
        u.flags |= UNIT_ATTACKED;
        u.flags &= ~uint32_t(UNIT_MAY_ATTACK);
        // Having both moved and attacked, the unit is finished for this turn.
        if (u.flags & UNIT_MOVED) {
            u.flags |= UNIT_DONE;
            u.flags &= ~uint32_t(UNIT_MAY_ACT);
        }
    }
    gUndoAllowed = 0;
}

void ShowCombatLossLine(int slot) {
    if (slot < 0 || slot > 2 || IsCombatPredicting()) return;
    const CombatInfo& c = Slot(slot);
    PrintTextBox(slot == 1 ? 3 : 1, 15, 227, "%s=%d, %s=%d", GetText(2, 214), c.losses, GetText(2, 213), c.suppression);
}

// Also shows a message when the answer is yes, so callers ask it only after fire that could have
// caused this.
bool AttackerHasNoneOnline(int slot) {
    if (slot < 0 || slot > 2 || Slot(slot).numOnline != 0) return false;
    CombatTextNumber(2, 206);
    return true;
}

bool IsCombatantDestroyed(int slot) { return slot >= 0 && slot <= 2 && Slot(slot).fightStrength == 0; }

namespace {
// The attack after its slots are loaded: special cases, the exchange of fire and the retreat.
void Exchange(UnitRecord* attacker, UnitRecord* defender, int range, bool support, bool predict, bool show,
              bool close) {
    const int ac = ClassOfSlot(0);
    // Decides whether suppression outlasts the fight; it is passed to ApplyCombatLosses for both
    // sides.
    const bool bomb = ac == CLASS_LVL_BOMBER || ac == CLASS_TAC_BOMBER || HasLeaderAbility(&Slot(0).unit, 34);
    enum { FORM_NORMAL, FORM_BOMBING_RUN, FORM_NONE } form = FORM_NORMAL;
    if (ac == CLASS_LVL_BOMBER) {
        if (Slot(1).kind == KIND_SELF)
            form = FORM_BOMBING_RUN;
        else if (IsAirClass(ClassOfSlot(1)))
            form = FORM_NONE;
    }
    if (show && !predict) {
        PrintTextBox(1, 15, 227, "%s", GetUnitName(attacker));
        if (form == FORM_NORMAL) {
            CombatTextNumber(2, close ? 199 : 200);
            PrintTextBox(3, 15, 227, "%s", GetUnitName(defender));
        } else if (form == FORM_BOMBING_RUN) {
            CombatTextNumber(2, 201);
            PrintTextBox(3, 15, 227, "%s", " ");
        }
        CombatPause(1);
        RepaintTextBox(1);
        RepaintTextBox(3);
        RepaintTextBox(2);
    }

    // Outside fire comes before the attack itself, one source after another, each meeting what the
    // previous one left online. An attacker with nobody left stops here, its attack spent.
    if (InterceptorFire(0, 1, predict) && AttackerHasNoneOnline(0)) return EndAttackFlags(predict);
    // Clouds hamper a fight between an air unit and one that is not: each side without ability 18
    // fights with half its points, so 7 become 3.
    if (gWeatherRule && gWeather == kWeatherCloudy && IsAirClass(ac) != IsAirClass(ClassOfSlot(1))) {
        for (int s = 0; s < 2; s++)
            if (!HasLeaderAbility(&Slot(s).unit, 18)) Slot(s).numOnline /= 2;
        if (AttackerHasNoneOnline(0)) return EndAttackFlags(predict);
    }
    if (AirDefenceFire(0, 1, predict) && AttackerHasNoneOnline(0)) return EndAttackFlags(predict);
    if (DefensiveArtilleryFire(0, 1, predict, support, close) && !support && AttackerHasNoneOnline(0))
        return EndAttackFlags(predict);
    if (ShipInPortAttacked(0, 1) != 0) return EndAttackFlags(predict);
    if (SubmarineEvades(0, 1, support)) return EndAttackFlags(predict);

    if (!support && ac == CLASS_INFANTRY && ClassOfSlot(1) == CLASS_INFANTRY) {
        // A rugged defence reuses the support flag, so from here on the defender shoots first and
        // the values follow the support rules.
        support = RuggedDefenceCheck(0, 1, true, predict);
        if (support && !predict && show) {
            CombatTextNumber(2, 212);
            RepaintTextBox(3);
            RepaintTextBox(1);
            CombatPause(1);
        }
    }

    int order = support ? ORDER_DEFENDER_FIRST : ORDER_TOGETHER;
    ComputeCombatValues(0, 1, range, support, close);
    ResolveInitiative(range, support, predict, close, &order);
    LevelBomberSupplyDamage(0, 1, support, predict);
    // Must follow the value calculation, because CanAttack refuses a unit that already carries
    // UNIT_ATTACKED.
    EndAttackFlags(predict);

    CombatInfo& A = Slot(0);
    CombatInfo& B = Slot(1);
    if (!predict) {
        UnitRecord& d = B.unit;
        const int terrain = GetHexTerrain(d.x, d.y);
        // The attack wears down the position: two levels in close combat, down to 0, otherwise one
        // but not below what the terrain gives. The values are already fixed, so this tells only
        // in the retreat and in later attacks.
        if (close)
            d.entrenchLevel = uint8_t(d.entrenchLevel > 2 ? d.entrenchLevel - 2 : 0);
        else if (d.entrenchLevel > BaseEntrench(terrain))
            d.entrenchLevel--;
        d.entrenchProgress = 0;
        if (A.kind == KIND_NAVAL && B.kind == KIND_NAVAL) d.flags |= UNIT_REACTION_USED;
        d.timesAttacked = Clamp8(d.timesAttacked + 1);
    } else {
        gPredictDefenderEntrenched = B.unit.entrenchLevel != 0;
    }

    switch (order) {
        case ORDER_ATTACKER_FIRST:
            ResolveFire(0, 1, predict);
            // Losses are applied between the shots, so the second to fire answers only with what
            // is still online.
            ApplyCombatLosses(1, predict, bomb);
            UseAmmo(0, predict);
            if (!IsCombatantDestroyed(1)) {
                AttackerEntrenchDrop(predict);
                ResolveFire(1, 0, predict);
                ApplyCombatLosses(0, predict, bomb);
                UseAmmo(1, predict);
            }
            break;
        case ORDER_DEFENDER_FIRST:
            AttackerEntrenchDrop(predict);
            ResolveFire(1, 0, predict);
            ApplyCombatLosses(0, predict, bomb);
            UseAmmo(1, predict);
            if (!IsCombatantDestroyed(0)) {
                ResolveFire(0, 1, predict);
                ApplyCombatLosses(1, predict, bomb);
                UseAmmo(0, predict);
            }
            break;
        default:
            // Both shots are resolved before any loss is applied, so neither side is weakened by
            // the other. A side that cannot fire keeps its ammunition.
            if (A.attackValue > 0 && A.numOnline > 0) UseAmmo(0, predict);
            if (B.attackValue > 0 && B.numOnline > 0) UseAmmo(1, predict);
            AttackerEntrenchDrop(predict);
            ResolveFire(1, 0, predict);
            ResolveFire(0, 1, predict);
            ApplyCombatLosses(0, predict, bomb);
            ApplyCombatLosses(1, predict, bomb);
            break;
    }
    if (!predict) {
        CombatPause(1);
        ResolveRetreat(0, 1, close);
    }
}

// An overrun happens when the prediction shows a clean sweep; answers true when it did.
bool TryOverrun(UnitRecord* attacker, UnitRecord* defender, int range) {
    DebugLog("OVERRUN start \n");
    // Taken from the real unit now, because the prediction will leave the copy's points online at
    // what remains after the fight.
    const int eff = Max(0, int(defender->strength) - int(defender->suppression));
    gOverrunCheck = 1;
    // This leaves both slots loaded with the predicted result. If it qualifies, that result
    // becomes the real one, without a second exchange or any dice.
    const int predicted = AttackUnit(attacker, defender, range, false, true, false, false);
    gOverrunCheck = 0;
    // A refused prediction leaves the slots of some earlier fight: no overrun can be read from them.
    if (!predicted) return false;
    const int attackerLoss = int(attacker->strength) - int(Slot(0).unit.strength);
    const int defenderLeft = Slot(1).unit.strength;
    // Both must be 0: no attacker lost and no defender left.
    if (attackerLoss + defenderLeft > 0) return false;
    RepaintTextBox(2);
    CombatTextNumber(1, 306);
    PrintTextBox(3, 15, 227, "%s=%d, %s=%d", GetText(2, 214), defender->strength, GetText(2, 213), 0);
    Slot(0).unit.flags |= UNIT_OVERRUN;
    UpdateDossier(&Slot(0).unit, &Slot(1).unit);
    // Read before DestroyCombatant, which replaces the slot's record. The predicted strength is 0
    // here, so this is the defender's whole strength.
    const int defenderLoss = int(defender->strength) - int(Slot(1).unit.strength);
    const int v = KillValue(0, 1, eff);
    DestroyCombatant(1, true);
    gUndoAllowed = 0;
    AddExperience(defenderLoss * v, &Slot(0).unit);
    return true;
}
}  // namespace

// Runs a whole attack or, with predict set, only works out the result and leaves it in the slots.
// Returns 0 when the attack is refused, and the slots then prove nothing about these two units.
int AttackUnit(UnitRecord* attacker, UnitRecord* defender, int range, bool support, bool predict, bool show,
               bool quiet) {
    if (!attacker || !defender) return 0;
    PredictScope scope(predict);
    const bool onTruck = ClassOf(defender) == CLASS_TRUCK;
    if (!predict && !quiet) {
        // The seed travels with the message, so the same rolls can be repeated elsewhere. Every
        // RollDice call of a real attack is therefore part of the result, including its place in
        // the sequence.
        const uint32_t seed = GetTimeSeed();
        SetSeed(seed, __LINE__, "Combat");
        MessageAttack(attacker, defender, range, support ? 1 : 0, int32_t(seed), show ? 1 : 0);
    }
    if (gGameMode == STATE_UNIT_INFO) CloseUnitInfoPanel();

    // The infantry on a truck fights on foot. A prediction looks at it on foot without touching the unit.
    UnitRecord onFoot;
    const UnitRecord* defenderView = defender;
    const bool ownInfantry =
        defender->ownEquipment < kMaxEquipment && gEquipment[defender->ownEquipment].equipClass == CLASS_INFANTRY;
    if (!support && onTruck && ownInfantry) {
        if (predict) {
            onFoot = *defender;
            onFoot.currentEquipment = defender->ownEquipment;
            defenderView = &onFoot;
        } else {
            // A received or replayed attack does not send the mount change again.
            ChangeMount(defender, 0, !quiet);
        }
    }

    if (!predict) {
        attacker->flags &= ~uint32_t(UNIT_OVERRUN);
        if (gNetworkGame) {
            TraceSide("ATTACKER = ", attacker);
            TraceSide("DEFENDER = ", defender);
        }
    }

    bool overrun = false;
    // Only a tank next to its target can overrun, and never in support. If the attempt fails, the
    // normal attack below loads the slots afresh.
    if (!support && !predict && attacker->ownEquipment < kMaxEquipment &&
        gEquipment[attacker->ownEquipment].equipClass == CLASS_TANK && range <= 1)
        overrun = TryOverrun(attacker, defender, range);

    if (!overrun) {
        if (support && !predict) {
            const int dc = ClassOf(defenderView);
            CombatTextNumber(2, dc < CLASS_FIGHTER ? 413 : dc < CLASS_UBOAT ? 414 : 415);
            CombatPause(2);
        }
        // Close combat needs attacking infantry and either close terrain under the defender or a
        // fort as the target.
        const bool close =
            ClassOf(attacker) == CLASS_INFANTRY &&
            (IsCloseTerrain(GetHexTerrain(defenderView->x, defenderView->y)) || ClassOf(defenderView) == CLASS_FORT);
        gPredictDefenderEntrenched = 0;
        // Slot 0 is loaded first because the kind of slot 1 is found by comparing the two.
        if (range > GetUnitRange(attacker) + 1 || !LoadCombatInfo(0, attacker, false) ||
            !LoadCombatInfo(1, defenderView, false))
            return 0;
        Exchange(attacker, defender, range, support, predict, show, close);
    }

    if (!predict) {
        const bool self = Slot(1).kind == KIND_SELF;
        WriteBackCombatant(0);
        // A bombing run holds the attacker in both slots: its own slot keeps the flags the attack set.
        if (!self) WriteBackCombatant(1);
        // Losses, destruction and a retreat may have changed who stands where, so the selected
        // unit's range is computed again, or just the grid if no unit is selected.
        if (UnitRecord* active = GetUnit(gActivePlayer, gActiveUnit))
            ComputeMoveRange(active, 255, 255);
        else
            BuildOccupancyGrid();
        SetMapLayer(gAirLayer);
        RedrawAll(false);
    } else if (show) {
        // The real units are untouched after a prediction, so the difference from the copies is
        // the expected loss.
        ShowCombatPreview(attacker, defender, int(attacker->strength) - int(Slot(0).unit.strength),
                          int(defender->strength) - int(Slot(1).unit.strength));
    }
    return 1;
}
