// Placeholders for the main map screen until it lands.
#include "screens/MainScreen.h"
#include "platform/Banned.h"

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
void HookUpMainScreen() {}
