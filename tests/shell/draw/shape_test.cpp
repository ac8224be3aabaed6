// Shape files: the writer and reader agree, clipping keeps literals in step, mirroring, scaling and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DrawFixture.h"
#include "shell/Draw.h"
#include "shell/Shape.h"
#include "shell/Trace.h"

namespace {
// Draws small synthetic pictures through the shape encoders and decoders and compares the
// resulting pixels with values worked out by hand. Most cases follow one path: pixels are encoded
// to a frame, frames are packed into a file, GetShapeCount validates that file, and a draw call
// writes into a memory canvas whose bytes are then read back. The last suite draws to the real
// back buffer instead, where locking and the dirty list matter too. The translation table and the
// trace capture are shared by the whole process, so the tests that change them set them back
// before they end.
struct Canvas {
    // Member order matters: window takes px.data() and pane takes the address of window, so px
    // must be built first. The tests wipe a canvas with std::fill, which keeps the buffer in
    // place; resizing px or copying a Canvas would leave these pointers aimed at the old storage.
    std::vector<uint8_t> px;
    RasterWindow window;
    RasterPane pane;
    Canvas(int w, int h, uint8_t fill = 0)
        : px(size_t(w) * h, fill), window{px.data(), w - 1, h - 1, 0, 0}, pane{&window, 0, 0, w - 1, h - 1} {}
    // Does no bounds check. The row stride is widthMinus1 + 1, because the window stores its last
    // column rather than its width.
    uint8_t At(int x, int y) const { return px[size_t(y) * (window.widthMinus1 + 1) + x]; }
};

// A picture with runs, literals, transparent holes and a stored 255.
std::vector<uint8_t> Picture(int w, int h) {
    std::vector<uint8_t> p(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The first six columns are one colour, which gives the encoder a run. Beyond them
            // neighbours differ by 7 modulo 200, which calls for literals, and the values stay
            // within 1 to 200, so neither 0 nor 255 turns up by accident: x = 6, y = 0 gives 43.
            uint8_t v = x < 6 ? 40 : uint8_t(1 + (x * 7 + y * 3) % 200);
            // The holes lie on diagonals, so they fall in different columns from row to row. In
            // row 0 the first is at x = 4, inside the run of 40s, and the next at x = 13, among
            // the literals.
            if ((x + y) % 9 == 4) v = 0;  // the transparent colour of this picture
            p[size_t(y) * w + x] = v;
        }
    // Set after the loop so that nothing overwrites it. The plain draw must treat 255 as an
    // ordinary colour.
    p[size_t(h - 1) * w + w - 1] = 255;
    return p;
}
}  // namespace

TEST(Shapes, EncodedFramesDecodeToTheSamePixelsAndShareEqualFrames) {
    const int w = 40, h = 9;
    const std::vector<uint8_t> pic = Picture(w, h);
    const std::vector<uint8_t> frame = EncodeShapeBlock(pic.data(), w, h, w, 0, 10, 3);
    const std::vector<uint8_t> file = BuildShapeFile({frame, SolidFrame(2, 2, 5), frame});
    ASSERT_EQ(GetShapeCount(file.data(), int32_t(file.size())), 3);
    uint32_t off0, off2;
    // The table starts at byte 8 with eight bytes an entry, frame offset first and colour-list
    // offset second, so entry 2 begins at 8 + 2 * 8 = 24.
    std::memcpy(&off0, &file[8], 4);
    std::memcpy(&off2, &file[24], 4);
    EXPECT_EQ(off0, off2);  // equal frames share one copy
    EXPECT_EQ(GetShapeSize(file.data(), 0), (40u << 16) | 9u);
    // Left goes in the high half and top in the low half. Masking -3 to 16 bits keeps its sign
    // bits out of the left value: the word is 0xFFF6FFFD.
    EXPECT_EQ(GetShapeCorner(file.data(), 0), (uint32_t(-10) << 16) | (uint32_t(-3) & 0xFFFF));
    Canvas c(60, 20, 0);
    ASSERT_EQ(DrawShape(&c.pane, file.data(), 0, 15, 5), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(c.At(5 + x, 2 + y), pic[size_t(y) * w + x]) << x << "," << y;
    // The pane encoder finds the box of non-transparent pixels and codes it the same way.
    RasterPane sub{&c.window, 5, 2, 44, 10};
    // A null output asks for the byte count alone, which sizes the buffer for the second call. The
    // result can equal the block-encoded frame because the picture has ink on all four edges, so
    // the box search trims nothing.
    const int32_t n = EncodeShapeFrame(&sub, 0, 10, 3, nullptr);
    std::vector<uint8_t> again(static_cast<size_t>(n));
    EXPECT_EQ(EncodeShapeFrame(&sub, 0, 10, 3, again.data()), n);
    EXPECT_EQ(again, frame);
}

TEST(Shapes, ClippingShowsExactlyTheVisiblePart) {
    const int w = 40, h = 9;
    const std::vector<uint8_t> pic = Picture(w, h);
    const std::vector<uint8_t> file = BuildShapeFile({EncodeShapeBlock(pic.data(), w, h, w, 0, 0, 0)});
    // The pane is 40 x 10 and the picture 40 x 9. At -17 the left edge cuts into literals, at -6
    // it removes exactly the six-column run, at -1 it splits that run, and 3 and 25 clip on the
    // right. Of the y values, -4 loses four rows at the top, 0 fits and 6 leaves four rows
    // showing.
    for (int x : {-17, -6, -1, 3, 25}) {
        for (int y : {-4, 0, 6}) {
            Canvas c(50, 12, 0);
            RasterPane pane{&c.window, 5, 1, 44, 10};  // draws at pane (x, y) = window (x + 5, y + 1)
            const int r = DrawShape(&pane, file.data(), 0, x, y);
            EXPECT_EQ(r, 0);
            for (int wy = 0; wy < 12; ++wy)
                for (int wx = 0; wx < 50; ++wx) {
                    // Maps a window pixel back to a picture pixel: with x = -17 the pane's first
                    // column, wx = 5, shows picture column 17. The canvas extends past the pane on
                    // every side, so a draw that strays over the pane edge hits a pixel expected
                    // to be 0.
                    const int fx = wx - 5 - x, fy = wy - 1 - y;
                    uint8_t want = 0;
                    if (wx >= 5 && wx <= 44 && wy >= 1 && wy <= 10 && fx >= 0 && fx < w && fy >= 0 && fy < h)
                        want = pic[size_t(fy) * w + fx];
                    ASSERT_EQ(c.At(wx, wy), want) << "at " << x << "," << y << " pixel " << wx << "," << wy;
                }
        }
    }
    Canvas c(20, 20);
    EXPECT_EQ(DrawShape(&c.pane, file.data(), 0, 20, 0), -3);  // wholly right of the pane
    EXPECT_EQ(DrawShape(&c.pane, file.data(), 0, 0, -9), -3);  // wholly above
    EXPECT_EQ(DrawShape(&c.pane, file.data(), 1, 0, 0), -4);   // no such frame
    // A frame with no pixels still counts as an entry in a valid file, but drawing it returns the
    // same -4 as a missing frame.
    const std::vector<uint8_t> empty = BuildShapeFile({EncodeShapeBlock(nullptr, 0, 0, 0, 0, 0, 0)});
    ASSERT_EQ(GetShapeCount(empty.data(), int32_t(empty.size())), 1);
    EXPECT_EQ(DrawShape(&c.pane, empty.data(), 0, 5, 5), -4);
}

TEST(Shapes, HandCodedRowsSkipsOfZeroAndTrailingPixels) {
    // One frame 6 x 1: skip 0, run of 2 of colour 9, skip 1, literal 7 8; the last pixel stays.
    std::vector<uint8_t> f(24);
    // The bounds word holds width minus one and height minus one, and the box edges are inclusive,
    // so 6 x 1 becomes 5 and 0. The four bytes between bounds and box stay zero.
    const uint32_t bounds = (5u << 16) | 0u;
    const int32_t box[4] = {0, 0, 5, 0};
    std::memcpy(&f[0], &bounds, 4);
    std::memcpy(&f[8], box, 16);
    // An even code is twice a run length and is followed by its colour: 4, 9 is two pixels of 9.
    // An odd code above 1 is twice a literal length plus one: 5 takes the two bytes 7 and 8. Code
    // 1 skips by the next byte, and 0 ends the row.
    for (uint8_t b : {1, 0, 4, 9, 1, 1, 5, 7, 8, 0}) f.push_back(b);
    const std::vector<uint8_t> file = BuildShapeFile({f});
    ASSERT_EQ(GetShapeCount(file.data(), int32_t(file.size())), 1);
    // The background of 3 differs from every stored colour, so the skipped column 2 and the
    // uncoded column 5 show that they were left alone.
    Canvas c(6, 1, 3);
    ASSERT_EQ(DrawShape(&c.pane, file.data(), 0, 0, 0), 0);
    EXPECT_EQ(c.px, (std::vector<uint8_t>{9, 9, 3, 7, 8, 3}));
}

TEST(Shapes, DamagedFilesAreRefused) {
    const std::vector<uint8_t> good = BuildShapeFile({SolidFrame(4, 3, 7), SolidFrame(2, 2, 8)});
    ASSERT_EQ(GetShapeCount(good.data(), int32_t(good.size())), 2);
    // Each change works on a fresh copy of the good file, so one case's damage cannot cause the
    // next one's refusal.
    auto with = [&](auto change) {
        std::vector<uint8_t> f = good;
        change(f);
        return GetShapeCount(f.data(), int32_t(f.size()));
    };
    SetTraceCapture(true);
    ClearTraceCapture();
    EXPECT_EQ(with([](std::vector<uint8_t>& f) { f.resize(6); }), 0) << "shorter than a header";
    EXPECT_EQ(with([](std::vector<uint8_t>& f) {
                  uint32_t n = 1000;
                  std::memcpy(&f[4], &n, 4);
              }),
              0)
        << "table past the end";
    EXPECT_EQ(with([](std::vector<uint8_t>& f) {
                  uint32_t o = uint32_t(f.size()) - 4;
                  std::memcpy(&f[8], &o, 4);
              }),
              0)
        << "frame past the end";
    EXPECT_EQ(with([](std::vector<uint8_t>& f) {
                  f.pop_back();
                  f.pop_back();
              }),
              0)
        << "rows cut short";
    EXPECT_EQ(with([](std::vector<uint8_t>& f) {
                  uint32_t at;
                  std::memcpy(&at, &f[8], 4);
                  // Byte 24 of a frame is its first row code, right after the bounds, origin and
                  // box; 10 means a run of 10 / 2 = 5.
                  f[at + 24] = 10;  // a run of 5 in a box 4 wide
              }),
              0)
        << "row longer than the box";
    EXPECT_EQ(with([](std::vector<uint8_t>& f) {
                  uint32_t at;
                  std::memcpy(&at, &f[8], 4);
                  // This is the low byte of the bounds word, the height minus one: it now claims
                  // ten rows while the box still spans three.
                  f[at] = 9;  // bounds word disagrees with the box
              }),
              0)
        << "bad bounds";
    EXPECT_EQ(with([](std::vector<uint8_t>& f) {
                  uint32_t at;
                  std::memcpy(&at, &f[8], 4);
                  // The same 4 x 3 box, two thousand million pixels left of and above its hot spot.
                  const int32_t box[4] = {INT32_MIN, INT32_MIN, INT32_MIN + 3, INT32_MIN + 2};
                  // Right minus left is still 3 and bottom minus top still 2, so the bounds word
                  // agrees with the box and the refusal has to come from the position itself.
                  std::memcpy(&f[at + 8], box, sizeof box);
              }),
              0)
        << "box far from its hot spot";
    EXPECT_EQ(with([](std::vector<uint8_t>& f) {
                  uint32_t o = uint32_t(f.size()) - 2;
                  // Byte 12 is entry 0's colour-list offset. Two bytes from the end there is no
                  // room even for the list's four-byte count.
                  std::memcpy(&f[12], &o, 4);
              }),
              0)
        << "colour list past the end";
    EXPECT_NE(std::string(TraceCaptured()).find("GetShapeCount"), std::string::npos);
    SetTraceCapture(false);
    EXPECT_EQ(GetShapeCount(nullptr, 100), 0);
}

TEST(Shapes, MirroredAndDoubledDrawing) {
    // Frame with left = -10, right = 29: mirrored at x = 100 it covers 71..110 instead of 90..129.
    std::vector<uint8_t> px(40 * 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 40; ++x) px[size_t(y) * 40 + x] = uint8_t(x + 1);
    px[5] = 255;  // stored 255: drawn by the plain routine, transparent when transformed
    const std::vector<uint8_t> file = BuildShapeFile({EncodeShapeBlock(px.data(), 40, 3, 40, 0, 10, 0)});
    std::vector<uint8_t> scratch(kShapeScratchBytes);
    Canvas c(200, 10, 0);
    ASSERT_EQ(DrawShape(&c.pane, file.data(), 0, 100, 2), 0);
    EXPECT_EQ(c.At(90, 2), 1);
    EXPECT_EQ(c.At(95, 2), 255);
    EXPECT_EQ(c.At(129, 2), 40);
    std::fill(c.px.begin(), c.px.end(), 0);
    // Factors are 16.16 fixed point, so -0x10000 is a horizontal scale of -1. Column c lands at
    // 110 - c: column 39 at 71, column 0 at 110, and the stored 255 of column 5 at 105.
    DrawShapeTransformed(&c.pane, file.data(), 0, 100, 2, scratch.data(), 0, -0x10000, 0x10000, 0);
    EXPECT_EQ(c.At(70, 2), 0);
    EXPECT_EQ(c.At(71, 2), 40);
    EXPECT_EQ(c.At(110, 2), 1);
    EXPECT_EQ(c.At(111, 2), 0);
    for (int x = 71; x <= 110; ++x) {
        if (x == 105) {
            EXPECT_EQ(c.At(x, 2), 0) << "stored 255 stays transparent";
        } else {
            EXPECT_EQ(c.At(x, 2), 110 - x + 1) << x;
        }
    }
    EXPECT_EQ(c.At(80, 4), 110 - 80 + 1);
    EXPECT_EQ(c.At(80, 5), 0);
    // Neutral factors are the plain routine, 255 included.
    std::fill(c.px.begin(), c.px.end(), 0);
    EXPECT_EQ(DrawShapeTransformed(&c.pane, file.data(), 0, 100, 2, scratch.data(), 0, 0x10000, 0x10000, 0), 0);
    EXPECT_EQ(c.At(95, 2), 255);
    // Double size about a top-left hot spot.
    const std::vector<uint8_t> sq = BuildShapeFile({SolidFrame(4, 4, 6)});
    Canvas d(20, 20, 0);
    DrawShapeTransformed(&d.pane, sq.data(), 0, 2, 2, scratch.data(), 0, 0x20000, 0x20000, 0);
    int inked = 0;
    for (uint8_t p : d.px) inked += p == 6;
    // Scaling stretches the distance between the first and last pixel, not the pixel count: 3 * 2
    // = 6, so the square covers 2 to 8, seven pixels a side rather than eight.
    EXPECT_EQ(inked, 7 * 7);
    EXPECT_EQ(d.At(2, 2), 6);
    EXPECT_EQ(d.At(8, 8), 6);
    EXPECT_EQ(d.At(9, 9), 0);
    // A transformed draw wholly outside the pane leaves it untouched.
    std::fill(c.px.begin(), c.px.end(), 0);
    DrawShapeTransformed(&c.pane, file.data(), 0, 500, 2, scratch.data(), 0, -0x10000, 0x10000, 0);
    EXPECT_EQ(std::count(c.px.begin(), c.px.end(), 0), long(c.px.size()));
}

TEST(Shapes, QuarterTurnAndTranslation) {
    // A 3 x 1 bar of colours 1, 2, 3 turned a quarter clockwise stands upright, 1 on top.
    std::vector<uint8_t> px = {1, 2, 3};
    const std::vector<uint8_t> file = BuildShapeFile({EncodeShapeBlock(px.data(), 3, 1, 3, 0, 0, 0)});
    std::vector<uint8_t> scratch(kShapeScratchBytes);
    Canvas c(10, 10, 0);
    // Angles are in tenths of a degree, so 900 is a quarter turn. The hot spot is the bar's first
    // pixel, which therefore stays at (4, 4).
    DrawShapeTransformed(&c.pane, file.data(), 0, 4, 4, scratch.data(), 900, 0x10000, 0x10000, 0);
    EXPECT_EQ(c.At(4, 4), 1);
    EXPECT_EQ(c.At(4, 5), 2);
    EXPECT_EQ(c.At(4, 6), 3);
    EXPECT_EQ(std::count(c.px.begin(), c.px.end(), 0), 97);
    // The translation table recolours every stored colour; the untranslated call is unaffected.
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = uint8_t(i + 100);
    SetShapeTranslation(table);
    Canvas d(10, 1, 0);
    ASSERT_EQ(DrawShapeTranslated(&d.pane, file.data(), 0, 0, 0), 0);
    EXPECT_EQ(d.px[0], 101);
    EXPECT_EQ(d.px[2], 103);
    DrawShape(&d.pane, file.data(), 0, 5, 0);
    EXPECT_EQ(d.px[5], 1);
    // The transformed path with flag bit 0 goes through the table too (two rows: a one-row quad has no area).
    std::vector<uint8_t> two = {1, 2, 3, 1, 2, 3};
    const std::vector<uint8_t> tall = BuildShapeFile({EncodeShapeBlock(two.data(), 3, 2, 3, 0, 0, 0)});
    Canvas e(10, 2, 0);
    DrawShapeTransformed(&e.pane, tall.data(), 0, 5, 0, scratch.data(), 0, -0x10000, 0x10000, SHAPE_TRANSLATE);
    EXPECT_EQ(e.px[5], 101);
    EXPECT_EQ(e.px[3], 103);
    Canvas flat(10, 1, 0);
    // The same one-row bar, mirrored without a turn, paints nothing at all, which is why the
    // translated case above needs two rows.
    DrawShapeTransformed(&flat.pane, file.data(), 0, 5, 0, scratch.data(), 0, -0x10000, 0x10000, 0);
    EXPECT_EQ(std::count(flat.px.begin(), flat.px.end(), 0), 10);
    std::memset(table, 0, sizeof table);
    SetShapeTranslation(table);
    // A frame larger than the scratch image is refused rather than overrunning it.
    std::vector<uint8_t> big(700 * 500, 5);
    const std::vector<uint8_t> huge = BuildShapeFile({EncodeShapeBlock(big.data(), 700, 500, 700, 0, 0, 0)});
    // The mirror factor matters here: neutral factors would take the plain routine, which has no
    // use for the scratch image.
    EXPECT_EQ(DrawShapeTransformed(&e.pane, huge.data(), 0, 0, 0, scratch.data(), 0, -0x10000, 0x10000, 0), -4);
}

TEST(Shapes, TrigonometryTable) {
    struct Case {
        // Both angles of a pair differ by whole turns of 3600, so negative and oversized angles
        // must wrap to the same entry: 4500 - 3600 = 900.
        int a, b;
    } same[] = {{-900, 2700}, {3600, 0}, {4500, 900}, {-3600, 0}, {1234, 1234 - 3600}};
    for (const Case& k : same) {
        int32_t c1, s1, c2, s2;
        GetTrigTenths(k.a, &c1, &s1);
        GetTrigTenths(k.b, &c2, &s2);
        EXPECT_EQ(c1, c2) << k.a;
        EXPECT_EQ(s1, s2) << k.a;
    }
    int32_t c, s;
    GetTrigTenths(3600, &c, &s);
    EXPECT_EQ(c, 65536);
    EXPECT_EQ(s, 0);
    GetTrigTenths(900, &c, &s);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(s, 65536);
    GetTrigTenths(2700, &c, &s);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(s, -65536);
    ShapePoint out;
    TransformShapePoint({10, 0}, &out, {0, 0}, 900, 0x10000, 0x10000);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 10);  // clockwise on screen
}

// A separate suite name is required, since GoogleTest does not allow TEST and TEST_F to share one
// suite.
struct GuardedShapes : DrawScreen {};

TEST_F(GuardedShapes, DrawShapeFrameRefusesBadFramesAndAddsOneDirtyRect) {
    OwnedSheet s;
    s.Set(NumberedSheet(3, 10, 6));
    ASSERT_EQ(s.sheet.count, 3);
    EXPECT_FALSE(DrawShapeFrame(&gScreenPane, &s.sheet, 3, 0, 0));
    EXPECT_FALSE(DrawShapeFrame(&gScreenPane, &s.sheet, -1, 0, 0));
    EXPECT_FALSE(DrawShapeFrame(nullptr, &s.sheet, 0, 0, 0));
    EXPECT_FALSE(DrawShapeFrame(&gScreenPane, nullptr, 0, 0, 0));
    EXPECT_EQ(gDirtyRectCount, 0);
    EXPECT_TRUE(DrawShapeFrame(&gScreenPane, &s.sheet, 2, 100, 50));
    EXPECT_FALSE(gMainBufferLocked);  // it unlocks what it locked
    ASSERT_EQ(gDirtyRectCount, 1);
    EXPECT_EQ(gDirtyRects[0].left, 100);
    EXPECT_EQ(gDirtyRects[0].top, 50);
    // Right and bottom are exclusive. Ten columns from 100 end at 109, so 111 takes in one spare
    // column, and 57 likewise one spare row.
    EXPECT_EQ(gDirtyRects[0].right, 111);
    EXPECT_EQ(gDirtyRects[0].bottom, 57);
    EXPECT_EQ(Back()[50 * 640 + 100], 3);
    // Already locked by the caller: it stays locked.
    ASSERT_TRUE(LockMainBuffer());
    EXPECT_TRUE(DrawShapeFrame(&gScreenPane, &s.sheet, 0, 300, 50));
    // Since a second lock is a no-op that also returns true, the draw has to tell its own lock
    // from the caller's; releasing the caller's would end access the caller still counts on.
    EXPECT_TRUE(gMainBufferLocked);
    int w, h;
    GetFrameSize(7, &s.sheet, &w, &h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 50);
    GetFrameSize(1, &s.sheet, &w, &h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 6);
}
