// Map objects (unit sprites and effects) and the private pool their save-under buffers come from.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void ClearMapObjects();
void ClearActiveObjectList();
bool InitPool(int32_t bytes);
void FreePool();
void SetObjectFacing(int object, int facing);
void RestoreAllObjectBackgrounds();
