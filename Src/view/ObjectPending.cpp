// Placeholders for the map objects and their pool until they land.
#include "view/Object.h"
#include "platform/Banned.h"

void ClearMapObjects() {}
void ClearActiveObjectList() {}
bool InitPool(int32_t) { return true; }
void FreePool() {}
