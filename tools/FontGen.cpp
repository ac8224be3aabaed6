// Data-set step: the three fonts, rendered at build time from DejaVu Sans Bold with Windows-1252 letters.
#include "FontGen.h"

#include <cstdio>
#include <algorithm>
#include <cctype>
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

// Tried in order, and the first face that opens is used for every glyph, so the regular weight
// only stands in when the bold file is absent.
const char* kFacePaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

#ifdef VK_HAVE_FREETYPE
constexpr int kBaseline = 6;  // rows 0..6 stand on the baseline, row 7 takes descenders

// One glyph of the face at a pixel size, placed on the baseline of the 8-row cell.
FontGlyph RenderGlyph(FT_Face face, uint32_t code, int size, int cut) {
    // In the pixel buffer 0 is ink and 1 is blank, row by row, width * kGameFontHeight bytes.
    FontGlyph g;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    // FreeType returns nonzero on error. The character then becomes a blank cell four pixels wide,
    // so one bad glyph does not stop the font.
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) {
        g.width = 4;
        g.pixels.assign(size_t(g.width) * kGameFontHeight, 1);
        return g;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // A glyph that reaches left of its origin is shifted right to column 0 instead of losing its
    // first columns.
    const int left = slot->bitmap_left < 0 ? 0 : slot->bitmap_left;
    // The advance is in 1/64 pixel, so 448 means 7 pixels. Ink may reach past it: with left 1 and
    // a bitmap 7 wide the cell grows to 8.
    int width = std::max(int(slot->advance.x >> 6), left + int(bm.width));
    if (code == ' ') width = 3;
    if (width < 1) width = 1;
    g.width = width;
    g.pixels.assign(size_t(width) * kGameFontHeight, 1);
    for (unsigned row = 0; row < bm.rows; ++row) {
        // bitmap_top counts rows up from the baseline. With a top of 6, row 0 lands on y = 1 and
        // row 5 on y = 6; rows that fall outside the cell are dropped.
        const int y = kBaseline - slot->bitmap_top + int(row) + 1;
        if (y < 0 || y >= kGameFontHeight) continue;
        for (unsigned col = 0; col < bm.width; ++col) {
            // Grey coverage cut at under half: crisper strokes at this size than the monochrome hinter gives.
            const bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO
                                 ? (bm.buffer[row * bm.pitch + col / 8] & (0x80 >> (col % 8))) != 0
                                 : bm.buffer[row * bm.pitch + col] > cut;
            const int x = left + int(col);
            if (ink && x < width) g.pixels[size_t(y) * width + x] = 0;
        }
    }
    return g;
}

// Accented letters are a base letter and a hand-set mark in the two top rows, which stay legible at this size:
// capitals are drawn one size smaller to make room.
enum Mark { NONE, ACUTE, GRAVE, CIRCUMFLEX, TILDE, DIAERESIS, RING, CARON };
// The code is the Windows-1252 byte, the base a Unicode code point. Accented i uses 0x131, the
// dotless i, so that no dot competes with the mark.
struct Composed {
    uint8_t code;
    uint32_t base;
    Mark mark;
};
const Composed kComposed[] = {
    {0xC0, 'A', GRAVE},        {0xC1, 'A', ACUTE},       {0xC2, 'A', CIRCUMFLEX}, {0xC3, 'A', TILDE},
    {0xC4, 'A', DIAERESIS},    {0xC5, 'A', RING},        {0xC8, 'E', GRAVE},      {0xC9, 'E', ACUTE},
    {0xCA, 'E', CIRCUMFLEX},   {0xCB, 'E', DIAERESIS},   {0xCC, 'I', GRAVE},      {0xCD, 'I', ACUTE},
    {0xCE, 'I', CIRCUMFLEX},   {0xCF, 'I', DIAERESIS},   {0xD1, 'N', TILDE},      {0xD2, 'O', GRAVE},
    {0xD3, 'O', ACUTE},        {0xD4, 'O', CIRCUMFLEX},  {0xD5, 'O', TILDE},      {0xD6, 'O', DIAERESIS},
    {0xD9, 'U', GRAVE},        {0xDA, 'U', ACUTE},       {0xDB, 'U', CIRCUMFLEX}, {0xDC, 'U', DIAERESIS},
    {0xDD, 'Y', ACUTE},        {0x8A, 'S', CARON},       {0x8E, 'Z', CARON},      {0x9F, 'Y', DIAERESIS},
    {0xE0, 'a', GRAVE},        {0xE1, 'a', ACUTE},       {0xE2, 'a', CIRCUMFLEX}, {0xE3, 'a', TILDE},
    {0xE4, 'a', DIAERESIS},    {0xE5, 'a', RING},        {0xE8, 'e', GRAVE},      {0xE9, 'e', ACUTE},
    {0xEA, 'e', CIRCUMFLEX},   {0xEB, 'e', DIAERESIS},   {0xEC, 0x131, GRAVE},    {0xED, 0x131, ACUTE},
    {0xEE, 0x131, CIRCUMFLEX}, {0xEF, 0x131, DIAERESIS}, {0xF1, 'n', TILDE},      {0xF2, 'o', GRAVE},
    {0xF3, 'o', ACUTE},        {0xF4, 'o', CIRCUMFLEX},  {0xF5, 'o', TILDE},      {0xF6, 'o', DIAERESIS},
    {0xF9, 'u', GRAVE},        {0xFA, 'u', ACUTE},       {0xFB, 'u', CIRCUMFLEX}, {0xFC, 'u', DIAERESIS},
    {0xFD, 'y', ACUTE},        {0xFF, 'y', DIAERESIS},   {0x9A, 's', CARON},      {0x9E, 'z', CARON},
};

FontGlyph ComposeGlyph(FT_Face face, const Composed& k) {
    // Small letters drop to four rows (3..6) under a two-row mark; capitals keep five rows (2..6) under a one-row mark.
    const bool capital = k.base < 0x80 && std::isupper(int(k.base));
    // Size 7 here against 8 for plain glyphs. The ink extent is measured before the top rows are
    // cleared, so it covers the whole letter.
    FontGlyph g = RenderGlyph(face, k.base, 7, 110);
    int inkLeft = g.width, inkRight = -1;
    for (int y = 0; y < kGameFontHeight; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.pixels[size_t(y) * g.width + x] == 0)
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
    // A blank base has no extent to centre a mark on, so it is returned unmarked.
    if (inkRight < 0) return g;
    const int clearRows = capital ? 2 : 3;
    // Clears the mark's rows plus one blank row between mark and letter: row 1 for capitals, row 2
    // for small letters.
    std::fill(g.pixels.begin(), g.pixels.begin() + clearRows * g.width, uint8_t(1));
    // Rounds down, so ink in columns 0..5 gives c = 2 and the true middle lies between c and c +
    // 1. That is why symmetric marks run from c - 1 to c + 2.
    const int c = (inkLeft + inkRight) / 2;
    // Only x is clipped, so y must be a valid row. The cell is never widened: mark pixels beyond
    // its edge are lost.
    auto put = [&](int x, int y) {
        if (x >= 0 && x < g.width) g.pixels[size_t(y) * g.width + x] = 0;
    };
    if (capital) {
        switch (k.mark) {
            case ACUTE: put(c + 1, 0), put(c + 2, 0); break;
            case GRAVE: put(c - 1, 0), put(c, 0); break;
            // One row cannot tell these three apart, so they share a four-pixel bar.
            case CIRCUMFLEX:
            case CARON:
            case TILDE: put(c - 1, 0), put(c, 0), put(c + 1, 0), put(c + 2, 0); break;
            case DIAERESIS: put(inkLeft, 0), put(inkRight, 0); break;
            case RING: put(c, 0), put(c + 1, 0); break;
            case NONE: break;
        }
        return g;
    }
    switch (k.mark) {
        case ACUTE: put(c + 1, 0), put(c + 2, 0), put(c, 1); break;
        case GRAVE: put(c - 1, 0), put(c, 0), put(c + 1, 1); break;
        // With c = 2 this inks columns 2 and 3 above 1 and 4, a peak; the caron below is the same
        // shape upside down.
        case CIRCUMFLEX: put(c, 0), put(c + 1, 0), put(c - 1, 1), put(c + 2, 1); break;
        case CARON: put(c - 1, 0), put(c + 2, 0), put(c, 1), put(c + 1, 1); break;
        case TILDE: put(c, 0), put(c + 1, 0), put(c + 3, 0), put(c - 1, 1), put(c + 2, 1); break;
        case DIAERESIS: put(inkLeft, 1), put(inkRight, 1), put(inkLeft, 0), put(inkRight, 0); break;
        case RING: put(c, 0), put(c + 1, 0), put(c, 1), put(c + 1, 1); break;
        case NONE: break;
    }
    return g;
}
#endif

// Builds one glyph for each byte value, indexed by that byte, and encodes them. An empty result
// means failure.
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
    std::vector<FontGlyph> glyphs(256);
    for (int c = 0; c < 256; ++c) {
        FontGlyph& g = glyphs[c];
        uint32_t code = c;
        if (c < 0x20 || c == 0x7F)
            code = 0;
        else if (c >= 0x80 && c < 0xA0)
            code = kHigh1252[c - 0x80];
        // The no-break space borrows the space glyph and so gets its width of 3.
        if (c == 0xA0) code = ' ';
        if (code == 0) {
            // Bytes the code page leaves undefined, such as 0x81, still get a blank cell of width
            // 4.
            g.width = c < 0x20 || c == 0x7F ? 0 : 4;  // control codes take no room
            g.pixels.assign(size_t(g.width) * kGameFontHeight, 1);
            continue;
        }
        const Composed* composed = nullptr;
        for (const Composed& k : kComposed)
            if (k.code == c) composed = &k;
        // A composed letter ignores the code worked out above and uses its table entry. Accented
        // letters outside the table, such as 0xC7, are rendered whole from the face.
        g = composed ? ComposeGlyph(face, *composed) : RenderGlyph(face, code, 8, 110);
    }
    // The glyphs own their pixels, so the face can go before encoding; it must be released before
    // its library.
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return EncodeFontFile(kGameFontHeight, glyphs);
#else
    std::fprintf(stderr, "fonts: built without FreeType (install libfreetype-dev)\n");
    return {};
#endif
}

bool BuildFonts(BuildContext& context) {
    const std::vector<uint8_t>& font = GameFontImage();
    // Checked before the archive is touched, so a failed render adds no font entries.
    if (font.empty() || !CheckFontImage(font.data(), int32_t(font.size()))) return false;
    for (const char* name : {"fontvk.dat", "fontgrm.dat", "fontfra.dat"}) context.archive[name] = font;
    return true;
}
}  // namespace

// Rendered on the first call and kept until the program ends, so callers may hold the reference.
// An empty result is kept too: a failed render is not tried again.
const std::vector<uint8_t>& GameFontImage() {
    static const std::vector<uint8_t> image = Render();
    return image;
}

VK_BUILD_STEP(fonts, 110, BuildFonts);
