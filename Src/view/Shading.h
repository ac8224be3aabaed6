// Hex shading, zone outlines and the hex grid.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

extern uint8_t gShowHexGrid;

void DrawHexGrid();
// Switches the grid on or off in the map image.
void ToggleHexGrid();
void ReshadeAfterRedraw();
