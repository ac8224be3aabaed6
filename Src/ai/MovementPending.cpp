// Placeholder for the computer's movement until it lands: no unit moves.
#include "ai/Ai.h"
#include "platform/Banned.h"

void AiSwitchMount(UnitRecord*, int, bool) {}
bool AiMoveUnitTo(UnitRecord*, int, int) { return false; }
bool AiWithdrawUnit(UnitRecord*) { return false; }
void FindUnspottedHex(UnitRecord*, int* x, int*, bool) { *x = -1; }
bool IsHexSpottedByEnemy(int, int, int, bool) { return false; }
bool EnemySpotsHexFrom(int, int, int, int, int, bool, int) { return false; }
bool AiMoveTowardTarget(UnitRecord*) { return false; }
void FindHexTowardTarget(UnitRecord*, int, int, int* x, int*, bool) { *x = -1; }
bool IsAiMoveHexOk(int, int, int, bool) { return false; }
bool AiMoveOntoTarget(UnitRecord*) { return false; }
