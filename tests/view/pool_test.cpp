// The private pool the sprites' save-unders come from: best fit, splitting, merging, refused frees.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "shell/Trace.h"
#include "view/Object.h"

namespace {
struct Pool : ::testing::Test {
    void SetUp() override {
        FreePool();
        ASSERT_TRUE(InitPool(kPoolBytes));
        SetTraceCapture(true);
        ClearTraceCapture();
    }
    void TearDown() override {
        SetTraceCapture(false);
        FreePool();
    }
    static int32_t BlockSize(const uint8_t* user) { return PoolBlockAt(int32_t(user - gPoolArena) - 12)->size; }
    static std::vector<int32_t> FreeSizes() {
        std::vector<int32_t> sizes;
        for (int32_t b = gPoolFreeList; b != kPoolNoBlock; b = PoolBlockAt(b)->next)
            sizes.push_back(+PoolBlockAt(b)->size);  // a packed field: copied, never bound
        return sizes;
    }
    static bool Refused() {
        return std::string(TraceCaptured()).find("corrupted mem block in free !!!\n") != std::string::npos;
    }
};
}  // namespace

TEST_F(Pool, AllocationEdgeCases) {
    EXPECT_EQ(PoolAlloc(0), nullptr);
    EXPECT_EQ(PoolAlloc(-5), nullptr);
    EXPECT_EQ(PoolAlloc(kPoolBytes), nullptr);  // header and guard do not fit
    // One free block of 1,600,000: 100 bytes split it into 113 used and 1,599,887 free.
    uint8_t* p = PoolAlloc(100);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p - gPoolArena, 12);
    EXPECT_EQ(BlockSize(p), 113);
    EXPECT_EQ(p[100], 'w');  // the guard
    EXPECT_EQ(FreeSizes(), std::vector<int32_t>{1599887});
    // The largest request that fits takes the rest whole.
    uint8_t* rest = PoolAlloc(1599887 - 13);
    ASSERT_NE(rest, nullptr);
    EXPECT_TRUE(FreeSizes().empty());
    EXPECT_EQ(PoolAlloc(1), nullptr);
    // Not ready: nothing is handed out and a free is ignored.
    FreePool();
    EXPECT_EQ(PoolAlloc(10), nullptr);
    EXPECT_EQ(SumFreePoolBlocks(), 0);
}

TEST_F(Pool, BestFitAndTheTwelveByteRemainder) {
    // Carve free holes of 120 and 125 bytes between used blocks, then ask for 100 (113 needed).
    struct Case {
        int32_t hole;
        int32_t usedSize;  // the block 100 bytes take from the hole
        bool holeSplit;    // a 12-byte remainder is a valid free block
    } cases[] = {{120, 120, false}, {125, 113, true}, {113, 113, false}, {112, 0, false}};
    for (const Case& c : cases) {
        FreePool();
        ASSERT_TRUE(InitPool(kPoolBytes));
        uint8_t* a = PoolAlloc(50);
        uint8_t* hole = PoolAlloc(c.hole - 13);
        uint8_t* b = PoolAlloc(50);
        ASSERT_TRUE(a && hole && b);
        PoolFree(hole);
        uint8_t* p = PoolAlloc(100);
        ASSERT_NE(p, nullptr) << c.hole;
        if (c.usedSize == 0) {
            EXPECT_NE(p, hole) << c.hole;  // too small: the big block serves
            continue;
        }
        EXPECT_EQ(p, hole) << c.hole;  // the smallest fitting block wins over the large one
        EXPECT_EQ(BlockSize(p), c.usedSize) << c.hole;
        const std::vector<int32_t> sizes = FreeSizes();
        EXPECT_EQ(sizes.size(), c.holeSplit ? 2u : 1u) << c.hole;
        if (c.holeSplit) {
            EXPECT_EQ(sizes.front(), 12) << c.hole;
        }
    }
}

TEST_F(Pool, NeighboursMergeInAnyOrder) {
    const int orders[][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}, {0, 2, 1}};
    for (const auto& order : orders) {
        FreePool();
        ASSERT_TRUE(InitPool(kPoolBytes));
        uint8_t* blocks[3] = {PoolAlloc(40), PoolAlloc(70), PoolAlloc(90)};
        uint8_t* tail = PoolAlloc(10);  // keeps the three apart from the big free block
        for (int i : order) PoolFree(blocks[i]);
        // One block of the three (53 + 83 + 103) and the big remainder.
        std::vector<int32_t> sizes = FreeSizes();
        std::sort(sizes.begin(), sizes.end());
        ASSERT_EQ(sizes.size(), 2u) << order[0] << order[1] << order[2];
        EXPECT_EQ(sizes[0], 53 + 83 + 103);
        PoolFree(tail);
        EXPECT_EQ(FreeSizes(), std::vector<int32_t>{kPoolBytes});  // all one again
    }
}

TEST_F(Pool, DoubleStaleAndForeignFreesAreRefused) {
    uint8_t* a = PoolAlloc(64);
    uint8_t* b = PoolAlloc(64);
    ASSERT_TRUE(a && b);
    PoolFree(a);
    const std::vector<int32_t> before = FreeSizes();
    const int32_t used = SumUsedPoolBlocks();
    uint8_t outside[32] = {};
    // Freed twice; a pointer into the middle of a live block; a pointer from outside the arena; one into
    // the spare bytes behind the arena.
    for (void* p : {static_cast<void*>(a), static_cast<void*>(b + 8), static_cast<void*>(outside),
                    static_cast<void*>(gPoolArena + kPoolBytes + 2)}) {
        ClearTraceCapture();
        PoolFree(p);
        EXPECT_TRUE(Refused());
        EXPECT_EQ(FreeSizes(), before);
        EXPECT_EQ(SumUsedPoolBlocks(), used);
    }
    // A damaged guard byte is refused too and the block stays in use.
    b[64] = 0;
    ClearTraceCapture();
    PoolFree(b);
    EXPECT_TRUE(Refused());
    EXPECT_EQ(SumUsedPoolBlocks(), used);
    b[64] = 'w';
    ClearTraceCapture();
    PoolFree(b);
    EXPECT_FALSE(Refused());
    EXPECT_EQ(FreeSizes(), std::vector<int32_t>{kPoolBytes});
    EXPECT_EQ(a[64 - 0], 'f');  // the first block's guard says freed
}

TEST_F(Pool, RandomSequencesKeepBothListsSummingToThePool) {
    std::mt19937 rng(1234);
    std::vector<uint8_t*> live;
    for (int step = 0; step < 20000; step++) {
        if (live.empty() || rng() % 3 != 0) {
            const int32_t n = int32_t(1 + rng() % 6000);
            if (uint8_t* p = PoolAlloc(n)) {
                p[0] = uint8_t(step), p[n - 1] = uint8_t(step);  // the user bytes are ours to write
                live.push_back(p);
            }
        } else {
            const size_t i = rng() % live.size();
            PoolFree(live[i]);
            live[i] = live.back();
            live.pop_back();
        }
        ASSERT_EQ(SumFreePoolBlocks() + SumUsedPoolBlocks(), kPoolBytes) << step;
    }
    for (uint8_t* p : live) PoolFree(p);
    EXPECT_EQ(FreeSizes(), std::vector<int32_t>{kPoolBytes});
    EXPECT_EQ(GetLargestFreePoolBlock(), kPoolBytes);
    EXPECT_FALSE(Refused());
}

TEST_F(Pool, CallocZeroesAndTheHeadersAreArenaOffsets) {
    uint8_t* p = PoolAlloc(200);
    std::fill(p, p + 200, 0xAB);
    PoolFree(p);
    uint8_t* q = PoolCalloc(20, 10);
    ASSERT_EQ(q, p);
    for (int i = 0; i < 200; i++) ASSERT_EQ(q[i], 0) << i;
    EXPECT_EQ(PoolCalloc(0x10000, 0x10000), nullptr);  // the product overflows 32 bits
    // The links are offsets inside the arena, not machine pointers.
    uint8_t* r = PoolAlloc(10);
    const PoolBlock* h = PoolBlockAt(int32_t(r - gPoolArena) - 12);
    EXPECT_EQ(+h->next, int32_t(q - gPoolArena) - 12);
    EXPECT_EQ(+h->prev, kPoolNoBlock);
}
