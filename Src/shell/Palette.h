// The game palette "game.pal", its dark twin, the fades, and the designed colours with their shade permutation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Display.h"

extern DdPaletteEntry gGamePalette[256];
extern DdPaletteEntry gDarkPalette[256];
extern bool gGamePaletteLoaded;

bool LoadGamePalette();
bool InitPalette();
void NormalPalette();
void DarkPalette();
void FadePaletteOut();
void FadePaletteIn();

// "game.pal" holds 256 entries of blue, green, red, flags.
constexpr int32_t kPaletteFileSize = 1024;
std::vector<uint8_t> EncodePaletteFile(const DdPaletteEntry palette[256]);
// False (memory untouched) unless the image is exactly one palette.
bool DecodePaletteFile(const uint8_t* data, int32_t size, DdPaletteEntry out[256]);

// The designed palette: colour ramps, each shading two steps along itself; 0 and 252..255 stand alone.
struct PaletteRamp {
    uint8_t first, count;
    uint8_t from[3], to[3];  // colour of the first and the last entry
};
extern const PaletteRamp kPaletteRamps[];
extern const int kPaletteRampCount;
void BuildDesignedPalette(DdPaletteEntry out[256]);
// Every colour two places along its ramp, cyclically; a permutation of the 256 indexes. The last two entries
// of a ramp wrap to its first two when shaded, so map art keeps to the others.
void BuildShadeRemap(uint8_t out[256]);

// Colours with a fixed meaning.
enum : uint8_t {
    COLOUR_BLACK = 0,
    COLOUR_OUTLINE = 1,
    COLOUR_CAPTION = 6,
    COLOUR_CAPTION_OFF = 11,
    COLOUR_ZONE = 13,
    COLOUR_SHADOW = 15,
    COLOUR_CLOCK = 19,
    COLOUR_GRID = 64,
    COLOUR_HELP_INK = 104,
    COLOUR_HIGHLIGHT = 109,
    COLOUR_WARNING = 122,
    COLOUR_SEAT1 = 192,
    COLOUR_TEXT = 227,
    COLOUR_TEXT_BOX = 232,
    COLOUR_USER_TITLE = 252,
    COLOUR_TRANSPARENT = 255,
};
