// Data-set art: "inspect.shp", the unit inspection screen (frames 0 and 1, without and with a transport), the
// award icons (2, 3), the leader power icons (4, 5), the officers' portraits by nation (6..9), the class icons the
// inspection, the purchase screen and the unit panel share (10..17) and the purchase's target-type icons (18, 19).
#include <cstdint>
#include <vector>

#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

using namespace kit;

namespace {
constexpr uint8_t kIcon = 226;  // cream ink of the pictograms
constexpr uint8_t kGold = 103, kGoldDark = 98, kGoldLight = 107;
constexpr uint8_t kSkin = 161, kSkinShade = 163, kSkinDark = 165;
constexpr uint8_t kAttackPlate = 171, kDefencePlate = 205, kSteelPlate = 217;
constexpr int kColumn = 28;

void Sunk(Pic& p, int x0, int y0, int x1, int y1, uint8_t fill) {
    p.Fill(x0, y0, x1, y1, fill);
    p.Bevel(x0, y0, x1, y1, FACE_DARK, FACE_LIGHT, 1);
}
void Tile(Pic& p, int x0, int y0, int x1, int y1, uint8_t fill) {
    p.Fill(x0, y0, x1, y1, fill);
    p.Box(x0, y0, x1, y1, INK);
    p.Bevel(x0 + 1, y0 + 1, x1 - 1, y1 - 1, uint8_t(fill - 4), uint8_t(fill + 3), 1);
}
void Outlined(Pic& p, const std::vector<std::pair<int, int>>& pts, uint8_t fill) {
    p.Polygon(pts, fill);
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto [ax, ay] = pts[i];
        const auto [bx, by] = pts[(i + 1) % pts.size()];
        p.Line(ax, ay, bx, by, INK);
    }
}

// Silhouettes round a centre, about 20 pixels across.
void TankSil(Pic& p, int cx, int cy, uint8_t c) {
    Outlined(p, {{cx - 10, cy + 1}, {cx + 9, cy + 1}, {cx + 7, cy + 6}, {cx - 8, cy + 6}}, c);
    Outlined(p, {{cx - 5, cy - 4}, {cx + 3, cy - 4}, {cx + 4, cy + 1}, {cx - 6, cy + 1}}, c);
    p.Fill(cx + 4, cy - 3, cx + 11, cy - 2, c);
    for (int x = cx - 6; x <= cx + 5; x += 4) p.Set(x, cy + 4, INK);
}
void GunSil(Pic& p, int cx, int cy, uint8_t c, int lift) {
    // Carriage, wheel and a barrel raised by `lift` pixels over its length.
    p.Line(cx - 8, cy + 5, cx + 2, cy + 2, c);
    p.Line(cx - 8, cy + 6, cx + 2, cy + 3, c);
    p.Disc(cx, cy + 5, 3, c);
    p.Ring(cx, cy + 5, 3, INK);
    for (int t = 0; t < 2; ++t) p.Line(cx - 2, cy + 1 + t, cx + 10, cy + 1 + t - lift, c);
    p.Fill(cx - 4, cy - 1, cx + 1, cy + 2, c);
}
void ManSil(Pic& p, int cx, int cy, uint8_t c) {
    p.Disc(cx, cy - 7, 2, c);
    p.Fill(cx - 3, cy - 9, cx + 3, cy - 8, c);  // helmet brim
    p.Fill(cx - 2, cy - 4, cx + 2, cy + 2, c);
    p.Line(cx - 2, cy + 2, cx - 4, cy + 8, c);
    p.Line(cx - 1, cy + 2, cx - 3, cy + 8, c);
    p.Line(cx + 1, cy + 2, cx + 3, cy + 8, c);
    p.Line(cx + 2, cy + 2, cx + 4, cy + 8, c);
    p.Line(cx - 2, cy - 3, cx - 6, cy + 1, c);
    p.Line(cx + 2, cy - 4, cx + 8, cy - 9, c);
}
void PlaneSil(Pic& p, int cx, int cy, uint8_t c, bool bomber) {
    const int span = bomber ? 11 : 9;
    Outlined(p, {{cx - 1, cy - 9}, {cx + 1, cy - 9}, {cx + 1, cy + 8}, {cx - 1, cy + 8}}, c);
    Outlined(p, {{cx - span, cy - 1}, {cx + span, cy - 1}, {cx + span, cy + 2}, {cx - span, cy + 2}}, c);
    p.Fill(cx - 4, cy + 6, cx + 4, cy + 7, c);
    if (bomber) {
        p.Fill(cx - 6, cy + 3, cx - 5, cy + 5, INK);
        p.Fill(cx + 5, cy + 3, cx + 6, cy + 5, INK);
    }
}
void ShipSil(Pic& p, int cx, int cy, uint8_t c) {
    Outlined(p, {{cx - 11, cy + 1}, {cx + 11, cy + 1}, {cx + 8, cy + 6}, {cx - 8, cy + 6}}, c);
    p.Fill(cx - 4, cy - 3, cx + 3, cy + 1, c);
    p.Fill(cx - 1, cy - 7, cx, cy - 3, c);
    p.Line(cx + 3, cy - 2, cx + 9, cy - 3, c);
}
void Crosshair(Pic& p, int cx, int cy, uint8_t c) {
    p.Ring(cx, cy, 5, c);
    p.Line(cx - 8, cy, cx - 3, cy, c);
    p.Line(cx + 3, cy, cx + 8, cy, c);
    p.Line(cx, cy - 8, cx, cy - 3, c);
    p.Line(cx, cy + 3, cx, cy + 8, c);
}
void ShieldSil(Pic& p, int cx, int cy, uint8_t c) {
    Outlined(p, {{cx - 8, cy - 9}, {cx + 8, cy - 9}, {cx + 8, cy}, {cx, cy + 9}, {cx - 8, cy}}, c);
}

// Pictograms of the value icons, drawn on a plate of their section's colour.
enum class Value {
    Fuel,
    Ammo,
    Range,
    Initiative,
    Spotting,
    Move,
    Experience,
    Strength,
    Entrench,
    Hard,
    Soft,
    Air,
    Naval,
    GroundDef,
    AirDef,
    CloseDef,
    RangeDef
};
void DrawValue(Pic& p, Value v, int x, int y) {
    const bool attack = v >= Value::Hard && v <= Value::Naval, defence = v >= Value::GroundDef;
    Tile(p, x, y, x + 24, y + 24, attack ? kAttackPlate : defence ? kDefencePlate : kSteelPlate);
    const int cx = x + 12, cy = y + 12;
    switch (v) {
        case Value::Fuel:
            Outlined(p, {{cx - 6, cy - 6}, {cx + 3, cy - 6}, {cx + 6, cy - 3}, {cx + 6, cy + 8}, {cx - 6, cy + 8}}, 27);
            p.Line(cx - 4, cy - 1, cx + 4, cy + 6, 30);
            p.Line(cx + 4, cy - 1, cx - 4, cy + 6, 30);
            p.Fill(cx + 3, cy - 9, cx + 5, cy - 6, GREY);
            break;
        case Value::Ammo:
            for (int i = -1; i <= 1; ++i) {
                const int sx = cx + i * 6;
                Outlined(p, {{sx - 2, cy - 3}, {sx, cy - 8}, {sx + 2, cy - 3}, {sx + 2, cy + 8}, {sx - 2, cy + 8}},
                         101);
                p.Fill(sx - 1, cy - 5, sx + 1, cy - 3, 84);
            }
            break;
        case Value::Range:
            for (int i = 0; i <= 18; ++i) {
                const int dy = (i - 9) * (i - 9) / 9 - 9;
                p.Set(cx - 9 + i, cy + 4 + dy, kIcon);
            }
            p.Fill(cx - 10, cy + 5, cx - 6, cy + 7, kIcon);
            DrawIcon(p, Icon::Star, cx + 6, cy + 2, cx + 11, cy + 7, 105);
            break;
        case Value::Initiative:
            Outlined(
                p, {{cx + 2, cy - 9}, {cx - 5, cy + 1}, {cx, cy + 1}, {cx - 3, cy + 9}, {cx + 5, cy - 2}, {cx, cy - 2}},
                108);
            break;
        case Value::Spotting:
            for (int s = -1; s <= 1; s += 2) {
                p.Fill(cx + s * 4 - 2, cy - 6, cx + s * 4 + 2, cy, FACE_DARK);
                p.Disc(cx + s * 5, cy + 3, 4, FACE_DEEP);
                p.Ring(cx + s * 5, cy + 3, 4, INK);
                p.Disc(cx + s * 5, cy + 3, 2, 196);
            }
            p.Fill(cx - 1, cy - 2, cx + 1, cy + 1, INK);
            break;
        case Value::Move:
            // A track run with its wheels, and an arrow ahead.
            p.Fill(cx - 10, cy + 2, cx + 6, cy + 8, FACE_DEEP);
            p.Box(cx - 10, cy + 2, cx + 6, cy + 8, INK);
            for (int wx = cx - 7; wx <= cx + 3; wx += 5) p.Disc(wx, cy + 5, 2, kIcon);
            Outlined(p,
                     {{cx - 4, cy - 6},
                      {cx + 4, cy - 6},
                      {cx + 4, cy - 9},
                      {cx + 10, cy - 4},
                      {cx + 4, cy + 1},
                      {cx + 4, cy - 2},
                      {cx - 4, cy - 2}},
                     kIcon);
            break;
        case Value::Experience:
            for (int k = 0; k < 3; ++k)
                for (int t = 0; t < 2; ++t) {
                    const int yy = cy - 6 + k * 5 + t;
                    p.Line(cx - 7, yy, cx, yy - 4, kGold);
                    p.Line(cx, yy - 4, cx + 7, yy, kGold);
                }
            break;
        case Value::Strength:
            for (int i = 0; i < 5; ++i) {
                const int bx = cx - 10 + i * 4, top = cy + 7 - (i + 1) * 3;
                p.Fill(bx, top, bx + 2, cy + 7, i < 4 ? 37 : 40);
                p.Box(bx, top, bx + 2, cy + 7, INK);
            }
            break;
        case Value::Entrench:
            // Sandbags in two courses.
            for (int row = 0; row < 2; ++row)
                for (int k = 0; k < 3 - row; ++k) {
                    const int bx = cx - 9 + k * 6 + row * 3, by = cy + 4 - row * 5;
                    p.Fill(bx, by, bx + 5, by + 4, 85);
                    p.Box(bx, by, bx + 5, by + 4, INK);
                }
            p.Line(cx - 10, cy + 9, cx + 10, cy + 9, 88);
            break;
        case Value::Hard:
            TankSil(p, cx - 1, cy + 2, kIcon);
            Crosshair(p, cx + 5, cy - 4, 116);
            break;
        case Value::Soft:
            ManSil(p, cx - 3, cy + 2, kIcon);
            Crosshair(p, cx + 5, cy - 4, 116);
            break;
        case Value::Air:
            PlaneSil(p, cx - 2, cy + 1, kIcon, false);
            Crosshair(p, cx + 5, cy - 4, 116);
            break;
        case Value::Naval:
            ShipSil(p, cx, cy + 3, kIcon);
            Crosshair(p, cx + 5, cy - 5, 116);
            break;
        case Value::GroundDef:
            ShieldSil(p, cx, cy, 200);
            TankSil(p, cx, cy - 1, kIcon);
            break;
        case Value::AirDef:
            ShieldSil(p, cx, cy, 200);
            PlaneSil(p, cx, cy - 1, kIcon, false);
            break;
        case Value::CloseDef:
            ShieldSil(p, cx, cy, 200);
            ManSil(p, cx, cy + 1, kIcon);
            break;
        case Value::RangeDef:
            ShieldSil(p, cx, cy, 200);
            for (int i = 0; i <= 12; ++i) p.Set(cx - 6 + i, cy - 2 + (i - 6) * (i - 6) / 6 - 6 + 4, kIcon);
            p.Fill(cx - 1, cy + 1, cx + 1, cy + 3, kIcon);
            break;
    }
}

// A value icon with its sunken value well under it (the value is printed 27 pixels below the icon's top).
void ValueIcon(Pic& p, Value v, int column, int y) {
    const int x = kColumn + 39 * column;
    DrawValue(p, v, x, y);
    Sunk(p, x - 6, y + 25, x + 30, y + 37, FACE_DEEP);
}

// Kill-category silhouettes on a dark plate.
void KillIcon(Pic& p, int k, int x, int y) {
    Tile(p, x, y, x + 24, y + 19, 219);
    const int cx = x + 12, cy = y + 10;
    switch (k) {
        case 0: GunSil(p, cx - 3, cy - 1, kIcon, 10); break;  // flak
        case 1:
            GunSil(p, cx - 3, cy - 1, kIcon, 0);  // antitank
            break;
        case 2: GunSil(p, cx - 3, cy - 1, kIcon, 5); break;  // artillery
        case 3: ManSil(p, cx, cy + 1, kIcon); break;
        case 4: DrawIcon(p, Icon::Truck, cx - 9, cy - 6, cx + 9, cy + 6, kIcon); break;  // recon
        case 5: TankSil(p, cx, cy, kIcon); break;
        case 6: PlaneSil(p, cx, cy, kIcon, false); break;
        default: PlaneSil(p, cx, cy, kIcon, true); break;
    }
    Sunk(p, x - 6, y + 20, x + 30, y + 31, FACE_DEEP);
}

// A section's plate with an engraved gilt edge.
void Section(Pic& p, int x0, int y0, int x1, int y1) {
    Sunk(p, x0, y0, x1, y1, 218);
    p.Box(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 235);
    p.Line(x0 + 3, y0 + 3, x1 - 3, y0 + 3, 231);
}

Pic Background(bool transport) {
    Pic p = Screen("");
    // Equipment: the name plate, the picture well and three rows of values.
    Section(p, 14, 26, 336, 258);
    Sunk(p, 62, 38, 226, 104, FACE_DEEP);
    Sunk(p, 236, 26 + 2, 330, 94, 221);
    p.Bevel(238, 30, 328, 92, FACE_DARK, FACE_LIGHT, 1);
    const Value row1[6] = {Value::Move, Value::Fuel, Value::Ammo, Value::Range, Value::Initiative, Value::Spotting};
    for (int k = 1; k < 6; ++k) ValueIcon(p, row1[k], k, 119);
    Sunk(p, kColumn - 6, 119 + 25, kColumn + 30, 119 + 37, FACE_DEEP);  // move, under the class icon
    const Value row2[4] = {Value::Move, Value::Experience, Value::Strength, Value::Entrench};
    for (int k = 1; k < 4; ++k) ValueIcon(p, row2[k], k, 164);
    // The class picture (its help names the class; the name plate prints it too).
    Tile(p, kColumn, 164, kColumn + 24, 188, kSteelPlate);
    ManSil(p, kColumn + 6, 177, kIcon);
    TankSil(p, kColumn + 15, 181, kIcon);
    const Value row3[8] = {Value::Hard,      Value::Soft,   Value::Air,      Value::Naval,
                           Value::GroundDef, Value::AirDef, Value::CloseDef, Value::RangeDef};
    for (int k = 0; k < 8; ++k) ValueIcon(p, row3[k], k, 221);

    // Transport: the plate and wells stay where the values go (the text boxes restore from the plain frame);
    // without a transport its icons are left out and an empty bay shows in the picture well.
    Section(p, 14, 262, 336, 446);
    Sunk(p, 62, 274, 226, 306, FACE_DEEP);
    Sunk(p, 236, 262 + 2, 330, 330, 221);
    p.Bevel(238, 264, 328, 328, FACE_DARK, FACE_LIGHT, 1);
    for (int k = 0; k < 4; ++k) {
        const int x = kColumn + 39 * k;
        if (k < 3) Sunk(p, x - 6, 341 + 25, x + 30, 341 + 37, FACE_DEEP);
        Sunk(p, x - 6, 398 + 25, x + 30, 398 + 37, FACE_DEEP);
    }
    if (transport) {
        ValueIcon(p, Value::Fuel, 1, 341);
        ValueIcon(p, Value::Spotting, 2, 341);
        Tile(p, kColumn + 117, 341, kColumn + 141, 365, kSteelPlate);
        DrawIcon(p, Icon::Truck, kColumn + 119, 345, kColumn + 139, 361, kIcon);
        const Value defs[4] = {Value::GroundDef, Value::AirDef, Value::CloseDef, Value::RangeDef};
        for (int k = 0; k < 4; ++k) ValueIcon(p, defs[k], k, 398);
    } else {
        for (int k = 0; k < 4; ++k)
            for (int row = 0; row < 2; ++row) {
                const int x = kColumn + 39 * k, y = row ? 398 : 341;
                Sunk(p, x, y, x + 24, y + 24, 219);
            }
        DrawIcon(p, Icon::Truck, 260, 276, 310, 318, 220);
    }

    // Leader: portrait well and the two power wells; the flag well beside it.
    Section(p, 342, 18, 436, 166);
    Sunk(p, 350, 21, 429, 106, FACE_DEEP);
    Sunk(p, 347, 114, 377, 160, FACE_DEEP);
    Sunk(p, 388, 114, 418, 160, FACE_DEEP);
    Sunk(p, 444, 18, 511, 65, FACE_DEEP);
    // Awards: the title and five rows, each a description and five places.
    Section(p, 440, 176, 636, 280);
    for (int r = 0; r < 5; ++r) {
        Sunk(p, 443, 199 + 15 * r, 521, 212 + 15 * r, 219);
        for (int k = 0; k < 5; ++k) p.Box(524 + 23 * k, 200 + 15 * r, 545 + 23 * k, 213 + 15 * r, 220);
    }
    // Kills: two rows of four.
    Section(p, 436, 326, 600, 408);
    for (int k = 0; k < 8; ++k) KillIcon(p, k, 444 + 39 * (k % 4), k < 4 ? 337 : 370);
    // The command column and the help line.
    Sunk(p, 606, 387, 636, 447, 219);
    Sunk(p, 16, 455, 604, 469, FACE_DEEP);
    return p;
}

// A campaign award: a ribbon bar of the side's colours with a small gilt star.
Pic Award(int side) {
    Pic p(22, 14, CLEAR);
    const uint8_t a = side ? 120 : 116, b = side ? 196 : 4;
    p.Fill(0, 0, 21, 13, a);
    for (int x = 3; x < 22; x += 6) p.Fill(x, 0, x + 1, 13, b);
    p.Box(0, 0, 21, 13, INK);
    DrawIcon(p, Icon::Star, 7, 3, 14, 10, kGold);
    return p;
}

// A leader's power: a gilt emblem on a dark plate; the class power a laurel, the special power a star.
Pic Power(bool special) {
    Pic p(25, 41, CLEAR);
    Tile(p, 0, 0, 24, 40, 219);
    if (special) {
        DrawIcon(p, Icon::Star, 3, 9, 21, 27, kGold);
        DrawIcon(p, Icon::Star, 7, 12, 17, 22, kGoldLight);
    } else {
        // A laurel wreath round a gilt medal.
        const int leaves[6][2] = {{6, 29}, {4, 25}, {4, 21}, {5, 17}, {7, 13}, {9, 10}};
        for (const auto& l : leaves)
            for (int side = 0; side < 2; ++side) {
                const int x = side ? 24 - l[0] : l[0];
                p.Fill(x - 1, l[1] - 1, x + 1, l[1] + 1, 53);
                p.Set(x, l[1] - 2, 50);
                p.Set(x, l[1] + 1, 57);
            }
        p.Disc(12, 20, 5, kGold);
        p.Ring(12, 20, 5, kGoldDark);
        p.Disc(11, 19, 1, kGoldLight);
    }
    p.Fill(4, 33, 20, 35, kGoldDark);
    return p;
}

// An officer by nation: a peaked cap (or the British service cap) over the face, collar and the tunic.
struct Uniform {
    uint8_t tunic, dark, band, badge, collar;
};
Pic Officer(const Uniform& u, bool starBadge) {
    constexpr int w = 74, h = 80;
    Pic p(w, h, 211);
    for (int y = 0; y < h; ++y) p.Fill(0, y, w - 1, y, uint8_t(209 + y / 16));
    const int cx = w / 2;
    // Shoulders and tunic.
    Outlined(p, {{4, h - 1}, {10, 58}, {cx - 10, 52}, {cx + 10, 52}, {w - 11, 58}, {w - 5, h - 1}}, u.tunic);
    p.Fill(cx - 1, 60, cx, h - 1, u.dark);
    for (int y = 64; y < h; y += 7) p.Disc(cx + 3, y, 1, kGold);
    // Collar patches and the shirt.
    Outlined(p, {{cx - 9, 52}, {cx, 64}, {cx + 9, 52}}, 2);
    p.Fill(cx - 2, 53, cx + 1, 62, u.dark);
    Outlined(p, {{cx - 13, 53}, {cx - 4, 53}, {cx - 1, 60}, {cx - 10, 60}}, u.collar);
    Outlined(p, {{cx + 3, 53}, {cx + 12, 53}, {cx + 9, 60}, {cx, 60}}, u.collar);
    // Neck and face.
    p.Fill(cx - 6, 42, cx + 5, 53, kSkinShade);
    p.Disc(cx, 34, 13, kSkin);
    p.Fill(cx - 13, 30, cx + 13, 38, kSkin);
    p.Disc(cx, 40, 11, kSkin);
    p.Ring(cx, 34, 13, kSkinDark);
    p.Disc(cx, 36, 12, kSkin);
    p.Fill(cx - 6, 32, cx - 3, 33, 14);  // eyes
    p.Fill(cx + 3, 32, cx + 6, 33, 14);
    p.Fill(cx - 7, 30, cx - 2, 30, kSkinDark);
    p.Fill(cx + 2, 30, cx + 7, 30, kSkinDark);
    p.Line(cx, 34, cx - 1, 40, kSkinShade);
    p.Fill(cx - 4, 44, cx + 4, 44, kSkinDark);  // mouth
    p.Set(cx - 13, 36, kSkinShade);
    p.Set(cx + 13, 36, kSkinShade);
    // The cap: crown, band, peak and badge.
    Outlined(p, {{cx - 18, 20}, {cx - 10, 9}, {cx + 10, 9}, {cx + 19, 18}, {cx + 16, 24}, {cx - 16, 24}}, u.tunic);
    p.Fill(cx - 15, 21, cx + 15, 25, u.band);
    p.Line(cx - 15, 21, cx + 15, 21, INK);
    Outlined(p, {{cx - 14, 26}, {cx + 14, 26}, {cx + 11, 29}, {cx - 11, 29}}, 14);
    if (starBadge)
        DrawIcon(p, Icon::Star, cx - 4, 14, cx + 4, 22, 120);
    else {
        p.Disc(cx, 17, 3, kGold);
        p.Ring(cx, 17, 3, kGoldDark);
    }
    p.Bevel(0, 0, w - 1, h - 1, FACE_DARK, FACE_LIGHT, 2);
    return p;
}

// Class icons: a cream silhouette on a steel tile.
Pic ClassIcon(int which) {
    Pic p(25, 25, CLEAR);
    Tile(p, 0, 0, 24, 24, 212);
    const int cx = 12, cy = 12;
    switch (which) {
        case 0:  // fort, truck, air defence, fighter: the fortified works
            DrawIcon(p, Icon::Fort, cx - 9, cy - 8, cx + 9, cy + 8, kIcon);
            break;
        case 1: TankSil(p, cx, cy + 1, kIcon); break;
        case 2: GunSil(p, cx - 3, cy, kIcon, 6); break;
        case 3:
            GunSil(p, cx - 4, cy + 1, kIcon, 12);
            for (int i = 0; i < 3; ++i) p.Set(cx + 6 + i * 2, cy - 8 + i, 105);
            break;
        case 4: ManSil(p, cx - 1, cy + 1, kIcon); break;
        case 5:
            GunSil(p, cx - 3, cy + 1, kIcon, 0);
            Outlined(p, {{cx + 6, cy - 8}, {cx + 10, cy - 8}, {cx + 8, cy - 4}}, 116);
            break;
        case 6: DrawIcon(p, Icon::Star, cx - 8, cy - 8, cx + 8, cy + 8, kGold); break;
        default: DrawIcon(p, Icon::Eye, cx - 9, cy - 6, cx + 9, cy + 6, kIcon); break;
    }
    return p;
}

Pic TargetIcon(bool hard) {
    Pic p(25, 25, CLEAR);
    Tile(p, 0, 0, 24, 24, 212);
    if (hard)
        TankSil(p, 12, 13, kIcon);
    else
        ManSil(p, 12, 13, kIcon);
    return p;
}
}  // namespace

std::vector<uint8_t> BuildInspectSheet() {
    std::vector<std::vector<uint8_t>> frames(20);
    frames[0] = Background(false).Frame();
    frames[1] = Background(true).Frame();
    frames[2] = Award(0).Frame();
    frames[3] = Award(1).Frame();
    frames[4] = Power(false).Frame();
    frames[5] = Power(true).Frame();
    // Germany's field grey, Britain's khaki, the American olive and the Soviet khaki with its red band.
    frames[6] = Officer({181, 185, 52, kGold, 54}, false).Frame();
    frames[7] = Officer({21, 24, 116, kGold, 118}, false).Frame();
    frames[8] = Officer({25, 28, 26, kGold, 27}, false).Frame();
    frames[9] = Officer({87, 90, 117, 120, 117}, true).Frame();
    for (int i = 0; i < 8; ++i) frames[size_t(10 + i)] = ClassIcon(i).Frame();
    frames[18] = TargetIcon(true).Frame();
    frames[19] = TargetIcon(false).Frame();
    return BuildShapeFile(frames);
}
