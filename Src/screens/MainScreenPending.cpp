// Placeholders for the main map screen until it lands.
#include "screens/MainScreen.h"
#include "platform/Banned.h"

// Empty actions and fixed answers: each permission question gets a refusal, the two frame draws
// report success, and the strategic point lookups report that nothing was found. The shared
// variables are defined here as well, with their starting values.
void InitMainScreen() {}
void DrawMainScreen() {}
void HandleMainButton() {}
void InitVolumeThumbs() {}
int32_t gLoadSaveReturnMode = 4;
bool CanUndoMove() { return false; }
void ToggleSoundEffects() {}
void ToggleMusic() {}
void ToggleFullScreenMap() {}
bool CanToggleMount(const UnitRecord*) { return false; }
bool CanEmbarkOrDisembark(const UnitRecord*) { return false; }
bool CanResupplyOwnUnit(const UnitRecord*) { return false; }
bool CanReplaceOwnUnit(const UnitRecord*) { return false; }
uint16_t gOpenPanels = 0;
uint8_t gUnitsHidden = 0;
bool DrawMainFrame() { return true; }
bool DrawMainFrameIfDirty() { return true; }
void DrawMainButtonBackground(int) {}
void CloseChatPanelAndLoop() {}
void RefreshHoverAfterPanel() {}
bool CentreViewOnStrategicPoint(int, int) { return false; }
// The column and row arguments stay unwritten, so a caller may read its own only after a true
// result.
bool StrategicPointToHex(int, int, int*, int*) { return false; }
void HookUpMainScreen() {}
