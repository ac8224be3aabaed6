// Combat resolution: one attack between two units, its modifiers, initiative, dice, losses, experience and retreat.
#pragma once

#include <cstdint>

#include "world/Unit.h"

struct EquipmentRecord;

// One fighting unit. The fight changes only the copy; slots 0 and 1 are written back after a real attack.
struct CombatInfo {
    const EquipmentRecord* equipment;
    UnitRecord unit;
    uint16_t attackValue;
    uint16_t defence;
    int16_t initiative;
    uint16_t value;
    uint8_t suppression;
    uint8_t losses;
    uint8_t fightStrength;
    uint8_t numOnline;
    uint8_t kind;
};

enum CombatSlot : int { COMBAT_ATTACKER = 0, COMBAT_DEFENDER = 1, COMBAT_SUPPORT = 2 };
enum CombatantKindValue : uint8_t {
    KIND_GROUND = 0,
    KIND_AIR = 1,
    KIND_NAVAL = 2,
    KIND_SELF = 3,
    KIND_EMPTY = 4,
};
// Fire order: 0 attacker first, 1 defender first, 2 both together.
enum FireOrder : int { ORDER_ATTACKER_FIRST = 0, ORDER_DEFENDER_FIRST = 1, ORDER_TOGETHER = 2 };

extern CombatInfo gCombatInfo[3];
extern uint8_t gOverrunCheck;
extern uint8_t gPredictDefenderEntrenched;
// The waits between the steps of a shown fight; headless runs and tests turn them off. The rules never read it.
extern uint8_t gCombatPauses;

int AttackUnit(UnitRecord* attacker, UnitRecord* defender, int range, bool support, bool predict, bool show,
               bool quiet);
bool CanAttack(const UnitRecord* shooter, const UnitRecord* target, int range, bool isAttacker, bool isSupport,
               bool isClose);
bool LoadCombatInfo(int slot, const UnitRecord* unit, bool halve);
CombatInfo* GetCombatInfo(int slot);
bool ComputeCombatValues(int slotA, int slotB, int range, bool support, bool close);
void ResolveInitiative(int range, bool support, bool predict, bool close, int* order);
int ResolveFire(int shooterSlot, int targetSlot, bool predict);
void ApplyCombatLosses(int slot, bool predict, bool addSuppression);
void AddExperience(int points, UnitRecord* unit);
bool RuggedDefenceCheck(int attackerSlot, int defenderSlot, bool always, bool predict);
void ResolveRetreat(int attackerSlot, int defenderSlot, bool close);
bool FindRetreatHex(const UnitRecord* unit, const UnitRecord* attacker, int* x, int* y);
// The same test without the die: whether any retreat hex exists (predictions roll nothing).
bool HasRetreatHex(const UnitRecord* unit);
void EndAttackFlags(bool predict);
bool HasLineOfFire(int x1, int y1, int x2, int y2, int side);
bool IsFireBlockedVia(int x, int y, int direction, int side);
bool CanUseEntrenchment(const UnitRecord* defender, const UnitRecord* attacker, int terrain);
int TerrainInitiativeCap(int x, int y);
bool IsCloseTerrain(int terrain);
// op 0 adds, op 1 subtracts with a floor of 1; a value of 0 is never changed.
void AdjustNonZero(int* value, int op, int amount);
void ShowCombatLossLine(int slot);
bool AttackerHasNoneOnline(int slot);
bool IsCombatantDestroyed(int slot);
int CombatantKind(int slot);
int UnitPurchaseValue(const UnitRecord* unit);

// Shared with the support-fire rules.
bool IsCombatPredicting();
int ClassOfSlot(int slot);
bool IsAirClass(int equipClass);
bool IsNavalClass(int equipClass);
// Destroys the real unit behind a slot and keeps the copy in step with it.
void DestroyCombatant(int slot, bool showExplosion);
// Writes a slot's copy back into its unit.
void WriteBackCombatant(int slot);
// The unit standing in a layer (0 surface, 1 air) of a hex, from the unit table; null when none.
UnitRecord* FindUnitInLayer(int x, int y, int layer);
void CombatPause(int seconds);
void CombatText(int box, const char* text);
void CombatTextNumber(int box, int textIndex);
