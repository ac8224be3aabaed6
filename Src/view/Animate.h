// Move animation along the path, stepped by the main loop.
#pragma once

#include <cstdint>

// Advances every running move animation by one step; 1 while one still runs.
uint8_t StepMovePaths();
