// Data-set step: the grounds of the default campaign's battles, each laid out by hand in code as a sketch of
// coasts, rivers, ridges, towns and roads, filled with noise, and painted by the default maps' painter.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Build.h"
#include "MapArt.h"
#include "WorldGen.h"
#include "shell/Gamefile.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "platform/Banned.h"

// The map numbers follow the default maps' and have no bridges to blow: every road over water is a fixed
// crossing. The front column divides the players' zones.
const DefaultMapInfo kCampaignMaps[kCampaignMapCount] = {
    {"sollum.map", 5, 30, 20, 15}, {"gazala.map", 6, 30, 29, 12}, {"alamein.map", 7, 30, 29, 15},
    {"sangro.map", 8, 30, 20, 14}, {"caen.map", 9, 30, 20, 14},   {"rhine.map", 10, 30, 29, 14},
};

const DefaultMapInfo& WorldMapInfo(int which) {
    return which < kDefaultMapCount ? kDefaultMaps[which] : kCampaignMaps[which - kDefaultMapCount];
}

void MakeWorldMap(int which, GameMap& out) {
    if (which < kDefaultMapCount)
        MakeDefaultMap(which, out);
    else
        MakeCampaignMap(which - kDefaultMapCount, out);
}

namespace {
struct Noise {
    uint32_t state;
    int Below(int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(n));
    }
};

struct Hex {
    int x, y;
};

// A sketch on one map: the operations each campaign ground is drawn with.
struct Sketch {
    GameMap& m;
    Noise noise;

    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < m.width && y < m.height; }
    int At(int x, int y) const { return m.hexes[y][x].terrain; }
    void Set(int x, int y, int t) {
        if (In(x, y)) m.hexes[y][x].terrain = uint16_t(t);
    }
    // The neighbour in direction d, bounded by this map rather than the one in play.
    bool Step(int d, int* x, int* y) const {
        const bool even = (*x & 1) == 0;
        int nx = *x, ny = *y;
        switch (d) {
            case DIR_N: ny--; break;
            case DIR_S: ny++; break;
            case DIR_NE: nx++, ny = even ? ny - 1 : ny; break;
            case DIR_SE: nx++, ny = even ? ny : ny + 1; break;
            case DIR_SW: nx--, ny = even ? ny : ny + 1; break;
            case DIR_NW: nx--, ny = even ? ny - 1 : ny; break;
            default: return false;
        }
        if (!In(nx, ny)) return false;
        *x = nx, *y = ny;
        return true;
    }
    static float Distance(int ax, int ay, int bx, int by) {
        int px, py, qx, qy;
        GetHexCenter(ax, ay, &px, &py);
        GetHexCenter(bx, by, &qx, &qy);
        return std::hypot(float(px - qx), float(py - qy));
    }
    // The hexes from a to b, each a neighbour of the one before, the straightest way.
    std::vector<Hex> Line(Hex a, Hex b) const {
        std::vector<Hex> out{a};
        int x = a.x, y = a.y;
        for (int guard = 0; (x != b.x || y != b.y) && guard < 200; guard++) {
            int bestD = -1;
            float best = 1e9f;
            for (int d : kHexNeighbourDirs) {
                int nx = x, ny = y;
                if (!Step(d, &nx, &ny)) continue;
                const float dist = Distance(nx, ny, b.x, b.y);
                if (dist < best) best = dist, bestD = d;
            }
            if (bestD < 0) break;
            Step(bestD, &x, &y);
            out.push_back({x, y});
        }
        return out;
    }
    std::vector<Hex> Path(std::initializer_list<Hex> points) const {
        std::vector<Hex> out;
        const Hex* prev = nullptr;
        for (const Hex& p : points) {
            if (prev) {
                auto part = Line(*prev, p);
                out.insert(out.end(), part.begin() + (out.empty() ? 0 : 1), part.end());
            }
            prev = &p;
        }
        return out;
    }
    void Fill(int t) {
        for (int y = 0; y < m.height; y++)
            for (int x = 0; x < m.width; x++) Set(x, y, t);
    }
    // A wandering patch of a terrain over the ground types it may replace, inside a box.
    void Blobs(int t, int count, int size, int x0, int y0, int x1, int y1, std::initializer_list<int> over) {
        for (int b = 0; b < count; b++) {
            int x = x0 + noise.Below(std::max(1, x1 - x0 + 1)), y = y0 + noise.Below(std::max(1, y1 - y0 + 1));
            for (int i = 0; i < size; i++) {
                if (In(x, y) && std::find(over.begin(), over.end(), At(x, y)) != over.end()) Set(x, y, t);
                int nx = x, ny = y;
                if (Step(kHexNeighbourDirs[noise.Below(6)], &nx, &ny) && nx >= x0 && nx <= x1 && ny >= y0 && ny <= y1)
                    x = nx, y = ny;
            }
        }
    }
    // The sea along the top rows, its shore ragged by a row here and there.
    void NorthSea(int rows) {
        for (int x = 0; x < m.width; x++) {
            const int depth = rows + (noise.Below(4) == 0 ? 1 : 0) - (noise.Below(5) == 0 ? 1 : 0);
            for (int y = 0; y < depth; y++) Set(x, y, TERRAIN_OCEAN);
        }
    }
    // A river along a path: fords where given, the sea it runs into left as sea.
    void River(const std::vector<Hex>& path, std::initializer_list<int> fordRows = {}) {
        for (const Hex& h : path) {
            if (At(h.x, h.y) == TERRAIN_OCEAN) continue;
            const bool ford = std::find(fordRows.begin(), fordRows.end(), h.y) != fordRows.end();
            Set(h.x, h.y, ford ? TERRAIN_RIVER_FORD : TERRAIN_RIVER);
        }
    }
    void Trace(const std::vector<Hex>& path, int t, int gapEvery = 0) {
        for (size_t i = 0; i < path.size(); i++)
            if (!gapEvery || int(i) % gapEvery != gapEvery - 1) Set(path[i].x, path[i].y, t);
    }
    // A road along a path, both ways between neighbours; over a river it is a bridge, through an escarpment a pass.
    void Road(const std::vector<Hex>& path) {
        for (size_t i = 0; i + 1 < path.size(); i++) {
            const Hex a = path[i], b = path[i + 1];
            if (At(a.x, a.y) == TERRAIN_ESCARPMENT || At(a.x, a.y) == TERRAIN_MOUNTAIN) Set(a.x, a.y, TERRAIN_ROUGH);
            for (int d : kHexNeighbourDirs) {
                int nx = a.x, ny = a.y;
                if (!Step(d, &nx, &ny) || nx != b.x || ny != b.y) continue;
                m.hexes[a.y][a.x].roads |= uint8_t(1 << d);
                m.hexes[b.y][b.x].roads |= uint8_t(1 << ReverseDirection(d));
            }
        }
        const Hex e = path.back();
        if (At(e.x, e.y) == TERRAIN_ESCARPMENT || At(e.x, e.y) == TERRAIN_MOUNTAIN) Set(e.x, e.y, TERRAIN_ROUGH);
    }
    void Road(std::initializer_list<Hex> points) { Road(Path(points)); }
    void Towns(std::initializer_list<Hex> hexes, int t = TERRAIN_CITY) {
        for (const Hex& h : hexes) Set(h.x, h.y, t);
    }
};

// Desert on the coast: a plateau edged by an escarpment with two passes, the coast road and the desert tracks.
void Sollum(Sketch& s) {
    s.Fill(TERRAIN_SAND);
    s.NorthSea(2);
    s.Blobs(TERRAIN_CLEAR, 6, 10, 0, 2, 29, 5, {TERRAIN_SAND});
    s.Blobs(TERRAIN_ROUGH, 7, 7, 0, 6, 29, 19, {TERRAIN_SAND});
    s.Blobs(TERRAIN_HILL, 3, 4, 0, 8, 29, 19, {TERRAIN_SAND});
    s.Trace(s.Path({{17, 3}, {19, 7}, {21, 10}, {25, 13}, {29, 14}}), TERRAIN_ESCARPMENT);
    s.Trace(s.Path({{6, 9}, {9, 10}, {12, 9}}), TERRAIN_ESCARPMENT, 4);
    s.Road({{0, 3}, {8, 3}, {17, 3}, {20, 4}, {29, 4}});
    s.Road({{8, 3}, {8, 11}, {5, 19}});
    s.Road({{8, 11}, {16, 12}, {22, 17}, {29, 18}});
    s.Road({{20, 4}, {22, 8}, {26, 9}});
    s.Towns({{4, 2}, {19, 2}}, TERRAIN_PORT);
    s.Towns({{8, 3}, {8, 11}, {3, 15}, {16, 12}, {26, 9}, {24, 4}, {22, 17}});
    s.Set(3, 8, TERRAIN_AIRFIELD);
    s.Set(27, 12, TERRAIN_AIRFIELD);
    s.Set(12, 6, TERRAIN_FORTIFICATION);
    s.Set(12, 7, TERRAIN_FORTIFICATION);
}

// The line in the desert: boxes of wire and mines from the coast to the southern well, a fortress port behind.
void Gazala(Sketch& s) {
    s.Fill(TERRAIN_SAND);
    s.NorthSea(2);
    s.Blobs(TERRAIN_CLEAR, 7, 12, 0, 2, 29, 8, {TERRAIN_SAND});
    s.Blobs(TERRAIN_ROUGH, 10, 8, 0, 6, 29, 28, {TERRAIN_SAND});
    s.Blobs(TERRAIN_HILL, 4, 5, 0, 8, 29, 28, {TERRAIN_SAND});
    s.Blobs(TERRAIN_SWAMP, 1, 5, 2, 22, 10, 28, {TERRAIN_SAND});
    s.Trace(s.Path({{16, 4}, {20, 6}, {26, 6}}), TERRAIN_ESCARPMENT, 3);
    // Boxes along the line, three hexes of works each.
    for (Hex box : {Hex{13, 4}, Hex{13, 10}, Hex{14, 16}, Hex{14, 25}})
        for (int dy = 0; dy < 2; dy++) s.Set(box.x, box.y + dy, TERRAIN_FORTIFICATION);
    s.Road({{0, 3}, {12, 3}, {20, 3}, {27, 3}, {29, 4}});
    s.Road({{12, 3}, {16, 9}, {20, 13}, {27, 3}});
    s.Road({{20, 13}, {22, 20}, {16, 26}, {4, 24}});
    s.Road({{20, 13}, {28, 14}});
    s.Road({{5, 3}, {7, 14}, {4, 24}});
    s.Towns({{12, 2}, {27, 2}}, TERRAIN_PORT);
    s.Towns({{5, 3}, {7, 14}, {4, 24}, {20, 13}, {16, 26}, {22, 20}, {28, 14}, {16, 9}});
    s.Set(2, 9, TERRAIN_AIRFIELD);
    s.Set(25, 10, TERRAIN_AIRFIELD);
}

// Between the sea and the salt marsh: ridges across the way west, a deep belt of works in front of them.
void Alamein(Sketch& s) {
    s.Fill(TERRAIN_SAND);
    s.NorthSea(2);
    s.Blobs(TERRAIN_CLEAR, 6, 12, 0, 2, 29, 7, {TERRAIN_SAND});
    s.Blobs(TERRAIN_ROUGH, 8, 8, 0, 6, 29, 22, {TERRAIN_SAND});
    // The depression closes the south.
    for (int x = 0; x < 30; x++)
        for (int y = 24 + (x * 7 % 3); y < 29; y++) s.Set(x, y, x % 5 == 2 && y < 27 ? TERRAIN_ROUGH : TERRAIN_SWAMP);
    s.Trace(s.Path({{0, 23}, {10, 22}, {20, 23}, {29, 22}}), TERRAIN_ESCARPMENT, 4);
    s.Trace(s.Path({{9, 8}, {13, 9}}), TERRAIN_HILL);
    s.Trace(s.Path({{16, 13}, {21, 14}}), TERRAIN_HILL);
    s.Trace(s.Path({{8, 17}, {12, 18}}), TERRAIN_HILL);
    for (int y = 4; y < 22; y += 1)
        if (y % 4 != 1) s.Set(13 - (y / 6), y, TERRAIN_FORTIFICATION);
    s.Road({{0, 3}, {9, 3}, {20, 3}, {29, 3}});
    s.Road({{20, 3}, {18, 11}, {24, 16}, {29, 17}});
    s.Road({{9, 3}, {10, 12}, {5, 19}});
    s.Road({{18, 11}, {10, 12}});
    s.Towns({{3, 2}}, TERRAIN_PORT);
    s.Towns({{9, 3}, {20, 3}, {26, 3}, {10, 12}, {5, 19}, {18, 11}, {24, 16}});
    s.Set(6, 6, TERRAIN_AIRFIELD);
    s.Set(27, 8, TERRAIN_AIRFIELD);
}

// A river to the sea under hill towns: the far bank climbs to ridges and mountain, orchards and woods between.
void Sangro(Sketch& s) {
    s.Fill(TERRAIN_CLEAR);
    s.NorthSea(2);
    s.Blobs(TERRAIN_HILL, 9, 9, 15, 3, 29, 19, {TERRAIN_CLEAR});
    s.Blobs(TERRAIN_HILL, 4, 6, 0, 3, 12, 19, {TERRAIN_CLEAR});
    s.Blobs(TERRAIN_MOUNTAIN, 3, 5, 20, 9, 29, 19, {TERRAIN_CLEAR, TERRAIN_HILL});
    s.Blobs(TERRAIN_FOREST, 6, 7, 0, 3, 29, 19, {TERRAIN_CLEAR});
    s.Blobs(TERRAIN_ROUGH, 3, 4, 0, 3, 29, 19, {TERRAIN_CLEAR});
    s.River(s.Path({{12, 19}, {14, 14}, {13, 9}, {15, 4}, {15, 1}}), {5, 7, 12, 14, 16, 18});
    s.Trace(s.Path({{3, 18}, {7, 14}, {12, 12}}), TERRAIN_STREAM);
    s.Road({{0, 3}, {9, 3}, {21, 3}, {29, 4}});
    s.Road({{9, 3}, {8, 10}, {4, 19}});
    s.Road({{8, 10}, {17, 10}, {23, 7}});
    s.Road({{21, 3}, {23, 7}, {25, 12}, {22, 19}});
    s.Road({{17, 10}, {19, 16}});
    s.Towns({{21, 2}}, TERRAIN_PORT);
    s.Towns({{9, 3}, {8, 10}, {4, 19}, {17, 10}, {23, 7}, {25, 12}});
    s.Set(3, 6, TERRAIN_AIRFIELD);
}

// Hedged fields from the beaches to a city on its river; open cornfields and the airfield to the east.
void Caen(Sketch& s) {
    s.Fill(TERRAIN_CLEAR);
    s.NorthSea(2);
    for (int y = 2; y < 4; y++)
        for (int x = 0; x < 30; x++)
            if (s.At(x, y) == TERRAIN_CLEAR && y == 2) s.Set(x, y, TERRAIN_SAND);
    s.Blobs(TERRAIN_BOCAGE, 14, 12, 0, 3, 15, 19, {TERRAIN_CLEAR});
    s.Blobs(TERRAIN_BOCAGE, 4, 6, 16, 3, 29, 19, {TERRAIN_CLEAR});
    s.Blobs(TERRAIN_FOREST, 4, 6, 0, 3, 29, 19, {TERRAIN_CLEAR, TERRAIN_BOCAGE});
    s.Blobs(TERRAIN_HILL, 2, 4, 10, 12, 20, 19, {TERRAIN_CLEAR, TERRAIN_BOCAGE});
    s.Blobs(TERRAIN_SWAMP, 2, 4, 24, 4, 29, 12, {TERRAIN_CLEAR});
    s.River(s.Path({{21, 19}, {20, 14}, {19, 9}, {21, 4}, {21, 1}}), {17});
    s.Road({{0, 8}, {6, 8}, {12, 9}, {19, 10}, {25, 10}, {29, 9}});
    s.Road({{6, 8}, {5, 3}});
    s.Road({{12, 9}, {14, 15}, {11, 19}});
    s.Road({{19, 10}, {21, 5}, {22, 3}});
    s.Road({{19, 10}, {22, 16}, {26, 19}});
    s.Road({{17, 11}, {17, 19}});
    s.Towns({{22, 3}}, TERRAIN_PORT);
    s.Towns({{6, 8}, {5, 3}, {12, 9}, {11, 19}, {18, 10}, {25, 10}, {22, 16}});
    s.Set(15, 10, TERRAIN_AIRFIELD);
    s.Set(15, 9, TERRAIN_AIRFIELD);
    s.Set(3, 12, TERRAIN_AIRFIELD);
}

// The great river in its flood plain, crossings at its fords only; woods and towns on the far bank.
void Rhine(Sketch& s) {
    s.Fill(TERRAIN_CLEAR);
    s.Blobs(TERRAIN_SWAMP, 5, 6, 9, 0, 19, 28, {TERRAIN_CLEAR});
    s.Blobs(TERRAIN_FOREST, 8, 10, 17, 0, 29, 28, {TERRAIN_CLEAR});
    s.Blobs(TERRAIN_FOREST, 5, 8, 0, 0, 10, 28, {TERRAIN_CLEAR});
    s.Blobs(TERRAIN_BOCAGE, 3, 6, 0, 0, 29, 28, {TERRAIN_CLEAR});
    s.Blobs(TERRAIN_HILL, 3, 5, 0, 0, 29, 28, {TERRAIN_CLEAR});
    s.River(s.Path({{15, 0}, {13, 6}, {15, 12}, {14, 18}, {13, 23}, {15, 28}}), {2, 5, 8, 11, 14, 17, 20, 24, 26});
    s.Trace(s.Path({{29, 8}, {22, 11}, {16, 12}}), TERRAIN_STREAM);
    s.Road({{0, 4}, {8, 6}, {13, 4}});
    s.Road({{0, 20}, {7, 18}, {12, 21}});
    s.Road({{8, 6}, {7, 18}, {6, 28}});
    s.Road({{17, 4}, {24, 3}, {29, 2}});
    s.Road({{17, 4}, {19, 14}, {17, 22}, {23, 26}, {29, 27}});
    s.Road({{19, 14}, {29, 15}});
    s.Road({{24, 3}, {25, 20}, {23, 26}});
    s.Towns({{8, 6}, {7, 18}, {6, 28}, {13, 4}, {12, 21}});
    s.Towns({{17, 4}, {19, 14}, {23, 26}});
    s.Set(4, 12, TERRAIN_AIRFIELD);
    s.Set(27, 9, TERRAIN_AIRFIELD);
}
}  // namespace

void MakeCampaignMap(int which, GameMap& out) {
    const DefaultMapInfo& info = kCampaignMaps[which];
    static GameMap m;
    std::memset(&m, 0, sizeof m);
    m.mapNumber = int16_t(info.mapNumber);
    m.width = uint16_t(info.width);
    m.height = uint16_t(info.height);
    Sketch s{m, Noise{uint32_t(0xCA3B0000u + unsigned(which) * 104729u)}};
    switch (which) {
        case 0: Sollum(s); break;
        case 1: Gazala(s); break;
        case 2: Alamein(s); break;
        case 3: Sangro(s); break;
        case 4: Caen(s); break;
        default: Rhine(s); break;
    }
    out = m;
}

bool WriteCampaignMaps() {
    const GameMap saved = gGameMap;
    bool ok = true;
    for (int i = 0; i < kCampaignMapCount && ok; i++) {
        MakeCampaignMap(i, gGameMap);
        char path[260];
        MakeScenarioPath(kCampaignMaps[i].fileName, path);
        ok = SaveMapFile(path);
    }
    gGameMap = saved;
    return ok;
}

namespace {
bool BuildCampaignMapTiles(BuildContext& context) {
    static GameMap map;
    for (int i = 0; i < kCampaignMapCount; i++) {
        MakeCampaignMap(i, map);
        for (const MapPicture& tile : DrawMapTiles(map)) {
            char name[32];
            MakeMapTileName(map.mapNumber, tile.x0 / kMapTileWidth, tile.y0 / kMapTileHeight, name);
            if (!context.WriteFile(std::string("map/") + name, MakeMapTileFile(tile))) return false;
        }
    }
    return true;
}
}  // namespace

VK_BUILD_STEP(campaignmaps, 211, BuildCampaignMapTiles);
