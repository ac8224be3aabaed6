// Trace texts, error names and tracked allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "shell/Trace.h"

TEST(Trace, OutputErrorNamesKnownCodesAndShowsOthersAsNumbers) {
    SetTraceCapture(true);
    ClearTraceCapture();
    OutputError(DDERR_SURFACELOST, 42, "Draw");
    EXPECT_STREQ(TraceCaptured(), "OutputError : DDERR_SURFACELOST\n at 42 from Draw\n");
    ClearTraceCapture();
    OutputError(15, 7, "Init");
    EXPECT_STREQ(TraceCaptured(), "OutputError : Confused = 15 \n at 7 from Init\n");
    ClearTraceCapture();
    // Data goes in as data: a percent sign in a message is printed, not interpreted.
    DebugLog("%s", "100% sure %s\n");
    EXPECT_STREQ(TraceCaptured(), "100% sure %s\n");
    SetTraceCapture(false);
}

TEST(Trace, TrackedAllocationCountsAndRefusesZero) {
    SetTraceCapture(true);
    ClearTraceCapture();
    EXPECT_EQ(TrackedMalloc(0, __LINE__, "test"), nullptr);
    EXPECT_EQ(TrackedCalloc(0, 4, __LINE__, "test"), nullptr);
    EXPECT_STREQ(TraceCaptured(), "");
    int64_t before = gAllocatedBytes;
    auto* p = static_cast<uint8_t*>(TrackedCalloc(3, 4, __LINE__, "test"));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 12; i++) EXPECT_EQ(p[i], 0);
    EXPECT_EQ(gAllocatedBytes - before, 12);
    std::free(p);
    // A long run hands out more than 2 GiB in all: the total keeps counting instead of turning negative.
    gAllocatedBytes = INT32_MAX - 5;
    std::free(TrackedMalloc(100, __LINE__, "test"));
    std::free(TrackedCalloc(10, 10, __LINE__, "test"));
    EXPECT_EQ(gAllocatedBytes, int64_t(INT32_MAX) + 195);
    EXPECT_EQ(TrackedCalloc(SIZE_MAX / 2, 4, __LINE__, "test"), nullptr);
    EXPECT_NE(std::strstr(TraceCaptured(), "we could not Calloc"), nullptr);
    SetTraceCapture(false);
}

TEST(Trace, DebugOutputKeepsItsBufferTerminated) {
    std::string longText(3000, 'y');
    DebugOutputf("%s", longText.c_str());
    EXPECT_EQ(std::strlen(gDebugText), sizeof gDebugText - 1);
}
