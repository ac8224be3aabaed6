// Placeholders for the map objects and their pool until they land.
#include "view/Object.h"
#include "platform/Banned.h"

MapObject gMapObjects[kMaxMapObjects];
int16_t gActiveObjectList[kMaxActiveObjects] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

void ClearMapObjects() {}
void ClearActiveObjectList() {}
bool InitPool(int32_t) { return true; }
void FreePool() {}
void SaveAllObjectBackgrounds() {}
void RestoreAllObjectBackgrounds() {}
void SetObjectFacing(int, int) {}
