// The game palette "game.pal", its dark twin and the fades.
#pragma once

#include "platform/Display.h"

extern DdPaletteEntry gGamePalette[256];

bool LoadGamePalette();
bool InitPalette();
