// The sound library's heap: one arena carved into locked blocks (bank table, bank samples) and purgeable
// blocks (samples loaded on demand). Used blocks lie back to back from the arena's start in descriptor order,
// locked before purgeable, free descriptors after them.
#pragma once

#include <cstdint>

enum : int32_t { kYudBlockFree = 0, kYudBlockLocked = 1, kYudBlockPurgeable = 2 };
// Purge modes: 0 frees purgeable blocks from the top, 1 only counts what a purge could free.
enum : int32_t { kYudPurgeFree = 0, kYudPurgeCount = 1 };

struct YudHeapBlock {
    uint8_t* start;  // NULL for a free descriptor
    uint32_t size;
    int32_t tag;  // kYudBlock...
};

// Allocates the descriptor table (the configured block-table size) and the arena; errors 19 and 18 (severity 2).
int32_t YudHeapCreate(uint32_t size);
void YudHeapDestroy();
// Frees every block and zeroes the arena; no arena: error 21.
int32_t YudHeapReset();
// A block of `size` bytes with tag 1 or 2; errors 21 (no heap), 20 (too few free bytes), 22 (no descriptor).
void* YudHeapAlloc(uint32_t size, int32_t tag);
// Mode 0: frees purgeable blocks from the top until `needed` bytes are free, telling the bank of each, and returns
// the free bytes reached; mode 1: the free bytes plus every purgeable block's. Errors 21, 24 (a locked block
// above a free or purgeable one: nothing freed), 38 (unknown mode).
uint32_t YudHeapPurge(int32_t mode, uint32_t needed);
// Heap size minus the bytes in use (0 without a heap).
uint32_t YudHeapAvailable();
// Releases the topmost used block when it starts at `block` (a failed on-demand read); 0 for any other block.
int32_t YudHeapRelease(const void* block);

// For the bank and the tests: the arena, its size, the bytes in use and the descriptor table.
uint8_t* YudHeapArena();
uint32_t YudHeapSize();
uint32_t YudHeapUsed();
const YudHeapBlock* YudHeapBlocks();
uint32_t YudHeapBlockCount();
