// Replacements, resupply, entrenchment, unit prices and ammunition use.
#pragma once

#include <cstdint>

struct UnitRecord;

extern uint8_t gClassEntrenchRate[22];
extern uint8_t gTerrainEntrench[18];
extern const uint8_t gUnitPriceFactor[2];
extern uint8_t gSupplyRule;

// Enemy units on the hex and its six neighbours; air units count only with countAir.
int CountAdjacentEnemies(int x, int y, int side, bool countAir);
int ComputeReplacements(const UnitRecord* unit, int adjacentEnemies, int* experience, int* cost, bool overStrength,
                        bool skipBaseTest);
bool ComputeResupply(const UnitRecord* unit, int adjacentEnemies, int* fuelGain, int* ammoGain, bool skipBaseTest);
int ComputeSupplyGain(int current, int capacity, int baseKind, int adjacentEnemies, int terrain);
bool IsNearOwnAirfield(const UnitRecord* unit);
bool CanReplaceUnit(const UnitRecord* unit);
// False (nothing changed, nothing sent) when no point can be bought here.
bool ApplyReplacements(UnitRecord* unit, bool quiet);
bool CanResupplyUnit(const UnitRecord* unit);
// Unless quiet (executing a received or replayed message, or the end-of-turn step every machine runs),
// the resupply goes out as its message.
bool ApplyResupply(UnitRecord* unit, bool quiet);
void AutoResupplyIdleUnits(int player);
void FillUnitsAtScenarioStart(int player);
void EntrenchPlayerUnits(int player);
void GrowEntrenchment(UnitRecord* unit);
int GetUnitValue(const UnitRecord* unit);
int GetArmyValue(int player);
// kind: 0 core unit, 1 scenario unit.
int GetPurchaseCost(int equipment, int transport, int kind);
int GetUpgradeCost(const UnitRecord* unit, int newEquipment, int newTransport);
void ConsumeAmmo(UnitRecord* unit);
