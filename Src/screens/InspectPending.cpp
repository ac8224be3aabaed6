// Placeholders for the unit inspection screen.
#include "screens/Inspect.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitInspectScreen() {}
void DrawInspectScreen() {}
void ExitInspectScreen() { SetGameState(STATE_MAP, true); }
UnitRecord* gInspectUnitPtr = nullptr;
