// "campaign.shp": the campaign selection screen (frame 0), the income emblem (shape 235: frame 1, pressed 10,
// disabled 19) and the picture beside the income (frame 5, shown at 478,261). The background carries the wells the
// screen prints into: the description (text box 179) with its scroll column, the list of eight campaigns with its
// own, the income plate, the back and start sockets and the help line (text box 180); the campaign map on the
// right and the dispatch under the income are the screen's own art.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

namespace kit {
namespace {
enum : uint8_t {
    PARCHMENT = 226,
    SEA = 133,
    SEA_DEEP = 136,
    ROUTE = 119,
    LAND_GREEN = 37,
    LAND_DARK = 41,
    PAPER = 225,
    PAPER_LINE = 229,
    STAMP = 120,
};

// The campaign map: a coast, a river, woods, and the campaign's road as a dashed line from battle to battle,
// each battle a numbered pin; a compass in the sea.
void CampaignMap(Pic& p, int x0, int y0, int x1, int y1) {
    const int w = x1 - x0, h = y1 - y0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The coast runs from the top right down to the bottom left, with a ragged edge.
            const double u = double(x - x0) / w, v = double(y - y0) / h;
            const double edge = 0.28 + 0.07 * std::sin(v * 11.0) + 0.04 * std::sin(v * 27.0 + 1.3) + 0.5 * (1 - v);
            const bool sea = u < edge - 0.35 * (1 - v) - 0.05;
            uint8_t c = sea ? uint8_t(SEA + ((x + y) % 7 == 0)) : uint8_t(PARCHMENT);
            if (!sea && ArtHash(uint32_t(x), uint32_t(y), 11) % 13 == 0) c = PARCHMENT + 1;
            p.Set(x, y, c);
        }
    // The surf line along the coast.
    for (int y = y0 + 1; y < y1; ++y)
        for (int x = x0 + 1; x < x1; ++x)
            if (p.Get(x, y) == PARCHMENT || p.Get(x, y) == PARCHMENT + 1)
                if (p.Get(x - 1, y) == SEA || p.Get(x - 1, y) == SEA + 1 || p.Get(x, y - 1) == SEA)
                    p.Set(x, y, SEA_DEEP);
    // A river from the hills in the east to the sea.
    for (int y = y0; y <= y1 - 30; ++y) {
        const int x = x1 - 40 - (y - y0) / 2 + int(std::lround(7 * std::sin((y - y0) / 11.0)));
        p.Fill(x - 1, y, x, y, 196);
    }
    // Woods.
    for (int k = 0; k < 40; ++k) {
        const int cx = x0 + 110 + int(ArtHash(uint32_t(k), 4, 9) % uint32_t(w - 120)),
                  cy = y0 + 10 + int(ArtHash(uint32_t(k), 5, 9) % uint32_t(h - 20));
        if (p.Get(cx, cy) != PARCHMENT && p.Get(cx, cy) != PARCHMENT + 1) continue;
        p.Disc(cx, cy, 3, LAND_DARK);
        p.Disc(cx - 1, cy - 1, 1, LAND_GREEN);
    }
    // The road of the campaign through its battles.
    const std::pair<int, int> stops[6] = {{x0 + 78, y1 - 24},  {x0 + 122, y1 - 52}, {x0 + 112, y0 + 78},
                                          {x0 + 160, y0 + 58}, {x0 + 196, y0 + 88}, {x1 - 22, y0 + 26}};
    for (int i = 0; i + 1 < 6; ++i) {
        const auto [ax, ay] = stops[i];
        const auto [bx, by] = stops[i + 1];
        const int n = std::max(std::abs(bx - ax), std::abs(by - ay));
        for (int t = 0; t <= n; ++t)
            if ((t / 4) % 2 == 0) {
                const int x = ax + (bx - ax) * t / n, y = ay + (by - ay) * t / n;
                p.Fill(x, y, x + 1, y + 1, ROUTE);
            }
    }
    for (int i = 0; i < 6; ++i) {
        const auto [x, y] = stops[i];
        p.Disc(x, y, 6, OUTLINE);
        p.Disc(x, y, 5, i == 5 ? GOLD_LIGHT : uint8_t(STAMP));
        p.Text(x - 2, y - 3, std::string(1, char('1' + i)), i == 5 ? OUTLINE : uint8_t(WHITE), -1);
    }
    // The compass rose in the sea.
    const int cx = x0 + 30, cy = y0 + 30;
    p.Ring(cx, cy, 14, OUTLINE);
    p.Polygon({{cx, cy - 13}, {cx + 3, cy}, {cx, cy + 13}, {cx - 3, cy}}, PAPER);
    p.Polygon({{cx - 13, cy}, {cx, cy - 3}, {cx + 13, cy}, {cx, cy + 3}}, PAPER_LINE);
    p.Polygon({{cx, cy - 13}, {cx + 3, cy}, {cx - 3, cy}}, STAMP);
    p.Box(x0, y0, x1, y1, OUTLINE);
}

// Orders on paper under the income: typed lines, a signature and a red stamp.
void Dispatch(Pic& p, int x0, int y0, int x1, int y1) {
    p.Fill(x0 + 3, y0 + 3, x1 + 3, y1 + 3, STEEL_DEEP);
    p.Fill(x0, y0, x1, y1, PAPER);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (ArtHash(uint32_t(x), uint32_t(y), 17) % 17 == 0) p.Set(x, y, PAPER + 1);
    p.Box(x0, y0, x1, y1, PAPER_LINE + 3);
    // The heading bar and the typed lines of the order.
    p.Fill(x0 + 10, y0 + 9, x0 + 50, y0 + 11, 12);
    for (int k = 0; k < 8; ++k) {
        const int y = y0 + 22 + 10 * k;
        if (y > y1 - 16) break;
        const int len = (k == 7 ? 30 : 66) - int(ArtHash(uint32_t(k), 1, 23) % 16);
        for (int x = x0 + 10; x < x0 + 10 + len && x < x1 - 10; x += 4) p.Fill(x, y, x + 2, y + 1, 10);
    }
    // The stamp: two rings and a star, a little turned.
    const int sx = x1 - 24, sy = y1 - 26;
    p.Ring(sx, sy, 16, STAMP);
    p.Ring(sx, sy, 15, STAMP);
    p.Ring(sx, sy, 11, STAMP);
    DrawIcon(p, Icon::Star, sx - 8, sy - 8, sx + 8, sy + 8, STAMP);
    // A signature.
    for (int x = x0 + 10; x < x0 + 40; ++x) p.Set(x, y1 - 14 + int(std::lround(3 * std::sin((x - x0) / 4.0))), 196);
    // A paper clip.
    p.Box(x0 + 16, y0 - 4, x0 + 22, y0 + 14, STEEL_LIGHT);
    p.Box(x0 + 18, y0 - 2, x0 + 20, y0 + 10, STEEL_LIGHT);
}

Pic Background() {
    Pic p = SelectionScreen(43, 6);
    CampaignMap(p, 370, 56, 615, 222);

    // The list of campaigns and its scroll column.
    GiltFrame(p, 17, 237, 331, 434);
    SteelTextWell(p, 21, 241, 327, 430);
    SteelSeat(p, 325, 244, 349, 431);
    p.Fill(325, 244, 349, 431, STEEL_BLACK);
    for (int y = 296; y < 400; y += 6) p.Fill(336, y, 338, y, STEEL_DEEP);

    // The income: its emblem, the percent's plate and its two arrows.
    RivetedPlate(p, 362, 236, 466, 302, 10);
    SteelSeat(p, 381, 262, 405, 286);
    GiltFrame(p, 381, 262, 405, 286);
    SteelSeat(p, 424, 244, 448, 257);
    SteelSeat(p, 412, 259, 451, 274);
    SteelSeat(p, 424, 279, 448, 292);

    // The picture's frame beside the income.
    GiltFrame(p, 474, 257, 617, 374);
    p.Fill(476, 259, 615, 372, OUTLINE);

    // Orders under the income.
    RivetedPlate(p, 362, 312, 466, 452, 12);
    Dispatch(p, 371, 322, 454, 440);

    // Back and start.
    RivetedPlate(p, 566, 380, 616, 466, 11);
    SteelSeat(p, 579, 394, 603, 418);
    SteelSeat(p, 579, 431, 603, 455);

    // The help line.
    SteelTextWell(p, 20, 459, 562, 471);
    return p;
}

// A column of tanks on a ridge against the evening sky: dusk red above, gold at the horizon, the sun going down.
Pic EveningColumn() {
    const int w = 138, h = 112;
    Pic p(w, h, OUTLINE);
    // The sky's steps from the top down, dithered into each other with a 4 x 4 ordered pattern.
    const uint8_t steps[] = {175, 173, 171, 169, 167, 165, 163, 161, 160, 111, 110, 109};
    const int n = int(sizeof steps);
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int horizon = 92;
    for (int y = 1; y < h - 1; ++y) {
        const double t = std::min(1.0, double(y) / horizon) * (n - 1);
        const int i = std::min(n - 2, int(t));
        const double f = t - i;
        for (int x = 1; x < w - 1; ++x) p.Set(x, y, f * 16 > kBayer[y % 4][x % 4] ? steps[i + 1] : steps[i]);
    }
    // The sun low over the ridge, and thin clouds across the sky.
    p.Disc(94, 84, 12, 108);
    p.Disc(94, 84, 10, 107);
    for (int k = 0; k < 4; ++k) {
        const int y = 30 + 16 * k, x0 = 8 + 23 * (k % 3), x1 = x0 + 50 + 9 * k;
        p.Fill(x0, y, x1, y, uint8_t(165 + k));
        p.Fill(x0 + 6, y + 1, x1 - 8, y + 1, uint8_t(166 + k));
    }
    // The ridge, and the tanks nose to tail along it, the nearest the largest: tracks, hull, turret, gun.
    auto Ridge = [](int x) { return 100 + int(std::lround(3 * std::sin(x / 19.0) + 1.5 * std::sin(x / 6.0))); };
    for (int x = 1; x < w - 1; ++x) p.Fill(x, Ridge(x), x, h - 2, OUTLINE);
    auto Tank = [&](int cx, int s) {
        const int base = Ridge(cx) + 1;
        p.Polygon({{cx - 5 * s, base}, {cx + 5 * s, base}, {cx + 6 * s, base - 2 * s}, {cx - 6 * s, base - 2 * s}},
                  OUTLINE);
        p.Fill(cx - 5 * s, base - 3 * s, cx + 5 * s, base - 2 * s, OUTLINE);
        p.Polygon({{cx - 3 * s, base - 3 * s},
                   {cx + 2 * s, base - 3 * s},
                   {cx + s, base - 5 * s},
                   {cx - 2 * s, base - 5 * s}},
                  OUTLINE);
        p.Fill(cx + s, base - 4 * s - 1, cx + 8 * s, base - 4 * s, OUTLINE);
        // An antenna on the leader.
        if (s >= 3) p.Line(cx - 2 * s, base - 5 * s, cx - 3 * s, base - 9 * s, OUTLINE);
    };
    Tank(26, 3);
    Tank(66, 2);
    Tank(94, 2);
    Tank(114, 1);
    Tank(126, 1);
    // A lone pine on the right of the ridge.
    p.Polygon({{8, 102}, {14, 102}, {11, 84}}, OUTLINE);
    p.Box(1, 1, w - 2, h - 2, GOLD_DARK);
    return p;
}

// The income emblem: a gold coin with a star in a dark medallion.
Pic Emblem(Look look) {
    Pic p(25, 25, STEEL_BLACK);
    const uint8_t face = look == Look::Disabled ? STEEL_LOW : uint8_t(102);
    const uint8_t rim = look == Look::Disabled ? STEEL_DARK : uint8_t(97);
    const int d = look == Look::Pressed ? 1 : 0;
    p.Disc(12 + d, 12 + d, 9, OUTLINE);
    p.Disc(12 + d, 12 + d, 8, rim);
    p.Disc(11 + d, 11 + d, 7, face);
    DrawIcon(p, Icon::Star, 7 + d, 7 + d, 16 + d, 16 + d, look == Look::Disabled ? STEEL_DARK : uint8_t(109));
    return p;
}
}  // namespace
}  // namespace kit

std::vector<uint8_t> BuildCampaignSheet() {
    using namespace kit;
    // Frames no record uses keep a small dark mark, so that every number resolves.
    Pic unused(4, 4, FACE_DARK);
    unused.Box(0, 0, 3, 3, INK);
    std::vector<std::vector<uint8_t>> frames(25, unused.Frame());
    frames[0] = Background().Frame();
    frames[1] = Emblem(Look::Normal).Frame();
    frames[10] = Emblem(Look::Pressed).Frame();
    frames[19] = Emblem(Look::Disabled).Frame();
    frames[5] = EveningColumn().Frame();
    return BuildShapeFile(frames);
}
