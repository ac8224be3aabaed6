// Placeholders for the game screens until their screens land: each sets up nothing and draws nothing.
#include "screens/Screens.h"
#include "shell/Hotspot.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitStartScreen() {}
void DrawStartScreen() {}
void HandleStartButton() {}
void InitHelpScreen() {}
void DrawHelpScreen() {}
void ExitHelpScreen() { SetGameState(STATE_START, true); }
void InitPurchaseScreen() {}
void DrawPurchaseScreen() {}
void LeavePurchaseScreen() { SetGameState(STATE_MAP, true); }
void InitDossierScreen() {}
void DrawDossierScreen() {}
void ExitDossierScreen() { SetGameState(STATE_MAP, true); }
void InitInspectScreen() {}
void DrawInspectScreen() {}
void ExitInspectScreen() { SetGameState(STATE_MAP, true); }
void InitScenarioSelectScreen() {}
void DrawScenarioSelectScreen() {}
void ExitScenarioSelectScreen() { SetGameState(STATE_START, true); }
void InitRosterScreen() {}
void DrawRosterScreen() {}
void CloseRosterScreen() { SetGameState(STATE_MAP, true); }
void InitDeployScreen(int) {}
void CloseDeployPanel() { SetGameState(STATE_MAP, true); }
void InitNewEquipmentScreen() {}
void DrawNewEquipmentScreen() {}
void CloseNewEquipmentScreen() { SetGameState(STATE_MAP, true); }
// The intro leaves the start screen up.
void PlayIntroMovie() { SetGameState(STATE_START, true); }
void ScrollScenarioListUp() {}
void ScrollScenarioListDown() {}
UnitRecord* gInspectUnitPtr = nullptr;
int16_t gPlaceSelected = -1;
int16_t gPlaceFacing = 0;
