// Hex shading, zone outlines and the hex grid.
#pragma once

#include <cstdint>

extern uint8_t gShowHexGrid;

void DrawHexGrid();
// Draws the grid into the map image when it is switched on.
inline void DrawHexGridIfOn() {
    if (gShowHexGrid) DrawHexGrid();
}
void ReshadeAfterRedraw();
