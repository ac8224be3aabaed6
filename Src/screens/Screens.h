// The game screens the state machine sets up and draws.
#pragma once

#include <cstdint>

extern uint8_t gDeployFromTurnStart;

void InitStartScreen();
void DrawStartScreen();
void HandleStartButton();
void InitHelpScreen();
void DrawHelpScreen();
void ExitHelpScreen();
void InitMainScreen();
void DrawMainScreen();
void HandleMainButton();
void InitPurchaseScreen();
void DrawPurchaseScreen();
void LeavePurchaseScreen();
void InitTurnStartScreen();
void DrawTurnStartScreen();
void InitScenarioEndScreen();
void DrawScenarioEndScreen();
void ContinueFromStatusPanel();
void LeaveScenarioEndMap();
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
void InitUnitInfoPanel();
void DrawUnitInfoPanel();
void CloseUnitInfoPanel();
void InitVolumeThumbs();
void LoadMapImage(int map);
extern int16_t gCurrentMap;
bool CanUndoMove();
void UpdateMainButtons();
void ToggleSoundEffects();
void ToggleMusic();
void ToggleFullScreenMap();
extern uint8_t gFullScreenMap;
extern uint8_t gShowUnitIcons;
extern int32_t gLoadSaveReturnMode;
void ScrollScenarioListUp();
void ScrollScenarioListDown();
extern uint8_t gWeatherRule;
extern uint8_t gSupplyRule;
