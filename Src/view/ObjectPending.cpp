// Placeholders for the map objects and their pool until they land.
#include "shell/Object.h"
#include "platform/Banned.h"

void ClearMapObjects() {}
void ClearActiveObjectList() {}
bool InitPool(int32_t) { return true; }
void FreePool() {}
void DrawAllObjectsOnMap(int, int) {}
void SetObjectFacing(int, int) {}
