// The picture kit's primitives and national flags.
#include "ShapeKit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "FontGen.h"
#include "shell/Raster.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

namespace kit {

// Pictures here are arrays of palette indices, one byte per pixel, stored row by row in px and
// addressed as y * w + x. Apart from glyphs, which go through a raster pane laid over the same
// bytes, drawing ends in Set or Fill; both clip to the picture, so shapes may hang over its edges.
// Later drawing overwrites earlier drawing, so call order decides what lies on top: backgrounds
// first, then edges, then details. Icons, buttons, flags and whole screens are built from these
// primitives, and Frame turns the finished pixels into an encoded shape block.
Pic::Pic(int width, int height, uint8_t fill) : w(width), h(height), px(size_t(width) * height, fill) {}

void Pic::Set(int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
}

// A point outside the picture reads as CLEAR, the same value a transparent pixel holds, so a
// caller can't tell the two apart from the result.
uint8_t Pic::Get(int x, int y) const {
    return (x >= 0 && y >= 0 && x < w && y < h) ? px[size_t(y) * w + x] : uint8_t(CLEAR);
}

// Both corners are inclusive. After clamping, a rectangle that is reversed or wholly outside has
// its end before its start and paints nothing; the stripe code relies on this when a band works
// out to zero rows.
void Pic::Fill(int x0, int y0, int x1, int y1, uint8_t c) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w - 1), y1 = std::min(y1, h - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) px[size_t(y) * w + x] = c;
}

// The corners must be in order, because each side is a Fill and a reversed one draws nothing. The
// interior keeps its pixels.
void Pic::Box(int x0, int y0, int x1, int y1, uint8_t c) {
    Fill(x0, y0, x1, y0, c);
    Fill(x0, y1, x1, y1, c);
    Fill(x0, y0, x0, y1, c);
    Fill(x1, y0, x1, y1, c);
}

// Draws width nested frames, each one pixel further in. The dark sides come after the light ones,
// so they own the shared bottom-left and top-right corners. Swapping light and dark makes the same
// area look sunken, which Well and a pressed Button do.
void Pic::Bevel(int x0, int y0, int x1, int y1, uint8_t light, uint8_t dark, int width) {
    for (int i = 0; i < width; ++i) {
        Fill(x0 + i, y0 + i, x1 - i, y0 + i, light);
        Fill(x0 + i, y0 + i, x0 + i, y1 - i, light);
        Fill(x0 + i, y1 - i, x1 - i, y1 - i, dark);
        Fill(x1 - i, y0 + i, x1 - i, y1 - i, dark);
    }
}

void Pic::Line(int x0, int y0, int x1, int y1, uint8_t c) {
    // Counting steps along the longer axis leaves no gaps and reaches both ends. From (0,0) to
    // (4,2), n is 4 and the rows come out as 0, 1, 1, 2, 2, because lround takes 0.5 up to 1 and
    // 1.5 up to 2.
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i) {
        // When both ends are the same point n is 0; using t = 0 avoids dividing by zero and still
        // sets that one pixel.
        const double t = n ? double(i) / n : 0;
        Set(int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), c);
    }
}

void Pic::Disc(int cx, int cy, int r, uint8_t c) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r + r / 2) Set(cx + x, cy + y, c);
}

void Pic::Ring(int cx, int cy, int r, uint8_t c) {
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const int d = x * x + y * y;
            // The outer limit is the one Disc uses for r, and the inner limit is Disc's limit for
            // r - 1, which makes the band about one pixel thick. At r = 1 the inner limit is 0, so
            // the centre is painted too; at r = 0 or below nothing is drawn.
            if (d <= r * r + r / 2 && d >= (r - 1) * (r - 1) + (r - 1) / 2) Set(cx + x, cy + y, c);
        }
}

// Fills by scanline with the even-odd rule: each row is tested at its pixel centres, and the spans
// between pairs of edge crossings are painted. The outline closes itself from the last point back
// to the first.
void Pic::Polygon(const std::vector<std::pair<int, int>>& pts, uint8_t c) {
    if (pts.size() < 3) return;
    int top = h, bottom = -1;
    for (auto [x, y] : pts) top = std::min(top, y), bottom = std::max(bottom, y);
    for (int y = std::max(top, 0); y <= std::min(bottom, h - 1); ++y) {
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto [ax, ay] = pts[i];
            auto [bx, by] = pts[(i + 1) % pts.size()];
            // A horizontal edge can't cross a row's centre line, and skipping it also keeps the
            // division below from dividing by zero.
            if (ay == by) continue;
            const double yc = y + 0.5;
            // The half-open test accepts an edge in either direction. Since corners are whole
            // numbers and yc ends in .5, a corner never lies on the scanline, so a closed outline
            // gives an even number of crossings.
            if ((yc >= ay && yc < by) || (yc >= by && yc < ay))
                xs.push_back(ax + (yc - ay) * (bx - ax) / double(by - ay));
        }
        std::sort(xs.begin(), xs.end());
        // A pixel is painted when its centre lies between two crossings. Crossings at 2.0 and 5.0
        // paint columns 2 to 4, so a right or bottom corner coordinate is effectively exclusive,
        // unlike in Fill. That is why many icon outlines add 1 on those sides.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::ceil(xs[i] - 0.5)); x <= int(std::floor(xs[i + 1] - 0.5)); ++x) Set(x, y, c);
    }
}

int TextWidth(const std::string& s) {
    const std::vector<uint8_t>& font = GameFontImage();
    if (font.empty()) return 0;
    int width = 0;
    // Reading the characters as unsigned char keeps codes above 127 from turning into negative
    // glyph numbers.
    for (unsigned char ch : s) width += GetGlyphWidth(font.data(), ch);
    return width;
}

// Draws the string up to twice: first the shadow, one pixel right and down, then the ink over it.
// A negative shadow skips the first pass. The returned width doesn't count the shadow's extra
// pixel, and it is 0 when there is no font or the picture has no width.
int Pic::Text(int x, int y, const std::string& s, uint8_t ink, int shadow) {
    const std::vector<uint8_t>& font = GameFontImage();
    if (font.empty() || w == 0) return 0;
    // The window points straight at px, so glyphs land in this picture without a copy. Its limits
    // are the last valid column and row, not the sizes.
    RasterWindow window{px.data(), w - 1, h - 1, 0, 0};
    RasterPane pane{&window, 0, 0, w - 1, h - 1};
    uint8_t map[256];
    for (int pass = shadow >= 0 ? 0 : 1; pass < 2; ++pass) {
        std::memset(map, 255, sizeof map);
        // Only entry 0 of the map gets this pass's colour; the other entries stay at 255. The map
        // is rebuilt for each pass because DrawGlyph is handed it as a writable array.
        map[0] = pass == 0 ? uint8_t(shadow) : ink;
        int pen = x + (pass == 0 ? 1 : 0);
        for (unsigned char ch : s) pen += DrawGlyph(&pane, pen, y + (pass == 0 ? 1 : 0), font.data(), ch, map);
    }
    return TextWidth(s);
}

void Pic::TextCentred(int cx, int y, const std::string& s, uint8_t ink, int shadow) {
    // Half the width is rounded down: text 7 pixels wide centred on 50 starts at 47 and covers 47
    // to 53. The shadow is left out of the centring.
    Text(cx - TextWidth(s) / 2, y, s, ink, shadow);
}

void Pic::Blit(const Pic& p, int x, int y) {
    for (int yy = 0; yy < p.h; ++yy)
        for (int xx = 0; xx < p.w; ++xx) {
            const uint8_t c = p.px[size_t(yy) * p.w + xx];
            // CLEAR pixels are skipped, so whatever lies beneath shows through. Set does the
            // clipping, so the source may overlap any edge, and x and y may be negative.
            if (c != CLEAR) Set(x + xx, y + yy, c);
        }
}

std::vector<uint8_t> Pic::Frame() const { return EncodeShapeBlock(px.data(), w, h, w, CLEAR, hotX, hotY); }

Pic Panel(int w, int h, bool rivets) {
    Pic p(w, h, FACE);
    // A faint brushed texture: every third row one step darker.
    for (int y = 2; y < h - 2; y += 3) p.Fill(2, y, w - 3, y, 214);
    p.Box(0, 0, w - 1, h - 1, INK);
    // The bevel takes the two rings just inside the ink border and covers the ends of the texture
    // rows.
    p.Bevel(1, 1, w - 2, h - 2, FACE_LIGHT, FACE_DARK, 2);
    // Below 24 pixels on either side the corner rivets would crowd each other, so they are left
    // out. Their centres sit 5 pixels in from each edge, hence 5 and w - 6.
    if (rivets && w >= 24 && h >= 24) {
        for (auto [x, y] : {std::pair{5, 5}, {w - 6, 5}, {5, h - 6}, {w - 6, h - 6}}) {
            p.Disc(x, y, 1, FACE_DARK);
            p.Set(x - 1, y - 1, FACE_LIGHT);
        }
    }
    return p;
}

// A repeatable hash rather than a random generator: the same position and seed give the same value
// on every run, so textures don't change between redraws. The arithmetic is unsigned on purpose,
// since its overflow wraps in a defined way.
uint32_t ArtHash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

void Brushed(Pic& p, int x0, int y0, int x1, int y1, uint8_t base, uint32_t seed) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Pixels are grouped into runs of 11 columns, and a per-row hash adds 0 to 7 to the
            // run number so that neighbouring rows differ. Columns 22 to 32 are run 2; with an
            // offset of 3 they all hash as 5 and share one shade. Of the nine outcomes, 0 takes
            // the index below base, 1 the index above and the rest base itself. Runs are counted
            // from the picture's left edge, not from x0.
            const uint32_t streak =
                ArtHash(uint32_t(x / 11 + (ArtHash(0, uint32_t(y), seed) & 7)), uint32_t(y), seed) % 9;
            p.Set(x, y, uint8_t(base + (streak == 0 ? -1 : streak == 1 ? 1 : 0)));
        }
}

void Well(Pic& p, int x0, int y0, int x1, int y1, uint8_t fill) {
    p.Fill(x0, y0, x1, y1, fill);
    // The same bevel as a raised panel but with dark on the top and left, so the area reads as
    // sunken. It lies on the outermost pixels of the fill.
    p.Bevel(x0, y0, x1, y1, FACE_DARK, FACE_LIGHT, 1);
}

Pic Screen(const std::string& title, uint8_t tint) {
    Pic p = Panel(640, 480);
    // A tint other than FACE covers the panel's texture, and also rivets if it has them, but
    // leaves the border and bevel rings outside it. With FACE the texture stays visible.
    if (tint != FACE) p.Fill(4, 4, 635, 475, tint);
    // Ring 3 directly follows the panel's own rings 1 and 2, so the raised edge becomes three
    // pixels wide.
    p.Bevel(3, 3, 636, 476, FACE_LIGHT, FACE_DARK, 1);
    Well(p, 8, 4, 631, 20, FACE_DEEP);
    if (!title.empty()) p.TextCentred(320, 8, title, CREAM);
    Well(p, 8, 26, 631, 471, 221);
    return p;
}

// Scales each icon from a centre and a radius r, half the shorter side of the box. The box 3 to 12
// gives a centre of 7 and r = 4. Because r is at least 2, an icon in a very small box can spill
// outside it. Most of the drawing uses c, but some icons add fixed colours for their insides.
void DrawIcon(Pic& p, Icon icon, int x0, int y0, int x1, int y1, uint8_t c) {
    const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const int r = std::max(2, std::min(x1 - x0, y1 - y0) / 2);
    switch (icon) {
        case Icon::None: break;
        case Icon::Up: p.Polygon({{cx, cy - r}, {cx + r, cy + r / 2 + 1}, {cx - r, cy + r / 2 + 1}}, c); break;
        // The extra 1 on the right and bottom offsets Polygon's exclusive edges. With centre 10
        // and r = 4 the top row runs from 6 to 14, which is even on both sides.
        case Icon::Down: p.Polygon({{cx - r, cy - r / 2}, {cx + r + 1, cy - r / 2}, {cx, cy + r + 1}}, c); break;
        case Icon::Left: p.Polygon({{cx - r, cy}, {cx + r / 2 + 1, cy - r}, {cx + r / 2 + 1, cy + r + 1}}, c); break;
        case Icon::Right: p.Polygon({{cx + r + 1, cy}, {cx - r / 2, cy - r}, {cx - r / 2, cy + r + 1}}, c); break;
        case Icon::Check:
            // The stroke is drawn twice, the second time one pixel to the right, to make it two
            // pixels thick.
            for (int t = 0; t < 2; ++t) {
                p.Line(cx - r + t, cy, cx - r / 3 + t, cy + r - 1, c);
                p.Line(cx - r / 3 + t, cy + r - 1, cx + r + t, cy - r + 1, c);
            }
            break;
        case Icon::Cross:
            for (int t = 0; t < 2; ++t) {
                p.Line(cx - r + 1 + t, cy - r + 1, cx + r - 1 + t, cy + r - 1, c);
                p.Line(cx + r - 1 + t, cy - r + 1, cx - r + 1 + t, cy + r - 1, c);
            }
            break;
        case Icon::Plus:
            p.Fill(cx - r, cy - 1, cx + r, cy, c);
            p.Fill(cx - 1, cy - r, cx, cy + r, c);
            break;
        case Icon::Minus: p.Fill(cx - r, cy - 1, cx + r, cy, c); break;
        case Icon::Dot: p.Disc(cx, cy, r / 2, c); break;
        case Icon::Star: {
            std::vector<std::pair<int, int>> pts;
            for (int i = 0; i < 10; ++i) {
                // Ten corners 36 degrees apart alternate between the full radius and 0.45 of it.
                // Starting at -90 degrees puts the first tip at the top, as y grows downwards.
                const double a = -M_PI / 2 + i * M_PI / 5, rr = (i % 2) ? r * 0.45 : r;
                pts.emplace_back(cx + int(std::lround(rr * std::cos(a))), cy + int(std::lround(rr * std::sin(a))));
            }
            p.Polygon(pts, c);
            break;
        }
        case Icon::Disk:
            p.Fill(cx - r + 1, cy - r + 1, cx + r - 1, cy + r - 1, c);
            // The two inner areas have fixed colours and are painted over the body, so they must
            // follow it.
            p.Fill(cx - r / 2, cy - r + 2, cx + r / 2, cy - 1, FACE_DEEP);
            p.Fill(cx - r / 2, cy + 2, cx + r / 2 - 1, cy + r - 2, WHITE);
            break;
        case Icon::Folder:
            p.Fill(cx - r, cy - r / 2, cx - 1, cy - r / 2 + 1, c);
            p.Fill(cx - r, cy - r / 2 + 2, cx + r, cy + r - 1, c);
            break;
        case Icon::Door:
            p.Box(cx - r / 2 - 1, cy - r, cx + r / 2 + 1, cy + r, c);
            p.Fill(cx - r / 2, cy - r + 1, cx + r / 2, cy + r - 1, FACE_DEEP);
            p.Set(cx + r / 2 - 1, cy, c);
            break;
        case Icon::Eye:
            p.Ring(cx, cy, r - 1, c);
            p.Disc(cx, cy, r / 3, c);
            break;
        case Icon::Map:
            p.Box(cx - r, cy - r + 2, cx + r, cy + r - 2, c);
            p.Line(cx - r / 3, cy - r + 2, cx - r / 3, cy + r - 2, c);
            p.Line(cx + r / 3, cy - r + 2, cx + r / 3, cy + r - 2, c);
            break;
        case Icon::Flag:
            p.Fill(cx - r, cy - r, cx - r + 1, cy + r, c);
            p.Fill(cx - r + 2, cy - r, cx + r, cy, c);
            break;
        // The shadow is turned off with -1. This mark is a font glyph, so unlike the drawn icons
        // it doesn't grow with r.
        case Icon::Question: p.TextCentred(cx, cy - 4, "?", c, -1); break;
        case Icon::Info: p.TextCentred(cx, cy - 4, "i", c, -1); break;
        case Icon::Sound:
            p.Fill(cx - r, cy - 2, cx - r / 2, cy + 2, c);
            p.Polygon({{cx - r / 2, cy - 2}, {cx + 1, cy - r}, {cx + 1, cy + r + 1}, {cx - r / 2, cy + 3}}, c);
            p.Line(cx + 3, cy - 3, cx + 3, cy + 3, c);
            p.Line(cx + 5, cy - 5, cx + 5, cy + 5, c);
            break;
        case Icon::Note:
            p.Disc(cx - 2, cy + r / 2, 2, c);
            p.Fill(cx, cy - r, cx, cy + r / 2, c);
            p.Line(cx, cy - r, cx + r / 2 + 1, cy - r / 2, c);
            break;
        case Icon::Chat:
            p.Fill(cx - r, cy - r + 1, cx + r, cy + r / 2, c);
            p.Polygon({{cx - r / 2, cy + r / 2}, {cx, cy + r / 2}, {cx - r / 2 - 2, cy + r}}, c);
            break;
        case Icon::Grid:
            // The step is at least 2; at r = 2 or 3, r / 2 would be 1 and the lines would merge
            // into a solid square.
            for (int i = -r; i <= r; i += std::max(2, r / 2)) {
                p.Line(cx + i, cy - r, cx + i, cy + r, c);
                p.Line(cx - r, cy + i, cx + r, cy + i, c);
            }
            break;
        case Icon::Truck:
            p.Fill(cx - r, cy - r / 2, cx + r / 3, cy + r / 3, c);
            p.Fill(cx + r / 3 + 1, cy - r / 4, cx + r, cy + r / 3, c);
            p.Disc(cx - r / 2, cy + r / 2, 2, c);
            p.Disc(cx + r / 2, cy + r / 2, 2, c);
            break;
        case Icon::Tank:
            p.Fill(cx - r, cy, cx + r, cy + r / 2, c);
            p.Fill(cx - r / 2, cy - r / 2, cx + r / 3, cy - 1, c);
            p.Fill(cx + r / 3, cy - r / 3, cx + r, cy - r / 3 + 1, c);
            break;
        case Icon::Gun:
            p.Line(cx - r, cy + r / 2, cx + r, cy - r, c);
            p.Line(cx - r, cy + r / 2 + 1, cx + r, cy - r + 1, c);
            p.Disc(cx - r / 3, cy + r / 2, 2, c);
            break;
        case Icon::Plane:
            p.Fill(cx - 1, cy - r, cx, cy + r, c);
            p.Fill(cx - r, cy - r / 3, cx + r, cy - r / 3 + 1, c);
            p.Fill(cx - r / 2, cy + r - 2, cx + r / 2, cy + r - 1, c);
            break;
        case Icon::Ship:
            p.Polygon({{cx - r, cy}, {cx + r, cy}, {cx + r / 2, cy + r / 2 + 1}, {cx - r / 2, cy + r / 2 + 1}}, c);
            p.Fill(cx - r / 3, cy - r / 2, cx + r / 4, cy - 1, c);
            break;
        case Icon::Man:
            p.Disc(cx, cy - r + 2, 2, c);
            p.Fill(cx - 1, cy - r + 4, cx + 1, cy + r / 3, c);
            p.Line(cx - 1, cy + r / 3, cx - r / 2, cy + r, c);
            p.Line(cx + 1, cy + r / 3, cx + r / 2, cy + r, c);
            p.Line(cx - r / 2, cy - r / 4, cx + r / 2, cy - r / 4, c);
            break;
        case Icon::Coin:
            p.Disc(cx, cy, r - 1, c);
            // For r of 3 or less this ring has radius 0 or below and draws nothing, leaving a
            // plain disc.
            p.Ring(cx, cy, r - 3, FACE_DEEP);
            break;
        case Icon::Swap:
            p.Polygon({{cx - r, cy - r / 2}, {cx, cy - r}, {cx, cy}}, c);
            p.Fill(cx, cy - r / 2 - 1, cx + r, cy - r / 2, c);
            p.Polygon({{cx + r, cy + r / 2}, {cx, cy}, {cx, cy + r}}, c);
            p.Fill(cx - r, cy + r / 2 - 1, cx, cy + r / 2, c);
            break;
        case Icon::Clock:
            p.Ring(cx, cy, r, c);
            p.Line(cx, cy, cx, cy - r + 2, c);
            p.Line(cx, cy, cx + r / 2, cy, c);
            break;
        case Icon::Play: p.Polygon({{cx - r / 2, cy - r}, {cx + r, cy}, {cx - r / 2, cy + r}}, c); break;
        case Icon::Stop: p.Fill(cx - r / 2 - 1, cy - r / 2 - 1, cx + r / 2 + 1, cy + r / 2 + 1, c); break;
        case Icon::Next:
            p.Polygon({{cx - r, cy - r}, {cx + r / 2, cy}, {cx - r, cy + r}}, c);
            p.Fill(cx + r / 2, cy - r, cx + r / 2 + 1, cy + r, c);
            break;
        case Icon::Prev:
            p.Polygon({{cx + r, cy - r}, {cx - r / 2, cy}, {cx + r, cy + r}}, c);
            p.Fill(cx - r / 2 - 1, cy - r, cx - r / 2, cy + r, c);
            break;
        case Icon::Layers:
            p.Polygon({{cx, cy - r}, {cx + r, cy - r / 3}, {cx, cy + r / 3}, {cx - r, cy - r / 3}}, c);
            p.Line(cx - r, cy + r / 3, cx, cy + r, c);
            p.Line(cx, cy + r, cx + r, cy + r / 3, c);
            break;
        case Icon::Fort:
            p.Fill(cx - r, cy - r / 3, cx + r, cy + r, c);
            // Blocks two pixels wide every three pixels leave one-pixel gaps along the top of the
            // wall.
            for (int x = cx - r; x <= cx + r; x += 3) p.Fill(x, cy - r / 3 - 2, x + 1, cy - r / 3 - 1, c);
            break;
        case Icon::Anchor:
            p.Ring(cx, cy - r + 2, 2, c);
            p.Fill(cx, cy - r + 4, cx, cy + r, c);
            p.Line(cx - r, cy + r / 3, cx, cy + r, c);
            p.Line(cx + r, cy + r / 3, cx, cy + r, c);
            break;
        case Icon::Shield:
            p.Polygon({{cx - r, cy - r}, {cx + r + 1, cy - r}, {cx + r + 1, cy}, {cx, cy + r + 1}, {cx - r, cy}}, c);
            break;
        case Icon::Target:
            p.Ring(cx, cy, r, c);
            p.Ring(cx, cy, r / 2 + 1, c);
            p.Set(cx, cy, c);
            break;
    }
}

// The look sets the face colour, edge, ink and offset together. A pressed button gets a sunken
// edge and a disabled one no bevel at all. An icon takes precedence: the label is drawn only when
// the icon is None.
Pic Button(int w, int h, Look look, Icon icon, const std::string& label) {
    Pic p(w, h, look == Look::Pressed ? FACE_PRESSED : look == Look::Disabled ? FACE_OFF : FACE);
    p.Box(0, 0, w - 1, h - 1, INK);
    if (look == Look::Pressed)
        p.Bevel(1, 1, w - 2, h - 2, FACE_DEEP, FACE_LIGHT, 1);
    else if (look == Look::Normal)
        p.Bevel(1, 1, w - 2, h - 2, FACE_LIGHT, FACE_DARK, std::min(2, std::min(w, h) / 8 + 1));
    // Pressed content moves one pixel right and down, so it appears to sink with the face.
    const int d = look == Look::Pressed ? 1 : 0;
    const uint8_t ink = look == Look::Pressed ? YELLOW : look == Look::Disabled ? DIM : CREAM;
    if (icon != Icon::None) {
        // The margin is a fifth of the shorter side, but at least 3 to stay clear of the border
        // and bevel. A 40 by 30 button has m = 6, so its icon box is 6 to 33 by 6 to 23.
        const int m = std::max(3, std::min(w, h) / 5);
        DrawIcon(p, icon, m + d, m + d, w - 1 - m + d, h - 1 - m + d, ink);
    } else if (!label.empty()) {
        p.TextCentred(w / 2 + d, h / 2 - 4 + d, label, ink, look == Look::Disabled ? -1 : SHADOW);
    }
    return p;
}

namespace {
enum Band { H, V };
// Splits the picture into equal stripes, top to bottom for H and left to right for V. Each stripe
// ends just before the next one starts, and multiplying before dividing spreads the remainder: 10
// rows in 3 bands give 0 to 2, 3 to 5 and 6 to 9, with no gap or overlap.
void Bands(Pic& p, Band dir, std::initializer_list<uint8_t> colours) {
    const int n = int(colours.size());
    int i = 0;
    for (uint8_t c : colours) {
        if (dir == H)
            p.Fill(0, i * p.h / n, p.w - 1, (i + 1) * p.h / n - 1, c);
        else
            p.Fill(i * p.w / n, 0, (i + 1) * p.w / n - 1, p.h - 1, c);
        ++i;
    }
}
void NordicCross(Pic& p, uint8_t field, uint8_t cross, int border = -1) {
    p.Fill(0, 0, p.w - 1, p.h - 1, field);
    // The upright sits at three eighths of the width, left of centre. At 32 by 20, t = 4 and cx =
    // 12, so a border covers columns 8 to 16 and the cross, with s = 2, covers 10 to 14. The
    // border goes down first so that the cross leaves it showing at the sides.
    const int t = std::max(1, p.h / 5), cx = p.w * 3 / 8, cy = p.h / 2;
    if (border >= 0) {
        p.Fill(cx - t, 0, cx + t, p.h - 1, uint8_t(border));
        p.Fill(0, cy - t, p.w - 1, cy + t, uint8_t(border));
    }
    const int s = std::max(1, t / 2);
    p.Fill(cx - s, 0, cx + s, p.h - 1, cross);
    p.Fill(0, cy - s, p.w - 1, cy + s, cross);
}
// A straight-armed cross emblem with a white border, as painted on vehicles.
void CrossEmblem(Pic& p, int cx, int cy, int r) {
    const int t = std::max(1, r / 3);
    // White goes first and one pixel larger; the dark cross over it leaves a one-pixel rim. With r
    // = 6 the white arm is 7 rows thick and the dark one 5.
    p.Fill(cx - r, cy - t - 1, cx + r, cy + t + 1, WHITE);
    p.Fill(cx - t - 1, cy - r, cx + t + 1, cy + r, WHITE);
    p.Fill(cx - r + 1, cy - t, cx + r - 1, cy + t, INK);
    p.Fill(cx - t, cy - r + 1, cx + t, cy + r - 1, INK);
}
}  // namespace

// The index is the same number Flag switches on, so the two must be kept in step. Number 0 and
// anything outside 0 to 26 give an empty string, never null. The text is static, so callers must
// not free it.
const char* CountryName(int country) {
    static const char* names[] = {
        "",           "Austria",     "Belgium",   "Bulgaria", "Czech",  "Denmark", "Finland",     "France",
        "German",     "Greece",      "USA",       "Hungary",  "Turkey", "Italy",   "Netherlands", "Norway",
        "Poland",     "Portugal",    "Rumania",   "Spain",    "Russia", "Sweden",  "Switzerland", "United Kingdom",
        "Yugoslavia", "Nationalist", "Republican"};
    return country >= 0 && country <= 26 ? names[country] : "";
}

// Lays down the field, then the emblems, then a dark outline. Sizes are fractions of w and h so
// one routine serves different sizes, with fine detail dropped on small flags. A number without a
// case of its own, 0 included, gives a plain grey flag.
Pic Flag(int country, int w, int h) {
    Pic p(w, h, GREY);
    const int cx = w / 2, cy = h / 2, r = std::max(1, std::min(w, h) / 3);
    switch (country) {
        case 1: Bands(p, H, {RED, WHITE, RED}); break;
        case 2: Bands(p, V, {INK, YELLOW, RED}); break;
        case 3: Bands(p, H, {WHITE, GREEN, RED}); break;
        case 4:
            Bands(p, H, {WHITE, RED});
            // The lower corner is at h rather than h - 1 because Polygon leaves out the bottom
            // coordinate; this way the triangle reaches the last row.
            p.Polygon({{0, 0}, {w / 2, h / 2}, {0, h}}, BLUE);
            break;
        case 5: NordicCross(p, RED, WHITE); break;
        case 6: NordicCross(p, WHITE, BLUE); break;
        case 7: Bands(p, V, {BLUE, WHITE, RED}); break;
        case 8:
            Bands(p, H, {INK, WHITE, RED});
            // The emblem needs room for its rim and arms, so flags narrower than 12 keep only the
            // bands.
            if (w >= 12) CrossEmblem(p, cx, cy, std::max(2, h * 2 / 5));
            break;
        case 9:
            for (int i = 0; i < 9; ++i) p.Fill(0, i * h / 9, w - 1, (i + 1) * h / 9 - 1, i % 2 ? WHITE : BLUE);
            // The corner block covers the first five of the nine stripes, and its white horizontal
            // bar below lines up with the third. At h = 18 the block is rows 0 to 9 and the bar
            // rows 4 to 5.
            p.Fill(0, 0, w * 2 / 5, h * 5 / 9 - 1, BLUE);
            p.Fill(w / 5 - std::max(0, h / 18), 0, w / 5 + std::max(0, h / 18), h * 5 / 9 - 1, WHITE);
            p.Fill(0, h * 2 / 9, w * 2 / 5, h * 3 / 9 - 1, WHITE);
            break;
        case 10:
            for (int i = 0; i < 13; ++i) p.Fill(0, i * h / 13, w - 1, (i + 1) * h / 13 - 1, i % 2 ? WHITE : RED);
            p.Fill(0, 0, w * 2 / 5, h * 7 / 13 - 1, BLUE);
            if (w >= 12)
                for (int y = 1; y < h * 7 / 13 - 1; y += 2)
                    for (int x = 1 + (y / 2) % 2; x < w * 2 / 5 - 1; x += 2) p.Set(x, y, WHITE);
            break;
        case 11: Bands(p, H, {RED, WHITE, GREEN}); break;
        case 12:
            p.Fill(0, 0, w - 1, h - 1, RED);
            p.Disc(cx - r / 2, cy, r, WHITE);
            // The crescent is made by covering part of the white disc with a smaller red one
            // shifted right. With r = 6 the white disc has radius 6 and the red one radius 4, two
            // pixels further right, so this order matters.
            p.Disc(cx - r / 2 + std::max(1, r / 3), cy, r * 4 / 5, RED);
            p.Disc(cx + r, cy, std::max(1, r / 3), WHITE);
            break;
        case 13: Bands(p, V, {GREEN, WHITE, RED}); break;
        case 14: Bands(p, H, {RED, WHITE, BLUE}); break;
        case 15: NordicCross(p, RED, BLUE, WHITE); break;
        case 16: Bands(p, H, {WHITE, RED}); break;
        case 17:
            p.Fill(0, 0, w * 2 / 5, h - 1, GREEN);
            p.Fill(w * 2 / 5, 0, w - 1, h - 1, RED);
            p.Disc(w * 2 / 5, cy, r, YELLOW);
            break;
        case 18: Bands(p, V, {BLUE, YELLOW, RED}); break;
        case 19:
            p.Fill(0, 0, w - 1, h - 1, RED);
            p.Fill(0, h / 4, w - 1, h * 3 / 4 - 1, YELLOW);
            break;
        case 20:
            p.Fill(0, 0, w - 1, h - 1, RED);
            DrawIcon(p, Icon::Star, w / 6, h / 8, w / 6 + h / 2, h / 8 + h / 2, YELLOW);
            break;
        case 21: NordicCross(p, BLUE, YELLOW); break;
        case 22:
            p.Fill(0, 0, w - 1, h - 1, RED);
            p.Fill(cx - r, cy - std::max(1, r / 3), cx + r, cy + std::max(1, r / 3), WHITE);
            p.Fill(cx - std::max(1, r / 3), cy - r, cx + std::max(1, r / 3), cy + r, WHITE);
            break;
        case 23: {
            p.Fill(0, 0, w - 1, h - 1, BLUE);
            // Three white lines, one row apart, go under a single red diagonal and leave white on
            // both sides of it. The upright cross comes afterwards and covers the diagonals where
            // they meet.
            for (int t = -1; t <= 1; ++t) {
                p.Line(0, t, w - 1, h - 1 + t, WHITE);
                p.Line(0, h - 1 + t, w - 1, t, WHITE);
            }
            p.Line(0, 0, w - 1, h - 1, RED);
            p.Line(0, h - 1, w - 1, 0, RED);
            // At h = 18, t is 3: the white arms span 4 pixels either side of the centre and the
            // red ones 2, leaving a white edge two pixels wide.
            const int t = std::max(1, h / 6);
            p.Fill(cx - t - 1, 0, cx + t + 1, h - 1, WHITE);
            p.Fill(0, cy - t - 1, w - 1, cy + t + 1, WHITE);
            p.Fill(cx - t + 1, 0, cx + t - 1, h - 1, RED);
            p.Fill(0, cy - t + 1, w - 1, cy + t - 1, RED);
            break;
        }
        case 24: Bands(p, H, {BLUE, WHITE, RED}); break;
        case 25:
            Bands(p, H, {RED, YELLOW, RED});
            p.Disc(cx, cy, std::max(1, r / 2), INK);
            break;
        case 26: Bands(p, H, {RED, YELLOW, 202}); break;
        default: p.Fill(0, 0, w - 1, h - 1, GREY); break;
    }
    // The outline comes last and takes the outermost pixel on each side, whatever the design put
    // there.
    p.Box(0, 0, w - 1, h - 1, INK);
    return p;
}

// ---- The steel screens' small parts ----

void SteelRaised(Pic& p, int x0, int y0, int x1, int y1) {
    // The outline is the outermost ring, with the light and dark edges just inside it. The dark
    // edges are painted last and so own the bottom-left and top-right corners. The interior is
    // left alone, so a texture laid down earlier survives.
    p.Box(x0, y0, x1, y1, OUTLINE);
    p.Fill(x0 + 1, y0 + 1, x1 - 1, y0 + 1, STEEL_HI);
    p.Fill(x0 + 1, y0 + 1, x0 + 1, y1 - 1, STEEL_HI);
    p.Fill(x0 + 1, y1 - 1, x1 - 1, y1 - 1, STEEL_DEEP);
    p.Fill(x1 - 1, y0 + 1, x1 - 1, y1 - 1, STEEL_DEEP);
}

// The socket a button sits in: a dark recess two pixels wider than the button on every side.
void SteelSeat(Pic& p, int x0, int y0, int x1, int y1) {
    // The recess also covers the button's own area, so the seat must be drawn before the button.
    p.Fill(x0 - 2, y0 - 2, x1 + 2, y1 + 2, STEEL_DARK);
    p.Fill(x0 - 2, y0 - 2, x1 + 2, y0 - 2, STEEL_BLACK);
    p.Fill(x0 - 2, y0 - 2, x0 - 2, y1 + 2, STEEL_BLACK);
    // The light lip lies just outside the recess, so the seat reaches three pixels past the button
    // on the right and bottom but two on the left and top.
    p.Fill(x0 - 1, y1 + 3, x1 + 3, y1 + 3, STEEL_HI);
    p.Fill(x1 + 3, y0 - 1, x1 + 3, y1 + 3, STEEL_HI);
}

// A text well: a flat dark field with a sunken rim, so text never sits on the texture.
void SteelTextWell(Pic& p, int x0, int y0, int x1, int y1) {
    p.Fill(x0 - 1, y0 - 1, x1 + 1, y1 + 1, OUTLINE);
    p.Fill(x0, y0, x1, y1, STEEL_BLACK - 1);
    // The lip lies beyond the outline, so allow two pixels to the right and below the given area,
    // and one to the left and above.
    p.Fill(x0 - 1, y1 + 2, x1 + 2, y1 + 2, STEEL_HI);
    p.Fill(x1 + 2, y0 - 1, x1 + 2, y1 + 2, STEEL_HI);
}

// A thin gilt frame a few pixels outside a well.
void GiltFrame(Pic& p, int x0, int y0, int x1, int y1) {
    p.Box(x0, y0, x1, y1, GOLD_DARK);
    p.Box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, GOLD_LIGHT);
    // The darker gold replaces the light on the bottom and right of the inner ring. Starting two
    // pixels in leaves that ring's bottom-left and top-right corners light.
    p.Fill(x0 + 2, y1 - 1, x1 - 1, y1 - 1, GOLD_MID);
    p.Fill(x1 - 1, y0 + 2, x1 - 1, y1 - 1, GOLD_MID);
}

// The body is the two by two block with (x, y) at its top left; the highlights go one pixel above
// and to the left, so allow for column x - 1 and row y - 1.
void SteelRivet(Pic& p, int x, int y) {
    p.Set(x, y, STEEL_MID);
    p.Set(x + 1, y, STEEL_DARK);
    p.Set(x, y + 1, STEEL_DARK);
    p.Set(x + 1, y + 1, STEEL_DEEP);
    p.Set(x - 1, y - 1, STEEL_HI);
    p.Set(x, y - 1, STEEL_LIGHT);
    p.Set(x - 1, y, STEEL_LIGHT);
}

void ShadowStar(Pic& p, int cx, int cy, int r, uint8_t face, uint8_t dark) {
    // The dark star is the same size, moved one pixel right and down, and must come first so that
    // only its lower-right edge shows. DrawIcon's minimum radius means an r below 2 is drawn as 2.
    DrawIcon(p, Icon::Star, cx - r + 1, cy - r + 1, cx + r + 1, cy + r + 1, dark);
    DrawIcon(p, Icon::Star, cx - r, cy - r, cx + r, cy + r, face);
}

// A plate riveted at its corners, raised from the screen's steel.
void RivetedPlate(Pic& p, int x0, int y0, int x1, int y1, uint32_t seed) {
    // The brushing repaints the whole rectangle, so it has to come before the edges and rivets.
    Brushed(p, x0, y0, x1, y1, STEEL - 1, seed);
    SteelRaised(p, x0, y0, x1, y1);
    for (auto [x, y] : {std::pair{x0 + 5, y0 + 5}, {x1 - 5, y0 + 5}, {x0 + 5, y1 - 5}, {x1 - 5, y1 - 5}})
        SteelRivet(p, x, y);
}

// Builds the fixed 640 by 480 backdrop from the back forwards. Separate seeds let the screen's
// steel and the plate carry different streaks.
Pic SelectionScreen(uint32_t steelSeed, uint32_t plateSeed) {
    Pic p(640, 480, STEEL);
    Brushed(p, 0, 0, 639, 479, STEEL, steelSeed);
    SteelRaised(p, 0, 0, 639, 479);
    SteelRaised(p, 3, 3, 636, 476);

    // The head band: a gilt frame round a dark field, stars at its ends.
    SteelTextWell(p, 12, 10, 627, 36);
    GiltFrame(p, 14, 12, 625, 34);
    // The fill starts two pixels inside the gilt frame, which is the frame's thickness, so 14
    // becomes 16 and 625 becomes 623.
    p.Fill(16, 14, 623, 32, STEEL_BLACK);
    for (int x = 36; x < 604; x += 24) ShadowStar(p, x, 23, 3, GOLD_DARK, OUTLINE);
    // The large end stars mirror each other, 28 pixels from either side (639 - 28 = 611). They
    // follow the row of small ones because the left one overlaps the first small star at 36.
    ShadowStar(p, 28, 23, 6, GOLD_LIGHT, OUTLINE);
    ShadowStar(p, 611, 23, 6, GOLD_LIGHT, OUTLINE);

    // The description pane and its scroll column.
    GiltFrame(p, 29, 46, 320, 233);
    // The well's lip ends at column 318 and row 231, just inside the gilt frame's inner ring at
    // 319 and 232; changing either rectangle alone would make them collide or drift apart.
    SteelTextWell(p, 33, 50, 316, 229);
    SteelSeat(p, 325, 51, 349, 229);
    // Repaints only the seat's inner area, leaving its two-pixel recess and light lip visible
    // around the column.
    p.Fill(325, 51, 349, 229, STEEL_BLACK);
    for (int y = 80; y < 200; y += 6) p.Fill(336, y, 338, y, STEEL_DEEP);

    // The plate to the right that holds the screen's map.
    RivetedPlate(p, 358, 44, 627, 234, plateSeed);
    // The seat must follow the plate, whose brushing would cover it. It is inset 12 pixels from
    // the plate on all four sides.
    SteelSeat(p, 370, 56, 615, 222);
    return p;
}

}  // namespace kit
