// Paths, moves and ambush: the route back through the movement grid and the one rule function every move uses.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct PathStep {
    uint16_t x, y;
    uint8_t direction;
};
#pragma pack(pop)
static_assert(sizeof(PathStep) == 5);

constexpr int kBestPathSize = 51;

enum PathResult : uint8_t { PATH_WHOLE = 0, PATH_HIDDEN_ZOC = 1, PATH_AMBUSHED = 2, PATH_NONE = 3 };

// Entry 0 is the destination, entry gBestPathCount the start hex.
extern PathStep gBestPath[kBestPathSize];
extern int16_t gBestPathCount;
extern uint8_t gPathResult;
extern int16_t gAmbushHexX, gAmbushHexY;
extern uint8_t gAmbushed, gAmbusherPlayer, gAmbusherSlot;
extern uint8_t gMoveDebug;

int ReturnBestMove(int half, int destX, int destY, int srcX, int srcY);
// Answers 1 when the path animation was started, else 0; the grid must hold the unit's own range.
int MoveUnit(int player, int slot, int x, int y, bool direct, bool animate);
// The sign (+1 or -1) of b - a, and its magnitude in *magnitude.
int SignedDelta(int a, int b, int* magnitude);
