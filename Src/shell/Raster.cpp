// Raster primitives: pane clipping, pixels, lines, fills, copies and glyphs on 8-bit memory.
#include "shell/Raster.h"

#include <algorithm>
#include <cstring>

#include "platform/Banned.h"

// Draws on 8-bit picture memory through panes, which are rectangles laid over a window.
// ClipRasterPane turns a pane into a RasterClip, and the drawing routines take that clip first and
// stop when it is empty. Coordinates passed in count from the pane's unclipped origin, so a
// routine adds originX and originY and then works against the clipped edges in 64 bits. Rows lie
// pitch bytes apart and edges are inclusive, so a width is right - left + 1.
int ClipRasterPane(const RasterPane* pane, RasterClip& clip) {
    if (!pane || !pane->window || !pane->window->pixels) return RASTER_EMPTY_WINDOW;
    const RasterWindow& w = *pane->window;
    const int64_t width = int64_t(w.widthMinus1) + 1, height = int64_t(w.heightMinus1) + 1;
    if (width <= 0 || height <= 0) return RASTER_EMPTY_WINDOW;
    clip.pixels = w.pixels;
    clip.pitch = int32_t(width);
    clip.left = std::max(pane->x0, 0);
    clip.top = std::max(pane->y0, 0);
    // The far edges are capped at the last column and row: a pane from 300 to 400 in a window 320
    // wide becomes 300 to 319. A pane wholly off the window ends with crossed edges, which the
    // test below reports as RASTER_EMPTY_PANE.
    clip.right = int32_t(std::min<int64_t>(pane->x1, width - 1));
    clip.bottom = int32_t(std::min<int64_t>(pane->y1, height - 1));
    // The pane's own corner is kept even when negative. With x0 = -5, pane column 7 is window
    // column 2; adding the clipped left instead would shift the picture by five.
    clip.originX = pane->x0;
    clip.originY = pane->y0;
    if (clip.right < clip.left || clip.bottom < clip.top) return RASTER_EMPTY_PANE;
    return RASTER_OK;
}

static bool Inside(const RasterClip& c, int64_t x, int64_t y) {
    return x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
}

// Returns the colour that was there before, 0 to 255, so a caller can put it back. Failures are
// negative and cannot be mistaken for a colour.
int WritePanePixel(const RasterPane* pane, int x, int y, uint8_t colour) {
    RasterClip c;
    if (int r = ClipRasterPane(pane, c)) return r;
    const int64_t wx = int64_t(x) + c.originX, wy = int64_t(y) + c.originY;
    if (!Inside(c, wx, wy)) return RASTER_OUTSIDE;
    uint8_t& p = c.pixels[wy * c.pitch + wx];
    const int before = p;
    p = colour;
    return before;
}

int ReadPanePixel(const RasterPane* pane, int x, int y) {
    RasterClip c;
    if (int r = ClipRasterPane(pane, c)) return r;
    const int64_t wx = int64_t(x) + c.originX, wy = int64_t(y) + c.originY;
    if (!Inside(c, wx, wy)) return RASTER_OUTSIDE;
    return c.pixels[wy * c.pitch + wx];
}

namespace {
// One line in major/minor form: pixel i lies at major0 + i*majorDir, minor0 + minorOffset(i)*minorDir.
struct LineWalk {
    bool xMajor;
    int64_t major0, minor0;
    int majorDir, minorDir;
    int64_t count;  // pixels
    // Minor-axis movement per major pixel. It stays below one whole pixel, so the drawing loop
    // needs at most one minor step per pixel.
    uint64_t step;  // 32-bit fraction per pixel
    int64_t MinorOffset(int64_t i) const {
        // Starting from one half rounds to the nearest pixel. A line from (0,0) to (4,2) has step
        // 0x80000000 and gives minor offsets 0, 1, 1, 2, 2. The product is taken in 128 bits
        // because a long line can exceed 64.
        return int64_t((unsigned __int128)(0x80000000ull + (unsigned __int128)uint64_t(i) * step) >> 32);
    }
    int64_t X(int64_t i) const { return xMajor ? major0 + i * majorDir : minor0 + MinorOffset(i) * minorDir; }
    int64_t Y(int64_t i) const { return xMajor ? minor0 + MinorOffset(i) * minorDir : major0 + i * majorDir; }
};

// First index in [lo, hi] at which pred turns true (pred monotone false..true), or hi + 1.
template <class P>
int64_t FirstTrue(int64_t lo, int64_t hi, P pred) {
    int64_t a = lo, b = hi + 1;
    while (a < b) {
        int64_t m = a + (b - a) / 2;
        if (pred(m))
            b = m;
        else
            a = m + 1;
    }
    return a;
}
}  // namespace

int DrawPaneLine(const RasterPane* pane, int x0, int y0, int x1, int y1, int mode, uintptr_t parm) {
    RasterClip c;
    if (int r = ClipRasterPane(pane, c)) return r;
    const int64_t ax = int64_t(x0) + c.originX, ay = int64_t(y0) + c.originY;
    const int64_t bx = int64_t(x1) + c.originX, by = int64_t(y1) + c.originY;
    const int64_t dx = bx - ax, dy = by - ay;
    LineWalk w;
    // The longer axis becomes the major one and advances by one each pixel, which leaves no gaps;
    // a tie goes to x.
    w.xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t majorExt = w.xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minorExt = w.xMajor ? std::llabs(dy) : std::llabs(dx);
    w.major0 = w.xMajor ? ax : ay;
    w.minor0 = w.xMajor ? ay : ax;
    w.majorDir = (w.xMajor ? dx : dy) < 0 ? -1 : 1;
    w.minorDir = (w.xMajor ? dy : dx) < 0 ? -1 : 1;
    w.count = majorExt + 1;
    if (majorExt == 0)
        w.step = 0;
    else if (minorExt == majorExt)
        w.step = 0xFFFFFFFFull;
    else
        w.step = uint64_t((uint64_t(minorExt) << 32) / uint64_t(majorExt));

    // Pixel positions move monotonically along both axes, so the visible pixels form one run.
    const int64_t last = w.count - 1;
    auto majorCoord = [&](int64_t i) { return w.major0 + i * w.majorDir; };
    auto minorCoord = [&](int64_t i) { return w.minor0 + w.MinorOffset(i) * w.minorDir; };
    const int64_t majLo = w.xMajor ? c.left : c.top, majHi = w.xMajor ? c.right : c.bottom;
    const int64_t minLo = w.xMajor ? c.top : c.left, minHi = w.xMajor ? c.bottom : c.right;
    auto past = [&](int64_t v, int dir, int64_t lo, int64_t hi, bool entering) {
        // entering: the coordinate has reached the range; otherwise it has left it.
        if (dir > 0) return entering ? v >= lo : v > hi;
        return entering ? v <= hi : v < lo;
    };
    // The run starts once both axes have entered the clip and ends just before the first one
    // leaves it. Searching by halves keeps far-off endpoints cheap. An axis that does not get in
    // yields last + 1, which makes start exceed end.
    int64_t start =
        std::max(FirstTrue(0, last, [&](int64_t i) { return past(majorCoord(i), w.majorDir, majLo, majHi, true); }),
                 FirstTrue(0, last, [&](int64_t i) { return past(minorCoord(i), w.minorDir, minLo, minHi, true); }));
    int64_t end =
        std::min(FirstTrue(0, last, [&](int64_t i) { return past(majorCoord(i), w.majorDir, majLo, majHi, false); }),
                 FirstTrue(0, last, [&](int64_t i) { return past(minorCoord(i), w.minorDir, minLo, minHi, false); })) -
        1;
    if (start > end || !Inside(c, w.X(start), w.Y(start))) return 2;

    const uint8_t colour = uint8_t(parm);
    const uint8_t* table = reinterpret_cast<const uint8_t*>(parm);
    LinePixelFn fn = reinterpret_cast<LinePixelFn>(parm);
    if (mode == LINE_TABLE && !table) return 2;
    if (mode > LINE_TABLE && !fn) return 2;
    // The accumulator is set as if the walk had begun at pixel 0, so a clipped line covers the
    // same pixels as the unclipped one would.
    unsigned __int128 acc128 = 0x80000000ull + (unsigned __int128)uint64_t(start) * w.step;
    uint64_t acc = uint64_t(acc128 & 0xFFFFFFFFull);
    int64_t maj = majorCoord(start), mnr = w.minor0 + int64_t(acc128 >> 32) * w.minorDir;
    acc &= 0xFFFFFFFFull;
    for (int64_t i = start; i <= end; ++i) {
        const int64_t px = w.xMajor ? maj : mnr, py = w.xMajor ? mnr : maj;
        if (mode > LINE_TABLE) {
            // The callback receives pane coordinates, so the origin added at the top is taken off
            // again.
            fn(int(px - c.originX), int(py - c.originY));
        } else {
            uint8_t& p = c.pixels[py * c.pitch + px];
            p = mode == LINE_TABLE ? table[p] : colour;
        }
        maj += w.majorDir;
        acc += w.step;
        if (acc >> 32) {
            mnr += w.minorDir;
            acc &= 0xFFFFFFFFull;
        }
    }
    return (start == 0 && end == last) ? 0 : 1;
}

int WipePane(const RasterPane* pane, uint8_t colour) {
    RasterClip c;
    if (int r = ClipRasterPane(pane, c)) return r;
    const size_t width = size_t(c.right - c.left + 1);
    for (int32_t y = c.top; y <= c.bottom; ++y) std::memset(c.pixels + int64_t(y) * c.pitch + c.left, colour, width);
    return RASTER_OK;
}

int CopyPane(const RasterPane* src, int sx, int sy, const RasterPane* dst, int dx, int dy, int fill) {
    RasterClip s, d;
    if (int r = ClipRasterPane(src, s)) return r;
    if (int r = ClipRasterPane(dst, d)) return r;
    // Window offset from source to destination.
    const int64_t offX = (int64_t(dx) + d.originX) - (int64_t(sx) + s.originX);
    // The offset maps source window coordinates to destination ones. With both panes unclipped,
    // source x0 = 10 and sx = 0, destination x0 = 30 and dx = 5, offX is 25. Shifting the source
    // clip by it and intersecting with the destination clip keeps both sides of the copy in
    // bounds.
    const int64_t offY = (int64_t(dy) + d.originY) - (int64_t(sy) + s.originY);
    const int64_t left = std::max<int64_t>(s.left + offX, d.left), right = std::min<int64_t>(s.right + offX, d.right);
    const int64_t top = std::max<int64_t>(s.top + offY, d.top), bottom = std::min<int64_t>(s.bottom + offY, d.bottom);
    if (right < left || bottom < top) return RASTER_OUTSIDE;
    const size_t width = size_t(right - left + 1);
    if (fill >= 0 && fill <= 255) {
        for (int64_t y = top; y <= bottom; ++y) std::memset(d.pixels + y * d.pitch + left, fill, width);
        return RASTER_OK;
    }
    auto srcRow = [&](int64_t y) { return s.pixels + (y - offY) * s.pitch + (left - offX); };
    auto dstRow = [&](int64_t y) { return d.pixels + y * d.pitch + left; };
    // Rows in the order that never overwrites source rows not yet copied (memmove handles each row).
    if (srcRow(top) >= dstRow(top)) {
        // When the source lies later in memory, as in scrolling up, rows go top first; otherwise
        // they go bottom first.
        for (int64_t y = top; y <= bottom; ++y) std::memmove(dstRow(y), srcRow(y), width);
    } else {
        for (int64_t y = bottom; y >= top; --y) std::memmove(dstRow(y), srcRow(y), width);
    }
    return RASTER_OK;
}

// Copies the bytes out because an offset inside a font image need not be a multiple of four.
static uint32_t ReadU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

int GetGlyphHeight(const uint8_t* font) { return font ? int(ReadU32(font + 8)) : 0; }

int GetGlyphWidth(const uint8_t* font, uint8_t ch) {
    if (!font) return 0;
    return int(ReadU32(font + ReadU32(font + 16 + 4u * ch)));
}

// The width comes back even when clipping leaves nothing to draw, so a caller can still advance
// along the text. A null font gives 0.
int DrawGlyph(const RasterPane* pane, int x, int y, const uint8_t* font, uint8_t ch, const uint8_t* colourMap) {
    if (!font) return 0;
    const uint8_t* glyph = font + ReadU32(font + 16 + 4u * ch);
    const int width = int(ReadU32(glyph)), height = GetGlyphHeight(font);
    RasterClip c;
    if (ClipRasterPane(pane, c) != RASTER_OK || width <= 0) return width;
    const int64_t gx = int64_t(x) + c.originX, gy = int64_t(y) + c.originY;
    const int64_t left = std::max<int64_t>(gx, c.left), right = std::min<int64_t>(gx + width - 1, c.right);
    const int64_t top = std::max<int64_t>(gy, c.top), bottom = std::min<int64_t>(gy + height - 1, c.bottom);
    const uint8_t* rows = glyph + 4;
    for (int64_t wy = top; wy <= bottom; ++wy) {
        // Glyph rows hold one byte per pixel with no padding. Rows and columns cut off at the top
        // or left are skipped by offset, so the visible part keeps its place.
        const uint8_t* from = rows + (wy - gy) * width;
        uint8_t* to = c.pixels + wy * c.pitch;
        for (int64_t wx = left; wx <= right; ++wx) {
            const uint8_t v = from[wx - gx];
            if (!colourMap) {
                to[wx] = v;
            } else if (colourMap[v] != 255) {
                to[wx] = colourMap[v];
            }
        }
    }
    return width;
}
