// Unit icons: each equipment type as a top-down model in its nation's colours. The model is laid out in its own
// frame (u forward, v to its right, in pixels) and painted for every facing at four samples a pixel, so the facings
// are true turns of one drawing; light comes from the top left of the screen, a dark rim keeps the silhouette
// apart from the terrain, and everything round it stays transparent.
#include "UnitIconArt.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <cctype>
#include <cstdlib>
#include <functional>

#include "ShapeKit.h"
#include "shell/Shape.h"
#include "platform/Banned.h"

namespace {
// Drawings are turned into sheets in two stages. DrawModel picks a painter from the class, icon
// code, name and movement, and the painter fills the Model's sample grid with materials and
// heights. Render then reduces that grid to palette pixels, adding shading, rim and markings.
// BuildUnitIconSheet runs the painter once to measure its reach and again for nine facings, while
// AddUnitIconSheets feeds it rows of the equipment table. Later paint replaces earlier paint
// whatever the heights say, so the order of calls inside a painter is part of the drawing.
constexpr int kW = 60, kH = 50, kS = 4;  // frame size, samples per pixel along each axis
constexpr int kSW = kW * kS, kSH = kH * kS;
constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t kBlack = 254;  // the rim and shadows: a colour hex shading leaves alone

// What a sample is made of; the colour comes from the nation's scheme.
enum Mat : uint8_t {
    // Zero stands for an unpainted sample. The grids start out filled with it, Render skips it
    // when counting, and its vote over materials begins at 1.
    M_NONE,
    M_HULL,
    M_HULL_DARK,
    M_TURRET,
    M_TRACK,
    M_LINK,
    M_METAL,  // barrels, antennas: thin parts that must survive the downsampling
    M_TYRE,
    M_CANVAS,
    M_GLASS,
    M_DECK,
    M_NAVY,
    M_NAVY_DARK,
    M_FOAM,
    M_PROP,
    M_WOOD,
    M_CONCRETE,
    M_CAMO,
    M_HELMET,
    M_KIT,
    M_WHITE,
    M_SKIN,
    // Sizes the per-material counters in Render, so it has to stay the last entry when materials
    // are added.
    M_COUNT
};

// A stretch of the palette and a starting step in it: {208, 16, 10} is index 218 before shading.
// Colour moves the step and clamps it, so a level slightly beyond the end still gives an index
// inside the ramp.
struct Tone {
    uint8_t first, count;
    int level;
};
// Ramps of the game palette (first index, length); three of them run from dark to light.
constexpr Tone Greys(int l) { return {1, 15, l}; }
// For these ramps a higher index is lighter, so ToneOf and Colour reverse the sign of their steps.
// Elsewhere a positive step means darker, and callers can use that one convention for both kinds
// of ramp.
bool DarkFirst(uint8_t first) { return first == 64 || first == 96 || first == 112; }

// Hull and navy tones are the bases from which ToneOf derives most painted parts. The emblem is a
// lower-case key into kStamps, or 0 for no marking. The last row of the table, with the empty
// name, is what SchemeOf returns for an unknown country, so it must remain last.
struct Scheme {
    const char* country;
    Tone hull, navy;
    char emblem;  // stamp of the national marking
};
// Field colours: panzer grey, olive drab, khaki brown, Soviet green, Italian sand, French horizon blue, ...
const Scheme kSchemes[] = {
    {"germany", {208, 16, 10}, {208, 16, 6}, 'g'}, {"usa", {16, 16, 10}, {192, 16, 10}, 'u'},
    {"uk", {80, 16, 8}, {208, 16, 7}, 'k'},        {"ussr", {48, 16, 6}, {176, 16, 9}, 'r'},
    {"italy", {144, 16, 5}, {208, 16, 4}, 'i'},    {"france", {192, 16, 8}, {192, 16, 7}, 'f'},
    {"poland", {176, 16, 6}, {208, 16, 7}, 'p'},   {"finland", {1, 15, 6}, {208, 16, 7}, 'n'},
    {"rumania", {16, 16, 7}, {208, 16, 7}, 'm'},   {"hungary", {80, 16, 10}, {208, 16, 7}, 'h'},
    {"", {176, 16, 8}, {208, 16, 7}, 0},
};

// National markings, axis-aligned on the screen so that they stay crisp in every facing.
struct Stamp {
    // A lower-case key is the small marking; the upper-case key of the same letter is the larger
    // one for models with bigStamp set. Render falls back to the small one where no large one is
    // listed.
    char key;
    // Rows left out of an initialiser become null pointers, and Render counts rows up to the first
    // null. A marking with all seven rows has no null to stop at, so that loop also needs its own
    // limit of 7.
    const char* rows[7];
};
const Stamp kStamps[] = {
    {'g', {".WKW.", "WWKWW", "KKKKK", "WWKWW", ".WKW."}},
    {'G', {"..WKW..", "..WKW..", "WWWKWWW", "KKKKKKK", "WWWKWWW", "..WKW..", "..WKW.."}},
    {'u', {"..W..", "WWWWW", ".WWW.", ".W.W."}},
    {'U', {".BBBBB.", "BBBWBBB", "BWWWWWB", "BBWWWBB", "BBWBWBB", ".BBBBB."}},
    {'r', {"..R..", "RRRRR", ".RRR.", ".R.R."}},
    {'R', {"...R...", "..RRR..", "RRRRRRR", ".RRRRR.", ".RR.RR.", ".R...R."}},
    {'k', {".BBB.", "BWWWB", "BWRWB", "BWWWB", ".BBB."}},
    {'f', {".RRR.", "RWWWR", "RWBWR", "RWWWR", ".RRR."}},
    {'i', {".GGG.", "GWWWG", "GWRWG", "GWWWG", ".GGG."}},
    {'p', {"RRWW", "RRWW", "WWRR", "WWRR"}},
    {'n', {".WWW.", "WBBBW", "WBBBW", "WBBBW", ".WWW."}},
    {'m', {".BBB.", "BYYYB", "BYRYB", "BYYYB", ".BBB."}},
    {'h', {"RRR", "WWW", "GGG"}},
};

// Letters map to fixed palette indices, independent of the nation's ramps. The dot, like any
// unlisted character, becomes CLEAR, which Render skips so that the model shows through.
uint8_t StampColour(char c) {
    switch (c) {
        case 'W': return 2;
        case 'K': return kBlack;
        case 'R': return 123;
        case 'B': return 203;
        case 'Y': return 108;
        case 'G': return 54;
        default: return kit::CLEAR;
    }
}

// The model of one facing at four samples a pixel: material and height of every sample.
struct Model {
    // Both grids are row by row, kSW samples wide, and are indexed by sy * kSW + sx. Height does
    // not decide what is visible; Render uses it to break ties between materials and to find lit
    // and shaded edges.
    std::vector<uint8_t> mat, z;
    // The model's forward direction as a unit vector on the screen, with y pointing down. The
    // conversions in both directions rely on its length being 1.
    double fx = 0, fy = 1;
    std::vector<std::pair<double, double>> stamps;  // anchors of the national marking, model coordinates
    bool bigStamp = false;
    bool flying = false;
    bool foot = false;  // standing figures, seen from the side they face
    // Scale turns model units into pixels, and (cx, cy) is the pixel position of the model's
    // origin, by default the middle of the 60 by 50 frame. They must be set before drawing,
    // because Paint applies them as it fills samples.
    double scale = 1, cx = 30, cy = 25;
    // When set, Paint writes no samples and just widens `radius`. The painters need no separate
    // measuring code, since the same calls serve both passes.
    bool measuring = false;
    double radius = 0;  // how far from the centre the model reaches, found by the measuring pass
    // Facings are steps of 22.5 degrees. Facing 0 gives (0, 1), pointing down the screen; facing 4
    // gives (1, 0), to the right; facing 8 gives (0, -1), up.
    explicit Model(int facing) : mat(size_t(kSW) * kSH, M_NONE), z(size_t(kSW) * kSH, 0) {
        const double a = facing * kPi / 8;
        fx = std::sin(a), fy = std::cos(a);
    }
    // Model to pixel coordinates.
    std::pair<double, double> ToPixel(double u, double v) const {
        // The v axis lies along (-fy, fx). At facing 0 the model comes towards the viewer, so a
        // point with positive v, on its own right, lands left of centre.
        return {cx + scale * (u * fx - v * fy), cy + scale * (u * fy + v * fx)};
    }
    // Fills every sample whose model point passes `inside`, within the model box (u0..u1, v0..v1).
    void Paint(double u0, double v0, double u1, double v1, Mat m, int height,
               const std::function<bool(double, double)>& inside) {
        // Walks the shape in quarter units and keeps the farthest point that belongs to it.
        // Distance from the origin does not change when a model turns, so one pass serves the
        // other facings for shapes laid out in model coordinates. The tiny tolerance keeps
        // rounding in the steps from dropping the far edge.
        if (measuring) {
            for (double u = u0; u <= u1 + 1e-9; u += 0.25)
                for (double v = v0; v <= v1 + 1e-9; v += 0.25)
                    if (inside(u, v)) radius = std::max(radius, std::hypot(u, v));
            return;
        }
        // Turns the four corners of the model box into pixels and takes the upright rectangle
        // round them, so that the loop below visits the neighbourhood of the shape instead of the
        // whole grid.
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (double u : {u0, u1})
            for (double v : {v0, v1}) {
                auto [x, y] = ToPixel(u, v);
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        // The extra sample on either side absorbs rounding, and the clamping clips shapes at the
        // frame. A shape wholly outside leaves an empty range, and nothing is written.
        const int sx0 = std::max(0, int(std::floor(x0 * kS)) - 1), sx1 = std::min(kSW - 1, int(std::ceil(x1 * kS)) + 1);
        const int sy0 = std::max(0, int(std::floor(y0 * kS)) - 1), sy1 = std::min(kSH - 1, int(std::ceil(y1 * kS)) + 1);
        for (int sy = sy0; sy <= sy1; ++sy)
            for (int sx = sx0; sx <= sx1; ++sx) {
                // Takes the centre of the sample back into model coordinates, the exact inverse of
                // ToPixel. Because the forward vector has length 1, the reverse turn needs no
                // division other than the one by scale, which must not be zero.
                const double dx = ((sx + 0.5) / kS - cx) / scale, dy = ((sy + 0.5) / kS - cy) / scale;
                const double u = dx * fx + dy * fy, v = -dx * fy + dy * fx;
                // The upright rectangle is larger than a turned box, so the box limits are tested
                // again here. Box depends on this, as its own test accepts every point.
                if (u < u0 || u > u1 || v < v0 || v > v1 || !inside(u, v)) continue;
                // Overwrites what was there without comparing heights. A painter must therefore
                // lay down low parts first and the parts that cover them afterwards.
                mat[size_t(sy) * kSW + sx] = m;
                z[size_t(sy) * kSW + sx] = uint8_t(height);
            }
    }
    void Box(double u0, double v0, double u1, double v1, Mat m, int h) {
        // Callers that mirror a part multiply its v values by -1, which reverses their order:
        // 6.8..10 becomes -6.8..-10. Without the swap Paint would reject all samples of the
        // left-hand copy.
        if (u0 > u1) std::swap(u0, u1);
        if (v0 > v1) std::swap(v0, v1);
        Paint(u0, v0, u1, v1, m, h, [](double, double) { return true; });
    }
    void Ellipse(double cu, double cv, double ru, double rv, Mat m, int h) {
        Paint(cu - ru, cv - rv, cu + ru, cv + rv, m, h, [=](double u, double v) {
            const double a = (u - cu) / ru, b = (v - cv) / rv;
            return a * a + b * b <= 1;
        });
    }
    void Disc(double cu, double cv, double r, Mat m, int h) { Ellipse(cu, cv, r, r, m, h); }
    void Ring(double cu, double cv, double r, double w, Mat m, int h) {
        Paint(cu - r, cv - r, cu + r, cv + r, m, h, [=](double u, double v) {
            const double d = std::hypot(u - cu, v - cv);
            return d <= r && d >= r - w;
        });
    }
    // A bar of the given width between two points, with round ends.
    void Bar(double ua, double va, double ub, double vb, double width, Mat m, int h) {
        // A point belongs to the bar when its distance to the nearest point of the segment is at
        // most half the width; the box is widened by that half so the round ends are not cut off.
        const double r = width / 2;
        Paint(std::min(ua, ub) - r, std::min(va, vb) - r, std::max(ua, ub) + r, std::max(va, vb) + r, m, h,
              [=](double u, double v) {
                  const double du = ub - ua, dv = vb - va, len2 = du * du + dv * dv;
                  // t is the position of the nearest point along the segment, 0 at the first end
                  // and 1 at the second. Clamping it produces the round ends. Two equal ends give
                  // t = 0, which avoids dividing by zero and leaves a disc.
                  double t = len2 > 0 ? ((u - ua) * du + (v - va) * dv) / len2 : 0;
                  t = std::clamp(t, 0.0, 1.0);
                  return std::hypot(u - ua - t * du, v - va - t * dv) <= r;
              });
    }
    // Even-odd test: a line from the sample towards higher u flips `in` at each edge it crosses,
    // so an odd number of crossings means inside. The outline closes itself from the last point to
    // the first.
    void Poly(const std::vector<std::pair<double, double>>& pts, Mat m, int h) {
        double u0 = 1e9, v0 = 1e9, u1 = -1e9, v1 = -1e9;
        for (auto [u, v] : pts) u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
        Paint(u0, v0, u1, v1, m, h, [&](double u, double v) {
            bool in = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                auto [ui, vi] = pts[i];
                auto [uj, vj] = pts[j];
                // The first condition holds only when the edge's ends lie on different sides of v,
                // which rules out vi == vj before the division. Comparing with > for both ends
                // also counts a shared corner consistently.
                if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui) in = !in;
            }
            return in;
        });
    }
    // Symmetric outline given by its right half (u, v >= 0), mirrored to the left.
    void Sym(const std::vector<std::pair<double, double>>& half, Mat m, int h) {
        // The mirrored points are added in reverse order so that the outline runs down one side
        // and back up the other. Points on the axis appear twice; the resulting zero-length edges
        // cross nothing and do no harm.
        std::vector<std::pair<double, double>> pts = half;
        for (auto it = half.rbegin(); it != half.rend(); ++it) pts.push_back({it->first, -it->second});
        Poly(pts, m, h);
    }
};

// ---- the models ----------------------------------------------------------------------------------------------

struct Kind {
    // The facts of an equipment entry that choose the drawing. Icon codes are compared whole and
    // in lower case, which AddUnitIconSheets ensures for codes from the table. Names are searched
    // for a word with case respected.
    std::string cls, icon, name;
    // Separates towed from self-propelled guns in DrawModel: above 1 a gun of class "at" or "aty"
    // gets a tracked chassis, unless its icon code has been dealt with first.
    int move;
    bool Is(const char* code) const { return icon == code; }
    bool NameHas(const char* word) const { return name.find(word) != std::string::npos; }
};

// `half` is measured from the centre line to the outer edge of a track and `tw` is the width of
// one track. Links one unit long repeat every 2.5 units; a length of 31 gives twelve, starting at
// -14.5.
void Tracks(Model& m, double len, double half, double tw) {
    for (double side : {-1.0, 1.0}) {
        const double vi = side * (half - tw), vo = side * half;
        m.Box(-len / 2, vi, len / 2, vo, M_TRACK, 1);
        for (double u = -len / 2 + 1; u < len / 2 - 0.5; u += 2.5) m.Box(u, vi, u + 1.0, vo, M_LINK, 1);
    }
}

// A tank: tracks, hull, turret and gun. `turretless` gives a tank destroyer or assault gun's casemate.
void Tank(Model& m, double len, double half, double turret, double gun, bool turretless, double gunWidth = 1.7) {
    // Track width follows the vehicle's width down to a floor: half = 10 gives 3.2, while half =
    // 6.5 would give 2.08 and is raised to 2.5 so the track still shows after downsampling.
    const double tw = std::max(2.5, half * 0.32);
    Tracks(m, len, half, tw);
    // The hull reaches 0.6 over the inner edge of the tracks, so turning and sampling cannot open
    // a gap between them. It has to follow Tracks to cover that strip.
    m.Sym(
        {{len / 2 - 0.5, 0}, {len / 2 - 0.5, half - tw + 0.6}, {-len / 2 + 0.5, half - tw + 0.6}, {-len / 2 + 0.5, 0}},
        M_HULL, 2);
    m.Box(len / 2 - 3.5, -(half - tw), len / 2 - 0.5, half - tw, M_HULL_DARK, 2);  // glacis
    for (double u = -len / 2 + 1.5; u < -len / 2 + 6; u += 2)
        m.Box(u, -half * 0.35, u + 0.8, half * 0.35, M_HULL_DARK, 2);
    if (turretless) {
        // The casemate spans fixed fractions of the hull, and `turret` has no effect in this
        // branch. Here `gun` is the length in front of the casemate, so 0 leaves no visible
        // barrel, which suits callers that put their own superstructure on top.
        m.Box(-len * 0.15, -(half - tw) + 0.5, len * 0.3, half - tw - 0.5, M_TURRET, 3);
        m.Bar(len * 0.3, 0, len * 0.3 + gun, 0, gunWidth, M_METAL, 3);
        m.Disc(len * 0.3 + 0.5, 0, 1.6, M_METAL, 3);
        m.stamps.push_back({-len / 2 + 3.5, 0});
    } else {
        const double tu = -len * 0.04;
        // Treats the given length as a minimum. For len 31, turret 5.4 and gun 9, tu is -1.24 and
        // the barrel grows to 14.34, so its end lies at 18.5, three units past the bow at 15.5.
        gun = std::max(gun, len / 2 + 3 - tu - turret);  // the barrel reaches past the bow
        // The barrel starts at the turret's centre and has the turret's height, so the ellipse
        // must be painted after it to hide the inner part. The hatch and the muzzle then go over
        // both.
        m.Bar(tu, 0, tu + turret + gun, 0, gunWidth, M_METAL, 4);
        m.Ellipse(tu, 0, turret * 1.1, turret, M_TURRET, 4);
        m.Disc(tu - turret * 0.35, turret * 0.35, std::max(1.2, turret * 0.3), M_HULL_DARK, 5);
        m.Bar(tu + turret + gun - 1.5, 0, tu + turret + gun, 0, gunWidth + 0.8, M_METAL, 4);  // muzzle
        m.stamps.push_back({-len / 2 + 3.5, 0});
    }
}

// `v` is roughly the middle of the tyre's width and `r` half its length. Bodies are painted after
// the wheels, so just the parts that stick out at the sides remain visible.
void Wheels(Model& m, const std::vector<double>& us, double v, double r) {
    for (double u : us)
        for (double side : {-1.0, 1.0}) m.Box(u - r, side * (v - 1.2), u + r, side * (v + 1.4), M_TYRE, 1);
}

// One function for two bodies. The half-track branch draws one front axle, short tracks and an
// open bay, then returns; the lorry below it has three axles and a covered bed. Callers add
// weapons above height 4, the lorry's tarpaulin, to keep the shading edges right.
void Truck(Model& m, bool halftrack, double len) {
    const double half = 6.5;
    if (halftrack) {
        Wheels(m, {len / 2 - 4}, half - 0.5, 2.2);
        for (double side : {-1.0, 1.0}) m.Box(-len / 2, side * (half - 2.5), len * 0.1, side * half, M_TRACK, 1);
        m.Sym({{len / 2, 0}, {len / 2, 3.5}, {len / 2 - 6, half - 1}, {-len / 2 + 0.5, half - 1}, {-len / 2 + 0.5, 0}},
              M_HULL, 2);
        m.Box(-len / 2 + 2, -(half - 2.5), len * 0.12, half - 2.5, M_HULL_DARK, 2);  // open troop bay
        // The two rows of helmets start 1.5 units apart, half their spacing of 3, so the men sit
        // staggered. Both loops stop before the windscreen.
        for (double u = -len / 2 + 3; u < len * 0.1; u += 3) m.Disc(u, -(half - 3.5), 1.0, M_HELMET, 3);
        for (double u = -len / 2 + 4.5; u < len * 0.1; u += 3) m.Disc(u, half - 3.5, 1.0, M_HELMET, 3);
        m.Box(len * 0.14, -(half - 1.5), len * 0.2, half - 1.5, M_GLASS, 3);
        m.Bar(-len / 2 + 2, half - 2, -len / 2 - 2, half + 1, 0.8, M_METAL, 3);  // aerial
        m.stamps.push_back({len / 2 - 7.5, 0});
        return;
    }
    Wheels(m, {len / 2 - 4, -len / 2 + 4, -len / 2 + 8}, half, 2.0);
    m.Box(len / 2 - 9, -(half - 1), len / 2, half - 1, M_HULL, 3);               // cab
    m.Box(len / 2 - 3, -(half - 1), len / 2 - 0.3, half - 1, M_HULL_DARK, 3);    // bonnet
    m.Box(len / 2 - 5.5, -(half - 1.8), len / 2 - 3.8, half - 1.8, M_GLASS, 3);  // windscreen
    m.Box(-len / 2, -half, len / 2 - 9.8, half, M_CANVAS, 4);                    // tarpaulin
    for (double u = -len / 2 + 2.5; u < len / 2 - 10; u += 3.5) m.Box(u, -half, u + 0.7, half, M_HULL_DARK, 4);
    m.stamps.push_back({len / 2 - 7, 0});
}

void Carrier(Model& m) {  // a small open tracked carrier
    Tracks(m, 20, 7, 2.6);
    m.Sym({{10, 0}, {10, 3}, {8, 4.6}, {-10, 4.6}, {-10, 0}}, M_HULL, 2);
    m.Box(-7, -3.4, 5, 3.4, M_HULL_DARK, 2);
    m.Disc(2, -1.8, 1.3, M_HELMET, 3), m.Disc(2, 1.8, 1.3, M_HELMET, 3), m.Disc(-3, 0, 1.3, M_HELMET, 3);
    m.Bar(4, -2, 11, -2, 1.2, M_METAL, 3);
}

// Axles are spread evenly between points 3.5 units from either end. With three axles and len 26
// they stand at 9.5, 0 and -9.5; the max keeps a single axle from dividing by zero.
void ArmouredCar(Model& m, int axles, double len, double gun) {
    const double half = 5.5;
    std::vector<double> us;
    for (int i = 0; i < axles; ++i) us.push_back(len / 2 - 3.5 - i * (len - 7) / std::max(1, axles - 1));
    Wheels(m, us, half + 0.6, 2.3);
    m.Sym({{len / 2, 0},
           {len / 2, 2.5},
           {len / 2 - 4, half - 0.8},
           {-len / 2 + 3, half - 0.8},
           {-len / 2, half - 2.5},
           {-len / 2, 0}},
          M_HULL, 2);
    m.Box(len / 2 - 4, -2.6, len / 2 - 1.5, 2.6, M_HULL_DARK, 2);
    // `gun` is counted from u = 5, beyond the turret disc, whose front edge is at 3.3. The turret
    // is painted next and covers the breech.
    m.Bar(0, 0, 5 + gun, 0, 1.4, M_METAL, 4);
    m.Disc(-0.5, 0, 3.8, M_TURRET, 4);
    m.Disc(-1.6, 1.1, 1.1, M_HULL_DARK, 5);
    m.Bar(-len / 2 + 3, -half + 2, -len / 2 - 2.5, -half + 0.5, 0.8, M_METAL, 3);  // aerial
    m.stamps.push_back({-len / 2 + 4, 0});
}

// A towed gun: split trail, wheels, shield and barrel; a heavy field piece has a box trail and bigger wheels.
void TowedGun(Model& m, double barrel, double bore, bool field, bool crew = false) {
    // The two trails also fix the look of the rest: `field` later selects the larger wheels. Both
    // run backwards from just behind the axle at u = 0, so the barrel length given by callers is
    // measured from the axle.
    if (field) {
        m.Bar(-1, 0, -17, 0, 3.2, M_HULL_DARK, 1);
        m.Box(-18, -2.6, -16, 2.6, M_HULL_DARK, 1);
    } else {
        m.Bar(-1, 2, -16, 8, 1.8, M_HULL_DARK, 1);
        m.Bar(-1, -2, -16, -8, 1.8, M_HULL_DARK, 1);
        m.Box(-17, 7, -15, 9.5, M_HULL_DARK, 1), m.Box(-17, -9.5, -15, -7, M_HULL_DARK, 1);
    }
    const double wr = field ? 3.2 : 2.4, wv = field ? 7.5 : 7.2;
    for (double side : {-1.0, 1.0}) m.Box(-wr, side * (wv - 1.6), wr, side * (wv + 0.8), M_TYRE, 2);
    m.Box(-3, -2.2, 3, 2.2, M_METAL, 3);  // cradle
    m.Bar(0, 0, barrel, 0, bore, M_METAL, 3);
    m.Bar(barrel - 1.4, 0, barrel, 0, bore + 0.8, M_METAL, 3);
    // The shield has the barrel's height and is painted later, so it hides the barrel between u =
    // 1.2 and 3.5. The cradle stays visible behind it and the rest of the barrel in front.
    m.Sym({{3.5, 0}, {3.5, wv - 1.5}, {2, wv - 0.6}, {1.2, wv - 0.6}, {1.2, 0}}, M_HULL, 3);  // shield
    if (crew)
        for (auto [u, v] : {std::pair{-6.0, -4.5}, {-9.0, 4.0}, {-13.0, -1.5}}) {
            m.Ellipse(u, v, 1.6, 2.6, M_CANVAS, 2);
            m.Disc(u + 0.2, v, 1.5, M_HELMET, 3);
        }
    m.stamps.push_back({-5, 0});
}

// A heavy anti-aircraft gun on its cruciform platform, barrel raised (seen foreshortened).
void FlakGun(Model& m, double barrel) {
    // The platform is built upwards from height 1 to the barrel at 4. These steps are what Render
    // turns into lit edges and shadows, since many of the parts share similar tones.
    m.Bar(-13, 0, 13, 0, 2.4, M_HULL_DARK, 1);
    m.Bar(0, -12, 0, 12, 2.4, M_HULL_DARK, 1);
    for (auto [u, v] : {std::pair{-13.0, 0.0}, {13.0, 0.0}, {0.0, -12.0}, {0.0, 12.0}})
        m.Disc(u, v, 2.0, M_HULL_DARK, 1);
    m.Disc(0, 0, 6, M_HULL, 2);
    m.Box(-3.5, -3.5, 3.5, 3.5, M_TURRET, 3);
    m.Bar(0, 0, barrel, 0, 2.4, M_METAL, 4);
    m.Bar(barrel - 2, 0, barrel, 0, 3.0, M_METAL, 4);
    for (auto [u, v] : {std::pair{-8.0, -6.0}, {-8.0, 6.0}}) {
        m.Ellipse(u, v, 1.6, 2.6, M_CANVAS, 2);
        m.Disc(u + 0.2, v, 1.5, M_HELMET, 3);
    }
    m.stamps.push_back({-4.5, 7});
}

// Light anti-aircraft: a round mount with one, two or four short barrels.
void LightFlak(Model& m, int barrels, bool wheeled) {
    if (wheeled) {
        m.Bar(-12, 0, 12, 0, 2.0, M_HULL_DARK, 1);
        for (double u : {-7.0, 7.0})
            for (double side : {-1.0, 1.0}) m.Box(u - 2, side * 5.5, u + 2, side * 7.5, M_TYRE, 1);
        m.Box(-9, -4.5, 9, 4.5, M_HULL, 2);
    }
    m.Disc(0, 0, 6.5, M_HULL_DARK, 2);
    m.Disc(0, 0, 5, M_TURRET, 3);
    const double spread = barrels >= 4 ? 1.6 : 1.4;
    for (int i = 0; i < barrels; ++i) {
        // Centres the barrels on the axis whatever their number. Two lie at -1.4 and 1.4; four lie
        // at -3.6, -1.2, 1.2 and 3.6; a single one lies at 0.
        const double v = (i - (barrels - 1) / 2.0) * spread * (barrels == 4 ? 1.5 : 2);
        m.Bar(0, v, 14, v, 1.2, M_METAL, 4);
    }
    m.Ellipse(-3, 0, 1.6, 2.6, M_CANVAS, 3), m.Disc(-2.8, 0, 1.5, M_HELMET, 4);
    m.stamps.push_back({-3, -8});
}

// Shapes laid out on the screen rather than on the model: the standing figures of the foot units.
struct Screen {
    // Turns its shapes backwards into model coordinates, so that the turn applied by Paint cancels
    // out and they stand upright in every facing. Positions are offsets from the model's origin, x
    // right and y down, and are still subject to the model's scale and centre.
    Model& m;
    std::pair<double, double> ToModel(double x, double y) const { return {x * m.fx + y * m.fy, -x * m.fy + y * m.fx}; }
    // Paint needs a box in model coordinates, so the four corners are turned and enclosed. That
    // box is larger than the shape, and the wrapper turns each point back to the screen before
    // asking `inside`, which does the real limiting.
    void Shape(double x0, double y0, double x1, double y1, Mat mat, int h,
               const std::function<bool(double, double)>& inside) {
        double u0 = 1e9, v0 = 1e9, u1 = -1e9, v1 = -1e9;
        for (double x : {x0, x1})
            for (double y : {y0, y1}) {
                auto [u, v] = ToModel(x, y);
                u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
            }
        const double fx = m.fx, fy = m.fy;
        m.Paint(u0, v0, u1, v1, mat, h,
                [&, fx, fy](double u, double v) { return inside(u * fx - v * fy, u * fy + v * fx); });
    }
    void Ellipse(double cx, double cy, double rx, double ry, Mat mat, int h) {
        Shape(cx - rx, cy - ry, cx + rx, cy + ry, mat, h, [=](double x, double y) {
            const double a = (x - cx) / rx, b = (y - cy) / ry;
            return a * a + b * b <= 1;
        });
    }
    // Turning both ends is enough, because a rotation keeps lengths and the width therefore needs
    // no conversion.
    void Bar(double xa, double ya, double xb, double yb, double width, Mat mat, int h) {
        auto [ua, va] = ToModel(xa, ya);
        auto [ub, vb] = ToModel(xb, yb);
        m.Bar(ua, va, ub, vb, width, mat, h);
    }
};

// A soldier standing at ground point (x, y), seen from the front, the side or the back as he faces.
void Figure(Screen& s, double x, double y, double fx, double fy, char kit) {
    // `side` runs from 0, seen from the front or back, to 1 in profile, and blends the offsets
    // below so that one drawing covers the facings. Heights are subtracted from y: the feet are at
    // y and the helmet about 12 units above.
    const double side = std::abs(fx), front = fy;  // front > 0: he faces the viewer
    s.Ellipse(x, y + 0.3, 2.8, 1.1, M_TYRE, 1);    // his shadow
    // From the front the feet stand 0.9 to either side; in profile that spread fades out and a
    // stride of 1.8 along the facing takes its place.
    for (double leg : {-1.0, 1.0}) {
        const double fxl = x + leg * (0.9 * (1 - side) + 1.8 * fx * side), fyl = y + leg * 0.6 * fy * side;
        s.Bar(x + leg * 0.7 * (1 - side), y - 4.5, fxl, fyl - 0.4, 1.5, M_HULL_DARK, 2);
    }
    if (kit == 's')
        s.Bar(x - 5 * fx - 1.5 * (1 - side), y + 0.5 - 2 * fy, x + 6 * fx + 1.5 * (1 - side), y + 0.5 + 2 * fy, 0.9,
              M_WHITE, 2);
    const double tw = 1.6 + 0.7 * (1 - side);
    // Held back as a lambda because its place in the painting order depends on the view: before
    // the torso when he faces the viewer, so the body hides most of it, and after the torso in
    // profile or from behind.
    auto pack = [&] {
        s.Ellipse(x - 1.6 * fx, y - 7.2, 1.5 + 0.4 * (1 - side), 1.9, kit == 'e' ? M_KIT : M_CANVAS, 3);
    };
    if (front > 0.2) pack();
    s.Ellipse(x, y - 7.0, tw, 3.0, M_HULL, 3);
    if (front <= 0.2) pack();
    // rifle: across the chest seen from the front, forward seen from the side
    s.Bar(x - 2.2 * (1 - side) - 2 * fx, y - 5, x + 2.2 * (1 - side) + 6.5 * fx, y - 10.5 + 2.5 * side, 0.9, M_METAL,
          4);
    s.Ellipse(x + 0.5 * fx, y - 11.2, 1.8, 1.8, M_SKIN, 4);
    // Goes over the upper part of the face. Seen from behind, the next line adds a lower piece of
    // helmet that covers most of what is left of the face.
    s.Ellipse(x + 0.2 * fx, y - 11.9 + 0.3 * front, 2.1, 1.4, M_HELMET, 5);
    if (front < -0.2) s.Ellipse(x, y - 11.0, 1.6, 1.0, M_HELMET, 5);  // the back of the helmet
}

// Words in the name choose the equipment and the class chooses the weapon, so a formation can
// combine both. The two weapon classes get two men even if the name marks them as airborne;
// airborne infantry get three and the rest four.
void Squad(Model& m, const Kind& k) {
    const bool para = k.NameHas("Fallschirm") || k.NameHas("Airborne") || k.NameHas("Parachute") ||
                      k.NameHas("Desant") || k.NameHas("Paratroop");
    const bool engineer = k.NameHas("Pionier") || k.NameHas("Engineer") || k.NameHas("Sapper");
    const bool ski = k.NameHas("Ski");
    const bool atRifle = k.cls == "at", gunTeam = k.cls == "ad";
    const char kit = engineer ? 'e' : ski ? 's' : ' ';
    // BuildUnitIconSheet reads this from the measuring pass to give figures the largest
    // enlargement, so it must be set during that pass too.
    m.foot = true;
    Screen s{m};
    const double fx = m.fx, fy = m.fy;
    // Ground points of the formation, turned with the facing and seen at a slant.
    auto ground = [&](double u, double v) { return std::pair{u * fx - v * fy, (u * fy + v * fx) * 0.6 + 5.5}; };
    if (para) {  // the canopy they came down under, lying behind them
        // Plain names, not a structured binding: the lambda below captures them.
        const auto canopy = ground(-10, 0);
        const double cx = canopy.first, cy = canopy.second;
        s.Shape(cx - 11, cy - 7, cx + 11, cy + 7, M_WHITE, 1, [=](double x, double y) {
            const double a = (x - cx) / 10, b = (y - cy) / 6;
            return a * a + b * b <= 1;
        });
        for (double t : {-0.6, 0.0, 0.6})
            s.Bar(cx, cy, cx + 10 * std::sin(t + 1.57 * fy), cy + 6 * std::cos(t + 1.57 * fy) * 0 + 6 * std::sin(t),
                  0.6, M_CANVAS, 1);
    }
    std::vector<std::pair<double, double>> formation =
        atRifle || gunTeam ? std::vector<std::pair<double, double>>{{3, -5}, {-4, 4}}
        : para             ? std::vector<std::pair<double, double>>{{6, -4}, {0, 5}, {-2, -6}}
                           : std::vector<std::pair<double, double>>{{7, 0}, {0, -8}, {0, 8}, {-7, 0}};
    std::vector<std::pair<double, double>> at;
    for (auto [u, v] : formation) at.push_back(ground(u, v));
    // Figures overlap, and later paint wins. Sorting by y paints the men lower on the screen last,
    // in front of those behind them; the order has to be found anew for each facing.
    std::sort(at.begin(), at.end(), [](auto a, auto b) { return a.second < b.second; });  // far ones first
    if (atRifle) {
        auto [x, y] = ground(2, 0);
        s.Bar(x - 5 * fx, y - 5 * fy * 0.6, x + 9 * fx, y + 9 * fy * 0.6 - 1, 1.3, M_METAL, 3);
    }
    if (gunTeam) {  // a heavy machine gun on its tripod, raised against aircraft
        auto [x, y] = ground(5, 3);
        for (double l : {-1.0, 1.0}) s.Bar(x, y - 5, x + 3 * l, y, 1.0, M_METAL, 2);
        s.Bar(x, y - 5, x - 2 * fx, y - 5 + 3 * fy * 0.6 + 2, 1.0, M_METAL, 2);
        s.Bar(x - 3 * fx, y - 4, x + 6 * fx, y - 11, 1.6, M_METAL, 3);
        s.Ellipse(x, y - 6, 1.6, 1.4, M_HULL_DARK, 3);
    }
    for (auto [x, y] : at) Figure(s, x, y, fx, fy, kit);
    // Painted after the men, and at a greater height than any part of them, so the pole passes in
    // front of the whole group.
    if (engineer) {  // a bangalore torpedo carried between them
        auto [x0, y0] = ground(-4, -9);
        auto [x1, y1] = ground(8, 9);
        s.Bar(x0, y0 - 6, x1, y1 - 6, 1.4, M_KIT, 6);
    }
}

void Bunker(Model& m, const Kind& k) {
    // Two different works share the class. Names with these words get a wire belt, a trench and
    // two round posts; other names get one large block, which has a gun only if its name says
    // battery or casemate.
    const bool line = k.NameHas("Pillbox") || k.NameHas("Zone");
    if (line) {  // wire and trench in front, round pillboxes
        for (double v = -16; v <= 16; v += 4)
            m.Bar(9, v - 2, 9, v + 2, 0.8, M_METAL, 1), m.Bar(8, v, 10, v + 2, 0.7, M_METAL, 1);
        m.Bar(3, -16, 3, 16, 2.2, M_HULL_DARK, 1);
        for (double v : {-10.0, 10.0}) {
            m.Disc(-3, v, 6, M_CONCRETE, 2);
            m.Disc(-3, v, 3.5, M_CAMO, 3);
            m.Box(2.5, v - 2, 3.5, v + 2, M_TYRE, 3);
        }
        m.stamps.push_back({-3, 0});
        return;
    }
    m.Sym({{10, 0}, {10, 9}, {5, 14}, {-10, 14}, {-10, 0}}, M_CONCRETE, 2);
    m.Sym({{7, 0}, {7, 7}, {3, 11}, {-7, 11}, {-7, 0}}, M_CAMO, 3);
    m.Box(9.5, -5, 10.5, 5, M_TYRE, 3);  // embrasure
    if (k.NameHas("Battery") || k.NameHas("Casemate")) m.Bar(4, 0, 17, 0, 2.4, M_METAL, 4);
    m.Disc(-3, -5, 1.8, M_HULL_DARK, 4), m.Disc(-3, 5, 2.4, M_CONCRETE, 4);
    m.stamps.push_back({-2, 0});
}

// Aircraft: fuselage, wings, tail and engines, seen from above.
void Aircraft(Model& m, const Kind& k) {
    // Both flags leave this function: `flying` makes Render cast the ground shadow and
    // BuildUnitIconSheet shift the model, while `bigStamp` asks for the large marking.
    m.flying = true;
    m.bigStamp = true;
    const std::string& c = k.cls;
    int engines = 1;
    double span = 30, length = 24, chord = 6;
    bool jet = k.Is("m262"), glider = k.Is("hors"), bombs = false, gull = k.Is("ju87") || k.Is("c200");
    // Class values come first and icon codes then override them, so the order of these lines
    // matters. A "zlb" starts with span 44 and two engines, and the code "b17" raises that to 50
    // and four.
    if (c == "ztb") span = 32, length = 25, chord = 6.5, bombs = true;
    if (k.Is("hs29")) engines = 2;
    if (c == "zlb") span = 44, length = 32, chord = 7.5, engines = 2;
    if (k.Is("b17") || k.Is("lanc")) span = 50, length = 34, chord = 8, engines = 4;
    if (k.Is("sm79")) engines = 3;
    if (c == "ztpt") span = 44, length = 32, chord = 8, engines = 2;
    if (k.Is("ju52") || k.Is("sm81")) engines = 3;
    if (glider) span = 46, length = 30, chord = 6, engines = 0;
    if (jet) engines = 2, span = 30, length = 26;
    if (k.Is("gp20")) span = 30;
    const double half = span / 2, nose = length * 0.5, tail = -length * 0.5;
    const double body = c == "ztpt" ? 2.8 : c == "zlb" ? 2.5 : 2.0;
    // wings: tapered, a little swept on the jet
    const double sweep = jet ? 3 : 0.8, wu = c == "zftr" || c == "ztb" ? nose * 0.25 : nose * 0.2;
    // The bent wing has an extra corner at 35 percent of the half span, where the taper changes,
    // and a dark strip along the trailing edge of the inner part. The other branch tapers straight
    // from root to tip.
    if (gull) {
        m.Sym({{wu + chord * 0.5, 0},
               {wu + chord * 0.4, half * 0.35},
               {wu + chord * 0.2 - sweep, half},
               {wu - chord * 0.35 - sweep, half},
               {wu - chord * 0.55, half * 0.35},
               {wu - chord * 0.5, 0}},
              M_HULL, 2);
        m.Box(wu - chord * 0.55, -half * 0.35, wu - chord * 0.4, half * 0.35, M_HULL_DARK, 2);
    } else {
        m.Sym({{wu + chord * 0.5, 0},
               {wu + chord * 0.22 - sweep, half},
               {wu - chord * 0.3 - sweep, half},
               {wu - chord * 0.5, 0}},
              M_HULL, 2);
    }
    // tailplane and fin
    m.Sym({{tail + 4.5, 0}, {tail + 2.5, span * 0.2}, {tail + 0.2, span * 0.2}, {tail + 0.5, 0}}, M_HULL, 2);
    // engines on the wings
    std::vector<double> ev;
    if (engines == 2) ev = {-half * 0.35, half * 0.35};
    if (engines == 3) ev = {-half * 0.38, 0, half * 0.38};
    if (engines == 4) ev = {-half * 0.62, -half * 0.3, half * 0.3, half * 0.62};
    if (jet) ev = {-half * 0.4, half * 0.4};
    for (double v : ev) {
        // The middle engine of three sits in the nose. It is skipped here, and its propeller is
        // drawn after the fuselage, where single-engined types get theirs.
        if (v == 0) continue;
        m.Ellipse(wu + 0.5, v, chord * 0.85, 1.9, M_HULL_DARK, 3);
        if (!jet) m.Bar(wu + chord * 0.85 + 0.8, v - 2.8, wu + chord * 0.85 + 0.8, v + 2.8, 0.6, M_PROP, 3);
    }
    // fuselage
    m.Sym({{nose, 0}, {nose - 1, body * 0.8}, {nose - 5, body}, {tail + 5, body * 0.8}, {tail, 0.8}, {tail, 0}},
          M_TURRET, 3);
    m.Bar(tail + 0.5, 0, tail + 5, 0, 1.0, M_HULL_DARK, 4);                                      // fin seen from above
    if (c == "zlb") m.Ellipse(nose - 1.8, 0, 2.2, body * 0.75, M_GLASS, 4);                      // glazed nose
    m.Ellipse(c == "zlb" || c == "ztpt" ? nose - 5 : wu + 1.5, 0, 1.8, body * 0.6, M_GLASS, 4);  // cockpit
    if (engines == 1 || engines == 3) {
        m.Bar(nose + 0.6, -3.8, nose + 0.6, 3.8, 0.6, M_PROP, 4);
        m.Disc(nose, 0, 1.0, M_METAL, 4);
    }
    if (bombs) {
        for (double v : {-half * 0.45, half * 0.45}) m.Ellipse(wu - 0.5, v, 2.4, 0.9, M_TYRE, 3);
        m.Ellipse(wu - 1.5, 0, 3.0, 1.0, M_TYRE, 2);
    }
    if (c == "ztpt" && !glider)  // cabin windows
        for (double u = tail + 8; u < nose - 7; u += 2.2) m.Box(u, body * 0.45, u + 0.9, body * 0.75, M_GLASS, 4);
    // One marking on either wing, 72 percent of the way to the tip. Half the sweep is taken off so
    // that the anchor stays on the wing where it leans back.
    m.stamps.push_back({wu - chord * 0.05 - sweep * 0.5, -half * 0.72});
    m.stamps.push_back({wu - chord * 0.05 - sweep * 0.5, half * 0.72});
}

// Warships and merchantmen: hull with sheer, deck, superstructure, funnels, turrets, wake.
void Ship(Model& m, const Kind& k) {
    const std::string& c = k.cls;
    // These values serve classes without a line of their own below, including an empty class. The
    // submarine and carrier use them for the wake, then draw hulls from fixed coordinates. No ship
    // adds a stamp anchor, so ships carry no marking.
    double len = 40, beam = 5;
    int turretsFore = 2, turretsAft = 1, funnels = 2;
    double gun = 2.2;
    if (c == "sdd") len = 36, beam = 3.6, turretsFore = 2, turretsAft = 2, funnels = 2, gun = 1.6;
    if (c == "scl") len = 40, beam = 4.4, turretsFore = 2, turretsAft = 2, funnels = 2, gun = 1.8;
    if (c == "sca") len = 42, beam = 5.0, turretsFore = 2, turretsAft = 2, funnels = 2, gun = 2.0;
    if (c == "sbc") len = 45, beam = 5.8, turretsFore = 2, turretsAft = 1, funnels = 1, gun = 2.6;
    if (c == "sbb") len = 46, beam = 6.6, turretsFore = 2, turretsAft = 2, funnels = 1, gun = 3.0;
    // Taken after the class has set the length, since wake, hull and turrets are all placed from
    // these two ends. The foam follows at height 0, before any hull, so the hull covers its inner
    // edges.
    const double bow = len / 2, stern = -len / 2;
    // wake behind and the bow wave
    m.Poly({{stern + 1, -beam * 0.7}, {stern - 4, -beam - 1.5}, {stern - 4, beam + 1.5}, {stern + 1, beam * 0.7}},
           M_FOAM, 0);
    m.Poly({{bow - 1, 0}, {bow - 7, -beam - 1.4}, {bow - 8, -beam - 0.6}, {bow - 4, -beam * 0.5}}, M_FOAM, 0);
    m.Poly({{bow - 1, 0}, {bow - 7, beam + 1.4}, {bow - 8, beam + 0.6}, {bow - 4, beam * 0.5}}, M_FOAM, 0);
    if (c == "sub") {
        m.Sym({{18, 0}, {15, 1.8}, {8, 2.8}, {-12, 2.8}, {-18, 0.8}, {-18, 0}}, M_NAVY_DARK, 1);
        m.Box(-12, -0.4, 14, 0.4, M_NAVY, 1);
        m.Sym({{4, 0}, {3, 1.6}, {-3, 1.6}, {-4, 0}}, M_NAVY, 3);
        m.Bar(1, 0, 7.5, 0, 1.0, M_METAL, 4);  // periscope standards and deck gun
        m.Bar(7, 0, 11, 0, 1.1, M_METAL, 2);
        return;
    }
    if (c == "car") {
        m.Sym({{23, 0}, {19, 4.5}, {12, 6.5}, {-23, 6.5}, {-23, 0}}, M_NAVY_DARK, 1);
        m.Sym({{21, 0}, {21, 6.0}, {-22.5, 6.0}, {-22.5, 0}}, M_TYRE, 2);  // flight deck
        for (double u = -20; u < 20; u += 4) m.Box(u, -0.3, u + 2, 0.3, M_WHITE, 2);
        m.Box(-22.5, -6, -21.5, 6, M_WHITE, 2);
        m.Box(-5, 6.0, 7, 9.4, M_NAVY, 3);  // island
        m.Ellipse(1, 8, 2.0, 1.2, M_NAVY_DARK, 4);
        for (auto [u, v] : {std::pair{-16.0, -2.8}, {-16.0, 2.8}, {-10.0, 0.0}, {12.0, -3.0}}) {  // aircraft parked
            m.Bar(u - 2.2, v, u + 2.2, v, 1.2, M_NAVY, 3);
            m.Bar(u + 0.6, v - 2.6, u + 0.6, v + 2.6, 1.2, M_NAVY, 3);
        }
        return;
    }
    if (c == "stpt") {
        len = 38, beam = 6.5;
        m.Sym({{19, 0}, {15, 4.5}, {9, 6.5}, {-15, 6.5}, {-19, 4.5}, {-19, 0}}, M_NAVY_DARK, 1);
        m.Sym({{17.5, 0}, {14, 3.8}, {9, 5.4}, {-15, 5.4}, {-17.5, 3.8}, {-17.5, 0}}, M_NAVY, 2);
        for (double u : {9.0, 2.0, -12.0}) m.Box(u - 2.2, -3.2, u + 2.2, 3.2, M_WOOD, 3);  // hatches
        m.Box(-8, -4.6, -2.5, 4.6, M_DECK, 4);                                             // bridge house
        m.Disc(-5.2, 0, 1.8, M_TYRE, 5);                                                   // funnel
        // The second position works out at u = -15, where the matching post is drawn on the next
        // line.
        for (double u : {5.5, -1.0 + 11.0 - 25.0}) m.Bar(u, -4, u, 4, 0.8, M_METAL, 4);    // derricks
        m.Disc(5.5, 0, 1.0, M_METAL, 5), m.Disc(-15, 0, 1.0, M_METAL, 5);
        return;
    }
    m.Sym({{bow, 0}, {bow - 5, beam * 0.65}, {bow - 12, beam}, {stern + 6, beam}, {stern + 1, beam * 0.65}, {stern, 0}},
          M_NAVY_DARK, 1);
    m.Sym({{bow - 1.5, 0},
           {bow - 6, beam * 0.5},
           {bow - 12, beam - 1.0},
           {stern + 6, beam - 1.0},
           {stern + 1.5, beam * 0.5},
           {stern + 1, 0}},
          M_DECK, 2);
    // superstructure in the middle
    const double midF = len * 0.14, midA = -len * 0.12;
    m.Sym({{midF, 0}, {midF, beam * 0.5}, {midA, beam * 0.5}, {midA, 0}}, M_NAVY, 3);
    m.Box(midF - 2.5, -beam * 0.35, midF - 0.5, beam * 0.35, M_NAVY_DARK, 4);  // bridge
    for (int f = 0; f < funnels; ++f) {
        // One funnel stands in the middle of the superstructure; two stand near its ends. For len
        // 42 it runs from -5.04 to 5.88, which puts them at -2.54 and 2.38.
        const double u = funnels == 1 ? (midF + midA) / 2 : midA + 2.5 + f * (midF - midA - 6);
        m.Ellipse(u, 0, 1.9, std::min(1.6, beam * 0.4), M_TYRE, 5);
    }
    // turrets: fore superfiring pair, aft pair
    const double tr = std::max(1.6, beam * 0.45), step = tr * 2.3;
    // `dir` is 1 for guns pointing at the bow and -1 for the stern. Calibres above 2.4 get two
    // barrels either side of the centre line, smaller ones a single barrel on it. The disc comes
    // last to cover the breeches.
    auto turret = [&](double u, double dir, int height) {
        m.Bar(u, 0, u + dir * (tr + gun * 2.2), -0.6 * (gun > 2.4), gun > 2.4 ? 0.8 : 0.9, M_METAL, height);
        if (gun > 2.4) m.Bar(u, 0.9, u + dir * (tr + gun * 2.2), 0.9, 0.8, M_METAL, height);
        m.Disc(u, 0, tr, M_TURRET, height);
        m.Disc(u - dir * tr * 0.35, 0, tr * 0.35, M_NAVY_DARK, height);
    };
    // The outermost turret is painted first and lowest, the inner one later and one step higher,
    // so its barrels lie over its neighbour. In class "sbb" the fore pair stands at about 18.2
    // (height 3) and 11.4 (height 4).
    for (int t = 0; t < turretsFore; ++t) turret(midF + 2 + tr + (turretsFore - 1 - t) * step, 1, 3 + t);
    for (int t = 0; t < turretsAft; ++t) turret(midA - 2 - tr - (turretsAft - 1 - t) * step, -1, 3 + t);
}

void Bridge(Model& m) {  // a treadway laid over the stream
    m.Box(-14, -9, 14, 9, M_WOOD, 1);
    for (double u = -13; u < 14; u += 3) m.Box(u, -9, u + 0.8, 9, M_HULL_DARK, 1);
    m.Box(-14, -9, 14, -7.6, M_METAL, 2), m.Box(-14, 7.6, 14, 9, M_METAL, 2);
    for (double u : {-15.5, 15.5}) m.Box(u - 1.5, -10, u + 1.5, 10, M_CONCRETE, 2);
}

// The order of tests matters: special icon codes are tried before the general shape of their
// class. "bridg" comes first of all because its fallback entry carries the tank class. Classes
// that match nothing here end up as ships.
void DrawModel(Model& m, const Kind& k) {
    const std::string& c = k.cls;
    if (k.Is("bridg")) return Bridge(m);
    if (c == "inf") return Squad(m, k);
    if (c == "tk") {
        if (k.Is("brlg")) {
            // Borrows just the tracked hull, with no turret and a gun of zero length and width.
            // The bridge panels at heights 5 and 6 then lie over it.
            Tank(m, 30, 9.5, 0, 0, true, 0);
            m.Box(-20, -7, 20, 7, M_METAL, 5);
            m.Box(-19, -5.5, 19, 5.5, M_WOOD, 6);
            for (double u = -17; u < 19; u += 4) m.Box(u, -5.5, u + 0.8, 5.5, M_HULL_DARK, 6);
            return;
        }
        if (k.Is("avre")) return Tank(m, 34, 10.5, 5.5, 3.5, false, 3.6);
        if (k.Is("l35")) return Tank(m, 20, 6.5, 0, 6, true, 1.3);
        struct T {
            const char* icon;
            double len, half, turret, gun;
        } table[] = {{"tig2", 38, 11.5, 6.2, 15}, {"tig1", 35, 11.5, 6.0, 12}, {"pnth", 37, 11, 5.5, 14},
                     {"is2", 36, 11, 6.0, 12},    {"kv1", 34, 11, 6.0, 9},     {"m26", 35, 11, 6.0, 12},
                     {"p40i", 32, 10, 5.2, 9},    {"chur", 36, 11, 5.2, 7},    {"b1b", 36, 10, 4.2, 5},
                     {"pz2c", 26, 8, 4.0, 5},     {"m3l", 26, 8.5, 4.3, 6},    {"t26", 26, 8.5, 4.6, 7},
                     {"r35", 24, 8.5, 4.3, 4},    {"7tp", 26, 8.5, 4.4, 6},    {"r2tk", 25, 8, 4.2, 5},
                     {"pz38", 27, 8.5, 4.5, 6},   {"tbd", 32, 10, 5.5, 9}};
        for (const T& t : table)
            if (k.Is(t.icon)) return Tank(m, t.len, t.half, t.turret, t.gun, false);
        // Tanks without a row in the table share this medium size, so a new icon code still gets a
        // usable drawing.
        return Tank(m, 31, 10, 5.4, 9, false);
    }
    if (c == "rcn") {
        const bool big = k.Is("s234") || k.Is("m8") || k.Is("pan8") || k.Is("dalc") || k.Is("csab");
        return ArmouredCar(m, k.Is("s234") ? 4 : big ? 3 : 2, big ? 26 : 21, big ? 6 : 3);
    }
    if (c == "tpt") {
        if (k.Is("bren")) return Carrier(m);
        const bool half = k.Is("s251") || k.Is("m5");
        return Truck(m, half, half ? 28 : 28);
    }
    if (c == "at") {
        // A man-carried rifle is drawn as infantry. Squad sees the class "at" and gives the group
        // two men and the long weapon.
        if (k.Is("wz35")) return Squad(m, k);
        if (k.move > 1) {  // tank destroyers and assault guns
            if (k.Is("m10") || k.Is("m18")) return Tank(m, 32, 10, 5.8, 10, false, 1.8);
            if (k.Is("mrd2")) {
                Tank(m, 28, 9, 0, 12, true);
                m.Box(-6, -5, 4, 5, M_HULL_DARK, 4);  // open fighting compartment
                return;
            }
            return Tank(m, k.Is("jgpt") ? 37 : 32, k.Is("jgpt") ? 11 : 10, 0, k.Is("jgpt") ? 16 : 11, true, 2.0);
        }
        const double barrel = k.Is("pk36") || k.Is("25at") || k.Is("2pdr") ? 13
                              : k.Is("pk40") || k.Is("17pd")               ? 19
                                                                           : 16;
        return TowedGun(m, barrel, 1.4, false);
    }
    if (c == "aty") {
        if (k.Is("nebw")) {  // six tubes on a light carriage
            for (double side : {-1.0, 1.0}) m.Box(-2.5, side * 5.5, 2.5, side * 8, M_TYRE, 1);
            m.Bar(-2, 0, -14, 0, 2.2, M_HULL_DARK, 1);
            for (int i = 0; i < 6; ++i) {
                const double a = i * kPi / 3;
                m.Disc(1 + 2.6 * std::cos(a), 2.6 * std::sin(a), 1.7, M_METAL, 3);
            }
            m.stamps.push_back({-7, 4});
            return;
        }
        if (k.Is("kat")) {  // rocket rails on a lorry
            Truck(m, false, 30);
            m.Box(-15, -5.5, 5, 5.5, M_METAL, 5);
            for (double v = -4.5; v <= 4.6; v += 1.8) m.Box(-15, v, 5, v + 0.8, M_TYRE, 6);
            return;
        }
        if (k.move > 1) {  // self-propelled howitzer: open fighting compartment, short thick barrel
            // Uses the casemate branch for the chassis and repaints the top at height 4. The
            // barrel and crew follow at 5, so they stand out from the open compartment.
            Tank(m, 32, 10, 0, 0, true, 0);
            m.Box(-10, -6.5, 4, 6.5, M_TURRET, 4);
            m.Box(-8.5, -5, 2.5, 5, M_HULL_DARK, 4);
            m.Bar(0, 0, 22, 0, 2.6, M_METAL, 5);
            m.Disc(-5, 2.5, 1.4, M_HELMET, 5), m.Disc(-4, -2.5, 1.4, M_HELMET, 5);
            return;
        }
        const bool heavy = k.Is("sfh8") || k.Is("55in") || k.Is("155f") || k.Is("m30");
        return TowedGun(m, heavy ? 17 : 14, heavy ? 3.0 : 2.4, true);
    }
    if (c == "aa") return FlakGun(m, k.Is("fl38") ? 10 : 17);
    if (c == "ad") {
        if (k.Is("m16")) {  // quad mount on a half-track
            Truck(m, true, 28);
            m.Disc(-5, 0, 4.5, M_TURRET, 5);
            for (double v : {-2.2, -0.8, 0.8, 2.2}) m.Bar(-5, v, 5, v, 1.0, M_METAL, 6);
            return;
        }
        if (k.Is("dsk")) return Squad(m, k);
        const int barrels = k.Is("flv") ? 4 : k.Is("htch") || k.Is("maa") ? 2 : 1;
        return LightFlak(m, barrels, !k.Is("b20"));
    }
    if (c == "frt") return Bunker(m, k);
    if (c.size() && c[0] == 'z') return Aircraft(m, k);
    return Ship(m, k);
}

// ---- from samples to pixels ----------------------------------------------------------------------------------

bool Thin(uint8_t m) { return m == M_METAL || m == M_PROP || m == M_WHITE; }

// Gives each material its tone before edge shading. The `at` helper shifts the level so that
// positive means darker on either kind of ramp: a hull level of 10 becomes 13 for dark hull parts
// and 9 for the turret.
Tone ToneOf(uint8_t mat, const Scheme& s) {
    const Tone h = s.hull, n = s.navy;
    auto at = [](Tone t, int d) { return Tone{t.first, t.count, t.level + (DarkFirst(t.first) ? -d : d)}; };
    switch (mat) {
        case M_HULL: return h;
        case M_HULL_DARK: return at(h, 3);
        case M_TURRET: return at(h, -1);
        case M_TRACK: return Greys(11);
        case M_LINK: return Greys(9);
        case M_METAL: return Greys(11);
        case M_TYRE: return Greys(12);
        case M_CANVAS: return at(h, -2);
        case M_GLASS: return {192, 16, 2};
        // The deck changes ramp for navies painted from 192, where it is a different tone from the
        // hull ramp in either case, so the deck stays distinct from the ship's sides.
        case M_DECK: return s.navy.first == 192 ? Tone{208, 16, 5} : Tone{144, 16, 7};
        case M_NAVY: return at(n, -1);
        case M_NAVY_DARK: return at(n, 2);
        case M_FOAM: return Greys(1);
        case M_PROP: return Greys(4);
        case M_WOOD: return {80, 16, 6};
        case M_CONCRETE: return Greys(6);
        case M_CAMO: return {176, 16, 6};
        case M_HELMET: return at(h, -3);
        case M_KIT: return {80, 16, 9};
        case M_WHITE: return Greys(2);
        case M_SKIN: return {160, 16, 2};
        default: return Greys(7);
    }
}

// Adds the shade and clamps to the ramp, so strong shading flattens out instead of running into
// the neighbouring colours. Level 13 with shade 2 on {208, 16} is clamped from 15 to 13 and gives
// index 221.
uint8_t Colour(Tone t, int shade) {
    int level = t.level + (DarkFirst(t.first) ? -shade : shade);
    const int last = int(t.count) - 3;  // two steps of hex shading stay inside the ramp
    return uint8_t(t.first + std::clamp(level, 0, last));
}

// Works in passes that build on one another: samples are voted into pixels, then come the ground
// shadow, the shaded body, the rim and the markings. Later passes draw over earlier ones, so their
// order must be kept.
kit::Pic Render(Model& m, const Scheme& s) {
    kit::Pic pic(kW, kH);
    std::vector<uint8_t> mat(size_t(kW) * kH, M_NONE), z(size_t(kW) * kH, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            int count[M_COUNT] = {};
            int zmax[M_COUNT] = {};
            int covered = 0;
            for (int sy = 0; sy < kS; ++sy)
                for (int sx = 0; sx < kS; ++sx) {
                    const size_t i = size_t(y * kS + sy) * kSW + x * kS + sx;
                    const uint8_t mm = m.mat[i];
                    if (mm == M_NONE) continue;
                    covered++, count[mm]++, zmax[mm] = std::max(zmax[mm], int(m.z[i]));
                }
            int best = 0, bestScore = 0;
            for (int k = 1; k < M_COUNT; ++k) {
                // A sample weighs 8, or 24 for a thin part, and the painters' heights stay at 6 or
                // below, so height merely breaks ties. Five metal samples at height 4 score 124
                // and beat eleven of hull at height 2 with 90.
                const int score = count[k] * (Thin(uint8_t(k)) ? 3 : 1) * 8 + zmax[k];
                if (count[k] && score > bestScore) best = k, bestScore = score;
            }
            // A pixel normally needs 7 of its 16 samples covered. A winning thin material gets by
            // with 4, otherwise barrels and aerials would break up into dots.
            const bool thinEnough = best && Thin(uint8_t(best)) && count[best] >= 4;
            if (covered < 7 && !thinEnough) continue;
            mat[size_t(y) * kW + x] = uint8_t(best);
            z[size_t(y) * kW + x] = uint8_t(zmax[best]);
        }
    // Returns -1 for empty pixels and for positions off the frame, which is lower than any painted
    // height, foam at 0 included. The silhouette therefore counts as a falling edge, and callers
    // need no bounds checks.
    auto zAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= kW || y >= kH || mat[size_t(y) * kW + x] == M_NONE) return -1;
        return int(z[size_t(y) * kW + x]);
    };
    // A flying model casts a stippled shadow on the ground below and to the right.
    if (m.flying)
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (((x + y) & 1) == 0 && zAt(x - 4, y - 5) >= 0) pic.Set(x, y, kBlack);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int h = zAt(x, y);
            if (h < 0) continue;
            // The three tests add up. A part one pixel wide, lit on one side and dark on the
            // other, ends at 0, while a pixel that both drops away at the lower right and lies
            // under something higher can reach 4.
            int shade = 0;
            const int ul = zAt(x - 1, y - 1), lr = zAt(x + 1, y + 1), up = zAt(x, y - 1), left = zAt(x - 1, y);
            if (ul < h || up < h || left < h) shade -= 2;  // lit edge
            if (lr < h || zAt(x + 1, y) < h || zAt(x, y + 1) < h) shade += 2;
            if (ul > h || zAt(x - 2, y - 2) > h) shade += 2;  // in the shadow of a higher part
            pic.Set(x, y, Colour(ToneOf(mat[size_t(y) * kW + x], s), shade));
        }
    // The dark rim, thicker on the side away from the light.
    kit::Pic body = pic;
    // Reads the height map, not the picture, so freshly drawn rim pixels do not count as body and
    // the rim cannot spread. The diagonal test looks up and to the left, which adds the extra
    // corner pixels at the lower right. Rim pixels also cover the stippled shadow.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (zAt(x, y) >= 0) continue;
            const bool rim = zAt(x - 1, y) >= 0 || zAt(x + 1, y) >= 0 || zAt(x, y - 1) >= 0 || zAt(x, y + 1) >= 0 ||
                             zAt(x - 1, y - 1) >= 0;
            if (rim) pic.Set(x, y, kBlack);
        }
    (void)body;
    // National markings.
    const char key = char(m.bigStamp && s.emblem ? std::toupper(s.emblem) : s.emblem);
    for (auto [u, v] : m.stamps) {
        // Looks for the exact key first, then for the small marking if no large one exists. The
        // neutral scheme has emblem 0, which matches neither, so its models stay unmarked.
        const Stamp* stamp = nullptr;
        for (const Stamp& st : kStamps)
            if (st.key == key) stamp = &st;
        if (!stamp) {
            for (const Stamp& st : kStamps)
                if (st.key == s.emblem) stamp = &st;
            if (!stamp) continue;
        }
        int rows = 0, cols = 0;
        while (rows < 7 && stamp->rows[rows]) cols = std::max(cols, int(std::string(stamp->rows[rows]).size())), rows++;
        auto [px, py] = m.ToPixel(u, v);
        // Centres the marking on its turned anchor without turning the marking itself. Five
        // columns round px = 30 start at 27.5, which rounds to 28, so they fill pixels 28 to 32.
        const int x0 = int(std::lround(px - cols / 2.0)), y0 = int(std::lround(py - rows / 2.0));
        for (int r = 0; r < rows; ++r)
            for (int col = 0; stamp->rows[r][col]; ++col) {
                const uint8_t colour = StampColour(stamp->rows[r][col]);
                // The coverage test clips the marking to the model, so one near a wing tip does
                // not spill onto the terrain or the rim.
                if (colour != kit::CLEAR && zAt(x0 + col, y0 + r) >= 0) pic.Set(x0 + col, y0 + r, colour);
            }
    }
    return pic;
}

// Names must match exactly, in lower case as the table has them. The reference points into the
// constant table, so callers may keep it.
const Scheme& SchemeOf(const std::string& country) {
    for (const Scheme& s : kSchemes)
        if (country == s.country) return s;
    return kSchemes[sizeof kSchemes / sizeof kSchemes[0] - 1];
}

// Empty fields are kept, because callers address columns by number: two tabs in a row yield an
// empty string between them. An empty line gives one empty column.
std::vector<std::string> Columns(const std::string& line) {
    std::vector<std::string> cols;
    size_t at = 0;
    for (;;) {
        const size_t tab = line.find('\t', at);
        cols.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) break;
        at = tab + 1;
    }
    return cols;
}
}  // namespace

// Returns one shape file with nine frames, facings 0 to 8, half a turn from down the screen
// through right to up. All frames share one scale, so the unit does not change size as it turns.
std::vector<uint8_t> BuildUnitIconSheet(const UnitIconEntry& entry) {
    const Kind kind{entry.cls, entry.icon, entry.name, entry.move};
    const Scheme& scheme = SchemeOf(entry.country);
    std::vector<std::vector<uint8_t>> frames;
    // Enlarged by class for legibility, then shrunk where it would not fit the frame in every facing.
    Model probe(0);
    // Has to be set before DrawModel, or the probe would paint samples and leave the radius at 0.
    // The flags `flying` and `foot` are also taken from this pass.
    probe.measuring = true;
    DrawModel(probe, kind);
    const bool flying = probe.flying;
    const std::string& c = entry.cls;
    // The first matching line wins, so figures get 1.7 whatever their class. An empty class counts
    // as a ship, in line with DrawModel, and keeps its size.
    const double grow = probe.foot                               ? 1.7
                        : flying                                 ? 1.2
                        : c.empty() || c[0] == 's' || c == "car" ? 1.0
                        : c == "tk" || c == "rcn" || c == "tpt"  ? 1.2
                                                                 : 1.3;
    // Aircraft get a smaller reach because they sit higher in the frame and need room for the
    // shadow: centre 21 plus 20 plus the shadow's drop of 5 is 46, within the 50 rows.
    const double limit = flying ? 20.0 : 23.5;
    // Enlarges by class unless that would exceed the reach. A radius of 25 with limit 23.5 gives
    // 0.94 whatever the class factor. A model that painted nothing has radius 0 and must not be
    // divided by, hence the 1.0.
    const double scale = std::min(grow, probe.radius > 0 ? limit / probe.radius : 1.0);
    for (int facing = 0; facing < 9; ++facing) {
        Model m(facing);
        m.scale = scale;
        if (flying) m.cx = 28, m.cy = 21;  // aloft over the hex, its shadow below and to the right
        DrawModel(m, kind);
        frames.push_back(Render(m, scheme).Frame());
    }
    return BuildShapeFile(frames);
}

// Adds one sheet per icon code, named after the code, and then fills in the fallbacks. It returns
// false, with the archive untouched, if the table cannot be opened or yields no usable row.
bool AddUnitIconSheets(const std::string& equipmentTsv, std::map<std::string, std::vector<uint8_t>>& archive) {
    std::ifstream in(equipmentTsv);
    if (!in) return false;
    // An icon that several nations share is drawn in a neutral scheme.
    std::map<std::string, UnitIconEntry> icons;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> cols = Columns(line);
        // Column 8 is read below, so a row needs at least nine. Rows without an icon code, or with
        // one longer than five characters, are passed over without an error.
        if (cols.size() < 9 || cols[2].empty() || cols[2].size() > 5) continue;
        UnitIconEntry entry;
        entry.icon = cols[2];
        // The cast matters for characters beyond ASCII: a negative char passed to tolower is
        // undefined behaviour.
        for (char& ch : entry.icon) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        // A movement field that is not a number becomes 0, which DrawModel treats as a towed gun
        // in the gun classes.
        entry.country = cols[1], entry.name = cols[3], entry.cls = cols[4], entry.move = std::atoi(cols[8].c_str());
        // The first row with a code supplies its name, class and movement; later rows with the
        // same code can change just the country.
        auto [it, fresh] = icons.emplace(entry.icon, entry);
        // A second country clears the name, which makes SchemeOf return the neutral row. Once
        // cleared it stays so: a further named country differs from the empty string and clears it
        // again.
        if (!fresh && it->second.country != entry.country) it->second.country.clear();
    }
    if (icons.empty()) return false;
    // Replaces any sheet already stored under the same name, unlike the fallbacks below, which
    // give way to an existing one.
    for (const auto& [icon, entry] : icons) archive[icon + ".shp"] = BuildUnitIconSheet(entry);
    // The fallbacks by class, and the marker of a bridged ford.
    const UnitIconEntry fallbacks[] = {{"tbd", "", "tk", "", 5},
                                       {"i30", "", "inf", "", 3},
                                       {"gp20", "", "zftr", "", 9},
                                       {"gen20", "", "sdd", "", 8},
                                       {"bridg", "", "tk", "", 0}};
    // Runs after the equipment sheets so that a fallback is drawn just for codes still absent from
    // the archive. Their countries are empty, so they come out in neutral colours without a
    // marking.
    for (const UnitIconEntry& f : fallbacks)
        if (!archive.count(f.icon + ".shp")) archive[f.icon + ".shp"] = BuildUnitIconSheet(f);
    return true;
}
