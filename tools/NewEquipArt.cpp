// "newequip.shp": the new-equipment panel over the map (frame 0, shown at 111,64) and the check mark of the picked
// list row (frame 1). Left the picked equipment: its picture, name, flag and a card per value; right the list of
// four pictures with names under them and its scroll column; the help line along the bottom.
#include <cmath>
#include <cstdint>
#include <vector>

#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

using namespace kit;

namespace {
constexpr int kX = 111, kY = 64, kW = 417, kH = 354;
constexpr int kCardX1[4] = {139, 181, 223, 265};
constexpr int kCardX2[4] = {175, 217, 259, 301};
constexpr uint8_t kIcon = 226;
constexpr uint8_t kAttackPlate = 171, kAttackRim = 174, kAttackLight = 166;
constexpr uint8_t kDefencePlate = 205, kDefenceRim = 207, kDefenceLight = 201;
constexpr uint8_t kSteelPlate = 217, kSteelRim = 221, kSteelLight = 211;
constexpr uint8_t kCrossRed = 124;

// Everything below is placed in screen pixels, as the screen's code places its records.
void Rect(Pic& p, int x0, int y0, int x1, int y1, uint8_t c) { p.Fill(x0 - kX, y0 - kY, x1 - kX, y1 - kY, c); }
void Sunk(Pic& p, int x0, int y0, int x1, int y1, uint8_t fill) {
    Rect(p, x0, y0, x1, y1, fill);
    p.Bevel(x0 - kX, y0 - kY, x1 - kX, y1 - kY, FACE_DARK, FACE_LIGHT, 1);
}
void Raised(Pic& p, int x0, int y0, int x1, int y1, uint8_t fill, uint8_t light, uint8_t dark) {
    Rect(p, x0, y0, x1, y1, fill);
    p.Box(x0 - kX, y0 - kY, x1 - kX, y1 - kY, INK);
    p.Bevel(x0 - kX + 1, y0 - kY + 1, x1 - kX - 1, y1 - kY - 1, light, dark, 1);
}
void Star(Pic& p, int cx, int cy, int r, uint8_t face) {
    DrawIcon(p, Icon::Star, cx - r + 1 - kX, cy - r + 1 - kY, cx + r + 1 - kX, cy + r + 1 - kY, INK);
    DrawIcon(p, Icon::Star, cx - r - kX, cy - r - kY, cx + r - kX, cy + r - kY, face);
}

// Pictograms round a centre, in screen pixels.
struct Ink {
    Pic& p;
    void Set(int x, int y, uint8_t c) { p.Set(x - kX, y - kY, c); }
    void Fill(int x0, int y0, int x1, int y1, uint8_t c) { p.Fill(x0 - kX, y0 - kY, x1 - kX, y1 - kY, c); }
    void Line(int x0, int y0, int x1, int y1, uint8_t c) { p.Line(x0 - kX, y0 - kY, x1 - kX, y1 - kY, c); }
    void Disc(int x, int y, int r, uint8_t c) { p.Disc(x - kX, y - kY, r, c); }
    void Ring(int x, int y, int r, uint8_t c) { p.Ring(x - kX, y - kY, r, c); }
    void Shape(std::vector<std::pair<int, int>> pts, uint8_t fill) {
        for (auto& [x, y] : pts) x -= kX, y -= kY;
        p.Polygon(pts, fill);
        for (size_t i = 0; i < pts.size(); ++i)
            p.Line(pts[i].first, pts[i].second, pts[(i + 1) % pts.size()].first, pts[(i + 1) % pts.size()].second, INK);
    }
};

void Can(Ink& g, int cx, int cy) {
    g.Shape({{cx - 7, cy - 6}, {cx + 3, cy - 6}, {cx + 7, cy - 2}, {cx + 7, cy + 9}, {cx - 7, cy + 9}}, 27);
    g.Fill(cx - 5, cy - 5, cx + 1, cy - 4, 24);
    g.Line(cx - 5, cy - 1, cx + 5, cy + 7, 30);
    g.Line(cx + 5, cy - 1, cx - 5, cy + 7, 30);
    g.Fill(cx + 4, cy - 9, cx + 6, cy - 6, GREY);
}
void Rounds(Ink& g, int cx, int cy) {
    for (int i = -1; i <= 1; ++i) {
        const int x = cx + i * 6;
        g.Shape({{x - 2, cy - 3}, {x, cy - 8}, {x + 2, cy - 3}, {x + 2, cy + 8}, {x - 2, cy + 8}}, 101);
        g.Fill(x - 1, cy - 5, x + 1, cy - 3, 84);
        g.Fill(x - 2, cy + 6, x + 2, cy + 6, 98);
    }
}
void Arc(Ink& g, int cx, int cy) {
    g.Fill(cx - 11, cy + 5, cx - 6, cy + 7, kIcon);
    g.Line(cx - 9, cy + 5, cx - 5, cy + 1, kIcon);
    for (int i = 0; i <= 16; i += 2) {
        const double t = i / 16.0;
        g.Set(cx - 5 + int(std::lround(t * 14)), cy + 1 - int(std::lround(std::sin(t * M_PI) * 7)), kIcon);
    }
    g.Disc(cx + 10, cy + 3, 2, 105);
}
void Lightning(Ink& g, int cx, int cy) {
    g.Shape({{cx + 2, cy - 9}, {cx - 5, cy + 1}, {cx, cy + 1}, {cx - 3, cy + 9}, {cx + 5, cy - 2}, {cx, cy - 2}}, 108);
}
void Glasses(Ink& g, int cx, int cy) {
    for (int s = -1; s <= 1; s += 2) {
        g.Fill(cx + s * 4 - 2, cy - 6, cx + s * 4 + 2, cy, FACE_DARK);
        g.Disc(cx + s * 5, cy + 3, 4, FACE_DEEP);
        g.Ring(cx + s * 5, cy + 3, 4, INK);
        g.Disc(cx + s * 5, cy + 3, 2, 196);
        g.Set(cx + s * 5 - 1, cy + 2, WHITE);
    }
    g.Fill(cx - 1, cy - 2, cx + 1, cy + 1, INK);
}
void Bars(Ink& g, int cx, int cy) {
    for (int i = 0; i < 5; ++i) {
        const int x = cx - 10 + i * 4, top = cy + 7 - (i + 1) * 3;
        g.Fill(x, top, x + 2, cy + 7, 37);
        g.Line(x, top, x + 2, top, 34);
    }
}
void Tank(Ink& g, int cx, int cy, uint8_t c) {
    g.Shape({{cx - 9, cy + 1}, {cx + 8, cy + 1}, {cx + 6, cy + 5}, {cx - 7, cy + 5}}, c);
    g.Shape({{cx - 4, cy - 3}, {cx + 2, cy - 3}, {cx + 3, cy + 1}, {cx - 5, cy + 1}}, c);
    g.Fill(cx + 3, cy - 2, cx + 10, cy - 2, c);
}
void Soldier(Ink& g, int cx, int cy, uint8_t c) {
    g.Disc(cx, cy - 6, 2, c);
    g.Fill(cx - 2, cy - 3, cx + 2, cy + 2, c);
    g.Line(cx - 1, cy + 2, cx - 3, cy + 7, c);
    g.Line(cx + 1, cy + 2, cx + 3, cy + 7, c);
    g.Line(cx + 2, cy - 3, cx + 7, cy - 7, c);
}
void Plane(Ink& g, int cx, int cy, uint8_t c) {
    g.Shape({{cx, cy - 7},
             {cx + 1, cy - 2},
             {cx + 9, cy},
             {cx + 9, cy + 1},
             {cx + 1, cy + 1},
             {cx + 1, cy + 5},
             {cx + 3, cy + 7},
             {cx - 3, cy + 7},
             {cx - 1, cy + 5},
             {cx - 1, cy + 1},
             {cx - 9, cy + 1},
             {cx - 9, cy},
             {cx - 1, cy - 2}},
            c);
}
void Ship(Ink& g, int cx, int cy, uint8_t c) {
    g.Shape({{cx - 11, cy}, {cx + 11, cy}, {cx + 8, cy + 5}, {cx - 8, cy + 5}}, c);
    g.Shape({{cx - 4, cy - 4}, {cx + 3, cy - 4}, {cx + 3, cy}, {cx - 4, cy}}, c);
    g.Fill(cx - 1, cy - 8, cx, cy - 4, c);
}
void Sight(Ink& g, int cx, int cy) {
    g.Ring(cx, cy, 4, kCrossRed);
    g.Fill(cx - 6, cy, cx - 3, cy, kCrossRed);
    g.Fill(cx + 3, cy, cx + 6, cy, kCrossRed);
    g.Fill(cx, cy - 6, cx, cy - 3, kCrossRed);
    g.Fill(cx, cy + 3, cx, cy + 6, kCrossRed);
}
void Shield(Ink& g, int cx, int cy) {
    g.Shape({{cx - 7, cy - 8}, {cx + 7, cy - 8}, {cx + 7, cy}, {cx, cy + 8}, {cx - 7, cy}}, 196);
    g.Line(cx - 5, cy - 6, cx + 5, cy - 6, 193);
}

// A card: the pictogram above, its value's well below (the value is printed on the well's rows y..y + 7).
void Card(Pic& p, int x0, int x1, int y0, int y1, int valueX0, int valueX1, int valueY, uint8_t plate, uint8_t light,
          uint8_t rim) {
    Raised(p, x0, y0, x1, y1, plate, light, rim);
    Sunk(p, valueX0 - 3, valueY - 2, valueX1 + 3, valueY + 9, 222);
}

Pic PanelPicture() {
    Pic p = Panel(kW, kH);
    // The head band: a dark strip with a row of small stars.
    Sunk(p, 121, 70, 517, 79, FACE_DEEP);
    for (int x = 134; x < 510; x += 20) Star(p, x, 74, 2, GOLD_DARK);
    Star(p, 127, 74, 3, GOLD_LIGHT);
    Star(p, 511, 74, 3, GOLD_LIGHT);

    // The picked equipment: a framed picture on open ground, the name strip, the flag's well.
    Rect(p, 167, 95, 273, 158, INK);
    p.Bevel(168 - kX, 96 - kY, 272 - kX, 157 - kY, FACE_DARK, FACE_LIGHT, 2);
    for (int y = 98; y <= 155; ++y)
        for (int x = 170; x <= 270; ++x) {
            const int stripe = ((x + y / 2) / 9) % 3;
            const int noise = ArtHash(uint32_t(x), uint32_t(y), 31) % 6 == 0 ? 1 : 0;
            p.Set(x - kX, y - kY, uint8_t(35 + stripe + noise));
        }
    {
        const int hx = 190, hy = 104;
        std::vector<std::pair<int, int>> hex = {{hx + 15, hy},      {hx + 44, hy},      {hx + 59, hy + 25},
                                                {hx + 44, hy + 49}, {hx + 15, hy + 49}, {hx, hy + 25}};
        for (auto& [x, y] : hex) x -= kX, y -= kY;
        p.Polygon(hex, 34);
        for (size_t i = 0; i < hex.size(); ++i)
            p.Line(hex[i].first, hex[i].second, hex[(i + 1) % 6].first, hex[(i + 1) % 6].second, 41);
    }
    Sunk(p, 141, 160, 299, 171, FACE_DEEP);
    Sunk(p, 189, 174, 256, 217, 219);

    Ink g{p};
    // Fuel and ammunition beside the flag.
    Card(p, 139, 177, 176, 241, 148, 168, 229, kSteelPlate, kSteelLight, kSteelRim);
    Card(p, 265, 303, 176, 241, 274, 294, 229, kSteelPlate, kSteelLight, kSteelRim);
    Can(g, 158, 210);
    Rounds(g, 284, 211);
    // Range, initiative, spotting, strength.
    for (int c = 0; c < 4; ++c)
        Card(p, kCardX1[c], kCardX2[c], 244, 286, kCardX1[c] + 8, kCardX2[c] - 8, 273, kSteelPlate, kSteelLight,
             kSteelRim);
    const int mid[4] = {157, 199, 241, 283};
    Arc(g, mid[0], 257);
    Lightning(g, mid[1], 257);
    Glasses(g, mid[2], 256);
    Bars(g, mid[3], 256);
    // Attack on hard, soft, air and naval targets.
    for (int c = 0; c < 4; ++c)
        Card(p, kCardX1[c], kCardX2[c], 300, 344, kCardX1[c] + 8, kCardX2[c] - 8, 331, kAttackPlate, kAttackLight,
             kAttackRim);
    Tank(g, mid[0] - 3, 318, kIcon);
    Soldier(g, mid[1] - 3, 318, kIcon);
    Plane(g, mid[2] - 3, 317, kIcon);
    Ship(g, mid[3] - 2, 318, kIcon);
    for (int c = 0; c < 4; ++c) Sight(g, mid[c] + 9, 309);
    // Defence on the ground, in the air, up close and against ranged fire.
    for (int c = 0; c < 4; ++c)
        Card(p, kCardX1[c], kCardX2[c], 350, 395, kCardX1[c] + 8, kCardX2[c] - 8, 382, kDefencePlate, kDefenceLight,
             kDefenceRim);
    for (int c = 0; c < 4; ++c) Shield(g, mid[c] - 6, 367);
    Tank(g, mid[0] + 8, 370, kIcon);
    Plane(g, mid[1] + 8, 366, kIcon);
    Soldier(g, mid[2] + 8, 369, kIcon);
    for (int i = 0; i <= 10; i += 2) g.Set(mid[3] + 2 + i, 364 + (i - 5) * (i - 5) / 5, kIcon);
    g.Disc(mid[3] + 13, 369, 2, 105);

    // The divide between the picked equipment and the list.
    Rect(p, 311, 88, 311, 392, FACE_DARK);
    Rect(p, 312, 88, 312, 392, FACE_LIGHT);

    // The list: a socket per row with its name's well under it, and the scroll column.
    for (int r = 0; r < 4; ++r) {
        const int top = 86 + 79 * r;
        Rect(p, 326, top - 3, 420, top + 53, INK);
        p.Bevel(327 - kX, top - 2 - kY, 419 - kX, top + 52 - kY, FACE_DARK, FACE_LIGHT, 1);
        Rect(p, 328, top - 1, 418, top + 51, 220);
        for (int y = top; y <= top + 50; ++y)
            for (int x = 329; x <= 417; ++x)
                if (ArtHash(uint32_t(x), uint32_t(y), 5) % 9 == 0) p.Set(x - kX, y - kY, 219);
        Sunk(p, 314, top + 52, 432, top + 63, FACE_DEEP);
    }
    Sunk(p, 447, 83, 477, 382, 223);
    for (int y = 140; y < 330; y += 6) Rect(p, 460, y, 462, y, 221);

    // Done, in its socket.
    Sunk(p, 483, 351, 513, 381, 219);
    // The help line.
    Sunk(p, 122, 397, 516, 410, FACE_DEEP);
    return p;
}

// The picked row's mark: a green tick on a cream disc with a dark rim.
Pic CheckMark() {
    Pic m(15, 15);
    m.Disc(7, 7, 7, INK);
    m.Disc(7, 7, 6, 225);
    for (int t = 0; t < 2; ++t) {
        m.Line(3, 7 + t, 6, 10 + t, 42);
        m.Line(6, 10 + t, 11, 4 + t, 42);
    }
    return m;
}
}  // namespace

std::vector<uint8_t> BuildNewEquipSheet() {
    std::vector<std::vector<uint8_t>> frames(2);
    frames[0] = PanelPicture().Frame();
    frames[1] = CheckMark().Frame();
    return BuildShapeFile(frames);
}
