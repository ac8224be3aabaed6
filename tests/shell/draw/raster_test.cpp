// The clipping contract and the raster primitives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DrawFixture.h"
#include "shell/Raster.h"

namespace {
// A picture in memory with a window over it, so a test can draw through panes and then look at the
// bytes. The window points into the canvas's own vector; a copied Canvas would still draw into the
// first one's pixels.
struct Canvas {
    std::vector<uint8_t> px;
    RasterWindow window;
    // px must stay declared before window, since members are initialised in that order and window
    // takes px.data().
    Canvas(int w, int h, uint8_t fill = 0) : px(size_t(w) * h, fill), window{px.data(), w - 1, h - 1, 0, 0} {}
    // Takes window coordinates, not pane ones, and does not check them.
    uint8_t At(int x, int y) const { return px[size_t(y) * (window.widthMinus1 + 1) + x]; }
    int Count(uint8_t v) const {
        int n = 0;
        for (uint8_t p : px) n += p == v;
        return n;
    }
};
}  // namespace

TEST(Raster, ClippingContractAsATable) {
    Canvas c(20, 10);
    // Sizes are stored less one, so -1 is a width of zero.
    RasterWindow empty{c.px.data(), -1, 9, 0, 0};
    struct Case {
        const char* what;
        RasterPane pane;
        int x, y;
        int expected;
    } cases[] = {
        {"inside", {&c.window, 0, 0, 19, 9}, 3, 4, 0},
        {"empty window", {&empty, 0, 0, 19, 9}, 0, 0, -1},
        {"inverted pane", {&c.window, 5, 0, 4, 9}, 0, 0, -2},
        {"pane wholly off the window", {&c.window, 30, 0, 40, 9}, 0, 0, -2},
        {"negative origin, point off the window", {&c.window, -5, -5, 10, 10}, 0, 0, -3},
        {"negative origin, point inside", {&c.window, -5, -5, 10, 10}, 6, 7, 0},
        {"past the pane's right", {&c.window, 2, 2, 8, 8}, 7, 0, -3},
        {"pane larger than the window", {&c.window, 0, 0, 100, 100}, 25, 0, -3},
    };
    for (const Case& k : cases) {
        // A successful write returns the byte it replaced, so the canvas has to be zero for the
        // expected 0 to hold; the 9 of the case before would come back otherwise.
        std::fill(c.px.begin(), c.px.end(), 0);
        EXPECT_EQ(WritePanePixel(&k.pane, k.x, k.y, 9), k.expected) << k.what;
        EXPECT_EQ(ReadPanePixel(&k.pane, k.x, k.y), k.expected == 0 ? 9 : k.expected) << k.what;
        EXPECT_EQ(c.Count(9), k.expected == 0 ? 1 : 0) << k.what;
        // Only a bad window or pane stops these calls as well; -3 concerns the single point, and
        // the pane itself can still be drawn on.
        if (k.expected == -1 || k.expected == -2) {
            EXPECT_EQ(WipePane(&k.pane, 9), k.expected) << k.what;
            EXPECT_EQ(DrawPaneLine(&k.pane, 0, 0, 5, 5, 0, 9), k.expected) << k.what;
            EXPECT_EQ(CopyPane(&k.pane, 0, 0, &k.pane, 1, 1, -1), k.expected) << k.what;
        }
    }
    // The pane origin is the unclipped corner: (6, 7) on the pane at (-5, -5) is window (1, 2).
    RasterPane neg{&c.window, -5, -5, 10, 10};
    std::fill(c.px.begin(), c.px.end(), 0);
    WritePanePixel(&neg, 6, 7, 4);
    EXPECT_EQ(c.At(1, 2), 4);
    // The previous byte comes back, so single pixels can be saved and restored.
    EXPECT_EQ(WritePanePixel(&neg, 6, 7, 5), 4);
    EXPECT_EQ(WipePane(&neg, 3), 0);
    EXPECT_EQ(c.Count(3), 11 * 10);  // clipped to x 0..10, y 0..9
}

// Reference pixels of the unclipped line, by the fixed-point rule.
static std::vector<std::pair<int, int>> Reference(int x0, int y0, int x1, int y1) {
    std::vector<std::pair<int, int>> out;
    const int dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int n = xMajor ? std::abs(dx) : std::abs(dy), m = xMajor ? std::abs(dy) : std::abs(dx);
    // The minor axis's advance per pixel as a 32-bit fraction. A point has no length to divide by,
    // and at 45 degrees the true value, 1 << 32, needs a 33rd bit, so the largest fraction stands
    // in for it.
    const uint64_t step = n == 0 ? 0 : m == n ? 0xFFFFFFFFull : (uint64_t(m) << 32) / uint64_t(n);
    // Starting at one half rounds to the nearest pixel. For (0, 0) to (2, 1) the step is also one
    // half: the first addition carries, the second does not, giving (0, 0), (1, 1), (2, 1).
    uint64_t acc = 0x80000000ull;
    int minor = 0;
    for (int i = 0; i <= n; ++i) {
        // Both axes are counted upwards and get their sign only here, so a line and its mirror
        // image round alike.
        const int a = i * ((xMajor ? dx : dy) < 0 ? -1 : 1), b = minor * ((xMajor ? dy : dx) < 0 ? -1 : 1);
        out.push_back(xMajor ? std::make_pair(x0 + a, y0 + b) : std::make_pair(x0 + b, y0 + a));
        acc += step;
        if (acc >> 32) {
            ++minor;
            acc &= 0xFFFFFFFFull;
        }
    }
    return out;
}

TEST(Raster, LinesDrawExactlyTheVisiblePixelsOfTheUnclippedLine) {
    Canvas c(40, 30);
    // The pane leaves a margin on all sides of the canvas, so a pixel drawn outside it lands in
    // the buffer and is caught.
    RasterPane pane{&c.window, 10, 5, 29, 24};  // 20 x 20
    // Expected is 0 for a line wholly on the pane, 1 for one cut by its edges and 2 for one with
    // nothing visible.
    struct Case {
        int x0, y0, x1, y1, expected;
    } cases[] = {
        {5, 5, 5, 5, 0},   {-8, 3, -2, 15, 2},      {-10, -3, 30, 12, 1}, {25, -6, -4, 27, 1},
        {0, 0, 19, 19, 0}, {3, 17, 17, 2, 0},       {-5, 9, 40, 9, 1},    {7, -20, 7, 50, 1},
        {19, 0, 0, 7, 0},  {-100, -37, 200, 77, 1}, {-3, -3, -1, -1, 2},  {20, 0, 30, 19, 2},
    };
    for (const Case& k : cases) {
        std::fill(c.px.begin(), c.px.end(), 0);
        EXPECT_EQ(DrawPaneLine(&pane, k.x0, k.y0, k.x1, k.y1, LINE_COLOUR, 7), k.expected)
            << k.x0 << "," << k.y0 << " " << k.x1 << "," << k.y1;
        // The whole canvas is compared, margin included. Pane point (5, 5) is window (15, 10),
        // byte 10 * 40 + 15 = 415.
        std::vector<uint8_t> want(c.px.size(), 0);
        for (auto [x, y] : Reference(k.x0, k.y0, k.x1, k.y1))
            if (x >= 0 && x < 20 && y >= 0 && y < 20) want[size_t(y + 5) * 40 + x + 10] = 7;
        EXPECT_EQ(c.px, want) << k.x0 << "," << k.y0 << " " << k.x1 << "," << k.y1;
    }
    // 45 degrees: the minor axis moves on every pixel after the first.
    std::fill(c.px.begin(), c.px.end(), 0);
    DrawPaneLine(&pane, 0, 0, 4, 4, LINE_COLOUR, 7);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(c.At(10 + i, 5 + i), 7);
}

// The line routine gets the callback as a bare address, so the points go into a global, which must
// be cleared before each use.
static std::vector<std::pair<int, int>> gVisited;
static void Visit(int x, int y) { gVisited.emplace_back(x, y); }

TEST(Raster, LineModesTableAndCallback) {
    Canvas c(10, 10, 3);
    RasterPane pane{&c.window, 0, 0, 9, 9};
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(i + 10);
    // The last argument depends on the mode: a colour, the address of a 256-byte table or the
    // address of a function. Here each pixel is replaced by its table entry, 3 becoming 13.
    DrawPaneLine(&pane, 0, 2, 9, 2, LINE_TABLE, reinterpret_cast<uintptr_t>(table));
    EXPECT_EQ(c.At(0, 2), 13);
    EXPECT_EQ(c.At(9, 2), 13);
    gVisited.clear();
    // Of the 13 points, rows 10 to 12 lie below the pane, hence the result 1 for a cut line.
    EXPECT_EQ(DrawPaneLine(&pane, 2, 0, 2, 12, LINE_CALLBACK, reinterpret_cast<uintptr_t>(&Visit)), 1);
    ASSERT_EQ(gVisited.size(), 10u);  // clipped at row 9, pane-relative, in drawing order
    EXPECT_EQ(gVisited.front(), std::make_pair(2, 0));
    EXPECT_EQ(gVisited.back(), std::make_pair(2, 9));
    EXPECT_EQ(c.At(2, 5), 3);  // the callback mode writes nothing itself
}

TEST(Raster, CopyPaneOntoItselfAndFill) {
    // Shifts in both directions matter because source and target overlap: copying in the wrong
    // order would read pixels already overwritten.
    for (int dx : {-3, 0, 2}) {
        for (int dy : {-2, 1}) {
            Canvas c(16, 12);
            // The canvas has only 192 pixels, so no value repeats and a pixel taken from the wrong
            // place cannot pass.
            for (size_t i = 0; i < c.px.size(); ++i) c.px[i] = uint8_t(i % 251);
            const std::vector<uint8_t> before = c.px;
            RasterPane pane{&c.window, 0, 0, 15, 11};
            ASSERT_EQ(CopyPane(&pane, 0, 0, &pane, dx, dy, -1), 0);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) {
                    const int sx = x - dx, sy = y - dy;
                    // A pixel whose source would lie off the pane keeps its old value. With a
                    // shift of (2, 1), pixel (2, 1) gets the old (0, 0), while (0, 0) stays.
                    const uint8_t want = (sx >= 0 && sx < 16 && sy >= 0 && sy < 12) ? before[size_t(sy) * 16 + sx]
                                                                                    : before[size_t(y) * 16 + x];
                    ASSERT_EQ(c.At(x, y), want) << dx << "," << dy << " at " << x << "," << y;
                }
        }
    }
    Canvas src(8, 8, 5), dst(8, 8, 1);
    RasterPane s{&src.window, 0, 0, 7, 7}, d{&dst.window, 2, 2, 5, 5};
    // A last argument of -1 copies; 0 here fills with that colour instead, over the 4 x 4 target
    // pane only, hence 16 pixels.
    EXPECT_EQ(CopyPane(&s, 0, 0, &d, 0, 0, 0), 0);
    EXPECT_EQ(dst.Count(0), 16);
    EXPECT_EQ(src.Count(5), 64);  // the source is not touched by a fill
    EXPECT_EQ(CopyPane(&s, 0, 0, &d, 10, 10, -1), -3);
}

TEST(Raster, GlyphsClipAndReturnTheirWidth) {
    const std::vector<uint8_t> font = TestFont();
    Canvas c(20, 12, 9);
    RasterPane pane{&c.window, 0, 0, 19, 11};
    uint8_t none[256];
    // A map entry of 255 leaves the pixel alone, so this map draws nothing, yet the width is still
    // returned.
    std::memset(none, 255, sizeof none);
    EXPECT_EQ(DrawGlyph(&pane, 0, 0, font.data(), 'A', none), 5);
    EXPECT_EQ(c.Count(9), 240);
    uint8_t ink[256];
    std::memset(ink, 255, sizeof ink);
    // Only stored byte 0 is drawn, as colour 4; the other bytes stay see-through.
    ink[0] = 4;
    // Starting left of the pane: the ink column (glyph column 0) is cut away; the glyph is still 5 wide.
    EXPECT_EQ(DrawGlyph(&pane, -1, 0, font.data(), 'A', ink), 5);
    EXPECT_EQ(c.Count(4), 0);
    EXPECT_EQ(DrawGlyph(&pane, 3, 6, font.data(), 'A', ink), 5);
    EXPECT_EQ(c.Count(4), 6);  // rows 6..11 of the 8
    // A glyph wholly off the pane still reports its width, so text can advance past it; a line
    // break reports 0.
    EXPECT_EQ(DrawGlyph(&pane, 100, 0, font.data(), 'B', nullptr), 5);
    EXPECT_EQ(DrawGlyph(&pane, 0, 0, font.data(), '\n', nullptr), 0);
    // Without a map the stored bytes are copied, background included.
    DrawGlyph(&pane, 10, 0, font.data(), 'C', nullptr);
    EXPECT_EQ(c.At(10, 0), 0);
    EXPECT_EQ(c.At(11, 0), 1);
}
