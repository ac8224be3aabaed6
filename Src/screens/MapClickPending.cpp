// Placeholders for the map area's clicks and hover until they land.
#include "screens/MapClick.h"
#include "platform/Banned.h"

void HandleMapClick() {}
void HandleMapRightClick() {}
void UpdateMapHover() {}
uint8_t gBridgeMode = 0;
void HookUpMapClick() {}
