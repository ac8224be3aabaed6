// "scenario.shp": the scenario selection screen (frame 0) and its buttons, shapes 224..232 as frames 1..9 with
// the pressed looks at +9 and the disabled ones at +18. The background carries the wells the screen prints into:
// the description (text box 169) with its scroll column, the list of eight rows with its own, the two sides'
// flag, percent and seat sockets, the back and start sockets, and the help line (text box 172).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "Build.h"
#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

namespace kit {
namespace {
enum : uint8_t {
    PARCHMENT = 226,
    LEMON = 109,
    GREEN_LIGHT = 34,
    GREEN_DARK = 42,
    RED_MID = 122,
    BLUE_MID = 198,
};

// The map table beside the description: a campaign map on parchment with two fronts' arrows.
void MapTable(Pic& p, int x0, int y0, int x1, int y1) {
    p.Fill(x0, y0, x1, y1, PARCHMENT);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (ArtHash(uint32_t(x), uint32_t(y), 7) % 11 == 0) p.Set(x, y, PARCHMENT + 1);
    // A river down the middle and a wood on the right.
    for (int y = y0; y <= y1; ++y) {
        const int x = (x0 + x1) / 2 + int(std::lround(9 * std::sin((y - y0) / 13.0)));
        p.Fill(x - 1, y, x + 1, y, BLUE_MID);
    }
    for (int k = 0; k < 26; ++k) {
        const int cx = x1 - 40 + int(ArtHash(uint32_t(k), 1, 3) % 32),
                  cy = y0 + 20 + int(ArtHash(uint32_t(k), 2, 3) % 60);
        p.Disc(cx, cy, 3, GREEN_DARK);
        p.Disc(cx - 1, cy - 1, 1, GREEN_LIGHT);
    }
    // Hex grid lines, faint.
    for (int row = 0; row * 14 + y0 < y1; ++row)
        for (int col = 0; col * 24 + x0 < x1; ++col) {
            const int cx = x0 + 12 + col * 24, cy = y0 + 7 + row * 14 + (col % 2) * 7;
            for (int d = -5; d <= 5; ++d) p.Set(cx + d, cy - 7, PARCHMENT + 3);
            p.Line(cx + 6, cy - 7, cx + 11, cy, PARCHMENT + 3);
            p.Line(cx - 6, cy - 7, cx - 11, cy, PARCHMENT + 3);
        }
    auto Arrow = [&](int ax, int ay, int bx, int by, uint8_t c) {
        for (int t = -2; t <= 2; ++t) p.Line(ax, ay + t, bx - 8, by + t, c);
        const int dx = bx > ax ? 1 : -1;
        p.Polygon({{bx, by}, {bx - dx * 10, by - 7}, {bx - dx * 10, by + 7}}, c);
    };
    Arrow(x0 + 14, y0 + 40, (x0 + x1) / 2 - 6, y0 + 58, RED_MID);
    Arrow(x0 + 14, y0 + 110, (x0 + x1) / 2 - 6, y0 + 92, RED_MID);
    Arrow(x1 - 14, y0 + 130, (x0 + x1) / 2 + 10, y0 + 110, BLUE_MID);
    // Pins on the river's crossings.
    for (auto [x, y] : {std::pair{(x0 + x1) / 2 + 3, y0 + 62}, {(x0 + x1) / 2 - 4, y0 + 100}}) {
        p.Disc(x, y, 3, OUTLINE);
        p.Disc(x, y, 2, LEMON);
    }
    p.Box(x0, y0, x1, y1, OUTLINE);
}

Pic Background() {
    Pic p = SelectionScreen(41, 5);
    MapTable(p, 370, 56, 615, 222);

    // The scenario list and its scroll column.
    GiltFrame(p, 17, 237, 331, 434);
    SteelTextWell(p, 21, 241, 327, 430);
    SteelSeat(p, 325, 244, 349, 451);
    p.Fill(325, 244, 349, 451, STEEL_BLACK);
    for (int y = 272; y < 400; y += 6) p.Fill(336, y, 338, y, STEEL_DEEP);

    // The sides: one riveted plate, a row for each player with its flag, percent and seats.
    RivetedPlate(p, 362, 238, 546, 356, 9);
    for (int row = 0; row < 2; ++row) {
        const int y = row == 0 ? 263 : 316;
        // The flag in a gilt medallion.
        SteelSeat(p, 381, y, 405, y + 24);
        GiltFrame(p, 381, y, 405, y + 24);
        p.Fill(383, y + 2, 403, y + 22, STEEL_BLACK);
        // The percent's arrows and plate.
        SteelSeat(p, 424, y - 17, 448, y - 4);
        SteelSeat(p, 410, y - 3, 453, y + 14);
        SteelSeat(p, 424, y + 18, 448, y + 31);
        // Computer and person.
        SteelSeat(p, 474, y - 4, 498, y + 20);
        SteelSeat(p, 504, y - 4, 528, y + 20);
    }

    // Back and start, on their own plate.
    RivetedPlate(p, 566, 380, 616, 466, 11);
    SteelSeat(p, 579, 394, 603, 418);
    SteelSeat(p, 579, 431, 603, 455);

    // The help line.
    SteelTextWell(p, 20, 459, 562, 471);
    return p;
}

// ---- buttons -----------------------------------------------------------------------------------------------------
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
        return p;
    }
    for (int y = 1; y < h - 1; ++y) p.Fill(1, y, w - 2, y, uint8_t(STEEL - 1 + (y * 3) / h));
    p.Box(0, 0, w - 1, h - 1, OUTLINE);
    p.Fill(1, 1, w - 2, 1, STEEL_HI);
    p.Fill(1, 1, 1, h - 2, STEEL_HI);
    p.Fill(1, h - 2, w - 2, h - 2, STEEL_DEEP);
    p.Fill(w - 2, 1, w - 2, h - 2, STEEL_DEEP);
    return p;
}

// A dark rim round every drawn pixel, so a pictogram reads on any face.
void Outline(Pic& p) {
    const Pic src = p;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (src.Get(x, y) == CLEAR && (src.Get(x - 1, y) != CLEAR || src.Get(x + 1, y) != CLEAR ||
                                           src.Get(x, y - 1) != CLEAR || src.Get(x, y + 1) != CLEAR))
                p.Set(x, y, OUTLINE);
}

using Glyph = std::function<void(Pic&, bool lit)>;

// A soldier's head and shoulders under a helmet: a person takes the seat.
void Person(Pic& g, bool lit) {
    const uint8_t skin = lit ? 92 : 83, helmet = lit ? 22 : 25, coat = lit ? 22 : 28;
    g.Polygon({{2, 16}, {4, 11}, {8, 10}, {12, 11}, {14, 16}}, coat);
    g.Disc(8, 7, 3, skin);
    g.Fill(4, 4, 12, 5, helmet);
    g.Disc(8, 4, 3, helmet);
    g.Fill(3, 5, 13, 5, helmet);
}

// A signals cabinet with a lit screen: the computer takes the seat.
void Machine(Pic& g, bool lit) {
    g.Fill(2, 2, 14, 14, STEEL_DARK);
    g.Fill(3, 3, 13, 9, lit ? GREEN_LIGHT : GREEN_DARK);
    for (int x = 4; x <= 12; ++x) g.Set(x, 6 + int(std::lround(2 * std::sin(x * 0.9))), lit ? 1 : GREEN_LIGHT);
    g.Fill(4, 11, 5, 12, lit ? 121 : 118);
    g.Fill(8, 11, 9, 12, lit ? LEMON : 104);
    g.Fill(12, 11, 12, 12, STEEL_HI);
    g.Fill(5, 15, 11, 15, STEEL_DARK);
}

void Cross(Pic& g, bool lit) {
    const uint8_t c = lit ? 125 : RED_MID;
    for (int t = 0; t < 3; ++t) {
        g.Line(3 + t, 3, 12 + t, 13, c);
        g.Line(12 + t, 3, 3 + t, 13, c);
    }
}

void Dot(Pic& g, bool lit) { g.Disc(8, 8, 4, lit ? uint8_t(LEMON) : GOLD_MID); }

Pic Arrow(int w, int h, bool up, uint8_t c) {
    Pic g(w, h);
    const int cx = w / 2, r = std::min(w / 3, h / 2 - 2);
    const int top = h / 2 - r / 2 - 1, bottom = h / 2 + r / 2 + 1;
    if (up)
        g.Polygon({{cx, top}, {cx + r, bottom}, {cx - r, bottom}}, c);
    else
        g.Polygon({{cx - r, top}, {cx + r + 1, top}, {cx, bottom + 1}}, c);
    Outline(g);
    return g;
}

// Engraved: the greyed pictogram with a light copy under it.
void Engrave(Pic& face, const Pic& g, int x, int y) {
    Pic light = g, grey = g;
    for (uint8_t& c : light.px)
        if (c != CLEAR) c = STEEL_HI;
    for (uint8_t& c : grey.px)
        if (c != CLEAR) c = c == OUTLINE ? STEEL_DARK : STEEL_LOW;
    face.Blit(light, x + 1, y + 1);
    face.Blit(grey, x, y);
}

Pic GlyphButton(int w, int h, Look look, const Glyph& draw) {
    Pic p = Face(w, h, look);
    Pic g(17, 17);
    draw(g, look == Look::Pressed);
    Outline(g);
    const int x = (w - 17) / 2 + (look == Look::Pressed), y = (h - 17) / 2 + (look == Look::Pressed);
    if (look == Look::Disabled)
        Engrave(p, g, x, y);
    else
        p.Blit(g, x, y);
    // A chosen seat glows behind a gilt rim.
    if (look == Look::Pressed) {
        p.Box(3, 3, w - 3, h - 3, GOLD_MID);
        p.Fill(4, h - 3, w - 3, h - 3, GOLD_DARK);
    }
    return p;
}

Pic ArrowButton(int w, int h, Look look, bool up) {
    Pic p = Face(w, h, look);
    const Pic g = Arrow(w, h, up, look == Look::Pressed ? uint8_t(LEMON) : GOLD_LIGHT);
    if (look == Look::Disabled)
        Engrave(p, g, 0, 0);
    else
        p.Blit(g, look == Look::Pressed, look == Look::Pressed);
    return p;
}

// The scroll thumb: a grip of three grooves.
Pic Thumb(Look look) {
    Pic p = Face(25, 24, look);
    if (look == Look::Disabled) return p;
    const int d = look == Look::Pressed;
    for (int k = 0; k < 3; ++k) {
        const int y = 8 + 4 * k + d;
        p.Fill(6 + d, y, 18 + d, y, STEEL_DEEP);
        p.Fill(6 + d, y + 1, 18 + d, y + 1, STEEL_HI);
    }
    return p;
}

Pic ButtonFrame(int shape, Look look) {
    switch (shape) {
        case 224: return ArrowButton(25, 14, look, true);
        case 225: return ArrowButton(25, 14, look, false);
        case 226: return Thumb(look);
        case 227: return GlyphButton(25, 25, look, Dot);
        case 228: return GlyphButton(25, 25, look, Cross);
        case 229: return GlyphButton(25, 25, look, Person);
        case 230: return GlyphButton(25, 25, look, Machine);
        case 231: return ArrowButton(25, 14, look, true);
        default: return ArrowButton(25, 14, look, false);
    }
}
}  // namespace
}  // namespace kit

std::vector<uint8_t> BuildScenarioSheet() {
    using namespace kit;
    std::vector<std::vector<uint8_t>> frames(28);
    frames[0] = Background().Frame();
    for (int shape = 224; shape <= 232; ++shape) {
        const int f = shape - 223;
        frames[size_t(f)] = ButtonFrame(shape, Look::Normal).Frame();
        frames[size_t(f + 9)] = ButtonFrame(shape, Look::Pressed).Frame();
        frames[size_t(f + 18)] = ButtonFrame(shape, Look::Disabled).Frame();
    }
    return BuildShapeFile(frames);
}
