// The game screens the state machine sets up and draws.
#pragma once

#include <cstdint>

#include "screens/MainScreen.h"
#include "screens/MapClick.h"
#include "screens/StatusPanel.h"
#include "screens/UnitPanel.h"
#include "world/Hooks.h"

void InitStartScreen();
void DrawStartScreen();
void HandleStartButton();
void InitHelpScreen();
void DrawHelpScreen();
void ExitHelpScreen();
void InitPurchaseScreen();
void DrawPurchaseScreen();
void LeavePurchaseScreen();
void InitDossierScreen();
void DrawDossierScreen();
void ExitDossierScreen();
void InitInspectScreen();
void DrawInspectScreen();
void ExitInspectScreen();
void InitScenarioSelectScreen();
void DrawScenarioSelectScreen();
void ExitScenarioSelectScreen();
void InitRosterScreen();
void DrawRosterScreen();
void CloseRosterScreen();
void InitDeployScreen(int player);
void CloseDeployPanel();
void InitNewEquipmentScreen();
void DrawNewEquipmentScreen();
void CloseNewEquipmentScreen();
void PlayIntroMovie();
void ScrollScenarioListUp();
void ScrollScenarioListDown();
struct UnitRecord;
extern UnitRecord* gInspectUnitPtr;
extern int16_t gPlaceSelected;
extern int16_t gPlaceFacing;
// Installs every screen's routines the rules call.
void HookUpScreens();
