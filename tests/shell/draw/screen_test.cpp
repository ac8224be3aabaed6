// Dirty rectangles, the back-buffer lock, flips and presents, blits with their retry rules and surface loss.
#include <gtest/gtest.h>

#include <cstring>

#include "DrawFixture.h"
#include "shell/Draw.h"
#include "shell/Trace.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/Loop.h"

struct DirtyList : ::testing::Test {
    void SetUp() override { ClearDirtyRects(); }
    void TearDown() override { ClearDirtyRects(); }
};

TEST_F(DirtyList, MergeClampAndOverflow) {
    struct Rect {
        int l, t, r, b;
    };
    struct Case {
        const char* what;
        std::vector<Rect> add;
        std::vector<Rect> listed;  // exclusive right and bottom
        bool all;
    } cases[] = {
        {"touching rectangles merge", {{10, 10, 19, 19}, {20, 10, 29, 19}}, {{10, 10, 30, 20}}, false},
        {"apart rectangles stay apart",
         {{10, 10, 19, 19}, {21, 10, 29, 19}},
         {{10, 10, 20, 20}, {21, 10, 30, 20}},
         false},
        {"overlap of two grows only the first",
         {{0, 0, 9, 9}, {30, 0, 39, 9}, {5, 5, 34, 6}},
         {{0, 0, 35, 10}, {30, 0, 40, 10}},
         false},
        {"clamped to the screen", {{-5, -3, 700, 500}}, {{0, 0, 640, 480}}, false},
        {"wholly off the screen is dropped", {{700, 10, 710, 20}, {10, -30, 20, -10}, {30, 490, 40, 500}}, {}, false},
        {"inverted is dropped", {{50, 50, 40, 60}}, {}, false},
    };
    for (const Case& k : cases) {
        ClearDirtyRects();
        for (const Rect& r : k.add) AddDirtyRect(r.l, r.t, r.r, r.b);
        EXPECT_EQ(bool(gDirtyAll), k.all) << k.what;
        ASSERT_EQ(gDirtyRectCount, int(k.listed.size())) << k.what;
        for (size_t i = 0; i < k.listed.size(); ++i) {
            EXPECT_EQ(gDirtyRects[i].left, k.listed[i].l) << k.what;
            EXPECT_EQ(gDirtyRects[i].top, k.listed[i].t) << k.what;
            EXPECT_EQ(gDirtyRects[i].right, k.listed[i].r) << k.what;
            EXPECT_EQ(gDirtyRects[i].bottom, k.listed[i].b) << k.what;
        }
    }
    ClearDirtyRects();
    for (int i = 0; i < 20; ++i) AddDirtyRect(i * 30, 0, i * 30 + 10, 10);
    EXPECT_EQ(gDirtyRectCount, 20);
    EXPECT_FALSE(gDirtyAll);
    AddDirtyRect(0, 100, 10, 110);
    EXPECT_TRUE(gDirtyAll);
    EXPECT_EQ(gDirtyRectCount, 20);
    AddDirtyRect(0, 200, 10, 210);  // nothing is added while all is dirty
    EXPECT_EQ(gDirtyRectCount, 20);
    ClearDirtyRects();
    EXPECT_FALSE(gDirtyAll);
    EXPECT_EQ(gDirtyRectCount, 0);
}

struct Pages : DrawScreen {
    // The top's restore brings the standing surfaces back before it repaints the map; these cases need that part.
    static int RestoreStandingSurfaces() {
        for (DdSurface* s :
             {gPrimarySurface, gMapSurface, gCursorSaveSurface, gMouseSurface, gHelpTextSurface, gHelpSaveSurface})
            if (DdResult r = DdRestore(s)) return r;
        return 0;
    }
    void SetUp() override {
        DrawScreen::SetUp();
        gShellHooks.restoreSurfaces = RestoreStandingSurfaces;
    }
    void TearDown() override {
        ResetShellHooks();
        DrawScreen::TearDown();
    }
    void Paint(uint8_t colour) {
        ASSERT_TRUE(LockMainBuffer());
        std::memset(gMainBufferWindow.pixels, colour, 640 * 480);
        UnlockMainBuffer();
    }
};

TEST_F(Pages, LockOnceAndUnlockOnlyWhenLocked) {
    ASSERT_TRUE(LockMainBuffer());
    uint8_t* p = gMainBufferWindow.pixels;
    EXPECT_TRUE(LockMainBuffer());  // the second lock is a no-op
    EXPECT_EQ(gMainBufferWindow.pixels, p);
    EXPECT_EQ(gMainBufferWindow.widthMinus1, 639);
    EXPECT_EQ(gMainBufferWindow.heightMinus1, 479);
    UnlockMainBuffer();
    EXPECT_FALSE(gMainBufferLocked);
    UnlockMainBuffer();
    EXPECT_FALSE(gMainBufferLocked);
    gDirectDraw = false;
    EXPECT_FALSE(LockMainBuffer());
    gDirectDraw = true;
}

TEST_F(Pages, FlipBringsTheDirtyAreasOfTheNewBackPageUpToDate) {
    Paint(1);
    AddDirtyRect(0, 0, 639, 479);
    const uint32_t flips = DdDebugFlipCount();
    FlipSurface();
    EXPECT_EQ(DdDebugFlipCount(), flips + 1);
    EXPECT_EQ(gFlipPage, 1);
    EXPECT_EQ(gDirtyRectCount, 0);
    EXPECT_EQ(DdDebugFrontPixels()[0], 1);
    EXPECT_EQ(DdDebugBackPixels()[0], 1);  // both pages hold the same picture
    // Draw a small area: only it is dirty; after the flip both pages agree again.
    ASSERT_TRUE(LockMainBuffer());
    gMainBufferWindow.pixels[10 * 640 + 10] = 5;
    gMainBufferWindow.pixels[300 * 640 + 300] = 6;  // not listed: stays on this page only
    UnlockMainBuffer();
    AddDirtyRect(10, 10, 10, 10);
    FlipSurface();
    EXPECT_EQ(gFlipPage, 0);
    EXPECT_EQ(DdDebugFrontPixels()[10 * 640 + 10], 5);
    EXPECT_EQ(DdDebugBackPixels()[10 * 640 + 10], 5);
    EXPECT_EQ(DdDebugFrontPixels()[300 * 640 + 300], 6);
    EXPECT_EQ(DdDebugBackPixels()[300 * 640 + 300], 1);
}

TEST_F(Pages, PresentWithoutFlipCopiesOnlyTheListedAreas) {
    Paint(2);
    ASSERT_TRUE(PresentDirty(false));  // empty list: nothing copied
    EXPECT_EQ(DdDebugFrontPixels()[0], 0);
    AddDirtyRect(0, 0, 9, 0);
    ASSERT_TRUE(PresentDirty(false));
    EXPECT_EQ(DdDebugFrontPixels()[9], 2);
    EXPECT_EQ(DdDebugFrontPixels()[10], 0);
    gDirtyAll = 1;
    ASSERT_TRUE(PresentDirty(false));
    EXPECT_EQ(DdDebugFrontPixels()[640 * 480 - 1], 2);
    EXPECT_FALSE(gDirtyAll);
}

TEST_F(Pages, AFillReachesTheVisiblePageWithoutAFlip) {
    // The fill lists its own rectangle, so a partial present shows exactly that rectangle.
    FillScreenRect(100, 50, 149, 69, 9);
    ASSERT_TRUE(PresentDirty(false));
    const uint8_t* front = DdDebugFrontPixels();
    EXPECT_EQ(front[50 * 640 + 100], 9);
    EXPECT_EQ(front[69 * 640 + 149], 9);
    EXPECT_EQ(front[70 * 640 + 149], 0);
    EXPECT_EQ(front[69 * 640 + 150], 0);
    EXPECT_EQ(front[49 * 640 + 100], 0);
}

TEST_F(Pages, LostSurfacesRestoreAndDropTheOperation) {
    Paint(3);
    AddDirtyRect(0, 0, 9, 9);
    AddDirtyRect(100, 100, 109, 109);
    DdInjectSurfaceLost(1, false);
    EXPECT_FALSE(PresentDirty(false));  // the lost copy is dropped, the next one still made
    EXPECT_EQ(DdDebugFrontPixels()[100 * 640 + 100], 3);
    EXPECT_EQ(gDirtyRectCount, 0);
    // A restore that fails keeps the list for the next try.
    AddDirtyRect(0, 0, 9, 9);
    DdInjectSurfaceLost(1, true);
    EXPECT_FALSE(PresentDirty(false));
    EXPECT_EQ(gDirtyRectCount, 1);
    DdInjectSurfaceLost(0, false);
    ASSERT_EQ(RestoreSurfaces(), 0);
    ClearDirtyRects();
    // A flip that loses its surface keeps the page and the dirty list.
    AddDirtyRect(0, 0, 9, 9);
    DdInjectSurfaceLost(1, true);
    SetTraceCapture(true);
    ClearTraceCapture();
    FlipSurface();
    EXPECT_EQ(gFlipPage, 0);
    EXPECT_EQ(gDirtyRectCount, 1);
    EXPECT_NE(std::string(TraceCaptured()).find("FlipSurface : surface lost during flip"), std::string::npos);
    SetTraceCapture(false);
    DdInjectSurfaceLost(0, false);
    ASSERT_EQ(RestoreSurfaces(), 0);
    // Still drawing repeats the call until it goes through.
    DdInjectStillDrawing(3);
    FlipSurface();
    EXPECT_EQ(gFlipPage, 1);
}

TEST_F(Pages, BltToBackBufferClipsAndWritesTheSourceBack) {
    DdSurface* src;
    ASSERT_EQ(DdCreateOffscreen(30, 5, &src), DD_OK);
    uint8_t* p;
    int32_t pitch, height;
    ASSERT_EQ(DdLock(src, &p, &pitch, &height), DD_OK);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 30; ++x) p[y * pitch + x] = uint8_t(x + 1);
    DdUnlock(src);
    DdRect r{0, 0, 30, 5};
    ASSERT_TRUE(BltToBackBuffer(-10, 0, src, &r, 0));
    EXPECT_EQ(r.left, 10);  // the caller's rectangle keeps the clipped source
    EXPECT_EQ(r.right, 30);
    EXPECT_EQ(DdDebugBackPixels()[0], 11);
    EXPECT_EQ(DdDebugBackPixels()[19], 30);
    EXPECT_EQ(DdDebugBackPixels()[20], 0);
    DdRect off{0, 0, 30, 5};
    EXPECT_TRUE(BltToBackBuffer(700, 0, src, &off, 0));  // nothing to do is no failure
    DdRect right{0, 0, 30, 5};
    ASSERT_TRUE(BltToBackBuffer(620, 475, src, &right, 0));
    EXPECT_EQ(right.right, 20);
    EXPECT_EQ(right.bottom, 5);
    EXPECT_EQ(DdDebugBackPixels()[479 * 640 + 639], 20);
    DdRect again{0, 0, 30, 5};
    DdInjectSurfaceLost(1, false);
    EXPECT_FALSE(BltToBackBuffer(0, 100, src, &again, 0));
    DdReleaseSurface(src);
}

TEST_F(Pages, RedrawScreenDrawsOnlyWhileActive) {
    const uint32_t flips = DdDebugFlipCount();
    gAppActive = 0;
    RedrawScreen();
    EXPECT_EQ(DdDebugFlipCount(), flips);
    gAppActive = 1;
    gMapMoved = 1;
    RedrawScreen();
    EXPECT_EQ(DdDebugFlipCount(), flips + 1);
    EXPECT_EQ(gMapMoved, 0);
    gAppActive = 0;
}
