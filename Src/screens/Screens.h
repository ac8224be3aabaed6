// The game screens the state machine sets up and draws.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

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
void InitVolumeThumbs();
bool CanUndoMove();
void ToggleSoundEffects();
void ToggleMusic();
void ToggleFullScreenMap();
extern uint8_t gShowUnitIcons;
extern int32_t gLoadSaveReturnMode;
void ScrollScenarioListUp();
void ScrollScenarioListDown();
struct UnitRecord;
extern UnitRecord* gInspectUnitPtr;
extern UnitRecord* gInfoPanelUnit;
extern int16_t gPlaceSelected;
extern int16_t gPlaceFacing;
bool CanToggleMount(const UnitRecord* unit);
bool CanEmbarkOrDisembark(const UnitRecord* unit);
bool CanResupplyOwnUnit(const UnitRecord* unit);
bool CanReplaceOwnUnit(const UnitRecord* unit);
void PanelChangeMount();
void PanelEmbark();
void PanelResupply();
void PanelReplacements();
// Installs the panel, button and game-kind routines the rules call.
void HookUpScreens();
