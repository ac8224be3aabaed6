// Hex shading, zone outlines and the hex grid.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

extern uint8_t gShowHexGrid;

void DrawHexGrid();
void ReshadeAfterRedraw();
