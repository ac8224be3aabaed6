// The button (hot-spot) engine of every screen.
#pragma once

#include <cstdint>

extern int16_t gActiveButton;
extern int16_t gHelpButton;

bool scanbuttons(uint32_t message, int x, int y);
void ScanButtonHotkeys(uint32_t message, uint32_t key);
