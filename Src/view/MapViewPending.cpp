// Placeholder values of the map view until it lands: a full-screen viewport over a full map picture.
#include "view/MapView.h"
#include "platform/Banned.h"

int32_t gMapPixelWidth = 1920;
int32_t gMapPixelHeight = 1920;
bool CentreViewOnObject(int object) { return object >= 0 && false; }
void DrawAllHexOverlays() {}
