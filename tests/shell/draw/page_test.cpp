// The page routines the game offers beside the ones it calls: plain appends, the scaled blit to the visible page,
// the pointer refresh and the redraw of the other page.
#include <gtest/gtest.h>

#include <cstring>

#include "DrawFixture.h"
#include "shell/Draw.h"

namespace {
struct Rect {
    int l, t, r, b;
};
}  // namespace

TEST(AppendDirty, AppendsWithoutMergingAndKeepsTheClampsAndOverflow) {
    struct Case {
        const char* what;
        std::vector<Rect> add;
        std::vector<Rect> listed;  // exclusive right and bottom
        bool all;
    } cases[] = {
        {"touching rectangles stay two", {{10, 10, 19, 19}, {20, 10, 29, 19}}, {{10, 10, 20, 20}, {20, 10, 30, 20}}},
        {"the same rectangle twice is listed twice", {{5, 5, 9, 9}, {5, 5, 9, 9}}, {{5, 5, 10, 10}, {5, 5, 10, 10}}},
        {"clamped to the screen", {{-5, -3, 700, 500}}, {{0, 0, 640, 480}}},
        {"wholly off the screen lists nothing", {{650, 10, 700, 20}}, {}},
    };
    for (const Case& c : cases) {
        ClearDirtyRects();
        for (const Rect& r : c.add) AppendDirtyRect(r.l, r.t, r.r, r.b);
        ASSERT_EQ(gDirtyRectCount, int(c.listed.size())) << c.what;
        for (size_t i = 0; i < c.listed.size(); ++i) {
            EXPECT_EQ(gDirtyRects[i].left, c.listed[i].l) << c.what;
            EXPECT_EQ(gDirtyRects[i].top, c.listed[i].t) << c.what;
            EXPECT_EQ(gDirtyRects[i].right, c.listed[i].r) << c.what;
            EXPECT_EQ(gDirtyRects[i].bottom, c.listed[i].b) << c.what;
        }
        EXPECT_FALSE(gDirtyAll) << c.what;
    }
    // Twenty fill the list; the twenty-first, though equal to one listed, marks the whole screen instead.
    ClearDirtyRects();
    for (int i = 0; i < 20; ++i) AppendDirtyRect(0, 0, 9, 9);
    EXPECT_EQ(gDirtyRectCount, 20);
    EXPECT_FALSE(gDirtyAll);
    AppendDirtyRect(0, 0, 9, 9);
    EXPECT_TRUE(gDirtyAll);
    EXPECT_EQ(gDirtyRectCount, 20);
    // While the whole screen is dirty nothing is added.
    ClearDirtyRects();
    gDirtyAll = 1;
    AppendDirtyRect(0, 0, 9, 9);
    EXPECT_EQ(gDirtyRectCount, 0);
    ClearDirtyRects();
}

struct OfferedPages : DrawScreen {};

TEST_F(OfferedPages, ScaledBlitToTheVisiblePage) {
    // A 20 x 10 source whose pixel (x, y) holds x + 1 on even rows and 100 + x on odd ones.
    DdSurface* src;
    ASSERT_EQ(DdCreateOffscreen(20, 10, &src), DD_OK);
    uint8_t* p;
    int32_t pitch, height;
    ASSERT_EQ(DdLock(src, &p, &pitch, &height), DD_OK);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) p[y * pitch + x] = uint8_t(y % 2 ? 100 + x : x + 1);
    DdUnlock(src);
    auto front = [](int x, int y) { return DdDebugFrontPixels()[y * 640 + x]; };
    const DdRect all{0, 0, 20, 10};
    // Zoom 8 is twice the size: source pixel (3, 1) covers page pixels (106..107, 202..203).
    ASSERT_TRUE(BltScaledToSurface(100, 200, src, &all, 8, 0));
    EXPECT_EQ(front(106, 202), 103);
    EXPECT_EQ(front(107, 203), 103);
    EXPECT_EQ(front(108, 202), 104);
    EXPECT_EQ(front(139, 219), 119);
    EXPECT_EQ(front(140, 200), 0);  // 40 wide, no more
    EXPECT_EQ(front(100, 220), 0);  // 20 high
    // Zoom 4 is the size as it stands.
    ASSERT_TRUE(BltScaledToSurface(300, 300, src, &all, 4, 0));
    EXPECT_EQ(front(300, 300), 1);
    EXPECT_EQ(front(319, 301), 119);
    EXPECT_EQ(front(320, 300), 0);
    // Cut at the left edge: at x = -10, twice the size, the page starts with source column 5.
    ASSERT_TRUE(BltScaledToSurface(-10, 400, src, &all, 8, 0));
    EXPECT_EQ(front(0, 400), 6);
    EXPECT_EQ(front(1, 400), 6);
    EXPECT_EQ(front(2, 400), 7);
    EXPECT_EQ(front(29, 400), 20);
    EXPECT_EQ(front(30, 400), 0);
    // Cut at the bottom right (the stand-in refuses a rectangle past the page): page (639, 479) is source (4, 4).
    ASSERT_TRUE(BltScaledToSurface(630, 470, src, &all, 8, 0));
    EXPECT_EQ(front(639, 479), 5);
    EXPECT_EQ(front(630, 470), 1);
    // Half the size: every second source pixel.
    ASSERT_TRUE(BltScaledToSurface(500, 100, src, &all, 2, 0));
    EXPECT_EQ(front(500, 100), 1);
    EXPECT_EQ(front(501, 100), 3);
    EXPECT_EQ(front(509, 100), 19);
    EXPECT_EQ(front(510, 100), 0);
    // Nothing to do is no failure; a lost page is.
    EXPECT_TRUE(BltScaledToSurface(700, 0, src, &all, 8, 0));
    EXPECT_TRUE(BltScaledToSurface(0, 0, src, &all, 0, 0));
    DdInjectSurfaceLost(1, false);
    EXPECT_FALSE(BltScaledToSurface(0, 0, src, &all, 8, 0));
    DdReleaseSurface(src);
}

TEST_F(OfferedPages, ReadMainBufferAddressRefreshesThePointerAndLeavesTheBufferUnlocked) {
    gMainBufferWindow = RasterWindow{nullptr, -1, -1, 0, 0};
    ReadMainBufferAddress();
    EXPECT_FALSE(gMainBufferLocked);
    EXPECT_EQ(gMainBufferWindow.pixels, DdDebugBackPixels());
    EXPECT_EQ(gMainBufferWindow.widthMinus1 + 1, 640);
    EXPECT_EQ(gMainBufferWindow.heightMinus1 + 1, 480);
    // A caller's lock stays the caller's.
    ASSERT_TRUE(LockMainBuffer());
    ReadMainBufferAddress();
    EXPECT_TRUE(gMainBufferLocked);
    UnlockMainBuffer();
}

TEST_F(OfferedPages, RedrawIfOtherPageRedrawsOnlyForTheOtherPage) {
    gAppActive = 1;
    struct Case {
        int current, asked;
        bool redraws;
    } cases[] = {{0, 1, true}, {1, 0, true}, {0, 0, false}, {1, 1, false}, {0, 2, false}, {1, -1, false}};
    for (const Case& c : cases) {
        gFlipPage = int16_t(c.current);
        const uint32_t flips = DdDebugFlipCount();
        RedrawIfOtherPage(c.asked);
        EXPECT_EQ(DdDebugFlipCount(), flips + (c.redraws ? 1u : 0u)) << c.current << " asked " << c.asked;
    }
    gFlipPage = 0;
    gAppActive = 0;
}
