// Raster windows, clip panes and the drawing primitives every picture goes through.
#pragma once

#include <cstdint>

struct RasterWindow {
    uint8_t* pixels;
    int32_t widthMinus1;  // row pitch - 1
    int32_t heightMinus1;
    int32_t unused0;
    int32_t unused1;
};

struct RasterPane {
    RasterWindow* window;
    int32_t x0, y0, x1, y1;  // inclusive, in window coordinates
};
