// Hex shading, zone outlines and the hex grid.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

extern uint8_t gShowHexGrid;

void DrawHexGrid();
void ReshadeAfterRedraw();
// What the objects' redraw calls between taking the sprites out and putting them back: the zone outline.
extern void (*gMapOverlayHook)();
void UnshadeAllHexes();
