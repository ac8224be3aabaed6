// "dossier.shp": the commander's file laid open on the desk (frame 0, also the background of text boxes 57..83),
// the photographs of the four kinds of officer (1..4: USA, any other nation, Russia, United Kingdom) and the
// medals of a won battle (5..16: United Kingdom, USA, Russia, any other; each minor, victory, brilliant).
// The layout matches the screen's button table: photo 24,44 (146 x 171), name strip under it, the grade tally
// below, 18 medal places of 65 x 97 at x 196 + 69 c, y 48 + 100 r, and two rows of eight category boxes.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Build.h"
#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

namespace kit {
namespace {
constexpr int kPhotoX = 24, kPhotoY = 44, kPhotoW = 146, kPhotoH = 171;
constexpr int kMedalX = 196, kMedalY = 48, kMedalDX = 69, kMedalDY = 100, kMedalW = 65, kMedalH = 97;
constexpr int kCatX = 232, kCatDX = 46, kKillY = 368, kLossY = 414, kCatW = 37, kCatH = 43;

// Paper and folder shades (sand and cream ramps), the stamp's red and the desk's leather.
constexpr uint8_t kPaper = 225, kPaperShade = 226, kPaperLine = 148;
constexpr uint8_t kFolder = 146, kFolderLight = 145, kFolderDark = 150, kFolderEdge = 153;
constexpr uint8_t kStamp = 119, kInkBlue = 203, kTyped = 14;
constexpr uint8_t kDesk = 246, kDeskLight = 244, kDeskDark = 249;

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// A surface with a faint grain: a few pixels one shade lighter or darker.
void Grain(Pic& p, int x0, int y0, int x1, int y1, uint8_t base, uint8_t light, uint8_t dark, uint32_t seed,
           int per = 9) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint32_t h = Hash(x, y, seed) % 100;
            p.Set(x, y, h < uint32_t(per) ? light : (h > uint32_t(99 - per) ? dark : base));
        }
}

void StarShape(Pic& p, int cx, int cy, double r, double inner, uint8_t c, double turn = 0) {
    std::vector<std::pair<int, int>> pts;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + turn + i * M_PI / 5;
        const double rr = i % 2 ? r * inner : r;
        pts.push_back({cx + int(std::lround(std::cos(a) * rr)), cy + int(std::lround(std::sin(a) * rr))});
    }
    p.Polygon(pts, c);
}

// A rubber stamp: a double ring with a star, tilted ink that misses in places.
void RubberStamp(Pic& p, int cx, int cy, int r, uint8_t ink) {
    Pic s(2 * r + 3, 2 * r + 3);
    s.Ring(r + 1, r + 1, r, ink);
    s.Ring(r + 1, r + 1, r - 1, ink);
    s.Ring(r + 1, r + 1, r - 5, ink);
    StarShape(s, r + 1, r + 1, r - 8, 0.42, ink, 0.2);
    for (int k = -r + 6; k <= r - 6; k += 3) s.Set(r + 1 + k, r + 1 + (r - 3) * ((k & 4) ? 1 : -1) / 2, CLEAR);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            if (s.Get(x, y) != CLEAR && Hash(x, y, 77) % 7 == 0) s.Set(x, y, CLEAR);
    p.Blit(s, cx - r - 1, cy - r - 1);
}

// A sheet of paper with ruled lines, lying a little offset on the folder.
void PaperSheet(Pic& p, int x0, int y0, int x1, int y1, uint32_t seed, bool ruled) {
    p.Fill(x0 + 3, y0 + 3, x1 + 3, y1 + 3, kFolderEdge);  // its shadow on the folder
    Grain(p, x0, y0, x1, y1, kPaper, 224, kPaperShade, seed, 6);
    p.Box(x0, y0, x1, y1, kPaperLine);
    if (ruled)
        for (int y = y0 + 14; y < y1 - 4; y += 12) p.Line(x0 + 6, y, x1 - 6, y, 227);
}

// The four photo corners that hold the portrait.
void PhotoCorners(Pic& p, int x0, int y0, int x1, int y1) {
    const int s = 14;
    auto corner = [&](int x, int y, int dx, int dy) {
        p.Polygon({{x - 3 * dx, y - 3 * dy}, {x + s * dx, y - 3 * dy}, {x - 3 * dx, y + s * dy}}, INK);
        p.Line(x - 2 * dx, y - 2 * dy, x + (s - 3) * dx, y - 2 * dy, 9);
    };
    corner(x0, y0, 1, 1);
    corner(x1, y0, -1, 1);
    corner(x0, y1, 1, -1);
    corner(x1, y1, -1, -1);
}

// A paper clip over the top edge of the photo.
void PaperClip(Pic& p, int x, int y) {
    for (int t = 0; t < 2; ++t) {
        const uint8_t c = t ? 209 : 217;
        p.Line(x + t, y, x + t, y + 34, c);
        p.Line(x + 8 + t, y + 4, x + 8 + t, y + 30, c);
        p.Line(x + 4 + t, y - 4, x + 4 + t, y + 26, c);
    }
    p.Line(x, y, x + 4, y - 4, 209);
    p.Line(x + 4, y + 26, x + 8, y + 30, 209);
    p.Line(x + 8, y + 4, x + 12, y, 209);
}

void CategoryPictogram(Pic& p, int category, int x0, int y0) {
    const int cx = x0 + kCatW / 2, cy = y0 + 14;
    const uint8_t c = 222;
    switch (category) {
        case 0:  // flak: a barrel pointing at the sky, bursts above
            p.Fill(cx - 8, cy + 6, cx + 8, cy + 9, c);
            for (int t = 0; t < 3; ++t) p.Line(cx - 4 + t, cy + 6, cx + 6 + t, cy - 8, c);
            p.Disc(cx - 8, cy - 8, 2, kStamp);
            p.Disc(cx + 10, cy - 10, 2, kStamp);
            break;
        case 1:  // antitank: a low gun with a long level barrel and a shield
            p.Fill(cx - 10, cy + 2, cx + 2, cy + 7, c);
            p.Fill(cx - 2, cy - 2, cx + 14, cy + 0, c);
            p.Fill(cx - 6, cy - 5, cx - 3, cy + 2, c);
            p.Disc(cx - 6, cy + 8, 3, c);
            break;
        case 2:  // artillery: a big wheel and a raised barrel
            p.Ring(cx - 4, cy + 4, 5, c);
            p.Ring(cx - 4, cy + 4, 4, c);
            for (int t = 0; t < 3; ++t) p.Line(cx - 4, cy + 2 + t, cx + 12, cy - 8 + t, c);
            p.Line(cx - 4, cy + 4, cx - 14, cy + 9, c);
            break;
        case 3: DrawIcon(p, Icon::Man, cx - 10, cy - 11, cx + 10, cy + 10, c); break;
        case 4: DrawIcon(p, Icon::Eye, cx - 12, cy - 9, cx + 12, cy + 9, c); break;
        case 5: DrawIcon(p, Icon::Tank, cx - 14, cy - 10, cx + 14, cy + 10, c); break;
        case 6: DrawIcon(p, Icon::Plane, cx - 13, cy - 11, cx + 13, cy + 11, c); break;
        default:  // tactical bomber: the plane with a falling bomb
            DrawIcon(p, Icon::Plane, cx - 13, cy - 13, cx + 13, cy + 7, c);
            p.Fill(cx - 1, cy + 8, cx + 1, cy + 12, kStamp);
            p.Set(cx, cy + 13, kStamp);
            break;
    }
}

// A category box: the pictogram on paper, its count printed in the well under it.
void CategoryBox(Pic& p, int category, int x0, int y0) {
    p.Fill(x0, y0, x0 + kCatW - 1, y0 + kCatH - 1, 224);
    p.Box(x0, y0, x0 + kCatW - 1, y0 + kCatH - 1, kPaperLine);
    CategoryPictogram(p, category, x0, y0);
    p.Fill(x0 + 3, y0 + 30, x0 + kCatW - 4, y0 + 40, 222);
    p.Bevel(x0 + 3, y0 + 30, x0 + kCatW - 4, y0 + 40, FACE_DARK, FACE_LIGHT, 1);
}

// A dark heading band across the right page, with gilt lines, for the cream print.
void Heading(Pic& p, int y0) {
    p.Fill(192, y0, 618, y0 + 12, 250);
    p.Line(192, y0, 618, y0, 235);
    p.Line(192, y0 + 12, 618, y0 + 12, 235);
}

Pic Background() {
    Pic p(640, 480, kDesk);
    Grain(p, 0, 0, 639, 479, kDesk, kDeskLight, kDeskDark, 3, 14);
    for (int y = 0; y < 480; y += 23) p.Line(0, y + int(Hash(y, 0, 9) % 5), 639, y + int(Hash(y, 1, 9) % 5), 247);
    // The title band on the desk, where box 57 prints.
    p.Fill(4, 2, 635, 18, 250);
    p.Bevel(4, 2, 635, 18, kDeskDark, kDeskLight, 1);
    p.Line(6, 19, 633, 19, 235);
    // The open folder: a back cover peeking out, the front cover with its tab.
    p.Fill(12, 30, 631, 474, kFolderDark);
    Grain(p, 8, 26, 627, 470, kFolder, kFolderLight, 147, 11, 7);
    p.Bevel(8, 26, 627, 470, kFolderLight, kFolderDark, 1);
    p.Line(184, 27, 184, 469, kFolderDark);  // the fold
    p.Line(185, 27, 185, 469, kFolderLight);
    // The left page: the personnel sheet with the photo, the name strip and the grade tally.
    PaperSheet(p, 16, 32, 178, 462, 21, false);
    // The grade tally: a dark plate, as the cream print needs, with a groove under each row.
    p.Fill(20, 236, 174, 305, 250);
    p.Bevel(20, 236, 174, 305, kDeskDark, 242, 1);
    for (int y = 240; y < 300; y += 16) p.Line(24, y + 11, 170, y + 11, 247);
    p.Line(138, 239, 138, 302, 247);
    p.Fill(kPhotoX - 1, kPhotoY - 1, kPhotoX + kPhotoW, kPhotoY + kPhotoH, 217);
    PhotoCorners(p, kPhotoX - 1, kPhotoY - 1, kPhotoX + kPhotoW, kPhotoY + kPhotoH);
    PaperClip(p, 150, 36);
    // The typed name strip under the photo.
    p.Fill(kPhotoX - 2, 218, kPhotoX + kPhotoW + 1, 230, 224);
    p.Box(kPhotoX - 2, 218, kPhotoX + kPhotoW + 1, 230, kPaperLine);
    // A stamp and a signature on the sheet's foot.
    RubberStamp(p, 62, 384, 30, kStamp);
    for (int x = 104; x < 166; ++x) {
        const int y = 418 + int(std::lround(std::sin(x * 0.35) * 3 + std::sin(x * 0.11) * 4));
        p.Set(x, y, kInkBlue);
        p.Set(x, y + 1, kInkBlue);
    }
    p.Line(100, 428, 170, 428, kPaperLine);
    for (int k = 0; k < 5; ++k) p.Fill(22, 440 + 5 * k, 22 + 100 + int(Hash(k, 2, 5) % 40), 441 + 5 * k, 228);
    // The right page: the medal case and the tally sheet.
    PaperSheet(p, 190, 32, 620, 462, 31, false);
    Heading(p, 32);
    const int caseX0 = kMedalX - 4, caseY0 = kMedalY - 4;
    const int caseX1 = kMedalX + 5 * kMedalDX + kMedalW + 3, caseY1 = kMedalY + 2 * kMedalDY + kMedalH + 3;
    p.Fill(caseX0 - 2, caseY0 - 2, caseX1 + 2, caseY1 + 2, 245);
    p.Bevel(caseX0 - 2, caseY0 - 2, caseX1 + 2, caseY1 + 2, 242, 249, 2);
    Grain(p, caseX0 + 1, caseY0 + 1, caseX1 - 1, caseY1 - 1, 116, 117, 115, 41, 10);  // velvet
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 6; ++c) {
            const int x = kMedalX + c * kMedalDX + kMedalW / 2, y = kMedalY + r * kMedalDY + 2;
            // Each place: a pressed hollow in the velvet and the bar where a ribbon pins on.
            const int x0 = kMedalX + c * kMedalDX, y0 = kMedalY + r * kMedalDY;
            p.Fill(x0 + 2, y0 + 2, x0 + kMedalW - 3, y0 + kMedalH - 3, 115);
            p.Bevel(x0 + 2, y0 + 2, x0 + kMedalW - 3, y0 + kMedalH - 3, 113, 118, 1);
            p.Fill(x - 14, y + 1, x + 14, y + 3, 97);
            p.Line(x - 14, y + 1, x + 14, y + 1, 104);
        }
    Heading(p, 352);
    // Kills (crosshair) and losses (grave cross) rows, each with the eight categories.
    DrawIcon(p, Icon::Target, 198, kKillY + 9, 222, kKillY + 33, kStamp);
    p.Fill(208, kLossY + 8, 211, kLossY + 34, 222);
    p.Fill(200, kLossY + 15, 219, kLossY + 18, 222);
    for (int k = 0; k < 8; ++k) {
        CategoryBox(p, k, kCatX + k * kCatDX, kKillY);
        CategoryBox(p, k, kCatX + k * kCatDX, kLossY);
    }
    // The Done button sits on a sunken plate at the folder's corner.
    p.Fill(603, 415, 637, 449, kFolderDark);
    p.Bevel(603, 415, 637, 449, FACE_DARK, FACE_LIGHT, 1);
    return p;
}

// ---------------------------------------------------------------------------------------------------------
// Portraits: a head-and-shoulders photograph in the officer's service dress and cap.

struct Officer {
    uint8_t tunic, tunicLight, tunicDark;
    uint8_t cap, capBand, peak, badge;
    uint8_t collar;  // collar patches
    bool shirtAndTie;
    bool ribbonsOnChest;
    uint8_t shoulder;
};

Pic Portrait(const Officer& o, uint32_t seed) {
    const int w = kPhotoW, h = kPhotoH;
    Pic p(w, h, 214);
    // A studio backdrop, lighter behind the head.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A soft fall-off, dithered so that no rings show: light behind the head, darker to the edges.
            static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
            const double d = std::hypot(x - w * 0.5, y - h * 0.34) / (w * 0.8);
            const double v = 210 + d * 6 + (Hash(x, y, seed) % 5) * 0.06;
            int shade = int(v) + ((v - int(v)) * 16 > bayer[y & 3][x & 3] ? 1 : 0);
            if (shade > 218) shade = 218;
            p.Set(x, y, uint8_t(shade));
        }
    const int cx = w / 2;
    // Shoulders and tunic.
    p.Polygon({{0, h}, {0, 138}, {18, 118}, {50, 106}, {96, 106}, {128, 118}, {w, 138}, {w, h}}, o.tunic);
    p.Polygon({{0, 140}, {18, 120}, {50, 108}, {56, 108}, {26, 126}, {8, 148}, {0, 156}}, o.tunicLight);
    p.Polygon({{w, 140}, {128, 120}, {104, 110}, {122, 130}, {w, 160}}, o.tunicDark);
    // Shoulder boards.
    p.Polygon({{16, 120}, {44, 108}, {48, 113}, {20, 125}}, o.shoulder);
    p.Polygon({{130, 120}, {102, 108}, {98, 113}, {126, 125}}, o.shoulder);
    // Neck.
    p.Fill(cx - 12, 86, cx + 12, 110, 84);
    p.Fill(cx + 6, 86, cx + 12, 110, 86);
    // Collar and front.
    if (o.shirtAndTie) {
        p.Polygon({{cx - 26, 104}, {cx, 136}, {cx + 26, 104}, {cx + 16, 100}, {cx, 118}, {cx - 16, 100}}, o.tunicLight);
        p.Polygon({{cx - 14, 102}, {cx, 118}, {cx + 14, 102}, {cx, 108}}, 20);        // shirt
        p.Polygon({{cx - 3, 108}, {cx + 3, 108}, {cx + 5, 150}, {cx - 5, 150}}, 26);  // tie
        p.Polygon({{cx - 30, 104}, {cx - 4, 150}, {cx - 6, 171}, {cx - 40, 171}}, o.tunic);
        p.Polygon({{cx + 30, 104}, {cx + 4, 150}, {cx + 6, 171}, {cx + 40, 171}}, o.tunic);
        p.Line(cx - 30, 104, cx - 4, 150, o.tunicDark);
        p.Line(cx + 30, 104, cx + 4, 150, o.tunicDark);
        p.Polygon({{cx - 28, 108}, {cx - 20, 110}, {cx - 22, 118}}, o.collar);
        p.Polygon({{cx + 28, 108}, {cx + 20, 110}, {cx + 22, 118}}, o.collar);
    } else {
        // A standing collar closed at the throat, with a button placket.
        p.Fill(cx - 22, 100, cx + 22, 112, o.tunicLight);
        p.Box(cx - 22, 100, cx + 22, 112, o.tunicDark);
        p.Fill(cx - 20, 102, cx - 8, 110, o.collar);
        p.Fill(cx + 8, 102, cx + 20, 110, o.collar);
        p.Line(cx, 113, cx, 171, o.tunicDark);
        for (int y = 122; y < h; y += 14) p.Disc(cx + 3, y, 2, 104);
    }
    if (o.ribbonsOnChest) {
        const uint8_t bars[3] = {121, 199, 106};
        for (int k = 0; k < 3; ++k) p.Fill(cx + 14 + 7 * k, 140, cx + 19 + 7 * k, 143, bars[k]);
        p.Fill(cx + 14, 145, cx + 33, 148, 38);
    }
    // Head: ears, face with the light from the top left, eyes, brows, nose and mouth.
    p.Disc(cx - 27, 66, 6, 84);
    p.Disc(cx + 27, 66, 6, 86);
    for (int y = 36; y <= 98; ++y)
        for (int x = cx - 27; x <= cx + 27; ++x) {
            const double dx = (x - cx) / 27.0, dy = (y - 64) / 33.0;
            const double e = dx * dx + dy * dy * (dy > 0 ? 1.25 : 1.0);
            if (e > 1) continue;
            int shade = 82 + int((dx + 0.4) * 2.2 + (dy > 0.5 ? 1 : 0));
            if (shade < 81) shade = 81;
            if (shade > 86) shade = 86;
            p.Set(x, y, uint8_t(shade));
        }
    p.Fill(cx - 17, 60, cx - 6, 61, 90);  // brows
    p.Fill(cx + 6, 60, cx + 17, 61, 90);
    p.Fill(cx - 15, 65, cx - 8, 67, 1);  // eyes
    p.Fill(cx + 8, 65, cx + 15, 67, 1);
    p.Fill(cx - 12, 65, cx - 10, 67, INK);
    p.Fill(cx + 10, 65, cx + 12, 67, INK);
    p.Line(cx - 1, 66, cx - 3, 80, 86);  // nose
    p.Line(cx - 3, 80, cx + 3, 80, 87);
    p.Fill(cx - 9, 88, cx + 9, 88, 89);  // mouth
    p.Line(cx - 9, 89, cx + 9, 89, 85);
    p.Line(cx + 20, 70, cx + 14, 94, 86);  // the jaw's shadow side
    // Service cap: crown, band, peak, badge.
    p.Polygon({{cx - 42, 44}, {cx - 30, 22}, {cx, 16}, {cx + 30, 22}, {cx + 42, 44}}, o.cap);
    p.Line(cx - 30, 22, cx + 30, 22, o.peak == o.cap ? o.tunicDark : o.tunicLight);
    p.Fill(cx - 32, 40, cx + 32, 50, o.capBand);
    p.Line(cx - 32, 40, cx + 32, 40, o.tunicDark);
    p.Polygon({{cx - 32, 50}, {cx + 32, 50}, {cx + 24, 58}, {cx - 24, 58}}, o.peak);
    p.Line(cx - 24, 57, cx + 24, 57, INK);
    return p;
}

void CapBadgeStar(Pic& p, uint8_t c) { StarShape(p, kPhotoW / 2, 44, 7, 0.42, c); }

Pic UsaPortrait() {
    // Olive drab service coat with shirt and tie, the cap with the gold eagle badge.
    const Officer o{26, 24, 29, 27, 28, INK, GOLD, 100, true, true, 24};
    Pic p = Portrait(o, 1);
    const int cx = kPhotoW / 2;
    p.Fill(cx - 8, 28, cx + 8, 36, 102);  // eagle's wings
    p.Polygon({{cx - 11, 28}, {cx, 34}, {cx + 11, 28}, {cx, 40}}, 104);
    p.Disc(cx, 44, 3, 106);
    for (int k = 0; k < 2; ++k) p.Fill(20 + 12 * k, 113, 24 + 12 * k, 115, 227);  // a captain's bars
    return p;
}

Pic OtherPortrait() {
    // Field grey with a high-fronted cap, dark green collar with silver bars and an Iron Cross at the throat.
    const Officer o{181, 179, 184, 181, 52, INK, 209, 52, false, false, 209};
    Pic p = Portrait(o, 2);
    const int cx = kPhotoW / 2;
    p.Polygon({{cx - 42, 44}, {cx - 36, 10}, {cx, 4}, {cx + 36, 10}, {cx + 42, 44}}, 181);  // the saddle crown
    p.Line(cx - 36, 10, cx + 36, 10, 179);
    p.Fill(cx - 32, 40, cx + 32, 50, 52);
    p.Line(cx - 32, 39, cx + 32, 39, 209);
    p.Line(cx - 32, 51, cx + 32, 51, 209);
    p.Polygon({{cx - 32, 51}, {cx + 32, 51}, {cx + 24, 58}, {cx - 24, 58}}, INK);
    p.Ring(cx, 45, 3, 209);  // cockade
    p.Disc(cx, 45, 1, 121);
    for (int k = 0; k < 2; ++k) {
        p.Fill(cx - 19, 104 + 3 * k, cx - 9, 104 + 3 * k, 209);
        p.Fill(cx + 9, 104 + 3 * k, cx + 19, 104 + 3 * k, 209);
    }
    p.Fill(cx - 5, 114, cx + 5, 116, INK);  // a cross at the throat
    p.Fill(cx - 1, 110, cx + 1, 122, INK);
    p.Box(cx - 6, 113, cx + 6, 117, 209);
    return p;
}

Pic RussiaPortrait() {
    // Khaki-green tunic with a standing collar, red-banded cap with the red star, gold shoulder boards.
    const Officer o{178, 177, 182, 179, 121, INK, 121, 121, false, true, 104};
    Pic p = Portrait(o, 3);
    CapBadgeStar(p, 122);
    StarShape(p, kPhotoW / 2, 44, 4, 0.42, 106);
    for (int k = 0; k < 3; ++k) {
        p.Set(28 + 5 * k, 117 - 2 * k, 121);
        p.Set(116 - 5 * k, 117 - 2 * k, 121);
    }
    return p;
}

Pic UkPortrait() {
    // Khaki service dress with shirt and tie, a staff officer's red cap band and red gorget patches.
    const Officer o{20, 18, 23, 21, 121, 90, 106, 121, true, true, 21};
    Pic p = Portrait(o, 4);
    const int cx = kPhotoW / 2;
    p.Disc(cx, 44, 4, 106);  // the crowned badge
    p.Fill(cx - 3, 36, cx + 3, 39, 106);
    p.Set(cx - 3, 35, 106);
    p.Set(cx, 35, 106);
    p.Set(cx + 3, 35, 106);
    StarShape(p, 30, 116, 3, 0.45, 106);  // a pip on each shoulder
    StarShape(p, 116, 116, 3, 0.45, 106);
    return p;
}

// ---------------------------------------------------------------------------------------------------------
// Medals: a ribbon in the nation's colours, and a medal whose metal and form tell the grade: a bronze disc for
// a minor victory, a silver cross for a victory, a gold star on a wreath with a bar for a brilliant victory.

struct Ribbon {
    uint8_t stripes[5];
};

void DrawRibbon(Pic& p, const Ribbon& r, int cx, int y0, int y1, bool bar) {
    const int half = 13;
    for (int x = -half; x <= half; ++x) {
        const uint8_t c = r.stripes[std::min(4, (x + half) * 5 / (2 * half + 1))];
        p.Fill(cx + x, y0, cx + x, y1, c);
    }
    // The fold: a darker line where the ribbon bends into the suspension.
    p.Polygon({{cx - half, y1}, {cx + half, y1}, {cx, y1 + 8}}, r.stripes[2]);
    p.Line(cx - half, y1, cx, y1 + 8, INK);
    p.Line(cx + half, y1, cx, y1 + 8, INK);
    p.Box(cx - half - 1, y0, cx + half + 1, y1, INK);
    if (bar) {  // the clasp of the highest grade
        p.Fill(cx - half - 3, y0 + 16, cx + half + 3, y0 + 21, 104);
        p.Line(cx - half - 3, y0 + 16, cx + half + 3, y0 + 16, 108);
        p.Box(cx - half - 3, y0 + 16, cx + half + 3, y0 + 21, 97);
    }
}

Pic Medal(const Ribbon& r, int grade, int nation) {
    Pic m(kMedalW, kMedalH);
    const int cx = kMedalW / 2;
    DrawRibbon(m, r, cx, 0, 36, grade == 2);
    m.Fill(cx - 2, 42, cx + 2, 48, grade == 0 ? 88 : (grade == 1 ? 212 : 104));  // suspension ring
    m.Ring(cx, 46, 3, INK);
    const int my = 70;
    if (grade == 0) {
        // Bronze: a plain disc with a raised rim and a small star.
        m.Disc(cx + 1, my + 1, 20, 93);
        m.Disc(cx, my, 20, 88);
        m.Ring(cx, my, 20, 92);
        m.Ring(cx, my, 17, 85);
        StarShape(m, cx, my, 9, 0.45, nation == 2 ? 116 : 86);
        m.Set(cx - 6, my - 12, 83);
    } else if (grade == 1) {
        // Silver: a cross pattée.
        const uint8_t face = 210, dark = 217, light = 1;
        auto arm = [&](int dx, int dy) {
            const int px = -dy, py = dx;
            m.Polygon({{cx + dx * 4 + px * 4, my + dy * 4 + py * 4},
                       {cx + dx * 21 + px * 10, my + dy * 21 + py * 10},
                       {cx + dx * 21 - px * 10, my + dy * 21 - py * 10},
                       {cx + dx * 4 - px * 4, my + dy * 4 - py * 4}},
                      face);
        };
        m.Disc(cx + 1, my + 1, 8, dark);
        arm(1, 0), arm(-1, 0), arm(0, 1), arm(0, -1);
        m.Disc(cx, my, 8, dark);
        m.Disc(cx, my, 6, nation == 2 ? 121 : (nation == 1 ? 199 : 212));
        m.Line(cx - 20, my - 9, cx - 20, my + 9, light);
        m.Line(cx - 9, my - 20, cx + 9, my - 20, light);
        m.Line(cx + 21, my - 10, cx + 21, my + 10, dark);
        m.Line(cx - 10, my + 21, cx + 10, my + 21, dark);
    } else {
        // Gold: a laurel wreath and a large star with a red enamel centre.
        for (int k = 0; k < 14; ++k) {
            const double a = M_PI * (0.15 + 0.7 * k / 13.0);
            for (int side = -1; side <= 1; side += 2) {
                const int lx = cx + side * int(std::lround(std::cos(a) * 22)),
                          ly = my + int(std::lround(std::sin(a) * 22)) - 4;
                m.Disc(lx, ly, 3, 44);
                m.Set(lx - 1, ly - 1, 36);
            }
        }
        StarShape(m, cx + 1, my + 1, 24, 0.48, 97);
        StarShape(m, cx, my, 24, 0.48, 104);
        StarShape(m, cx, my, 19, 0.48, 108);
        m.Disc(cx, my, 7, 104);
        m.Disc(cx, my, 6, nation == 1 ? 199 : 121);
        StarShape(m, cx, my, 4, 0.45, 110);
        m.Set(cx - 8, my - 10, 111);
    }
    return m;
}
}  // namespace
}  // namespace kit

std::vector<uint8_t> BuildDossierSheet() {
    using namespace kit;
    std::vector<std::vector<uint8_t>> frames(18);
    frames[0] = Background().Frame();
    frames[1] = UsaPortrait().Frame();
    frames[2] = OtherPortrait().Frame();
    frames[3] = RussiaPortrait().Frame();
    frames[4] = UkPortrait().Frame();
    // In sheet order: United Kingdom, USA, Russia, any other nation.
    const Ribbon ribbons[4] = {{{206, 1, 121, 1, 206}},      // navy, white, red
                               {{1, 121, 199, 121, 1}},      // white, red, blue
                               {{121, 106, 121, 106, 121}},  // red and gold
                               {{INK, 1, 121, 1, INK}}};     // black, white, red
    for (int nation = 0; nation < 4; ++nation)
        for (int grade = 0; grade < 3; ++grade)
            frames[size_t(5 + nation * 3 + grade)] = Medal(ribbons[nation], grade, nation).Frame();
    Pic unused(4, 4, FACE_DARK);
    frames[17] = unused.Frame();
    return BuildShapeFile(frames);
}
