// Data-set pictures of the map sprites' effects: the strength plates and marks on units, the firing flashes by
// class and facing, and the explosion types with the crater the ground blast leaves.
#include "SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "ShapeKit.h"
#include "platform/Banned.h"

using namespace kit;

namespace {
// A small seeded generator: the same pictures on every build.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 1u) {}
    double Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s & 0xFFFFFF) / double(0x1000000);
    }
    double Range(double a, double b) { return a + (b - a) * Next(); }
};

// 4 x 4 ordered dither, 0..1.
double Bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// A colour from a list by a value 0..1, dithered between neighbours.
uint8_t Ramp(const std::vector<uint8_t>& ramp, double v, int x, int y) {
    v = std::clamp(v, 0.0, 1.0) * double(ramp.size() - 1);
    int i = int(v);
    if (i < int(ramp.size()) - 1 && v - i > Bayer(x, y)) ++i;
    return ramp[size_t(i)];
}

// Fire from dark red through orange to a pale yellow core; smoke from near black to light grey.
const std::vector<uint8_t> kFire = {113, 115, 117, 119, 121, 123, 125, 127, 102, 105, 107, 109, 110, 111};
const std::vector<uint8_t> kSmoke = {14, 13, 12, 11, 10, 9, 8, 7, 6, 5};

// Smooth value noise 0..1 on a lattice of `cell` pixels.
double Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
double Noise(double x, double y, double cell, uint32_t seed) {
    x /= cell, y /= cell;
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = x - ix, fy = y - iy, sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed),
                 d = Hash(ix + 1, iy + 1, seed);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

struct Blob {
    double x, y, r;
    double heat;                                 // fire 0..1
    double smoke;                                // density 0..1
    double tone;                                 // smoke 0 sooty .. 1 pale
    const std::vector<uint8_t>* ramp = nullptr;  // another colour than smoke (dust, spray)
};

// The fields of a set of soft discs rendered into a picture: fire over smoke, smoke lit from the top left and
// broken up by noise so it billows; `fade` thins the smoke towards the end.
void RenderBlobs(Pic& p, const std::vector<Blob>& blobs, double fade, uint32_t seed = 1) {
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            double heat = 0, smoke = 0, light = 0, tone = 0.5;
            const std::vector<uint8_t>* ramp = &kSmoke;
            const double n = Noise(x, y, 4, seed), n2 = Noise(x, y, 2, seed + 7);
            for (const Blob& b : blobs) {
                const double dx = x - b.x, dy = y - b.y;
                const double d = std::sqrt(dx * dx + dy * dy) / (b.r * (0.8 + 0.4 * n));
                if (d >= 1) continue;
                const double k = 1 - d * d;
                heat = std::max(heat, b.heat * std::sqrt(k) * (0.75 + 0.45 * n2));
                if (b.smoke * k > smoke) {
                    smoke = b.smoke * k;
                    light = -(dx + dy) / (b.r * 1.4);
                    tone = b.tone;
                    ramp = b.ramp ? b.ramp : &kSmoke;
                }
            }
            if (heat > 0.16 + 0.08 * Bayer(x, y)) {
                p.Set(x, y, Ramp(kFire, (heat - 0.16) / 0.62, x, y));
            } else if (smoke > 0.06 + 0.5 * Bayer(x + 1, y + 2) * (1 - fade) + 0.1 * (1 - n)) {
                p.Set(x, y, Ramp(*ramp, 0.15 + 0.45 * tone + 0.35 * light + 0.2 * (n2 - 0.5), x, y));
            }
        }
}

// Debris specks thrown out on arcs.
void Debris(Pic& p, Rng& rng, double cx, double cy, double t, int count, const std::vector<uint8_t>& colours) {
    for (int i = 0; i < count; ++i) {
        const double a = rng.Range(-M_PI, 0), v = rng.Range(10, 26), size = rng.Next();
        const uint8_t c = colours[size_t(rng.Next() * colours.size()) % colours.size()];
        if (t <= 0.05 || t > 0.8) continue;
        const double x = cx + std::cos(a) * v * t * 1.4, y = cy + std::sin(a) * v * t * 1.4 + 40 * t * t;
        p.Set(int(x), int(y), c);
        if (size > 0.6) p.Set(int(x) + 1, int(y), c);
        if (size > 0.8) p.Set(int(x), int(y) + 1, colours.back());
    }
}

// One blast at time t 0..1 in a w x h picture whose ground point is (gx, gy): a flash, a rising fireball
// that cools as it climbs, thrown dust, then a smoke column that grows, pales and thins.
struct BlastStyle {
    uint32_t seed;
    double size;    // 1 is a hex-sized blast
    double rise;    // how far the smoke climbs
    bool airborne;  // a burst in the air: no ground dust, debris falls
    std::vector<uint8_t> debris;
    std::vector<uint8_t> dust;  // the ground's colour thrown up, or empty
};
Pic Blast(int w, int h, double gx, double gy, double t, const BlastStyle& st) {
    Pic p(w, h);
    Rng rng(st.seed);
    std::vector<Blob> blobs;
    const double s = st.size;
    const double cy = gy - (st.airborne ? 14 : 9) * s;  // the heart of the blast
    // Smoke puffs: born early, rising, widening and paling.
    for (int i = 0; i < 11; ++i) {
        const double ox = rng.Range(-10, 10) * s, lift = rng.Range(0.5, 1.0), born = rng.Range(0.04, 0.3);
        const double grow = rng.Range(0.8, 1.2);
        if (t < born) continue;
        const double age = (t - born) / (1 - born);
        const double r = (6 + 10 * std::sqrt(age)) * s * grow;
        const double y = cy - 1.3 * st.rise * s * lift * age;
        blobs.push_back(
            {gx + ox * (0.6 + age) + 6 * age * s, y, r, 0, std::max(0.0, 1.0 - age * 0.7), 0.15 + 0.8 * age});
    }
    // Dust thrown up from the ground, settling.
    if (!st.dust.empty() && t > 0.04 && t < 0.8)
        for (int i = 0; i < 6; ++i) {
            const double ox = rng.Range(-15, 15) * s, r = (4 + 7 * std::sqrt(t)) * s * rng.Range(0.7, 1.1);
            blobs.push_back({gx + ox, gy - r * 0.35 - 2, r, 0, (1 - t) * 0.9, 0.5, &st.dust});
        }
    // Fire: bright at the start, cooling as it climbs.
    const double fire = t < 0.1 ? 0.7 + 3 * t : std::max(0.0, 1 - (t - 0.1) / 0.45);
    if (fire > 0)
        for (int i = 0; i < 8; ++i) {
            const double a = rng.Range(0, 2 * M_PI), d = rng.Range(2, 9) * s * (0.4 + t);
            const double r =
                (6 + 9 * std::min(1.0, t * 4)) * s * rng.Range(0.75, 1.1) * (0.45 + 0.55 * std::min(1.0, fire));
            const double y = cy - 16 * s * t + std::sin(a) * d * 0.7;
            blobs.push_back({gx + std::cos(a) * d, y, r, std::min(1.0, fire * rng.Range(0.8, 1.1)), 0, 0});
        }
    // The first flash: a white-hot core with short rays.
    if (t < 0.16) {
        const double r = (7 + 12 * t / 0.16) * s;
        blobs.push_back({gx, cy, r, 1.0, 0, 0});
        for (int k = 0; k < 10; ++k) {
            const double a = k * M_PI / 5 + 0.3, len = r * (k % 2 ? 1.25 : 1.6);
            p.Line(int(gx), int(cy), int(gx + std::cos(a) * len), int(cy + std::sin(a) * len * 0.8), k % 2 ? 108 : 110);
        }
    }
    RenderBlobs(p, blobs, 1.0 - std::max(0.0, t - 0.6) / 0.4, st.seed);
    Debris(p, rng, gx, cy, t, 18, st.debris);
    return p;
}

// The crater a ground blast leaves in the map image: scorched earth, a lit far rim, thrown clods; only
// colours the hex shading keeps in their ramps.
Pic Crater(int w, int h, int cx, int cy) {
    Pic p(w, h);
    Rng rng(77);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - cx) / 13.0, dy = (y - cy) / 7.0, d = std::sqrt(dx * dx + dy * dy);
            if (d < 0.62) {
                // The hollow: the near (top-left) wall in shadow.
                p.Set(x, y, (dx + dy < -0.15) ? 93 : (Bayer(x, y) < 0.5 ? 91 : 92));
            } else if (d < 0.85) {
                p.Set(x, y, (dx + dy > 0.2) ? 84 : 89);  // the rim, lit on the far side
            } else if (d < 1.25 && Bayer(x * 3, y * 5) < (1.25 - d) * 1.4) {
                p.Set(x, y, Bayer(x, y) < 0.5 ? 13 : 12);  // scorch
            }
        }
    for (int i = 0; i < 14; ++i) {
        const double a = rng.Range(0, 2 * M_PI), r = rng.Range(1.0, 1.6);
        p.Set(cx + int(std::cos(a) * 13 * r), cy + int(std::sin(a) * 7 * r), i % 3 ? 90 : 86);
    }
    return p;
}

// Firing: facing 0 points south, 4 east, 8 north; the muzzle lies that way from the unit's centre.
struct Dir {
    double x, y;
};
Dir Facing(int f) { return {std::sin(f * M_PI / 8), std::cos(f * M_PI / 8)}; }

// A cone of muzzle fire from (x, y) along d, length len, at strength k 0..1.
void MuzzleFlash(Pic& p, double x, double y, Dir d, double len, double k) {
    const Dir n{-d.y, d.x};
    for (int i = 0; i <= int(len * 4); ++i) {
        const double t = i / (len * 4), along = t * len, half = (0.5 + 3.0 * t * (1 - t)) * (0.6 + k);
        for (double s = -half; s <= half; s += 0.5) {
            const double px = x + d.x * along + n.x * s, py = y + d.y * along + n.y * s;
            const double heat = k * (1 - t * 0.7) * (1 - std::abs(s) / (half + 0.01) * 0.5);
            p.Set(int(std::lround(px)), int(std::lround(py)), Ramp(kFire, heat, int(px), int(py)));
        }
    }
}

// A puff of powder smoke, pale and lit from the top left.
void SmokePuff(Pic& p, double x, double y, double r, double density, double tone, uint32_t seed) {
    std::vector<Blob> b = {{x, y, r, 0, density, tone}, {x + r * 0.45, y - r * 0.35, r * 0.7, 0, density * 0.9, tone}};
    RenderBlobs(p, b, std::min(1.0, density + 0.2), seed);
}

// A bright bloom of fire at a point.
void Bloom(Pic& p, double x, double y, double r, double heat, uint32_t seed) {
    RenderBlobs(p, {{x, y, r, heat, 0, 0}}, 1.0, seed);
}

constexpr int kFireW = 60, kFireH = 50;

// A gun: a long tongue of flame with a bloom at the muzzle, then a smoke ring rolling on and fading.
Pic GunFire(int facing, int step) {
    Pic p(kFireW, kFireH);
    const Dir d = Facing(facing);
    const double mx = 30 + d.x * 15, my = 25 + d.y * 11;
    const uint32_t seed = uint32_t(100 + facing * 7);
    if (step >= 1) {
        const double a = step - 1;
        SmokePuff(p, mx + d.x * (3 + a * 2.5), my + d.y * (2 + a * 2) - a, 3.5 + a * 1.4, 1.0 - a * 0.22,
                  0.45 + a * 0.12, seed);
    }
    const double k[5] = {1.0, 0.8, 0.4, 0.12, 0};
    if (k[step] > 0) {
        MuzzleFlash(p, mx, my, d, 4 + 8 * k[step], k[step]);
        Bloom(p, mx + d.x * 2, my + d.y * 2, 2 + 4 * k[step], k[step], seed);
    }
    return p;
}

// Infantry: rifles and a machine gun along the line of figures, flickering, with a haze of powder smoke.
Pic InfantryFire(int facing, int step) {
    Pic p(kFireW, kFireH);
    const Dir d = Facing(facing);
    const Dir n{-d.y, d.x};
    const double offs[5] = {-11, -5, 0, 6, 11};
    const uint32_t seed = uint32_t(300 + facing * 11 + step);
    for (int i = 0; i < 5; ++i) {
        const double x = 30 + d.x * 12 + n.x * offs[i], y = 25 + d.y * 9 + n.y * offs[i] * 0.8;
        if (step >= 2 && (i + step) % 2 == 0)
            SmokePuff(p, x + d.x * 3, y + d.y * 3 - step * 0.4, 1.8 + step * 0.4, 0.85 - step * 0.08, 1.3,
                      seed + uint32_t(i));
    }
    for (int i = 0; i < 5; ++i) {
        const bool on = ((i * 3 + step) % 4) < 2 && step < 6;
        const double x = 30 + d.x * 12 + n.x * offs[i], y = 25 + d.y * 9 + n.y * offs[i] * 0.8;
        if (on) {
            MuzzleFlash(p, x + d.x, y + d.y, d, i == 2 ? 5 : 3, 1.0);
            Bloom(p, x, y, i == 2 ? 2.8 : 2.2, 1.1, seed + uint32_t(i));
        }
    }
    // Tracers of the machine gun.
    if (step < 6) {
        const double x = 30 + d.x * (17 + step * 2.5), y = 25 + d.y * (13 + step * 2);
        p.Line(int(x), int(y), int(x + d.x * 3), int(y + d.y * 3), step % 2 ? 110 : 127);
    }
    return p;
}

// Aircraft: the wing guns in pairs, blooming in turn, with tracer lines reaching forward.
Pic AirFire(int facing, int step) {
    Pic p(kFireW, kFireH);
    const Dir d = Facing(facing);
    const Dir n{-d.y, d.x};
    for (int side = -1; side <= 1; side += 2) {
        const double x = 30 + d.x * 6 + n.x * 12 * side, y = 25 + d.y * 5 + n.y * 10 * side;
        const uint32_t seed = uint32_t(500 + facing * 13 + step * 2 + (side > 0));
        if (((step + (side > 0)) % 2) == 0 && step < 5) {
            MuzzleFlash(p, x, y, d, 6, 1.0);
            Bloom(p, x + d.x, y + d.y, 3.5, 1.1, seed);
        }
        for (int k = 0; k < 3; ++k) {
            const double a = 5 + step * 3.5 + k * 6;
            if (a > 24) continue;
            const double tx = x + d.x * a, ty = y + d.y * a * 0.85;
            p.Line(int(tx), int(ty), int(tx + d.x * 4), int(ty + d.y * 3.4), k == 0 ? 111 : 109);
            p.Line(int(tx + n.x), int(ty + n.y), int(tx + n.x + d.x * 4), int(ty + n.y + d.y * 3.4), 125);
        }
    }
    return p;
}

// Unit plates: a small bevelled plate at the foot of the hex with the strength.
constexpr int kPlateX0 = 21, kPlateX1 = 38, kPlateY0 = 39, kPlateY1 = 48;
struct PlateLook {
    uint8_t face, light, dark, ink, shadow;
};
Pic Plate(const PlateLook& look, int strength) {
    Pic p(60, 50);
    p.Fill(kPlateX0 + 1, kPlateY0 + 1, kPlateX1 - 1, kPlateY1 - 1, look.face);
    p.Box(kPlateX0, kPlateY0, kPlateX1, kPlateY1, INK);
    p.Fill(kPlateX0 + 1, kPlateY0 + 1, kPlateX1 - 1, kPlateY0 + 1, look.light);
    p.Fill(kPlateX0 + 1, kPlateY0 + 1, kPlateX0 + 1, kPlateY1 - 1, look.light);
    p.Fill(kPlateX0 + 2, kPlateY1 - 1, kPlateX1 - 1, kPlateY1 - 1, look.dark);
    p.Fill(kPlateX1 - 1, kPlateY0 + 2, kPlateX1 - 1, kPlateY1 - 1, look.dark);
    p.TextCentred((kPlateX0 + kPlateX1 + 1) / 2, kPlateY0 + 1, std::to_string(strength), look.ink, look.shadow);
    return p;
}
}  // namespace

std::vector<std::vector<uint8_t>> UnitFireFrames() {
    std::vector<std::vector<uint8_t>> frames(163);
    for (int f = 0; f <= 8; ++f) {
        for (int i = 0; i < 7; ++i) frames[size_t(7 * f + i)] = InfantryFire(f, i).Frame();
        for (int i = 0; i < 5; ++i) frames[size_t(63 + 5 * f + i)] = GunFire(f, i).Frame();
        for (int i = 0; i < 6; ++i) frames[size_t(109 + 6 * f + i)] = AirFire(f, i).Frame();
    }
    frames[108] = Pic(kFireW, kFireH).Frame();  // no block uses it
    return frames;
}

// Every frame is 64 x 72 with its hot spot at the top-left corner and the ground point 25 pixels above the foot,
// where a unit's centre lies (a bridge's blast position is the box's corner: 32 left of and 47 above the bridge).
std::vector<std::vector<uint8_t>> ExplodeFrames() {
    constexpr int w = 64, h = 72;
    const double gx = 32, gy = h - 25;
    std::vector<std::vector<uint8_t>> frames(264);
    const std::vector<uint8_t> metal = {14, 12, 10, 66, 68};
    const std::vector<uint8_t> earth = {86, 88, 90, 92};
    const std::vector<uint8_t> brick = {162, 165, 168, 72};
    const std::vector<uint8_t> stone = {70, 74, 76, 12};
    const std::vector<uint8_t> water = {1, 2, 130, 132};
    struct Kind {
        int first, count;
        BlastStyle style;
    };
    const Kind kinds[] = {
        {0, 14, {11, 1.0, 26, false, metal, earth}},   {14, 14, {12, 0.9, 30, false, metal, earth}},
        {28, 14, {13, 1.1, 22, false, metal, earth}},  {42, 14, {21, 0.9, 14, true, metal, {}}},
        {56, 14, {22, 1.0, 16, true, metal, {}}},      {69, 20, {23, 1.05, 30, true, metal, {}}},
        {89, 19, {24, 1.0, 34, true, metal, {}}},      {108, 13, {25, 0.85, 18, false, metal, earth}},
        {121, 14, {26, 1.1, 28, false, metal, earth}}, {134, 15, {31, 1.1, 30, false, brick, brick}},
        {149, 14, {32, 1.0, 26, false, brick, stone}}, {163, 14, {41, 0.8, 22, false, stone, water}},
        {177, 14, {42, 0.9, 26, false, stone, water}}, {191, 14, {43, 1.05, 30, false, stone, water}},
        {205, 14, {51, 0.9, 20, false, water, water}}, {219, 15, {52, 1.0, 24, false, metal, water}},
        {234, 15, {61, 1.0, 26, false, earth, earth}}, {249, 15, {62, 1.05, 30, false, earth, earth}},
    };
    for (const Kind& k : kinds)
        for (int i = 0; i < k.count; ++i) {
            // Frames 69 and 134 close one type and open the next: the next type's opening wins.
            if (frames[size_t(k.first + i)].size() && i == k.count - 1) continue;
            Pic p = Blast(w, h, gx, gy, double(i) / double(k.count - 1), k.style);
            frames[size_t(k.first + i)] = p.Frame();
        }
    // Type 16 leaves its last frame in the map image.
    frames[248] = Crater(w, h, int(gx), int(gy)).Frame();
    return frames;
}

std::vector<std::vector<uint8_t>> UnitInfoFrames() {
    std::vector<std::vector<uint8_t>> frames(281, Pic(60, 50).Frame());
    // Done (may no longer act): a plain steel plate.
    const PlateLook done{212, 209, 216, 218, CLEAR};
    // Sides: side 0 field khaki, side 1 light blue; scenario units a deeper tone with light figures.
    const PlateLook core[2] = {{20, 17, 24, INK, CLEAR}, {195, 193, 199, INK, CLEAR}};
    const PlateLook scen[2] = {{26, 22, 29, 227, INK}, {201, 198, 204, 227, INK}};
    // Network seats: four colours, bright while a unit may act, dark once it is done.
    const PlateLook seat[4] = {
        {20, 17, 24, INK, CLEAR}, {195, 193, 199, INK, CLEAR}, {36, 33, 40, INK, CLEAR}, {164, 161, 167, INK, CLEAR}};
    const PlateLook seatDone[4] = {
        {27, 24, 29, 227, INK}, {203, 200, 205, 227, INK}, {44, 41, 46, 227, INK}, {170, 167, 172, 227, INK}};
    for (int s = 0; s <= 21; ++s) {
        if (s <= 15) frames[size_t(s)] = Plate(done, s).Frame();
        for (int side = 0; side < 2; ++side) {
            if (s != 21) frames[size_t(17 + side * 22 + s)] = Plate(core[side], s).Frame();
            frames[size_t(61 + side * 22 + s)] = Plate(scen[side], s).Frame();
        }
        for (int p = 0; p < 4; ++p) {
            frames[size_t(105 + 22 * p + s)] = Plate(seat[p], s).Frame();
            frames[size_t(193 + 22 * p + s)] = Plate(seatDone[p], s).Frame();
        }
    }
    // May attack: a red crosshair beside the plate.
    Pic attack(60, 50);
    attack.Disc(45, 43, 4, INK);
    attack.Disc(45, 43, 3, RED);
    attack.Disc(45, 43, 1, 127);
    attack.Line(45, 38, 45, 48, INK);
    attack.Line(40, 43, 50, 43, INK);
    attack.Set(45, 43, 111);
    frames[16] = attack.Frame();
    // Leader: a star on the other side, gold for side 0, silver for side 1.
    for (int side = 0; side < 2; ++side) {
        Pic leader(60, 50);
        std::vector<std::pair<int, int>> star;
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5, r = k % 2 ? 2.2 : 5.2;
            star.push_back({14 + int(std::lround(r * std::cos(a))), 43 + int(std::lround(r * std::sin(a)))});
        }
        leader.Polygon(star, side ? 3 : 108);
        for (size_t k = 0; k < star.size(); ++k) {
            const auto& a = star[k];
            const auto& b = star[(k + 1) % star.size()];
            leader.Line(a.first, a.second, b.first, b.second, INK);
        }
        leader.Set(13, 42, side ? 1 : 111);
        frames[size_t(side * 22 + 38)] = leader.Frame();
    }
    return frames;
}
