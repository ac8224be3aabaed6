// Placeholder for the computer turn until it lands: it passes its turn.
#include "ai/Ai.h"
#include "platform/Banned.h"

#include "world/Victory.h"

uint16_t gAiActionBudget = 0;
void SpendAiAction() {
    if (gAiActionBudget) gAiActionBudget--;
}
bool IsBattleDecided() { return gVictoryResult != 255; }
void RunAiTurn(int) {}
void PlanObjectives(int) {}
void PlanTargets(int) {}
void PlanIdleUnits(int) {}
void DismountAiUnits(int) {}
void DisembarkAiUnits(int) {}
