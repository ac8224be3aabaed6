// Placeholders for the game screens until their screens land: each sets up nothing and draws nothing.
#include "screens/Screens.h"
#include "shell/Hotspot.h"
#include "shell/State.h"
#include "platform/Banned.h"

uint8_t gDeployFromTurnStart = 0;

// Until the main screen lands its table is all end records.
Hotspot gMainButtons[43];
namespace {
const bool kMainButtonsEnded = [] {
    for (Hotspot& h : gMainButtons) h.flags = HS_END;
    return true;
}();
}  // namespace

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
void CloseUnitInfoPanel() { RestorePreviousState(); }
int16_t gCurrentMap = -1;
void InitVolumeThumbs() {}
void LoadMapImage(int) {}
uint8_t gFullScreenMap = 0;
uint8_t gShowUnitIcons = 1;
int32_t gLoadSaveReturnMode = 4;
bool CanUndoMove() { return false; }
void UpdateMainButtons() {}
void ToggleSoundEffects() {}
void ToggleMusic() {}
void ToggleFullScreenMap() {}
void ScrollScenarioListUp() {}
void ScrollScenarioListDown() {}
UnitRecord* gInspectUnitPtr = nullptr;
UnitRecord* gInfoPanelUnit = nullptr;
int16_t gPlaceSelected = -1;
int16_t gPlaceFacing = 0;
bool IsEmailGame() { return false; }
bool CanToggleMount(const UnitRecord*) { return false; }
bool CanEmbarkOrDisembark(const UnitRecord*) { return false; }
bool CanResupplyOwnUnit(const UnitRecord*) { return false; }
bool CanReplaceOwnUnit(const UnitRecord*) { return false; }
void PanelChangeMount() {}
void PanelEmbark() {}
void PanelResupply() {}
void PanelReplacements() {}
