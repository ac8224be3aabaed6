// The map area of the main screen: clicks that select, move, attack, land and blow bridges, and the hover.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void HandleMapClick();
void HandleMapRightClick();
void UpdateMapHover();
// Forgets the hovered hex and runs the hover again (the end-of-move rules ask for it through RefreshMapHover).
void ForgetHoverAndUpdate();
// Armed by a right click next to an intact bridge; disarmed when the mouse reaches another hex.
extern uint8_t gBridgeMode;
// The status line the hover last wrote into the main screen's status box.
const char* GetMapStatusLine();
// Installs the hover refresh the end-of-move rules ask for.
void HookUpMapClick();
