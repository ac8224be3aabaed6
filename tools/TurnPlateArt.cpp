// "turnplt.shp": the panel that slides up over the map at a turn's start (frame 0) and at the battle's end (frame 1).
// Frame 0's wells carry the texts the screens print into text boxes 221..230 (title, country and turn, date,
// weather, the three deadlines); frame 1 is a ceremonial plate with one headline band for the winner line, which
// prints centred 37 pixels below the plate's top.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Build.h"
#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

namespace kit {
namespace {
constexpr int kW = 560, kH = 136;
// Where the panel rests on the screen; frame 48 is placed from the text boxes' group point instead.
constexpr int kRestX = 40, kRestY = 303;
constexpr int kBoxGroupX = 137, kBoxGroupY = 58;

// Wells of the panel, in panel pixels (the text-box table places its rows on them, moved by the rest point).
constexpr int kTitleTop = 6, kTitleBottom = 24;
constexpr int kBandTop = 32, kBandBottom = 50;
constexpr int kLowerTop = 57, kLowerBottom = 128;
constexpr int kLeftRight = 246, kRightLeft = 252;
constexpr int kDateBottom = 90, kWeatherTop = 95;
constexpr int kRowBottom[3] = {80, 104, 128};

// A groove across a well: a dark line with a light one under it.
void Groove(Pic& p, int x0, int x1, int y) {
    p.Fill(x0, y, x1, y, FACE_DARK);
    p.Fill(x0, y + 1, x1, y + 1, 218);
}

void Star(Pic& p, int cx, int cy, int r, uint8_t face, uint8_t light, uint8_t dark) {
    DrawIcon(p, Icon::Star, cx - r + 1, cy - r + 1, cx + r + 1, cy + r + 1, dark);
    DrawIcon(p, Icon::Star, cx - r, cy - r, cx + r, cy + r, face);
    p.Set(cx - 1, cy - 2, light);
    p.Set(cx, cy - r + 1, light);
}

// A wall calendar page: binder rings, a red head, the days as dots and one of them ringed.
void Calendar(Pic& p, int x0, int y0) {
    p.Fill(x0 + 2, y0 + 3, x0 + 25, y0 + 26, SHADOW);
    p.Fill(x0, y0 + 1, x0 + 23, y0 + 24, 226);
    p.Fill(x0, y0 + 1, x0 + 23, y0 + 7, RED);
    p.Fill(x0, y0 + 7, x0 + 23, y0 + 7, DARK_RED);
    p.Box(x0, y0 + 1, x0 + 23, y0 + 24, INK);
    for (int ring : {6, 17}) {
        p.Fill(x0 + ring, y0 - 1, x0 + ring + 1, y0 + 3, FACE_LIGHT);
        p.Set(x0 + ring + 1, y0 + 3, FACE_DARK);
    }
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            const int x = x0 + 3 + col * 4, y = y0 + 10 + row * 4;
            p.Fill(x, y, x + 1, y + 1, row == 0 && col == 4 ? RED : 12);
        }
    p.Ring(x0 + 12, y0 + 15, 3, RED);
}

// The sun half behind a cloud.
void SunAndCloud(Pic& p, int x0, int y0) {
    const int sx = x0 + 9, sy = y0 + 9;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.Line(sx + int(std::lround(7 * std::cos(a))), sy + int(std::lround(7 * std::sin(a))),
               sx + int(std::lround(10 * std::cos(a))), sy + int(std::lround(10 * std::sin(a))), AMBER);
    }
    p.Disc(sx, sy, 5, YELLOW);
    p.Disc(sx - 1, sy - 1, 2, 108);
    const int cx = x0 + 15, cy = y0 + 17;
    const std::vector<std::pair<std::pair<int, int>, int>> puffs = {
        {{cx - 7, cy + 2}, 4}, {{cx - 1, cy - 2}, 6}, {{cx + 6, cy}, 5}, {{cx + 10, cy + 3}, 3}};
    for (auto [c, r] : puffs) p.Disc(c.first + 1, c.second + 1, r, 9);
    p.Fill(cx - 7, cy + 3, cx + 10, cy + 6, 9);
    for (auto [c, r] : puffs) p.Disc(c.first, c.second, r, 3);
    p.Fill(cx - 7, cy + 2, cx + 10, cy + 5, 3);
    p.Fill(cx - 7, cy + 5, cx + 10, cy + 5, 6);
    p.Disc(cx - 2, cy - 4, 2, WHITE);
}

Pic DrawTurnPlate() {
    Pic p = Panel(kW, kH);
    // The scenario's title and, under it, the country and turn (or the winner line at the end).
    Well(p, 10, kTitleTop, kW - 11, kTitleBottom);
    p.Fill(13, kTitleBottom - 2, kW - 14, kTitleBottom - 2, 231);  // a thin gilt rule under the title
    // The band is the panel's headline (the winner at the end): a gilt frame round it, a star at each end.
    p.Bevel(8, kBandTop - 2, kW - 9, kBandBottom + 2, 229, 236, 1);
    p.Box(9, kBandTop - 1, kW - 10, kBandBottom + 1, INK);
    Well(p, 10, kBandTop, kW - 11, kBandBottom);
    for (int x : {20, kW - 21}) Star(p, x, (kBandTop + kBandBottom) / 2, 5, 230, 226, 236);
    // Left: the date and the weather, each with its pictogram.
    Well(p, 10, kLowerTop, kLeftRight, kDateBottom);
    Well(p, 10, kWeatherTop, kLeftRight, kLowerBottom);
    Calendar(p, 17, kLowerTop + 5);
    SunAndCloud(p, 15, kWeatherTop + 4);
    for (int y : {kDateBottom, kLowerBottom}) p.Fill(47, y - 27, 47, y - 6, FACE_DARK);
    // Right: the three deadlines, brilliant (three gold stars), normal (two silver) and minor (one bronze).
    Well(p, kRightLeft, kLowerTop, kW - 11, kLowerBottom);
    for (int k = 0; k < 2; ++k) Groove(p, kRightLeft + 2, kW - 13, kRowBottom[k]);
    p.Fill(kRightLeft + 40, kLowerTop + 3, kRightLeft + 40, kLowerBottom - 3, FACE_DARK);
    struct Medal {
        int stars;
        uint8_t face, light, dark;
    } medals[3] = {{3, 104, 108, 98}, {2, 5, 1, 10}, {1, 83, 81, 88}};
    for (int k = 0; k < 3; ++k) {
        const int top = k == 0 ? kLowerTop : kRowBottom[k - 1] + 1, cy = (top + kRowBottom[k]) / 2 + 1;
        const int first = kRightLeft + 20 - (medals[k].stars - 1) * 5;
        for (int s = 0; s < medals[k].stars; ++s)
            Star(p, first + s * 10, cy, 5, medals[k].face, medals[k].light, medals[k].dark);
    }
    return p;
}

// A pointed leaf of length `len` along `angle`, centred off the pixel grid: a lens whose half-width is `wide`.
void LeafShape(Pic& p, double cx, double cy, double angle, double len, double wide, uint8_t c) {
    const double ca = std::cos(angle), sa = std::sin(angle), half = len / 2;
    for (int y = int(cy - half) - 1; y <= int(cy + half) + 1; ++y)
        for (int x = int(cx - half) - 1; x <= int(cx + half) + 1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double u = (dx * ca + dy * sa) / half, v = (-dx * sa + dy * ca) / wide;
            if (std::fabs(u) <= 1 && std::fabs(v) <= 1 - u * u) p.Set(x, y, c);
        }
}

struct LeafInks {
    uint8_t face, light, dark, stem;
};

// One leaf: a dark underside, the face and a lit midrib from its base towards its tip.
void Leaf(Pic& p, double cx, double cy, double angle, double len, const LeafInks& ink) {
    const double wide = len / 4 + 0.6;
    LeafShape(p, cx + 0.8, cy + 0.8, angle, len, wide, ink.dark);
    LeafShape(p, cx, cy, angle, len, wide, ink.face);
    for (double s = -len / 4; s <= len / 6; s += 0.5)
        p.Set(int(std::floor(cx + s * std::cos(angle))), int(std::floor(cy + s * std::sin(angle))), ink.light);
}

// A laurel branch along an arc round (cx, cy) from angle a0 to a1 (radians, y down): leaves in pairs either side
// of the stem, pointing towards the tip and shrinking towards it.
void LaurelArc(Pic& p, double cx, double cy, double r, double a0, double a1, double len, const LeafInks& ink) {
    const int steps = std::max(1, int(std::fabs(a1 - a0) * r));
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + (a1 - a0) * i / steps;
        p.Set(int(std::floor(cx + r * std::cos(a))), int(std::floor(cy + r * std::sin(a))), ink.stem);
    }
    const double dir = a1 > a0 ? 1 : -1, spacing = len * 0.85 / r;
    for (double a = a0 + spacing / 2; dir * (a1 - a) > spacing / 3; a += dir * spacing) {
        const double tangent = a + dir * M_PI / 2, t = std::fabs(a - a0) / std::fabs(a1 - a0);
        const double size = len * (1 - 0.3 * t);
        for (int side : {-1, 1}) {
            const double lean = tangent - side * dir * 0.6, rr = r + side * size * 0.1;
            Leaf(p, cx + rr * std::cos(a) + size * 0.42 * std::cos(lean),
                 cy + rr * std::sin(a) + size * 0.42 * std::sin(lean), lean, size, ink);
        }
    }
    // The branch ends in one leaf along its tip.
    const double tip = a1 + dir * 0.3 * spacing, size = len * 0.7;
    Leaf(p, cx + r * std::cos(tip) + size * 0.4 * std::cos(a1 + dir * M_PI / 2),
         cy + r * std::sin(tip) + size * 0.4 * std::sin(a1 + dir * M_PI / 2), a1 + dir * M_PI / 2, size, ink);
}

// A sword from its hilt (hx, hy) to its tip (tx, ty): blade, cross-guard, wrapped grip and pommel.
void Sword(Pic& p, double hx, double hy, double tx, double ty) {
    const double len = std::hypot(tx - hx, ty - hy), ux = (tx - hx) / len, uy = (ty - hy) / len;
    const double nx = -uy, ny = ux;
    auto at = [&](double along, double across) {
        return std::pair<int, int>{int(std::lround(hx + ux * along + nx * across)),
                                   int(std::lround(hy + uy * along + ny * across))};
    };
    p.Polygon({at(0, -3), at(len - 10, -3), at(len + 1, 0), at(len - 10, 3), at(0, 3)}, INK);
    p.Polygon({at(1, -2), at(len - 10, -2), at(len - 1, 0), at(len - 10, 2), at(1, 2)}, 211);
    for (double s = 2; s < len - 4; s += 0.5) {
        auto [ex, ey] = at(s, -1.6);
        p.Set(ex, ey, WHITE);
        auto [fx, fy] = at(s, 0.3);
        if (s < len - 16) p.Set(fx, fy, 216);  // the fuller
        auto [gx, gy] = at(s, 1.6);
        p.Set(gx, gy, 218);
    }
    // Cross-guard across the blade's root, its ends curled.
    p.Polygon({at(-2, -9), at(1, -9), at(1, 9), at(-2, 9)}, INK);
    p.Polygon({at(-1, -8), at(0, -8), at(0, 8), at(-1, 8)}, AMBER);
    for (int side : {-1, 1}) {
        auto [qx, qy] = at(-0.5, side * 9);
        p.Disc(qx, qy, 1, 98);
    }
    // Grip and pommel behind the guard.
    p.Polygon({at(-3, -2), at(-13, -2), at(-13, 2), at(-3, 2)}, INK);
    for (double s = -3.5; s > -13; s -= 0.5) {
        const bool wrap = int(std::floor(-s)) % 3 == 0;
        for (double c = -1.3; c <= 1.3; c += 0.5) {
            auto [gx, gy] = at(s, c);
            p.Set(gx, gy, wrap ? 246 : LEATHER);
        }
    }
    auto [px, py] = at(-15.5, 0);
    p.Disc(px, py, 3, INK);
    p.Disc(px, py, 2, AMBER);
    p.Set(px - 1, py - 1, 108);
}

// The medal: a gilt disc with a raised rim and a star, hung from a striped ribbon.
void Medal(Pic& p, int cx, int cy, int r, int ribbonTop) {
    const int rw = 9, ribbonBottom = cy - r + 4;
    p.Fill(cx - rw + 2, ribbonTop + 2, cx + rw + 2, ribbonBottom + 2, SHADOW);
    p.Fill(cx - rw, ribbonTop, cx + rw, ribbonBottom, INK);
    const uint8_t stripes[] = {DARK_RED, RED, RED, 226, 226, 108, 108, 108, 108, 108, 226, 226, RED, RED, DARK_RED};
    for (int i = 0; i < 15; ++i) p.Fill(cx - 7 + i, ribbonTop + 1, cx - 7 + i, ribbonBottom, stripes[i]);
    // The ribbon's clasp bar under the band.
    p.Fill(cx - rw - 2, ribbonTop, cx + rw + 2, ribbonTop + 3, INK);
    p.Fill(cx - rw - 1, ribbonTop + 1, cx + rw + 1, ribbonTop + 2, AMBER);
    p.Fill(cx - rw - 1, ribbonTop + 1, cx + rw + 1, ribbonTop + 1, 108);
    // Suspension ring.
    p.Ring(cx, cy - r - 1, 3, INK);
    p.Ring(cx, cy - r - 1, 2, 98);
    // The disc: shadow, dark rim, the gilt face lit from the top left, an engraved inner ring and the star.
    p.Disc(cx + 2, cy + 2, r, SHADOW);
    p.Disc(cx, cy, r, INK);
    p.Disc(cx, cy, r - 1, 99);
    p.Disc(cx - 1, cy - 1, r - 2, 106);
    p.Disc(cx, cy, r - 3, 103);
    p.Ring(cx, cy, r - 5, 99);
    DrawIcon(p, Icon::Star, cx - r + 6, cy - r + 6, cx + r - 4, cy + r - 4, 98);
    DrawIcon(p, Icon::Star, cx - r + 5, cy - r + 5, cx + r - 5, cy + r - 5, 108);
    DrawIcon(p, Icon::Star, cx - r + 7, cy - r + 7, cx + r - 7, cy + r - 7, 106);
    p.Set(cx - 1, cy - 3, 111);
    p.Set(cx, cy - r + 6, 111);
}

// A groove cut into the steel: dark where the light cannot reach, lit on the far edge.
void EngravedBox(Pic& p, int x0, int y0, int x1, int y1) {
    p.Box(x0, y0, x1, y1, FACE_DARK);
    p.Box(x0 + 1, y0 + 1, x1 + 1, y1 + 1, FACE_LIGHT);
    p.Box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, FACE_DARK);
}

Pic DrawEndPlate() {
    Pic p = Panel(kW, kH);
    const int cx = kW / 2;

    // Below the band: a field engraved with rays from the medal, crossed swords and a laurel wreath round it.
    constexpr int kFieldTop = 58, kFieldBottom = 128, kMedalY = 99, kMedalR = 17;
    for (int y = kFieldTop + 2; y < kFieldBottom; ++y)
        for (int x = 12; x < kW - 12; ++x) {
            const double a = std::atan2(y + 0.5 - kMedalY, x + 0.5 - cx);
            const int wedge = int(std::floor((a + M_PI) / (M_PI / 24)));
            if (wedge % 2 == 0) continue;
            const uint8_t c = p.Get(x, y);
            p.Set(x, y, uint8_t(c + 1));
        }
    EngravedBox(p, 10, kFieldTop, kW - 12, kFieldBottom);
    // Corner rosettes of the field.
    for (auto [x, y] : {std::pair{16, kFieldTop + 6},
                        {kW - 17, kFieldTop + 6},
                        {16, kFieldBottom - 5},
                        {kW - 17, kFieldBottom - 5}}) {
        p.Disc(x + 1, y + 1, 3, FACE_DARK);
        p.Disc(x, y, 3, 236);
        p.Disc(x, y, 2, 229);
        p.Set(x, y, 234);
        p.Set(x - 1, y - 1, 226);
    }
    // Engraved laurel garlands rising from the emblem towards the plate's ends.
    constexpr double kGarlandR = 800;
    const double garlandY = kMedalY + 12 - kGarlandR * std::cos(std::asin(92 / kGarlandR));
    for (int side : {-1, 1}) {
        const double a0 = M_PI / 2 - side * std::asin(92 / kGarlandR),
                     a1 = M_PI / 2 - side * std::asin(236 / kGarlandR);
        LaurelArc(p, cx, garlandY, kGarlandR, a0, a1, 12, {216, 210, 219, 218});
    }
    Sword(p, cx - 56, kFieldBottom - 11, cx + 80, kFieldTop + 6);
    Sword(p, cx + 56, kFieldBottom - 11, cx - 80, kFieldTop + 6);
    const double wreathR = kMedalR + 9;
    const LeafInks laurel{51, 47, 58, 58};
    LaurelArc(p, cx, kMedalY, wreathR, M_PI / 2 + 0.15, M_PI + 1.0, 9, laurel);
    LaurelArc(p, cx, kMedalY, wreathR, M_PI / 2 - 0.15, -1.0, 9, laurel);
    // The wreath's tie at the bottom.
    p.Fill(cx - 3, kMedalY + int(wreathR) - 2, cx + 3, kMedalY + int(wreathR) + 1, INK);
    p.Fill(cx - 2, kMedalY + int(wreathR) - 1, cx + 2, kMedalY + int(wreathR), RED);
    Medal(p, cx, kMedalY, kMedalR, kBandBottom + 6);

    // Above the band: gilt double rules with diamond finials and three stars in the middle.
    for (auto [x0, x1] : {std::pair{22, cx - 34}, {cx + 34, kW - 23}}) {
        p.Fill(x0, 12, x1, 12, 229);
        p.Fill(x0, 13, x1, 13, 236);
        p.Fill(x0 + 6, 17, x1 - 6, 17, 229);
        p.Fill(x0 + 6, 18, x1 - 6, 18, 236);
        for (int x : {x0 - 4, x1 + 4}) {
            p.Polygon({{x, 11}, {x + 4, 15}, {x, 19}, {x - 4, 15}}, 236);
            p.Polygon({{x, 12}, {x + 3, 15}, {x, 18}, {x - 3, 15}}, 229);
        }
    }
    Star(p, cx - 20, 16, 5, 104, 108, 98);
    Star(p, cx, 15, 7, 104, 108, 98);
    Star(p, cx + 20, 16, 5, 104, 108, 98);

    // The headline band: a broad gilt frame round a deep crimson field, a star and a gilt laurel at each end.
    constexpr int kHeadTop = 27, kHeadBottom = 55;
    p.Fill(8, kHeadTop, kW - 9, kHeadBottom, 232);
    p.Bevel(8, kHeadTop, kW - 9, kHeadBottom, 229, 236, 2);
    p.Box(10, kHeadTop + 2, kW - 11, kHeadBottom - 2, INK);
    p.Fill(11, kHeadTop + 3, kW - 12, kHeadBottom - 3, 112);
    p.Bevel(11, kHeadTop + 3, kW - 12, kHeadBottom - 3, INK, 115, 1);
    p.Box(14, kHeadTop + 6, kW - 15, kHeadBottom - 6, 236);
    const int mid = (kHeadTop + kHeadBottom) / 2;
    for (int x : {24, kW - 25}) Star(p, x, mid, 6, 230, 226, 236);
    // Gilt sprigs on a gentle curve, growing from each star towards the line.
    constexpr double kSprigR = 120, kSprigA = 0.3;
    const LeafInks gilt{232, 228, 237, 236};
    for (int side : {-1, 1}) {
        const double sx = side < 0 ? 72 : kW - 73, sy = mid - 2 + kSprigR;
        LaurelArc(p, sx, sy, kSprigR, 1.5 * M_PI + side * kSprigA, 1.5 * M_PI - side * kSprigA, 11, gilt);
    }
    return p;
}
}  // namespace
}  // namespace kit

std::vector<uint8_t> BuildTurnPlateSheet() {
    using namespace kit;
    const Pic plate = DrawTurnPlate();
    // Frames 2..47 are no pictures of this sheet; a one-pixel frame keeps the numbering.
    std::vector<std::vector<uint8_t>> frames(49, Pic(1, 1, FACE_DARK).Frame());
    frames[0] = plate.Frame();
    frames[1] = DrawEndPlate().Frame();
    // Text boxes 221..230 restore their panel from frame 48 drawn at the group point (137, 58): the same
    // picture, with its hot spot set so that it lands on the panel's rest place.
    Pic boxes = plate;
    boxes.hotX = kBoxGroupX - kRestX;
    boxes.hotY = kBoxGroupY - kRestY;
    frames[48] = boxes.Frame();
    return BuildShapeFile(frames);
}
