// Data-set step: the default maps, laid out as hex grids by code, with their blown-bridge sheets.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Build.h"
#include "MapArt.h"
#include "WorldGen.h"
#include "shell/Gamefile.h"
#include "shell/Shape.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "platform/Banned.h"

const DefaultMapInfo kDefaultMaps[kDefaultMapCount] = {
    // The sizes are those the game takes from the pictures: 2 x 2, 2 x 3 and 3 x 4 tiles.
    {"meuse.map", 1, 30, 20, 8},
    {"tripoint.map", 2, 30, 29, 12},
    {"coast.map", 3, 44, 39, 16},
    {"steppe.map", 4, 44, 39, 22},
};

namespace {
// The maps' own noise: a fixed sequence so that every build draws the same maps.
struct MapNoise {
    uint32_t state;
    int Below(int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % uint32_t(n));
    }
};

void Set(GameMap& m, int x, int y, int terrain) {
    if (x >= 0 && y >= 0 && x < m.width && y < m.height) m.hexes[y][x].terrain = uint16_t(terrain);
}
int At(const GameMap& m, int x, int y) { return m.hexes[y][x].terrain; }

// A road between two neighbouring hexes, both ways.
void Link(GameMap& m, int x, int y, int d) {
    int16_t nx = int16_t(x), ny = int16_t(y);
    if (!GetNeighbourHex(d, &nx, &ny)) return;
    m.hexes[y][x].roads |= uint8_t(1 << d);
    m.hexes[ny][nx].roads |= uint8_t(1 << ReverseDirection(d));
}

// East-west along one row: the step to the next column is SE from an even column, NE from an odd one.
void RowRoad(GameMap& m, int y, int x0, int x1) {
    for (int x = x0; x < x1 && x + 1 < m.width; x++) Link(m, x, y, (x & 1) ? DIR_NE : DIR_SE);
}
void ColumnRoad(GameMap& m, int x, int y0, int y1) {
    for (int y = y0; y < y1 && y + 1 < m.height; y++) Link(m, x, y, DIR_S);
}

void Blob(GameMap& m, MapNoise& n, int terrain, int count, int size) {
    for (int b = 0; b < count; b++) {
        int x = 3 + n.Below(m.width - 6), y = 1 + n.Below(m.height - 2);
        for (int i = 0; i < size; i++) {
            if (At(m, x, y) == TERRAIN_CLEAR) Set(m, x, y, terrain);
            int16_t nx = int16_t(x), ny = int16_t(y);
            if (GetNeighbourHex(kHexNeighbourDirs[n.Below(6)], &nx, &ny)) x = nx, y = ny;
        }
    }
}
}  // namespace

void MakeDefaultMap(int which, GameMap& out) {
    const DefaultMapInfo& info = kDefaultMaps[which];
    static GameMap m;
    std::memset(&m, 0, sizeof m);
    m.mapNumber = int16_t(info.mapNumber);
    m.width = uint16_t(info.width);
    m.height = uint16_t(info.height);
    // The geometry helpers read the map size from the map in play.
    const GameMap saved = gGameMap;
    gGameMap.width = m.width;
    gGameMap.height = m.height;
    MapNoise noise{uint32_t(0x5EED0000u + unsigned(which) * 7919u)};
    // Coast on the west: two columns of ocean, a beach of sand, a port in the middle.
    for (int y = 0; y < m.height; y++) {
        Set(m, 0, y, TERRAIN_OCEAN);
        Set(m, 1, y, y % 5 == 2 ? TERRAIN_SAND : TERRAIN_OCEAN);
    }
    Set(m, 1, m.height / 2, TERRAIN_PORT);
    Set(m, 1, m.height / 4, TERRAIN_PORT);
    // As many features for each 400 hexes on every map, so the larger maps are as full as the small one.
    const int per = m.width * m.height;
    auto many = [per](int n) { return std::max(1, n * per / 400); };
    Blob(m, noise, TERRAIN_FOREST, many(5), 9);
    Blob(m, noise, TERRAIN_HILL, many(3), 6);
    Blob(m, noise, TERRAIN_MOUNTAIN, many(1), 4);
    Blob(m, noise, TERRAIN_SWAMP, many(1), 4);
    Blob(m, noise, TERRAIN_ROUGH, many(2), 4);
    Blob(m, noise, TERRAIN_BOCAGE, many(2), 5);
    Blob(m, noise, TERRAIN_SAND, 1, 3);
    // The river runs down its column; fords and a stream branch give crossings without bridges.
    const int rx = info.riverColumn;
    for (int y = 0; y < m.height; y++) Set(m, rx, y, y % 7 == 3 ? TERRAIN_RIVER_FORD : TERRAIN_RIVER);
    for (int x = rx + 1; x < rx + 5 && x < m.width; x++) Set(m, x, m.height - 2, TERRAIN_STREAM);
    // An escarpment east of the river, a fortified line west of it, one hex of the unused type.
    for (int y = 2; y < 6 && y < m.height; y++) Set(m, rx + 3, y, TERRAIN_ESCARPMENT);
    for (int y = m.height / 3; y < m.height / 3 + 3; y++) Set(m, rx - 2, y, TERRAIN_FORTIFICATION);
    Set(m, m.width - 2, m.height - 1, TERRAIN_FUTURE_USE);
    // Roads: one along every bridge row across the map, two north-south roads, cities where they meet.
    const BridgeEntry* bridges = GetBridgeTable(info.mapNumber);
    const int westRoad = rx / 2 + 1, eastRoad = rx + (m.width - rx) / 2;
    ColumnRoad(m, westRoad, 0, m.height - 1);
    ColumnRoad(m, eastRoad, 0, m.height - 1);
    for (int i = 0; bridges && i < kMaxBridges && bridges[i].picX >= 0; i++) {
        int hx = 0, hy = 0;
        MapPixelToHex(bridges[i].picX + 15, bridges[i].picY + 15, &hx, &hy);
        RowRoad(m, hy, 2, m.width - 1);
        Set(m, rx, hy, TERRAIN_RIVER);  // the bridge itself spans the river
        Set(m, westRoad, hy, TERRAIN_CITY);
        Set(m, eastRoad, hy, TERRAIN_CITY);
        Set(m, 2, hy, TERRAIN_CITY);
    }
    // Airfields beside the first cities of both banks, and the port towns linked to the roads.
    Set(m, westRoad + 1, 1, TERRAIN_AIRFIELD);
    Set(m, eastRoad + 1, m.height - 3, TERRAIN_AIRFIELD);
    RowRoad(m, m.height / 2, 1, westRoad);
    RowRoad(m, m.height / 4, 1, westRoad);
    gGameMap.width = saved.width;
    gGameMap.height = saved.height;
    out = m;
}

std::vector<uint8_t> MakeBridgeSheet(int mapNumber) {
    static GameMap map;
    for (int i = 0; i < kDefaultMapCount; i++)
        if (kDefaultMaps[i].mapNumber == mapNumber) {
            MakeDefaultMap(i, map);
            return MakeBlownBridgeSheet(map);
        }
    return BuildShapeFile({});
}

bool WriteDefaultMaps() {
    const GameMap saved = gGameMap;
    bool ok = true;
    for (int i = 0; i < kDefaultMapCount && ok; i++) {
        MakeDefaultMap(i, gGameMap);
        char path[260];
        MakeScenarioPath(kDefaultMaps[i].fileName, path);
        ok = SaveMapFile(path);
    }
    gGameMap = saved;
    return ok;
}

namespace {
bool BuildBridgeSheets(BuildContext& context) {
    for (const DefaultMapInfo& m : kDefaultMaps) {
        char name[32];
        MakeBridgeSheetName(m.mapNumber, name);
        context.archive[name] = MakeBridgeSheet(m.mapNumber);
    }
    return true;
}
}  // namespace

VK_BUILD_STEP(bridges, 140, BuildBridgeSheets);
