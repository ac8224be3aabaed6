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
constexpr int32_t kPoolBytes = 1600000;
// Header and guard of every pool block.
constexpr int32_t kPoolHeaderBytes = 12;
constexpr int32_t kPoolOverhead = kPoolHeaderBytes + 1;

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

// The pool: one arena; each block starts with a 12-byte header whose links are byte offsets into the arena
// (kPoolNoBlock for none), so the header is the same size on every machine.
constexpr int32_t kPoolNoBlock = -1;
#pragma pack(push, 1)
struct PoolBlock {
    int32_t size;  // whole block, header and guard included
    int32_t next, prev;
};
#pragma pack(pop)
static_assert(sizeof(PoolBlock) == kPoolHeaderBytes);

extern uint8_t gPoolReady;
extern uint8_t* gPoolArena;
extern int32_t gPoolSize;
extern int32_t gPoolFreeList;  // offset of the first free block, or kPoolNoBlock
extern int32_t gPoolUsedList;
extern int32_t gPoolFreeSum, gPoolUsedSum;  // the sums as last computed

bool InitPool(int32_t bytes);
void FreePool();
uint8_t* PoolAlloc(int32_t n);
uint8_t* PoolCalloc(int32_t count, int32_t size);
void PoolFree(void* p);
void MergePoolBlocks(int32_t low, int32_t high);
void CheckPool(int code);
int32_t SumFreePoolBlocks();
int32_t SumUsedPoolBlocks();
int32_t SumPoolList(int32_t head);
int32_t GetLargestFreePoolBlock();
void UnlinkPoolBlock(int32_t block, int32_t* list);
void PushPoolBlock(int32_t block, int32_t* list);
// The header at an arena offset.
PoolBlock* PoolBlockAt(int32_t offset);

// The table. The world asks for these through its hooks (AllocMapObject, FreeMapObject, SetUnitObject,
// SetObjectHidden, ForgetObjectBackgrounds, GetUnitShapeSize); these are the routines installed there.
int ViewAllocMapObject(int width, int height);
void ViewFreeMapObject(int index);
void ViewSetUnitObject(int index, int player, int slot, int facing);
void ViewSetObjectHidden(int index, bool hidden);
void ViewForgetObjectBackgrounds();
void ViewGetUnitShapeSize(int equipment, int* width, int* height);

void ClearMapObjects();
void ClearActiveObjectList();
void SaveObjectBackground(int x, int y, int index);
void SaveAllObjectBackgrounds();
void RestoreObjectBackground(int index);
void RestoreAllObjectBackgrounds();
void RestoreObjectBackgroundIfSaved(int index);
void UpdateObjectVisibility(int object);
// The object's map rectangle (centre minus half the buffer, buffer size); false for none.
bool GetObjectRect(int object, int* left, int* top, int* width, int* height);
