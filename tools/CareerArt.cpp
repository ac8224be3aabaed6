// "career.shp": the hall-of-fame screen (frame 0) and the button that opens an entry's dossier (shape 290, frame 1,
// one look for every state). Above the table a wreathed plaque; the table has a socket for each dossier button
// and a row of three wells (name, score, rank: text boxes 232..246); the help line (231) runs beside the way back.
#include <cmath>
#include <cstdint>
#include <vector>

#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

namespace kit {
namespace {
enum : uint8_t {
    LEAF = 42,
    LEAF_LIGHT = 36,
    LEAF_DARK = 46,
    RIBBON = 118,
    RIBBON_DARK = 114,
    FOLDER = 88,
    FOLDER_DARK = 92,
    PAPER = 225,
};

void Rivet(Pic& p, int x, int y) {
    p.Set(x, y, STEEL_MID);
    p.Set(x + 1, y + 1, STEEL_DEEP);
    p.Set(x - 1, y - 1, STEEL_HI);
}

// One leaf of the wreath: a pointed oval along a direction, a light vein down its middle.
void Leaf(Pic& p, double cx, double cy, double angle, double len) {
    const double dx = std::cos(angle), dy = std::sin(angle);
    for (double t = -len; t <= len; t += 0.5) {
        const double half = 3.2 * (1 - (t / len) * (t / len));
        for (double s = -half; s <= half; s += 0.5) {
            const int x = int(std::lround(cx + dx * t - dy * s)), y = int(std::lround(cy + dy * t + dx * s));
            p.Set(x, y, s < -half * 0.3 ? LEAF_DARK : LEAF);
        }
        p.Set(int(std::lround(cx + dx * t)), int(std::lround(cy + dy * t)), LEAF_LIGHT);
    }
}

// Two laurel branches curving up round a centre, tied with a ribbon at the bottom.
void Wreath(Pic& p, int cx, int cy, int r) {
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 11; ++k) {
            const double a = M_PI / 2 + side * (0.25 + k * 0.22);
            const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
            // The leaves point along the branch, up towards its tip, in pairs either side.
            const double along = a + side * M_PI / 2;
            Leaf(p, x + 5 * std::cos(a), y + 5 * std::sin(a), along - side * 0.5, 7);
            Leaf(p, x - 5 * std::cos(a), y - 5 * std::sin(a), along + side * 0.5, 7);
        }
    p.Polygon({{cx - 14, cy + r - 2},
               {cx + 14, cy + r - 2},
               {cx + 22, cy + r + 18},
               {cx + 12, cy + r + 12},
               {cx, cy + r + 4},
               {cx - 12, cy + r + 12},
               {cx - 22, cy + r + 18}},
              RIBBON);
    p.Fill(cx - 5, cy + r - 5, cx + 5, cy + r + 4, RIBBON_DARK);
}

Pic Background() {
    Pic p(640, 480, STEEL);
    Brushed(p, 0, 0, 639, 479, STEEL, 47);
    SteelRaised(p, 0, 0, 639, 479);
    SteelRaised(p, 3, 3, 636, 476);

    // The head band.
    SteelTextWell(p, 12, 10, 627, 36);
    GiltFrame(p, 14, 12, 625, 34);
    p.Fill(16, 14, 623, 32, STEEL_BLACK);
    for (int x = 36; x < 604; x += 24) ShadowStar(p, x, 23, 3, GOLD_DARK, OUTLINE);
    ShadowStar(p, 28, 23, 6, GOLD_LIGHT, OUTLINE);
    ShadowStar(p, 611, 23, 6, GOLD_LIGHT, OUTLINE);

    // The plaque: a dark field in gilt, the wreath round a great star, banners of stars either side.
    Brushed(p, 150, 48, 489, 214, STEEL - 1, 5);
    SteelRaised(p, 150, 48, 489, 214);
    for (auto [x, y] : {std::pair{156, 54}, {483, 54}, {156, 208}, {483, 208}}) Rivet(p, x, y);
    GiltFrame(p, 232, 56, 407, 206);
    p.Fill(234, 58, 405, 204, STEEL_BLACK);
    for (int y = 58; y <= 204; ++y)
        for (int x = 234; x <= 405; ++x) {
            const int dx = x - 320, dy = y - 128;
            if (dx * dx + dy * dy < 60 * 60 && ArtHash(uint32_t(x), uint32_t(y), 2) % 3 == 0)
                p.Set(x, y, STEEL_BLACK - 1);
        }
    Wreath(p, 320, 124, 56);
    ShadowStar(p, 320, 120, 30, GOLD_DARK, OUTLINE);
    ShadowStar(p, 319, 118, 26, GOLD_LIGHT, GOLD_DARK);
    ShadowStar(p, 319, 118, 16, GOLD_MID, GOLD_LIGHT);
    for (int k = 0; k < 5; ++k)
        ShadowStar(p, 272 + 24 * k, 76 - (k == 2 ? 6 : k % 2 == 1 ? 3 : 0), 5, GOLD_LIGHT, OUTLINE);
    for (int side = 0; side < 2; ++side) {
        const int x0 = side ? 420 : 166, x1 = side ? 474 : 220;
        for (int y = 62; y <= 186; ++y) p.Fill(x0, y, x1, y, y % 12 < 6 ? RIBBON : RIBBON_DARK);
        p.Polygon({{x0, 187}, {x1, 187}, {x1, 200}, {(x0 + x1) / 2, 190}, {x0, 200}}, RIBBON);
        for (int k = 0; k < 4; ++k) ShadowStar(p, (x0 + x1) / 2, 80 + 28 * k, 6, GOLD_LIGHT, OUTLINE);
        p.Box(x0, 62, x1, 187, GOLD_DARK);
    }

    // The table: a gilt frame, a socket for each dossier button and three wells per row.
    GiltFrame(p, 64, 224, 557, 410);
    p.Fill(66, 226, 555, 408, STEEL_DARK);
    for (int e = 0; e < 5; ++e) {
        const int top = 236 + 34 * e;
        SteelSeat(p, 78, top + 1, 102, top + 25);
        SteelTextWell(p, 116, top + 3, 333, top + 23);
        SteelTextWell(p, 339, top + 3, 395, top + 23);
        SteelTextWell(p, 401, top + 3, 541, top + 23);
    }
    // The help line and the way back.
    SteelTextWell(p, 80, 418, 508, 431);
    SteelSeat(p, 521, 413, 545, 437);
    return p;
}

// A dossier folder with a paper sticking out and a red band.
Pic DossierButton() {
    Pic p(25, 25, STEEL);
    for (int y = 1; y < 24; ++y) p.Fill(1, y, 23, y, uint8_t(STEEL - 1 + (y * 3) / 25));
    p.Box(0, 0, 24, 24, OUTLINE);
    p.Fill(1, 1, 23, 1, STEEL_HI);
    p.Fill(1, 1, 1, 23, STEEL_HI);
    p.Fill(1, 23, 23, 23, STEEL_DEEP);
    p.Fill(23, 1, 23, 23, STEEL_DEEP);
    p.Fill(7, 4, 19, 17, PAPER);
    p.Box(7, 4, 19, 17, OUTLINE);
    for (int y = 7; y <= 13; y += 3) p.Fill(9, y, 17, y, 10);
    p.Polygon({{4, 9}, {10, 9}, {12, 11}, {21, 11}, {21, 20}, {4, 20}}, FOLDER);
    p.Line(4, 9, 10, 9, OUTLINE);
    p.Line(10, 9, 12, 11, OUTLINE);
    p.Line(12, 11, 21, 11, OUTLINE);
    p.Box(4, 11, 21, 20, OUTLINE);
    p.Fill(5, 19, 20, 19, FOLDER_DARK);
    p.Fill(5, 14, 20, 15, RIBBON);
    return p;
}
}  // namespace
}  // namespace kit

std::vector<uint8_t> BuildCareerSheet() {
    using namespace kit;
    std::vector<std::vector<uint8_t>> frames(2);
    frames[0] = Background().Frame();
    frames[1] = DossierButton().Frame();
    return BuildShapeFile(frames);
}
