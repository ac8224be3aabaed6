// Data-set art: "purchase.shp", the purchase screen. Frame 0 the screen, 1 the chosen equipment's picture box,
// 2 and 3 the backdrops of side 0 and side 1 behind the chosen picture, then the buttons 92..134 at 4.. with
// their pressed looks 20 frames on and their disabled looks 40 frames on.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

using namespace kit;

namespace {
enum : uint8_t {
    GILT_LIGHT = 229,
    GILT = 231,
    GILT_DARK = 235,
    ICON_INK = 226,
};
constexpr int kBase = 92, kPressed = 20, kDisabled = 40;

// A sunken well: dark top and left, light bottom and right, a flat dark floor.
void Sunken(Pic& p, int x0, int y0, int x1, int y1, uint8_t fill) {
    p.Fill(x0, y0, x1, y1, fill);
    p.Fill(x0, y0, x1, y0, STEEL_BLACK);
    p.Fill(x0, y0, x0, y1, STEEL_BLACK);
    p.Fill(x0 + 1, y0 + 1, x1 - 1, y0 + 1, STEEL_DEEP);
    p.Fill(x0 + 1, y0 + 1, x0 + 1, y1 - 1, STEEL_DEEP);
    p.Fill(x0, y1, x1, y1, STEEL_HI);
    p.Fill(x1, y0, x1, y1, STEEL_HI);
}

// A recess two pixels wider than the button it holds.
void Seat(Pic& p, int x0, int y0, int x1, int y1) {
    p.Fill(x0 - 2, y0 - 2, x1 + 2, y1 + 2, STEEL_DARK);
    p.Fill(x0 - 2, y0 - 2, x1 + 2, y0 - 2, STEEL_BLACK);
    p.Fill(x0 - 2, y0 - 2, x0 - 2, y1 + 2, STEEL_BLACK);
    p.Fill(x0 - 1, y1 + 3, x1 + 3, y1 + 3, STEEL_HI);
    p.Fill(x1 + 3, y0 - 1, x1 + 3, y1 + 3, STEEL_HI);
}

// A gilt frame round a region, as the map screen's panels have.
void Gilt(Pic& p, int x0, int y0, int x1, int y1) {
    p.Box(x0, y0, x1, y1, GILT_DARK);
    p.Box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, GILT);
    p.Line(x0 + 1, y0 + 1, x1 - 1, y0 + 1, GILT_LIGHT);
    p.Line(x0 + 1, y0 + 1, x0 + 1, y1 - 1, GILT_LIGHT);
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

// A plate of the screen: brushed steel, a dark rim, a bevel, rivets in the corners.
void PlateOn(Pic& p, int x0, int y0, int x1, int y1, uint32_t seed) {
    Brushed(p, x0, y0, x1, y1, STEEL, seed);
    p.Box(x0, y0, x1, y1, INK);
    p.Bevel(x0 + 1, y0 + 1, x1 - 1, y1 - 1, STEEL_HI, STEEL_DEEP, 2);
    Rivet(p, x0 + 5, y0 + 5);
    Rivet(p, x1 - 6, y0 + 5);
    Rivet(p, x0 + 5, y1 - 6);
    Rivet(p, x1 - 6, y1 - 6);
}

Pic Background() {
    Pic p(640, 480, STEEL);
    Brushed(p, 0, 0, 639, 479, STEEL, 108);
    // The top bar with the help line and the purse.
    PlateOn(p, 0, 0, 639, 30, 1);
    Sunken(p, 58, 9, 472, 24, STEEL_BLACK - 1);
    Sunken(p, 481, 9, 631, 24, STEEL_BLACK - 1);
    // The left column: the nation's flag and its switch, then the class tabs.
    PlateOn(p, 0, 31, 62, 479, 2);
    Seat(p, 13, 34, 41, 57);
    Seat(p, 15, 59, 39, 83);
    Gilt(p, 2, 123, 59, 458);
    for (int k = 0; k < 8; ++k) Seat(p, 6, 131 + 40 * k, 50, 170 + 40 * k);
    // The equipment list, its scroll bar, the buy corner and the truck list.
    PlateOn(p, 63, 31, 312, 479, 3);
    Sunken(p, 70, 42, 272, 242, STEEL_BLACK);
    Gilt(p, 67, 39, 275, 245);
    Sunken(p, 279, 44, 307, 292, STEEL_DEEP);
    Seat(p, 238, 266, 262, 290);
    Sunken(p, 174, 298, 274, 311, STEEL_BLACK - 1);
    Sunken(p, 70, 324, 272, 460, STEEL_BLACK);
    Gilt(p, 67, 321, 275, 463);
    // The chosen equipment's picture and statistics.
    PlateOn(p, 313, 31, 487, 479, 4);
    Gilt(p, 315, 34, 474, 101);
    // Value wells under the icons; the first two boxes of each grid (emblem, target type) print nothing.
    for (int k = 2; k < 16; ++k) {
        const int x = 315 + 41 * (k % 4), y = 103 + 48 * (k / 4);
        Sunken(p, x - 4, y + 27, x + 29, y + 39, STEEL_BLACK - 1);
    }
    for (int k = 2; k < 8; ++k) {
        const int x = 315 + 41 * (k % 4), y = 336 + 48 * (k / 4);
        Sunken(p, x - 4, y + 27, x + 29, y + 39, STEEL_BLACK - 1);
    }
    Sunken(p, 313, 430, 481, 442, STEEL_BLACK - 1);
    p.Line(316, 327, 484, 327, STEEL_DEEP);
    p.Line(316, 328, 484, 328, STEEL_HI);
    // The unit list and its scroll bar; sell and done below.
    PlateOn(p, 488, 31, 639, 479, 5);
    Sunken(p, 497, 48, 597, 437, STEEL_BLACK);
    Gilt(p, 494, 45, 600, 440);
    Sunken(p, 601, 26, 629, 446, STEEL_DEEP);
    Seat(p, 504, 442, 528, 466);
    Seat(p, 565, 442, 589, 466);
    return p;
}

Pic PictureBox(Look look) {
    Pic p(154, 62, STEEL_BLACK);
    Sunken(p, 0, 0, 153, 61, look == Look::Disabled ? STEEL_DEEP : STEEL_BLACK);
    return p;
}

// Behind the chosen equipment: a field at dusk for side 0, a grey coast morning for side 1.
Pic Backdrop(int side) {
    Pic p(146, 56, CLEAR);
    for (int y = 0; y < 56; ++y) {
        const uint8_t sky = side ? uint8_t(194 + y / 10) : uint8_t(100 + y / 9);
        const uint8_t land = side ? uint8_t(20 + (y - 38) / 5) : uint8_t(36 + (y - 38) / 5);
        for (int x = 0; x < 146; ++x) {
            const int horizon = 36 + int(std::lround(3 * std::sin(x / 17.0 + side)));
            p.Set(x, y, y < horizon ? sky : uint8_t(land + (ArtHash(uint32_t(x), uint32_t(y), 7) % 5 == 0)));
        }
    }
    return p;
}

// A face of steel in a button's look, with the pictogram's ink.
Pic Face(int w, int h, Look look, uint32_t seed) {
    Pic p(w, h, STEEL);
    const uint8_t base = look == Look::Pressed ? STEEL_MID : look == Look::Disabled ? STEEL_LIGHT : STEEL;
    Brushed(p, 0, 0, w - 1, h - 1, base, seed);
    p.Box(0, 0, w - 1, h - 1, INK);
    if (look == Look::Pressed)
        p.Bevel(1, 1, w - 2, h - 2, STEEL_DEEP, STEEL_LIGHT, 1);
    else
        p.Bevel(1, 1, w - 2, h - 2, STEEL_HI, STEEL_DEEP, 2);
    return p;
}
uint8_t Ink(Look look) { return look == Look::Disabled ? uint8_t(STEEL_DARK) : uint8_t(ICON_INK); }

// Pictograms of the statistics, each in a 25 x 25 face.
void Stat(Pic& p, int shape, uint8_t c, Look look) {
    const int d = look == Look::Pressed ? 1 : 0;
    auto L = [&](int x0, int y0, int x1, int y1) { p.Line(x0 + d, y0 + d, x1 + d, y1 + d, c); };
    auto F = [&](int x0, int y0, int x1, int y1, uint8_t k) { p.Fill(x0 + d, y0 + d, x1 + d, y1 + d, k); };
    switch (shape) {
        case 101:  // fuel: a jerrycan
            F(7, 7, 17, 19, look == Look::Disabled ? c : uint8_t(27));
            p.Box(7 + d, 7 + d, 17 + d, 19 + d, INK);
            L(8, 9, 16, 18);
            L(16, 9, 8, 18);
            F(14, 4, 16, 6, c);
            break;
        case 102:  // ammunition: three shells
            for (int i = 0; i < 3; ++i) {
                F(7 + 4 * i, 9, 9 + 4 * i, 19, c);
                F(7 + 4 * i, 7, 9 + 4 * i, 8, look == Look::Disabled ? c : uint8_t(84));
            }
            break;
        case 103:  // gun range: an arc to a burst
            for (int i = 0; i <= 12; ++i) {
                const int x = 5 + i, y = 17 - int(std::lround(std::sin(i / 12.0 * M_PI) * 9));
                p.Set(x + d, y + d, c);
            }
            DrawIcon(p, Icon::Star, 15 + d, 14 + d, 21 + d, 20 + d, c);
            break;
        case 104: DrawIcon(p, Icon::Clock, 5 + d, 5 + d, 19 + d, 19 + d, c); break;     // initiative
        case 105: DrawIcon(p, Icon::Eye, 4 + d, 6 + d, 20 + d, 18 + d, c); break;       // spotting
        case 106: DrawIcon(p, Icon::Question, 6 + d, 5 + d, 18 + d, 19 + d, c); break;  // class, until chosen
        case 107: DrawIcon(p, Icon::Tank, 4 + d, 6 + d, 20 + d, 18 + d, c); break;      // hard attack
        case 108: DrawIcon(p, Icon::Man, 5 + d, 4 + d, 19 + d, 20 + d, c); break;       // soft attack
        case 109: DrawIcon(p, Icon::Plane, 4 + d, 5 + d, 20 + d, 19 + d, c); break;     // air attack
        case 110: DrawIcon(p, Icon::Anchor, 5 + d, 4 + d, 19 + d, 20 + d, c); break;    // naval attack
        case 111: DrawIcon(p, Icon::Shield, 5 + d, 4 + d, 19 + d, 20 + d, c); break;    // ground defence
        case 112:                                                                       // air defence
            DrawIcon(p, Icon::Shield, 5 + d, 4 + d, 19 + d, 20 + d, c);
            DrawIcon(p, Icon::Plane, 8 + d, 8 + d, 16 + d, 15 + d, INK);
            break;
        case 113:  // close defence
            DrawIcon(p, Icon::Shield, 5 + d, 4 + d, 19 + d, 20 + d, c);
            DrawIcon(p, Icon::Cross, 8 + d, 8 + d, 16 + d, 15 + d, INK);
            break;
        case 114:  // range defence bonus
            DrawIcon(p, Icon::Shield, 5 + d, 4 + d, 19 + d, 20 + d, c);
            DrawIcon(p, Icon::Plus, 8 + d, 8 + d, 16 + d, 15 + d, INK);
            break;
        default: break;
    }
}

Pic StatButton(int shape, Look look) {
    Pic p = Face(25, 25, look, uint32_t(shape));
    Stat(p, shape, Ink(look), look);
    return p;
}

Pic IconButton(int w, int h, Icon icon, Look look, uint32_t seed) {
    Pic p = Face(w, h, look, seed);
    const int d = look == Look::Pressed ? 1 : 0;
    DrawIcon(p, icon, 5 + d, 5 + d, w - 6 + d, h - 6 + d, Ink(look));
    return p;
}

// The class tabs: a gilt-edged plate with the class's pictogram.
Pic Tab(int k, Look look) {
    static const Icon icons[8] = {Icon::Target, Icon::Shield, Icon::Gun,   Icon::Man,
                                  Icon::Eye,    Icon::Tank,   Icon::Plane, Icon::Plane};
    Pic p = Face(45, 40, look, uint32_t(300 + k));
    if (look == Look::Pressed) Gilt(p, 1, 1, 43, 38);
    const int d = look == Look::Pressed ? 1 : 0;
    const uint8_t c = look == Look::Pressed ? uint8_t(GILT_LIGHT) : Ink(look);
    if (k == 0) {  // air defence: a gun pointing up under a plane
        DrawIcon(p, Icon::Gun, 9 + d, 18 + d, 35 + d, 33 + d, c);
        DrawIcon(p, Icon::Plane, 24 + d, 5 + d, 37 + d, 16 + d, c);
    } else if (k == 1) {  // antitank: a gun behind a shield
        DrawIcon(p, Icon::Gun, 7 + d, 10 + d, 30 + d, 30 + d, c);
        DrawIcon(p, Icon::Shield, 26 + d, 10 + d, 38 + d, 30 + d, c);
    } else if (k == 7) {  // tactical bomber: a plane with a bomb under it
        DrawIcon(p, Icon::Plane, 8 + d, 4 + d, 36 + d, 26 + d, c);
        p.Disc(22 + d, 31 + d, 3, c);
    } else {
        DrawIcon(p, icons[k], 8 + d, 6 + d, 36 + d, 33 + d, c);
    }
    return p;
}

Pic ListRow(Look look) {
    Pic p(89, 49, CLEAR);
    const uint8_t floor = look == Look::Pressed ? uint8_t(STEEL_MID) : uint8_t(STEEL_DEEP);
    Sunken(p, 0, 0, 88, 48, floor);
    if (look == Look::Pressed) Gilt(p, 0, 0, 88, 48);
    return p;
}

Pic Emblem(Look look) {
    Pic p = Face(41, 48, look, 99);
    const uint8_t c = look == Look::Disabled ? uint8_t(STEEL_DARK) : uint8_t(GILT);
    p.Disc(20, 20, 12, c);
    p.Ring(20, 20, 12, GILT_DARK);
    p.Ring(20, 20, 9, GILT_LIGHT);
    DrawIcon(p, Icon::Star, 14, 14, 26, 26, GILT_DARK);
    p.Fill(8, 36, 32, 40, c);
    p.Box(8, 36, 32, 40, GILT_DARK);
    return p;
}

Pic FlagHolder(Look look) {
    Pic p(29, 24, CLEAR);
    Sunken(p, 0, 0, 28, 23, look == Look::Disabled ? STEEL_DARK : STEEL_BLACK);
    Gilt(p, 1, 1, 27, 22);
    return p;
}

Pic Thumb(Look look) {
    Pic p = Face(25, 25, look, 122);
    for (int y = 8; y <= 16; y += 4) {
        p.Line(6, y, 18, y, STEEL_DEEP);
        p.Line(6, y + 1, 18, y + 1, STEEL_HI);
    }
    return p;
}

Pic Dot(Look look) {
    Pic p = Face(25, 25, look, 1);
    p.Disc(12, 12, 3, Ink(look));
    return p;
}

Pic ButtonLook(int shape, Look look) {
    if (shape == 96) return FlagHolder(look);
    if (shape == 99) return Emblem(look);
    if (shape >= 101 && shape <= 114) return StatButton(shape, look);
    if (shape == 115) return IconButton(25, 25, Icon::Right, look, 115);
    if (shape == 120) return IconButton(25, 25, Icon::Up, look, 120);
    if (shape == 121) return IconButton(25, 25, Icon::Down, look, 121);
    if (shape == 122) return Thumb(look);
    if (shape == 124) return ListRow(look);
    if (shape >= 127 && shape <= 134) return Tab(shape - 127, look);
    return Dot(look);
}
}  // namespace

std::vector<uint8_t> BuildPurchaseSheet() {
    std::vector<std::vector<uint8_t>> frames(83);
    frames[0] = Background().Frame();
    frames[1] = PictureBox(Look::Normal).Frame();
    frames[2] = Backdrop(0).Frame();
    frames[3] = Backdrop(1).Frame();
    // The numbers overlap: a look 20 or 40 frames on is another number's normal look. Disabled looks go in
    // first, then pressed ones, then every normal one, so a button's normal look is never overwritten; the
    // looks lost that way belong to display-only icons that are never pressed or disabled.
    for (const Look look : {Look::Disabled, Look::Pressed, Look::Normal}) {
        const int offset = look == Look::Disabled ? kDisabled : look == Look::Pressed ? kPressed : 0;
        for (int shape = 96; shape <= 134; ++shape)
            frames[size_t(shape - kBase + offset)] = ButtonLook(shape, look).Frame();
    }
    for (size_t f = 0; f < frames.size(); ++f)
        if (frames[f].empty()) frames[f] = Dot(Look::Normal).Frame();
    return BuildShapeFile(frames);
}
