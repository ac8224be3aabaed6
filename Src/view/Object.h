// Map objects (unit sprites and effects) and the private pool their save-under buffers come from.
#pragma once

#include <cstdint>

void ClearMapObjects();
void ClearActiveObjectList();
bool InitPool(int32_t bytes);
void FreePool();
void DrawAllObjectsOnMap(int all, int redraw);
void SetObjectFacing(int object, int facing);
