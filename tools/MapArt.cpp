// Data-set step: the map pictures. Every pixel is painted by the hex the game's own pixel-to-hex routine puts
// it in, with the edges between grounds blended by noise, then hex features, water, roads and bridges on top.
#include "MapArt.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "Build.h"
#include "WorldGen.h"
#include "shell/Shape.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "platform/Banned.h"

namespace {
// Palette ramps the art keeps to (their first 14 entries; the greys have 13 that shade within the ramp).
enum : int {
    // The value of each ramp is the palette index of its first shade. GREY starts at 1 and ends at
    // 13, so index 0 belongs to no ramp.
    GREY = 1,
    KHAKI = 16,
    GREEN = 32,
    WOOD = 48,
    STONE = 64,  // dark first
    EARTH = 80,
    WHEAT = 96,  // dark first
    WATER = 128,
    SAND = 144,
    BRICK = 160,
    MARSH = 176,
};
// Clamping lets callers add shift, jitter and light terms freely without running into the next
// ramp: C(GREEN, -2) gives 32, C(WOOD, 15) gives 61 and C(GREY, 15) gives 13.
uint8_t C(int ramp, int i) {
    const int last = ramp == GREY ? 12 : 13;
    return uint8_t(ramp + std::clamp(i, 0, last));
}

// Road and bridge colours, the same on every ground.
constexpr uint8_t kRoadCore = KHAKI + 3, kRoadEdge = KHAKI + 1, kRoadRim = EARTH + 10;
constexpr uint8_t kDeck = EARTH + 5, kRail = EARTH + 11;

// Mixes a position and a seed into 32 bits with unsigned wrap-around. It keeps no state, so the
// same map pixel gets the same value in whichever tile, thread or order it is drawn. Changing a
// constant or a seed changes the pictures.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ (seed + 1u) * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x85ebca6bu;
    h ^= h >> 16;
    h *= 0xc2b2ae35u;
    h ^= h >> 15;
    return h;
}
// Keeps 24 bits, which a float holds exactly, so the result is at least 0 and stays below 1. Code
// that scales it and truncates, such as int(r * 3), therefore never reaches 3.
float Rand(int x, int y, uint32_t seed) { return float(Hash(x, y, seed) & 0xFFFFFF) / float(0x1000000); }
// Value noise: random numbers at the four surrounding lattice points, blended with a smoothstep
// weight so that no creases show at whole coordinates. The result stays between 0 and 1. Floor is
// needed rather than a cast, because the margin around a tile has negative coordinates and
// truncation would fold the cells on both sides of zero together.
float Noise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Rand(ix, iy, seed), b = Rand(ix + 1, iy, seed), c = Rand(ix, iy + 1, seed),
                d = Rand(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}
// Three octaves weighted 4, 2 and 1, divided by their sum so the result stays between 0 and 1. The
// averaging pulls values towards 0.5, which matters for thresholds such as the 0.64 used for marsh
// pools.
float Fbm(float x, float y, uint32_t seed) {
    return (Noise(x, y, seed) * 4 + Noise(x * 2.03f, y * 2.03f, seed + 7) * 2 + Noise(x * 4.1f, y * 4.1f, seed + 13)) /
           7;
}

// Grounds: what a hex is painted with before its features.
enum Ground : uint8_t { G_FIELD, G_BOCAGE, G_FOREST, G_HILL, G_MOUNTAIN, G_SAND, G_MARSH, G_SEA, G_ROUGH };
// Cities, airfields, ports, forts, rivers and streams fall to the default and are first painted as
// fields. Features and Waters then draw over them, so whatever they leave uncovered stays
// farmland.
Ground GroundOf(int terrain) {
    switch (terrain) {
        case TERRAIN_FOREST: return G_FOREST;
        case TERRAIN_BOCAGE: return G_BOCAGE;
        case TERRAIN_HILL: return G_HILL;
        case TERRAIN_MOUNTAIN: return G_MOUNTAIN;
        case TERRAIN_SAND: return G_SAND;
        case TERRAIN_SWAMP: return G_MARSH;
        case TERRAIN_OCEAN: return G_SEA;
        case TERRAIN_ROUGH:
        case TERRAIN_ESCARPMENT: return G_ROUGH;
        default: return G_FIELD;
    }
}

// The hex beside (x, y) in direction d, and whether it lies on the map; the rules' own stepping, bounded by the
// map being drawn rather than the map in play, so that several maps can be drawn at once.
bool Neighbour(const GameMap& m, int d, int* x, int* y) {
    // Even and odd columns are staggered by half a hex, so the diagonal steps depend on the
    // column's parity. From (4, 3) north-east leads to (5, 2), and from (5, 2) south-west leads
    // back to (4, 3).
    const int cx = *x, cy = *y;
    const bool even = (cx & 1) == 0;
    int nx = cx, ny = cy;
    switch (d) {
        case DIR_N: ny = cy - 1; break;
        case DIR_S: ny = cy + 1; break;
        case DIR_NE: nx = cx + 1, ny = even ? cy - 1 : cy; break;
        case DIR_SE: nx = cx + 1, ny = even ? cy : cy + 1; break;
        case DIR_SW: nx = cx - 1, ny = even ? cy : cy + 1; break;
        case DIR_NW: nx = cx - 1, ny = even ? cy - 1 : cy; break;
        default: return false;
    }
    *x = nx, *y = ny;
    // The outputs are written even when the neighbour is off the map, so callers must test the
    // result before indexing with them. An invalid direction returns earlier and leaves them as
    // they were.
    return nx >= 0 && ny >= 0 && nx < m.width && ny < m.height;
}

struct Vec {
    float x, y;
};
// From a hex centre to the centre of its neighbour in each of the eight directions (2 and 6 are not sides).
constexpr Vec kStep[8] = {{0, -50}, {45, -25}, {0, 0}, {45, 25}, {0, 50}, {-45, 25}, {0, 0}, {-45, -25}};

struct Art {
    // A reference, not a copy: the map must outlive this object and must not change while it
    // draws.
    const GameMap& map;
    // The hex whose bridge is drawn broken. The -1 matches no pixel, since the hex coordinates
    // stored per pixel are clamped to 0 or more.
    int blownX = -1, blownY = -1;
    // The region drawn, with a margin so that strokes and shore distances reach into it from outside.
    int x0, y0, w, h;
    // px holds the palette indices that become the picture. ground holds the noise-shifted ground
    // and may differ from the terrain of the pixel's exact hex.
    std::vector<uint8_t> px, ground;
    std::vector<int16_t> hexX, hexY;      // the exact hex of each pixel
    std::vector<uint16_t> toSea, toLand;  // chamfer distances (3 per pixel)
    // wet is the depth inside the nearest water stroke, positive in the water and negative on the
    // bank. road is the distance to the nearest road's middle line. Their starting values, -100
    // and 100, mean far from either.
    std::vector<float> height, wet, road;
    // Set where the stroke that decided wet belongs to a ford.
    std::vector<uint8_t> ford;

    // The distance arrays are not sized here; Shores does that, so it has to run before anything
    // reads them.
    Art(const GameMap& m, int rx, int ry, int rw, int rh) : map(m), x0(rx), y0(ry), w(rw), h(rh) {
        const size_t n = size_t(w) * size_t(h);
        px.assign(n, C(GREEN, 4));
        ground.assign(n, G_FIELD);
        hexX.assign(n, 0);
        hexY.assign(n, 0);
        height.assign(n, 0);
        wet.assign(n, -100);
        road.assign(n, 100);
        ford.assign(n, 0);
    }
    // Does no bounds check, so a position outside the region gives a wrong or out-of-range index.
    // Test with Inside first when the position does not come from a loop over the region.
    size_t I(int x, int y) const { return size_t(y - y0) * size_t(w) + size_t(x - x0); }
    bool Inside(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + w && y < y0 + h; }
    // Clamps rather than fails, so a hex beyond the border counts as the border hex next to it.
    // Code that must tell the two apart has to use the result of Neighbour.
    int Terrain(int x, int y) const {
        x = std::clamp(x, 0, int(map.width) - 1);
        y = std::clamp(y, 0, int(map.height) - 1);
        return map.hexes[y][x].terrain;
    }
    // Negative pixels are moved to 0 and the resulting hex is clamped to this map, so margin
    // pixels beyond the map's edge take the ground of a border hex and the edge shows no seam.
    void HexAt(int px_, int py_, int* hx, int* hy) const {
        MapPixelToHex(std::max(px_, 0), std::max(py_, 0), hx, hy);
        *hx = std::clamp(*hx, 0, int(map.width) - 1);
        *hy = std::clamp(*hy, 0, int(map.height) - 1);
    }
    // The ground a point shows: its hex pushed about by noise, so that grounds meet in ragged lines.
    Ground GroundAt(float x, float y) const {
        // The two noises move the point by up to 8 pixels along each axis: a value of 0.75 gives
        // (0.75 - 0.5) * 16 = 4 pixels. Separate seeds keep the two shifts independent.
        const float wx = x + (Noise(x / 17, y / 17, 11) - 0.5f) * 16;
        const float wy = y + (Noise(x / 17, y / 17, 12) - 0.5f) * 16;
        int hx, hy;
        HexAt(int(std::floor(wx)), int(std::floor(wy)), &hx, &hy);
        return GroundOf(Terrain(hx, hy));
    }
    static Vec Centre(int hx, int hy) {
        int cx, cy;
        GetHexCenter(hx, hy, &cx, &cy);
        return {float(cx), float(cy)};
    }

    void Run();
    void Grounds();
    void Shores();
    void Heights();
    void Paint();
    void Features();
    void Waters();
    void Roads();
    void Stroke(Vec a, Vec ctl, Vec b, float radius, std::vector<float>& field, bool asWet, bool isFord);
    void Blob(int hx, int hy, float radius, void (Art::*paint)(int, int, float, float, int, int));
    void City(int x, int y, float dx, float dy, int hx, int hy);
    void Airfield(int x, int y, float dx, float dy, int hx, int hy);
    void Port(int x, int y, float dx, float dy, int hx, int hy);
    void Fort(int x, int y, float dx, float dy, int hx, int hy);
    void Cliff(int x, int y, float dx, float dy, int hx, int hy);
};

// Records two answers for each pixel: the ragged ground, which decides the colours, and the exact
// hex, which decides heights and where a feature or a blown bridge applies.
void Art::Grounds() {
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            const size_t i = I(x, y);
            ground[i] = GroundAt(float(x), float(y));
            int hx, hy;
            HexAt(x, y, &hx, &hy);
            hexX[i] = int16_t(hx);
            hexY[i] = int16_t(hy);
        }
}

// Two-pass chamfer distances to the nearest sea pixel and to the nearest land pixel.
void Art::Shores() {
    const size_t n = size_t(w) * size_t(h);
    // 60000 stands for no such pixel found. In a region without sea toSea keeps it throughout, and
    // so no beach is painted.
    toSea.assign(n, 60000);
    toLand.assign(n, 60000);
    // Each pixel starts at zero in exactly one of the two arrays, the one for its own kind.
    for (size_t i = 0; i < n; i++) (ground[i] == G_SEA ? toSea : toLand)[i] = 0;
    for (std::vector<uint16_t>* d : {&toSea, &toLand}) {
        std::vector<uint16_t>& v = *d;
        // Lowers a pixel's distance if going through the given neighbour is shorter. A straight
        // step costs 3 and a diagonal one 4, so readers divide by 3 to get pixels: two right and
        // one down costs 4 + 3 = 7, or 2.33 pixels against a true 2.24. The sum is made in int,
        // and it is stored only when smaller, so it cannot overflow the 16 bits.
        auto relax = [&](int x, int y, int ox, int oy, int cost) {
            const int nx = x + ox, ny = y + oy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
            const int c = v[size_t(ny) * size_t(w) + size_t(nx)] + cost;
            uint16_t& here = v[size_t(y) * size_t(w) + size_t(x)];
            if (c < here) here = uint16_t(c);
        };
        // The forward pass takes from the left and from the row above, which are already final for
        // this pass. Scanning in another direction would read values not yet updated.
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                relax(x, y, -1, 0, 3), relax(x, y, 0, -1, 3), relax(x, y, -1, -1, 4), relax(x, y, 1, -1, 4);
            }
        // The backward pass carries distances the other way, from below and from the right. Both
        // passes are needed, since one alone misses sources on the far side.
        for (int y = h - 1; y >= 0; y--)
            for (int x = w - 1; x >= 0; x--) {
                relax(x, y, 1, 0, 3), relax(x, y, 0, 1, 3), relax(x, y, 1, 1, 4), relax(x, y, -1, 1, 4);
            }
    }
}

// Hills and mountains rise as smooth domes over their hexes, roughened by noise.
void Art::Heights() {
    // Marks the hexes a dome can reach, the high ones and their neighbours, so that the costly
    // noise is skipped elsewhere. The array has the largest map size, so the map's width and
    // height must not exceed it.
    bool nearHill[kMapMaxHeight][kMapMaxWidth] = {};
    for (int hy = 0; hy < map.height; hy++)
        for (int hx = 0; hx < map.width; hx++) {
            const int t = map.hexes[hy][hx].terrain;
            if (t != TERRAIN_HILL && t != TERRAIN_MOUNTAIN) continue;
            nearHill[hy][hx] = true;
            for (int d : kHexNeighbourDirs) {
                int nx = hx, ny = hy;
                if (Neighbour(map, d, &nx, &ny)) nearHill[ny][nx] = true;
            }
        }
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            const size_t i = I(x, y);
            const int hx = hexX[i], hy = hexY[i];
            if (!nearHill[hy][hx]) continue;
            float sum = 0;
            // The value -1 stands for the hex itself. Directions 2 and 6 are no sides, and
            // Neighbour refuses them.
            for (int d = -1; d < 8; d++) {
                int nx = hx, ny = hy;
                if (d >= 0 && !Neighbour(map, d, &nx, &ny)) continue;
                const int t = Terrain(nx, ny);
                if (t != TERRAIN_HILL && t != TERRAIN_MOUNTAIN) continue;
                const Vec c = Centre(nx, ny);
                // A dome reaches 40 pixels while neighbouring centres lie about 50 apart, so domes
                // overlap and joined hills form a ridge. Halfway between two hills, 25 pixels from
                // each, r2 is 0.39 and each dome gives 0.37, together 0.74.
                const float r2 = ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y)) / (40.f * 40.f);
                if (r2 >= 1) continue;
                const float dome = (1 - r2) * (1 - r2);
                sum += t == TERRAIN_MOUNTAIN ? dome * 2.4f : dome;
            }
            if (sum <= 0) continue;
            // Roughness scales the dome by 0.75 to 1.25.
            const float rough = Fbm(x / 13.f, y / 13.f, 21);
            // Folding the noise at its middle value gives sharp crests where it passes 0.5. They
            // are added only where the sum exceeds 1.2; a single hill peaks at 1 and stays smooth,
            // while a mountain's 2.4 gets them near its top.
            const float ridge = 1 - std::fabs(Noise(x / 9.f, y / 9.f, 23) * 2 - 1);
            height[i] = sum * (0.75f + 0.5f * rough) + (sum > 1.2f ? ridge * 0.35f * sum : 0);
        }
}

// Works in two passes over the region: first the ground colour of each pixel with the beaches,
// then the trees. The trees come second because crowns and their shadows reach over neighbouring
// grounds.
void Art::Paint() {
    // The seeds of the parcels, one per cell of each size, for the region and a cell around it.
    struct Seeds {
        float sx, sy;
        int cx0, cy0, cw;
        std::vector<Vec> at;
        std::vector<uint32_t> id;
        // Cells are numbered from the map's origin, not the region's, so overlapping regions get
        // the same parcels. One cell is added before the region and enough after it that a lookup
        // one cell to either side of a pixel stays inside the arrays.
        Seeds(float sx_, float sy_, int x0, int y0, int w, int h) : sx(sx_), sy(sy_) {
            cx0 = int(std::floor(x0 / sx)) - 1, cy0 = int(std::floor(y0 / sy)) - 1;
            cw = int(w / sx) + 4;
            const int ch = int(h / sy) + 4;
            for (int j = 0; j < ch; j++)
                for (int k = 0; k < cw; k++) {
                    const int cx = cx0 + k, cy = cy0 + j;
                    // The point stays between 0.15 and 0.85 of its cell in both axes, which keeps
                    // parcels from becoming slivers. Points are stored row by row, the order the
                    // lookup below counts on.
                    at.push_back(
                        {(cx + 0.15f + 0.7f * Rand(cx, cy, 31)) * sx, (cy + 0.15f + 0.7f * Rand(cx, cy, 32)) * sy});
                    id.push_back(Hash(cx, cy, 33));
                }
        }
    };
    const Seeds fieldSeeds(52.f, 34.f, x0, y0, w, h), hedgeSeeds(17.f, 14.f, x0, y0, w, h);
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            const size_t i = I(x, y);
            const float grain = Rand(x, y, 3);
            // About 12 percent of pixels turn one shade lower and 12 percent one higher. The shift
            // below does the same to whole patches, from noise with cells of 60 pixels, so wide
            // areas of one ground do not look flat.
            const int jitter = grain < 0.12f ? -1 : grain > 0.88f ? 1 : 0;
            const float broad = Noise(x / 60.f, y / 60.f, 5);
            const int shift = broad < 0.33f ? -1 : broad > 0.67f ? 1 : 0;
            uint8_t c = 0;
            switch (ground[i]) {
                case G_FIELD:
                case G_BOCAGE: {
                    // Fields as parcels around scattered seeds, each with its crop and the furrows of its own
                    // direction; bocage parcels are smaller and hedged.
                    const bool bocage = ground[i] == G_BOCAGE;
                    const Seeds& seeds = bocage ? hedgeSeeds : fieldSeeds;
                    const int cx = int(std::floor(x / seeds.sx)) - seeds.cx0,
                              cy = int(std::floor(y / seeds.sy)) - seeds.cy0;
                    // The squared distances to the nearest and second nearest seed; the nearest
                    // one's id decides the whole look of the parcel.
                    float d1 = 1e9f, d2 = 1e9f;
                    uint32_t id = 0;
                    for (int j = -1; j <= 1; j++)
                        for (int k = -1; k <= 1; k++) {
                            const size_t n = size_t(cy + j) * size_t(seeds.cw) + size_t(cx + k);
                            const Vec f = seeds.at[n];
                            const float d = (x - f.x) * (x - f.x) + (y - f.y) * (y - f.y);
                            if (d < d1)
                                d2 = d1, d1 = d, id = seeds.id[n];
                            else if (d < d2)
                                d2 = d;
                        }
                    // The gap between the two distances is zero on the line between parcels and
                    // grows inwards. With d1 = 100 and d2 = 169 it is 13 - 10 = 3: inside a bocage
                    // hedge, which needs less than 3.2, but outside the 1.2 of an open field's
                    // hedge.
                    const float border = std::sqrt(d2) - std::sqrt(d1);
                    if (bocage && border < 3.2f) {
                        // Halving the coordinates gives clumps of two by two pixels, so the hedge
                        // looks leafy rather than speckled.
                        const float leaf = Rand(x / 2, y / 2, 35);
                        c = C(WOOD, border < 1.2f ? 9 : leaf < 0.4f ? 5 : 7);
                        break;
                    }
                    // Furrows mostly run with the lie of the land, some parcels across it.
                    const float a = (id & 1) ? 0.35f + float(id % 40) / 100.f : 2.0f + float(id % 50) / 100.f;
                    // The position along direction a, so the furrows run at right angles to that
                    // angle. Bands 2.6 pixels wide alternate between 0 and 1.
                    const float along = x * std::cos(a) + y * std::sin(a);
                    const int furrow = int(std::floor(along / 2.6f)) & 1;
                    // Out of 20 equal chances, 10 are pasture, 7 young crops, 1 ripe wheat and 2
                    // hay. Different bits of the id serve crop, tone, direction and hedge, so that
                    // these vary separately.
                    const int crop = int((id >> 10) % 20);
                    int tone;
                    if (crop < 10)
                        c = C(GREEN, tone = 4 + int(id >> 20) % 2 + shift + jitter);  // pasture
                    else if (crop < 17)
                        c = C(GREEN, tone = 4 + int(id >> 22) % 2 + furrow + shift);  // young crops
                    else if (crop < 18)
                        c = C(WHEAT, tone = 12 + furrow);  // ripe wheat
                    else
                        c = C(GREEN, tone = 1 + furrow);  // hay
                    // Two parcels in three get a hedge line. It is the parcel's own tone moved
                    // towards dark, which means adding for GREEN but subtracting for WHEAT, whose
                    // ramp starts dark. That is why each branch above has to set tone.
                    const bool hedged = (id >> 5) % 3 != 0;
                    if (border < 1.2f && hedged) c = crop != 17 ? C(GREEN, tone + 2) : C(WHEAT, tone - 3);
                    break;
                }
                case G_FOREST: c = C(WOOD, 10 + jitter); break;
                case G_HILL:
                case G_MOUNTAIN: {
                    // The slope reads pixels two steps away on both diagonals, which must exist.
                    // On the outermost two rows and columns it is taken as 0; they lie in the
                    // margin that Draw cuts off.
                    const bool inside = x > x0 + 1 && y > y0 + 1 && x + 2 < x0 + w && y + 2 < y0 + h;
                    const float slope =
                        inside ? (height[I(x - 2, y - 2)] - height[I(x + 2, y + 2)]) * 14.f : 0.f;  // lit from top left
                    // The slope is subtracted for EARTH and added for STONE because the STONE ramp
                    // starts with its dark end. The clamp comes before the jitter, so jitter can
                    // go one step beyond these limits but not out of the ramp.
                    if (ground[i] == G_HILL) {
                        c = C(EARTH,
                              std::clamp(int(std::lround(5.f - slope * 1.8f - height[i] * 0.6f)), 1, 10) + jitter);
                    } else if (height[i] > 2.9f + (Noise(x / 6.f, y / 6.f, 41) - 0.5f) * 0.5f) {
                        // The grey summit starts at a height between 2.65 and 3.15, as the noise
                        // moves the limit and gives it an uneven lower edge.
                        c = C(GREY, std::clamp(int(std::lround(3 - slope * 1.5f)), 1, 7));
                    } else {
                        c = C(STONE,
                              std::clamp(int(std::lround(8.5f + slope * 1.4f + height[i] * 0.4f)), 4, 13) + jitter);
                    }
                    break;
                }
                case G_SAND: {
                    // Ripples are lines of equal v, so they run slantwise, and the noise bends
                    // them by up to 30 units. One wave takes about 11.4 units of v, some 14 pixels
                    // going straight down.
                    const float v = y * 0.8f + x * 0.35f + Fbm(x / 25.f, y / 25.f, 51) * 30;
                    const float ripple = std::sin(v * 0.55f);
                    c = C(SAND, 2 + (ripple > 0.7f ? -1 : ripple < -0.55f ? 2 : 0) + shift + jitter);
                    break;
                }
                case G_MARSH: {
                    // Water stands where the noise exceeds 0.64, with a separate shade for the rim
                    // up to 0.68. Otherwise one-pixel-wide upright tufts are set: dividing y by 3
                    // or 2 before hashing makes the pixels of a short column agree.
                    const float pool = Fbm(x / 11.f, y / 11.f, 61);
                    if (pool > 0.64f)
                        c = C(WATER, pool > 0.68f ? 4 : 1);
                    else if ((Hash(x, y / 3, 62) % 11) == 0)
                        c = C(MARSH, 9);
                    else if ((Hash(x, y / 2, 63) % 13) == 0)
                        c = C(MARSH, 1);
                    else
                        c = C(MARSH, 4 + shift + jitter);
                    break;
                }
                case G_SEA: {
                    const float d = toLand[i] / 3.f;
                    // Bands of depth by distance to land. Everything beyond 24 pixels is alike, so
                    // land hidden outside the 32-pixel margin cannot change a pixel of the
                    // finished tile.
                    int depth = d < 2 ? -1 : d < 4 ? 0 : d < 7 ? 2 : d < 13 ? 4 : d < 24 ? 6 : 7;
                    // Short wave crests, a little lighter, and swell in broad bands.
                    const int cx = x / 9, cy = y / 6;
                    // Each cell of 9 by 6 pixels holds one crest, a row up to 4 pixels long. It is
                    // cut at the cell's right edge when it starts late: with ox = 7 only 2 pixels
                    // remain. Within 4 pixels of land there are none.
                    const int ox = int(Hash(cx, cy, 71) % 9), oy = int(Hash(cx, cy, 72) % 6);
                    const bool crest = (y % 6) == oy && (x % 9) >= ox && (x % 9) < ox + 4 && depth > 0;
                    // The two pixels next to land are surf in grey, and skip the water colour
                    // altogether.
                    if (depth < 0) {
                        c = C(GREY, 2 + (grain > 0.6f));
                        break;
                    }
                    c = C(WATER, depth + shift + (crest ? -2 : 0));
                    break;
                }
                case G_ROUGH: {
                    const int cx = x / 9, cy = y / 9;
                    // One possible stone per cell of 9 pixels, present in 55 percent of them. Its
                    // centre lies 1 to 8 pixels into the cell and its radius is 1.4 to 3. Because
                    // a pixel looks only at its own cell, a stone near the border is cut off
                    // there.
                    const float rx = cx * 9 + 1 + Rand(cx, cy, 81) * 7, ry = cy * 9 + 1 + Rand(cx, cy, 82) * 7;
                    const float rr = 1.4f + Rand(cx, cy, 83) * 1.6f;
                    const float dx = x - rx, dy = y - ry;
                    // The stone is light on its upper left half and darker on the other. The next
                    // test is the same disc moved 1.5 pixels down and right, which leaves a shadow
                    // where the stone itself does not cover it.
                    if (Rand(cx, cy, 84) < 0.55f && dx * dx + dy * dy < rr * rr)
                        c = C(STONE, dx + dy < 0 ? 12 : 6);
                    else if (Rand(cx, cy, 84) < 0.55f &&
                             (dx - 1.5f) * (dx - 1.5f) + (dy - 1.5f) * (dy - 1.5f) < rr * rr)
                        c = C(KHAKI, 10);
                    else if ((Hash(x, y, 85) % 23) == 0)
                        c = C(KHAKI, 11);
                    else
                        c = C(KHAKI, 6 + shift + jitter);
                    break;
                }
            }
            // Beaches along the sea, wet sand nearest the water.
            if (ground[i] != G_SEA && toSea[i] < 8 * 3) {
                // The noise moves the beach by up to 1.5 pixels either way. The widest beach thus
                // ends at 5.5 + 1.5 = 7 pixels, inside the 8 tested above, so that test never
                // shows as a hard line. Raising either number means raising the 8 too.
                const float d = toSea[i] / 3.f + (Noise(x / 7.f, y / 7.f, 91) - 0.5f) * 3;
                if (d < 2)
                    c = C(SAND, 5);
                else if (d < 5.5f)
                    c = C(SAND, 1 + jitter + (d < 3.5f));
            }
            px[i] = c;
        }
    // Woods: round crowns with a dark side and a highlight, each tree whole where its trunk stands in a wood.
    struct Tree {
        // One candidate per cell of 7 pixels; on tells whether a tree really stands there.
        float x, y, r;
        bool on;
    };
    const int tx0 = int(std::floor(x0 / 7.f)) - 1, ty0 = int(std::floor(y0 / 7.f)) - 1;
    const int tw = w / 7 + 4, th = h / 7 + 4;
    std::vector<Tree> trees(size_t(tw) * size_t(th));
    for (int j = 0; j < th; j++)
        for (int k = 0; k < tw; k++) {
            const int tx = tx0 + k, ty = ty0 + j;
            Tree& t = trees[size_t(j) * size_t(tw) + size_t(k)];
            t.x = tx * 7 + 1 + Rand(tx, ty, 101) * 5;
            t.y = ty * 7 + 1 + Rand(tx, ty, 102) * 5;
            t.r = 3.3f + Rand(tx, ty, 103) * 1.6f;
            // Asks for the ground afresh instead of reading the ground array, because trunks in
            // the outer cells lie outside the region and have no entry there. Since the whole tree
            // depends on this one point, crowns are never cut at the edge of a wood.
            const Ground g = GroundAt(t.x, t.y);
            // A few single trees stand in the hedges of the bocage.
            t.on = g == G_FOREST || (g == G_BOCAGE && Rand(tx, ty, 104) < 0.12f);
        }
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            const size_t i = I(x, y);
            const int cx = int(std::floor(x / 7.f)) - tx0, cy = int(std::floor(y / 7.f)) - ty0;
            float bestY = -1e9f, bestL = 0;
            bool shadow = false;
            // Looking one cell around is enough. A trunk two cells away is at least 8 pixels off,
            // while the largest crown with its shadow margin reaches 4.9 + 2.5 = 7.4. Larger trees
            // would need a wider search.
            for (int j = -1; j <= 1; j++)
                for (int k = -1; k <= 1; k++) {
                    const Tree& t = trees[size_t(cy + j) * size_t(tw) + size_t(cx + k)];
                    if (!t.on) continue;
                    const float dx = x - t.x, dy = y - t.y, r = t.r;
                    // The shadow is the crown moved by (1.5, 1.8), which is 2.34 pixels, so this
                    // quick test with 2.5 rejects no shadow pixel.
                    if (dx * dx + dy * dy > (r + 2.5f) * (r + 2.5f)) continue;
                    if (dx * dx + dy * dy <= r * r) {
                        // Where crowns overlap, the tree standing furthest south is in front,
                        // whatever the order of the loop.
                        if (t.y > bestY) {
                            const float nx = dx / r, ny = dy / r;
                            // Treats the crown as half a ball lit from the upper left. In its
                            // middle bestL is 0.5 and the shade 5; at (-0.6, -0.6) of the radius
                            // it is about 0.98 and the shade 1; at (0.6, 0.6) it is about -0.46
                            // and the shade 11.
                            const float nz = std::sqrt(std::max(0.f, 1 - nx * nx - ny * ny));
                            bestY = t.y;
                            bestL = -0.55f * nx - 0.65f * ny + 0.5f * nz;
                        }
                    } else if ((dx - 1.5f) * (dx - 1.5f) + (dy - 1.8f) * (dy - 1.8f) <= r * r) {
                        shadow = true;
                    }
                }
            // A crown wins over the shadow of another tree. Crowns may hang over the sea at a
            // wood's edge, but shadows are not drawn on water.
            if (bestY > -1e9f)
                px[i] = C(WOOD, int(std::lround(8 - bestL * 7)) + (Rand(x, y, 105) < 0.15f ? 1 : 0));
            else if (shadow && ground[i] != G_SEA)
                px[i] = C(WOOD, 12);
        }
}

// Paints `paint` over the pixels of one hex near its centre.
void Art::Blob(int hx, int hy, float radius, void (Art::*paint)(int, int, float, float, int, int)) {
    const Vec c = Centre(hx, hy);
    // A square somewhat larger than the feature. The painters themselves leave pixels alone beyond
    // their own outline, which may be ragged.
    const int r = int(radius) + 6;
    for (int y = int(c.y) - r; y <= int(c.y) + r; y++)
        for (int x = int(c.x) - r; x <= int(c.x) + r; x++) {
            if (!Inside(x, y)) continue;
            const size_t i = I(x, y);
            // Uses the exact hex, so a feature cannot spill into its neighbour, even where the
            // ground colours around it do.
            if (hexX[i] != hx || hexY[i] != hy) continue;
            (this->*paint)(x, y, x - c.x, y - c.y, hx, hy);
        }
}

// Blocks of houses between streets, a church in the middle, gardens and scattered houses at the edge.
void Art::City(int x, int y, float dx, float dy, int hx, int hy) {
    const float r = std::sqrt(dx * dx + dy * dy);
    // The town's outline lies 21 to 28 pixels from the centre, varying with the noise.
    const float edge = 21 + Noise(x / 6.f, y / 6.f, 111) * 7;
    // Turns the street grid by -0.25 to 0.24 radians, chosen by hex, so towns differ from one
    // another.
    const float a = (float(Hash(hx, hy, 112) % 50) - 25) / 100.f;
    // The added 104 is 8 * 13 and 105 is 10 * 10 + 5, which puts the hex centre in block (8, 10),
    // the one with the church. They also keep u and v positive, so the casts below round down on
    // both sides of the centre. A change to the block size must carry over to these numbers.
    const float u = dx * std::cos(a) + dy * std::sin(a) + 104, v = -dx * std::sin(a) + dy * std::cos(a) + 105;
    const int bu = int(u / 13), bv = int(v / 10);
    const float mu = u - bu * 13, mv = v - bv * 10;
    const bool centre = bu == 8 && bv == 10;
    if (r > edge + 6) return;
    // In the 6 pixels beyond the outline about 40 percent of the blocks stay. The choice is made
    // by block, not by pixel, so the outskirts are scattered houses rather than noise.
    if (r > edge && Rand(bu, bv, 113 + hx * 7 + hy) > 0.4f) return;
    const size_t i = I(x, y);
    // Blocks are 13 by 10 pixels, and the first two rows and columns of each are street.
    if (mu < 2 || mv < 2) {
        // Streets, with the shade of the roofs on their far side.
        px[i] = C(STONE, (mu < 1 && mv >= 2) || (mv < 1 && mu >= 2) ? 7 : 11);
        return;
    }
    if (centre) {
        // The church: a cross of slate roof over a paved square.
        const bool nave = mv > 4.5f && mv<7.5f, transept = mu> 6.0f && mu < 9.0f;
        px[i] = nave || transept ? C(STONE, nave && transept                                ? 2
                                            : (mv < 6 && !transept) || (mu < 7.5f && !nave) ? 6
                                                                                            : 3)
                                 : C(STONE, 12);
        return;
    }
    // Spacing the block numbers by 64 for each hex keeps the blocks of different towns from
    // sharing a look.
    const uint32_t block = Hash(bu + hx * 64, bv + hy * 64, 114);
    if (block % 9 == 0) {
        px[i] = C(GREEN, 5 + int(Rand(x / 2, y / 2, 115) * 3));  // a garden with its trees
        return;
    }
    // Houses in a row along the block, each roof lit on its northern slope, dark on the southern one.
    const int house = int((mu - 2) / 3.7f);
    // The remaining 11 pixels hold three houses of 3.7. Northern roofs take shades 2 to 4 and
    // southern ones 5 to 7, with the ridge between. Neighbouring houses have consecutive tones
    // modulo 3, so no two side by side look the same.
    const bool ridge = std::fabs(mv - 6.0f) < 0.5f;
    // The first house needs no gap, as the street already sets it apart.
    const bool gap = std::fabs(mu - 2 - float(house) * 3.7f) < 0.6f && house > 0;
    const int tone = int((block >> 8) + unsigned(house)) % 3;
    px[i] = C(BRICK, ridge ? 9 : gap ? 10 : (mv < 6.0f ? 2 + tone : 5 + tone));
}

// A runway of concrete across the grass with a shorter cross runway, hangars and an apron beside them.
void Art::Airfield(int x, int y, float dx, float dy, int hx, int hy) {
    (void)hx, (void)hy;
    const size_t i = I(x, y);
    const float r = std::sqrt(dx * dx + dy * dy);
    const float a = -0.42f, b = 0.95f;
    // The same offset in two turned systems, u along a runway and v across it. The angles are
    // fixed, so airfields all lie the same way.
    const float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
    const float u2 = dx * std::cos(b) + dy * std::sin(b), v2 = -dx * std::sin(b) + dy * std::cos(b);
    // The main runway is 50 by 7 pixels and is tested before the cross runway, so it runs unbroken
    // through the crossing. Adding 30 keeps the dash count positive: 3 pixels of line, then 3 of
    // gap.
    if (std::fabs(u) < 25 && std::fabs(v) < 3.5f) {
        px[i] = std::fabs(v) < 0.6f && (int(u + 30) % 6) < 3 ? C(GREY, 1) : C(STONE, std::fabs(v) > 2.6f ? 9 : 11);
        return;
    }
    if (std::fabs(u2) < 17 && std::fabs(v2) < 2.5f) {
        px[i] = C(STONE, std::fabs(v2) > 1.6f ? 9 : 11);
        return;
    }
    // The apron covers dx from -16 to 8 and dy from 10 to 18, with two roofs of 9 pixels side by
    // side.
    const float hxp = dx + 4, hyp = dy - 12;  // hangars south of the runway
    if (hxp > -12 && hxp < 12 && hyp > -2 && hyp < 6) {
        const bool roof = (hxp > -11 && hxp < -2) || (hxp > 2 && hxp < 11);
        px[i] = roof ? C(STONE, hyp < 1 ? 8 : 5) : C(STONE, 10);
        return;
    }
    if (r < 26) px[i] = C(GREEN, 3 + ((int(u / 3) & 1) ? 0 : 1));  // mown strips
}

// A harbour basin opening towards the sea, quays and piers around it, warehouses on the landward side.
void Art::Port(int x, int y, float dx, float dy, int hx, int hy) {
    // Adds up the steps towards the sea sides, counting the map's edge as sea. With sea to the
    // north and north-east the sum is (45, -75), which becomes about (0.51, -0.86) once scaled to
    // length 1.
    Vec sea{0, 0};
    for (int d : kHexNeighbourDirs) {
        int nx = hx, ny = hy;
        if (!Neighbour(map, d, &nx, &ny) || Terrain(nx, ny) == TERRAIN_OCEAN) sea.x += kStep[d].x, sea.y += kStep[d].y;
    }
    const float len = std::sqrt(sea.x * sea.x + sea.y * sea.y);
    // The sum is zero when no side is sea or when opposite sides cancel; the port then faces west,
    // and nothing is divided by zero.
    if (len > 0)
        sea.x /= len, sea.y /= len;
    else
        sea = {-1, 0};
    const size_t i = I(x, y);
    // Turns the offset so that along grows towards the sea and across runs parallel to the shore.
    // All measures below are in these terms, so one layout serves every direction.
    const float along = dx * sea.x + dy * sea.y, across = -dx * sea.y + dy * sea.x;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r > 25) return;
    // The basin begins 7 pixels on the landward side of the centre. Inside it the order of tests
    // is the order of layers: piers, then the ship, then the quay's edge or water.
    if (along > -7) {
        const bool pier = (std::fabs(across - 8) < 1.6f || std::fabs(across + 7) < 1.6f) && along < 16;
        if (pier) {
            px[i] = C(STONE, std::fabs(across - 8) < 0.6f || std::fabs(across + 7) < 0.6f ? 12 : 10);
            return;
        }
        // A moored ship beside the northern pier.
        const float su = along - 6, sv = across - 2.5f;
        // An ellipse 12 pixels long and about 3 wide, lying along the pier.
        if (su * su / 36 + sv * sv / 2.2f < 1) {
            px[i] = C(GREY, su < 1 && su > -2 ? 11 : 8);
            return;
        }
        px[i] = along < -5 ? C(STONE, 12) : C(WATER, 3 + (Rand(x, y, 121) < 0.1f));
        return;
    }
    // Warehouses in rows along the quay.
    const float mu = std::fmod(across + 40, 9.f), mv = std::fmod(-along + 40, 7.f);
    // Cells of 9 by 7 pixels with a lane of 1.5 on two sides. The 40 added beforehand keeps the
    // remainders positive, since points further out than 25 have already returned. Two cells in
    // three are brick.
    if (mu < 1.5f || mv < 1.5f)
        px[i] = C(STONE, 11);
    else
        px[i] = C((int(across + 40) / 9 + int(-along + 40) / 7) % 3 ? BRICK : STONE, mv < 4.2f ? 4 : 7);
}

// A star fort with its rampart and ditch, a bunker inside, and a zigzag trench running on to the next hexes.
void Art::Fort(int x, int y, float dx, float dy, int hx, int hy) {
    (void)hx, (void)hy;
    const size_t i = I(x, y);
    const float r = std::sqrt(dx * dx + dy * dy);
    const float a = std::atan2(dy, dx);
    // The radius swings between 11 and 15 pixels. The absolute cosine of 2.5 times the angle peaks
    // five times in a turn, and it has the same value on both sides of the jump at plus and minus
    // pi, so no seam shows.
    const float star = 11 + 4 * std::fabs(std::cos(2.5f * a));
    // From the centre outwards come the bunker to 4 pixels, the yard, the rampart 4 wide and the
    // ditch 2 wide. Each step returns, so the later tests need not exclude the inner parts.
    if (r < star - 4) {
        px[i] = r < 4 ? C(STONE, std::fabs(dy) < 0.8f ? 2 : (dx + dy < 0 ? 10 : 6)) : C(EARTH, 2);
        return;
    }
    if (r < star) {
        // The rampart, lit on its north-west faces.
        const float lit = -(dx + dy) / (r + 0.01f);
        px[i] = C(EARTH, r < star - 2.5f ? 4 : lit > 0 ? 3 : 8);
        return;
    }
    if (r < star + 2) {
        px[i] = C(EARTH, 11);
        return;
    }
    // A triangle wave from -2 to 2 with a period of 8 pixels, doubled below to swing 4 pixels to
    // either side. The trench begins 11 pixels above and below the centre. Adding 100 keeps the
    // remainder positive.
    const float zig = std::fabs(std::fmod(dy + 100, 8.f) - 4) - 2;
    if (std::fabs(dx - zig * 2) < 1.2f && std::fabs(dy) > 11) px[i] = C(EARTH, 10);
    if (std::fabs(dx - 9) < 0.5f && (int(dy + 100) % 3) == 0 && std::fabs(dy) > 13) px[i] = C(GREY, 9);
}

// An escarpment: the cliff edge in dark stone with hachures falling away to the east.
void Art::Cliff(int x, int y, float dx, float dy, int hx, int hy) {
    (void)hx, (void)hy;
    const size_t i = I(x, y);
    const float jag = (Noise(x / 5.f, y / 9.f, 131) - 0.5f) * 8 + std::sin(dy / 8.f) * 3;
    // The distance east of the cliff line, which wanders by up to 7 pixels. The bands go
    // eastwards: a light lip, the dark face, then hachures, two rows in four. Their random length
    // depends on the row group, so each stroke ends evenly.
    const float u = dx - jag;
    if (u > -4 && u < 0)
        px[i] = C(STONE, 12);
    else if (u >= 0 && u < 2.2f)
        px[i] = C(STONE, 2);
    else if (u >= 2.2f && u < 11 && (int(dy + 100) % 4) < 2 && u < 7 + Rand(int(dy + 100) / 4, hy, 132) * 5)
        px[i] = C(STONE, 5);
    else if (u >= 2.2f && u < 12)
        px[i] = C(EARTH, 6 + (Rand(x, y, 133) < 0.2f));
}

void Art::Features() {
    for (int hy = 0; hy < map.height; hy++)
        for (int hx = 0; hx < map.width; hx++) {
            const Vec c = Centre(hx, hy);
            // Skips hexes that cannot touch the region. The 40 pixels must stay above the largest
            // reach in Blob, 27 + 6 = 33, or features would be cut at tile edges.
            if (c.x < x0 - 40 || c.y < y0 - 40 || c.x > x0 + w + 40 || c.y > y0 + h + 40) continue;
            switch (map.hexes[hy][hx].terrain) {
                case TERRAIN_CITY: Blob(hx, hy, 27, &Art::City); break;
                case TERRAIN_AIRFIELD: Blob(hx, hy, 27, &Art::Airfield); break;
                case TERRAIN_PORT: Blob(hx, hy, 26, &Art::Port); break;
                case TERRAIN_FORTIFICATION: Blob(hx, hy, 27, &Art::Fort); break;
                case TERRAIN_ESCARPMENT: Blob(hx, hy, 27, &Art::Cliff); break;
                default: break;
            }
        }
}

// One smooth stroke from a to b bent towards ctl, keeping in `field` the nearest distance (roads) or the
// depth inside the stroke (water).
void Art::Stroke(Vec a, Vec ctl, Vec b, float radius, std::vector<float>& field, bool asWet, bool isFord) {
    // The way through the control point is never shorter than the curve, so there are on average
    // at least 1.5 samples for each pixel of it and the discs below leave no gaps. The minimum of
    // 2 avoids dividing by zero for a stroke without length.
    const float len = std::hypot(ctl.x - a.x, ctl.y - a.y) + std::hypot(b.x - ctl.x, b.y - ctl.y);
    const int steps = std::max(2, int(len * 1.5f));
    // Goes 4 pixels beyond the stroke so that banks and reeds have depths below zero to be painted
    // from.
    const float reach = radius + 4;
    for (int s = 0; s <= steps; s++) {
        const float t = float(s) / float(steps);
        // A quadratic curve: it starts at a and ends at b, but is only drawn towards ctl and does
        // not in general pass through it.
        const float px_ = (1 - t) * (1 - t) * a.x + 2 * (1 - t) * t * ctl.x + t * t * b.x;
        const float py_ = (1 - t) * (1 - t) * a.y + 2 * (1 - t) * t * ctl.y + t * t * b.y;
        if (px_ < x0 - reach || py_ < y0 - reach || px_ > x0 + w + reach || py_ > y0 + h + reach) continue;
        for (int y = int(py_ - reach); y <= int(py_ + reach) + 1; y++)
            for (int x = int(px_ - reach); x <= int(px_ + reach) + 1; x++) {
                if (!Inside(x, y)) continue;
                const float d2 = (x - px_) * (x - px_) + (y - py_) * (y - py_);
                if (d2 > reach * reach) continue;
                const size_t i = I(x, y);
                const float d = std::sqrt(d2);
                // Water keeps the greatest depth and roads the smallest distance, so overlapping
                // strokes merge and their order does not matter. The ford mark follows the deepest
                // stroke, so an ordinary river crossing a ford clears it where it is deeper.
                if (asWet) {
                    if (radius - d > field[i]) {
                        field[i] = radius - d;
                        if (d < radius + 2) ford[i] = isFord;
                    }
                } else if (d < field[i]) {
                    field[i] = d;
                }
            }
    }
}

bool IsRiver(int t) { return t == TERRAIN_RIVER || t == TERRAIN_RIVER_FORD; }

// First lays down all strokes in wet, then colours each pixel once from the result. Colouring
// stroke by stroke would paint the bank of one over the water of another.
void Art::Waters() {
    for (int hy = 0; hy < map.height; hy++)
        for (int hx = 0; hx < map.width; hx++) {
            const int t = map.hexes[hy][hx].terrain;
            if (!IsRiver(t) && t != TERRAIN_STREAM) continue;
            const Vec c = Centre(hx, hy);
            // The limit is wider than in Features because a stroke may run on to the next hex's
            // centre, about 50 pixels away, plus its own width.
            if (c.x < x0 - 80 || c.y < y0 - 80 || c.x > x0 + w + 80 || c.y > y0 + h + 80) continue;
            const float radius = IsRiver(t) ? 10.5f : 2.4f;
            for (int d : kHexNeighbourDirs) {
                int nx = hx, ny = hy;
                const bool on = Neighbour(map, d, &nx, &ny);
                // The -1 equals no terrain, so a side off the map cannot be taken for water.
                const int nt = on ? map.hexes[ny][nx].terrain : -1;
                // A river runs on off the edge of the map; streams feed rivers and the sea.
                const bool joins = IsRiver(t) ? (on ? IsRiver(nt) || nt == TERRAIN_OCEAN : (d == DIR_N || d == DIR_S))
                                              : (on && (nt == TERRAIN_STREAM || IsRiver(nt) || nt == TERRAIN_OCEAN));
                // Rivers leave the map only through its north and south sides, while streams stop
                // inside it.
                if (!joins) continue;
                // Half the way to the neighbour, bent to one side so the water winds between the centres.
                const Vec m{c.x + kStep[d].x / 2, c.y + kStep[d].y / 2};
                const float side =
                    (Hash(std::min(hx, nx) * 64 + std::max(hx, nx), std::min(hy, ny) * 64 + std::max(hy, ny), 141) & 1)
                        ? 1.f
                        : -1.f;
                const float bend = IsRiver(t) ? 9.f : 6.f;
                const Vec n{-kStep[d].y / 56.f * side * bend, kStep[d].x / 56.f * side * bend};
                // Both halves of the crossing bend the same way, so the line passes the edge smoothly.
                const bool firstHalf = d == DIR_N || d == DIR_NE || d == DIR_NW;
                const Vec ctl{c.x + kStep[d].x / 4 + n.x * (firstHalf ? 1 : 1), c.y + kStep[d].y / 4 + n.y};
                const Vec end{m.x + n.x * 0.5f, m.y + n.y * 0.5f};
                Stroke(c, ctl, end, radius, wet, true, t == TERRAIN_RIVER_FORD);
                // The neighbour's half is drawn by the neighbour; a river into the sea or off the map goes on.
                if (!on || nt == TERRAIN_OCEAN) {
                    // This is reckoned from the step alone, so it works for a hex that does not
                    // exist. The second stroke is never a ford.
                    const Vec far{c.x + kStep[d].x, c.y + kStep[d].y};
                    Stroke(end, {far.x - kStep[d].x / 4 + n.x * 0.3f, far.y - kStep[d].y / 4 + n.y * 0.3f}, far, radius,
                           wet, true, false);
                }
            }
        }
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            const size_t i = I(x, y);
            const float d = wet[i];
            // Outside the bank the ground stays as it was, apart from reeds on about a third of
            // the nearest pixels.
            if (d <= -2.6f) {
                if (d > -5 && Rand(x, y, 151) < 0.3f) px[i] = C(MARSH, 5);  // reeds along the bank
                continue;
            }
            if (d <= 0) {
                px[i] = ford[i] ? C(SAND, 3) : C(MARSH, d > -1.2f ? 8 : 6);
                continue;
            }
            // Sand bars where the noise is high, otherwise shallow water in lighter shades than
            // the river's.
            if (ford[i]) {
                const float bar = Fbm(x / 5.f, y / 5.f, 152);
                px[i] = bar > 0.6f ? C(SAND, 2 + (Rand(x, y, 153) < 0.2f) * 4) : C(WATER, d > 5 ? 2 : 1);
                continue;
            }
            // The depth gives the shade: the middle of a river reaches 10.5 and so 6, while a
            // stream reaches at most 2.4 and so 4. Glints need more than 3, so streams have none.
            const int depth = d > 7 ? 6 : d > 4 ? 5 : d > 1.5f ? 4 : 2;
            const bool glint = (Hash(x / 4, y, 154) % 17) == 0 && d > 3;
            px[i] = C(WATER, depth - (glint ? 2 : 0));
        }
}

// Collects distances for all roads first and then colours, like Waters. It reads wet to tell
// bridges from roads, so Waters must have run.
void Art::Roads() {
    for (int hy = 0; hy < map.height; hy++)
        for (int hx = 0; hx < map.width; hx++) {
            const uint8_t bits = map.hexes[hy][hx].roads;
            if (!bits) continue;
            const Vec c = Centre(hx, hy);
            if (c.x < x0 - 60 || c.y < y0 - 60 || c.x > x0 + w + 60 || c.y > y0 + h + 60) continue;
            int dirs[6], n = 0;
            for (int d : kHexNeighbourDirs)
                if (bits & (1 << d)) dirs[n++] = d;
            // The middle of the side shared with the neighbour. The neighbour reckons the same
            // point from its own centre, so the two road pieces meet.
            auto mid = [&](int d) { return Vec{c.x + kStep[d].x / 2, c.y + kStep[d].y / 2}; };
            // With two exits the road is one curve that uses the centre as its control point. From
            // north to south-east it passes about (5.6, -3.1) from the centre, cutting the corner.
            // With any other number it runs straight from each side to the centre, so a single
            // exit ends there.
            if (n == 2) {
                Stroke(mid(dirs[0]), c, mid(dirs[1]), 3.5f, road, false, false);
            } else {
                for (int k = 0; k < n; k++) {
                    const Vec m = mid(dirs[k]);
                    Stroke(m, {(m.x + c.x) / 2, (m.y + c.y) / 2}, c, 3.5f, road, false, false);
                }
            }
        }
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            const size_t i = I(x, y);
            const float d = road[i];
            if (d >= 3.6f) continue;
            const bool blown = hexX[i] == blownX && hexY[i] == blownY;
            // The limit lies 1.5 pixels outside the water, so a bridge rests on the bank. Fords
            // and streams get a bridge as well.
            if (wet[i] > -1.5f) {
                // Over water the road is a bridge: planks between rails, its shadow on the water below.
                if (blown && wet[i] > 1.5f) {
                    // Wreckage covers about a quarter of the gap; the other pixels keep the water
                    // that Waters painted.
                    const float r = Rand(x, y, 161);
                    if (d < 3 && r < 0.25f) px[i] = r < 0.12f ? C(EARTH, 12) : C(STONE, 6);
                    continue;
                }
                if (blown && wet[i] > 0 && d < 3) {
                    px[i] = C(EARTH, 12);  // charred stubs
                    continue;
                }
                px[i] = d < 2.4f ? kDeck : kRail;
                continue;
            }
            // A road ends at 3.1 pixels from its middle and a bridge at 3.6, so the rails stand
            // out a little.
            if (d >= 3.1f) continue;
            px[i] = d < 1.5f ? kRoadCore : d < 2.3f ? kRoadEdge : kRoadRim;
        }
}

// The order matters. Shores needs the grounds, Heights the exact hexes, and Paint needs all three
// results. Features, Waters and Roads then overwrite px in turn, so a river covers a town and a
// bridge covers the river.
void Art::Run() {
    Grounds();
    Shores();
    Heights();
    Paint();
    Features();
    Waters();
    Roads();
}

// A part of a map's picture in map-image pixels; with `blownBridge` set, that bridge of the map's table lies
// broken in the river.
MapPicture Draw(const GameMap& map, int x0, int y0, int width, int height, int blownBridge) {
    // Shores, strokes and trees reach this far in from outside, so that tiles drawn apart meet seamlessly.
    constexpr int kMargin = 32;
    Art art(map, x0 - kMargin, y0 - kMargin, width + 2 * kMargin, height + 2 * kMargin);
    // The table may be absent. A negative index asks for no broken bridge, and an entry with a
    // negative picX is unused. The hex is looked up 15 pixels into the bridge's 30-pixel picture,
    // at its middle.
    const BridgeEntry* table = GetBridgeTable(map.mapNumber);
    if (table && blownBridge >= 0 && blownBridge < kMaxBridges && table[blownBridge].picX >= 0)
        MapPixelToHex(table[blownBridge].picX + 15, table[blownBridge].picY + 15, &art.blownX, &art.blownY);
    art.Run();
    MapPicture out;
    out.x0 = x0, out.y0 = y0, out.width = width, out.height = height;
    // Only the middle is copied out, row by row, as the working rows are wider than the picture's
    // by the margin on both sides.
    out.px.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; y++)
        std::memcpy(&out.px[size_t(y) * size_t(width)], &art.px[art.I(x0, y0 + y)], size_t(width));
    return out;
}
}  // namespace

void MapSizeOfPicture(int across, int down, int* hexWidth, int* hexHeight) {
    int x = 0, y = 0;
    // The hex under the last pixel of the bottom right tile is the furthest one shown. Coordinates
    // count from 0, hence the added 1, and the result is capped at the largest map.
    MapPixelToHex(across * kMapTileWidth - 1, down * kMapTileHeight - 1, &x, &y);
    *hexWidth = std::min(x + 1, int(kMapMaxWidth));
    *hexHeight = std::min(y + 1, int(kMapMaxHeight));
}

void MapTileCounts(int hexWidth, int hexHeight, int* across, int* down) {
    *across = 2, *down = 2;
    int w = 0, h = 0;
    // Starts from two by two tiles and widens until the map fits or three are reached. The size is
    // measured again after each step, so h is up to date when the second loop starts. That one
    // goes to at most four rows; a larger map is not covered in full.
    for (MapSizeOfPicture(*across, *down, &w, &h); w < hexWidth && *across < 3;
         MapSizeOfPicture(*across, *down, &w, &h))
        ++*across;
    for (; h < hexHeight && *down < 4; MapSizeOfPicture(*across, *down, &w, &h)) ++*down;
}

std::vector<MapPicture> DrawMapTiles(const GameMap& map) {
    int across, down;
    MapTileCounts(map.width, map.height, &across, &down);
    // All places exist before the threads start, so the vector is not resized under them.
    std::vector<MapPicture> tiles(size_t(across * down));
    // Each tile is drawn on its own; they share only the map, read-only.
    std::atomic<int> next{0};
    auto work = [&] {
        // The atomic counter hands each tile to one thread, and each thread writes only that
        // tile's place, so no lock is needed. Tiles count along the rows: with 3 across, tile 5 is
        // column 2, row 1.
        for (int t; (t = next++) < across * down;)
            tiles[size_t(t)] = Draw(map, (t % across) * kMapTileWidth, (t / across) * kMapTileHeight, kMapTileWidth,
                                    kMapTileHeight, -1);
    };
    std::vector<std::thread> threads;
    // The library may report 0 processors, which becomes 1. The calling thread works too, so one
    // thread fewer is started.
    const int count = std::clamp(int(std::thread::hardware_concurrency()), 1, 6);
    for (int i = 1; i < count; i++) threads.emplace_back(work);
    work();
    // The threads use local variables of this function by reference, so they must end before it
    // returns.
    for (std::thread& t : threads) t.join();
    return tiles;
}

// out must have room for 32 bytes. Map numbers are padded to two digits: map 7, column 2, row 1
// gives map0721.shp, and map 12 gives map1221.shp.
void MakeMapTileName(int mapNumber, int column, int row, char* out) {
    if (mapNumber < 10)
        std::snprintf(out, 32, "map0%i%i%i.shp", mapNumber, column, row);
    else
        std::snprintf(out, 32, "map%i%i%i.shp", mapNumber, column, row);
}

std::vector<uint8_t> MakeMapTileFile(const MapPicture& tile) {
    // The 255 cannot clash with a painted colour, since the highest index in the ramps is MARSH +
    // 13 = 189.
    return BuildShapeFile({EncodeShapeBlock(tile.px.data(), tile.width, tile.height, tile.width, 255, 0, 0)});
}

std::vector<uint8_t> MakeBlownBridgeSheet(const GameMap& map) {
    std::vector<std::vector<uint8_t>> frames;
    const BridgeEntry* table = GetBridgeTable(map.mapNumber);
    // Stops at the first entry with a negative picX, so frame i belongs to table entry i. Without
    // a table the sheet has no frames.
    for (int i = 0; table && i < kMaxBridges && table[i].picX >= 0; i++) {
        const int x = table[i].picX, y = table[i].picY;
        // Both pictures use the same position-based randomness, so they differ only where the
        // broken bridge is drawn. Noise that varied between calls would leave stray pixels in the
        // frame.
        const MapPicture whole = Draw(map, x, y, 30, 30, -1);
        MapPicture broken = Draw(map, x, y, 30, 30, i);
        // Only what the blast changed is drawn over the picture.
        for (size_t p = 0; p < broken.px.size(); p++)
            if (broken.px[p] == whole.px[p]) broken.px[p] = 255;
        frames.push_back(EncodeShapeBlock(broken.px.data(), 30, 30, 30, 255, 0, 0));
    }
    return BuildShapeFile(frames);
}

bool WriteMapTiles(const BuildContext& context) {
    // One map is reused for all numbers. DrawMapTiles has joined its threads before the next map
    // overwrites it, but the static makes this function unfit to run twice at the same time.
    static GameMap map;
    for (int m = 0; m < kDefaultMapCount; m++) {
        MakeDefaultMap(m, map);
        for (const MapPicture& tile : DrawMapTiles(map)) {
            char name[32];
            // Column and row come back from the tile's pixel position, which DrawMapTiles set to
            // whole multiples of the tile size.
            MakeMapTileName(map.mapNumber, tile.x0 / kMapTileWidth, tile.y0 / kMapTileHeight, name);
            // The first failed write ends the step; files written before it are left in place.
            if (!context.WriteFile(std::string("map/") + name, MakeMapTileFile(tile))) return false;
        }
    }
    return true;
}

namespace {
bool BuildMapTiles(BuildContext& context) { return WriteMapTiles(context); }
}  // namespace

VK_BUILD_STEP(maptiles, 210, BuildMapTiles);
