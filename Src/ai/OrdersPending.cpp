// Placeholder for the computer's targets and orders until they land: no unit gets an order.
#include "ai/Ai.h"
#include "platform/Banned.h"

AiTarget gAiTargets[kMaxAiTargets];
uint8_t gAiTargetCount = 0;
uint8_t gTargetTies[4][100];
int16_t gIdleUnitCounts[22];
void SetResupplyOrders(int) {}
void SetRefuelOrders(int) {}
bool FindAirfield(UnitRecord*, bool) { return false; }
bool IsUnitAtTarget(const UnitRecord*) { return false; }
void BuildAiTargets(int) { gAiTargetCount = 0; }
void AssignTargetsToUnits(int) {}
void CountIdleUnits(int) {}
bool SendAirTransportToAirfield(UnitRecord*) { return false; }
void AssignIdleUnitsToTargets(int) {}
void ResupplyOrderedUnits(int) {}
void RefuelOrderedUnits(int) {}
void ClearUnitsAtTarget(int) {}
void MoveUnitsToTargets(int) {}
void MoveRemainingUnits(int) {}
