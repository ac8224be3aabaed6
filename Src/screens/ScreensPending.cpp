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
void InitMainScreen() {}
void DrawMainScreen() {}
void HandleMainButton() {}
void InitPurchaseScreen() {}
void DrawPurchaseScreen() {}
void LeavePurchaseScreen() { SetGameState(STATE_MAP, true); }
void InitTurnStartScreen() {}
void DrawTurnStartScreen() {}
void InitScenarioEndScreen() {}
void DrawScenarioEndScreen() {}
void ContinueFromStatusPanel() { SetGameState(STATE_MAP, true); }
void LeaveScenarioEndMap() { SetGameState(STATE_START, true); }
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
void InitUnitInfoPanel() {}
void DrawUnitInfoPanel() {}
void InitVolumeThumbs() {}
int32_t gLoadSaveReturnMode = 4;
bool CanUndoMove() { return false; }
void ToggleSoundEffects() {}
void ToggleMusic() {}
void ToggleFullScreenMap() {}
void ScrollScenarioListUp() {}
void ScrollScenarioListDown() {}
UnitRecord* gInspectUnitPtr = nullptr;
UnitRecord* gInfoPanelUnit = nullptr;
int16_t gPlaceSelected = -1;
int16_t gPlaceFacing = 0;
bool CanToggleMount(const UnitRecord*) { return false; }
bool CanEmbarkOrDisembark(const UnitRecord*) { return false; }
bool CanResupplyOwnUnit(const UnitRecord*) { return false; }
bool CanReplaceOwnUnit(const UnitRecord*) { return false; }
void PanelChangeMount() {}
void PanelEmbark() {}
void PanelResupply() {}
void PanelReplacements() {}

namespace {
void CloseInfoPanel() { RestorePreviousState(); }
}  // namespace

// The buttons are not drawn yet and there is no e-mail game: those keep the rules' do-nothing routines.
void HookUpScreens() { gWorldHooks.closeUnitInfoPanel = CloseInfoPanel; }
