// The map area of the main screen: clicks that select, move, attack, land and blow bridges, and the hover.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void HandleMapClick();
void HandleMapRightClick();
void UpdateMapHover();
// Installs the hover refresh the end-of-move rules ask for.
void HookUpMapClick();
