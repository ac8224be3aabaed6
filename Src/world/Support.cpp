// Support fire around an attack (interceptors, air defence, artillery), the naval cases, level bombers,
// reaction fire after a move and the capture of a hex.
#include "world/Support.h"

#include <cstring>

#include "shell/Font.h"
#include "shell/State.h"
#include "shell/Hooks.h"
#include "world/Hooks.h"
#include "world/Combat.h"
#include "world/CombatPending.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/WorldPending.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "world/Weather.h"
#include "world/Leader.h"
#include "world/Supply.h"
#include "platform/Banned.h"

namespace {
constexpr int kWeatherFair = 0, kWeatherCloudy = 1;

// With the supply rule off, an empty unit may still fire.
bool HasAmmo(const UnitRecord& u) { return !gSupplyRule || u.ammo > 0; }
int ClassOfUnit(const UnitRecord& u) { return GetUnitEquipment(&u)->equipClass; }
// Both the loaded map's size and the fixed array limits must hold before a hex is used.
bool OnMap(int x, int y) {
    return x >= 0 && y >= 0 && x < gGameMap.width && y < gGameMap.height && x < kMapMaxWidth && y < kMapMaxHeight;
}
bool IsEnemyPlayerOf(int p, const UnitRecord& attacker) {
    return gPlayerSlots[p].active && p != attacker.player && gPlayerSlots[p].side != attacker.side;
}
// Units the predicting side cannot see take no part in a prediction while fog of war is on.
bool HiddenFromPrediction(const UnitRecord& u, bool predict) {
    return predict && gFogOfWar && !(u.flags & UNIT_SPOTTED);
}
void RepaintSides() {
    RepaintTextBox(1);
    RepaintTextBox(3);
}
}  // namespace

// At most one fighter intercepts: the first suitable one in neighbour order around the defender.
// It fires before the air attack goes on, and a defender that is itself a fighter gets no such
// help. A prediction computes the same shot but spends no ammunition and sets no flag.
bool InterceptorFire(int attackerSlot, int defenderSlot, bool predict) {
    CombatInfo* att = GetCombatInfo(attackerSlot);
    CombatInfo* def = GetCombatInfo(defenderSlot);
    if (!att || !def || !IsAirClass(ClassOfSlot(attackerSlot)) || ClassOfSlot(defenderSlot) == CLASS_FIGHTER)
        return false;
    UnitRecord* interceptor = nullptr;
    for (int d : kHexNeighbourDirs) {
        int16_t nx = int16_t(def->unit.x), ny = int16_t(def->unit.y);
        if (!GetNeighbourHex(d, &nx, &ny) || !OnMap(nx, ny)) continue;
        UnitRecord* u = FindUnitInLayer(nx, ny, 1);
        // A fighter that has already used its reaction is passed over and the search goes on to
        // the next hex.
        if (!u || u->side == att->unit.side || ClassOfUnit(*u) != CLASS_FIGHTER || !HasAmmo(*u) ||
            (u->flags & UNIT_REACTION_USED) || HiddenFromPrediction(*u, predict))
            continue;
        interceptor = u;
        break;
    }
    if (!interceptor) return false;
    LoadCombatInfo(COMBAT_SUPPORT, interceptor, false);
    // If no values can be computed the interception is dropped before any ammunition is spent.
    if (!ComputeCombatValues(COMBAT_SUPPORT, attackerSlot, 1, false, false)) return false;
    CombatInfo& s = *GetCombatInfo(COMBAT_SUPPORT);
    if (!predict) {
        // The combat slot holds a copy of the unit, so ammunition and flags are changed on it and
        // reach the unit table only through WriteBackCombatant.
        ConsumeAmmo(&s.unit);
        // Ability 7 leaves the reaction unspent, so the fighter can intercept again.
        if (!HasLeaderAbility(&s.unit, 7)) s.unit.flags |= UNIT_REACTION_USED;
        CombatTextNumber(2, 202);
        RepaintSides();
    }
    ResolveFire(COMBAT_SUPPORT, attackerSlot, predict);
    if (!predict) WriteBackCombatant(COMBAT_SUPPORT);
    ApplyCombatLosses(attackerSlot, predict, false);
    CombatPause(1);
    return true;
}

// Unlike interception, each gun in reach fires, one after another through the same support slot.
// Their effect gathers on the attacker and the losses are applied once at the end. Air defence
// does not answer for a defender that is an aircraft.
bool AirDefenceFire(int attackerSlot, int defenderSlot, bool predict) {
    CombatInfo* att = GetCombatInfo(attackerSlot);
    if (!att || !GetCombatInfo(defenderSlot) || !IsAirClass(ClassOfSlot(attackerSlot)) ||
        IsAirClass(ClassOfSlot(defenderSlot)))
        return false;
    // A copy keeps the attacker's position and side fixed while the guns are tried.
    const UnitRecord attacker = att->unit;
    bool fired = false;
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!IsEnemyPlayerOf(p, attacker)) continue;
        for (int k = 0; k < kMaxUnits; k++) {
            UnitRecord& u = gUnitTable[p][k];
            if (u.state < 2) continue;
            const int c = ClassOfUnit(u);
            if (c != CLASS_FLAK && c != CLASS_AIR_DEFENSE) continue;
            if (!HasAmmo(u) || HiddenFromPrediction(u, predict)) continue;
            const int d = GetHexDistance(u.x, u.y, attacker.x, attacker.y);
            int reach = GetUnitEquipment(&u)->gunRange + (HasLeaderAbility(&u, 5) ? 1 : 0);
            // Flak needs a distance of exactly 1, whatever its gun range. Air defence reaches from
            // 1 to its range, so range 2 with ability 5 covers up to 3. Neither fires at distance
            // 0.
            if (c == CLASS_FLAK ? d != 1 : !(d > 0 && d <= reach)) continue;
            LoadCombatInfo(COMBAT_SUPPORT, &u, false);
            CombatInfo& s = *GetCombatInfo(COMBAT_SUPPORT);
            if (s.numOnline == 0) continue;
            // Cloud halves the guns online before the values and the shot are worked out.
            if (gWeatherRule && gWeather == kWeatherCloudy) s.numOnline /= 2;
            // A Flak may not open fire on aircraft as the shooter: its values stay 0 and its shot does nothing,
            // but it still counts as firing.
            ComputeCombatValues(COMBAT_SUPPORT, attackerSlot, d, false, false);
            if (!predict) ConsumeAmmo(&s.unit);
            ResolveFire(COMBAT_SUPPORT, attackerSlot, predict);
            if (!predict) WriteBackCombatant(COMBAT_SUPPORT);
            fired = true;
        }
    }
    if (!fired) return false;
    if (!predict) {
        CombatTextNumber(2, 203);
        RepaintSides();
    }
    ApplyCombatLosses(attackerSlot, predict, false);
    CombatPause(1);
    return true;
}

// Each enemy battery whose range covers the attacker answers a ground attack; the distance to the
// defender does not rule it out. As with air defence, the shots go through one slot and losses are
// applied once after the last. Support shots draw no artillery.
bool DefensiveArtilleryFire(int attackerSlot, int defenderSlot, bool predict, bool support, bool close) {
    (void)close;
    CombatInfo* att = GetCombatInfo(attackerSlot);
    CombatInfo* def = GetCombatInfo(defenderSlot);
    if (!att || !def || support) return false;
    const int ac = ClassOfSlot(attackerSlot), dc = ClassOfSlot(defenderSlot);
    if (ac > CLASS_TRUCK || dc > CLASS_AIR_DEFENSE) return false;
    if (att->unit.state < 2 || def->unit.state < 2) return false;
    const UnitRecord attacker = att->unit;
    const UnitRecord defender = def->unit;
    bool fired = false, lastNext = false;
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!IsEnemyPlayerOf(p, attacker)) continue;
        for (int k = 0; k < kMaxUnits; k++) {
            UnitRecord& u = gUnitTable[p][k];
            if (u.state < 2 || ClassOfUnit(u) != CLASS_ARTILLERY) continue;
            // The defender does not support itself. It is recognised by player and slot because
            // the combat slot holds only a copy of it.
            if (u.player == defender.player && u.slot == defender.slot) continue;
            // Batteries hidden by fog are left out of a prediction, except during an overrun
            // check.
            if (!HasAmmo(u) || (HiddenFromPrediction(u, predict) && !gOverrunCheck)) continue;
            const int toAttacker = GetHexDistance(u.x, u.y, attacker.x, attacker.y);
            if (GetUnitRange(&u) < toAttacker) continue;
            // A battery more than one hex from the defender is loaded with the far flag set.
            const bool far = GetHexDistance(u.x, u.y, defender.x, defender.y) > 1;
            LoadCombatInfo(COMBAT_SUPPORT, &u, far);
            CombatInfo& s = *GetCombatInfo(COMBAT_SUPPORT);
            if (s.numOnline == 0) continue;
            ComputeCombatValues(COMBAT_SUPPORT, attackerSlot, toAttacker, false, false);
            if (!predict) {
                ConsumeAmmo(&s.unit);
                // Firing gives the battery away. The flag goes on the slot's copy, so it must be
                // set before the write-back.
                s.unit.flags |= UNIT_SPOTTED;
            }
            MarkHexSpotted(u.x, u.y, attacker.side);
            ResolveFire(COMBAT_SUPPORT, attackerSlot, predict);
            if (!predict) WriteBackCombatant(COMBAT_SUPPORT);
            fired = true;
            // The last battery that fired decides which of the two texts is shown.
            lastNext = !far;
        }
    }
    if (!fired) return false;
    if (!predict) {
        CombatTextNumber(3, lastNext ? 204 : 205);
        RepaintTextBox(1);
    }
    ApplyCombatLosses(attackerSlot, predict, false);
    CombatPause(1);
    return true;
}

// Returns 0 when the case does not apply, 1 when the ship has a hex to escape to, and 2 when it
// has none and is lost. It applies to a ship in a port attacked by a class from infantry to
// anti-tank with strength online.
int ShipInPortAttacked(int attackerSlot, int defenderSlot) {
    CombatInfo* att = GetCombatInfo(attackerSlot);
    CombatInfo* def = GetCombatInfo(defenderSlot);
    if (!att || !def || att->numOnline == 0 || !IsNavalClass(ClassOfSlot(defenderSlot))) return 0;
    const int ac = ClassOfSlot(attackerSlot);
    if (ac < CLASS_INFANTRY || ac > CLASS_ANTITANK || GetHexTerrain(def->unit.x, def->unit.y) != TERRAIN_PORT) return 0;
    // A prediction only answers the question; no text appears and the ship is not destroyed.
    if (IsCombatPredicting()) return HasRetreatHex(&def->unit) ? 1 : 2;
    int x, y;
    // The escape hex is only looked for: the ship stays where it is.
    if (FindRetreatHex(&def->unit, &att->unit, &x, &y)) {
        CombatTextNumber(3, 208);
        return 1;
    }
    // The dossier entry is made from both unit records before the ship is destroyed.
    UpdateDossier(&att->unit, &def->unit);
    DestroyCombatant(defenderSlot, true);
    CombatTextNumber(3, 209);
    return 2;
}

// A submarine slips away from aircraft on one roll in four and from other attackers on one in two.
bool SubmarineEvades(int attackerSlot, int defenderSlot, bool support) {
    if (support || ClassOfSlot(defenderSlot) != CLASS_UBOAT || !GetCombatInfo(attackerSlot)) return false;
    // Leaving before the roll means that a prediction draws no random number.
    if (IsCombatPredicting()) return false;
    if (IsAirClass(ClassOfSlot(attackerSlot))) {
        if (RollDice(1, 4, __LINE__, "Support") != 1) return false;
        CombatTextNumber(2, 210);
        RepaintTextBox(3);
        RepaintTextBox(1);
        return true;
    }
    if (RollDice(1, 2, __LINE__, "Support") != 1) return false;
    RepaintTextBox(3);
    RepaintTextBox(1);
    CombatTextNumber(2, 211);
    return true;
}

// Strength is a percentage that LevelBomberSupplyDamage applies to the target's capacities. Size
// 50 with 10 online at level 2 gives suppression 5 and strength 50 + 20 = 70 in fair weather, or
// 50 + 10 = 60 in other weather under the weather rule.
void BomberStrikeValues(int slot, int* suppression, int* strength) {
    const CombatInfo* c = GetCombatInfo(slot);
    if (!c || !c->equipment) {
        if (suppression) *suppression = 0;
        if (strength) *strength = 0;
        return;
    }
    const int size = c->equipment->bomberSize, n = c->numOnline;
    const int perLevel = gWeatherRule && gWeather != kWeatherFair ? 5 : 10;
    if (suppression) *suppression = size * n / 100;
    if (strength) *strength = size * n / 10 + c->unit.level * perLevel;
}

// Suppression is added in a prediction and against aircraft too, while fuel and ammunition are
// lost only in a real attack on other targets under the supply rule. Everything is changed on the
// defender's combat slot.
void LevelBomberSupplyDamage(int attackerSlot, int defenderSlot, bool support, bool predict) {
    CombatInfo* att = GetCombatInfo(attackerSlot);
    CombatInfo* def = GetCombatInfo(defenderSlot);
    if (!att || !def || support || ClassOfSlot(attackerSlot) != CLASS_LVL_BOMBER || def->kind == KIND_SELF) return;
    // With the weather rule on, only fair and cloudy weather allow the strike.
    if (gWeatherRule && gWeather > kWeatherCloudy) return;
    if (att->unit.state < 2 || def->unit.state < 2) return;
    if (gSupplyRule && att->unit.ammo == 0) return;
    int suppression = 0, strength = 0;
    BomberStrikeValues(attackerSlot, &suppression, &strength);
    if (!predict && !IsAirClass(ClassOfSlot(defenderSlot)) && gSupplyRule) {
        UnitRecord& u = def->unit;
        const EquipmentRecord* e = def->equipment;
        // Fuel is not bombed below maxMove, and a unit already at or under that is spared. With
        // maxFuel 60 and strength 70 the loss is 42: 50 falls to 8, or to 10 if maxMove is 10.
        if (u.fuel > e->maxMove) {
            const int fuel = int(u.fuel) - int(e->maxFuel) * strength / 100;
            u.fuel = uint8_t(fuel > e->maxMove ? fuel : e->maxMove);
        }
        // With maxAmmo 10 and strength 70 the loss is 7, so 12 becomes 5. A result of zero or less
        // becomes 2, one ordinary shot.
        if (u.ammo > 1) {
            const int ammo = int(u.ammo) - int(e->maxAmmo) * strength / 100;
            u.ammo = uint8_t(ammo > 0 ? ammo : 2);
        }
    }
    // Added in int first, because the sum may exceed the one-byte field.
    const int total = def->suppression + suppression;
    def->suppression = uint8_t(total > 255 ? 255 : total);
}

namespace {
// Two class tests kept with the hex strike; nothing calls them.
[[maybe_unused]] bool IsGroundStrikeAttacker(int attackerClass, int targetClass) {
    return attackerClass >= CLASS_INFANTRY && attackerClass <= CLASS_TRUCK && attackerClass != CLASS_FORT &&
           !IsAirClass(targetClass);
}
[[maybe_unused]] bool IsMobileGroundUnit(const EquipmentRecord& e) {
    return e.equipClass >= CLASS_INFANTRY && e.equipClass <= CLASS_TRUCK && e.equipClass != CLASS_FORT &&
           e.moveMode != 4;
}
// No terrain counts as a strategic target, so the hex strike never runs.
bool IsStrategicTargetTerrain(int) { return false; }
}  // namespace

bool LevelBomberHexStrike(int attackerSlot, int defenderSlot, bool support, bool predict) {
    (void)attackerSlot, (void)support, (void)predict;
    const CombatInfo* def = GetCombatInfo(defenderSlot);
    if (!def || !IsStrategicTargetTerrain(GetHexTerrain(def->unit.x, def->unit.y))) return false;
    return false;
}

// Lets enemy units with leader ability 31 fire at a ground unit that has moved, each at most once
// until its reaction flag is cleared. Movers of class CLASS_FIGHTER and above draw no such fire.
void ReactionFire(UnitRecord* mover) {
    if (!mover || mover->state < 2 || GetUnitEquipment(mover)->equipClass >= CLASS_FIGHTER) return;
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!gPlayerSlots[p].active || gPlayerSlots[p].side == mover->side) continue;
        for (int k = 0; k < kMaxUnits; k++) {
            UnitRecord& u = gUnitTable[p][k];
            if (u.state < 2 || (u.flags & UNIT_REACTION_USED) || !HasLeaderAbility(&u, 31)) continue;
            // An earlier shot in this loop may have destroyed the mover, so its state is checked
            // again before each further one.
            if (mover->state < 2) return;
            if (!CanAttack(&u, mover, GetHexDistance(u.x, u.y, mover->x, mover->y), true, true, false)) continue;
            FaceEachOther(&u, mover);
            // The reaction is spent only if the attack took place.
            if (!AttackUnit(mover, &u, 0, true, false, true, false)) continue;
            u.flags |= UNIT_REACTION_USED;
            if (gGameMode == STATE_MAP) UpdateMainButtons();
            // The fire may have changed or removed units, so the active unit's move range is
            // worked out again.
            if (UnitRecord* active = GetUnit(gActivePlayer, gActiveUnit)) ComputeMoveRange(active, 255, 255);
            RedrawAll(false);
        }
    }
}

// Gives an enemy hex to the unit's player and pays prestige the first time it is captured. Hexes
// without an owner or held by the same side are left alone. The position is checked first because
// it indexes the hex array.
bool CaptureHex(UnitRecord* unit) {
    if (!unit || unit->x >= kMapMaxWidth || unit->y >= kMapMaxHeight) return false;
    // The end-of-move rules also run for an attacker its own attack destroyed: a unit off the map takes nothing.
    if (unit->state < 2) return false;
    // A unit riding in its embarked transport takes nothing.
    if (unit->embarkedTransport != 0 && unit->embarkedTransport == unit->currentEquipment) return false;
    if (unit->ownEquipment >= kMaxEquipment) return false;
    const int ownClass = gEquipment[unit->ownEquipment].equipClass;
    // Only classes up to anti-tank can capture, judged by the unit's own equipment and not by what
    // it is using.
    if (ownClass == CLASS_ALL || ownClass > CLASS_ANTITANK) return false;
    if (unit->player >= kMaxPlayers) return false;
    ScenarioHex& hex = gScenario.hexes[unit->y][unit->x];
    const int owner = GetHexOwner(unit->x, unit->y);
    if (owner < 0) return false;
    if (gPlayerSlots[owner].side == gPlayerSlots[unit->player].side) return false;

    // The snapshot has to be taken before the hex changes: it keeps the old owner, nation and paid
    // flag.
    gUndoSnapshot.captured = 1;
    gUndoSnapshot.capturedX = int16_t(unit->x);
    gUndoSnapshot.capturedY = int16_t(unit->y);
    std::memcpy(gUndoSnapshot.capturedHex, &hex, sizeof gUndoSnapshot.capturedHex);

    uint32_t bits = hex.bits & ~uint32_t(HEX_OWNER_MASK | HEX_NATION_MASK);
    // The owner field holds the player number plus one, in bits 5 to 7. Player 1 with country 8
    // gives 0x40 + 8 = 0x48.
    bits |= uint32_t(unit->player + 1) << HEX_OWNER_SHIFT;
    bits |= uint32_t(unit->country) & HEX_NATION_MASK;
    // A captured port also gets the supply bit of its new player, bit 9 for player 1. Supply bits
    // of other players stay.
    if (GetHexTerrain(unit->x, unit->y) == TERRAIN_PORT) bits |= 1u << (HEX_SUPPLY_SHIFT + unit->player);
    hex.bits = bits;
    // Backgrounds under the objects are put back before the overlay is drawn, and the objects go
    // on top last.
    RestoreObjectBackgrounds();
    DrawHexOverlay(unit->x, unit->y);
    DrawAllObjectsOnMap(0, 1);

    int prestige = 0;
    // The paid bit stays in the hex, so retaking it later earns nothing.
    if (!(hex.bits & HEX_CAPTURE_PAID)) {
        hex.bits |= HEX_CAPTURE_PAID;
        // Reads the updated word, so a port taken just now counts as a supply hex.
        if (hex.bits & (0xFu << HEX_SUPPLY_SHIFT)) prestige += 80;
        if (hex.bits & (0x3Fu << HEX_VICTORY0_SHIFT)) prestige += 80;
        if (GetHexTerrain(unit->x, unit->y) == TERRAIN_AIRFIELD) prestige += 40;
        // A plain hex earns 40. A supply hex with a victory bit earns 160, ability 16 makes that
        // 320, and an income of 50 percent brings it back to 160.
        if (prestige == 0) prestige = 40;
        if (HasLeaderAbility(unit, 16)) prestige *= 2;
        const int32_t percent = gPrestigeIncomePercent[unit->player];
        // The product is formed in 64 bits so that a large percentage cannot overflow.
        prestige = percent > 0 ? int(int64_t(prestige) * percent / 100) : 0;
        const int total = gPrestige[unit->player] + prestige;
        gPrestige[unit->player] = uint16_t(total > 65535 ? 65535 : total);
    }
    // Records the award with the snapshot; it is 0 when the hex had already been paid for.
    gUndoSnapshot.capturePrestige = uint16_t(prestige);
    return true;
}
