// The map file (the hex grid of one map picture) and the bridges that can be blown on it.
#pragma once

#include <cstdint>

constexpr int kMapMaxWidth = 45;
constexpr int kMapMaxHeight = 40;

enum Terrain : uint16_t {
    TERRAIN_CLEAR = 0,
    TERRAIN_CITY = 1,
    TERRAIN_AIRFIELD = 2,
    TERRAIN_FOREST = 3,
    TERRAIN_BOCAGE = 4,
    TERRAIN_HILL = 5,
    TERRAIN_MOUNTAIN = 6,
    TERRAIN_SAND = 7,
    TERRAIN_SWAMP = 8,
    TERRAIN_OCEAN = 9,
    TERRAIN_RIVER_FORD = 10,
    TERRAIN_FORTIFICATION = 11,
    TERRAIN_PORT = 12,
    TERRAIN_STREAM = 13,
    TERRAIN_ESCARPMENT = 14,
    TERRAIN_RIVER = 15,
    TERRAIN_ROUGH = 16,
    TERRAIN_FUTURE_USE = 17,
};
constexpr int kTerrainCount = 18;

#pragma pack(push, 1)
struct MapHex {
    uint8_t reservedCell[4];
    uint16_t terrain;
    uint8_t roads;
};
struct GameMap {
    int16_t mapNumber;
    uint16_t width;
    uint16_t height;
    MapHex hexes[kMapMaxHeight][kMapMaxWidth];
    uint8_t reserved[1955];
};
struct BridgeEntry {
    int16_t picX, picY;
    int16_t blastX, blastY;
    int16_t blastKind;
    int16_t reservedBridge[3];
    int16_t hexX, hexY;
};
#pragma pack(pop)
static_assert(sizeof(MapHex) == 7);
static_assert(sizeof(GameMap) == 14561);
static_assert(sizeof(BridgeEntry) == 20);

constexpr int kMaxBridges = 44;
constexpr int kBridgeMaps = 32;

extern GameMap gGameMap;
extern int16_t gCurrentMap;  // set by the map picture
extern uint8_t gBridgeBlown[kMaxBridges];
// The bridges of the current map: how many, and their entries with the hexes computed at load.
extern int16_t gNumBridges;
extern BridgeEntry gBridges[kMaxBridges];

// Reads a map file into a caller's record without touching the world; false (traced) when the file is
// missing, of the wrong size or holds a size or terrain out of range.
bool ReadMapFile(const char* name, bool inScenarioFolder, GameMap& out);
// Makes a checked record the map in play: picture, objects and bridges.
uint8_t CommitMapFile(const GameMap& map);
uint8_t LoadMapFile(const char* name, bool inScenarioFolder);
// Writes gGameMap as it lies in memory; the old file stays whole when a write fails.
uint8_t SaveMapFile(const char* path);
int16_t FindMapObjectAt(int x, int y);
// A blown bridge takes its hex's roads with it: every road bit of (x, y) goes, and so does the bit that points
// back at it on each neighbour it led to. Nothing off the map.
void ClearBridgeRoads(int x, int y);
// The map file keeps the roads of intact bridges: once a map and the blown flags are loaded (a saved game),
// this clears the roads of every blown bridge again, as blowing them did.
void ClearBlownBridgeRoads();
// The built-in bridge list of a map picture (null beyond the table).
const BridgeEntry* GetBridgeTable(int mapNumber);
// The archive member of a map's bridge sheet; out must hold 32 bytes.
void MakeBridgeSheetName(int mapNumber, char* out);
