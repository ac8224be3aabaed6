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

// Results shared by every routine that takes a pane.
enum : int {
    RASTER_OK = 0,
    RASTER_EMPTY_WINDOW = -1,
    RASTER_EMPTY_PANE = -2,
    RASTER_OUTSIDE = -3,
    RASTER_EMPTY_FRAME = -4,
};

// A pane clipped to its window: the rectangle that may be written, in window coordinates.
struct RasterClip {
    uint8_t* pixels;
    int32_t pitch;
    int32_t left, top, right, bottom;  // inclusive
    int32_t originX, originY;          // the pane's unclipped origin
};
// 0, or -1 / -2 for an empty window or pane (also for a null pane or window).
int ClipRasterPane(const RasterPane* pane, RasterClip& clip);

int WritePanePixel(const RasterPane* pane, int x, int y, uint8_t colour);
int ReadPanePixel(const RasterPane* pane, int x, int y);

// mode < 1: parm is the colour; mode 1: parm is a 256-byte table; mode > 1: parm is a LinePixelFn.
using LinePixelFn = void (*)(int x, int y);
enum : int { LINE_COLOUR = 0, LINE_TABLE = 1, LINE_CALLBACK = 2 };
// 0 whole line drawn, 1 shortened by clipping, 2 nothing inside (negative: empty window or pane).
int DrawPaneLine(const RasterPane* pane, int x0, int y0, int x1, int y1, int mode, uintptr_t parm);
int WipePane(const RasterPane* pane, uint8_t colour);
// fill outside 0..255 copies; a fill in 0..255 fills the destination area and leaves the source alone.
int CopyPane(const RasterPane* src, int sx, int sy, const RasterPane* dst, int dx, int dy, int fill);

// Font images: uint32 height at byte 8, uint32[256] glyph offsets at byte 16, glyph = uint32 width + rows.
// The image must have been checked by the font loader (every glyph inside the file).
int GetGlyphWidth(const uint8_t* font, uint8_t ch);
int GetGlyphHeight(const uint8_t* font);
// Returns the glyph width always; a map entry of 255 leaves the pixel.
int DrawGlyph(const RasterPane* pane, int x, int y, const uint8_t* font, uint8_t ch, const uint8_t* colourMap);
