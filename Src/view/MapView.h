// The map image and the map view: the viewport and the picture size the scrolling keeps within.
#pragma once

#include <cstdint>

#include "world/Hex.h"

extern int32_t gMapPixelWidth;
extern int32_t gMapPixelHeight;
// Centres the view on a map object; false for none.
bool CentreViewOnObject(int object);
void DrawAllHexOverlays();
// Installs the map view's routines the rules call: objects, the map picture and the grid.
void HookUpView();
