/*
 * Hands out memory from one arena in the manner of a stack: an allocation takes the bytes at
 * gHeap.used and the first free descriptor, while release and purge work down from the top, so no
 * block is moved. gHeap holds the whole state, and a null arena means there is no heap. Reset,
 * destruction and purge tell the bank that its blocks are gone; YudHeapRelease does not.
 */
#include "yud/Heap.h"

#include <cstring>

#include "yud/Api.h"
#include "yud/Bank.h"
#include "yud/Error.h"
#include "yud/Memory.h"

namespace {
struct Heap {
    uint8_t* arena;
    uint32_t size;
    uint32_t used;  // also the offset of the free space at the top
    YudHeapBlock* blocks;
    uint32_t blockCount;
};
Heap gHeap{};

void MarkAllFree() {
    for (uint32_t i = 0; i < gHeap.blockCount; ++i) gHeap.blocks[i] = {nullptr, 0, kYudBlockFree};
}

// Lowering `used` gives back the right bytes only when this is the topmost used block, so callers
// must work from the top down.
void ReleaseBlock(YudHeapBlock& block) {
    gHeap.used -= block.size;
    block = {nullptr, 0, kYudBlockFree};
}
}  // namespace

int32_t YudHeapCreate(uint32_t size) {
    YudHeapDestroy();
    gHeap = {};
    int32_t count = YudGetBlockTableSize();
    uint32_t blockCount = count > 0 ? static_cast<uint32_t>(count) : 0;
    // Formed in 64 bits so that a huge configured count fails the check below instead of wrapping
    // to a small table.
    uint64_t tableBytes = uint64_t{blockCount} * sizeof(YudHeapBlock);
    void* table = tableBytes <= UINT32_MAX ? YudAlloc(static_cast<uint32_t>(tableBytes)) : nullptr;
    if (table == nullptr) {
        YUD_ERROR(19, 2);
        return 0;
    }
    YudLockMemory(table, static_cast<uint32_t>(tableBytes));
    gHeap.blocks = static_cast<YudHeapBlock*>(table);
    gHeap.blockCount = blockCount;
    MarkAllFree();
    void* arena = YudAlloc(size);
    if (arena == nullptr) {
        YUD_ERROR(18, 2);
        YudUnlockMemory(gHeap.blocks, static_cast<uint32_t>(tableBytes));
        YudFree(gHeap.blocks);
        // Drops the pointer to the table just freed; otherwise the next YudHeapDestroy would free
        // it again.
        gHeap = {};
        return 0;
    }
    YudLockMemory(arena, size);
    gHeap.arena = static_cast<uint8_t*>(arena);
    gHeap.size = size;
    return YudHeapReset();
}

void YudHeapDestroy() {
    if (gHeap.arena != nullptr) {
        YudUnlockMemory(gHeap.arena, gHeap.size);
        YudFree(gHeap.arena);
    }
    if (gHeap.blocks != nullptr) {
        YudUnlockMemory(gHeap.blocks, gHeap.blockCount * static_cast<uint32_t>(sizeof(YudHeapBlock)));
        YudFree(gHeap.blocks);
    }
    // Tested before gHeap is cleared: the bank is told only if there was something to free.
    if (gHeap.arena != nullptr || gHeap.blocks != nullptr) YudForgetBank();
    gHeap = {};
}

int32_t YudHeapReset() {
    if (gHeap.arena == nullptr) {
        YUD_ERROR(21, 1);
        return 0;
    }
    MarkAllFree();
    std::memset(gHeap.arena, 0, gHeap.size);
    gHeap.used = 0;
    // The bank table lived in the heap.
    YudForgetBank();
    return 1;
}

// Blocks get no padding: after requests of 100 and 50 bytes the next one starts at arena + 150.
// The tag must not be kYudBlockFree. A locked block placed above a purgeable one is accepted here,
// but makes YudHeapPurge fail.
void* YudHeapAlloc(uint32_t size, int32_t tag) {
    if (gHeap.arena == nullptr) {
        YUD_ERROR(21, 1);
        return nullptr;
    }
    // `used` never exceeds the heap's size, so this subtraction cannot wrap, as `used + size`
    // could for a very large request.
    if (gHeap.size - gHeap.used < size) {
        YUD_ERROR(20, 1);
        return nullptr;
    }
    for (uint32_t i = 0; i < gHeap.blockCount; ++i) {
        YudHeapBlock& block = gHeap.blocks[i];
        if (block.tag != kYudBlockFree) continue;
        // Used blocks lie back to back, so the first free descriptor starts at the top of the used bytes.
        block = {gHeap.arena + gHeap.used, size, tag};
        gHeap.used += size;
        return block.start;
    }
    YUD_ERROR(22, 1);
    return nullptr;
}

uint32_t YudHeapPurge(int32_t mode, uint32_t needed) {
    if (gHeap.arena == nullptr) {
        YUD_ERROR(21, 1);
        return 0;
    }
    // Once a free or purgeable descriptor has been passed on the way up, no locked one may follow.
    // That order lets the loop below free from the top without leaving a hole under a locked
    // block.
    bool belowFreeOrPurgeable = false;
    for (uint32_t i = 0; i < gHeap.blockCount; ++i) {
        int32_t tag = gHeap.blocks[i].tag;
        if (tag == kYudBlockLocked && belowFreeOrPurgeable) {
            YUD_ERROR(24, 1);
            return 0;
        }
        if (tag != kYudBlockLocked) belowFreeOrPurgeable = true;
    }
    uint32_t result = gHeap.size - gHeap.used;
    if (mode == kYudPurgeCount) {
        for (uint32_t i = 0; i < gHeap.blockCount; ++i)
            if (gHeap.blocks[i].tag == kYudBlockPurgeable) result += gHeap.blocks[i].size;
        return result;
    }
    if (mode != kYudPurgeFree) {
        YUD_ERROR(38, 1);
        return 0;
    }
    // With 100 bytes free, purgeable blocks of 200 and, on top, 300 bytes, and 350 needed, only
    // the top block goes and the result is 400. If the purgeable blocks run out first, the result
    // stays below `needed`, so the caller must compare.
    for (uint32_t i = gHeap.blockCount; i-- > 0 && result < needed;) {
        YudHeapBlock& block = gHeap.blocks[i];
        if (block.tag != kYudBlockPurgeable) continue;
        // Must come before ReleaseBlock, which clears the start. A refusal returns 0 although
        // blocks above may already have been freed.
        if (YudForgetPurgedSample(block.start) == 0) return 0;
        result += block.size;
        ReleaseBlock(block);
    }
    return result;
}

uint32_t YudHeapAvailable() { return gHeap.arena != nullptr ? gHeap.size - gHeap.used : 0; }

int32_t YudHeapRelease(const void* block) {
    if (block == nullptr) return 0;
    // Only the topmost used block can go without leaving a hole below the free space.
    for (uint32_t i = gHeap.blockCount; i-- > 0;) {
        YudHeapBlock& b = gHeap.blocks[i];
        if (b.tag == kYudBlockFree) continue;
        if (b.start != block) return 0;
        ReleaseBlock(b);
        return 1;
    }
    return 0;
}

uint8_t* YudHeapArena() { return gHeap.arena; }

uint32_t YudHeapSize() { return gHeap.size; }

uint32_t YudHeapUsed() { return gHeap.used; }

const YudHeapBlock* YudHeapBlocks() { return gHeap.blocks; }

uint32_t YudHeapBlockCount() { return gHeap.blockCount; }
