// "startscr.shp" and "hotkey.shp": the title picture of each language with the start screen's button looks, and
// the keyboard chart.
//
// startscr.shp: frames 0, 1, 2 are the English, German and French pictures; the buttons 137..146 take frames
// 2..11 (normal and disabled) and 12..21 (pressed). Frame 2 would be both the French picture and the new-battle
// button, so the new-battle button's normal look lives in frame 22 (the button table sends shape 137 there) and
// frame 2 stays the French picture.
//
// The scene is painted in full colour and brought to the palette with an ordered dither; the bar, the wells and
// the buttons are drawn straight in palette colours so that they match the rest of the game.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Build.h"
#include "ShapeKit.h"
#include "shell/Palette.h"
#include "shell/Shape.h"

#ifdef VK_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#endif

#include "platform/Banned.h"

namespace kit {
namespace {
constexpr int kW = 640, kH = 480;
constexpr int kBarTop = 420;  // the steel bar under the scene
constexpr int kButtonTop = 431, kButtonBottom = 454;
// The start buttons' columns, left and right edges (inclusive), as the screen's table places them.
constexpr int kButtonX[10][2] = {{291, 315}, {323, 347}, {355, 379}, {387, 411}, {419, 443},
                                 {451, 474}, {483, 506}, {515, 539}, {547, 571}, {579, 602}};

struct Rgb {
    double r, g, b;
};
Rgb Mix(Rgb a, Rgb b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Full-colour canvas brought to the palette with a 4 x 4 Bayer dither.
struct Canvas {
    std::vector<Rgb> px = std::vector<Rgb>(size_t(kW) * kH, Rgb{0, 0, 0});
    Rgb& At(int x, int y) { return px[size_t(y) * kW + x]; }
    void Put(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < kW && y < kH) At(x, y) = c;
    }
    void Blend(int x, int y, Rgb c, double a) {
        if (x >= 0 && y >= 0 && x < kW && y < kH) At(x, y) = Mix(At(x, y), c, a);
    }
};

struct Quantiser {
    DdPaletteEntry pal[256];
    std::vector<int16_t> cache = std::vector<int16_t>(32 * 32 * 32, -1);
    Quantiser() { BuildDesignedPalette(pal); }
    uint8_t Nearest(int r, int g, int b) {
        r = std::clamp(r, 0, 255), g = std::clamp(g, 0, 255), b = std::clamp(b, 0, 255);
        int16_t& slot = cache[size_t((r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3))];
        if (slot >= 0) return uint8_t(slot);
        const int qr = (r & ~7) + 4, qg = (g & ~7) + 4, qb = (b & ~7) + 4;
        int best = 0, bestD = 1 << 30;
        for (int i = 0; i < 252; ++i) {
            const int dr = pal[i].red - qr, dg = pal[i].green - qg, db = pal[i].blue - qb;
            const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < bestD) bestD = d, best = i;
        }
        slot = int16_t(best);
        return uint8_t(best);
    }
    Pic Render(Canvas& c) {
        static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
        Pic p(kW, kH, BLACK);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const double d = (bayer[y & 3][x & 3] - 7.5) * 2.2;
                const Rgb v = c.At(x, y);
                p.Set(x, y, Nearest(int(v.r + d), int(v.g + d), int(v.b + d)));
            }
        return p;
    }
};

double Ridge(double x, double base, double a1, double f1, double a2, double f2, double phase) {
    return base + a1 * std::sin(x / f1 + phase) + a2 * std::sin(x / f2 + phase * 2.3) + 2.0 * std::sin(x / 7.0);
}

void FillPolygon(Canvas& c, const std::vector<std::pair<double, double>>& pts, Rgb colour) {
    double top = 1e9, bottom = -1e9;
    for (auto [x, y] : pts) top = std::min(top, y), bottom = std::max(bottom, y);
    for (int y = int(std::floor(top)); y <= int(std::ceil(bottom)); ++y) {
        std::vector<double> xs;
        const double sy = y + 0.5;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto [x0, y0] = pts[i];
            auto [x1, y1] = pts[(i + 1) % pts.size()];
            if ((y0 <= sy && y1 > sy) || (y1 <= sy && y0 > sy)) xs.push_back(x0 + (sy - y0) * (x1 - x0) / (y1 - y0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::lround(xs[i])); x < int(std::lround(xs[i + 1])); ++x) c.Put(x, y, colour);
    }
}
void FillDisc(Canvas& c, double cx, double cy, double r, Rgb colour) {
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) c.Put(x, y, colour);
}

// A tank in profile facing `dir` (1 right, -1 left), standing with its tracks' foot at (x, y).
void TankSilhouette(Canvas& c, double x, double y, double s, int dir, Rgb ink) {
    auto P = [&](double dx, double dy) { return std::pair<double, double>{x + dir * dx * s, y - dy * s}; };
    FillPolygon(c, {P(-26, 0), P(24, 0), P(30, 7), P(27, 11), P(-28, 11), P(-31, 6)}, ink);  // tracks
    FillPolygon(c, {P(-29, 11), P(29, 11), P(26, 17), P(-27, 17)}, ink);                     // hull
    FillPolygon(c, {P(-12, 17), P(10, 17), P(8, 25), P(-9, 26), P(-14, 22)}, ink);           // turret
    FillPolygon(c, {P(8, 20), P(44, 21), P(44, 23), P(8, 23.5)}, ink);                       // gun
    FillPolygon(c, {P(-4, 26), P(2, 26), P(2, 29), P(-4, 29)}, ink);                         // hatch and commander
    FillDisc(c, x + dir * -1 * s, y - 31 * s, 2.2 * s, ink);
    FillPolygon(c, {P(-20, 17), P(-19, 17), P(-24, 33), P(-25, 33)}, ink);  // aerial
}

// A soldier walking with a rifle on the shoulder; `phase` swings the legs.
void SoldierSilhouette(Canvas& c, double x, double y, double s, int dir, double phase, Rgb ink) {
    auto P = [&](double dx, double dy) { return std::pair<double, double>{x + dir * dx * s, y - dy * s}; };
    const double swing = 3.5 * std::sin(phase);
    FillPolygon(c, {P(-1.5, 9), P(1.5, 9), P(1.5 + swing, 0), P(-0.5 + swing, 0)}, ink);
    FillPolygon(c, {P(-1.5, 9), P(1.5, 9), P(0.5 - swing, 0), P(-1.5 - swing, 0)}, ink);
    FillPolygon(c, {P(-2.5, 9), P(2.5, 9), P(2.5, 18), P(-2.8, 18)}, ink);  // body
    FillPolygon(c, {P(-3.5, 17), P(-2.5, 8), P(-1, 8), P(-2, 17)}, ink);    // pack
    FillDisc(c, x, y - 20 * s, 2.1 * s, ink);
    FillPolygon(c, {P(-3.4, 20.3), P(3.4, 20.3), P(2.4, 22.8), P(-2.4, 22.8)}, ink);  // helmet
    FillPolygon(c, {P(2, 10), P(2.9, 10.6), P(-6.2, 23.5), P(-7, 22.9)}, ink);        // rifle
}

// The sky, sun, clouds, hills, the column on the ridge and the map table in the foreground.
Canvas DrawScene() {
    Canvas c;
    const Rgb zenith{10, 14, 44}, high{46, 34, 86}, mid{150, 66, 74}, low{236, 128, 58}, horizon{252, 196, 104};
    const double sunX = 470, sunY = 318;
    for (int y = 0; y < kBarTop; ++y)
        for (int x = 0; x < kW; ++x) {
            const double t = y / 330.0;
            Rgb v = t < 0.35  ? Mix(zenith, high, t / 0.35)
                    : t < 0.7 ? Mix(high, mid, (t - 0.35) / 0.35)
                    : t < 0.9 ? Mix(mid, low, (t - 0.7) / 0.2)
                              : Mix(low, horizon, (t - 0.9) / 0.1);
            const double d = std::hypot(x - sunX, (y - sunY) * 1.6);
            const double glow = std::exp(-d / 120.0) * 0.55;
            v = Mix(v, Rgb{255, 214, 130}, glow);
            c.Put(x, y, v);
        }
    // Long cloud streaks, dark above, lit from below by the low sun.
    struct Streak {
        double y, x0, x1, thick;
    };
    const Streak streaks[] = {{214, -20, 300, 6}, {232, 150, 560, 5}, {252, 380, 700, 4}, {196, 420, 660, 5},
                              {270, -30, 200, 3}, {178, 40, 260, 4},  {284, 520, 660, 3}};
    for (const Streak& s : streaks)
        for (int x = int(s.x0); x <= int(s.x1); ++x) {
            const double u = (x - s.x0) / (s.x1 - s.x0);
            const double th = s.thick * std::sin(u * M_PI) * (0.8 + 0.2 * std::sin(x / 9.0));
            for (int dy = int(-th); dy <= int(th); ++dy) {
                const double lit = (dy + th) / (2 * th + 1);
                const Rgb cloud = Mix(Rgb{70, 36, 70}, Rgb{250, 150, 90}, lit * lit);
                c.Blend(x, int(s.y + dy + 4 * std::sin(x / 60.0)), cloud, 0.85);
            }
        }
    // The sun sitting on the far hills.
    for (int y = int(sunY - 40); y <= int(sunY + 40); ++y)
        for (int x = int(sunX - 40); x <= int(sunX + 40); ++x) {
            const double d = std::hypot(x - sunX, y - sunY);
            if (d <= 30) c.Put(x, y, Mix(Rgb{255, 250, 200}, Rgb{255, 190, 100}, d / 30.0));
        }
    for (int i = 0; i < 3; ++i) {  // thin bands across the sun
        const int y = int(sunY) - 4 + i * 9;
        for (int x = int(sunX - 32); x <= int(sunX + 32); ++x) c.Blend(x, y, Rgb{200, 90, 70}, 0.6);
    }
    // Three ranges of hills, each darker and nearer.
    for (int x = 0; x < kW; ++x) {
        const double far = Ridge(x, 318, 9, 80, 5, 23, 0.4);
        const double middle = Ridge(x, 336, 12, 110, 4, 31, 1.7);
        for (int y = int(far); y < kBarTop; ++y) c.Put(x, y, Mix(Rgb{118, 60, 82}, Rgb{90, 46, 70}, (y - far) / 40));
        for (int y = int(middle); y < kBarTop; ++y) c.Put(x, y, Rgb{58, 30, 52});
    }
    const Rgb ink{14, 8, 16};
    auto nearRidge = [](double x) { return Ridge(x, 364, 16, 150, 5, 37, 2.9); };
    for (int x = 0; x < kW; ++x)
        for (int y = int(nearRidge(x)); y < kBarTop; ++y) c.Put(x, y, ink);
    // The column on the ridge, moving right towards the sun.
    const double tanks[] = {64, 196, 560};
    for (double tx : tanks) TankSilhouette(c, tx, nearRidge(tx) + 2, 1.05, 1, ink);
    const double men[] = {112, 124, 137, 150, 252, 265, 279, 292, 306, 318, 470, 484, 497};
    int n = 0;
    for (double mx : men) SoldierSilhouette(c, mx, nearRidge(mx) + 1, 1.0, 1, 1.3 * n++, ink);
    // A field gun being towed at the column's rear.
    {
        const double gx = 380, gy = nearRidge(380) + 1;
        FillDisc(c, gx, gy - 5, 5.5, ink);
        FillPolygon(c, {{gx - 22, gy - 2}, {gx - 2, gy - 8}, {gx - 1, gy - 5}, {gx - 21, gy + 1}}, ink);
        FillPolygon(c, {{gx - 3, gy - 14}, {gx + 5, gy - 14}, {gx + 5, gy - 5}, {gx - 3, gy - 5}}, ink);
        FillPolygon(c, {{gx + 2, gy - 11}, {gx + 30, gy - 19}, {gx + 30, gy - 17}, {gx + 3, gy - 8}}, ink);
    }
    // The map table: a hex grid laid over the foreground, glowing faintly with the dusk light.
    const double hexW = 30, hexH = 25;
    for (int y = 372; y < kBarTop; ++y)
        for (int x = 0; x < kW; ++x) {
            if (y < nearRidge(x) + 10) continue;
            // Flat-topped hexes, columns 22.5 apart, odd columns half a row down.
            const double col = x / (hexW * 0.75);
            const int ci = int(std::floor(col));
            double best = 1e9, second = 1e9;
            for (int k = ci - 1; k <= ci + 2; ++k) {
                const double cx = k * hexW * 0.75 + 8;
                const double off = (k & 1) ? hexH / 2 : 0;
                const int ri = int(std::floor((y - off) / hexH));
                for (int r = ri - 1; r <= ri + 1; ++r) {
                    const double cy = r * hexH + off + hexH / 2 + 2;
                    const double dx = std::fabs(x - cx) / (hexW / 2), dy = std::fabs(y - cy) / (hexH / 2);
                    const double e = std::max(dy, dx + 0.5 * dy);
                    if (e < best) {
                        second = best;
                        best = e;
                    } else if (e < second) {
                        second = e;
                    }
                }
            }
            if (second - best < 0.07) {
                const double fade = std::clamp((y - 372) / 40.0, 0.0, 1.0);
                c.Blend(x, y, Rgb{150, 76, 52}, 0.28 + 0.3 * fade);
            }
        }
    return c;
}

#ifdef VK_HAVE_FREETYPE
// Coverage of a line of text at a pixel size, `w` x `h`, with its left edge at 0 and baseline at `base`.
struct Coverage {
    int w = 0, h = 0;
    std::vector<uint8_t> a;
};
Coverage RenderLine(const char* path, const std::string& text, int size, int spacing) {
    Coverage out;
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return out;
    FT_Face face;
    if (FT_New_Face(lib, path, 0, &face)) {
        FT_Done_FreeType(lib);
        return out;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    const int ascent = int(face->size->metrics.ascender >> 6), descent = int(-face->size->metrics.descender >> 6);
    out.h = ascent + descent + 2;
    int width = 0;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT)) continue;
        width += int(face->glyph->advance.x >> 6) + spacing;
    }
    out.w = width + 4;
    out.a.assign(size_t(out.w) * out.h, 0);
    int pen = 1;
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned k = 0; k < g->bitmap.width; ++k) {
                const int x = pen + g->bitmap_left + int(k), y = ascent - g->bitmap_top + int(r);
                if (x < 0 || y < 0 || x >= out.w || y >= out.h) continue;
                uint8_t& cell = out.a[size_t(y) * out.w + x];
                cell = std::max(cell, g->bitmap.buffer[r * g->bitmap.pitch + k]);
            }
        pen += int(g->advance.x >> 6) + spacing;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return out;
}
#endif

const char kSerifBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf";
const char kSerif[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed.ttf";

// Gilt lettering: a soft dark halo, a drop shadow, a dark rim and a gold face shaded from pale at the top to
// deep at the foot, with a bright line where the light catches the upper edges.
void GiltText(Canvas& c, const std::string& text, const char* face, int size, int spacing, int cx, int top) {
#ifdef VK_HAVE_FREETYPE
    const Coverage cov = RenderLine(face, text, size, spacing);
    if (cov.w == 0) return;
    const int x0 = cx - cov.w / 2;
    auto A = [&](int x, int y) -> double {
        if (x < 0 || y < 0 || x >= cov.w || y >= cov.h) return 0;
        return cov.a[size_t(y) * cov.w + x] / 255.0;
    };
    const int pad = 6;
    std::vector<double> rim(size_t(cov.w + 2 * pad) * (cov.h + 2 * pad), 0);
    for (int y = -pad; y < cov.h + pad; ++y)
        for (int x = -pad; x < cov.w + pad; ++x) {
            double m = 0, halo = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) m = std::max(m, A(x + dx, y + dy));
            for (int dy = -5; dy <= 5; dy += 1)
                for (int dx = -5; dx <= 5; dx += 1) halo += A(x + dx, y + dy);
            rim[size_t(y + pad) * (cov.w + 2 * pad) + x + pad] = m;
            c.Blend(x0 + x, top + y, Rgb{8, 4, 12}, std::min(0.55, halo / 60.0));
        }
    for (int y = -pad; y < cov.h + pad; ++y)
        for (int x = -pad; x < cov.w + pad; ++x) {
            const double shadow = A(x - 4, y - 4);
            if (shadow > 0) c.Blend(x0 + x, top + y, Rgb{10, 6, 14}, shadow * 0.8);
        }
    for (int y = -pad; y < cov.h + pad; ++y)
        for (int x = -pad; x < cov.w + pad; ++x) {
            const double m = rim[size_t(y + pad) * (cov.w + 2 * pad) + x + pad];
            if (m > 0) c.Blend(x0 + x, top + y, Rgb{40, 20, 6}, m);
        }
    for (int y = 0; y < cov.h; ++y)
        for (int x = 0; x < cov.w; ++x) {
            const double a = A(x, y);
            if (a <= 0) continue;
            const double t = double(y) / cov.h;
            Rgb gold = t < 0.45 ? Mix(Rgb{255, 246, 196}, Rgb{240, 196, 84}, t / 0.45)
                                : Mix(Rgb{214, 150, 40}, Rgb{132, 78, 16}, (t - 0.45) / 0.55);
            if (A(x - 1, y - 1) < 0.3 && A(x, y - 2) < 0.5) gold = Mix(gold, Rgb{255, 255, 236}, 0.7);
            if (A(x + 1, y + 1) < 0.3) gold = Mix(gold, Rgb{100, 56, 10}, 0.5);
            c.Blend(x0 + x, top + y, gold, a);
        }
#else
    (void)c, (void)text, (void)face, (void)size, (void)spacing, (void)cx, (void)top;
#endif
}

void PlainText(Canvas& c, const std::string& text, const char* face, int size, int spacing, int cx, int top, Rgb ink) {
#ifdef VK_HAVE_FREETYPE
    const Coverage cov = RenderLine(face, text, size, spacing);
    const int x0 = cx - cov.w / 2;
    for (int y = 0; y < cov.h; ++y)
        for (int x = 0; x < cov.w; ++x) {
            const double a = cov.a[size_t(y) * cov.w + x] / 255.0;
            if (a > 0) c.Blend(x0 + x + 1, top + y + 1, Rgb{10, 6, 14}, a * 0.8);
        }
    for (int y = 0; y < cov.h; ++y)
        for (int x = 0; x < cov.w; ++x) {
            const double a = cov.a[size_t(y) * cov.w + x] / 255.0;
            if (a > 0) c.Blend(x0 + x, top + y, ink, a);
        }
#else
    (void)c, (void)text, (void)face, (void)size, (void)spacing, (void)cx, (void)top, (void)ink;
#endif
}

int TitleWidth(const std::string& text, const char* face, int size, int spacing) {
#ifdef VK_HAVE_FREETYPE
    return RenderLine(face, text, size, spacing).w;
#else
    (void)face, (void)size, (void)spacing;
    return int(text.size()) * 8;
#endif
}

// A thin gilt rule with a lozenge at its inner end, either side of the subtitle.
void Rule(Canvas& c, int x0, int x1, int y, int tip) {
    for (int x = x0; x <= x1; ++x) {
        c.Blend(x, y, Rgb{240, 200, 110}, 0.9);
        c.Blend(x, y + 1, Rgb{60, 30, 10}, 0.7);
    }
    FillPolygon(c,
                {{double(tip) - 5, double(y)}, {double(tip), y - 4.0}, {tip + 5.0, double(y)}, {double(tip), y + 4.0}},
                Rgb{250, 214, 120});
}

// The steel bar under the scene with a sunken well holding the ten buttons.
void DrawBar(Pic& p) {
    p.Fill(0, kBarTop, kW - 1, kH - 1, FACE);
    for (int y = kBarTop + 2; y < kH - 2; y += 3) p.Fill(3, y, kW - 4, y, 212);  // brushed grain
    p.Fill(0, kBarTop, kW - 1, kBarTop, 232);
    p.Fill(0, kBarTop + 1, kW - 1, kBarTop + 1, 236);
    p.Bevel(0, kBarTop + 2, kW - 1, kH - 1, FACE_LIGHT, FACE_DARK, 2);
    Well(p, kButtonX[0][0] - 6, kButtonTop - 5, kButtonX[9][1] + 6, kButtonBottom + 5, FACE_DEEP);
    // Rivets at the bar's ends and a gilt plate on the left under the name.
    for (int x : {10, 629})
        for (int y : {kBarTop + 10, kH - 11}) {
            p.Disc(x, y, 2, FACE_DARK);
            p.Set(x - 1, y - 1, FACE_LIGHT);
        }
    Well(p, 26, kButtonTop - 5, 262, kButtonBottom + 5, 221);
    for (int k = 0; k < 9; ++k) {  // a strip of small hexes, the map motif
        const int cx = 44 + k * 26, cy = (kButtonTop + kButtonBottom) / 2 + ((k & 1) ? 3 : -3);
        const int r = 9;
        std::vector<std::pair<int, int>> hex;
        for (int i = 0; i < 6; ++i)
            hex.push_back({cx + int(std::lround(r * std::cos(i * M_PI / 3))),
                           cy + int(std::lround(r * 0.84 * std::sin(i * M_PI / 3)))});
        p.Polygon(hex, k == 4 ? 104 : (k & 1) ? 222 : 219);
        for (int i = 0; i < 6; ++i)
            p.Line(hex[i].first, hex[i].second, hex[(i + 1) % 6].first, hex[(i + 1) % 6].second, 230);
    }
}

// An envelope, for the e-mail game.
void Envelope(Pic& p, int x0, int y0, int x1, int y1, uint8_t c, uint8_t back) {
    p.Fill(x0, y0, x1, y1, c);
    p.Box(x0, y0, x1, y1, INK);
    const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2 + 1;
    p.Line(x0, y0, cx, cy, back);
    p.Line(x1, y0, cx, cy, back);
}

// A laurel wreath round a star, for the hall of fame.
void Laurel(Pic& p, int cx, int cy, uint8_t c) {
    for (int side : {-1, 1})
        for (int i = 0; i < 5; ++i) {
            const double a = M_PI / 2 + side * (0.5 + i * 0.42);
            const int x = cx + int(std::lround(7 * std::cos(a))), y = cy + int(std::lround(7 * std::sin(a)));
            p.Fill(x - 1, y, x, y + 1, c);
        }
    DrawIcon(p, Icon::Star, cx - 4, cy - 5, cx + 4, cy + 3, c);
}

// Crossed sabres, for a new battle.
void Sabres(Pic& p, int x0, int y0, int x1, int y1, uint8_t c) {
    for (int t = 0; t < 2; ++t) {
        p.Line(x0 + t, y0, x1 - 2 + t, y1 - 2, c);
        p.Line(x1 - t, y0, x0 + 2 - t, y1 - 2, c);
    }
    p.Fill(x0, y1 - 3, x0 + 4, y1 - 2, c);
    p.Fill(x1 - 4, y1 - 3, x1, y1 - 2, c);
}

Pic StartButton(int index, Look look) {
    const int w = kButtonX[index][1] - kButtonX[index][0] + 1, h = kButtonBottom - kButtonTop + 1;
    static const Icon icons[10] = {Icon::None, Icon::Map,    Icon::Chat, Icon::None, Icon::None,
                                   Icon::Grid, Icon::Folder, Icon::Play, Icon::Info, Icon::Door};
    Pic p = Button(w, h, look, icons[index]);
    const int d = look == Look::Pressed ? 1 : 0;
    const uint8_t ink = look == Look::Pressed ? YELLOW : look == Look::Disabled ? DIM : CREAM;
    const uint8_t face = look == Look::Pressed ? FACE_PRESSED : look == Look::Disabled ? FACE_OFF : FACE;
    if (index == 0) Sabres(p, 6 + d, 6 + d, w - 7 + d, h - 6 + d, ink);
    if (index == 3) Envelope(p, 5 + d, 7 + d, w - 6 + d, h - 8 + d, ink, face);
    if (index == 4) Laurel(p, w / 2 + d, h / 2 + d, ink);
    return p;
}

struct Language {
    const char* subtitle;
};
const Language kLanguages[3] = {
    {"WAR IN EUROPE  1939 - 1945"}, {"KRIEG IN EUROPA  1939 - 1945"}, {"LA GUERRE EN EUROPE  1939 - 1945"}};

Pic DrawTitlePicture(const Canvas& scene, int lang, Quantiser& q) {
    Canvas c = scene;
    GiltText(c, "VORNAK", kSerifBold, 96, 4, kW / 2, 26);
    GiltText(c, "CAMPAIGNS", kSerifBold, 50, 6, kW / 2, 132);
    PlainText(c, kLanguages[lang].subtitle, kSerif, 17, 2, kW / 2, 200, Rgb{250, 226, 170});
    const int half = TitleWidth(kLanguages[lang].subtitle, kSerif, 17, 2) / 2;
    Rule(c, kW / 2 - half - 100, kW / 2 - half - 14, 211, kW / 2 - half - 14);
    Rule(c, kW / 2 + half + 14, kW / 2 + half + 100, 211, kW / 2 + half + 14);
    Pic p = q.Render(c);
    DrawBar(p);
    return p;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The keyboard chart. The rows here are the text boxes 252..294 of the help screen.
namespace {
constexpr int kRowTop = 62, kRowStep = 30, kCapH = 19;
constexpr int kLeftKey = 40, kLeftLabel = 138, kRightKey = 334, kRightLabel = 432, kKeyW = 90, kLabelW = 168;
constexpr int kHeadingRow = 6;

void KeyCap(Pic& p, int x0, int y0, int x1, int y1) {
    p.Fill(x0 + 2, y1 + 1, x1 + 2, y1 + 2, FACE_DEEP);
    p.Fill(x0, y0, x1, y1, FACE_DARK);
    p.Box(x0, y0, x1, y1, INK);
    p.Bevel(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 214, FACE_DEEP, 1);
    p.Fill(x0 + 3, y1 - 2, x1 - 3, y1 - 2, 223);
}
}  // namespace

Pic DrawHotkeyChart() {
    Pic p = Panel(kW, kH);
    p.Bevel(3, 3, 636, 476, FACE_LIGHT, FACE_DARK, 1);
    // The head: a strip of keys as the chart's emblem, between two gilt rules.
    Well(p, 8, 6, 631, 44, FACE_DEEP);
    const char* keys = "QWERTZUIOP";
    for (int i = 0; i < 10; ++i) {
        const int x = 200 + i * 24;
        KeyCap(p, x, 14, x + 19, 34);
        const std::string k(1, keys[i]);
        p.Text(x + 7, 20, k, CREAM);
    }
    for (int x0 : {24, 454}) {
        p.Fill(x0, 24, x0 + 160, 24, 232);
        p.Fill(x0, 25, x0 + 160, 25, 236);
    }
    // Two columns of rows: a key cap and a label well per row.
    auto Row = [&](int keyX, int labelX, int row) {
        const int top = kRowTop + row * kRowStep;
        KeyCap(p, keyX, top, keyX + kKeyW - 1, top + kCapH);
        Well(p, labelX, top + 1, labelX + kLabelW - 1, top + kCapH - 1, 221);
    };
    Well(p, 26, 52, 318, 400, 219);
    Well(p, 322, 52, 614, 400, 219);
    for (int row = 0; row < 10; ++row) Row(kLeftKey, kLeftLabel, row);
    for (int row = 0; row < 11; ++row) {
        if (row == kHeadingRow) {
            const int top = kRowTop + row * kRowStep;
            Well(p, kRightKey, top + 1, kRightLabel + kLabelW - 1, top + kCapH - 1, FACE_DEEP);
            p.Fill(kRightKey + 4, top + kCapH - 4, kRightLabel + kLabelW - 5, top + kCapH - 4, 232);
            continue;
        }
        Row(kRightKey, kRightLabel, row);
    }
    // The foot, where the way back is printed, and the well the Done button sits in.
    Well(p, 26, 408, 550, 432, FACE_DEEP);
    Well(p, 564, 402, 600, 438, FACE_DEEP);
    return p;
}

}  // namespace kit

std::vector<uint8_t> BuildStartScreenSheet() {
    using namespace kit;
    Quantiser q;
    const Canvas scene = DrawScene();
    std::vector<std::vector<uint8_t>> frames(23);
    for (int lang = 0; lang < 3; ++lang) frames[size_t(lang)] = DrawTitlePicture(scene, lang, q).Frame();
    for (int i = 1; i < 10; ++i) frames[size_t(2 + i)] = StartButton(i, Look::Normal).Frame();
    for (int i = 0; i < 10; ++i) frames[size_t(12 + i)] = StartButton(i, Look::Pressed).Frame();
    frames[22] = StartButton(0, Look::Normal).Frame();
    return BuildShapeFile(frames);
}

std::vector<uint8_t> BuildHotkeySheet() { return BuildShapeFile({kit::DrawHotkeyChart().Frame()}); }
