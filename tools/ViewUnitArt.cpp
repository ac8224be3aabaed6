// Data-set art: "viewunit.shp", the unit panel over the map (frame 0), the experience badges (1..5), the leader,
// moved and transport marks (6..8) and the panel's picture button (20 normal, 21 pressed and disabled).
#include <cmath>
#include <cstdint>
#include <vector>

#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

using namespace kit;

namespace {
// Where the panel lies on the screen; the layout below is in screen pixels, as the panel's code places them.
constexpr int kX = 212, kY = 48, kW = 216, kH = 367;
constexpr int kColumnX1[4] = {238, 280, 322, 365};
constexpr int kColumnX2[4] = {274, 316, 359, 401};
constexpr int kValueX1[4] = {249, 291, 333, 375};
constexpr int kValueX2[4] = {269, 311, 353, 395};

// Colours of the three sections: supply and general values on steel, attack on brick, defence on blue.
constexpr uint8_t kAttackPlate = 171, kAttackRim = 174, kAttackLight = 166;
constexpr uint8_t kDefencePlate = 205, kDefenceRim = 207, kDefenceLight = 201;
constexpr uint8_t kSteelPlate = 217, kSteelRim = 221, kSteelLight = 211;
constexpr uint8_t kIcon = 226;  // light cream ink of the pictograms
constexpr uint8_t kGold = 231, kGoldDark = 235;
constexpr uint8_t kCrossRed = 124;

// Screen rectangle onto the panel picture.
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
// A value well: the number is printed on its top row at y, eight pixels high, in cream.
void ValueWell(Pic& p, int x0, int y, int x1) { Sunk(p, x0, y - 2, x1, y + 9, 222); }

// Pictograms, drawn round a centre in picture coordinates.
void Outlined(Pic& p, const std::vector<std::pair<int, int>>& pts, uint8_t fill) {
    p.Polygon(pts, fill);
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto [ax, ay] = pts[i];
        const auto [bx, by] = pts[(i + 1) % pts.size()];
        p.Line(ax, ay, bx, by, INK);
    }
}
void JerryCan(Pic& p, int cx, int cy) {
    Outlined(p, {{cx - 7, cy - 6}, {cx + 3, cy - 6}, {cx + 7, cy - 2}, {cx + 7, cy + 9}, {cx - 7, cy + 9}}, 27);
    p.Fill(cx - 5, cy - 5, cx + 1, cy - 4, 24);  // the handle's slot
    p.Line(cx - 5, cy - 1, cx + 5, cy + 7, 30);
    p.Line(cx + 5, cy - 1, cx - 5, cy + 7, 30);
    p.Line(cx - 6, cy - 5, cx - 6, cy + 8, 22);
    p.Fill(cx + 4, cy - 9, cx + 6, cy - 6, GREY);  // spout
    p.Box(cx + 4, cy - 9, cx + 6, cy - 6, INK);
}
void Shells(Pic& p, int cx, int cy) {
    for (int i = -1; i <= 1; ++i) {
        const int x = cx + i * 6;
        Outlined(p, {{x - 2, cy - 3}, {x, cy - 8}, {x + 2, cy - 3}, {x + 2, cy + 8}, {x - 2, cy + 8}}, 101);
        p.Fill(x - 1, cy - 5, x + 1, cy - 3, 84);  // copper head
        p.Line(x - 1, cy - 2, x - 1, cy + 7, 106);
        p.Fill(x - 2, cy + 6, x + 2, cy + 6, 98);
    }
}
void Trajectory(Pic& p, int cx, int cy) {
    // A gun on the left, the shell's arc and the burst at its end.
    p.Fill(cx - 15, cy + 5, cx - 9, cy + 7, kIcon);
    p.Line(cx - 12, cy + 5, cx - 7, cy, kIcon);
    for (int i = 0; i <= 20; i += 2) {
        const double t = i / 20.0;
        const int x = cx - 7 + int(std::lround(t * 19)), y = cy - int(std::lround(std::sin(t * M_PI) * 8));
        p.Set(x, y, kIcon);
    }
    DrawIcon(p, Icon::Star, cx + 10, cy - 2, cx + 16, cy + 4, 105);
    p.Line(cx - 16, cy + 8, cx + 16, cy + 8, FACE_DARK);
}
void Bolt(Pic& p, int cx, int cy) {
    Outlined(p, {{cx + 2, cy - 9}, {cx - 5, cy + 1}, {cx, cy + 1}, {cx - 3, cy + 9}, {cx + 5, cy - 2}, {cx, cy - 2}},
             108);
}
void Binoculars(Pic& p, int cx, int cy) {
    for (int s = -1; s <= 1; s += 2) {
        p.Fill(cx + s * 4 - 2, cy - 6, cx + s * 4 + 2, cy, FACE_DARK);
        p.Disc(cx + s * 5, cy + 3, 4, FACE_DEEP);
        p.Ring(cx + s * 5, cy + 3, 4, INK);
        p.Disc(cx + s * 5, cy + 3, 2, 196);
        p.Set(cx + s * 5 - 1, cy + 2, WHITE);
    }
    p.Fill(cx - 1, cy - 2, cx + 1, cy + 1, INK);
}
void StrengthBars(Pic& p, int cx, int cy) {
    for (int i = 0; i < 5; ++i) {
        const int x = cx - 10 + i * 4, top = cy + 7 - (i + 1) * 3;
        p.Fill(x, top, x + 2, cy + 7, i < 4 ? 37 : 40);
        p.Box(x, top, x + 2, cy + 7, INK);
    }
}
void TankShape(Pic& p, int cx, int cy, uint8_t c) {
    Outlined(p, {{cx - 11, cy + 1}, {cx + 10, cy + 1}, {cx + 8, cy + 6}, {cx - 9, cy + 6}}, c);
    Outlined(p, {{cx - 5, cy - 4}, {cx + 3, cy - 4}, {cx + 4, cy + 1}, {cx - 6, cy + 1}}, c);
    p.Fill(cx + 4, cy - 3, cx + 13, cy - 2, c);
    for (int x = cx - 7; x <= cx + 6; x += 4) p.Set(x, cy + 4, INK);
}
void ManShape(Pic& p, int cx, int cy, uint8_t c) {
    p.Disc(cx, cy - 7, 2, c);
    p.Fill(cx - 2, cy - 4, cx + 2, cy + 2, c);
    p.Line(cx - 2, cy + 2, cx - 4, cy + 8, c);
    p.Line(cx - 1, cy + 2, cx - 3, cy + 8, c);
    p.Line(cx + 1, cy + 2, cx + 3, cy + 8, c);
    p.Line(cx + 2, cy + 2, cx + 4, cy + 8, c);
    p.Line(cx - 2, cy - 3, cx - 6, cy + 1, c);
    p.Line(cx + 2, cy - 4, cx + 8, cy - 8, c);  // the rifle
}
void PlaneShape(Pic& p, int cx, int cy, uint8_t c) {
    Outlined(p,
             {{cx, cy - 9},
              {cx + 1, cy - 3},
              {cx + 11, cy - 1},
              {cx + 11, cy + 1},
              {cx + 1, cy + 1},
              {cx + 1, cy + 6},
              {cx + 4, cy + 8},
              {cx - 4, cy + 8},
              {cx - 1, cy + 6},
              {cx - 1, cy + 1},
              {cx - 11, cy + 1},
              {cx - 11, cy - 1},
              {cx - 1, cy - 3}},
             c);
}
void ShipShape(Pic& p, int cx, int cy, uint8_t c) {
    Outlined(p, {{cx - 13, cy}, {cx + 13, cy}, {cx + 9, cy + 6}, {cx - 10, cy + 6}}, c);
    Outlined(p, {{cx - 5, cy - 5}, {cx + 4, cy - 5}, {cx + 4, cy}, {cx - 5, cy}}, c);
    p.Fill(cx - 1, cy - 9, cx, cy - 5, c);
    p.Fill(cx + 4, cy - 3, cx + 10, cy - 3, c);
    p.Line(cx - 15, cy + 7, cx + 15, cy + 7, 132);
}
void Crosshair(Pic& p, int cx, int cy) {
    p.Ring(cx, cy, 5, kCrossRed);
    p.Fill(cx - 7, cy, cx - 3, cy, kCrossRed);
    p.Fill(cx + 3, cy, cx + 7, cy, kCrossRed);
    p.Fill(cx, cy - 7, cx, cy - 3, kCrossRed);
    p.Fill(cx, cy + 3, cx, cy + 7, kCrossRed);
}
void ShieldShape(Pic& p, int cx, int cy) {
    Outlined(p, {{cx - 8, cy - 9}, {cx + 8, cy - 9}, {cx + 8, cy}, {cx, cy + 9}, {cx - 8, cy}}, 196);
    p.Line(cx - 6, cy - 7, cx + 6, cy - 7, 193);
    p.Line(cx - 6, cy - 7, cx - 6, cy, 193);
}

enum class Target { Hard, Soft, Air, Naval };
void AttackPictogram(Pic& p, Target t, int cx, int cy) {
    switch (t) {
        case Target::Hard: TankShape(p, cx - 3, cy + 1, kIcon); break;
        case Target::Soft: ManShape(p, cx - 3, cy + 1, kIcon); break;
        case Target::Air: PlaneShape(p, cx - 3, cy, kIcon); break;
        case Target::Naval: ShipShape(p, cx - 2, cy + 1, kIcon); break;
    }
    Crosshair(p, cx + 9, cy - 6);
}
enum class Guard { Ground, Air, Close, Range };
void DefencePictogram(Pic& p, Guard g, int cx, int cy) {
    ShieldShape(p, cx - 6, cy);
    const int sx = cx + 8, sy = cy + 2;
    switch (g) {
        case Guard::Ground: TankShape(p, sx, sy + 2, kIcon); break;
        case Guard::Air: PlaneShape(p, sx, sy - 2, kIcon); break;
        case Guard::Close: ManShape(p, sx, sy, kIcon); break;
        case Guard::Range:
            for (int i = 0; i <= 12; i += 2) p.Set(sx - 8 + i, sy - 6 + (i - 6) * (i - 6) / 6, kIcon);
            p.Disc(sx - 8, sy - 1, 1, kIcon);
            p.Disc(sx + 5, sy + 1, 2, 105);
            break;
    }
}

// A card of the value grid: the pictogram's place above, the value well below.
void Card(Pic& p, int column, int y0, int y1, int valueY, uint8_t plate, uint8_t light, uint8_t rim) {
    Raised(p, kColumnX1[column] - 1, y0, kColumnX2[column] + 1, y1, plate, light, rim);
    const int pad = column == 3 ? 6 : 4;
    ValueWell(p, kValueX1[column] - pad, valueY, kValueX2[column] + pad);
}

Pic PanelPicture() {
    Pic p = Panel(kW, kH);
    // The help line of the hovered field or button.
    Sunk(p, 224, 54, 415, 72, FACE_DEEP);
    p.Disc(231 - kX, 63 - kY, 4, 219);
    p.TextCentred(231 - kX, 59 - kY, "i", FACE_LIGHT, -1);
    // The picture's frame (the picture itself is a button of its own).
    Rect(p, 240, 79, 399, 162, INK);
    p.Bevel(241 - kX, 80 - kY, 398 - kX, 161 - kY, FACE_DARK, FACE_LIGHT, 2);
    // The unit's name strip, and the flag's well hanging under it.
    Sunk(p, 246, 165, 392, 179, FACE_DEEP);
    Sunk(p, 288, 180, 351, 215, 219);

    // Fuel (left) and ammunition (right), each a pictogram above its value.
    Raised(p, 230, 181, 285, 230, kSteelPlate, kSteelLight, kSteelRim);
    Raised(p, 354, 181, 409, 230, kSteelPlate, kSteelLight, kSteelRim);
    JerryCan(p, 257 - kX, 195 - kY);
    Shells(p, 383 - kX, 195 - kY);
    ValueWell(p, 232, 219, 283);
    ValueWell(p, 356, 219, 407);

    // Range, initiative, spotting and strength.
    for (int c = 0; c < 4; ++c) Card(p, c, 232, 271, 258, kSteelPlate, kSteelLight, kSteelRim);
    const int row1 = 244 - kY;
    Trajectory(p, (kColumnX1[0] + kColumnX2[0]) / 2 - kX, row1);
    Bolt(p, (kColumnX1[1] + kColumnX2[1]) / 2 - kX, row1);
    Binoculars(p, (kColumnX1[2] + kColumnX2[2]) / 2 - kX, row1 - 1);
    StrengthBars(p, (kColumnX1[3] + kColumnX2[3]) / 2 - kX, row1 - 1);

    // Attack on hard, soft, air and naval targets.
    for (int c = 0; c < 4; ++c) Card(p, c, 274, 325, 313, kAttackPlate, kAttackLight, kAttackRim);
    const Target targets[4] = {Target::Hard, Target::Soft, Target::Air, Target::Naval};
    for (int c = 0; c < 4; ++c) AttackPictogram(p, targets[c], (kColumnX1[c] + kColumnX2[c]) / 2 - kX, 292 - kY);

    // Defence against ground and air attacks, in close combat, and the bonus against ranged fire.
    for (int c = 0; c < 4; ++c) Card(p, c, 328, 377, 365, kDefencePlate, kDefenceLight, kDefenceRim);
    const Guard guards[4] = {Guard::Ground, Guard::Air, Guard::Close, Guard::Range};
    for (int c = 0; c < 4; ++c) DefencePictogram(p, guards[c], (kColumnX1[c] + kColumnX2[c]) / 2 - kX, 345 - kY);

    // The command buttons' tray.
    Sunk(p, 221, 380, 418, 412, 219);
    return p;
}

// Badges and marks sit on the unit's picture, so each has a dark rim of its own.
Pic LevelBadge(int level) {
    Pic b(11, 19);
    b.Fill(1, 0, 9, 18, 116);
    b.Box(0, 0, 10, 18, INK);
    b.Line(1, 1, 9, 1, 120);
    for (int i = 0; i < level; ++i) {
        const int y = 15 - i * 3;
        b.Line(2, y - 2, 5, y, kGold);
        b.Line(5, y, 8, y - 2, kGold);
        b.Line(2, y - 1, 5, y + 1, kGoldDark);
        b.Line(5, y + 1, 8, y - 1, kGoldDark);
    }
    return b;
}
Pic LeaderMark() {
    Pic m(11, 21);
    for (int x = 2; x <= 8; ++x) m.Fill(x, 0, x, 7, (x % 3 == 2) ? WHITE : 119);
    m.Box(2, 0, 8, 7, INK);
    m.Disc(5, 13, 5, INK);
    m.Disc(5, 13, 4, kGold);
    DrawIcon(m, Icon::Star, 2, 10, 8, 16, 236);
    return m;
}
Pic MovedMark() {
    Pic m(11, 19);
    m.Fill(0, 0, 10, 18, FACE_DEEP);
    m.Box(0, 0, 10, 18, INK);
    // Two boot prints, one step apart.
    m.Fill(2, 9, 4, 15, kIcon);
    m.Fill(2, 16, 4, 16, kIcon);
    m.Fill(6, 3, 8, 9, kIcon);
    m.Fill(6, 10, 8, 10, kIcon);
    return m;
}
Pic TransportMark() {
    Pic m(11, 21);
    m.Fill(0, 4, 10, 16, FACE_DEEP);
    m.Box(0, 4, 10, 16, INK);
    m.Fill(1, 7, 6, 11, 26);  // the truck's box
    m.Fill(7, 8, 9, 11, 24);  // its cab
    m.Set(8, 9, 196);
    m.Disc(3, 13, 1, INK);
    m.Disc(8, 13, 1, INK);
    return m;
}

// The picture button: the unit stands on a hex of open ground, its equipment's name on a plate below.
Pic PictureButton(bool pressed) {
    const int w = 154, h = 78;
    Pic b(w, h, 36);
    const int shift = pressed ? 2 : 0;
    uint32_t seed = 97;
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int stripe = ((x + y / 2) / 9) % 3;
            const int noise = int((seed >> 16) % 5) == 0 ? 1 : 0;
            b.Set(x, y, uint8_t(35 + stripe + noise + shift));
        }
    // The hex under the unit, where its sprite is drawn (60 x 50, flat top).
    const int hx = 46 + (pressed ? 1 : 0), hy = 6 + (pressed ? 1 : 0);
    const std::vector<std::pair<int, int>> hex = {{hx + 15, hy},      {hx + 44, hy},      {hx + 59, hy + 25},
                                                  {hx + 44, hy + 49}, {hx + 15, hy + 49}, {hx, hy + 25}};
    b.Polygon(hex, uint8_t(34 + shift));
    for (size_t i = 0; i < hex.size(); ++i)
        b.Line(hex[i].first, hex[i].second, hex[(i + 1) % 6].first, hex[(i + 1) % 6].second, uint8_t(41 + shift));
    // The name plate: black letters on cream.
    b.Fill(8, 57, w - 9, 68, 225);
    b.Box(7, 56, w - 8, 69, INK);
    b.Line(8, 57, w - 9, 57, WHITE);
    b.Box(0, 0, w - 1, h - 1, INK);
    if (pressed)
        b.Bevel(1, 1, w - 2, h - 2, FACE_DEEP, FACE_LIGHT, 1);
    else
        b.Bevel(1, 1, w - 2, h - 2, FACE_LIGHT, FACE_DARK, 2);
    return b;
}
}  // namespace

std::vector<uint8_t> BuildViewUnitSheet() {
    Pic unused(4, 4, FACE_DARK);
    unused.Box(0, 0, 3, 3, INK);
    std::vector<std::vector<uint8_t>> frames(22, unused.Frame());
    frames[0] = PanelPicture().Frame();
    for (int level = 1; level <= 5; ++level) frames[size_t(6 - level)] = LevelBadge(level).Frame();
    frames[6] = LeaderMark().Frame();
    frames[7] = MovedMark().Frame();
    frames[8] = TransportMark().Frame();
    frames[20] = PictureButton(false).Frame();
    frames[21] = PictureButton(true).Frame();
    return BuildShapeFile(frames);
}
