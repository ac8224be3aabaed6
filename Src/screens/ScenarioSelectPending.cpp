// Placeholders for scenario selection and the battle's set-up: seats, prestige and the start.
#include "screens/ScenarioSelect.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitScenarioSelectScreen() {}
void DrawScenarioSelectScreen() {}
void ExitScenarioSelectScreen() { SetGameState(STATE_START, true); }
void ScrollScenarioListUp() {}
void ScrollScenarioListDown() {}
