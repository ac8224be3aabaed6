// Text measuring, line drawing, word wrapping, text boxes and the font file checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "DrawFixture.h"
#include "platform/Clock.h"
#include "shell/Font.h"

namespace {
struct Canvas {
    std::vector<uint8_t> px;
    RasterWindow window;
    Canvas(int w, int h) : px(size_t(w) * h, 0), window{px.data(), w - 1, h - 1, 0, 0} {}
    // Columns of ink (the glyphs' left column) in one row.
    std::vector<int> InkColumns(int y, uint8_t colour) const {
        std::vector<int> out;
        for (int x = 0; x <= window.widthMinus1; ++x)
            if (px[size_t(y) * (window.widthMinus1 + 1) + x] == colour) out.push_back(x);
        return out;
    }
};

struct Texts : ::testing::Test {
    std::vector<uint8_t> font = TestFont();
    void SetUp() override {
        std::memset(gTextColourMap, 255, sizeof gTextColourMap);
        gTextColour = 255;
        SelectFont(font.data());
    }
    void TearDown() override { gCurrentFont = nullptr; }
};
}  // namespace

TEST_F(Texts, MeasuringCountsGlyphWidthsAndTenPixelsALine) {
    EXPECT_EQ(GetTextWidth("ab c"), 5 + 5 + 3 + 5);
    EXPECT_EQ(GetTextWidth(""), 0);
    EXPECT_EQ(GetTextWidth(nullptr), 0);
    int w, h;
    GetTextExtent("ab\ncde", &w, &h);
    EXPECT_EQ(w, 15);
    EXPECT_EQ(h, 20);
    GetTextExtent("", &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(gTextColour, 227);  // selecting a font sets the standard colour
    EXPECT_EQ(gTextColourMap[0], 227);
}

TEST_F(Texts, LinesBreakAtNewlinesAndSkipControlCodes) {
    Canvas c(60, 30);
    RasterPane pane{&c.window, 0, 0, 59, 29};
    EXPECT_EQ(DrawTextLines(2, 1, gTextColourMap, "ab\x01\ncd", &pane), 1);
    EXPECT_EQ(c.InkColumns(1, 227), (std::vector<int>{2, 7}));
    EXPECT_EQ(c.InkColumns(11, 227), (std::vector<int>{2, 7}));  // font height + 2 lower
    EXPECT_EQ(DrawTextLines(0, 0, gTextColourMap, "", &pane), 0);
}

TEST_F(Texts, WordWrapTable) {
    // Widths: "aa" 10, "aa bb" 23, "aa bb cc" 36.
    struct Case {
        const char* what;
        const char* text;
        int firstLine;
        int width, height;
        int expectedResult;
        std::vector<std::pair<int, int>> inkStarts;  // (row, column) of the first glyph of each drawn line
    } cases[] = {
        {"fits", "aa bb", 0, 23, 30, 0, {{0, 0}}},
        {"wraps the last word", "aa bb cc", 0, 23, 30, 1, {{0, 0}, {10, 0}}},
        {"newline", "aa\nbb", 0, 23, 30, 1, {{0, 0}, {10, 0}}},
        {"first line 2 draws the third line at the top", "aa\nbb\ncc\ndd", 2, 23, 30, 3, {{0, 0}, {10, 0}}},
        {"long word on a line of its own", "a bbbbbbbbbbbbb c", 0, 23, 30, 2, {{0, 0}, {10, 0}, {20, 0}}},
        {"a long first word leaves no empty line above it", "bbbbbbbbbbbbb c", 0, 23, 30, 1, {{0, 0}, {10, 0}}},
        {"nor does one after a newline", "a\nbbbbbbbbbbbbb", 0, 23, 30, 1, {{0, 0}, {10, 0}}},
        {"stops when the next line does not fit", "aa bb cc dd ee", 0, 23, 25, 1, {{0, 0}, {10, 0}}},
    };
    for (const Case& k : cases) {
        Canvas c(40, 30);
        RasterPane pane{&c.window, 0, 0, k.width - 1, k.height - 1};
        EXPECT_EQ(DrawWrappedText(k.firstLine, gTextColourMap, k.text, &pane, false), k.expectedResult) << k.what;
        for (auto [row, col] : k.inkStarts) {
            const std::vector<int> ink = c.InkColumns(row, 227);
            ASSERT_FALSE(ink.empty()) << k.what << " row " << row;
            EXPECT_EQ(ink.front(), col) << k.what << " row " << row;
        }
        if (k.firstLine == 0 && k.height == 30) {
            EXPECT_EQ(CountWrappedLines(k.text, &pane), k.expectedResult + 1) << k.what;
        }
    }
    {
        // Ink stops at the pane: the long word's line is clipped at column 22.
        Canvas c(40, 30);
        RasterPane pane{&c.window, 0, 0, 22, 29};
        DrawWrappedText(0, gTextColourMap, "a bbbbbbbbbbbbb c", &pane, false);
        EXPECT_EQ(c.InkColumns(10, 227).back(), 20);
        EXPECT_EQ(c.InkColumns(20, 227), (std::vector<int>{0}));
        // Counting does not stop at the pane's height.
        RasterPane low{&c.window, 0, 0, 22, 24};
        EXPECT_EQ(CountWrappedLines("aa bb cc dd ee", &low), 3);
        EXPECT_EQ(CountWrappedLines("", &pane), 0);
        EXPECT_EQ(CountWrappedLines(nullptr, &pane), 0);
    }
    // The caret follows the text, on the next line when it does not fit.
    Canvas c(40, 30);
    RasterPane pane{&c.window, 0, 0, 22, 29};
    DrawWrappedText(0, gTextColourMap, "aa b", &pane, true);
    EXPECT_EQ(c.InkColumns(0, 227), (std::vector<int>{0, 5, 13, 18}));
    Canvas d(40, 30);
    RasterPane narrow{&d.window, 0, 0, 18, 29};
    DrawWrappedText(0, gTextColourMap, "aa b", &narrow, true);
    EXPECT_EQ(d.InkColumns(0, 227), (std::vector<int>{0, 5, 13}));
    EXPECT_EQ(d.InkColumns(10, 227), (std::vector<int>{0}));
}

TEST(FontFile, DamagedFontsAreRefused) {
    const std::vector<uint8_t> good = TestFont();
    ASSERT_TRUE(CheckFontImage(good.data(), int32_t(good.size())));
    auto with = [&](auto change) {
        std::vector<uint8_t> f = good;
        change(f);
        return CheckFontImage(f.data(), int32_t(f.size()));
    };
    EXPECT_FALSE(with([](std::vector<uint8_t>& f) { f.resize(1000); })) << "short header";
    EXPECT_FALSE(with([](std::vector<uint8_t>& f) {
        uint32_t o = uint32_t(f.size());
        std::memcpy(&f[16 + 4 * 'A'], &o, 4);
    })) << "glyph offset outside the file";
    EXPECT_FALSE(with([](std::vector<uint8_t>& f) {
        uint32_t o = 4;
        std::memcpy(&f[16 + 4 * 'A'], &o, 4);
    })) << "glyph offset inside the header";
    EXPECT_FALSE(with([](std::vector<uint8_t>& f) { f.resize(f.size() - 3); })) << "last glyph cut short";
    EXPECT_FALSE(with([](std::vector<uint8_t>& f) {
        uint32_t h = 0;
        std::memcpy(&f[8], &h, 4);
    })) << "zero height";
    EXPECT_FALSE(with([](std::vector<uint8_t>& f) {
        uint32_t at;
        std::memcpy(&at, &f[16 + 4 * 'Z'], 4);
        uint32_t w = 100000;
        std::memcpy(&f[at], &w, 4);
    })) << "glyph wider than the file";
}

TEST_F(TextBoxes, PrintingAlignsByStyleAndClearsWithThePanel) {
    // Box 3 is right-aligned at 552; a text wider than the box starts left of x1.
    PrintTextBox(3, 15, 227, "%s", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");  // 34 x 5 = 170 > 143
    std::vector<uint8_t> back = Back();
    int first = -1;
    for (int x = 0; x < 640; ++x)
        if (back[11 * 640 + x] == 227) {
            first = x;
            break;
        }
    EXPECT_EQ(first, 552 - 170);
    EXPECT_EQ(back[12 * 640 + first + 1], 15);  // shadow one right and down
    // Box 5 is centred and cleared from panel frame 3 placed at (0, 439).
    PrintTextBox(5, 15, 227, "%s", "ab");
    back = Back();
    EXPECT_EQ(back[457 * 640 + 319 - 5], 227);
    EXPECT_EQ(back[457 * 640 + 250], 4);  // frame 3 has colour 4
    EXPECT_EQ(back[456 * 640 + 250], 0);  // nothing outside the box
    RepaintTextBox(5);
    back = Back();
    EXPECT_EQ(back[457 * 640 + 319 - 5], 4);
    // Clearing a box marks only the box as dirty, though its panel is placed at the screen's origin.
    ClearDirtyRects();
    RepaintTextBox(5);
    ASSERT_EQ(gDirtyRectCount, 1);
    EXPECT_EQ(gDirtyRects[0].left, 228);
    EXPECT_EQ(gDirtyRects[0].top, 457);
    EXPECT_EQ(gDirtyRects[0].right, 411);
    EXPECT_EQ(gDirtyRects[0].bottom, 465);
    // Out of range or disabled boxes draw nothing.
    ClearDirtyRects();
    PrintTextBox(295, 15, 227, "%s", "x");
    PrintTextBox(-1, 15, 227, "%s", "x");
    PrintTextBox(120, 15, 227, "%s", "x");  // never placed
    EXPECT_EQ(gDirtyRectCount, 0);
    // The scratch box takes another box's row.
    const TextBox scratch = gTextBoxes[0];
    LoadScratchTextBox(7);
    EXPECT_EQ(gTextBoxes[0].x1, 118);
    EXPECT_EQ(gTextBoxes[0].y2, 383);
    PrintTextBox(0, 15, 227, "%s", "%d%s");  // texts are data, never formats
    back = Back();
    EXPECT_EQ(back[360 * 640 + 118], 227);
    EXPECT_EQ(std::string(gTextBuffer), "%d%s");
    gTextBoxes[0] = scratch;
}

TEST_F(TextBoxes, BackgroundGroups) {
    struct Case {
        int box;
        const ShapeSheet* sheet;
        int frame, x, y;
    } cases[] = {
        {1, &gMainButtonShapes, 0, -86, -11}, {4, &gMainButtonShapes, 3, -46, -18},
        {7, &gMainButtonShapes, 7, -78, -26}, {57, &gDossierShapes, 0, -5, -5},
        {169, &gScenarioShapes, 0, -38, -63}, {185, &gMultiplayerShapes, 0, -52, -58},
        {0, &gMainButtonShapes, 0, 0, 0},
    };
    for (const Case& k : cases) {
        int f = -9, x = -9, y = -9;
        EXPECT_EQ(GetTextBoxBackground(k.box, &f, &x, &y), k.sheet) << k.box;
        EXPECT_EQ(f, k.frame) << k.box;
        EXPECT_EQ(x, k.x) << k.box;
        EXPECT_EQ(y, k.y) << k.box;
    }
    int f, x, y;
    EXPECT_EQ(GetTextBoxBackground(178, &f, &x, &y), nullptr);
    EXPECT_EQ(GetTextBoxBackground(295, &f, &x, &y), nullptr);
}

TEST_F(TextBoxes, CaretBlinksEveryHundredMilliseconds) {
    PlatClockSetVirtual(true);
    gTextEntryCaret = 2;
    // Box 178 has no background; the caret stands after the first two characters.
    auto caretShown = [&] {
        const std::vector<uint8_t> b = Back();
        return b[267 * 640 + 420 + 10] == 227;
    };
    std::vector<bool> seen;
    for (int i = 0; i < 6; ++i) {
        FillScreenRect(400, 260, 460, 280, 0);
        PrintTextBoxWithCaret(178, "ab");
        seen.push_back(caretShown());
        PlatClockAdvance(60);
    }
    // 60 ms apart: the phase flips on every second call at most, never on two calls in a row.
    int flips = 0;
    for (size_t i = 1; i < seen.size(); ++i) flips += seen[i] != seen[i - 1];
    EXPECT_GE(flips, 2);
    for (size_t i = 2; i < seen.size(); ++i) EXPECT_FALSE(seen[i] != seen[i - 1] && seen[i - 1] != seen[i - 2]);
    // A box without a background still reaches the screen: it is listed as dirty.
    ClearDirtyRects();
    PrintTextBox(178, 15, 227, "%s", "7");
    EXPECT_GE(gDirtyRectCount, 1);
    gTextEntryCaret = 0;
}

TEST_F(TextBoxes, NothingIsDrawnOnTheBackBufferWithoutItsLock) {
    // With the display down the window's memory may be gone: text, boxes and fills leave it alone.
    std::vector<uint8_t> stale(640 * 480, 0);
    gMainBufferWindow = RasterWindow{stale.data(), 639, 479, 0, 0};
    gDirectDraw = false;
    PrintTextAt(10, 10, &gScreenPane, "%s", "abc");
    PrintTextBox(3, 15, 227, "%s", "abc");
    DrawTextLines(10, 30, gTextColourMap, "abc", &gScreenPane);
    DrawWrappedText(0, gTextColourMap, "abc", &gScreenPane, true);
    FillScreenRect(0, 0, 100, 100, 9);
    gDirectDraw = true;
    EXPECT_EQ(std::count(stale.begin(), stale.end(), 0), long(stale.size()));
    // A caller's own lock is kept by the text routines.
    ASSERT_TRUE(LockMainBuffer());
    PrintTextAt(10, 10, &gScreenPane, "%s", "abc");
    EXPECT_TRUE(gMainBufferLocked);
    UnlockMainBuffer();
}

TEST_F(TextBoxes, HelpSlots) {
    for (auto& h : gHelpTexts) h.inUse = 0;
    ShowHelpText(-5, 1, 0, "%s", std::string(200, 'x').c_str());
    EXPECT_TRUE(gHelpTexts[0].inUse);
    EXPECT_EQ(gHelpTexts[0].x, 2);
    EXPECT_EQ(gHelpTexts[0].y, 2);
    EXPECT_EQ(std::strlen(gHelpTexts[0].text), 127u);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(AllocHelpTextSlot(), i);
    EXPECT_EQ(AllocHelpTextSlot(), -1);
    HideHelpText();
    EXPECT_FALSE(gHelpTexts[0].inUse);
    for (auto& h : gHelpTexts) h.inUse = 0;
}
