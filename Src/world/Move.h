// Movement range and occupancy: the shared grid every range computation fills.
#pragma once

#include <cstdint>

struct UnitRecord;

#pragma pack(push, 1)
struct MoveGridHalf {
    uint16_t state;
    uint8_t backDir;
    uint8_t surfacePlayer, surfaceSlot;
    uint8_t airPlayer, airSlot;
};
struct MoveGridCell {
    MoveGridHalf half[2];
};
struct MoveQueueEntry {
    uint8_t x, y, points;
};
#pragma pack(pop)
static_assert(sizeof(MoveGridCell) == 14);
static_assert(sizeof(MoveQueueEntry) == 3);

// Cell state values and bits; the low byte holds the points left on arrival.
enum : uint16_t {
    MOVE_BLOCKED = 0xFFFF,
    MOVE_UNREACHED = 0x0100,
    MOVE_HIDDEN_ZOC = 0x0800,
    MOVE_HIDDEN_ENEMY = 0x1000,
    MOVE_FRIEND = 0x2000,
    MOVE_ZOC = 0x4000,
};
constexpr uint8_t kBackDirStart = 8;
constexpr uint8_t kCostImpassable = 255;
constexpr uint8_t kCostFirstStepOnly = 254;
constexpr int kMoveQueueSize = 2500;
constexpr int kMoveModeAir = 5;
// Start points are kept below 255 so that 255 stays the "cannot get there" answer.
constexpr int kMaxStartPoints = 254;

// Row y, column x; only 45 x 40 is used.
extern MoveGridCell gMoveGrid[50][50];
extern MoveQueueEntry gMoveQueue[kMoveQueueSize];
extern uint16_t gMoveQueueCount;
extern int16_t gMoveStartPoints;
// Cost per terrain, move mode (12 pairs, the last never read) and ground condition.
extern const uint8_t gMoveCost[18][12][2];
extern const uint8_t gRoadMoveCost[12][2];
// Bounding box left by GetMoveRangeBounds.
extern int16_t gMoveBoundsLeft, gMoveBoundsTop, gMoveBoundsRight, gMoveBoundsBottom;

void ClearMoveGrid();
// Clears the grid and writes who stands where into half 0.
void BuildOccupancyGrid();
inline void RebuildOccupancy() { BuildOccupancyGrid(); }
// Terrain, blocking and zone marks for a unit; answers whether it may move now.
bool BuildMoveCostGrid(UnitRecord* unit, int ignorePlayer, int ignoreSlot);
// Floods the half the unit's current equipment uses from the queue's entries.
void FloodMoveRange(UnitRecord* unit);
void ComputeMoveRange(UnitRecord* unit, int ignorePlayer, int ignoreSlot);
// Points left on arrival, or 255 (off the map, blocked, unreached, or a friendly unit stands there).
int GetMovePointsAt(int half, int x, int y);
int GetMovePoints(const UnitRecord* unit);
bool IgnoresRoughTerrain(const UnitRecord* unit, int terrain);
// The cost table entry; 255 for a terrain, mode or ground condition out of range.
int GetMoveCost(int terrain, int mode, int ground);
int GetRoadMoveCost(int mode, int ground);
// False (traced) when the queue is full even after its stale entries are dropped.
bool PushMoveQueue(int x, int y, int points);
bool PopMoveQueue(int* x, int* y, int* points);
bool GetMoveRangeBounds(int half, int x, int y);
