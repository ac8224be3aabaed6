// The main button sheet: the bars round the map window, the side, chat and deployment panels, the hex markers, the
// button flash and every button of the map screen, the unit panel, the deployment panel and the editors' columns,
// each in its normal, pressed and disabled look, with the animated press of the strategic-map button.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ShapeKit.h"
#include "shell/Palette.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

namespace kit {

namespace {

// ---- colours -----------------------------------------------------------------------------------------------------
// Ramps of the game palette: greys 1..15 light to dark, steel 208..223 light to dark, cream and gold 224..239.
enum : uint8_t {
    SNOW = 2,
    PALE = 4,
    MID_GREY = 8,
    DARK_GREY = 11,
    CREAM_HI = 225,
    CREAM_INK = 227,
    BRASS = 103,
    BRASS_LIGHT = 107,
    LEMON = 109,
    RED_DARK = 118,
    RED_MID = 122,
    RED_LIGHT = 125,
    PINK = 126,
    GREEN_LIGHT = 34,
    GREEN_MID = 38,
    GREEN_DARK = 42,
    FOREST = 54,
    OLIVE_LIGHT = 22,
    OLIVE_MID = 25,
    OLIVE_DARK = 28,
    BROWN_LIGHT = 83,
    BROWN_MID = 87,
    BROWN_DARK = 91,
    WOOD = 146,
    SKY = 194,
    BLUE_MID = 198,
    BLUE_DARK = 203,
    SEA = 133,
    SEA_DARK = 138,
};

const DdPaletteEntry* Palette() {
    static DdPaletteEntry pal[256];
    static bool built = false;
    if (!built) BuildDesignedPalette(pal), built = true;
    return pal;
}

int Luma(uint8_t c) {
    const DdPaletteEntry& e = Palette()[c];
    return (e.red * 30 + e.green * 59 + e.blue * 11) / 100;
}

// The palette's ramps as first index and length, so a colour can be moved along its own ramp.
std::pair<int, int> RampOf(uint8_t c) {
    for (int r = 0; r < kPaletteRampCount; ++r) {
        const PaletteRamp& ramp = kPaletteRamps[r];
        if (c >= ramp.first && c < ramp.first + ramp.count) return {ramp.first, ramp.count};
    }
    return {c, 1};
}

// The next darker colour of the same ramp (pressed pictograms sit in the shadow of the rim).
uint8_t Darker(uint8_t c) {
    if (c == CLEAR) return c;
    auto [first, count] = RampOf(c);
    int best = c;
    for (int d : {-1, 1}) {
        const int n = c + d;
        if (n >= first && n < first + count && Luma(uint8_t(n)) < Luma(uint8_t(best))) best = n;
    }
    return uint8_t(best);
}

// A steel grey of about the same lightness, pressed towards the middle: the disabled look keeps every shape and
// line of a pictogram but none of its colour.
uint8_t Greyed(uint8_t c) {
    if (c == CLEAR) return c;
    const int l = 118 + (Luma(c) - 118) * 2 / 5;
    int best = STEEL_HI, bestDiff = 1 << 20;
    for (int i = 208; i <= 222; ++i) {
        const int d = std::abs(Luma(uint8_t(i)) - l);
        if (d < bestDiff) best = i, bestDiff = d;
    }
    return uint8_t(best);
}

// ---- drawing helpers ---------------------------------------------------------------------------------------------
void Thick(Pic& p, int x0, int y0, int x1, int y1, uint8_t c, int width = 2) {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) {
        const double t = n ? double(i) / n : 0;
        const int x = int(std::lround(x0 + (x1 - x0) * t)), y = int(std::lround(y0 + (y1 - y0) * t));
        p.Fill(x, y, x + width - 1, y + width - 1, c);
    }
}

// An arc of a circle, angles in degrees with 0 to the right and 90 downwards.
void Arc(Pic& p, double cx, double cy, double r, double from, double to, uint8_t c, double width = 1.6) {
    for (int y = int(cy - r - width); y <= int(cy + r + width) + 1; ++y)
        for (int x = int(cx - r - width); x <= int(cx + r + width) + 1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
            if (std::fabs(d - r) > width / 2) continue;
            double a = std::atan2(dy, dx) * 180 / M_PI;
            while (a < from) a += 360;
            if (a <= to) p.Set(x, y, c);
        }
}

void Ellipse(Pic& p, double cx, double cy, double rx, double ry, uint8_t c) {
    for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
        for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) p.Set(x, y, c);
        }
}

// A dark rim round every drawn pixel, so a pictogram reads on any face.
void Outline(Pic& p, uint8_t c = OUTLINE) {
    const Pic src = p;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            if (src.Get(x, y) != CLEAR) continue;
            if (src.Get(x - 1, y) != CLEAR || src.Get(x + 1, y) != CLEAR || src.Get(x, y - 1) != CLEAR ||
                src.Get(x, y + 1) != CLEAR)
                p.Set(x, y, c);
        }
}

Pic Recolour(const Pic& p, uint8_t (*f)(uint8_t)) {
    Pic out = p;
    for (uint8_t& c : out.px) c = f(c);
    return out;
}

// A flat-topped hex outline of the map's proportions.
void HexOutline(Pic& p, int cx, int cy, int rx, int ry, uint8_t c, int fill = -1) {
    const int q = rx / 2;
    const std::vector<std::pair<int, int>> pts = {{cx - rx, cy}, {cx - q, cy - ry}, {cx + q, cy - ry},
                                                  {cx + rx, cy}, {cx + q, cy + ry}, {cx - q, cy + ry}};
    if (fill >= 0) p.Polygon(pts, uint8_t(fill));
    for (size_t i = 0; i < pts.size(); ++i)
        p.Line(pts[i].first, pts[i].second, pts[(i + 1) % 6].first, pts[(i + 1) % 6].second, c);
}

// A sunken rectangle: dark top and left, light bottom and right.
void Sunken(Pic& p, int x0, int y0, int x1, int y1, int fill = -1) {
    if (fill >= 0) p.Fill(x0, y0, x1, y1, uint8_t(fill));
    p.Fill(x0, y0, x1, y0, STEEL_DEEP);
    p.Fill(x0, y0, x0, y1, STEEL_DEEP);
    p.Fill(x0, y1, x1, y1, STEEL_LIGHT);
    p.Fill(x1, y0, x1, y1, STEEL_LIGHT);
}

// The socket a button sits in: a dark recess two pixels wider than the button on every side.
void Seat(Pic& p, int x0, int y0, int x1, int y1) {
    p.Fill(x0 - 2, y0 - 2, x1 + 2, y1 + 2, STEEL_DARK);
    p.Fill(x0 - 2, y0 - 2, x1 + 2, y0 - 2, STEEL_BLACK);
    p.Fill(x0 - 2, y0 - 2, x0 - 2, y1 + 2, STEEL_BLACK);
    p.Fill(x0 - 1, y1 + 3, x1 + 3, y1 + 3, STEEL_HI);
    p.Fill(x1 + 3, y0 - 1, x1 + 3, y1 + 3, STEEL_HI);
}

void Rivet(Pic& p, int x, int y) {
    p.Set(x, y, STEEL_MID);
    p.Set(x + 1, y, STEEL_DARK);
    p.Set(x, y + 1, STEEL_DARK);
    p.Set(x + 1, y + 1, STEEL_DEEP);
    p.Set(x - 1, y - 1, STEEL_HI);
    p.Set(x, y - 1, STEEL_LIGHT);
    p.Set(x - 1, y, STEEL_LIGHT);
}

// A text well: a flat dark field with a sunken rim, so status text never sits on the texture.
void TextWell(Pic& p, int x0, int y0, int x1, int y1) {
    p.Fill(x0 - 1, y0 - 1, x1 + 1, y1 + 1, OUTLINE);
    p.Fill(x0, y0, x1, y1, STEEL_BLACK - 1);
    p.Fill(x0 - 1, y1 + 2, x1 + 2, y1 + 2, STEEL_HI);
    p.Fill(x1 + 2, y0 - 1, x1 + 2, y1 + 2, STEEL_HI);
}

// A plate of brushed steel with a dark rim and a bevel.
Pic Plate(int w, int h, uint32_t seed) {
    Pic p(w, h, STEEL);
    Brushed(p, 0, 0, w - 1, h - 1, STEEL, seed);
    p.Box(0, 0, w - 1, h - 1, OUTLINE);
    p.Fill(1, 1, w - 2, 1, STEEL_HI);
    p.Fill(1, 1, 1, h - 2, STEEL_HI);
    p.Fill(2, 2, w - 3, 2, STEEL_LIGHT);
    p.Fill(2, 2, 2, h - 3, STEEL_LIGHT);
    p.Fill(1, h - 2, w - 2, h - 2, STEEL_DEEP);
    p.Fill(w - 2, 1, w - 2, h - 2, STEEL_DEEP);
    p.Fill(2, h - 3, w - 3, h - 3, STEEL_DARK);
    p.Fill(w - 3, 2, w - 3, h - 3, STEEL_DARK);
    return p;
}

// ---- pictograms --------------------------------------------------------------------------------------------------
// Every pictogram is drawn in a 17 x 17 field (the shape within 1..15, the outline round it) and centred on the face.
constexpr int G = 17;

void TankSide(Pic& g, int x, int y, uint8_t body, uint8_t dark) {
    // x, y: the left end of the tracks' top; about 11 x 8.
    g.Fill(x, y + 4, x + 10, y + 6, DARK_GREY);
    for (int i = 0; i < 4; ++i) g.Set(x + 1 + i * 3, y + 5, MID_GREY);
    g.Fill(x, y + 2, x + 10, y + 3, body);
    g.Fill(x + 3, y, x + 7, y + 1, body);
    g.Fill(x + 3, y + 1, x + 7, y + 1, dark);
    g.Fill(x + 8, y, x + 12, y, body);
}

void Glyph_NextUnit(Pic& g) {
    TankSide(g, 1, 6, OLIVE_LIGHT, OLIVE_MID);
    g.Polygon({{11, 2}, {16, 7}, {11, 12}}, LEMON);
    g.Fill(9, 5, 11, 8, LEMON);
}

void Glyph_Undo(Pic& g) {
    Arc(g, 9.5, 9.5, 5, 180, 405, LEMON, 2.4);
    g.Polygon({{1, 7}, {8, 7}, {4, 12}}, LEMON);
}

void Glyph_Purchase(Pic& g) {
    // A stack of coins seen from the side, each with its lit face and its milled edge.
    for (int i = 0; i < 4; ++i) {
        const int y = 13 - i * 3, x = 1 + (i % 2);
        Ellipse(g, x + 6.5, y + 1.5, 6.5, 2.0, 101);
        g.Fill(x + 1, y, x + 12, y + 1, 102);
        for (int k = x + 2; k <= x + 11; k += 2) g.Set(k, y + 1, 100);
        Ellipse(g, x + 6.5, y - 0.5, 6.5, 1.8, i == 3 ? 109 : 107);
    }
    g.Set(6, 3, 111), g.Set(7, 3, 111);
}

void Glyph_Deploy(Pic& g) {
    HexOutline(g, 8, 12, 7, 3, FOREST, GREEN_LIGHT);
    g.Fill(7, 1, 9, 6, CREAM_HI);
    g.Polygon({{4, 6}, {13, 6}, {8, 11}}, CREAM_HI);
}

void Glyph_Roster(Pic& g) {
    g.Fill(2, 2, 14, 15, BROWN_MID);
    g.Fill(3, 4, 13, 14, CREAM_HI);
    g.Fill(6, 1, 10, 3, STEEL_LIGHT);
    for (int r = 0; r < 3; ++r) {
        g.Fill(4, 6 + r * 3, 5, 7 + r * 3, GREEN_MID);
        g.Fill(7, 6 + r * 3, 12, 6 + r * 3, MID_GREY);
    }
}

void PlaneTop(Pic& g, int cx, int y, uint8_t c) {
    g.Fill(cx - 1, y, cx, y + 8, c);
    g.Fill(cx - 7, y + 3, cx + 6, y + 4, c);
    g.Fill(cx - 6, y + 5, cx - 5, y + 5, c);
    g.Fill(cx + 4, y + 5, cx + 5, y + 5, c);
    g.Fill(cx - 3, y + 8, cx + 2, y + 8, c);
}

void Glyph_AirLayer(Pic& g) {
    g.Polygon({{1, 15}, {1, 12}, {5, 10}, {9, 12}, {13, 10}, {15, 11}, {15, 15}}, GREEN_MID);
    g.Fill(1, 14, 15, 15, BROWN_MID);
    PlaneTop(g, 8, 1, SNOW);
}

void EllipseRing(Pic& p, double cx, double cy, double rx, double ry, uint8_t c) {
    for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
        for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry, d = dx * dx + dy * dy;
            const double inner = (1 - 1.0 / std::min(rx, ry)) * (1 - 1.0 / std::min(rx, ry));
            if (d <= 1.0 && d > inner) p.Set(x, y, c);
        }
}

void Glyph_Globe(Pic& g) {
    g.Disc(8, 8, 7, BLUE_MID);
    g.Polygon({{2, 5}, {5, 2}, {9, 3}, {8, 6}, {6, 10}, {3, 9}}, GREEN_MID);
    g.Polygon({{9, 9}, {14, 7}, {14, 11}, {11, 15}, {9, 13}}, GREEN_MID);
    g.Polygon({{11, 2}, {13, 3}, {12, 5}}, GREEN_MID);
    EllipseRing(g, 8.5, 8.5, 3.6, 7.4, SKY);
    g.Fill(1, 8, 15, 8, SKY);
    g.Fill(8, 1, 8, 15, SKY);
    Arc(g, 8.5, 8.5, 7.2, 190, 260, SNOW, 1.0);
}

void Glyph_Envelope(Pic& g) {
    g.Fill(1, 3, 13, 12, CREAM_HI);
    g.Line(1, 3, 7, 8, MID_GREY);
    g.Line(13, 3, 7, 8, MID_GREY);
    g.Polygon({{9, 8}, {16, 12}, {9, 16}}, GREEN_LIGHT);
}

void Glyph_Chat(Pic& g) {
    g.Fill(2, 2, 14, 10, SNOW);
    g.Fill(1, 3, 15, 9, SNOW);
    g.Polygon({{3, 10}, {8, 10}, {2, 15}}, SNOW);
    for (int i = 0; i < 3; ++i) g.Fill(4 + i * 3, 6, 5 + i * 3, 7, DARK_GREY);
}

void Glyph_Cog(Pic& g) {
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        const int x = int(std::lround(8 + 5.8 * std::cos(a))), y = int(std::lround(8 + 5.8 * std::sin(a)));
        g.Fill(x - 1, y - 1, x + 1, y + 1, GOLD_LIGHT);
    }
    g.Disc(8, 8, 5, GOLD_LIGHT);
    g.Disc(8, 8, 2, CLEAR);
    Arc(g, 8, 8, 2.6, 0, 360, GOLD_DARK, 1.0);
}

void Glyph_FullScreen(Pic& g) {
    // A small window and four arrows pushing its corners out to the edges.
    g.Fill(6, 6, 10, 10, SKY);
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            const int cx = sx < 0 ? 1 : 15, cy = sy < 0 ? 1 : 15;
            g.Polygon({{cx, cy}, {cx - sx * 6, cy}, {cx, cy - sy * 6}}, SNOW);
            g.Line(cx - sx * 2, cy - sy * 2, 8 + sx * 3, 8 + sy * 3, SNOW);
            g.Line(cx - sx * 3, cy - sy * 2, 8 + sx * 2, 8 + sy * 3, SNOW);
        }
}

void Glyph_Hourglass(Pic& g) {
    g.Fill(2, 1, 14, 2, BROWN_MID);
    g.Fill(2, 14, 14, 15, BROWN_MID);
    g.Polygon({{4, 3}, {13, 3}, {9, 8}, {13, 13}, {4, 13}, {8, 8}}, SKY);
    g.Polygon({{6, 4}, {11, 4}, {8, 7}}, LEMON);
    g.Polygon({{8, 10}, {12, 13}, {5, 13}}, LEMON);
    g.Set(8, 8, LEMON), g.Set(8, 9, LEMON);
}

void Glyph_Door(Pic& g) {
    g.Fill(1, 1, 9, 15, BROWN_DARK);
    g.Fill(2, 2, 8, 15, STEEL_BLACK);
    g.Polygon({{2, 2}, {6, 4}, {6, 16}, {2, 15}}, BROWN_LIGHT);
    g.Set(5, 9, GOLD_LIGHT);
    g.Fill(8, 8, 12, 9, GREEN_LIGHT);
    g.Polygon({{12, 5}, {16, 8}, {16, 9}, {12, 12}}, GREEN_LIGHT);
}

void Glyph_Calendar(Pic& g) {
    g.Fill(1, 3, 15, 15, SNOW);
    g.Fill(1, 3, 15, 6, RED_MID);
    g.Fill(4, 1, 5, 4, STEEL_DARK);
    g.Fill(11, 1, 12, 4, STEEL_DARK);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            g.Fill(3 + c * 3, 8 + r * 2, 4 + c * 3, 8 + r * 2, r == 1 && c == 2 ? RED_MID : MID_GREY);
}

void Glyph_Help(Pic& g) {
    g.Disc(8, 8, 7, BLUE_MID);
    Arc(g, 8, 8, 7.2, 200, 330, SKY, 1.2);
    // A bold question mark.
    g.Fill(6, 3, 10, 4, SNOW);
    g.Fill(5, 4, 6, 6, SNOW);
    g.Fill(10, 4, 11, 7, SNOW);
    g.Fill(8, 7, 10, 8, SNOW);
    g.Fill(7, 8, 8, 10, SNOW);
    g.Fill(7, 12, 8, 13, SNOW);
}

void Speaker(Pic& g, int x, int y, uint8_t c) {
    // x, y: the top-left of a speaker about 7 x 11.
    g.Fill(x, y + 3, x + 2, y + 7, c);
    g.Polygon({{x + 3, y + 3}, {x + 7, y}, {x + 7, y + 11}, {x + 3, y + 8}}, c);
}

void Note(Pic& g, int x, int y, uint8_t c) {
    // x, y: the top of the stem of an eighth note about 5 x 9.
    g.Fill(x, y, x, y + 7, c);
    Ellipse(g, x - 1.5, y + 8, 2.2, 1.6, c);
    g.Line(x + 1, y + 1, x + 3, y + 3, c);
    g.Line(x + 3, y + 3, x + 3, y + 5, c);
}

void Glyph_SoundPanel(Pic& g) {
    Speaker(g, 1, 3, SNOW);
    Note(g, 13, 2, LEMON);
    g.Fill(12, 2, 13, 2, LEMON);
}

void Glyph_HideUnits(Pic& g) {
    TankSide(g, 1, 6, OLIVE_LIGHT, OLIVE_MID);
    Thick(g, 2, 14, 14, 2, RED_LIGHT, 2);
}

void Glyph_HexGrid(Pic& g) {
    HexOutline(g, 4, 5, 4, 4, CREAM_HI);
    HexOutline(g, 11, 9, 4, 4, CREAM_HI);
    HexOutline(g, 4, 13, 4, 4, CREAM_HI);
    HexOutline(g, 11, 1, 4, 4, CREAM_HI);
}

void Glyph_Check(Pic& g) { g.Polygon({{1, 8}, {4, 6}, {7, 10}, {13, 2}, {16, 4}, {7, 15}}, GREEN_LIGHT); }

void Glyph_Pencil(Pic& g) {
    // Drawn along the diagonal from the tip at the bottom left.
    g.Polygon({{1, 15}, {2, 11}, {5, 14}}, WOOD);
    g.Set(1, 15, OUTLINE), g.Set(2, 14, OUTLINE);
    g.Polygon({{2, 11}, {11, 2}, {14, 5}, {5, 14}}, LEMON);
    g.Line(3, 12, 11, 4, BRASS);
    g.Polygon({{11, 2}, {12, 1}, {15, 4}, {14, 5}}, STEEL_LIGHT);
    g.Polygon({{12, 1}, {13, 0}, {16, 3}, {15, 4}}, PINK);
}

void Glyph_Truck(Pic& g) {
    g.Fill(1, 4, 10, 11, OLIVE_LIGHT);
    g.Fill(1, 4, 10, 4, OLIVE_MID);
    for (int x = 3; x <= 9; x += 3) g.Fill(x, 5, x, 10, OLIVE_MID);
    g.Fill(11, 6, 15, 11, OLIVE_LIGHT);
    g.Fill(12, 7, 14, 8, SKY);
    g.Disc(4, 12, 2, DARK_GREY);
    g.Disc(12, 12, 2, DARK_GREY);
    g.Set(4, 12, MID_GREY), g.Set(12, 12, MID_GREY);
}

void Glyph_Ship(Pic& g) {
    g.Polygon({{1, 9}, {16, 9}, {13, 13}, {3, 13}}, STEEL_LIGHT);
    g.Fill(5, 6, 11, 8, SNOW);
    g.Fill(7, 3, 9, 5, SNOW);
    g.Fill(10, 2, 10, 5, STEEL_LIGHT);
    for (int x = 1; x <= 15; x += 4) {
        g.Fill(x, 14, x + 2, 14, SKY);
        g.Set(x + 1, 15, SKY);
    }
}

void Glyph_Resupply(Pic& g) {
    // A jerrycan and a shell.
    g.Fill(1, 4, 9, 15, GREEN_DARK);
    g.Fill(2, 2, 6, 3, GREEN_DARK);
    g.Fill(3, 3, 5, 3, CLEAR);
    g.Fill(7, 2, 8, 4, STEEL_LIGHT);
    g.Line(3, 6, 7, 13, GREEN_MID);
    g.Line(7, 6, 3, 13, GREEN_MID);
    g.Fill(12, 5, 15, 15, BRASS_LIGHT);
    g.Fill(12, 13, 15, 15, BRASS);
    g.Polygon({{12, 5}, {13, 1}, {14, 1}, {16, 5}}, STEEL_LIGHT);
    g.Fill(13, 6, 13, 12, LEMON);
}

void Helmeted(Pic& g, int cx, int top, uint8_t helmet, uint8_t body) {
    g.Polygon({{cx - 6, top + 11},
               {cx - 4, top + 8},
               {cx + 4, top + 8},
               {cx + 6, top + 11},
               {cx + 6, top + 14},
               {cx - 6, top + 14}},
              body);
    g.Disc(cx, top + 5, 3, 148);
    Ellipse(g, cx + 0.5, top + 3, 5, 3, helmet);
    g.Fill(cx - 5, top + 3, cx + 5, top + 4, helmet);
}

void Glyph_Replacements(Pic& g) {
    Helmeted(g, 6, 1, OLIVE_MID, OLIVE_LIGHT);
    g.Fill(10, 10, 16, 12, GREEN_LIGHT);
    g.Fill(12, 8, 14, 14, GREEN_LIGHT);
}

void Glyph_Music(Pic& g) {
    g.Fill(5, 2, 14, 3, LEMON);
    g.Fill(5, 2, 6, 12, LEMON);
    g.Fill(13, 2, 14, 10, LEMON);
    Ellipse(g, 3.5, 12.5, 3, 2.3, LEMON);
    Ellipse(g, 11.5, 10.5, 3, 2.3, LEMON);
}

void Glyph_Effects(Pic& g) {
    Speaker(g, 1, 3, SNOW);
    Arc(g, 8, 8.5, 3.5, -50, 50, LEMON, 1.4);
    Arc(g, 8, 8.5, 6.5, -50, 50, LEMON, 1.4);
}

void Glyph_Person(Pic& g, uint8_t colour, int number) {
    g.Disc(6, 5, 3, 148);
    g.Polygon({{1, 15}, {2, 10}, {4, 9}, {8, 9}, {10, 10}, {11, 15}}, colour);
    g.Fill(10, 9, 16, 16, SNOW);
    g.Text(11, 9, std::to_string(number), OUTLINE, -1);
}

void Glyph_Play(Pic& g) { g.Polygon({{4, 1}, {15, 8}, {4, 16}}, GREEN_LIGHT); }

void Glyph_Stop(Pic& g) { g.Fill(3, 3, 13, 13, RED_LIGHT); }

void Glyph_NextTurn(Pic& g) {
    g.Polygon({{1, 3}, {7, 8}, {1, 14}}, SNOW);
    g.Polygon({{7, 3}, {13, 8}, {7, 14}}, SNOW);
    g.Fill(13, 3, 15, 13, SNOW);
}

void Glyph_PreviousTurn(Pic& g) {
    g.Polygon({{15, 3}, {9, 8}, {15, 14}}, SNOW);
    g.Polygon({{9, 3}, {3, 8}, {9, 14}}, SNOW);
    g.Fill(1, 3, 3, 13, SNOW);
}

void Glyph_Dossier(Pic& g) {
    g.Fill(1, 3, 6, 4, BROWN_LIGHT);
    g.Fill(1, 4, 15, 15, BROWN_LIGHT);
    g.Fill(3, 6, 9, 13, SNOW);
    g.Disc(6, 8, 1, MID_GREY);
    g.Fill(4, 10, 8, 12, MID_GREY);
    g.Fill(11, 7, 13, 7, BROWN_DARK);
    g.Fill(11, 10, 13, 10, BROWN_DARK);
}

void Glyph_Magnifier(Pic& g) {
    g.Disc(6, 6, 5, SKY);
    Arc(g, 6, 6, 5, 0, 360, STEEL_LIGHT, 2.0);
    g.Set(4, 4, SNOW), g.Set(5, 3, SNOW);
    Thick(g, 10, 10, 14, 14, BROWN_MID, 3);
}

void Glyph_Upgrade(Pic& g) {
    g.Polygon({{8, 1}, {15, 8}, {11, 8}, {11, 15}, {5, 15}, {5, 8}, {1, 8}}, GREEN_LIGHT);
    g.Fill(5, 11, 11, 11, GREEN_DARK);
}

void Glyph_ReplacementPoint(Pic& g) {
    g.Disc(8, 8, 7, GREEN_MID);
    g.Fill(3, 7, 13, 9, SNOW);
    g.Fill(7, 3, 9, 13, SNOW);
}

void Glyph_MapPin(Pic& g) {
    g.Polygon({{1, 11}, {6, 9}, {11, 11}, {16, 9}, {16, 16}, {11, 16}, {6, 16}, {1, 16}}, 146);
    g.Line(6, 9, 6, 16, BROWN_LIGHT);
    g.Line(11, 11, 11, 16, BROWN_LIGHT);
    g.Disc(9, 4, 3, RED_LIGHT);
    g.Polygon({{6, 5}, {12, 5}, {9, 12}}, RED_LIGHT);
    g.Set(9, 4, SNOW);
}

void Crate(Pic& g, int x0, int y0, int x1, int y1) {
    g.Fill(x0, y0, x1, y1, BROWN_LIGHT);
    g.Box(x0, y0, x1, y1, BROWN_DARK);
    g.Line(x0, y0, x1, y1, BROWN_MID);
    g.Line(x1, y0, x0, y1, BROWN_MID);
}

void Glyph_Supply(Pic& g) {
    Crate(g, 1, 6, 9, 15);
    Crate(g, 7, 1, 15, 10);
}

void Star(Pic& g, double cx, double cy, double r, uint8_t c) {
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5, rr = (i % 2) ? r * 0.42 : r;
        pts.emplace_back(int(std::lround(cx + rr * std::cos(a))), int(std::lround(cy + rr * std::sin(a))));
    }
    g.Polygon(pts, c);
}

void Glyph_Victory(Pic& g) { Star(g, 8.5, 9, 8, LEMON); }

void Glyph_Owner(Pic& g) {
    g.Fill(2, 1, 3, 16, BROWN_LIGHT);
    g.Polygon({{4, 2}, {15, 2}, {13, 5}, {15, 8}, {4, 8}}, RED_LIGHT);
    g.Fill(4, 5, 14, 5, SNOW);
}

void Glyph_DeployMode(Pic& g) {
    HexOutline(g, 8, 12, 7, 3, FOREST, 146);
    g.Fill(7, 1, 9, 6, RED_LIGHT);
    g.Polygon({{4, 6}, {13, 6}, {8, 11}}, RED_LIGHT);
}

void Glyph_Prestige(Pic& g) {
    Ellipse(g, 8, 8, 7, 7, GOLD_LIGHT);
    Arc(g, 8, 8, 5, 0, 360, GOLD_DARK, 1.0);
    Star(g, 8, 8.5, 4, GOLD_DARK);
}

void Glyph_Settings(Pic& g) {
    g.Fill(1, 1, 11, 15, SNOW);
    for (int y = 4; y <= 12; y += 3) g.Fill(3, y, 9, y, MID_GREY);
    Pic cog(G, G);
    Glyph_Cog(cog);
    for (int y = 0; y < G; ++y)
        for (int x = 0; x < G; ++x)
            if (cog.Get(x, y) != CLEAR && (x - 8) * (x - 8) + (y - 8) * (y - 8) <= 64)
                g.Set(x / 2 + 8, y / 2 + 8, cog.Get(x, y));
}

void Glyph_ArmyEditor(Pic& g) {
    TankSide(g, 0, 8, OLIVE_LIGHT, OLIVE_MID);
    g.Polygon({{9, 7}, {14, 1}, {16, 3}, {11, 9}}, LEMON);
    g.Polygon({{9, 7}, {11, 9}, {8, 10}}, WOOD);
}

void Glyph_Fog(Pic& g) {
    Ellipse(g, 8, 8, 7.5, 4.5, SNOW);
    g.Disc(8, 8, 3, BLUE_MID);
    g.Disc(8, 8, 1, OUTLINE);
    g.Set(7, 6, SNOW);
}

struct ButtonArt {
    int shape, w, h;
    std::function<void(Pic&)> glyph;  // empty: a plain face
};

// ---- button faces ------------------------------------------------------------------------------------------------
Pic Face(int w, int h, Look look) {
    Pic p(w, h, STEEL);
    if (look == Look::Disabled) {
        p.Fill(0, 0, w - 1, h - 1, STEEL_LIGHT + 1);
        p.Box(0, 0, w - 1, h - 1, STEEL_DARK);
        p.Fill(1, 1, w - 2, 1, STEEL_HI + 1);
        p.Fill(1, 1, 1, h - 2, STEEL_HI + 1);
        return p;
    }
    if (look == Look::Pressed) {
        for (int y = 1; y < h - 1; ++y) p.Fill(1, y, w - 2, y, uint8_t(STEEL + 1 + (y > h / 2 ? 1 : 0)));
        p.Box(0, 0, w - 1, h - 1, OUTLINE);
        p.Fill(1, 1, w - 2, 1, STEEL_BLACK);
        p.Fill(1, 1, 1, h - 2, STEEL_BLACK);
        p.Fill(2, 2, w - 2, 2, STEEL_DARK);
        p.Fill(2, 2, 2, h - 2, STEEL_DARK);
        p.Fill(3, h - 2, w - 2, h - 2, STEEL_LOW - 3);
        p.Fill(w - 2, 3, w - 2, h - 2, STEEL_LOW - 3);
        return p;
    }
    // A raised face lit from the top left, slightly darker towards the bottom.
    for (int y = 1; y < h - 1; ++y) p.Fill(1, y, w - 2, y, uint8_t(STEEL - 1 + (y * 3) / h));
    p.Box(0, 0, w - 1, h - 1, OUTLINE);
    p.Fill(1, 1, w - 2, 1, STEEL_HI);
    p.Fill(1, 1, 1, h - 2, STEEL_HI);
    p.Fill(2, 2, w - 3, 2, STEEL_LIGHT);
    p.Fill(2, 2, 2, h - 3, STEEL_LIGHT);
    p.Fill(1, h - 2, w - 2, h - 2, STEEL_DEEP);
    p.Fill(w - 2, 1, w - 2, h - 2, STEEL_DEEP);
    p.Fill(3, h - 3, w - 3, h - 3, STEEL_DARK);
    p.Fill(w - 3, 3, w - 3, h - 3, STEEL_DARK);
    return p;
}

Pic GlyphPic(const std::function<void(Pic&)>& draw) {
    Pic g(G, G);
    draw(g);
    Outline(g);
    return g;
}

Pic ButtonLook(const ButtonArt& b, Look look) {
    Pic p = Face(b.w, b.h, look);
    if (!b.glyph) return p;
    const Pic g = GlyphPic(b.glyph);
    const int x = (b.w - G) / 2, y = (b.h - G) / 2;
    if (look == Look::Normal) {
        p.Blit(g, x, y);
    } else if (look == Look::Pressed) {
        p.Blit(Recolour(g, Darker), x + 1, y + 1);
    } else {
        // Engraved: a light copy one pixel down and right under the greyed pictogram.
        Pic light = g;
        for (uint8_t& c : light.px)
            if (c != CLEAR) c = STEEL_HI;
        p.Blit(light, x + 1, y + 1);
        Pic grey = Recolour(g, Greyed);
        for (uint8_t& c : grey.px)
            if (c == Greyed(OUTLINE)) c = STEEL_DARK;
        p.Blit(grey, x, y);
    }
    return p;
}

// ---- the sheet ---------------------------------------------------------------------------------------------------
struct Frames {
    std::vector<std::vector<uint8_t>> f;
    explicit Frames(int count) {
        Pic dot(4, 4, FACE_DARK);
        dot.Box(0, 0, 3, 3, INK);
        f.assign(size_t(count), dot.Frame());
    }
    void Set(int i, const Pic& p) { f.at(size_t(i)) = p.Frame(); }
};

// Command column of the right bar: x 610..632, rows from y 31 every 30 pixels, the quit button at 421.
constexpr int kColumnX = 610;
int ColumnRowY(int row) { return 31 + 30 * row; }

Pic TopBar() {
    Pic p = Plate(640, 35, 1);
    // The status line: text boxes 1..3 (86..552) and 8 (560..600) at y 11..18.
    TextWell(p, 84, 9, 554, 20);
    TextWell(p, 558, 9, 602, 20);
    for (int x : {616, 630}) Rivet(p, x, 15);
    // A brass name plate at the left.
    p.Fill(6, 8, 77, 21, OUTLINE);
    p.Fill(7, 9, 76, 20, GOLD_DARK);
    p.Fill(7, 9, 76, 9, GOLD_LIGHT);
    p.Fill(7, 9, 7, 20, GOLD_LIGHT);
    p.Fill(8, 20, 76, 20, 237);
    p.Fill(76, 10, 76, 20, 237);
    Rivet(p, 10, 14);
    Rivet(p, 73, 14);
    p.TextCentred(42, 11, "VORNAK", CREAM_HI, 238);
    // The map window's recessed edge and the top of the first command button's seat.
    p.Fill(38, 33, 601, 34, STEEL_BLACK);
    p.Fill(39, 32, 600, 32, STEEL_DARK);
    Seat(p, kColumnX, ColumnRowY(0), kColumnX + 22, ColumnRowY(0) + 22);
    return p;
}

Pic BottomBar() {
    Pic p = Plate(640, 41, 2);
    // Text boxes 4..6 at y 457..464 (18..25 here), from x 46 to 600 in three parts.
    TextWell(p, 44, 16, 602, 27);
    for (int x : {228, 410}) {
        p.Fill(x, 16, x, 16, STEEL_DARK);
        p.Fill(x, 27, x, 27, STEEL_DARK);
    }
    for (int x : {8, 22, 616, 630}) Rivet(p, x, 21);
    p.Fill(38, 0, 601, 1, STEEL_HI);
    p.Fill(39, 2, 600, 2, STEEL_LIGHT);
    // The bottom of the quit button's seat.
    Seat(p, kColumnX, 421 - 439, kColumnX + 22, 443 - 439);
    return p;
}

Pic LeftBar() {
    Pic p = Plate(40, 404, 3);
    p.Fill(0, 0, 39, 0, STEEL);
    p.Fill(0, 403, 39, 403, STEEL);
    p.Fill(38, 0, 39, 403, STEEL_BLACK);
    p.Fill(37, 0, 37, 403, STEEL_DARK);
    // An engraved groove down the bar and rivets along it.
    p.Fill(17, 14, 17, 389, STEEL_DARK);
    p.Fill(18, 14, 18, 389, STEEL_HI);
    for (int y = 10; y < 404; y += 48) {
        Rivet(p, 8, y);
        Rivet(p, 28, y);
    }
    return p;
}

Pic RightBar() {
    Pic p = Plate(40, 404, 4);
    p.Fill(0, 0, 39, 0, STEEL);
    p.Fill(0, 403, 39, 403, STEEL);
    p.Fill(0, 0, 1, 403, STEEL_HI);
    p.Fill(2, 0, 2, 403, STEEL_LIGHT);
    // Seats of the command column (here x 10..32, y = screen y - 35).
    for (int row = 0; row < 12; ++row) Seat(p, 10, ColumnRowY(row) - 35, 32, ColumnRowY(row) + 22 - 35);
    Seat(p, 10, 421 - 35, 32, 443 - 35);
    // Between the last command and the quit button: a small plate with two rivets.
    Sunken(p, 9, 355, 33, 381);
    for (int y : {361, 375}) Rivet(p, 21, y);
    return p;
}

// A side panel 35 x 404 at 565,35: its buttons' seats (screen rectangles less 565,35).
Pic SidePanel(uint32_t seed, const std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>>& seats) {
    Pic p = Plate(35, 404, seed);
    for (auto [a, b] : seats) Seat(p, a.first - 565, a.second - 35, b.first - 565, b.second - 35);
    return p;
}

// A volume track: a slot under the thumb, a scale of levels 0..10 and a wedge that widens towards loud.
void VolumeTrack(Pic& p, int top, int level10Centre) {
    // top: the track's top, screen y; the thumbs are 16 wide at x 575..590.
    const int x0 = 575 - 565, cx = x0 + 7;
    const int y0 = top - 35, y1 = level10Centre + 100 - 35 + 5;
    Sunken(p, cx - 2, y0, cx + 3, y1, STEEL_BLACK);
    for (int n = 0; n <= 10; ++n) {
        const int y = level10Centre - 35 + (10 - n) * 10;
        const bool major = n % 5 == 0;
        p.Fill(major ? x0 - 5 : x0 - 3, y, x0 - 2, y, major ? uint8_t(LEMON) : STEEL_HI);
        p.Fill(major ? x0 - 5 : x0 - 3, y + 1, x0 - 2, y + 1, STEEL_DEEP);
    }
    const int wy0 = level10Centre - 35, wy1 = level10Centre - 35 + 100;
    p.Polygon({{x0 + 17, wy0}, {x0 + 22, wy0}, {x0 + 18, wy1 + 1}, {x0 + 17, wy1 + 1}}, GOLD_MID);
    p.Line(x0 + 17, wy0, x0 + 22, wy0, GOLD_LIGHT);
    p.Line(x0 + 17, wy0, x0 + 17, wy1, GOLD_LIGHT);
    p.Line(x0 + 22, wy0, x0 + 18, wy1 + 1, GOLD_DARK);
}

Pic OptionsPanel() {
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> seats;
    for (int k = 0; k < 5; ++k) seats.push_back({{570, 61 + 39 * k}, {592, 85 + 39 * k}});
    seats.push_back({{570, 391}, {594, 415}});
    return SidePanel(5, seats);
}

Pic SoundPanel() {
    Pic p = SidePanel(6, {{{571, 45}, {595, 69}}, {{570, 217}, {592, 241}}, {{570, 391}, {594, 415}}});
    VolumeTrack(p, 74, 79);
    VolumeTrack(p, 249, 254);
    return p;
}

Pic ReplayPanel() {
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> seats;
    for (int k = 0; k < 5; ++k) seats.push_back({{571, 61 + 30 * k}, {595, 85 + 30 * k}});
    seats.push_back({{571, 391}, {595, 415}});
    return SidePanel(7, seats);
}

Pic ChatPanel() {
    // 560 x 105 at 40,334: coordinates here are screen less 40,334.
    Pic p = Plate(560, 105, 8);
    // History (text box 7) and the entry line.
    TextWell(p, 78, 26, 494, 49);
    TextWell(p, 78, 81, 494, 88);
    // A prompt before the entry line.
    p.Polygon({{69, 81}, {75, 85}, {69, 89}}, LEMON);
    p.Line(69, 89, 75, 85, GOLD_DARK);
    // Recipient buttons at 47,348 + 30k with their nation flag 29 pixels right of them.
    for (int k = 0; k < 3; ++k) {
        const int y = 348 + 30 * k - 334;
        Seat(p, 7, y, 31, y + 24);
        Sunken(p, 35, y + 3, 56, y + 18, STEEL_DEEP);
    }
    // Scroll arrows at 538,354 and 538,377 (18 x 15) and the close button at 568,407.
    Seat(p, 498, 20, 515, 34);
    Seat(p, 498, 43, 515, 57);
    Sunken(p, 505, 36, 508, 41, STEEL_BLACK);
    Seat(p, 528, 73, 552, 97);
    for (int x : {6, 553}) Rivet(p, x, 6);
    for (int x : {520, 553}) Rivet(p, x, 98);
    return p;
}

Pic DeployPanel() {
    // 133 x 404 at 467,35: rows of the waiting units at 478..565, the scroll bar at 573..597.
    Pic p = Plate(133, 404, 9);
    for (int k = 0; k < 8; ++k) {
        const int y = 37 + 50 * k - 35;
        Sunken(p, 478 - 467 - 2, y - 2, 565 - 467 + 2, y + 48 + 2, STEEL_DARK);
    }
    Seat(p, 573 - 467, 38 - 35, 597 - 467, 62 - 35);
    Seat(p, 573 - 467, 412 - 35, 597 - 467, 436 - 35);
    Sunken(p, 573 - 467, 62 - 35, 597 - 467, 412 - 35 - 1, STEEL_DEEP);
    p.Fill(584 - 467, 64 - 35, 586 - 467, 409 - 35, STEEL_BLACK);
    return p;
}

// Markers on the map: drawn into the map picture over the hex's flag (20 x 13 at centre - 10, centre + 12), so they
// frame it and leave it readable: 24 x 19 at centre - 12, centre + 10. Kept to colours that hex shading walks
// along their ramps (no ramp's last two entries).
constexpr int kMarkerW = 24, kMarkerH = 19;

void MarkerFrame(Pic& p, uint8_t inner, uint8_t lit) {
    p.Box(0, 0, kMarkerW - 1, kMarkerH - 3, 12);
    p.Box(1, 1, kMarkerW - 2, kMarkerH - 4, inner);
    p.Fill(1, 1, kMarkerW - 2, 1, lit);
    p.Fill(1, 1, 1, kMarkerH - 4, lit);
}

void SmallStar(Pic& p, int cx, int cy) {
    Pic s(kMarkerW, kMarkerH);
    Star(s, cx + 0.5, cy + 0.5, 4.6, 106);
    s.Set(cx, cy, 108);
    Outline(s, 12);
    p.Blit(s, 0, 0);
}

void SmallCrate(Pic& p, int x, int y) {
    p.Fill(x, y, x + 6, y + 4, 12);
    p.Fill(x + 1, y + 1, x + 5, y + 3, 84);
    p.Set(x + 3, y + 2, 89);
    p.Fill(x + 1, y + 1, x + 5, y + 1, 82);
}

Pic SupplyMarker() {
    Pic p(kMarkerW, kMarkerH);
    MarkerFrame(p, 86, 82);
    SmallCrate(p, 8, 14);
    return p;
}

Pic VictoryMarker() {
    Pic p(kMarkerW, kMarkerH);
    MarkerFrame(p, 104, 108);
    SmallStar(p, 11, 14);
    return p;
}

Pic BothMarker() {
    Pic p(kMarkerW, kMarkerH);
    MarkerFrame(p, 104, 108);
    SmallCrate(p, 3, 14);
    SmallStar(p, 15, 14);
    return p;
}

// The flash over a button: a glint that widens over steps 0..3 and fades over 4..6.
Pic Flash(int step) {
    Pic p(25, 4);
    const int half = step <= 3 ? 3 + step * 3 : 12 - (step - 3) * 2;
    const uint8_t core = step <= 3 ? uint8_t(224 + step) : uint8_t(224 + step * 2);
    p.Fill(12 - half, 1, 12 + half, 2, uint8_t(step > 3 ? 231 + step : GOLD_MID));
    p.Fill(12 - half / 2, 1, 12 + half / 2, 2, core);
    p.Fill(12 - half / 3, 0, 12 + half / 3, 3, core);
    return p;
}

// The animated press of the strategic map: a radar sweep turning once round the globe.
Pic SweepOverlay(int step) {
    Pic p(23, 23);
    const double a = -90 + step * 360.0 / 7;
    const double cx = 11, cy = 11;
    for (int t = 0; t < 4; ++t) {
        const double at = (a - t * 14) * M_PI / 180;
        const uint8_t c = t == 0 ? GREEN_LIGHT : t == 1 ? 36 : t == 2 ? GREEN_MID : 40;
        for (double r = 1; r <= 7.5; r += 0.5)
            p.Set(int(std::lround(cx + r * std::cos(at))), int(std::lround(cy + r * std::sin(at))), c);
    }
    Arc(p, cx + 0.5, cy + 0.5, 8.5, 0, 360, step % 2 ? GREEN_MID : GREEN_LIGHT, 1.0);
    p.Set(11, 11, SNOW);
    return p;
}

std::vector<ButtonArt> Buttons() {
    std::vector<ButtonArt> b = {
        // The command column (23 x 23).
        {22, 23, 23, Glyph_NextUnit},
        {25, 23, 23, Glyph_Undo},
        {36, 23, 23, Glyph_Purchase},
        {33, 23, 23, Glyph_Deploy},
        {46, 23, 23, Glyph_Roster},
        {31, 23, 23, Glyph_AirLayer},
        {30, 23, 23, Glyph_Globe},
        {23, 23, 23, Glyph_Envelope},
        {42, 23, 23, Glyph_Chat},
        {47, 23, 23, Glyph_Cog},
        {49, 23, 23, Glyph_FullScreen},
        {32, 23, 23, Glyph_Hourglass},
        {38, 23, 23, Glyph_Door},
        {35, 23, 23, Glyph_Magnifier},
        {37, 23, 23, Glyph_HexGrid},
        // The options panel (23 x 25) and the sound panel.
        {66, 23, 25, Glyph_Calendar},
        {69, 23, 25, Glyph_Help},
        {40, 23, 25, Glyph_SoundPanel},
        {39, 23, 25, Glyph_HideUnits},
        {73, 25, 25, Glyph_Music},
        {74, 23, 25, Glyph_Effects},
        // OK and close everywhere, and the unit panel's commands (25 x 25).
        {63, 25, 25, Glyph_Check},
        {64, 25, 25, Glyph_Pencil},
        {26, 25, 25, Glyph_Truck},
        {27, 25, 25, Glyph_Ship},
        {28, 25, 25, Glyph_Resupply},
        {29, 25, 25, Glyph_Replacements},
        // The replay panel.
        {88, 25, 25, Glyph_Play},
        {89, 25, 25, Glyph_Stop},
        {90, 25, 25, Glyph_NextTurn},
        {91, 25, 25, Glyph_PreviousTurn},
        // The roster's column (25 x 25).
        {34, 25, 25, Glyph_Dossier},
        {52, 25, 25, Glyph_Upgrade},
        {53, 25, 25, Glyph_ReplacementPoint},
        {54, 25, 25, Glyph_MapPin},
        // The editors' hex attribute column.
        {56, 23, 23, Glyph_Supply},
        {57, 23, 23, Glyph_Victory},
        {58, 23, 23, Glyph_Owner},
        {59, 23, 23, Glyph_DeployMode},
        {60, 23, 23, Glyph_Prestige},
        {61, 23, 23, Glyph_Settings},
        {62, 23, 23, Glyph_ArmyEditor},
        {41, 23, 23, Glyph_Fog},
    };
    // Chat recipients: a player in the seat's chat colour with the seat's number.
    const uint8_t seatColours[4] = {109, 192, 122, 232};
    for (int k = 0; k < 4; ++k)
        b.push_back({84 + k, 25, 25, [k, c = seatColours[k]](Pic& g) { Glyph_Person(g, c, k + 1); }});
    // Numbers no screen gives to a button: plain faces.
    for (int n : {24, 43, 44, 45, 48, 50, 51, 55, 65, 67, 68, 70, 71, 75, 76, 77, 78, 79}) b.push_back({n, 23, 23, {}});
    return b;
}

// The deployment list's row: a recessed bay the unit's picture is drawn into; marked, it lights up.
Pic ListRow(Look look) {
    const int w = 88, h = 49;
    Pic p(w, h, STEEL_DEEP);
    p.Box(0, 0, w - 1, h - 1, OUTLINE);
    if (look == Look::Disabled) {
        p.Fill(1, 1, w - 2, h - 2, STEEL_DARK);
        return p;
    }
    const uint8_t floor = look == Look::Pressed ? STEEL_MID : STEEL_LOW;
    p.Fill(1, 1, w - 2, h - 2, floor);
    // A faint hex pattern on the floor, like the map under the unit.
    Pic hexes(w, h);
    for (int row = -1; row < 4; ++row)
        for (int col = -1; col < 8; ++col)
            HexOutline(hexes, col * 15, row * 14 + (col % 2 ? 7 : 0), 7, 6,
                       look == Look::Pressed ? STEEL_MID - 1 : STEEL_LOW + 1);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x)
            if (hexes.Get(x, y) != CLEAR) p.Set(x, y, hexes.Get(x, y));
    if (look == Look::Pressed) {
        p.Box(1, 1, w - 2, h - 2, LEMON);
        p.Box(2, 2, w - 3, h - 3, GOLD_MID);
    } else {
        p.Fill(1, 1, w - 2, 1, STEEL_BLACK);
        p.Fill(1, 1, 1, h - 2, STEEL_BLACK);
        p.Fill(2, h - 2, w - 2, h - 2, STEEL_MID);
        p.Fill(w - 2, 2, w - 2, h - 2, STEEL_MID);
    }
    return p;
}

Pic Arrow(bool up, Look look) {
    ButtonArt a{0, 25, 25, [up](Pic& g) {
                    if (up)
                        g.Polygon({{8, 3}, {16, 12}, {1, 12}}, SNOW);
                    else
                        g.Polygon({{1, 4}, {16, 4}, {8, 13}}, SNOW);
                }};
    return ButtonLook(a, look);
}

// A scroll or volume thumb: a raised grip with ridges across it.
Pic Thumb(int w, int h, Look look) {
    Pic p = Face(w, h, look);
    const int d = look == Look::Pressed ? 1 : 0;
    const uint8_t ridge = look == Look::Disabled ? STEEL_DARK : look == Look::Pressed ? GOLD_DARK : GOLD_MID;
    const uint8_t lit = look == Look::Disabled ? STEEL_HI : look == Look::Pressed ? GOLD_MID : GOLD_LIGHT;
    const int cy = h / 2;
    for (int k = -1; k <= 1; ++k) {
        const int y = cy + k * 3 + d - 1;
        p.Fill(4 + d, y, w - 5 + d, y, lit);
        p.Fill(4 + d, y + 1, w - 5 + d, y + 1, ridge);
    }
    return p;
}

// Under another screen's button table (the turn-start and scenario-end panels, the unit panel) the command column
// is not drawn: the bars carry it greyed at its place, and on the map screen the buttons' own looks cover it.
void BakeCommandColumn(Pic& p, int originX, int originY) {
    const int shapes[13] = {22, 25, 36, 33, 46, 31, 30, 23, 42, 47, 49, 32, 38};
    const std::vector<ButtonArt> buttons = Buttons();
    for (int k = 0; k < 13; ++k)
        for (const ButtonArt& b : buttons)
            if (b.shape == shapes[k])
                p.Blit(ButtonLook(b, Look::Disabled), kColumnX - originX, (k < 12 ? ColumnRowY(k) : 421) - originY);
}

}  // namespace

std::vector<std::vector<uint8_t>> MainButtonFrames() {
    Frames s(400);
    Pic top = TopBar(), right = RightBar(), bottom = BottomBar();
    BakeCommandColumn(top, 0, 0);
    BakeCommandColumn(right, 600, 35);
    BakeCommandColumn(bottom, 0, 439);
    s.Set(0, top);
    s.Set(1, LeftBar());
    s.Set(2, right);
    s.Set(3, bottom);
    s.Set(4, OptionsPanel());
    s.Set(5, SoundPanel());
    s.Set(6, ReplayPanel());
    s.Set(7, ChatPanel());
    s.Set(10, SupplyMarker());
    s.Set(11, VictoryMarker());
    s.Set(12, BothMarker());
    s.Set(13, DeployPanel());
    for (int step = 0; step < 7; ++step) s.Set(14 + step, Flash(step));
    // Pressed and disabled looks at +71 and +142 of the normal one.
    for (const ButtonArt& b : Buttons()) {
        s.Set(b.shape, ButtonLook(b, Look::Normal));
        s.Set(b.shape + 71, ButtonLook(b, Look::Pressed));
        s.Set(b.shape + 142, ButtonLook(b, Look::Disabled));
    }
    const Look looks[3] = {Look::Normal, Look::Pressed, Look::Disabled};
    for (int i = 0; i < 3; ++i) {
        s.Set(80 + 71 * i, ListRow(looks[i]));
        s.Set(81 + 71 * i, Arrow(true, looks[i]));
        s.Set(82 + 71 * i, Arrow(false, looks[i]));
        s.Set(83 + 71 * i, Thumb(25, 24, looks[i]));
        s.Set(72 + 71 * i, Thumb(16, 11, looks[i]));
    }
    // The strategic-map button's animated press: frame step x 26 + 30 + 213.
    for (int step = 0; step < 7; ++step) s.Set(step * 26 + 30 + 213, SweepOverlay(step));
    return s.f;
}

}  // namespace kit
