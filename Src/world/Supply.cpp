// Replacements and resupply by where a unit stands and how many enemies are near, entrenchment, prices.
#include "world/Supply.h"

#include "world/Combat.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Leader.h"
#include "world/Map.h"
#include "world/Phase.h"
#include "world/RulesPending.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

// When zero, ConsumeAmmo takes nothing and the support fire code treats each unit as having
// ammunition.
uint8_t gSupplyRule = 1;

// Entrenchment speed, indexed by equipment class. GrowEntrenchment leaves a class with rate 0
// alone.
uint8_t gClassEntrenchRate[22] = {0, 3, 1, 2, 2, 1, 1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Entrenchment level that a terrain gives at once, indexed by terrain; digging in can add up to
// five levels to it.
uint8_t gTerrainEntrench[18] = {0, 3, 0, 2, 2, 1, 2, 0, 0, 0, 0, 4, 1, 0, 0, 0, 2, 0};
// Index 0 prices core units and index 1 scenario units.
const uint8_t gUnitPriceFactor[2] = {12, 12};

namespace {
// An id of zero or out of range falls back to entry 0, so callers can pass a unit's fields
// unchecked.
const EquipmentRecord& Equip(int id) { return gEquipment[id > 0 && id < kMaxEquipment ? id : 0]; }
int InUseClass(const UnitRecord* u) { return GetUnitEquipment(u)->equipClass; }
int OwnClass(const UnitRecord* u) { return Equip(u->ownEquipment).equipClass; }

// Strength, fuel and ammunition are stored in one byte: 250 + 10 gives 255 instead of wrapping to
// 4.
uint8_t AddSaturated(int value, int add) {
    const int v = value + add;
    return uint8_t(v > 255 ? 255 : v < 0 ? 0 : v);
}

// A port where a ship of this side may be refitted: nobody's, or a player's of its side.
bool IsFriendlyPort(const UnitRecord* u) {
    if (GetHexTerrain(u->x, u->y) != TERRAIN_PORT) return false;
    const int owner = GetHexOwner(u->x, u->y);
    return owner < 0 || GetPlayerSide(owner) == u->side;
}

// Accepts null. States below 2 are treated as not on the map throughout these rules.
bool IsOnMap(const UnitRecord* u) { return u && u->state >= 2; }

// Any one of these bars a unit from replacements and resupply in the Can functions. The Apply
// functions do not test them.
constexpr uint32_t kBusyFlags = UNIT_DONE | UNIT_MOVED | UNIT_ATTACKED | UNIT_OVERRUN;

void MakeDone(UnitRecord* u) {
    u->flags |= UNIT_DONE;
    u->flags &= ~uint32_t(UNIT_MAY_ATTACK | UNIT_MAY_ACT);
}

int AdjacentEnemiesOf(const UnitRecord* u) { return CountAdjacentEnemies(u->x, u->y, u->side, true); }
}  // namespace

// Counts units, not hexes: an aircraft above a ground unit makes two, so the result can exceed
// seven.
int CountAdjacentEnemies(int x, int y, int side, bool countAir) {
    int16_t hx[7], hy[7];
    int n = 0;
    // The centre hex comes first and leaves six places for the neighbours; at the map edge fewer
    // are filled.
    hx[n] = int16_t(x), hy[n] = int16_t(y), n++;
    for (int d : kHexNeighbourDirs) {
        int16_t nx = int16_t(x), ny = int16_t(y);
        if (GetNeighbourHex(d, &nx, &ny)) hx[n] = nx, hy[n] = ny, n++;
    }
    int count = 0;
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!gPlayerSlots[p].active || gPlayerSlots[p].side == side) continue;
        for (int s = 0; s < kMaxUnits; s++) {
            const UnitRecord* u = &gUnitTable[p][s];
            if (!IsOnMap(u) || (!countAir && IsAirClass(InUseClass(u)))) continue;
            for (int i = 0; i < n; i++)
                if (u->x == hx[i] && u->y == hy[i]) {
                    count++;
                    // A unit stands on one hex, so the first match settles it.
                    break;
                }
        }
    }
    return count;
}

// Works out how many strength points can be bought and their total cost without changing the unit.
// Missing points are capped by ship class, reduced by nearby enemies, then by the budget, then by
// desert. Experience comes back unchanged, and cost is 0 whenever the result is 0.
int ComputeReplacements(const UnitRecord* unit, int adj, int* experience, int* cost, bool overStrength,
                        bool skipBaseTest) {
    if (cost) *cost = 0;
    if (!unit) return 0;
    if (experience) *experience = unit->experience;
    if (adj > 3) return 0;
    // Over-strength raises the target by one point per level of the unit.
    const int target = unit->fullStrength + (overStrength ? unit->level : 0);
    int missing = target - unit->strength;
    if (missing < 0) missing = 0;
    if (!skipBaseTest) {
        const int own = OwnClass(unit);
        if (IsAirClass(own) && !IsNearOwnAirfield(unit)) return 0;
        if (IsNavalClass(own) && !IsFriendlyPort(unit)) return 0;
    }
    const int inUse = InUseClass(unit);
    // The ship caps apply before the enemy reduction, so one enemy nearby leaves a submarine 2 * 2
    // / 3 = 1 point and a battleship 2 * 1 / 3 = 0.
    if ((inUse == CLASS_UBOAT || inUse == CLASS_DESTROYER) && missing > 2) missing = 2;
    if ((inUse == CLASS_BATTLESHIP || inUse == CLASS_CARRIER) && missing > 1) missing = 1;
    // Each adjacent enemy takes away a third: with 6 points missing, one enemy leaves 4, two leave
    // 2 and three leave none.
    int n = (3 - adj) * missing / 3;
    if (n == 0) return 0;
    int price = UnitPurchaseValue(unit);
    if (HasLeaderAbility(unit, 14)) price /= 2;
    const bool computer = IsComputerPlayer(unit->player);
    // A computer player is limited by a fixed sum instead of its prestige, and pays nothing below.
    const int budget = computer ? 1000 : (unit->player < 4 ? gPrestige[unit->player] : 0);
    while (n > 0 && price * n > budget) n--;
    if (n != 0 && GetHexTerrain(unit->x, unit->y) == TERRAIN_SAND) {
        // Desert gives a quarter but at least one point: 10 becomes 2, and 3 becomes 1. The cut
        // comes after the budget test, so the smaller number stays affordable.
        n /= 4;
        if (n < 1) n = 1;
    }
    if (cost) *cost = computer ? 0 : price * n;
    return n;
}

// Capacity 60 with one enemy near gives 2 * 60 / 3 = 40. In desert the rate falls to 15 and the
// gain to 10, except for aircraft (base kind 1). The gain is at least 1 and stops at the capacity,
// so a unit with 50 of 60 gets 10.
int ComputeSupplyGain(int current, int capacity, int baseKind, int adj, int terrain) {
    if (current >= capacity) return 0;
    const int rate = terrain == TERRAIN_SAND && baseKind != 1 ? capacity / 4 : capacity;
    int g = (3 - adj) * rate / 3;
    if (g < 1) g = 1;
    return current + g > capacity ? capacity - current : g;
}

// The class in use decides the base test: aircraft need an airfield or carrier, ships a friendly
// port, and land units nothing. The gains are only reported, and are zero on each refusal.
bool ComputeResupply(const UnitRecord* unit, int adj, int* fuelGain, int* ammoGain, bool skipBaseTest) {
    if (fuelGain) *fuelGain = 0;
    if (ammoGain) *ammoGain = 0;
    if (!unit) return false;
    int baseKind = 0;
    const int inUse = InUseClass(unit);
    if (IsAirClass(inUse)) {
        if (!skipBaseTest && !IsNearOwnAirfield(unit)) return false;
        baseKind = 1;
    } else if (IsNavalClass(inUse)) {
        if (!skipBaseTest && !IsFriendlyPort(unit)) return false;
        baseKind = 2;
    }
    int f = 0, a = 0;
    // Three or more enemies cut supply off entirely. The minimum of one point in ComputeSupplyGain
    // would otherwise still get through.
    if (adj < 3) {
        const EquipmentRecord& own = Equip(unit->ownEquipment);
        int fuelCap = own.maxFuel;
        // A unit without fuel of its own draws on the capacity of its organic transport.
        if (fuelCap == 0 && unit->organicTransport) fuelCap = Equip(unit->organicTransport).maxFuel;
        // The field holds one byte: a capacity above it could never be reached.
        int ammoCap = own.maxAmmo * 2;
        if (ammoCap > 255) ammoCap = 255;
        const int terrain = GetHexTerrain(unit->x, unit->y);
        f = ComputeSupplyGain(unit->fuel, fuelCap, baseKind, adj, terrain);
        a = ComputeSupplyGain(unit->ammo, ammoCap, baseKind, adj, terrain);
    }
    if (fuelGain) *fuelGain = f;
    if (ammoGain) *ammoGain = a;
    return f > 0 || a > 0;
}

// The airfield may be under the unit or on a neighbouring hex, but a carrier must share the unit's
// hex and serves only fighters and tactical bombers. Any active player of the same side may own
// the carrier.
bool IsNearOwnAirfield(const UnitRecord* unit) {
    if (!unit) return false;
    if (GetHexTerrain(unit->x, unit->y) == TERRAIN_AIRFIELD && IsOwnSideAirfield(unit->x, unit->y, unit->player))
        return true;
    for (int d : kHexNeighbourDirs) {
        int16_t nx = int16_t(unit->x), ny = int16_t(unit->y);
        if (GetNeighbourHex(d, &nx, &ny) && GetHexTerrain(nx, ny) == TERRAIN_AIRFIELD &&
            IsOwnSideAirfield(nx, ny, unit->player))
            return true;
    }
    const int c = InUseClass(unit);
    if (c != CLASS_FIGHTER && c != CLASS_TAC_BOMBER) return false;
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!gPlayerSlots[p].active || gPlayerSlots[p].side != unit->side) continue;
        for (int s = 0; s < kMaxUnits; s++) {
            const UnitRecord* u = &gUnitTable[p][s];
            if (IsOnMap(u) && u->x == unit->x && u->y == unit->y && InUseClass(u) == CLASS_CARRIER) return true;
        }
    }
    return false;
}

// Asks ComputeReplacements under the same terms as ApplyReplacements, so a player who cannot
// afford one point gets false.
bool CanReplaceUnit(const UnitRecord* unit) {
    if (!IsOnMap(unit) || (unit->flags & kBusyFlags)) return false;
    int e = 0, c = 0;
    return ComputeReplacements(unit, AdjacentEnemiesOf(unit), &e, &c, false, false) >= 1;
}

bool ApplyReplacements(UnitRecord* unit, bool quiet) {
    if (!unit) return false;
    int e = 0, cost = 0;
    const int n = ComputeReplacements(unit, AdjacentEnemiesOf(unit), &e, &cost, false, false);
    if (n <= 0) return false;
    unit->strength = AddSaturated(unit->strength, n);
    // Prestige is unsigned, so a cost equal to or above it ends at 0 instead of wrapping round.
    if (unit->player < 4)
        gPrestige[unit->player] = uint16_t(cost >= gPrestige[unit->player] ? 0 : gPrestige[unit->player] - cost);
    // Marking the unit done here does not block the top-up that follows, because ApplyResupply
    // does not look at the busy flags.
    MakeDone(unit);
    // The replacement message carries the top-up: its executor resupplies on its own.
    ApplyResupply(unit, true);
    // The message holds the cost in a signed 16-bit field, hence the cap.
    if (!quiet) MessageReplacements(unit, uint8_t(n), int16_t(cost > 32767 ? 32767 : cost));
    return true;
}

bool CanResupplyUnit(const UnitRecord* unit) {
    if (!IsOnMap(unit) || (unit->flags & kBusyFlags)) return false;
    int f = 0, a = 0;
    return ComputeResupply(unit, AdjacentEnemiesOf(unit), &f, &a, false);
}

// When nothing can be gained the unit keeps its flags and its turn; otherwise the resupply uses up
// its action.
bool ApplyResupply(UnitRecord* unit, bool quiet) {
    if (!unit) return false;
    int f = 0, a = 0;
    if (!ComputeResupply(unit, AdjacentEnemiesOf(unit), &f, &a, false)) return false;
    unit->fuel = AddSaturated(unit->fuel, f);
    unit->ammo = AddSaturated(unit->ammo, a);
    // UNIT_ATTACKED is set as well, which MakeDone does not do.
    unit->flags |= UNIT_DONE | UNIT_ATTACKED;
    unit->flags &= ~uint32_t(UNIT_MAY_ATTACK | UNIT_MAY_ACT);
    if (!quiet) MessageSupply(unit);
    return true;
}

void AutoResupplyIdleUnits(int player) {
    if (player < 0 || player > 3 || !gPlayerSlots[player].active) return;
    for (int s = 0; s < kMaxUnits; s++) {
        UnitRecord* u = &gUnitTable[player][s];
        if (!IsOnMap(u)) continue;
        const bool idle = !(u->flags & (UNIT_ATTACKED | UNIT_MOVED | UNIT_DONE));
        // Aircraft using their own equipment are topped up even after they moved or fought, but
        // ApplyResupply still demands a base.
        const bool ownAircraft = u->currentEquipment == u->ownEquipment && IsAirClass(InUseClass(u));
        // Every machine runs this step of the turn's end itself, so it sends nothing.
        if (idle || ownAircraft) ApplyResupply(u, true);
    }
}

void FillUnitsAtScenarioStart(int player) {
    if (player < 0 || player > 3 || !gPlayerSlots[player].active) return;
    for (int s = 0; s < kMaxUnits; s++) {
        UnitRecord* u = &gUnitTable[player][s];
        // Unlike the turn rules, this takes any unit with a nonzero state, including those not yet
        // on the map.
        if (!u->state) continue;
        int fuel;
        // While embarked, the unit's fuel field is filled to the capacity of the transport
        // carrying it.
        if (u->embarkedTransport)
            fuel = Equip(u->embarkedTransport).maxFuel;
        else {
            fuel = Equip(u->ownEquipment).maxFuel;
            if (fuel == 0 && u->organicTransport) fuel = Equip(u->organicTransport).maxFuel;
        }
        u->fuel = uint8_t(fuel);
        u->ammo = AddSaturated(0, Equip(u->ownEquipment).maxAmmo * 2);
    }
}

void EntrenchPlayerUnits(int player) {
    if (player < 0 || player > 3 || !gPlayerSlots[player].active) return;
    for (int s = 0; s < kMaxUnits; s++)
        if (IsOnMap(&gUnitTable[player][s])) GrowEntrenchment(&gUnitTable[player][s]);
}

// A unit below the terrain's base level is lifted to it at once, even after moving. Above that it
// must have stayed put and gathers progress. With rate 3, base 1, level 2 and entrenchment 1,
// progress is 3 * 2 + 2 = 8; the first step costs 4, so it reaches 2 and keeps 4 towards the next
// step, which costs 13.
void GrowEntrenchment(UnitRecord* unit) {
    if (!unit) return;
    const int c = InUseClass(unit);
    const int r = c < kClassCount ? gClassEntrenchRate[c] : 0;
    const bool tank = c == CLASS_TANK;
    // Tanks stop at entrenchment 2, here and in the two later limits.
    if (r == 0 || (tank && unit->entrenchLevel >= 2)) return;
    const int terrain = GetHexTerrain(unit->x, unit->y);
    int base = terrain < kTerrainCount ? gTerrainEntrench[terrain] : 0;
    if (tank && base > 2) base = 2;
    bool applied = false;
    if (unit->entrenchLevel < base) {
        unit->entrenchLevel = uint8_t(base);
        // Progress counts towards the level above the current one, so a jump to the base starts it
        // afresh.
        unit->entrenchProgress = 0;
        applied = true;
    } else if (unit->entrenchLevel < base + 5 && !(unit->flags & (UNIT_MOVED | UNIT_OVERRUN))) {
        int progress = unit->entrenchProgress + r * (base + 1) + unit->level;
        int d = unit->entrenchLevel - base;
        int threshold = 9 * d + 4;
        // One turn can bring several levels while progress covers the rising threshold, up to five
        // above the base.
        while (progress >= threshold && unit->entrenchLevel < base + 5 && (!tank || unit->entrenchLevel <= 1)) {
            progress -= threshold;
            unit->entrenchLevel++;
            d++;
            threshold = 9 * d + 4;
        }
        unit->entrenchProgress = uint8_t(progress > 255 ? 255 : progress);
        applied = true;
    }
    // The unit is done even if only its progress grew.
    if (applied) MakeDone(unit);
}

// Prices equipment and organic transport together and ignores current strength: costs of 10 and 5
// give 15 * 12 = 180.
int GetUnitValue(const UnitRecord* unit) {
    if (!unit) return 0;
    int points = Equip(unit->ownEquipment).prestigeCost;
    if (unit->organicTransport) points += Equip(unit->organicTransport).prestigeCost;
    return points * gUnitPriceFactor[(unit->flags & UNIT_SCENARIO) ? 1 : 0];
}

int GetArmyValue(int player) {
    if (player < 0 || player > 3) return 0;
    int sum = 0;
    for (int s = 0; s < kMaxUnits; s++) {
        const UnitRecord* u = &gUnitTable[player][s];
        // Scenario units do not count, but units off the map do as long as their state is nonzero.
        if (u->state && !(u->flags & (UNIT_SCENARIO | UNIT_NO_ARMY_VALUE))) sum += GetUnitValue(u);
    }
    return sum;
}

int GetPurchaseCost(int equipment, int transport, int kind) {
    const int factor = gUnitPriceFactor[kind ? 1 : 0];
    int cost = 0;
    if (equipment > 0) cost += Equip(equipment).prestigeCost * factor;
    if (transport > 0) cost += Equip(transport).prestigeCost * factor;
    return cost;
}

// The factor is 12, or the strength if that is higher. From a cost of 10 to one of 20 the part is
// 20 - 5 = 15, so a unit of strength 10 pays 180 and one of strength 15 pays 225. An equal or
// cheaper choice is free.
int GetUpgradeCost(const UnitRecord* unit, int newEquipment, int newTransport) {
    if (!unit || newEquipment <= 0) return 0;
    const int factor = unit->strength > gUnitPriceFactor[0] ? unit->strength : gUnitPriceFactor[0];
    // Only a dearer equipment costs: the new price less half the old one.
    auto part = [](int newPrice, int oldPrice) { return newPrice - oldPrice > 0 ? newPrice - oldPrice / 2 : 0; };
    const int equipPart = part(Equip(newEquipment).prestigeCost, Equip(unit->ownEquipment).prestigeCost);
    int transPart = 0;
    if (newTransport > 0) {
        const int oldTrans = unit->organicTransport ? Equip(unit->organicTransport).prestigeCost : 0;
        transPart = part(Equip(newTransport).prestigeCost, oldTrans);
    }
    int price = (equipPart + transPart) * factor;
    if (HasLeaderAbility(unit, 14)) price /= 2;
    return price;
}

void ConsumeAmmo(UnitRecord* unit) {
    if (!unit || !gSupplyRule) return;
    // Ammunition is kept in half shots, which is why capacities are maxAmmo * 2. Ability 15 makes
    // each shot cost half.
    const int use = HasLeaderAbility(unit, 15) ? 1 : 2;
    // Tested before subtracting, so the unsigned field stops at 0.
    unit->ammo = uint8_t(unit->ammo > use ? unit->ammo - use : 0);
}
