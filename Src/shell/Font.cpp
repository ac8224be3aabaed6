// Fonts and text: loading, measuring, line and word-wrapped drawing, the text-box table, the caret and hover help.
#include "shell/Font.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/Clock.h"
#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "shell/Fastfile.h"
#include "shell/Gamefile.h"
#include "shell/Init.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

// Turns strings into glyphs on a raster pane, from a font image in the archive up to boxed,
// wrapped and caret-bearing text. LoadFont validates the image before SelectFont makes it current,
// and measuring and drawing both work from that current font. The formatted print calls share
// gTextBuffer and gTextColourMap, so they hold DrawLock from formatting to the last glyph. Boxed
// text takes its place and style from gTextBoxes, repaints the picture behind it, then draws a
// shadow copy and the front copy.
uint8_t gFullScreenMap = 0;

// Owned here and released with std::free by FreeFont.
uint8_t* gLoadedFont = nullptr;
// Borrowed: it may be the loaded font or one a caller passed to SelectFont, so it is not freed
// through this pointer.
const uint8_t* gCurrentFont = nullptr;
// Translates glyph pixel values to colours. Entry 0 is the ink that SetTextColour changes;
// LoadFont sets the whole map to 255 first.
uint8_t gTextColourMap[256];
uint8_t gTextColour = 255;
// Overwritten by each formatted print call, so its text is good only while the caller keeps
// DrawLock.
char gTextBuffer[1504];
RasterPane gTextPane;
HelpText gHelpTexts[10];

namespace {
// Caps both sides of a glyph, so a checked width * height is at most 64 * 64 = 4096.
constexpr uint32_t kMaxGlyphSide = 64;

// Glyph records have arbitrary lengths, so their width fields can lie at odd addresses; memcpy
// reads them without an alignment requirement.
uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// With no font selected, height and width are 0, so measuring works without a null test in each
// caller.
int FontHeight() { return gCurrentFont ? GetGlyphHeight(gCurrentFont) : 0; }
int CharWidth(uint8_t c) { return gCurrentFont ? GetGlyphWidth(gCurrentFont, c) : 0; }
}  // namespace

// Checks all 256 characters up front. The image has its height at byte 8 and a table of offsets at
// byte 16; each offset leads to a 4-byte width followed by width * height pixels.
bool CheckFontImage(const uint8_t* data, int32_t size) {
    if (!data || size < int32_t(sizeof(FontHeader))) return false;
    const uint32_t height = U32(data + 8);
    if (height == 0 || height > kMaxGlyphSide) return false;
    for (int c = 0; c < 256; ++c) {
        const uint32_t at = U32(data + 16 + 4 * c);
        // The subtraction cannot wrap because size is at least the header's. It leaves room for
        // the width field itself: in a 2000-byte image the last usable offset is 1996.
        if (at < sizeof(FontHeader) || at > uint32_t(size) - 4) return false;
        const uint32_t width = U32(data + at);
        // The width is tested first, so the product cannot overflow. A glyph 8 wide in a font 10
        // high needs 80 bytes after its width field.
        if (width > kMaxGlyphSide || width * height > uint32_t(size) - at - 4) return false;
    }
    return true;
}

// Builds the layout CheckFontImage reads. Characters with the same width and pixels share one
// record, so all those beyond the end of glyphs point to a single 4-byte record of width 0.
std::vector<uint8_t> EncodeFontFile(int32_t height, const std::vector<FontGlyph>& glyphs) {
    std::vector<uint8_t> out(sizeof(FontHeader), 0);
    std::memcpy(out.data() + 8, &height, 4);
    std::map<std::vector<uint8_t>, uint32_t> seen;
    for (int c = 0; c < 256; ++c) {
        std::vector<uint8_t> bytes(4);
        const FontGlyph empty{0, {}};
        const FontGlyph& g = c < int(glyphs.size()) ? glyphs[c] : empty;
        std::memcpy(bytes.data(), &g.width, 4);
        bytes.insert(bytes.end(), g.pixels.begin(), g.pixels.end());
        // Brings the pixels to exactly width * height: missing ones become 1, which is not the ink
        // index 0, and surplus ones are cut.
        bytes.resize(4 + size_t(g.width) * size_t(height), 1);
        uint32_t at;
        // The key includes the width, so a 2-wide and a 4-wide glyph are not merged even when
        // their pixel bytes agree.
        auto it = seen.find(bytes);
        if (it != seen.end()) {
            at = it->second;
        } else {
            at = uint32_t(out.size());
            out.insert(out.end(), bytes.begin(), bytes.end());
            seen.emplace(bytes, at);
        }
        std::memcpy(out.data() + 16 + 4 * c, &at, 4);
    }
    return out;
}

bool LoadFont() {
    std::memset(gTextColourMap, 255, sizeof gTextColourMap);
    // Languages other than 9 and 12 use fontgrm.dat.
    const char* name = gLanguage == 9 ? "fontvk.dat" : gLanguage == 12 ? "fontfra.dat" : "fontgrm.dat";
    int32_t size = 0;
    uint8_t* data = LoadArchiveMember(name, &size, nullptr);
    if (!data) {
        DebugLog("LoadFont : could not read %s \n", name);
        return false;
    }
    if (!CheckFontImage(data, size)) {
        DebugLog("LoadFont : %s is damaged \n", name);
        std::free(data);
        return false;
    }
    // Reached only with a validated replacement in hand, so a failed load does not release the
    // previous font.
    FreeFont();
    gLoadedFont = data;
    gTextColour = 255;  // the map was just cleared: make SelectFont set the ink again
    SelectFont(gLoadedFont);
    return true;
}

void FreeFont() {
    // Compared before the free, while gLoadedFont still identifies the block. A font selected from
    // elsewhere stays current.
    if (gCurrentFont == gLoadedFont) gCurrentFont = nullptr;
    std::free(gLoadedFont);
    gLoadedFont = nullptr;
}

// Keeps the pointer without copying, so the font must outlive its selection. The ink goes back to
// 227, and a caller wanting another colour sets it afterwards.
void SelectFont(const uint8_t* font) {
    gCurrentFont = font;
    SetTextColour(227);
}

void SetTextColour(uint8_t colour) {
    // This shortcut relies on gTextColour matching entry 0 of the map. Code that resets the map
    // must reset gTextColour as well, or the new ink is not written.
    if (colour == gTextColour) return;
    gTextColour = colour;
    gTextColourMap[0] = colour;
}

// Adds up every byte, control characters included, and does not split at newlines; GetTextExtent
// is the one that measures several lines.
int GetTextWidth(const char* text) {
    if (!text) return 0;
    int width = 0;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) width += CharWidth(*p);
    return width;
}

// Gives the widest line and 10 pixels per line, whatever the font's height. "ab\ncd" has height
// 20, and so has "ab\n", because a trailing newline opens another line. Null or empty text gives 0
// by 0.
void GetTextExtent(const char* text, int* width, int* height) {
    int widest = 0, line = 0, lines = 0;
    if (text && *text) {
        lines = 1;
        for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
            if (*p == '\n') {
                ++lines;
                line = 0;
            } else if (IsTextChar(*p)) {
                line += CharWidth(*p);
                if (line > widest) widest = line;
            }
        }
    }
    *width = widest;
    *height = lines * 10;
}

namespace {
// Drawing on the back buffer needs its lock; without one (no display) its memory may be gone, so nothing is drawn.
struct BackBufferLock {
    // A pane on another window needs no lock, which is why ok starts true and held false.
    bool held = false, ok = true;
    explicit BackBufferLock(const RasterPane* pane) {
        if (!pane || pane->window != &gMainBufferWindow) return;
        // Sampled before the call, since locking may change the flag. When PrintTextAt already
        // holds the buffer, the nested lock in DrawTextLines sees this and leaves the unlocking to
        // the outer one.
        const bool already = gMainBufferLocked;
        ok = LockMainBuffer();
        held = ok && !already;  // a caller's lock stays with the caller
    }
    ~BackBufferLock() {
        if (held) UnlockMainBuffer();
    }
};
}  // namespace

// Draws without wrapping and returns the number of newlines, not of lines: "a\nb" gives 1. Text
// that cannot be drawn gives 0.
int DrawTextLines(int x, int y, const uint8_t* colourMap, const char* text, const RasterPane* pane) {
    if (!text || !*text || !gCurrentFont) return 0;
    // Declared before the buffer lock so that it is destroyed after it: the back buffer is
    // released while DrawLock is still held.
    DrawLockGuard guard(DrawLock());
    BackBufferLock lock(pane);
    if (!lock.ok) return 0;
    int breaks = 0, penX = x, penY = y;
    for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
        if (*p >= 0x20) {
            DrawGlyph(pane, penX, penY, gCurrentFont, *p, colourMap);
        } else if (*p == '\n') {
            penX = x;
            penY += FontHeight() + 2;
            ++breaks;
        }
        // Applies to control characters too, so a font that gives the newline a width shifts the
        // start of the next line by it.
        penX += CharWidth(*p);
    }
    return breaks;
}

namespace {
// Word wrap shared by drawing and counting; returns the last line index reached.
int WrapText(int firstLine, const uint8_t* colourMap, const char* text, const RasterPane* pane, bool caret, bool draw) {
    if (!text || !pane || !gCurrentFont) return 0;
    // Pane corners are inclusive, hence the + 1: x from 38 to 313 is 276 pixels wide.
    const int W = pane->x1 - pane->x0 + 1, H = pane->y1 - pane->y0 + 1;
    const int fh = FontHeight(), L = fh + 2;
    // The line index i runs over the whole text, while x and y are the pen within the pane; y
    // grows only for lines from firstLine on, so the first one shown sits at the top.
    int i = 0, x = 0, y = 0;
    size_t k = 0;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(text);
    size_t j = 0;
    for (; s[j]; ++j) {
        const uint8_t ch = s[j];
        // Measures each word once, on its first character, with k marking its end. In "ab cd" the
        // word at 0 sets k to 2, so 1 is passed over, and the next measurement is at 3.
        if (j >= k && ch != ' ') {
            int word = 0;
            k = j;
            while (s[k] && IsTextChar(s[k]) && s[k] != ' ') word += CharWidth(s[k++]);
            // A word wider than the pane at the start of a line stays there: wrapping it would leave an empty
            // line above it, and in a one-line box show nothing at all.
            if (x + word > W && x > 0) {
                if (i >= firstLine) {
                    // Only drawing stops at the bottom of the pane. With height 24 and an 8-high
                    // font, lines start at 0 and 10; one at 20 would need 28, so the index of the
                    // second line is returned. Counting carries on to the end of the text.
                    y += L;
                    if (draw && fh + y > H) return i;
                }
                ++i;
                x = 0;
            }
        }
        if (IsTextChar(ch)) {
            if (draw && i >= firstLine) DrawGlyph(pane, x, y, gCurrentFont, ch, colourMap);
        } else if (ch == '\n') {
            if (i >= firstLine) y += L;
            ++i;
            x = 0;
        }
        x += CharWidth(ch);
    }
    // The caret acts as one more character after the text and moves to a new line by itself when
    // the last one has no room.
    if (caret) {
        if (x + CharWidth('|') > W) {
            if (i >= firstLine) {
                // Tested before y moves, so this is the same bottom limit as for words, with the
                // step L still to be added.
                if (draw && L + y + fh > H) return i;
                y += L;
            }
            ++i;
            x = 0;
        }
        if (draw && i >= firstLine) DrawGlyph(pane, x, y, gCurrentFont, '|', colourMap);
    }
    return i;
}

// The caller must hold DrawLock until it has finished with the buffer. Output beyond 1503
// characters is cut.
void FormatInto(const char* format, va_list args) { std::vsnprintf(gTextBuffer, sizeof gTextBuffer, format, args); }

}  // namespace

int DrawWrappedText(int firstLine, const uint8_t* colourMap, const char* text, const RasterPane* pane, bool caret) {
    DrawLockGuard guard(DrawLock());
    BackBufferLock lock(pane);
    if (!lock.ok) return 0;
    return WrapText(firstLine, colourMap, text, pane, caret, true);
}

// Turns the last line index into a count. Nothing is drawn, so no colour map is needed and the
// pane's height sets no limit; scrolling callers can get more lines than fit.
int CountWrappedLines(const char* text, const RasterPane* pane) {
    if (!text || !*text) return 0;
    return WrapText(0, nullptr, text, pane, false, false) + 1;
}

void PrintTextAt(int x, int y, const RasterPane* pane, const char* format, ...) {
    if (!format) {
        DebugLog("null string at %d,%d \n", x, y);
        return;
    }
    // DrawTextLines takes the same lock again below, so DrawLock has to be one that its holder can
    // re-enter.
    DrawLockGuard guard(DrawLock());
    va_list args;
    va_start(args, format);
    FormatInto(format, args);
    va_end(args);
    BackBufferLock lock(pane);
    if (!lock.ok) return;
    DrawTextLines(x, y, gTextColourMap, gTextBuffer, pane);
}

void PrintTextCentred(int x0, int y0, int x1, int y1, const RasterPane* pane, const char* format, ...) {
    if (!format) return;
    DrawLockGuard guard(DrawLock());
    va_list args;
    va_start(args, format);
    FormatInto(format, args);
    va_end(args);
    int w, h;
    // Measured after formatting, because the centring needs the final text. Between x0 = 100 and
    // x1 = 200, text 30 wide starts at 100 + 50 - 15 = 135.
    GetTextExtent(gTextBuffer, &w, &h);
    BackBufferLock lock(pane);
    if (!lock.ok) return;
    DrawTextLines(x0 + (x1 - x0) / 2 - w / 2, y0 + (y1 - y0) / 2 - h / 2, gTextColourMap, gTextBuffer, pane);
}

void FillScreenRect(int x0, int y0, int x1, int y1, uint8_t colour) {
    DrawLockGuard guard(DrawLock());
    if (!LockMainBuffer()) return;
    RasterPane pane{&gMainBufferWindow, x0, y0, x1, y1};
    WipePane(&pane, colour);
    UnlockMainBuffer();
    // Marked only once the fill has been made; a failed lock returns earlier and leaves the dirty
    // list as it was.
    AddDirtyRect(x0, y0, x1, y1);
}

// The boxes of each screen; rows a screen has not placed yet stay disabled (negative corners).
TextBox gTextBoxes[kTextBoxCount];

namespace {
// Fills gTextBoxes during static initialisation, after the array because it is defined later in
// the same source. Static constructors elsewhere cannot count on the rows being there.
struct TextBoxTableInit {
    TextBoxTableInit() {
        struct Range {
            int first, last, background, group;
        };
        // First and last are inclusive, and together the ranges cover boxes 1 to 294 without a
        // gap. The group number picks the sheet in GetTextBoxBackground.
        const Range ranges[] = {{1, 8, 0, 1},        {9, 56, 92, 2},      {57, 83, 147, 3},    {84, 128, 165, 4},
                                {129, 156, 198, 5},  {157, 172, 223, 6},  {173, 180, 234, 7},  {181, 184, 185, 9},
                                {185, 193, 241, 8},  {194, 220, 260, 10}, {221, 230, 233, 11}, {231, 246, 289, 12},
                                {247, 251, 291, 14}, {252, 294, 293, 15}};
        // Has to run before the single rows below, since it overwrites whole rows. The corners of
        // -1 make PrintTextBox ignore a box until it is placed.
        for (const Range& r : ranges)
            for (int b = r.first; b <= r.last; ++b)
                gTextBoxes[b] = TextBox{-1, -1, -1, -1, int16_t(r.background), uint8_t(r.group), TEXT_CENTRE};
        // The scratch row, which LoadScratchTextBox replaces with a copy of another box.
        gTextBoxes[0] = TextBox{0, 0, 0, 0, 0, 0, TEXT_LEFT};
        gTextBoxes[1] = TextBox{86, 11, 241, 18, 0, 1, TEXT_LEFT};
        gTextBoxes[2] = TextBox{86, 11, 552, 18, 0, 1, TEXT_CENTRE};
        gTextBoxes[3] = TextBox{410, 11, 552, 18, 0, 1, TEXT_RIGHT};
        gTextBoxes[4] = TextBox{46, 457, 228, 464, 3, 1, TEXT_CENTRE};
        gTextBoxes[5] = TextBox{228, 457, 410, 464, 3, 1, TEXT_CENTRE};
        gTextBoxes[6] = TextBox{410, 457, 600, 464, 3, 1, TEXT_CENTRE};
        gTextBoxes[7] = TextBox{118, 360, 534, 383, 7, 1, TEXT_LEFT};
        gTextBoxes[8] = TextBox{560, 11, 600, 18, 0, 1, TEXT_RIGHT};
        // The purchase screen: help and caption, prestige, cost, the chosen equipment's name and price on the
        // picture box, and each statistic's value under its icon (record = box + 1).
        gTextBoxes[9] = TextBox{60, 12, 470, 21, 92, 2, TEXT_CENTRE};
        gTextBoxes[17] = TextBox{484, 12, 560, 21, 92, 2, TEXT_LEFT};
        gTextBoxes[18] = TextBox{561, 12, 628, 21, 92, 2, TEXT_RIGHT};
        gTextBoxes[19] = TextBox{176, 300, 272, 309, 92, 2, TEXT_CENTRE};
        gTextBoxes[25] = TextBox{322, 87, 417, 95, 93, 2, TEXT_LEFT};
        gTextBoxes[26] = TextBox{418, 87, 467, 95, 93, 2, TEXT_RIGHT};
        for (int box = 28; box <= 41; ++box) {
            // Records sit four to a row. Box 28 gives k = 2, so the icon is at (397, 103) and its
            // value box spans (394, 132) to (425, 140); box 41 gives k = 15, the fourth column of
            // the fourth row.
            const int k = box + 1 - 27;
            const int16_t x = int16_t(315 + 41 * (k % 4)), y = int16_t(103 + 48 * (k / 4));
            gTextBoxes[box] =
                TextBox{int16_t(x - 3), int16_t(y + 29), int16_t(x + 28), int16_t(y + 37), 92, 2, TEXT_CENTRE};
        }
        gTextBoxes[42] = TextBox{315, 432, 479, 440, 92, 2, TEXT_CENTRE};
        for (int box = 44; box <= 49; ++box) {
            // The same grid with its own origin: box 44 gives k = 2 at (397, 336), box 49 gives k
            // = 7 at (438, 384).
            const int k = box + 1 - 43;
            const int16_t x = int16_t(315 + 41 * (k % 4)), y = int16_t(336 + 48 * (k / 4));
            gTextBoxes[box] =
                TextBox{int16_t(x - 3), int16_t(y + 29), int16_t(x + 28), int16_t(y + 37), 92, 2, TEXT_CENTRE};
        }
        // The dossier: title on the desk, the grade tally under the photo, the two headings of the right page and
        // the counts in the wells of the kill (upper) and loss (lower) category boxes.
        gTextBoxes[57] = TextBox{5, 5, 635, 15, 147, 3, TEXT_CENTRE};
        // Labels take boxes 58 to 61 and their values 62 to 65, with tops at 242, 258, 274 and
        // 290.
        for (int g = 0; g < 4; ++g) {
            const int16_t top = int16_t(242 + 16 * g);
            gTextBoxes[58 + g] = TextBox{26, top, 134, int16_t(top + 7), 147, 3, TEXT_LEFT};
            gTextBoxes[62 + g] = TextBox{142, top, 168, int16_t(top + 7), 147, 3, TEXT_RIGHT};
        }
        gTextBoxes[66] = TextBox{192, 35, 618, 42, 147, 3, TEXT_CENTRE};
        gTextBoxes[67] = TextBox{192, 355, 618, 362, 147, 3, TEXT_CENTRE};
        // Column k pairs box 68 + k in the upper row with 76 + k in the lower one, 46 pixels apart
        // across.
        for (int k = 0; k < 8; ++k) {
            const int16_t x = int16_t(232 + 46 * k);
            gTextBoxes[68 + k] = TextBox{int16_t(x + 4), 400, int16_t(x + 32), 407, 147, 3, TEXT_CENTRE};
            gTextBoxes[76 + k] = TextBox{int16_t(x + 4), 446, int16_t(x + 32), 453, 147, 3, TEXT_CENTRE};
        }
        // The army roster: help line, prestige, the picked unit's names and the values under its statistic icons.
        gTextBoxes[129] = TextBox{32, 455, 584, 462, 198, 5, TEXT_LEFT};
        gTextBoxes[130] = TextBox{12, 9, 627, 16, 198, 5, TEXT_CENTRE};
        gTextBoxes[131] = TextBox{24, 137, 255, 144, 198, 5, TEXT_CENTRE};
        gTextBoxes[132] = TextBox{24, 150, 255, 157, 198, 5, TEXT_CENTRE};
        {
            // Icon corners in box order, starting at box 133. The first, (80, 189), gives a value
            // box from (78, 216) to (106, 223).
            const int16_t stat[14][2] = {{80, 189},  {185, 189}, {80, 229},  {115, 229}, {150, 229},
                                         {185, 229}, {80, 268},  {115, 268}, {150, 268}, {185, 268},
                                         {80, 307},  {115, 307}, {150, 307}, {185, 307}};
            for (int k = 0; k < 14; ++k) {
                const int x = stat[k][0], y = stat[k][1];
                gTextBoxes[133 + k] =
                    TextBox{int16_t(x - 2), int16_t(y + 27), int16_t(x + 26), int16_t(y + 34), 198, 5, TEXT_CENTRE};
            }
        }
        gTextBoxes[169] = TextBox{38, 63, 313, 214, 223, 6, TEXT_WRAP};
        gTextBoxes[170] = TextBox{412, 264, 451, 271, 223, 6, TEXT_CENTRE};
        gTextBoxes[171] = TextBox{412, 315, 451, 322, 223, 6, TEXT_CENTRE};
        gTextBoxes[172] = TextBox{24, 462, 560, 469, 223, 6, TEXT_LEFT};
        // The campaign selection: the rows' titles (a routine nothing calls prints them), the income percent on its
        // plate, the description pane and the help line.
        for (int k = 0; k < 5; ++k)
            gTextBoxes[173 + k] = TextBox{69, int16_t(252 + 23 * k), 320, int16_t(259 + 23 * k), 234, 7, TEXT_LEFT};
        // The negative background makes GetTextBoxBackground return null, so this text is printed
        // without repainting a picture first.
        gTextBoxes[178] = TextBox{420, 263, 451, 270, -1, 7, TEXT_LEFT};
        gTextBoxes[179] = TextBox{38, 63, 313, 214, 234, 7, TEXT_WRAP};
        gTextBoxes[180] = TextBox{24, 462, 560, 469, 234, 7, TEXT_LEFT};
        gTextBoxes[185] = TextBox{52, 58, 270, 205, 241, 8, TEXT_WRAP};
        // The save and load screen: its title in the strip at the top, the chosen file's description in its well.
        gTextBoxes[181] = TextBox{153, 67, 483, 75, 185, 9, TEXT_CENTRE};
        gTextBoxes[184] = TextBox{176, 247, 443, 342, 185, 9, TEXT_WRAP};
        // The inspection: help line, names, the values under their icons, awards and kills.
        auto inspect = [](int box, int x0, int y0, int x1, int32_t align) {
            gTextBoxes[box] = TextBox{int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y0 + 8), 165, 4, align};
        };
        auto under = [&](int box, int column, int iconY) {
            // Columns are 39 pixels apart. Box 88 in column 1 with its icon at 119 gets x = 67 and
            // spans (62, 146) to (96, 154).
            const int x = 28 + 39 * column;
            inspect(box, x - 5, iconY + 27, x + 29, TEXT_CENTRE);
        };
        inspect(84, 20, 461, 600, TEXT_CENTRE);
        inspect(85, 68, 80, 218, TEXT_LEFT);
        inspect(86, 68, 92, 224, TEXT_LEFT);
        under(87, 0, 119);
        for (int k = 1; k <= 5; ++k) under(87 + k, k, 119);
        for (int k = 1; k <= 3; ++k) under(93 + k, k, 164);
        for (int k = 0; k < 8; ++k) under(97 + k, k, 221);
        inspect(105, 68, 280, 218, TEXT_LEFT);
        under(106, 0, 341);
        under(107, 1, 341);
        under(108, 2, 341);
        inspect(109, 68, 294, 224, TEXT_LEFT);
        for (int k = 0; k < 4; ++k) under(110 + k, k, 398);
        inspect(114, 444, 183, 632, TEXT_LEFT);
        for (int r = 0; r < 5; ++r) inspect(115 + r, 444, 203 + 15 * r, 520, TEXT_LEFT);
        // Boxes 121 to 128 form two rows of four, at y 358 and 391.
        for (int k = 0; k < 8; ++k) {
            const int x = 444 + 39 * (k % 4), y = k < 4 ? 358 : 391;
            inspect(121 + k, x - 5, y, x + 29, TEXT_CENTRE);
        }
        // The turn panel resting at (40, 303): title, country and turn, date, weather, then the three deadlines'
        // labels and values. Each box takes the text's shadow row; the panel picture restores them.
        gTextBoxes[221] = TextBox{54, 314, 585, 322, 233, 11, TEXT_CENTRE};
        gTextBoxes[222] = TextBox{54, 340, 585, 348, 233, 11, TEXT_CENTRE};
        gTextBoxes[223] = TextBox{92, 373, 280, 381, 233, 11, TEXT_LEFT};
        gTextBoxes[224] = TextBox{92, 411, 280, 419, 233, 11, TEXT_LEFT};
        for (int k = 0; k < 3; ++k) {
            // Label 225 + k and value 228 + k share a top: 368, 392 and 416.
            const int16_t top = int16_t(368 + 24 * k);
            gTextBoxes[225 + k] = TextBox{334, top, 429, int16_t(top + 8), 233, 11, TEXT_LEFT};
            gTextBoxes[228 + k] = TextBox{430, top, 583, int16_t(top + 8), 233, 11, TEXT_RIGHT};
        }
        // The keyboard chart: a key cap and a label per row, left column 252..271, right 272..293 (284 the
        // heading row, 285 left empty), the way back in 294.
        auto chartRow = [](int box, int keyX, int labelX, int row) {
            // Rows are 30 pixels apart, row 0 starting at 68. The key cap takes the given box and
            // its label the next, so callers step by two.
            const int16_t top = int16_t(62 + 30 * row + 6);
            gTextBoxes[box] = TextBox{int16_t(keyX), top, int16_t(keyX + 89), int16_t(top + 8), 293, 15, TEXT_CENTRE};
            gTextBoxes[box + 1] =
                TextBox{int16_t(labelX + 6), top, int16_t(labelX + 161), int16_t(top + 8), 293, 15, TEXT_LEFT};
        };
        for (int row = 0; row < 10; ++row) chartRow(252 + 2 * row, 40, 138, row);
        for (int row = 0; row < 6; ++row) chartRow(272 + 2 * row, 334, 432, row);
        gTextBoxes[284] = TextBox{334, 62 + 30 * 6 + 6, 599, 62 + 30 * 6 + 14, 293, 15, TEXT_CENTRE};
        // Row 6 belongs to the heading, so row 7 takes box 286 with its top at 62 + 210 + 6 = 278.
        for (int row = 7; row < 11; ++row) chartRow(286 + 2 * (row - 7), 334, 432, row);
        gTextBoxes[294] = TextBox{30, 416, 546, 424, 293, 15, TEXT_CENTRE};
        // The hall of fame: its help line beside the way back, then per row the name, the score and the rank.
        gTextBoxes[231] = TextBox{84, 421, 505, 428, 289, 12, TEXT_LEFT};
        // Entry e uses one box from each of three runs of five, starting at 232, 237 and 242.
        for (int e = 0; e < 5; ++e) {
            const int16_t top = int16_t(245 + 34 * e);
            gTextBoxes[232 + e] = TextBox{124, top, 330, int16_t(top + 7), 289, 12, TEXT_LEFT};
            gTextBoxes[237 + e] = TextBox{336, top, 392, int16_t(top + 7), 289, 12, TEXT_RIGHT};
            gTextBoxes[242 + e] = TextBox{408, top, 536, int16_t(top + 7), 289, 12, TEXT_LEFT};
        }
        // The new-equipment panel at (111, 64): its help line along the bottom, each list row's name under it.
        gTextBoxes[247] = TextBox{126, 400, 512, 407, 291, 14, TEXT_LEFT};
        for (int r = 0; r < 4; ++r) {
            const int16_t top = int16_t(139 + 79 * r);
            gTextBoxes[248 + r] = TextBox{316, top, 430, int16_t(top + 7), 291, 14, TEXT_CENTRE};
        }
    }
} gTextBoxTableInit;
}  // namespace

// Finds the picture behind a box and where to draw it relative to the box's corner. Box 4 at (46,
// 457) lies on background 3, placed at (0, 439), so x = -46 and y = -18. On a null return the
// outputs are not written, so callers test the sheet first.
const ShapeSheet* GetTextBoxBackground(int box, int* frame, int* x, int* y) {
    if (box < 0 || box >= kTextBoxCount) return nullptr;
    const TextBox& b = gTextBoxes[box];
    if (b.background < 0) return nullptr;
    struct Group {
        const ShapeSheet* sheet;
        int base, screenX, screenY;  // screenX < 0: at the box
    };
    // Indexed by the box's group, so the order matters. The frame is the box's background minus
    // base: 93 in the purchase group becomes frame 1.
    static const Group groups[16] = {
        {&gMainButtonShapes, 0, -1, -1},  {&gMainButtonShapes, 0, -1, -1},  {&gPurchaseShapes, 92, -1, -1},
        {&gDossierShapes, 147, 0, 0},     {&gInspectShapes, 165, 0, 0},     {&gForcesShapes, 198, 0, 0},
        {&gScenarioShapes, 223, 0, 0},    {&gCampaignShapes, 234, 0, 0},    {&gMultiplayerShapes, 241, 0, 0},
        {&gLoadSaveShapes, 185, 137, 58}, {&gEditScenShapes, 260, 0, 0},    {&gTurnPlateShapes, 185, 137, 58},
        {&gCareerShapes, 289, 0, 0},      {&gStartScreenShapes, 135, 0, 0}, {&gNewEquipShapes, 291, 111, 64},
        {&gHotkeyShapes, 293, 0, 0}};
    const int g = b.group < 16 ? b.group : 0;
    Group use = groups[g];
    int f = b.background - use.base;
    if (g == 0) f = 0;
    if (g == 1) {
        // In game mode 4 with the full-screen map on, the boxes of group 1 have no picture to
        // restore.
        if (gGameMode == 4 && gFullScreenMap) return nullptr;
        // Backgrounds 0, 3 and 7 have fixed places on the screen; any other in this group is drawn
        // at the box's own corner.
        if (b.background == 0)
            use.screenX = 0, use.screenY = 0;
        else if (b.background == 3)
            use.screenX = 0, use.screenY = 439;
        else if (b.background == 7)
            use.screenX = 40, use.screenY = 334;
    } else if (g == 2) {
        if (b.background == 92)
            use.screenX = 0, use.screenY = 0;
        else if (b.background == 93)
            use.screenX = 318, use.screenY = 37;
    } else if (g == 10 && b.background == 263) {
        use.screenX = 272, use.screenY = 199;
    }
    *frame = f;
    *x = use.screenX < 0 ? 0 : use.screenX - b.x1;
    *y = use.screenY < 0 ? 0 : use.screenY - b.y1;
    return use.sheet;
}

namespace {
void DrawBoxBackground(const RasterPane* on, int box) {
    int frame, x, y;
    const ShapeSheet* sheet = GetTextBoxBackground(box, &frame, &x, &y);
    if (!sheet) return;
    const TextBox& b = gTextBoxes[box];
    // The pane is just the box, which is why the picture's position was worked out relative to the
    // box's corner.
    RasterPane pane{on->window, b.x1, b.y1, b.x2, b.y2};
    DrawShapeFrame(&pane, sheet, frame, x, y);
}

// With text 100 wide in a box from 86 to 552, centring gives 86 + 233 - 50 = 269 and right
// alignment 452. Text wider than its box starts left of it.
int BoxTextX(const TextBox& b, const char* text) {
    if (b.style == TEXT_CENTRE) return b.x1 + (b.x2 - b.x1) / 2 - GetTextWidth(text) / 2;
    if (b.style == TEXT_RIGHT) return b.x2 - GetTextWidth(text);
    return b.x1;
}

// Expects the text in gTextBuffer and DrawLock held. The order counts: the picture wipes the old
// text, and the front copy must come after the shadow to lie on top. The ink is left at colour,
// which the caret in PrintTextBoxWithCaret then uses.
void PrintFormattedBox(const RasterPane* screen, int box, uint8_t shadowColour, uint8_t colour) {
    const TextBox& b = gTextBoxes[box];
    DrawBoxBackground(screen, box);
    BackBufferLock lock(screen);
    if (!lock.ok) return;
    if (b.style == TEXT_WRAP) {
        // Shifted as a whole, so both panes have the same size and the two copies break their
        // lines at the same words.
        RasterPane shadow{screen->window, b.x1 + 1, b.y1 + 1, b.x2 + 1, b.y2 + 1};
        RasterPane front{screen->window, b.x1, b.y1, b.x2, b.y2};
        SetTextColour(shadowColour);
        WrapText(0, gTextColourMap, gTextBuffer, &shadow, false, true);
        SetTextColour(colour);
        WrapText(0, gTextColourMap, gTextBuffer, &front, false, true);
    } else {
        // Coordinates are pane-relative: on another pane the unwrapped text moves with the pane's origin.
        const int x = BoxTextX(b, gTextBuffer), y = b.y1;
        SetTextColour(shadowColour);
        DrawTextLines(x + 1, y + 1, gTextColourMap, gTextBuffer, screen);
        SetTextColour(colour);
        DrawTextLines(x, y, gTextColourMap, gTextBuffer, screen);
    }
}
}  // namespace

void PrintTextBox(int box, uint8_t shadowColour, uint8_t colour, const char* format, ...) {
    if (!format || box < 0 || box >= kTextBoxCount) return;
    const TextBox& b = gTextBoxes[box];
    if (b.x1 < 0 || b.y1 < 0 || b.x2 < 0 || b.y2 < 0) return;
    DrawLockGuard guard(DrawLock());
    va_list args;
    va_start(args, format);
    FormatInto(format, args);
    va_end(args);
    // The area grows by a pixel to the right and below to take in the shadow; unwrapped text also
    // gets one on the left.
    if (b.style == TEXT_WRAP)
        AddDirtyRect(b.x1, b.y1, b.x2 + 1, b.y2 + 1);
    else
        AddDirtyRect(b.x1 - 1, b.y1, b.x2 + 1, b.y2 + 1);
    PrintFormattedBox(&gScreenPane, box, shadowColour, colour);
}

// Unlike PrintTextBox it marks nothing dirty and does not pass over boxes with negative corners;
// both are left to the caller.
void PrintTextBoxOn(const RasterPane* pane, int box, uint8_t shadowColour, uint8_t colour, const char* format, ...) {
    if (!format || !pane || box < 0 || box >= kTextBoxCount) return;
    DrawLockGuard guard(DrawLock());
    va_list args;
    va_start(args, format);
    FormatInto(format, args);
    va_end(args);
    PrintFormattedBox(pane, box, shadowColour, colour);
}

// Removes a box's text by drawing the picture over it. No dirty rectangle is added here.
void RepaintTextBox(int box) {
    if (box < 0 || box >= kTextBoxCount) return;
    DrawLockGuard guard(DrawLock());
    DrawBoxBackground(&gScreenPane, box);
}

void LoadScratchTextBox(int box) {
    if (box < 0 || box >= kTextBoxCount) return;
    // Copied by value: later changes to the source row do not reach row 0.
    gTextBoxes[0] = gTextBoxes[box];
}

namespace {
struct Blink {
    bool visible = false;
    uint32_t toggled = 0;
    // Flips at most once per call, however long the pause was. Unsigned subtraction survives the
    // clock wrapping: now = 5 and toggled = 0xFFFFFFF0 give 21.
    bool Step() {
        const uint32_t now = PlatTime();
        if (now - toggled > 100) {
            visible = !visible;
            toggled = now;
        }
        return visible;
    }
};
// Kept apart so that stepping one caret does not disturb the rhythm of the other.
Blink gBoxCaret, gWrapCaret;
}  // namespace

void PrintTextBoxWithCaret(int box, const char* text) {
    if (box < 0 || box >= kTextBoxCount) return;
    DrawLockGuard guard(DrawLock());
    // Printed on every call, visible caret or not, because repainting the box is what erases the
    // caret in its off phase.
    PrintTextBox(box, 15, 227, "%s", text ? text : "");
    if (!gBoxCaret.Step()) return;
    const TextBox& b = gTextBoxes[box];
    if (b.x1 < 0 || b.y1 < 0) return;
    int caretX = b.x1;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(text ? text : "");
    // Measured from the left edge, so the position suits left-aligned text. It stops at the
    // terminator: an index past the end puts the caret after the last character.
    for (int n = 0; n < gTextEntryCaret && s[n]; ++n) caretX += CharWidth(s[n]);
    BackBufferLock lock(&gScreenPane);
    if (!lock.ok) return;
    DrawTextLines(caretX, b.y1, gTextColourMap, "|", &gScreenPane);
}

void DrawWrappedTextWithCaret(int firstLine, const uint8_t* colourMap, const char* text, const RasterPane* pane) {
    DrawWrappedText(firstLine, colourMap, text, pane, gWrapCaret.Step());
}

// Claims the slot before returning it, so two calls in a row give different ones. Returns -1 when
// all ten are taken.
int AllocHelpTextSlot() {
    for (int i = 0; i < 10; ++i) {
        if (!gHelpTexts[i].inUse) {
            std::memset(gHelpTexts[i].text, 0, sizeof gHelpTexts[i].text);
            gHelpTexts[i].inUse = 1;
            return i;
        }
    }
    return -1;
}

void ShowHelpText(int x, int y, int slot, const char* format, ...) {
    if (!format) return;
    DrawLockGuard guard(DrawLock());
    if (slot < 0)
        slot = AllocHelpTextSlot();
    else if (slot < 10 && gHelpTexts[slot].inUse)
        HideHelpText();
    // Formatted aside, which leaves gTextBuffer untouched and delays writing to a slot until its
    // number has been checked below.
    char text[1504];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Covers both a failed allocation and a slot number past the table; nothing is shown then.
    if (slot < 0 || slot >= 10) return;
    HelpText& h = gHelpTexts[slot];
    // Keeps the origin at least 2 pixels from the top and left edges: x = -5 becomes 2.
    h.x = int16_t(x < 2 ? 2 : x);
    h.y = int16_t(y < 2 ? 2 : y);
    std::snprintf(h.text, sizeof h.text, "%s", text);
    h.inUse = 1;
    RenderHelpText(h.text);
}

// Only marks slot 0 free. Its text stays in memory until the slot is used again, and no pixels
// change here.
void HideHelpText() { gHelpTexts[0].inUse = 0; }

void EmptyTextHook() {}
