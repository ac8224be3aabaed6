// The map file: the hex grid of a map picture, read and written whole, and the bridges that can be blown on it.
#include "world/Map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/Fastfile.h"
#include "shell/Gamefile.h"
#include "shell/Init.h"
#include "shell/Shape.h"
#include "shell/Trace.h"
#include "world/Hex.h"
#include "world/WorldPending.h"
#include "world/Hooks.h"
#include "platform/Banned.h"

// The map in play. LoadMapFile replaces it in two stages: ReadMapFile checks the file in a
// separate copy, then CommitMapFile stores it here, has the view draw it and rebuilds the bridge
// list. ClearBridgeRoads changes its roads in place, and SaveMapFile writes it out as it then
// stands.
GameMap gGameMap;
// Runs parallel to gBridges: a nonzero entry i means bridge i is blown. CommitMapFile leaves these
// flags as they are.
uint8_t gBridgeBlown[kMaxBridges];
// Only the first gNumBridges entries of gBridges count; later ones may still hold bridges of an
// earlier map.
int16_t gNumBridges = 0;
int16_t gCurrentMap = -1;
BridgeEntry gBridges[kMaxBridges];

namespace {
constexpr BridgeEntry B(int hexX, int hexY, int kind) {
    // Blown pictures are 30 x 30 and sit on the hex centre. The blast position is where the explosion frame's
    // top-left corner goes (64 x 72, its ground point 32 in and 47 down): the blast rises from the bridge.
    const int cx = 45 * (hexX - 1) + 30, cy = 50 * hexY + (((hexX - 1) % 2 == 0) ? 25 : 0);
    // B(8, 6, 1) has its centre at 345,300, so the picture goes to 330,285 and the blast to
    // 313,253. An odd hexX puts the centre 25 lower. The hex itself is not kept, as CommitMapFile
    // works it out from the picture.
    return BridgeEntry{
        int16_t(cx - 15), int16_t(cy - 15), int16_t(cx - 32), int16_t(cy - 47), int16_t(kind), {0, 0, 0}, 0, 0};
}
// A negative picX marks the end of a map's bridges.
constexpr BridgeEntry kNone = {-1, -1, 0, 0, 0, {0, 0, 0}, 0, 0};

// Unused entries are zero and not kNone, so their picX does not end the list; count has to be
// used.
struct BridgeList {
    int count;
    BridgeEntry entries[8];
};
// Bridges of the map pictures the data set draws: where their roads cross rivers.
constexpr BridgeList kBridgeLists[kBridgeMaps] = {
    {2, {{215, 1126, 184, 1039, 1, {0, 0, 0}, 0, 0}, {357, 1101, 328, 1061, 2, {0, 0, 0}, 0, 0}}},
    {2, {B(8, 6, 1), B(8, 12, 2)}},
    {3, {B(12, 9, 1), B(12, 17, 2), B(12, 4, 3)}},
    {3, {B(16, 10, 1), B(16, 20, 2), B(16, 28, 3)}},
    {4, {B(22, 8, 1), B(22, 18, 2), B(22, 27, 3), B(22, 34, 1)}},
};
}  // namespace

// The first call copies the lists into static tables and pads them with kNone, so callers can stop
// at a negative picX. The pointer stays valid for the whole run. A map number outside the lists
// gives null.
const BridgeEntry* GetBridgeTable(int mapNumber) {
    if (mapNumber < 0 || mapNumber >= kBridgeMaps) return nullptr;
    static BridgeEntry tables[kBridgeMaps][kMaxBridges];
    static bool built = false;
    if (!built) {
        for (int m = 0; m < kBridgeMaps; m++) {
            for (int i = 0; i < kMaxBridges; i++) tables[m][i] = kNone;
            for (int i = 0; i < kBridgeLists[m].count; i++) tables[m][i] = kBridgeLists[m].entries[i];
        }
        built = true;
    }
    return tables[mapNumber];
}

// The buffer must hold 32 characters. Map 7 gives br_07.shp and map 12 gives br_12.shp.
void MakeBridgeSheetName(int mapNumber, char* out) {
    if (mapNumber == 0)
        std::snprintf(out, 32, "br_32.shp");
    else if (mapNumber < 10)
        std::snprintf(out, 32, "br_0%d.shp", mapNumber);
    else
        std::snprintf(out, 32, "br_%d.shp", mapNumber);
}

bool ReadMapFile(const char* name, bool inScenarioFolder, GameMap& out) {
    if (!name) return false;
    int32_t size = 0;
    uint8_t* data = LoadWholeFile(name, inScenarioFolder ? FOLDER_SCENARIO : 0, &size, nullptr);
    if (!data) {
        DebugLog("LoadMapFile : could not read %s \n", name);
        return false;
    }
    // The file is a plain memory image of GameMap, so any other size would make the copy below
    // wrong or read past the buffer.
    if (size != int32_t(sizeof(GameMap))) {
        DebugLog("LoadMapFile : %s has %d bytes, not %d \n", name, int(size), int(sizeof(GameMap)));
        std::free(data);
        return false;
    }
    GameMap staged;
    std::memcpy(&staged, data, sizeof staged);
    std::free(data);
    if (staged.width < 1 || staged.width > kMapMaxWidth || staged.height < 1 || staged.height > kMapMaxHeight) {
        DebugLog("LoadMapFile : %s has size %d x %d \n", name, staged.width, staged.height);
        return false;
    }
    // Cells beyond the map's own width and height are checked too, because the file always holds
    // the full grid.
    for (int y = 0; y < kMapMaxHeight; y++)
        for (int x = 0; x < kMapMaxWidth; x++) {
            const MapHex& h = staged.hexes[y][x];
            // Roads only ever leave by the six hex sides; directions 2 and 6 are not sides.
            if (h.terrain >= kTerrainCount || (h.roads & 0x44)) {
                DebugLog("LoadMapFile : %s has a bad cell at %d,%d \n", name, x, y);
                return false;
            }
        }
    // Written only after every check has passed, so a refused file leaves the caller's map
    // untouched.
    out = staged;
    return true;
}

uint8_t CommitMapFile(const GameMap& map) {
    gGameMap = map;
    // The bridges of the map drawn before belong to its picture, not to this one.
    gNumBridges = 0;
    // A negative number means no picture to load: the hexes are in place, but the image and bridge
    // steps are skipped.
    if (gGameMap.mapNumber < 0) return 1;
    gCurrentMap = -1;
    LoadMapImage(gGameMap.mapNumber);
    // The grid is drawn into the map image, so it has to follow the loading of that image.
    DrawHexGridIfOn();
    ForgetObjectBackgrounds();
    std::free(gBridgeShapes.file);
    gBridgeShapes = {nullptr, 0, 0};
    gNumBridges = 0;
    const BridgeEntry* table = GetBridgeTable(gGameMap.mapNumber);
    if (!table || table[0].picX < 0) return 1;
    char sheet[32];
    MakeBridgeSheetName(gGameMap.mapNumber, sheet);
    int32_t size = 0;
    uint8_t* file = LoadArchiveMember(sheet, &size, nullptr);
    // A missing sheet counts as 0 frames and takes the same way out as an empty one; freeing null
    // does nothing.
    const int32_t frames = file ? GetShapeCount(file, size) : 0;
    if (frames <= 0) {
        // Without pictures there is nothing to blow: the map has no bridges.
        DebugLog("error loading map object shape %d \n", gGameMap.mapNumber);
        std::free(file);
        return 1;
    }
    // gBridgeShapes now owns the file, which must stay in memory until the next commit frees it.
    gBridgeShapes = {file, frames, size};
    // Frame i is the picture of bridge i, so a sheet of 2 frames for a map of 3 bridges leaves
    // just the first 2.
    for (int i = 0; i < frames && i < kMaxBridges && table[i].picX >= 0; i++) {
        int w = 0, h = 0;
        GetFrameSize(i, &gBridgeShapes, &w, &h);
        gBridges[i] = table[i];
        int hx = 0, hy = 0;
        // The middle of the picture decides the hex, since its corner may lie over a neighbour. A
        // 30 x 30 picture at 330,285 gives the point 345,300.
        MapPixelToHex(table[i].picX + w / 2, table[i].picY + h / 2, &hx, &hy);
        gBridges[i].hexX = int16_t(hx);
        gBridges[i].hexY = int16_t(hy);
        gNumBridges = int16_t(i + 1);
        DebugLog("hex = %d,%d %d,%d %d,%d %d,%d\n", table[i].picX, table[i].picY, w, h, table[i].picX + w / 2,
                 table[i].picY + h / 2, hx, hy);
    }
    return 1;
}

uint8_t LoadMapFile(const char* name, bool inScenarioFolder) {
    GameMap staged;
    if (!ReadMapFile(name, inScenarioFolder, staged)) return 0;
    return CommitMapFile(staged);
}

uint8_t SaveMapFile(const char* path) {
    FileHandle f = CreateNewFile(path);
    if (!f) return 0;
    // A failed write abandons the file, and a failed close also counts as a failed save.
    if (!PlatWrite(f, &gGameMap, sizeof gGameMap)) {
        PlatAbandon(f);
        return 0;
    }
    return CloseFile(f) ? 1 : 0;
}

int16_t FindMapObjectAt(int x, int y) {
    for (int i = 0; i < gNumBridges; i++)
        if (gBridges[i].hexX == x && gBridges[i].hexY == y) return int16_t(i);
    return -1;
}

void ClearBridgeRoads(int x, int y) {
    if (x < 0 || y < 0 || x >= gGameMap.width || y >= gGameMap.height || x >= kMapMaxWidth || y >= kMapMaxHeight)
        return;
    MapHex& hex = gGameMap.hexes[y][x];
    for (int d : kHexNeighbourDirs) {
        if (!(hex.roads & (1u << d))) continue;
        // Copies, because GetNeighbourHex moves the position it is given. A side without a
        // neighbour is skipped.
        int16_t nx = int16_t(x), ny = int16_t(y);
        if (!GetNeighbourHex(d, &nx, &ny)) continue;
        // Takes away the neighbour's half of the road, which would otherwise still lead into this
        // hex.
        gGameMap.hexes[ny][nx].roads &= uint8_t(~(1u << ReverseDirection(d)));
    }
    // Comes last, as the loop reads these bits to find the neighbours.
    hex.roads = 0;
}

// Needs the bridge list, so it must run after CommitMapFile, which also brings back the roads from
// the file. Running it twice changes nothing more.
void ClearBlownBridgeRoads() {
    for (int i = 0; i < gNumBridges && i < kMaxBridges; i++)
        if (gBridgeBlown[i]) ClearBridgeRoads(gBridges[i].hexX, gBridges[i].hexY);
}
