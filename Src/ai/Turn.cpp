// The computer's whole turn: planning passes that rebuild its picture of the battle and give standing orders,
// then a fixed sequence of action phases under one action budget.
#include "ai/Ai.h"
#include "ai/Turn.h"

#include "world/Phase.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

uint16_t gAiActionBudget = 0;

void SpendAiAction() {
    if (gAiActionBudget > 0) gAiActionBudget--;
}

bool IsBattleDecided() { return gVictoryResult != 255; }

// Captures of the lesser scores share the budget test of the first.
const AiPhase gAiTurnPhases[kAiTurnPhaseCount] = {
    {DefendObjectives, true, false},
    {[](int p) { CaptureEnemyHexes(p, 3); }, true, true},
    {ReinforceObjectives, true, true},
    {ResupplyOrderedUnits, true, true},
    {[](int p) { CaptureEnemyHexes(p, 2); }, true, false},
    {[](int p) { CaptureEnemyHexes(p, 1); }, false, true},
    {RefuelOrderedUnits, true, true},
    {AiAttackAll, true, true},
    {ClearUnitsAtTarget, true, true},
    {AiAttackRounds, true, true},
    {AiAttackRounds, false, true},
    {MoveUnitsToTargets, true, true},
    {MoveRemainingUnits, true, false},
};

bool RunAiPhases(int player, const AiPhase* phases, int count) {
    for (int i = 0; i < count; i++) {
        if (phases[i].budgetTest && gAiActionBudget == 0) return false;
        phases[i].run(player);
        if (phases[i].stopIfDecided && IsBattleDecided()) return false;
    }
    return true;
}

void PlanObjectives(int player) {
    FindAiObjectives(player);
    RateObjectiveThreats(player);
    SetObjectiveNeeds(player);
    AssignObjectiveDefenders(player);
    AiPurchaseUnits(player);
    AssignObjectiveReinforcements(player);
}

void PlanTargets(int player) {
    BuildAiTargets(player);
    AssignTargetsToUnits(player);
}

void PlanIdleUnits(int player) {
    CountIdleUnits(player);
    AssignIdleUnitsToTargets(player);
}

void DismountAiUnits(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    for (UnitRecord& u : gUnitTable[player]) {
        if (u.state < 2 || !u.organicTransport || u.currentEquipment != u.organicTransport) continue;
        ChangeMount(&u, 0, true);
    }
}

void DisembarkAiUnits(int player) {
    if (player < 0 || player >= kMaxPlayers) return;
    for (UnitRecord& u : gUnitTable[player]) {
        if (u.state < 2 || !u.embarkedTransport || u.currentEquipment != u.embarkedTransport) continue;
        // The test fills the landing hexes; the first one found is where the unit sets down.
        if (CanSwitchEquipment(&u, 0) && gLandingHexCount > 0)
            Disembark(&u, gLandingHexes[0][0], gLandingHexes[0][1], false);
    }
}

void RunAiTurn(int player) {
    gActiveUnit = -1;
    if (player < 0 || player > 3 || !gPlayerSlots[player].active) return;

    DismountAiUnits(player);
    DisembarkAiUnits(player);
    BuildAiDensityMaps(player);
    SetResupplyOrders(player);
    PlanObjectives(player);
    SetRefuelOrders(player);
    PlanTargets(player);
    PlanIdleUnits(player);

    gAiActionBudget = kAiTurnBudget;
    RunAiPhases(player, gAiTurnPhases, kAiTurnPhaseCount);
}
