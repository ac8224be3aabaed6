// The map-object table, the save-unders of the sprites drawn into the map image, and the pool those buffers come
// from.
#include "view/Object.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/Trace.h"
#include "view/MapView.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Keeps a fixed table of map objects and, for each, a buffer holding the map-image pixels its
// sprite covers. The buffers are blocks of one arena, which holds a free list and a used list of
// offsets. Allocating an object takes a block. Saving copies a clipped rectangle from the map
// image into it, and restoring copies the same rectangle back, so the background must be saved
// before the sprite is drawn. InitPool has to succeed before an object can be allocated.
MapObject gMapObjects[kMaxMapObjects];
// Empty from the start: 0 would name object 0.
int16_t gActiveObjectList[kMaxActiveObjects] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// The initialiser above spells out ten values. A longer list would fill its extra entries with 0,
// which is a valid object index.
static_assert(kMaxActiveObjects == 10);

uint8_t gPoolReady = 0;
uint8_t* gPoolArena = nullptr;
int32_t gPoolSize = 0;
// List heads and links are byte offsets from gPoolArena, not pointers. Offset 0 is a real block,
// the first one, so emptiness must be tested against kPoolNoBlock.
int32_t gPoolFreeList = kPoolNoBlock;
int32_t gPoolUsedList = kPoolNoBlock;
int32_t gPoolFreeSum = 0, gPoolUsedSum = 0;

// ---- The pool ----

PoolBlock* PoolBlockAt(int32_t offset) { return reinterpret_cast<PoolBlock*>(gPoolArena + offset); }

namespace {
// Headers are read and written through copies: a block may start at any byte.
PoolBlock ReadBlock(int32_t offset) {
    PoolBlock b;
    std::memcpy(&b, gPoolArena + offset, sizeof b);
    return b;
}
void WriteBlock(int32_t offset, const PoolBlock& b) { std::memcpy(gPoolArena + offset, &b, sizeof b); }
void SetNext(int32_t offset, int32_t next) {
    PoolBlock b = ReadBlock(offset);
    b.next = next;
    WriteBlock(offset, b);
}
void SetPrev(int32_t offset, int32_t prev) {
    PoolBlock b = ReadBlock(offset);
    b.prev = prev;
    WriteBlock(offset, b);
}
// Each byte of the arena belongs to exactly one block on one of the two lists, so the free and
// used sizes must add up to gPoolSize. A lost block or a damaged size breaks the sum.
bool SumsAgree() {
    gPoolFreeSum = SumFreePoolBlocks();
    gPoolUsedSum = SumUsedPoolBlocks();
    return gPoolFreeSum + gPoolUsedSum == gPoolSize;
}
// The used block whose user bytes start at p, or kPoolNoBlock (a pointer from elsewhere, stale or freed).
int32_t FindUsedBlock(const void* p) {
    const uint8_t* q = static_cast<const uint8_t*>(p);
    // The range test comes first so that the subtraction below is done only for pointers into the
    // arena.
    if (q < gPoolArena + kPoolHeaderBytes || q >= gPoolArena + gPoolSize) return kPoolNoBlock;
    const int32_t offset = int32_t(q - gPoolArena) - kPoolHeaderBytes;
    for (int32_t b = gPoolUsedList; b != kPoolNoBlock; b = ReadBlock(b).next)
        if (b == offset) return b;
    return kPoolNoBlock;
}
}  // namespace

// A second call while the pool exists returns true and keeps the first size, whatever bytes says.
bool InitPool(int32_t bytes) {
    if (gPoolReady) return true;
    if (bytes < kPoolHeaderBytes) return false;
    gPoolArena = static_cast<uint8_t*>(TrackedCalloc(size_t(bytes) + 4, 1, __LINE__, VK_FILE_NAME));
    if (!gPoolArena) return false;
    gPoolSize = bytes;
    // The pool starts as one free block that spans all of it, header included.
    WriteBlock(0, PoolBlock{bytes, kPoolNoBlock, kPoolNoBlock});
    gPoolFreeList = 0;
    gPoolUsedList = kPoolNoBlock;
    gPoolReady = 1;
    SumsAgree();
    return true;
}

void FreePool() {
    if (!gPoolReady) return;
    std::free(gPoolArena);
    gPoolArena = nullptr;
    gPoolReady = 0;
    gPoolSize = 0;
    gPoolFreeList = gPoolUsedList = kPoolNoBlock;
    gPoolFreeSum = gPoolUsedSum = 0;
}

// The list passed must be the one that holds the block: its head is rewritten when the block has
// no predecessor. Both links are reset afterwards, so the block can be pushed onto either list.
void UnlinkPoolBlock(int32_t block, int32_t* list) {
    const PoolBlock b = ReadBlock(block);
    if (b.prev != kPoolNoBlock)
        SetNext(b.prev, b.next);
    else
        *list = b.next;
    if (b.next != kPoolNoBlock) SetPrev(b.next, b.prev);
    SetNext(block, kPoolNoBlock);
    SetPrev(block, kPoolNoBlock);
}

void PushPoolBlock(int32_t block, int32_t* list) {
    SetPrev(block, kPoolNoBlock);
    SetNext(block, *list);
    if (*list != kPoolNoBlock) SetPrev(*list, block);
    *list = block;
}

int32_t SumPoolList(int32_t head) {
    if (!gPoolReady) return 0;
    int32_t sum = 0;
    for (int32_t b = head; b != kPoolNoBlock; b = ReadBlock(b).next) sum += ReadBlock(b).size;
    return sum;
}
int32_t SumFreePoolBlocks() { return SumPoolList(gPoolFreeList); }
int32_t SumUsedPoolBlocks() { return SumPoolList(gPoolUsedList); }

// The result is a whole block size, so the largest request that can succeed is smaller by
// kPoolOverhead.
int32_t GetLargestFreePoolBlock() {
    if (!gPoolReady) return 0;
    int32_t largest = 0;
    for (int32_t b = gPoolFreeList; b != kPoolNoBlock; b = ReadBlock(b).next)
        if (ReadBlock(b).size > largest) largest = ReadBlock(b).size;
    return largest;
}

// Best fit: takes the smallest free block that holds the request plus its overhead, and the one
// nearest the list head among equals. Returns null when the pool is not set up, n is not positive
// or no block is large enough.
uint8_t* PoolAlloc(int32_t n) {
    if (!gPoolReady || n <= 0 || gPoolFreeList == kPoolNoBlock) return nullptr;
    // Comparing by subtraction keeps a huge n from overflowing in the addition below.
    if (n > gPoolSize - kPoolOverhead) return nullptr;
    const int32_t need = n + kPoolOverhead;
    int32_t best = kPoolNoBlock;
    // One more than the pool size, so that even a block spanning the whole pool beats it. It is
    // 64-bit so the addition cannot overflow.
    int64_t bestSize = int64_t(gPoolSize) + 1;
    for (int32_t b = gPoolFreeList; b != kPoolNoBlock; b = ReadBlock(b).next) {
        const int32_t size = ReadBlock(b).size;
        if (size >= need && size < bestSize) {
            best = b;
            bestSize = size;
        }
    }
    if (best == kPoolNoBlock) return nullptr;
    UnlinkPoolBlock(best, &gPoolFreeList);
    int32_t size = int32_t(bestSize);
    // The tail is split off only if it can hold a header of its own. With need at 300, a block of
    // 1000 becomes 300 used and 700 free. A smaller surplus stays in the allocated block and in
    // its size, which keeps the sums right.
    if (size >= need + kPoolHeaderBytes) {
        const int32_t rest = best + need;
        WriteBlock(rest, PoolBlock{size - need, kPoolNoBlock, kPoolNoBlock});
        PushPoolBlock(rest, &gPoolFreeList);
        size = need;
    }
    PoolBlock b = ReadBlock(best);
    b.size = size;
    WriteBlock(best, b);
    // The guard is the last byte of the block, found from its size, so the size must be final
    // before this is written. PoolFree checks for it.
    gPoolArena[best + size - 1] = 'w';
    PushPoolBlock(best, &gPoolUsedList);
    if (!SumsAgree()) return nullptr;
    return gPoolArena + best + kPoolHeaderBytes;
}

uint8_t* PoolCalloc(int32_t count, int32_t size) {
    // The product is formed in 64 bits here, so the int multiplication below cannot overflow.
    if (count <= 0 || size <= 0 || int64_t(count) * size > gPoolSize) return nullptr;
    uint8_t* p = PoolAlloc(count * size);
    if (p) std::memset(p, 0, size_t(count) * size_t(size));
    return p;
}

// Both blocks must be on the free list and high must start exactly where low ends. The low block
// keeps its place in the list and absorbs the other's size.
void MergePoolBlocks(int32_t low, int32_t high) {
    UnlinkPoolBlock(high, &gPoolFreeList);
    PoolBlock b = ReadBlock(low);
    b.size += ReadBlock(high).size;
    WriteBlock(low, b);
}

void PoolFree(void* p) {
    if (!gPoolReady || !p) return;
    // The guard is read only from a block the used list holds: a pointer from elsewhere, a stale one or one freed
    // before has no header to trust.
    const int32_t block = FindUsedBlock(p);
    if (block == kPoolNoBlock || gPoolArena[block + ReadBlock(block).size - 1] != 'w') {
        DebugLog("corrupted mem block in free !!!\n");
        return;
    }
    // Marks the block as freed, replacing the value a used block carries.
    gPoolArena[block + ReadBlock(block).size - 1] = 'f';
    UnlinkPoolBlock(block, &gPoolUsedList);
    PushPoolBlock(block, &gPoolFreeList);
    int32_t current = block;
    // Each merge changes the list and the block's extent, so the scan starts over until no
    // neighbour is found. Freeing 400..700 between free blocks 0..400 and 700..900 first joins one
    // side, then the other, and ends as 0..900.
    for (bool merged = true; merged;) {
        merged = false;
        const int32_t end = current + ReadBlock(current).size;
        for (int32_t b = gPoolFreeList; b != kPoolNoBlock; b = ReadBlock(b).next) {
            if (b == current) continue;
            if (b + ReadBlock(b).size == current) {
                MergePoolBlocks(b, current);
                current = b;
                merged = true;
                break;
            }
            if (b == end) {
                MergePoolBlocks(current, b);
                merged = true;
                break;
            }
        }
    }
    CheckPool(0);
}

void CheckPool(int code) {
    if (SumsAgree()) return;
    char text[64];
    std::snprintf(text, sizeof text, "Bad memmory with check %i \n", code);
    ExitError(text);
}

// ---- The map objects ----

void ClearMapObjects() { std::memset(gMapObjects, 0, sizeof gMapObjects); }
void ClearActiveObjectList() { std::memset(gActiveObjectList, 0xFF, sizeof gActiveObjectList); }

int ViewAllocMapObject(int width, int height) {
    // An object a unit on the map refers to stays its own even when its in-use flag was lost.
    for (int player = 0; player < 4; player++)
        for (int slot = 0; slot < 100; slot++) {
            // Flags are repaired before the search, so the slot picked below cannot be one that a
            // live unit still points to.
            const UnitRecord* u = GetUnit(player, slot);
            if (u && u->state != 0 && u->mapObject >= 0 && u->mapObject < kMaxMapObjects)
                gMapObjects[u->mapObject].flags |= OBJ_IN_USE;
        }
    int index = -1;
    for (int i = 0; i < kMaxMapObjects && index < 0; i++)
        if (!(gMapObjects[i].flags & OBJ_IN_USE)) index = i;
    // A height of -9 still gives one row once the 10 extra are added. The upper limits keep the
    // byte count within int and both sizes within int16_t.
    if (index < 0 || width <= 0 || height < -9 || width > 1920 || height > 1920) return -1;
    MapObject& o = gMapObjects[index];
    // Zeroing also makes the new object a unit by default, since OBJ_KIND_UNIT is 0. If the pool
    // then has no room, the slot stays cleared and unused.
    std::memset(&o, 0, sizeof o);
    o.buffer = PoolAlloc(width * (height + 10));
    if (!o.buffer) return -1;
    o.flags = OBJ_IN_USE;
    o.bufferWidth = int16_t(width);
    o.bufferHeight = int16_t(height + 10);
    return index;
}

// Does not put the background back: a caller that wants the sprite gone from the map image must
// restore first, while the buffer still exists.
void ViewFreeMapObject(int index) {
    if (index < 0 || index >= kMaxMapObjects) return;
    MapObject& o = gMapObjects[index];
    PoolFree(o.buffer);
    o.buffer = nullptr;
    o.flags &= ~(OBJ_IN_USE | OBJ_SAVED);
    if (o.kind == OBJ_KIND_EFFECT) o.flags &= ~OBJ_DRAWN;
    if (o.kind == OBJ_KIND_UNIT && (o.flags & OBJ_ACTIVE)) {
        o.flags &= ~OBJ_ACTIVE;
        for (int16_t& slot : gActiveObjectList)
            if (slot == index) {
                slot = -1;
                break;
            }
    }
}

void ViewSetUnitObject(int index, int player, int slot, int facing) {
    if (index < 0 || index >= kMaxMapObjects) return;
    MapObject& o = gMapObjects[index];
    const UnitRecord* u = GetUnit(player, slot);
    o.kind = OBJ_KIND_UNIT;
    o.player = int16_t(player);
    o.slot = int16_t(slot);
    o.facing = int16_t(facing >= 0 && facing < 16 ? facing : 0);
    o.sheet = nullptr;
    // Without a unit record the object keeps its former centre, shape and half sizes.
    if (!u) return;
    int cx = 0, cy = 0;
    GetHexCenter(u->x, u->y, &cx, &cy);
    o.centreX = int16_t(cx);
    o.centreY = int16_t(cy);
    o.shape = u->currentEquipment < kMaxEquipment ? int16_t(gEquipment[u->currentEquipment].shape) : 0;
    o.halfWidth = int16_t(o.bufferWidth / 2);
    // Leaves out the 10 extra rows: a requested height of 50 gives a buffer of 60 and a half
    // height of 25.
    o.halfHeight = int16_t((o.bufferHeight - 10) / 2);
}

void ViewSetObjectHidden(int index, bool hidden) {
    if (index < 0 || index >= kMaxMapObjects) return;
    if (hidden)
        gMapObjects[index].flags |= OBJ_HIDDEN;
    else
        gMapObjects[index].flags &= ~OBJ_HIDDEN;
}

// Drops the saved state without copying anything, so a following RestoreAllObjectBackgrounds
// leaves the map image alone. The buffers stay allocated.
void ViewForgetObjectBackgrounds() {
    for (MapObject& o : gMapObjects) o.flags &= ~OBJ_SAVED;
}

void ViewGetUnitShapeSize(int equipment, int* width, int* height) {
    // Fallback size for an equipment number out of range or a shape with no file.
    int w = 60, h = 50;
    if (equipment >= 0 && equipment < kMaxEquipment) {
        const int shape = gEquipment[equipment].shape;
        if (shape < 1001 && gUnitShapes[shape].file) GetFrameSize(0, &gUnitShapes[shape], &w, &h);
    }
    if (width) *width = w;
    if (height) *height = h;
}

namespace {
// The map image's pixels and the part of it that exists (the surface may be smaller than the full side in tests).
struct MapImage {
    uint8_t* pixels;
    int pitch, width, height;
};
bool GetMapImage(MapImage& m) {
    if (!gMapWindow.pixels) return false;
    m.pixels = gMapWindow.pixels;
    m.pitch = gMapWindow.widthMinus1 + 1;
    m.width = m.pitch < kMapImageSide ? m.pitch : kMapImageSide;
    m.height = gMapWindow.heightMinus1 + 1 < kMapImageSide ? gMapWindow.heightMinus1 + 1 : kMapImageSide;
    return true;
}
// Cuts [start, start + length) to [0, limit).
void CutSpan(int& start, int& length, int limit) {
    if (start < 0) {
        length += start;
        start = 0;
    }
    if (start + length > limit) length = limit - start;
    if (length < 0) length = 0;
}
}  // namespace

void SaveObjectBackground(int x, int y, int index) {
    if (index < 0 || index >= kMaxMapObjects) return;
    MapObject& o = gMapObjects[index];
    MapImage m;
    if (!o.buffer || !GetMapImage(m)) return;
    int w = o.bufferWidth, h = o.bufferHeight;
    CutSpan(x, w, m.width);
    CutSpan(y, h, m.height);
    // The clipped pixels are packed from the buffer's first byte, but rows stay bufferWidth apart.
    // RestoreObjectBackground relies on this layout and on the clipped rectangle recorded below.
    for (int r = 0; r < h; r++) std::memcpy(o.buffer + r * o.bufferWidth, m.pixels + (y + r) * m.pitch + x, size_t(w));
    o.savedX = int16_t(x);
    o.savedY = int16_t(y);
    o.savedWidth = int16_t(w);
    o.savedHeight = int16_t(h);
}

// Must run before any sprite is drawn into the map image; otherwise, where sprites overlap, one
// object's buffer would hold another's pixels.
void SaveAllObjectBackgrounds() {
    for (int i = 0; i < kMaxMapObjects; i++) {
        MapObject& o = gMapObjects[i];
        if ((o.flags & OBJ_IN_USE) && o.buffer) {
            SaveObjectBackground(o.centreX - o.bufferWidth / 2, o.centreY - o.bufferHeight / 2, i);
            o.flags |= OBJ_SAVED;
        } else {
            o.flags &= ~OBJ_SAVED;
        }
    }
}

// A restored object no longer counts as saved: a second restore would stamp stale pixels over whatever was drawn
// into the map image since.
void RestoreObjectBackground(int index) {
    if (index < 0 || index >= kMaxMapObjects) return;
    MapObject& o = gMapObjects[index];
    MapImage m;
    if (!o.buffer || !GetMapImage(m)) return;
    int x = o.savedX, y = o.savedY, w = o.savedWidth, h = o.savedHeight;
    // The saved size is held to the buffer's size so the copy cannot read past its end.
    if (w > o.bufferWidth) w = o.bufferWidth;
    if (h > o.bufferHeight) h = o.bufferHeight;
    CutSpan(x, w, m.width);
    CutSpan(y, h, m.height);
    for (int r = 0; r < h; r++) std::memcpy(m.pixels + (y + r) * m.pitch + x, o.buffer + r * o.bufferWidth, size_t(w));
    o.flags &= ~OBJ_SAVED;
    gMapMoved = 1;
}

void RestoreAllObjectBackgrounds() {
    for (int i = 0; i < kMaxMapObjects; i++)
        if ((gMapObjects[i].flags & OBJ_SAVED) && gMapObjects[i].buffer) RestoreObjectBackground(i);
}

void RestoreObjectBackgroundIfSaved(int index) {
    if (index < 0 || index >= kMaxMapObjects) return;
    if ((gMapObjects[index].flags & OBJ_SAVED) && gMapObjects[index].buffer) RestoreObjectBackground(index);
}

// Gives the save-under rectangle before clipping, so it may reach outside the map image: a centre
// of 20 and a width of 60 put left at -10. The outputs are left untouched on false.
bool GetObjectRect(int object, int* left, int* top, int* width, int* height) {
    if (object < 0 || object >= kMaxMapObjects) return false;
    const MapObject& o = gMapObjects[object];
    *left = o.centreX - o.bufferWidth / 2;
    *top = o.centreY - o.bufferHeight / 2;
    *width = o.bufferWidth;
    *height = o.bufferHeight;
    return true;
}

void UpdateObjectVisibility(int object) {
    if (object < 0 || object >= kMaxMapObjects) return;
    MapObject& o = gMapObjects[object];
    if (o.kind != OBJ_KIND_UNIT) return;
    UnitRecord* u = GetUnit(o.player, o.slot);
    if (!u) return;
    // Fog hides only units of the other side; the viewing side's own units, and all units with fog
    // off, go straight to the visible case.
    if (gFogOfWar && u->side != gViewSide) {
        int hx = 0, hy = 0;
        const ScenarioHex* hex = MapPixelToHex(o.centreX, o.centreY, &hx, &hy) ? GetScenarioHex(hx, hy) : nullptr;
        const uint32_t seenBit = 1u << (HEX_SEEN_SHIFT + (gViewSide & 1));
        // A centre that maps to no hex counts as unseen. The object's flag and the unit's 0x8 bit
        // are cleared together, as they are set together below.
        if (!hex || !(hex->bits & seenBit)) {
            o.flags &= ~OBJ_VISIBLE;
            u->flags &= ~0x8u;
            return;
        }
    }
    // Acts only on the change from hidden to visible, so the view is not recentred on each call
    // for a unit already in sight.
    if (!(o.flags & OBJ_VISIBLE)) {
        CentreViewOnObject(object);
        o.flags |= OBJ_VISIBLE;
        u->flags |= 0x8u;
    }
}
