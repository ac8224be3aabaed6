// Move animation: routes turned into sprite paths of 4-pixel steps, stepped at a fixed interval, the list of
// animated objects, and turning before fire.
#pragma once

#include <cstdint>

struct UnitRecord;

constexpr int kMovePathSlots = 10;
constexpr int kMovePathSteps = 1000;

struct MovePath {
    uint16_t object;  // the unit's map object
    int16_t steps;
    int8_t dx[kMovePathSteps];
    int8_t dy[kMovePathSteps];
    uint8_t heading[kMovePathSteps];  // the sprite facing of each step
};
extern MovePath gMovePaths[kMovePathSlots];
// The step each slot has reached; a slot is free when it has no steps or has reached its count.
extern int16_t gMovePathStep[kMovePathSlots];
extern uint8_t gPathStepSize;
extern int32_t gSpriteInterval;

void AddPathLine(int slot, int x1, int y1, int x2, int y2);
void AddPathLineIfMoved(int slot, int x1, int y1, int x2, int y2);
void AddPathHexToHex(int slot, int x1, int y1, int x2, int y2);
void ClearMovePath(int slot);
// The first free slot, 10 when none.
int ViewFindFreeMovePath();
// The sprite path of the route in gBestPath.
void ViewBuildUnitMovePath(UnitRecord* unit, int slot);
// Advances every running path: 0 when none runs, 1 while one runs, 2 when a step was taken in this call. With
// gSkipMoveAnimation set every running sprite goes to its path's end at once.
uint8_t ViewStepMovePaths();

// Entry 0 of gActiveObjectList is kept for an exclusive object; false when there is no room or no such object.
bool ViewAddActiveObject(int object, bool exclusive = false);
void ViewRemoveActiveObject(int object);

// Sprite facing from one unit's hex centre toward the other's; 0 for a zero vector.
int HeadingToUnit(const UnitRecord* unit, const UnitRecord* other);
// One facing toward `facing`; *frame takes the frame drawn (9..15 mirrored onto 7..1).
void TurnObjectOneStep(int object, int facing, int* frame);
void SetObjectFacing(int object, int facing);
void ViewFaceEachOther(UnitRecord* a, UnitRecord* b);
void ViewTurnToFace(UnitRecord* unit, UnitRecord* target);

// The rules reach the routines named View... through world/Hooks.h under their names without the prefix.
// From the sprites: draws the active objects over the map window.
bool DrawActiveObjects();
// Installs the animation's routines the rules call.
void HookUpAnimation();
