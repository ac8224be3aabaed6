// Hex geometry (directions, neighbours, distances, pixels) and the accessors of a hex's map, scenario and grid cells.
#pragma once

#include <cstdint>

struct ViewRect {
    int32_t left, top, right, bottom;  // inclusive screen rectangle
};
// The map view's viewport on the screen, which a screen point is read through.
extern ViewRect gViewRect;

struct MapHex;
struct ScenarioHex;
struct UnitRecord;

enum HexDirection : int { DIR_N = 0, DIR_NE = 1, DIR_E = 2, DIR_SE = 3, DIR_S = 4, DIR_SW = 5, DIR_W = 6, DIR_NW = 7 };
// The six true neighbours in the order every loop visits them.
constexpr int kHexNeighbourDirs[6] = {0, 1, 3, 4, 5, 7};
constexpr int ReverseDirection(int d) { return (d - 4) & 7; }

struct HexSide {
    uint8_t x1, y1, x2, y2;
};
extern const HexSide gHexSides[2][6];
extern int16_t gHexMetricsIx;
extern uint8_t gHexSideMask;
extern UnitRecord* gHexUnitAir;
extern UnitRecord* gHexUnitSurface;
extern uint8_t gNumFacings;
extern const uint8_t gHeadingTable[16];
extern uint8_t gAirLayer;

int HexColumnPitch();
int HexWidth();
int HexHeight();

bool GetNeighbourHex(int direction, int16_t* x, int16_t* y);
int GetHexDirection(int x1, int y1, int x2, int y2);
int ComputeHexDistance(int row1, int col1, int row2, int col2);
int GetHexDistance(int x1, int y1, int x2, int y2);
int GetApproxHexDistance(int x1, int y1, int x2, int y2);
void GetHexCenter(int x, int y, int* px, int* py);
int GetHexCenterX(int x);
int GetHexCenterY(int x, int y);
bool ScreenToHex(int sx, int sy, int* x, int* y);
bool MapPixelToHex(int px, int py, int* x, int* y);
int HeadingFromVector(int x1, int y1, int x2, int y2);
bool GetUnitAtHex(int x, int y, bool otherLayer, bool allowHidden, int* player, int* slot);
int GetHexTerrain(int x, int y);
bool HexHasRoad(int x, int y);
// The map cell holding the terrain word (its field is unaligned, so callers go through the cell).
MapHex* GetMapHexTerrainPtr(int x, int y);
ScenarioHex* GetScenarioHex(int x, int y);
uint8_t* GetOccupancyLayer(int x, int y, int layer);
bool IsVictoryHexForSide(int x, int y, int side);
bool IsSupplyHexForPlayer(int x, int y, int player);
void MarkHexSpotted(int x, int y, int side);
void HideUnitAtHex(int x, int y, int layer);
void ShowUnitAtHex(int x, int y, int layer);
// Three trivial operations of the module that nothing in the game calls: a query of two hexes that always
// answers 0, and two that hand back their second argument unchanged.
int QueryHexPair(int x1, int y1, int x2, int y2);
int KeepHexColumn(int unused, int x);
int KeepHexRow(int unused, int y);
