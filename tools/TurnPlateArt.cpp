// "turnplt.shp": the panel that slides up over the map at a turn's start and at the battle's end. Its wells carry
// the texts the screens print into text boxes 221..230 (title, country and turn, date, weather, the three deadlines)
// and the winner line of the scenario end, which runs through the same band as the country and turn.
#include <cmath>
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
}  // namespace
}  // namespace kit

std::vector<uint8_t> BuildTurnPlateSheet() {
    using namespace kit;
    const Pic plate = DrawTurnPlate();
    // Frames 1..47 are no pictures of this sheet; a one-pixel frame keeps the numbering.
    std::vector<std::vector<uint8_t>> frames(49, Pic(1, 1, FACE_DARK).Frame());
    frames[0] = plate.Frame();
    // Text boxes 221..230 restore their panel from frame 48 drawn at the group point (137, 58): the same
    // picture, with its hot spot set so that it lands on the panel's rest place.
    Pic boxes = plate;
    boxes.hotX = kBoxGroupX - kRestX;
    boxes.hotY = kBoxGroupY - kRestY;
    frames[48] = boxes.Frame();
    return BuildShapeFile(frames);
}
