// Placeholders for what the move animation uses from the map objects and the sprites until they land.
#include "view/Animate.h"
#include "view/Object.h"
#include "platform/Banned.h"

MapObject gMapObjects[kMaxMapObjects];
int16_t gActiveObjectList[kMaxActiveObjects] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
void UpdateObjectVisibility(int) {}
bool DrawActiveObjects() { return false; }
