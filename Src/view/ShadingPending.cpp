// Placeholders for hex shading and the grid until they land.
#include "view/Shading.h"
#include "platform/Banned.h"

uint8_t gShowHexGrid = 0;

void DrawHexGrid() {}
void ReshadeAfterRedraw() {}
void (*gMapOverlayHook)() = [] {};
void UnshadeAllHexes() {}
