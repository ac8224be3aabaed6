// Data-set step: the three fonts, rendered at build time from DejaVu Sans Bold with Windows-1252 letters.
#include "FontGen.h"

#include <cstdio>
#include <algorithm>
#include <string>

#include "Build.h"
#include "shell/Font.h"

#ifdef VK_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include "platform/Banned.h"

namespace {
// Unicode of the Windows-1252 bytes 0x80..0x9F (0 where the code page has none).
const uint16_t kHigh1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

const char* kFacePaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

std::vector<uint8_t> Render() {
#ifdef VK_HAVE_FREETYPE
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return {};
    FT_Face face = nullptr;
    for (const char* path : kFacePaths)
        if (!FT_New_Face(lib, path, 0, &face)) break;
    if (!face) {
        std::fprintf(stderr, "fonts: no DejaVu face found (install fonts-dejavu-core)\n");
        FT_Done_FreeType(lib);
        return {};
    }
    FT_Set_Pixel_Sizes(face, 0, 8);
    const int height = kGameFontHeight, baseline = 6;  // rows 0..6 above and on the baseline, 7 below
    std::vector<FontGlyph> glyphs(256);
    for (int c = 0; c < 256; ++c) {
        FontGlyph& g = glyphs[c];
        uint32_t code = c;
        if (c < 0x20 || c == 0x7F) code = 0;
        else if (c >= 0x80 && c < 0xA0) code = kHigh1252[c - 0x80];
        if (c == 0xA0) code = ' ';
        if (code == 0) {
            g.width = c < 0x20 || c == 0x7F ? 0 : 4;  // control codes take no room
            g.pixels.assign(size_t(g.width) * height, 1);
            continue;
        }
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) {
            g.width = 4;
            g.pixels.assign(size_t(g.width) * height, 1);
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        int advance = int(slot->advance.x >> 6);
        const int left = slot->bitmap_left < 0 ? 0 : slot->bitmap_left;
        int width = std::max(advance, left + int(bm.width));
        if (code == ' ') width = 3;
        if (width < 1) width = 1;
        g.width = width;
        g.pixels.assign(size_t(width) * height, 1);
        for (unsigned row = 0; row < bm.rows; ++row) {
            const int y = baseline - slot->bitmap_top + int(row) + 1;
            if (y < 0 || y >= height) continue;
            for (unsigned col = 0; col < bm.width; ++col) {
                // Grey coverage cut at under half: crisper strokes at this size than the monochrome hinter gives.
                const bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (bm.buffer[row * bm.pitch + col / 8] & (0x80 >> (col % 8))) != 0
                                                                     : bm.buffer[row * bm.pitch + col] > 110;
                if (ink) {
                    const int x = left + int(col);
                    if (x < width) g.pixels[size_t(y) * width + x] = 0;
                }
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return EncodeFontFile(height, glyphs);
#else
    std::fprintf(stderr, "fonts: built without FreeType (install libfreetype-dev)\n");
    return {};
#endif
}

bool BuildFonts(BuildContext& context) {
    const std::vector<uint8_t>& font = GameFontImage();
    if (font.empty() || !CheckFontImage(font.data(), int32_t(font.size()))) return false;
    for (const char* name : {"fontvk.dat", "fontgrm.dat", "fontfra.dat"}) context.archive[name] = font;
    return true;
}
}  // namespace

const std::vector<uint8_t>& GameFontImage() {
    static const std::vector<uint8_t> image = Render();
    return image;
}

VK_BUILD_STEP(fonts, 110, BuildFonts);
