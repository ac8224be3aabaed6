// Placeholders for the turn-start and scenario-end panels until they land.
#include "screens/StatusPanel.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitTurnStartScreen() {}
void DrawTurnStartScreen() {}
void InitScenarioEndScreen() {}
void DrawScenarioEndScreen() {}
void ContinueFromStatusPanel() { SetGameState(STATE_MAP, true); }
void LeaveScenarioEndMap() { SetGameState(STATE_START, true); }
uint8_t gStatusPanelShown = 0;
uint8_t gTurnStartDeploy = 0;
void ShowTurnInfoPanel() {}
void HookUpStatusPanel() {}
