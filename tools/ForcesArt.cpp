// Data-set art: "forces.shp", the army roster. Frame 0 is the screen (details plate, list well with the rows'
// name strips, scroll track, command column); frame 15 the level-0 mark of list buttons; the disband button
// (shape 215: 17, 26 pressed, 35 disabled) and the list row (shape 220: 22, 31, 40).
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

using namespace kit;

namespace {
enum : uint8_t {
    BRICK = 171,
    BRICK_LIGHT = 166,
    BRICK_RIM = 174,
    NAVY = 205,
    NAVY_LIGHT = 201,
    NAVY_RIM = 207,
    FIELD = 36,
    FIELD_LIGHT = 34,
    FIELD_DARK = 41,
    RED_DARK = 116,
    RED_LIGHT = 120,
};

// Raised: light top and left, dark bottom and right; sunken the other way round.
void Raised(Pic& p, int x0, int y0, int x1, int y1, uint8_t fill, uint8_t light, uint8_t dark) {
    p.Fill(x0, y0, x1, y1, fill);
    p.Box(x0, y0, x1, y1, OUTLINE);
    p.Fill(x0 + 1, y0 + 1, x1 - 1, y0 + 1, light);
    p.Fill(x0 + 1, y0 + 1, x0 + 1, y1 - 1, light);
    p.Fill(x0 + 1, y1 - 1, x1 - 1, y1 - 1, dark);
    p.Fill(x1 - 1, y0 + 1, x1 - 1, y1 - 1, dark);
}
void Sunken(Pic& p, int x0, int y0, int x1, int y1, int fill) {
    if (fill >= 0) p.Fill(x0, y0, x1, y1, uint8_t(fill));
    p.Fill(x0, y0, x1, y0, STEEL_BLACK);
    p.Fill(x0, y0, x0, y1, STEEL_BLACK);
    p.Fill(x0 + 1, y0 + 1, x1 - 1, y0 + 1, STEEL_DEEP);
    p.Fill(x0 + 1, y0 + 1, x0 + 1, y1 - 1, STEEL_DEEP);
    p.Fill(x0, y1, x1, y1, STEEL_HI);
    p.Fill(x1, y0, x1, y1, STEEL_HI);
}
// A thin gilt frame round a well, as the map screen's panels have.
void Gilt(Pic& p, int x0, int y0, int x1, int y1) {
    p.Box(x0, y0, x1, y1, GOLD_DARK);
    p.Fill(x0, y0, x1, y0, GOLD_MID);
    p.Fill(x0, y0, x0, y1, GOLD_MID);
    p.Set(x0, y0, GOLD_LIGHT);
}
void Rivet(Pic& p, int x, int y) {
    p.Set(x, y, STEEL_MID);
    p.Set(x + 1, y, STEEL_DARK);
    p.Set(x, y + 1, STEEL_DARK);
    p.Set(x + 1, y + 1, STEEL_DEEP);
    p.Set(x - 1, y - 1, STEEL_HI);
}
void Plate(Pic& p, int x0, int y0, int x1, int y1, uint32_t seed) {
    Brushed(p, x0, y0, x1, y1, STEEL, seed);
    p.Box(x0, y0, x1, y1, OUTLINE);
    p.Fill(x0 + 1, y0 + 1, x1 - 1, y0 + 1, STEEL_HI);
    p.Fill(x0 + 1, y0 + 1, x0 + 1, y1 - 1, STEEL_HI);
    p.Fill(x0 + 1, y1 - 1, x1 - 1, y1 - 1, STEEL_DEEP);
    p.Fill(x1 - 1, y0 + 1, x1 - 1, y1 - 1, STEEL_DEEP);
    for (auto [x, y] : {std::pair{x0 + 5, y0 + 5}, {x1 - 6, y0 + 5}, {x0 + 5, y1 - 6}, {x1 - 6, y1 - 6}})
        Rivet(p, x, y);
}
// A text well: a flat dark field, so the printed values never sit on the texture.
void TextWell(Pic& p, int x0, int y0, int x1, int y1) {
    p.Fill(x0 - 1, y0 - 1, x1 + 1, y1 + 1, OUTLINE);
    p.Fill(x0, y0, x1, y1, STEEL_BLACK - 1);
    p.Fill(x0 - 1, y1 + 2, x1 + 2, y1 + 2, STEEL_HI);
    p.Fill(x1 + 2, y0 - 1, x1 + 2, y1 + 2, STEEL_HI);
}
// The socket a button sits in.
void Seat(Pic& p, int x0, int y0, int x1, int y1) {
    p.Fill(x0 - 2, y0 - 2, x1 + 2, y1 + 2, STEEL_DARK);
    p.Fill(x0 - 2, y0 - 2, x1 + 2, y0 - 2, STEEL_BLACK);
    p.Fill(x0 - 2, y0 - 2, x0 - 2, y1 + 2, STEEL_BLACK);
    p.Fill(x0 - 1, y1 + 3, x1 + 3, y1 + 3, STEEL_HI);
    p.Fill(x1 + 3, y0 - 1, x1 + 3, y1 + 3, STEEL_HI);
}

void Star(Pic& p, int cx, int cy, int r, uint8_t c) {
    std::vector<std::pair<int, int>> pts;
    for (int k = 0; k < 10; ++k) {
        const double a = -1.5707963 + k * 0.6283185;
        const double rr = k % 2 ? r * 0.42 : r;
        pts.push_back({cx + int(std::lround(rr * std::cos(a))), cy + int(std::lround(rr * std::sin(a)))});
    }
    p.Polygon(pts, c);
}
void Wreath(Pic& p, int cx, int cy) {
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 6; ++k) {
            const double a = 0.5 + k * 0.42;
            const int x = cx + side * int(std::lround(13 * std::sin(a))), y = cy + int(std::lround(11 * std::cos(a)));
            p.Fill(x - 1, y - 1, x + 1, y, k % 2 ? GOLD_DARK : GOLD_MID);
            p.Set(x, y - 1, GOLD_LIGHT);
        }
    p.Polygon({{cx - 7, cy - 10}, {cx + 7, cy - 10}, {cx + 7, cy + 2}, {cx, cy + 10}, {cx - 7, cy + 2}}, OUTLINE);
    p.Polygon({{cx - 6, cy - 9}, {cx + 6, cy - 9}, {cx + 6, cy + 2}, {cx, cy + 8}, {cx - 6, cy + 2}}, STEEL_BLACK);
    Star(p, cx, cy - 2, 5, GOLD_MID);
    p.Set(cx, cy - 6, GOLD_LIGHT);
}
void Compass(Pic& p, int cx, int cy) {
    p.Ring(cx, cy, 30, GOLD_DARK);
    p.Ring(cx, cy, 27, STEEL_MID);
    for (int k = 0; k < 16; ++k) {
        const double a = k * 0.3926991;
        const int r0 = k % 4 ? 27 : 23;
        p.Line(cx + int(std::lround(r0 * std::cos(a))), cy + int(std::lround(r0 * std::sin(a))),
               cx + int(std::lround(30 * std::cos(a))), cy + int(std::lround(30 * std::sin(a))), GOLD_DARK);
    }
    // The four points, each with a lit and a shaded half.
    p.Polygon({{cx, cy - 24}, {cx + 4, cy}, {cx, cy}}, GOLD_DARK);
    p.Polygon({{cx, cy - 24}, {cx - 4, cy}, {cx, cy}}, GOLD_LIGHT);
    p.Polygon({{cx, cy + 24}, {cx + 4, cy}, {cx, cy}}, STEEL_MID);
    p.Polygon({{cx, cy + 24}, {cx - 4, cy}, {cx, cy}}, STEEL_HI);
    p.Polygon({{cx - 24, cy}, {cx, cy - 4}, {cx, cy}}, STEEL_HI);
    p.Polygon({{cx - 24, cy}, {cx, cy + 4}, {cx, cy}}, STEEL_MID);
    p.Polygon({{cx + 24, cy}, {cx, cy - 4}, {cx, cy}}, STEEL_HI);
    p.Polygon({{cx + 24, cy}, {cx, cy + 4}, {cx, cy}}, STEEL_MID);
    p.Disc(cx, cy, 2, GOLD_MID);
    // Range rings of the map table to either side.
    for (int r = 8; r <= 40; r += 16) {
        p.Ring(cx - 80, cy, r / 2 + 6, STEEL_LOW);
        p.Ring(cx + 80, cy, r / 2 + 6, STEEL_LOW);
    }
    p.Line(cx - 110, cy, cx - 34, cy, STEEL_LOW);
    p.Line(cx + 34, cy, cx + 110, cy, STEEL_LOW);
}

constexpr int kRowX[2] = {280, 408};
constexpr int kRowY[5] = {41, 116, 191, 266, 340};

// A statistic card: the icon's seat above, the value well below, in its section's colour.
void Card(Pic& p, int x, int y, uint8_t plate, uint8_t light, uint8_t rim) {
    Raised(p, x - 5, y - 2, x + 29, y + 36, plate, light, rim);
    Seat(p, x, y, x + 24, y + 24);
    TextWell(p, x - 2, y + 27, x + 26, y + 34);
}

Pic Background() {
    Pic p(640, 480, STEEL);
    Brushed(p, 0, 0, 639, 479, STEEL, 41);
    p.Box(0, 0, 639, 479, OUTLINE);
    p.Bevel(1, 1, 638, 478, STEEL_HI, STEEL_DEEP, 2);
    // Title bar: the prestige line.
    Sunken(p, 8, 4, 631, 22, STEEL_BLACK - 1);
    Gilt(p, 9, 5, 630, 21);
    p.Fill(10, 6, 629, 20, STEEL_BLACK - 1);

    // The details plate of the picked unit.
    Plate(p, 8, 28, 270, 440, 7);
    // The army's badge over the picture: an oak-leaf wreath round a gilt star on a dark shield.
    Sunken(p, 20, 36, 258, 66, STEEL_DARK);
    for (int x = 26; x <= 252; x += 2) p.Set(x, 51, (x / 2) % 3 ? GOLD_DARK : GOLD_MID);
    Wreath(p, 139, 51);
    // The picture's frame.
    Sunken(p, 110, 74, 209, 133, STEEL_BLACK);
    Gilt(p, 112, 76, 207, 131);
    p.Fill(113, 77, 206, 130, FIELD);
    for (int y = 78; y < 130; ++y)
        for (int x = 114; x < 206; ++x) {
            const int stripe = ((x + y / 2) / 9) % 3;
            p.Set(x, y, uint8_t(FIELD + stripe - 1 + (ArtHash(uint32_t(x), uint32_t(y), 3) % 7 == 0 ? 1 : 0)));
        }
    // Name and equipment name.
    TextWell(p, 24, 137, 255, 145);
    TextWell(p, 24, 150, 255, 158);
    // Class icon seat between fuel and ammunition.
    Sunken(p, 121, 162, 178, 210, STEEL_DARK);
    Gilt(p, 123, 164, 176, 208);
    p.Fill(124, 165, 175, 207, STEEL_LOW);
    Card(p, 80, 189, STEEL_LOW, STEEL_LIGHT, STEEL_DEEP);
    Card(p, 185, 189, STEEL_LOW, STEEL_LIGHT, STEEL_DEEP);
    for (int c = 0; c < 4; ++c) {
        const int x = 80 + 35 * c;
        Card(p, x, 229, STEEL_LOW, STEEL_LIGHT, STEEL_DEEP);
        Card(p, x, 268, BRICK, BRICK_LIGHT, BRICK_RIM);
        Card(p, x, 307, NAVY, NAVY_LIGHT, NAVY_RIM);
    }
    // A plaque under the grid: the compass of the map table, engraved.
    Sunken(p, 20, 352, 258, 428, STEEL_DARK);
    Gilt(p, 22, 354, 256, 426);
    p.Fill(23, 355, 255, 425, STEEL_DEEP);
    for (int x = 23; x <= 255; x += 12) p.Fill(x, 355, x, 425, STEEL_BLACK);
    for (int y = 355; y <= 425; y += 12) p.Fill(23, y, 255, y, STEEL_BLACK);
    Compass(p, 139, 390);

    // The list well: two columns of five rows, each with its name strip below.
    Plate(p, 274, 28, 532, 440, 11);
    Sunken(p, 277, 35, 529, 410, STEEL_BLACK);
    for (int y = 36; y < 410; ++y)
        for (int x = 278; x < 529; ++x)
            if ((x + y) % 4 == 0) p.Set(x, y, STEEL_DEEP);
    for (int line = 0; line < 5; ++line)
        for (int col = 0; col < 2; ++col) {
            const int x = kRowX[col], y = kRowY[line];
            Seat(p, x, y, x + 115, y + 53);
            TextWell(p, x, y + 55, x + 115, y + 63);
        }
    Gilt(p, 276, 34, 530, 411);

    // The scroll track.
    Plate(p, 534, 28, 568, 440, 13);
    Seat(p, 539, 39, 563, 396);
    p.Fill(540, 64, 563, 371, STEEL_DEEP);
    for (int y = 66; y < 370; y += 4) p.Fill(549, y, 553, y, STEEL_BLACK);

    // The command column with the flag's frame.
    Plate(p, 594, 28, 632, 440, 17);
    Sunken(p, 599, 46, 627, 66, STEEL_BLACK);
    Gilt(p, 601, 48, 625, 64);
    p.Fill(602, 49, 624, 63, STEEL_BLACK);
    for (int y = 72; y <= 355; y += 35) Seat(p, 601, y, 625, y + 24);
    Seat(p, 601, 420, 625, 444);

    // The help line across the foot.
    Sunken(p, 8, 446, 590, 471, STEEL_BLACK - 1);
    Gilt(p, 10, 448, 588, 469);
    p.Fill(11, 449, 587, 468, STEEL_BLACK - 1);
    p.Disc(22, 458, 5, STEEL_DARK);
    p.TextCentred(22, 454, "i", STEEL_HI, -1);
    return p;
}

// The list row: the unit stands on a field of open ground; the picked row is lit and framed in gilt.
Pic RowButton(Look look) {
    const int w = 116, h = 54;
    Pic b(w, h, STEEL_DARK);
    if (look == Look::Disabled) {
        Brushed(b, 1, 1, w - 2, h - 2, STEEL_DARK, 5);
        b.Box(0, 0, w - 1, h - 1, STEEL_DEEP);
        b.Fill(1, 1, w - 2, 1, STEEL_MID);
        b.Fill(1, 1, 1, h - 2, STEEL_MID);
        return b;
    }
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            const int stripe = ((x + y / 2) / 9) % 3;
            const int noise = ArtHash(uint32_t(x), uint32_t(y), 9) % 6 == 0 ? 1 : 0;
            b.Set(x, y, uint8_t(FIELD_LIGHT + stripe + noise + (look == Look::Pressed ? 0 : 2)));
        }
    // A faint hex under the unit.
    const int hx = 28, hy = 2;
    const std::vector<std::pair<int, int>> hex = {{hx + 15, hy},      {hx + 44, hy},      {hx + 59, hy + 25},
                                                  {hx + 44, hy + 49}, {hx + 15, hy + 49}, {hx, hy + 25}};
    for (size_t i = 0; i < hex.size(); ++i)
        b.Line(hex[i].first, hex[i].second, hex[(i + 1) % 6].first, hex[(i + 1) % 6].second, FIELD_DARK);
    b.Box(0, 0, w - 1, h - 1, OUTLINE);
    if (look == Look::Pressed) {
        b.Box(1, 1, w - 2, h - 2, GOLD_MID);
        b.Box(2, 2, w - 3, h - 3, GOLD_DARK);
        b.Fill(1, 1, w - 2, 1, GOLD_LIGHT);
    } else {
        b.Bevel(1, 1, w - 2, h - 2, STEEL_HI, STEEL_DEEP, 2);
    }
    return b;
}

// Disband (and sell): a stack of gilt coins with a red arrow leaving it.
Pic DisbandButton(Look look) {
    Pic b(25, 25, STEEL);
    const bool off = look == Look::Disabled, down = look == Look::Pressed;
    if (off) {
        b.Fill(0, 0, 24, 24, STEEL_LIGHT + 1);
        b.Box(0, 0, 24, 24, STEEL_DARK);
    } else {
        for (int y = 1; y < 24; ++y) b.Fill(1, y, 23, y, uint8_t((down ? STEEL + 1 : STEEL - 1) + (y * 3) / 25));
        b.Box(0, 0, 24, 24, OUTLINE);
        if (down)
            b.Bevel(1, 1, 23, 23, STEEL_BLACK, STEEL_LOW, 1);
        else
            b.Bevel(1, 1, 23, 23, STEEL_HI, STEEL_DEEP, 2);
    }
    const int d = down ? 1 : 0;
    const uint8_t coin = off ? STEEL_MID : GOLD_MID, rim = off ? STEEL_DARK : GOLD_DARK,
                  lit = off ? STEEL_HI : GOLD_LIGHT;
    for (int k = 0; k < 4; ++k) {
        const int y = 17 - 3 * k + d;
        b.Fill(5 + d, y, 14 + d, y + 2, coin);
        b.Fill(5 + d, y + 2, 14 + d, y + 2, rim);
        b.Fill(6 + d, y, 13 + d, y, lit);
        b.Set(4 + d, y + 1, OUTLINE);
        b.Set(15 + d, y + 1, OUTLINE);
    }
    const uint8_t arrow = off ? STEEL_DARK : uint8_t(RED_LIGHT), arrowDark = off ? STEEL_DEEP : uint8_t(RED_DARK);
    b.Polygon({{15 + d, 6 + d}, {20 + d, 6 + d}, {20 + d, 11 + d}}, arrow);
    b.Line(12 + d, 14 + d, 19 + d, 7 + d, arrow);
    b.Line(13 + d, 14 + d, 20 + d, 7 + d, arrowDark);
    return b;
}

// The level-0 mark: the badge of the unit panel's levels with no chevron yet.
Pic LevelZeroMark() {
    Pic b(11, 19);
    b.Fill(1, 0, 9, 18, RED_DARK);
    b.Box(0, 0, 10, 18, OUTLINE);
    b.Line(1, 1, 9, 1, RED_LIGHT);
    b.Line(3, 15, 7, 15, GOLD_DARK);
    return b;
}
}  // namespace

std::vector<uint8_t> BuildForcesSheet() {
    Pic unused(4, 4, STEEL_DARK);
    unused.Box(0, 0, 3, 3, OUTLINE);
    std::vector<std::vector<uint8_t>> frames(43, unused.Frame());
    frames[0] = Background().Frame();
    frames[15] = LevelZeroMark().Frame();
    frames[17] = DisbandButton(Look::Normal).Frame();
    frames[26] = DisbandButton(Look::Pressed).Frame();
    frames[35] = DisbandButton(Look::Disabled).Frame();
    frames[22] = RowButton(Look::Normal).Frame();
    frames[31] = RowButton(Look::Pressed).Frame();
    frames[40] = RowButton(Look::Disabled).Frame();
    return BuildShapeFile(frames);
}
