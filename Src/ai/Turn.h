// The computer turn's action phases as a sequence, and the driver that runs one under the action budget.
#pragma once

struct AiPhase {
    void (*run)(int player);
    bool budgetTest;     // runs only while the budget is above 0
    bool stopIfDecided;  // the turn ends after it when the battle is decided
};

// Runs the phases in order; false when the turn stopped early (budget spent or battle decided).
bool RunAiPhases(int player, const AiPhase* phases, int count);

constexpr int kAiTurnPhaseCount = 13;
extern const AiPhase gAiTurnPhases[kAiTurnPhaseCount];
