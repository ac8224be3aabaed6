// The heap's blocks and descriptors, its purge check and modes, and the memory callbacks under it.
#include <gtest/gtest.h>

#include <cstring>

#include "YudTestFiles.h"

namespace {
// Exercises a heap that places blocks one after another from the bottom of a single arena and
// keeps a descriptor with start and tag for each. Because a block's place depends on those below
// it, the tests allocate in a deliberate order and check that refusals leave the used and free
// byte counts alone. The later tests replace the memory callbacks beneath the heap to make chosen
// allocations fail and to see that everything is given back.
struct YudHeapTest : ::testing::Test {
    void SetUp() override {
        YudResetSettingsForTest();
        YudClearMemoryCallbacks();
        ASSERT_EQ(YudSetMemoryCallbacks(YudDefaultAlloc, YudDefaultFree), 1);
        YudClearError();
    }
    void TearDown() override {
        // The heap goes first, because destroying it returns its memory through the callbacks
        // cleared on the next line.
        YudHeapDestroy();
        YudClearMemoryCallbacks();
        YudResetSettingsForTest();
    }
    // Returns a pointer to const, since most callers only compare addresses; a test that writes
    // into a block calls YudHeapAlloc itself.
    static const uint8_t* Alloc(uint32_t size, int32_t tag) { return static_cast<uint8_t*>(YudHeapAlloc(size, tag)); }
};

TEST_F(YudHeapTest, ExactlyTheFreeBytesFitAndOneMoreIsRefused) {
    ASSERT_EQ(YudHeapCreate(1000), 1);
    const uint8_t* first = Alloc(600, kYudBlockLocked);
    ASSERT_EQ(first, YudHeapArena());
    EXPECT_EQ(YudHeapAvailable(), 400u);

    // One byte more than the 400 left. The refusal must not take the bytes that do fit.
    EXPECT_EQ(Alloc(401, kYudBlockPurgeable), nullptr);
    EXPECT_EQ(LastError(), "Heap.cpp 20/1");
    EXPECT_EQ(YudHeapAvailable(), 400u);

    // The next block starts where the last one ends.
    EXPECT_EQ(Alloc(400, kYudBlockPurgeable), first + 600);
    EXPECT_EQ(YudHeapAvailable(), 0u);
    EXPECT_EQ(YudHeapBlocks()[1].tag, kYudBlockPurgeable);
}

TEST_F(YudHeapTest, ABlockNeedsAFreeDescriptor) {
    ASSERT_EQ(YudSetBlockTableSize(3), 1);
    ASSERT_EQ(YudHeapCreate(1000), 1);
    for (int i = 0; i < 3; ++i) ASSERT_NE(Alloc(10, kYudBlockLocked), nullptr);
    EXPECT_EQ(Alloc(10, kYudBlockLocked), nullptr);
    EXPECT_EQ(LastError(), "Heap.cpp 22/1");
    // 1000 - 3 * 10 = 970 bytes are still free, so it was the table of three that ran out and not
    // the arena.
    EXPECT_EQ(YudHeapAvailable(), 970u);
}

TEST_F(YudHeapTest, APurgeWithALockedBlockAboveAPurgeableOneFreesNothing) {
    ASSERT_EQ(YudHeapCreate(1000), 1);
    Alloc(100, kYudBlockLocked);
    Alloc(200, kYudBlockPurgeable);
    Alloc(300, kYudBlockLocked);
    // Counting frees nothing, yet it refuses this layout just as freeing does. The purgeable block
    // lies between two locked ones, and removing it would leave a hole.
    for (int32_t mode : {kYudPurgeFree, kYudPurgeCount}) {
        YudClearError();
        EXPECT_EQ(YudHeapPurge(mode, 1000), 0u) << mode;
        EXPECT_EQ(LastError(), "Heap.cpp 24/1") << mode;
        EXPECT_EQ(YudHeapUsed(), 600u);
        EXPECT_EQ(YudHeapBlocks()[1].tag, kYudBlockPurgeable);
    }
}

TEST_F(YudHeapTest, CountModeAddsThePurgeableBlocksWithoutFreeingThem) {
    ASSERT_EQ(YudHeapCreate(1000), 1);
    Alloc(100, kYudBlockLocked);
    Alloc(200, kYudBlockPurgeable);
    Alloc(300, kYudBlockPurgeable);
    // The count starts from the 400 bytes already free and adds both purgeable blocks, giving 900;
    // the locked 100 stay out.
    EXPECT_EQ(YudHeapPurge(kYudPurgeCount, 0), 400u + 200u + 300u);
    EXPECT_EQ(YudHeapUsed(), 600u);
    EXPECT_EQ(LastError(), "clear");
}

TEST_F(YudHeapTest, FreeModeStopsAtABlockNoBankRecordHolds) {
    ASSERT_EQ(YudHeapCreate(1000), 1);
    Alloc(100, kYudBlockLocked);
    Alloc(200, kYudBlockPurgeable);
    // The block was allocated straight from the heap, so no bank record refers to it. The purge
    // then frees nothing, and the error carries the bank module's name.
    EXPECT_EQ(YudHeapPurge(kYudPurgeFree, 1000), 0u);
    EXPECT_EQ(LastError(), "Bank.cpp 29/1");
    EXPECT_EQ(YudHeapUsed(), 300u);
}

TEST_F(YudHeapTest, UnknownModeAndMissingHeapAreRefused) {
    // The fixture creates no heap, so each call up to YudHeapCreate meets a missing one.
    EXPECT_EQ(YudHeapReset(), 0);
    EXPECT_EQ(LastError(), "Heap.cpp 21/1");
    YudClearError();
    EXPECT_EQ(YudHeapAlloc(1, kYudBlockLocked), nullptr);
    EXPECT_EQ(LastError(), "Heap.cpp 21/1");
    YudClearError();
    EXPECT_EQ(YudHeapPurge(kYudPurgeCount, 0), 0u);
    EXPECT_EQ(LastError(), "Heap.cpp 21/1");
    EXPECT_EQ(YudHeapAvailable(), 0u);

    ASSERT_EQ(YudHeapCreate(100), 1);
    // A heap exists by now, so the error can only be about the mode.
    EXPECT_EQ(YudHeapPurge(7, 10), 0u);
    EXPECT_EQ(LastError(), "Heap.cpp 38/1");
}

TEST_F(YudHeapTest, ResetFreesEveryBlockAndZeroesTheArena) {
    ASSERT_EQ(YudHeapCreate(64), 1);
    uint8_t* block = static_cast<uint8_t*>(YudHeapAlloc(64, kYudBlockLocked));
    // Fills the whole arena with a nonzero byte, so the zeros found later must be the work of the
    // reset.
    std::memset(block, 0xAB, 64);
    ASSERT_EQ(YudHeapReset(), 1);
    EXPECT_EQ(YudHeapAvailable(), 64u);
    EXPECT_EQ(YudHeapBlocks()[0].tag, kYudBlockFree);
    EXPECT_EQ(YudHeapBlocks()[0].start, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(YudHeapArena()[i], 0) << i;
}

TEST_F(YudHeapTest, ReleaseTakesBackOnlyTheTopBlock) {
    ASSERT_EQ(YudHeapCreate(100), 1);
    const uint8_t* low = Alloc(10, kYudBlockLocked);
    const uint8_t* top = Alloc(20, kYudBlockPurgeable);
    // Releasing a block below another would let the next one overlap it.
    EXPECT_EQ(YudHeapRelease(low), 0);
    EXPECT_EQ(YudHeapUsed(), 30u);
    EXPECT_EQ(YudHeapRelease(top), 1);
    EXPECT_EQ(YudHeapUsed(), 10u);
    // The released bytes are used again: the new block starts where the released one did.
    EXPECT_EQ(Alloc(5, kYudBlockPurgeable), top);
}

// An allocator that refuses its n-th call and counts what is handed out and back.
int gCalls = 0;
// Counts from 1, as gCalls is raised before the comparison; 0 refuses no call.
int gRefuse = 0;
// Blocks handed out and not yet given back. A refused call and a free of null leave it unchanged.
int gLive = 0;
void* CountingAlloc(uint32_t size) {
    if (++gCalls == gRefuse) return nullptr;
    ++gLive;
    return YudDefaultAlloc(size);
}
void* CountingFree(void* p) {
    if (p != nullptr) --gLive;
    return YudDefaultFree(p);
}

TEST_F(YudHeapTest, CreateNamesTheAllocationThatFailedAndKeepsNothing) {
    struct Case {
        int refuse;
        const char* error;
    };
    // Refusing the first allocation gives error 19, refusing the second gives 18. In the second
    // case one block was already handed out, so gLive reaches 0 only if the failed creation
    // returns it.
    for (const Case& c : {Case{1, "Heap.cpp 19/2"}, Case{2, "Heap.cpp 18/2"}}) {
        YudClearMemoryCallbacks();
        ASSERT_EQ(YudSetMemoryCallbacks(CountingAlloc, CountingFree), 1);
        // Must restart for each case: carried over at 1, the count would make the second case
        // refuse its first allocation.
        gCalls = 0;
        gRefuse = c.refuse;
        gLive = 0;
        YudClearError();
        EXPECT_EQ(YudHeapCreate(100), 0);
        EXPECT_EQ(LastError(), c.error);
        EXPECT_EQ(gLive, 0) << "refusing call " << c.refuse;
        EXPECT_EQ(YudHeapArena(), nullptr);
    }
    gRefuse = 0;
    ASSERT_EQ(YudHeapCreate(100), 1);
    YudHeapDestroy();
    EXPECT_EQ(gLive, 0);
}

void* NoMemory(uint32_t) { return nullptr; }

TEST_F(YudHeapTest, MemoryCallbacksAndTheirErrors) {
    EXPECT_EQ(YudSetMemoryCallbacks(nullptr, YudDefaultFree), 0);
    EXPECT_EQ(LastError(), "Memory.cpp 37/1");
    // The refused pair left the installed one in place.
    void* p = YudAlloc(8);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(YudFree(p), nullptr);

    YudClearMemoryCallbacks();
    YudClearError();
    EXPECT_EQ(YudAlloc(8), nullptr);
    EXPECT_EQ(LastError(), "Memory.cpp 41/2");
    YudClearError();
    // Null also comes back from a successful free, so only the recorded error shows that no
    // callback was installed.
    EXPECT_EQ(YudFree(p), nullptr);
    EXPECT_EQ(LastError(), "Memory.cpp 41/2");

    // An allocator that is installed but returns null gives error 17, distinct from 41 for none
    // installed.
    ASSERT_EQ(YudSetMemoryCallbacks(NoMemory, YudDefaultFree), 1);
    YudClearError();
    EXPECT_EQ(YudAlloc(8), nullptr);
    EXPECT_EQ(LastError(), "Memory.cpp 17/1");
}
}  // namespace
