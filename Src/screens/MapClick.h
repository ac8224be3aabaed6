// The map area of the main screen: clicks that select, move, attack, land and blow bridges, and the hover.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void HandleMapClick();
void HandleMapRightClick();
void UpdateMapHover();
// Armed by a right click next to an intact bridge; disarmed when the mouse reaches another hex.
extern uint8_t gBridgeMode;
// Installs the hover refresh the end-of-move rules ask for.
void HookUpMapClick();
