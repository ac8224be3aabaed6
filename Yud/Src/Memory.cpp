/*
 * Passes allocations and releases to an installed pair of callbacks, and reports an error when the
 * needed callback is missing or an allocation gives null. The default and locked functions have
 * the callbacks' signatures, so they can serve as that pair.
 */
#include "yud/Memory.h"

#include <cstdlib>

#include "yud/Error.h"

namespace {
YudAllocCallback gAllocate = nullptr;
YudFreeCallback gRelease = nullptr;
}  // namespace

int32_t YudSetMemoryCallbacks(YudAllocCallback allocate, YudFreeCallback release) {
    if (allocate == nullptr || release == nullptr) {
        YUD_ERROR(37, 1);
        return 0;
    }
    // YudFree uses whichever pair is installed when it is called, so changing the pair while
    // blocks are out would hand them to a release function that does not match their allocation.
    gAllocate = allocate;
    gRelease = release;
    return 1;
}

int32_t YudHaveMemoryCallbacks() { return gAllocate != nullptr && gRelease != nullptr ? 1 : 0; }

void YudClearMemoryCallbacks() {
    gAllocate = nullptr;
    gRelease = nullptr;
}

void* YudAlloc(uint32_t size) {
    if (gAllocate == nullptr) {
        YUD_ERROR(41, 2);
        return nullptr;
    }
    void* block = gAllocate(size);
    if (block == nullptr) YUD_ERROR(17, 1);
    return block;
}

void* YudFree(void* address) {
    if (gRelease == nullptr) {
        YUD_ERROR(41, 2);
        return nullptr;
    }
    return gRelease(address);
}

void YudLockMemory(void*, uint32_t) {}

void YudUnlockMemory(void*, uint32_t) {}

// malloc(0) may give NULL, which would read as a failure: a zero-byte block takes one byte.
void* YudDefaultAlloc(uint32_t size) { return std::malloc(size != 0 ? size : 1); }

void* YudDefaultFree(void* address) {
    if (address != nullptr) std::free(address);
    return nullptr;
}

void* YudLockedAlloc(uint32_t size) { return YudDefaultAlloc(size); }

void* YudLockedFree(void* address) { return YudDefaultFree(address); }
