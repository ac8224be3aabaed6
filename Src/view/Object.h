// Map objects (unit sprites and effects) and the private pool their save-under buffers come from.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

struct ShapeSheet;

enum : uint32_t {
    OBJ_DRAWN = 0x1,     // drawn in the map-image pass
    OBJ_ACTIVE = 0x2,    // animated over the map window, listed in gActiveObjectList
    OBJ_SAVED = 0x4,     // background saved
    OBJ_HIT = 0x8,       // hit overlay shown
    OBJ_HIDDEN = 0x10,   // hidden
    OBJ_IN_USE = 0x20,   // in use
    OBJ_VISIBLE = 0x40,  // visible to the viewing side
};
enum : int16_t { OBJ_KIND_UNIT = 0, OBJ_KIND_EFFECT = 1 };
// The shape number of an effect that has played its last frame.
constexpr int16_t kEffectFinished = 5000;
constexpr int kMaxMapObjects = 400;
constexpr int kMaxActiveObjects = 10;

struct MapObject {
    uint32_t lastStepTime;
    uint32_t flags;
    int16_t centreX, centreY;  // map-image pixels
    int16_t halfWidth, halfHeight;
    int16_t bufferWidth, bufferHeight;  // the save-under rectangle (height = requested + 10)
    int16_t shape;                      // unit shape number, or an effect's current frame
    int16_t facing;                     // 0..15; 9..15 drawn mirrored
    int16_t kind;
    int16_t savedX, savedY, savedWidth, savedHeight;
    uint8_t* buffer;  // from the pool, null when none
    // A unit's.
    int16_t player, slot, hitFrame;
    // An effect's.
    uint8_t mirrored;
    const ShapeSheet* sheet;
};
extern MapObject gMapObjects[kMaxMapObjects];
extern int16_t gActiveObjectList[kMaxActiveObjects];

void ClearMapObjects();
void ClearActiveObjectList();
bool InitPool(int32_t bytes);
void FreePool();
void SaveAllObjectBackgrounds();
void RestoreAllObjectBackgrounds();
void SetObjectFacing(int object, int facing);
