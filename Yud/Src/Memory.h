// Every allocation of the sound library goes through two callbacks the program may install.
#pragma once

#include <cstdint>

using YudAllocCallback = void* (*)(uint32_t size);
using YudFreeCallback = void* (*)(void* address);  // returns NULL

// Error 37 and 0 when either is NULL; else both are stored, 1.
int32_t YudSetMemoryCallbacks(YudAllocCallback allocate, YudFreeCallback release);
// 1 when both memory callbacks are installed.
int32_t YudHaveMemoryCallbacks();
// Forgets both callbacks (shut-down of a test).
void YudClearMemoryCallbacks();

// Through the allocate callback: none installed error 41 (severity 2), the callback gave NULL error 17.
void* YudAlloc(uint32_t size);
// Through the free callback, NULL; none installed: error 41 (severity 2).
void* YudFree(void* address);

// Hooks for memory the sound system must not page out; nothing to do here.
void YudLockMemory(void* address, uint32_t size);
void YudUnlockMemory(void* address, uint32_t size);

// The standard library's allocator (the free ignores NULL).
void* YudDefaultAlloc(uint32_t size);
void* YudDefaultFree(void* address);
// The game's pair: locked memory is plain memory on this platform.
void* YudLockedAlloc(uint32_t size);
void* YudLockedFree(void* address);
