// A headless display with the back buffer and the full-screen pane, as start-up leaves them, for drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "PlatformFixture.h"
#include "platform/Display.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Init.h"
#include "shell/Shape.h"
#include "shell/Loop.h"

struct DrawScreen : HeadlessPlatform {
    void SetUp() override {
        HeadlessPlatform::SetUp();
        ASSERT_EQ(DdCreate(), DD_OK);
        ASSERT_EQ(DdCreatePrimary(&gPrimarySurface), DD_OK);
        ASSERT_EQ(DdGetAttachedBack(gPrimarySurface, &gBackSurface), DD_OK);
        // The other standing surfaces, so that a restore after a loss finds them all.
        ASSERT_EQ(DdCreateOffscreen(1920, 1920, &gMapSurface), DD_OK);
        ASSERT_EQ(DdCreateOffscreen(90, 70, &gCursorSaveSurface), DD_OK);
        ASSERT_EQ(DdCreateOffscreen(90, 70, &gMouseSurface), DD_OK);
        ASSERT_EQ(DdCreateOffscreen(200, 60, &gHelpSaveSurface), DD_OK);
        ASSERT_EQ(DdCreateOffscreen(200, 60, &gHelpTextSurface), DD_OK);
        gDirectDraw = true;
        gAppActive = 0;
        gMainBufferLocked = 0;
        gScreenPane = RasterPane{&gMainBufferWindow, 0, 0, 639, 479};
        ClearDirtyRects();
    }
    void TearDown() override {
        UnlockMainBuffer();
        gMainBufferLocked = 0;
        ClearDirtyRects();
        DdRelease();
        gDirectDraw = false;
        DdInjectSurfaceLost(0, false);
        DdInjectStillDrawing(0);
        gPrimarySurface = gBackSurface = gMapSurface = gCursorSaveSurface = gMouseSurface = nullptr;
        gHelpSaveSurface = gHelpTextSurface = nullptr;
        gAppActive = 0;
        HeadlessPlatform::TearDown();
    }
    // The back page as it is now (the buffer is unlocked for the read).
    std::vector<uint8_t> Back() {
        UnlockMainBuffer();
        const uint8_t* p = DdDebugBackPixels();
        return std::vector<uint8_t>(p, p + 640 * 480);
    }
};

// A sheet over an owned image.
struct OwnedSheet {
    std::vector<uint8_t> bytes;
    ShapeSheet sheet{};
    void Set(std::vector<uint8_t> image) {
        bytes = std::move(image);
        sheet.file = bytes.data();
        sheet.size = int32_t(bytes.size());
        sheet.count = GetShapeCount(bytes.data(), sheet.size);
    }
};

// A solid w x h frame of one colour with its hot spot at the top-left corner.
inline std::vector<uint8_t> SolidFrame(int w, int h, uint8_t colour) {
    std::vector<uint8_t> px(size_t(w) * h, colour);
    return EncodeShapeBlock(px.data(), w, h, w, 255, 0, 0);
}

// A sheet whose frame f is a solid w x h block of colour (f % 250) + 1.
inline std::vector<uint8_t> NumberedSheet(int frames, int w, int h) {
    std::vector<std::vector<uint8_t>> all;
    for (int f = 0; f < frames; ++f) all.push_back(SolidFrame(w, h, uint8_t(f % 250 + 1)));
    return BuildShapeFile(all);
}

// A test font, 8 high: letters and digits 5 wide, space 3, '|' 2, control codes 0; ink in the left column.
inline std::vector<uint8_t> TestFont() {
    std::vector<FontGlyph> glyphs(256);
    for (int c = 0; c < 256; ++c) {
        int w = c < 0x20 ? 0 : c == ' ' ? 3 : c == '|' ? 2 : 5;
        glyphs[c].width = w;
        glyphs[c].pixels.assign(size_t(w) * 8, 1);
        if (c > ' ')
            for (int y = 0; y < 8; ++y) glyphs[c].pixels[size_t(y) * w] = 0;
    }
    return EncodeFontFile(8, glyphs);
}

// The test font selected in the text colour, over the main button sheet's panels (frames of 640 x 41).
struct TextBoxes : DrawScreen {
    std::vector<uint8_t> font = TestFont();
    OwnedSheet panel;
    ShapeSheet saved{};
    void SetUp() override {
        DrawScreen::SetUp();
        std::memset(gTextColourMap, 255, sizeof gTextColourMap);
        gTextColour = 255;
        SelectFont(font.data());
        saved = gMainButtonShapes;
        panel.Set(NumberedSheet(8, 640, 41));
        gMainButtonShapes = panel.sheet;
    }
    void TearDown() override {
        gMainButtonShapes = saved;
        gCurrentFont = nullptr;
        DrawScreen::TearDown();
    }
};
