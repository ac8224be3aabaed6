// The display: page exchange on flip, colour-key and stretch blits, rectangle checks, loss and restore.
#include <gtest/gtest.h>

#include <cstring>

#include "PlatformFixture.h"
#include "platform/Clock.h"
#include "platform/Display.h"

// Draws into the back page by lock, fill or blit, brings it to the front with a flip and reads
// both pages through debug views. The fixture opens the device, then the primary surface, then the
// back page attached to it, as each step needs the one before. A test releases the surfaces it
// creates itself; TearDown releases the device before the platform beneath it.
struct Display : HeadlessPlatform {
    DdSurface* primary = nullptr;
    DdSurface* back = nullptr;
    void SetUp() override {
        HeadlessPlatform::SetUp();
        ASSERT_EQ(DdCreate(), DD_OK);
        ASSERT_EQ(DdCreatePrimary(&primary), DD_OK);
        ASSERT_EQ(DdGetAttachedBack(primary, &back), DD_OK);
    }
    void TearDown() override {
        DdRelease();
        HeadlessPlatform::TearDown();
    }
};

TEST_F(Display, FlipExchangesThePagesAndMovesTheBackAddress) {
    uint8_t* p;
    int32_t pitch, height;
    ASSERT_EQ(DdLock(back, &p, &pitch, &height), DD_OK);
    EXPECT_EQ(pitch, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(DdLock(back, &p, &pitch, &height), DDERR_SURFACEBUSY);
    EXPECT_EQ(DdFlip(primary), DDERR_SURFACEBUSY);  // no flip while the back page is locked
    // One memset can cover the page because the pitch equals the width, so the rows follow without
    // gaps.
    std::memset(p, 7, 640 * 480);
    uint8_t* before = p;
    ASSERT_EQ(DdUnlock(back), DD_OK);
    ASSERT_EQ(DdFlip(primary), DD_OK);
    EXPECT_EQ(DdDebugFrontPixels()[1000], 7);
    EXPECT_EQ(DdDebugBackPixels()[1000], 0);  // the picture of two frames ago
    ASSERT_EQ(DdLock(back, &p, &pitch, &height), DD_OK);
    // The handle is the same but now stands for the other page, so a pixel pointer must be fetched
    // again after a flip.
    EXPECT_NE(p, before);
    DdUnlock(back);
}

TEST_F(Display, BlitsKeyStretchAndRefuseBadRectangles) {
    DdSurface* src;
    ASSERT_EQ(DdCreateOffscreen(4, 2, &src), DD_OK);
    DdSetColorKey(src, 255);
    uint8_t* p;
    int32_t pitch, height;
    DdLock(src, &p, &pitch, &height);
    const uint8_t pixels[8] = {1, 255, 3, 4, 5, 6, 255, 8};
    std::memcpy(p, pixels, 8);
    DdUnlock(src);
    DdRect fill{0, 0, 640, 480};
    ASSERT_EQ(DdFill(back, &fill, 9), DD_OK);
    // Right and bottom are exclusive: this is 4 by 2, the size of the source, so nothing is
    // stretched.
    DdRect d{10, 10, 14, 12};
    ASSERT_EQ(DdBlt(back, &d, src, nullptr, DDBLT_KEYSRC), DD_OK);
    const uint8_t* b = DdDebugBackPixels();
    EXPECT_EQ(b[10 * 640 + 10], 1);
    EXPECT_EQ(b[10 * 640 + 11], 9);  // key colour left the pixel alone
    EXPECT_EQ(b[11 * 640 + 13], 8);
    // Nearest-sample stretch to twice the size.
    DdRect big{100, 100, 108, 104};
    ASSERT_EQ(DdBlt(back, &big, src, nullptr, 0), DD_OK);
    // Halving the offset finds the source pixel: column 2 takes column 1, and column 7 of row 3
    // takes column 3 of row 1, the 8. Without the key flag 255 is copied too.
    EXPECT_EQ(b[100 * 640 + 101], 1);
    EXPECT_EQ(b[100 * 640 + 102], 255);
    EXPECT_EQ(b[103 * 640 + 107], 8);
    DdRect outside{630, 470, 650, 490};
    EXPECT_EQ(DdBlt(back, &outside, src, nullptr, 0), DDERR_INVALIDRECT);
    DdRect inverted{20, 20, 10, 30};
    EXPECT_EQ(DdBlt(back, &inverted, src, nullptr, 0), DDERR_INVALIDRECT);
    EXPECT_EQ(DdBltFast(back, 638, 0, src, nullptr, 0), DDERR_INVALIDRECT);
    EXPECT_EQ(DdBltFast(back, 0, 0, src, nullptr, 0), DD_OK);
    EXPECT_EQ(b[1], 255);  // BltFast copies without the key
    DdReleaseSurface(src);
}

TEST_F(Display, InjectedLossNeedsARestoreAndErrorsHaveNames) {
    DdInjectSurfaceLost(1, false);
    EXPECT_EQ(DdFlip(primary), DDERR_SURFACELOST);
    // Loss and restore reach both pages, though only the primary is flipped and restored.
    EXPECT_TRUE(DdIsLost(back));
    uint8_t* p;
    EXPECT_EQ(DdLock(back, &p, nullptr, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(DdRestore(primary), DD_OK);
    EXPECT_FALSE(DdIsLost(back));
    EXPECT_EQ(DdFlip(primary), DD_OK);
    DdInjectStillDrawing(2);
    EXPECT_EQ(DdFlip(primary), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(DdFlip(primary), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(DdFlip(primary), DD_OK);
    EXPECT_STREQ(DdErrorName(DDERR_SURFACELOST), "DDERR_SURFACELOST");
    EXPECT_STREQ(DdErrorName(DDERR_NOTPALETTIZED), "DDERR_NOTPALETTIZED");
    EXPECT_EQ(DdErrorName(15), nullptr);
    for (DdResult small = 0; small <= 15; small++) EXPECT_EQ(DdErrorName(small), nullptr);
}

TEST_F(Display, FlipsArePacedToTheFrameRate) {
    uint32_t start = PlatTime();
    for (int i = 0; i < 10; i++) DdFlip(primary);
    // The first flip may go at once, so ten flips promise nine waits of 16 ms.
    EXPECT_GE(PlatTime() - start, 9u * 16u);
    EXPECT_EQ(DdDebugFlipCount() >= 10, true);
}
