// One fuzz input through the parsers start-up runs: the first byte picks the shape sheet, font, palette or text
// reader, the rest is the file. Whatever is accepted is then used as the game uses it (shapes drawn plain,
// translated and transformed; text drawn with the font), and no routine may write outside its pane.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/Font.h"
#include "shell/Palette.h"
#include "shell/Shape.h"
#include "shell/Text.h"

namespace startfuzz {

enum Kind : uint8_t { SHEET = 0, FONT = 1, PALETTE = 2, TEXT = 3 };

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A window with a pane inside it; the frame around the pane must stay as it was.
struct Canvas {
    static constexpr int W = 200, H = 150;
    std::vector<uint8_t> px = std::vector<uint8_t>(size_t(W) * H, 7);
    RasterWindow window{px.data(), W - 1, H - 1, 0, 0};
    RasterPane pane{&window, 20, 15, 179, 134};
    void Check() const {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if ((x < pane.x0 || x > pane.x1 || y < pane.y0 || y > pane.y1) && px[size_t(y) * W + x] != 7)
                    Fail("a drawing wrote outside its pane");
    }
};

// The font the text inputs are drawn with: 9 high, glyphs of 0..6 columns.
inline const std::vector<uint8_t>& PlainFont() {
    static const std::vector<uint8_t> font = [] {
        std::vector<FontGlyph> glyphs(256);
        for (int c = 0; c < 256; ++c) {
            glyphs[c].width = c < 0x20 ? 0 : c % 7;
            glyphs[c].pixels.assign(size_t(glyphs[c].width) * 9, uint8_t(c & 1));
        }
        return EncodeFontFile(9, glyphs);
    }();
    return font;
}

// Draws a text every way the screens do, on the canvas's pane and on a pane that reaches past its window.
inline void DrawText(Canvas& c, const char* text) {
    std::memset(gTextColourMap, 255, sizeof gTextColourMap);
    gTextColourMap[0] = 227;
    int w = 0, h = 0;
    GetTextExtent(text, &w, &h);
    GetTextWidth(text);
    DrawTextLines(-3, 2, gTextColourMap, text, &c.pane);
    DrawTextLines(150, 120, nullptr, text, &c.pane);
    DrawWrappedText(0, gTextColourMap, text, &c.pane, true);
    DrawWrappedText(2, nullptr, text, &c.pane, false);
    if (CountWrappedLines(text, &c.pane) < 0) Fail("a negative line count");
    // A pane wider than its window, on a canvas of its own: the window's edges clip it.
    static Canvas wide;
    RasterPane past{&wide.window, -40, -30, Canvas::W + 40, Canvas::H + 30};
    DrawWrappedText(0, gTextColourMap, text, &past, true);
}

inline void RunSheet(const std::vector<uint8_t>& body) {
    const int32_t count = GetShapeCount(body.data(), int32_t(body.size()));
    if (count <= 0) return;
    if (count > int32_t(body.size() / 8)) Fail("more frames than the file can list");
    static std::vector<uint8_t> scratch(kShapeScratchBytes);
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) table[v] = uint8_t(255 - v);
    SetShapeTranslation(table);
    std::vector<uint8_t> image = body;
    const ShapeSheet sheet{image.data(), count, int32_t(image.size())};
    std::vector<int> first(static_cast<size_t>(count));
    if (CountDistinctFrames(image.data(), first.data()) > count) Fail("more distinct frames than frames");
    CountDistinctColourLists(image.data(), first.data());
    // Every frame when there are few, else a spread of them, so one input stays quick.
    const int step = count > 16 ? count / 16 : 1;
    for (int f = 0; f < count; f += step) {
        Canvas c;
        int w = 0, h = 0;
        GetFrameSize(f, &sheet, &w, &h);
        GetFrameMaxXY(f, &sheet, &w, &h);
        const uint32_t corner = GetShapeCorner(image.data(), f);
        const int left = int16_t(corner >> 16), top = int16_t(corner & 0xFFFF);
        // Wholly inside, across each edge, and far away.
        const int spots[][2] = {{100 - left - w / 2, 75 - top - h / 2},
                                {-left - w / 2, 40},
                                {150, -top - h / 2},
                                {160 - left, 110 - top},
                                {100000, -100000}};
        for (const auto& s : spots) {
            DrawShape(&c.pane, image.data(), f, s[0], s[1]);
            DrawShapeTranslated(&c.pane, image.data(), f, s[0], s[1]);
        }
        const int x = spots[0][0], y = spots[0][1];
        // The game transforms unit sprites and effects; whole panels would only slow each input down.
        if (int64_t(w + 1) * (h + 1) <= 65536) {
            DrawShapeTransformed(&c.pane, image.data(), f, x, y, scratch.data(), 0, -0x10000, 0x10000, 0);
            DrawShapeTransformed(&c.pane, image.data(), f, x, y, scratch.data(), 0, 0x20000, 0x20000, SHAPE_TRANSLATE);
            DrawShapeTransformed(&c.pane, image.data(), f, 0, 0, scratch.data(), 450, 0x8000, -0x18000, 0);
            DrawShapeTransformed(&c.pane, image.data(), f, x, y, scratch.data(), 2700, 0x10000, 0x10000,
                                 SHAPE_REUSE_SCRATCH);
        }
        c.Check();
        ShapeBox box;
        GetShapeInkBounds(image.data(), f, 5, 5, f & 3, &box);
        uint8_t palette[768];
        ApplyShapeColours(image.data(), f, palette);
        std::vector<ShapeColour> colours(static_cast<size_t>(GetShapeColourList(image.data(), f, nullptr)));
        GetShapeColourList(image.data(), f, colours.data());
        SetShapeColourList(image.data(), f, colours.data());
        TranslateShapeFrame(image.data(), f);
        // A translated image is still a good file.
        if (GetShapeCount(image.data(), int32_t(image.size())) != count) Fail("translation damaged the sheet");
    }
    const uint8_t zero[256] = {};
    SetShapeTranslation(zero);
}

inline void RunFont(const std::vector<uint8_t>& body) {
    if (!CheckFontImage(body.data(), int32_t(body.size()))) return;
    const uint8_t* before = gCurrentFont;
    SelectFont(body.data());
    std::string all;
    for (int ch = 1; ch < 256; ++ch) all += char(ch);
    Canvas c;
    DrawText(c, all.c_str());
    DrawText(c, "A line\nand a longer line that wraps in the pane |");
    for (int ch = 0; ch < 256; ++ch) DrawGlyph(&c.pane, ch % 40 - 10, ch % 37 - 5, body.data(), uint8_t(ch), nullptr);
    c.Check();
    SelectFont(before);
}

inline void RunPalette(const std::vector<uint8_t>& body) {
    DdPaletteEntry p[256];
    if (!DecodePaletteFile(body.data(), int32_t(body.size()), p)) return;
    if (EncodePaletteFile(p) != body) Fail("a palette does not write back as read");
}

inline void RunText(const std::vector<uint8_t>& body) {
    std::vector<char*> slots(kTextSlots, nullptr);
    int count = -1;
    const bool ok = ParseTextInto(slots.data(), kTextSlots, body.data(), int32_t(body.size()), &count);
    if (count < 0 || count > kTextSlots) Fail("a text count out of range");
    const uint8_t* before = gCurrentFont;
    SelectFont(PlainFont().data());
    Canvas c;
    for (int i = 0; i < count; ++i) {
        const char* s = slots[size_t(i)];
        if (!s || !*s || std::strlen(s) > 255) Fail("a stored text that is missing, empty or too long");
        for (const char* q = s; *q; ++q)
            if (!IsTextChar(uint8_t(*q))) Fail("a stored text with a byte that is not text");
        // The first strings are enough to drive the drawing; a thousand would only slow each input down.
        if (ok && i < 32) DrawText(c, s);
    }
    c.Check();
    SelectFont(before);
    for (char* s : slots) std::free(s);
}

inline void RunOne(const uint8_t* data, size_t size) {
    if (size < 1) return;
    const std::vector<uint8_t> body(data + 1, data + size);
    switch (data[0] % 4) {
        case SHEET: RunSheet(body); break;
        case FONT: RunFont(body); break;
        case PALETTE: RunPalette(body); break;
        default: RunText(body); break;
    }
}

}  // namespace startfuzz
