// Move animation along the path, stepped by the main loop.
#pragma once

#include <cstdint>

// Advances every running move animation by one step; 1 while one still runs.
uint8_t StepMovePaths();
// The ten slots of objects drawn over the map window; AddActiveObject sets the active flag, false when full.
bool AddActiveObject(int object);
void RemoveActiveObject(int object);
