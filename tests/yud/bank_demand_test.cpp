// Samples loaded on demand: spare records, the purge that makes room, and what a failed load gives back.
#include <gtest/gtest.h>

#include <cstring>

#include "YudTestFiles.h"

namespace {
struct YudDemand : YudLibrary {
    // Bank 1 lists sample 1; two spare records; every sample file is 124 bytes.
    static constexpr uint32_t kLocked = 3 * 36 + 124;
    void Load(uint32_t heap) {
        WriteBank(1, {1});
        for (int32_t id : {1, 11, 12, 13}) WriteSample(id);
        YudSetSpareBankRecords(2);
        YudSetHeapSize(static_cast<int32_t>(heap));
        Start();
        ASSERT_EQ(YudLoadBank(1), 1) << LastError();
        ASSERT_EQ(YudGetBankRecordCount(), 3);
        ASSERT_NE(YudPlaySample(11, 100, 64), 0) << LastError();
        ASSERT_NE(YudPlaySample(12, 100, 64), 0) << LastError();
    }
};

TEST_F(YudDemand, WithTheSpareRecordsFullAPurgeFreesARecord) {
    Load(kLocked + 2 * 124 + 4);
    const uint8_t* top = YudBankRecordImage(Record(12));
    EXPECT_NE(YudPlaySample(13, 100, 64), 0) << LastError();
    // Only the topmost purgeable sample went, and its record took the new one.
    EXPECT_EQ(YudIsSampleInBank(12), 0);
    EXPECT_EQ(YudIsSampleInBank(11), 1);
    ASSERT_EQ(YudIsSampleInBank(13), 1);
    EXPECT_EQ(YudBankRecordImage(Record(13)), top);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(top), 124), Get(SamplePath(13)));
    EXPECT_EQ(YudHeapAvailable(), 4u);
}

TEST_F(YudDemand, WithTheSpareRecordsFullAndRoomToSpareNoRecordIsFree) {
    Load(10000);
    uint32_t used = YudHeapUsed();
    EXPECT_EQ(YudPlaySample(13, 100, 64), 0);
    EXPECT_EQ(LastError(), "Api.cpp 28/1");
    EXPECT_EQ(YudLoadSampleOnDemand(13), 0);
    EXPECT_EQ(LastError(), "Bank.cpp 33/1");
    EXPECT_EQ(YudHeapUsed(), used);
    EXPECT_EQ(YudIsSampleInBank(11) + YudIsSampleInBank(12), 2);
}

TEST_F(YudDemand, ASampleLargerThanEveryPurgeCouldFreeTakesNothing) {
    Load(kLocked + 2 * 124 + 4);
    WriteSample(14, {}, 400);
    YudClearError();
    EXPECT_EQ(YudLoadSampleOnDemand(14), 0);
    EXPECT_EQ(LastError(), "Bank.cpp 23/1");
    EXPECT_EQ(YudIsSampleInBank(11) + YudIsSampleInBank(12), 2);
    EXPECT_EQ(YudHeapAvailable(), 4u);
}

TEST_F(YudDemand, AMissingSampleIsFirstAFileErrorThenNotInTheBank) {
    Load(10000);
    YudClearError();
    EXPECT_EQ(YudLoadSampleOnDemand(77), 0);
    EXPECT_EQ(LastError(), "Bank.cpp 10/1");
    EXPECT_EQ(YudPlaySample(77, 100, 64), 0);
    EXPECT_EQ(LastError(), "Api.cpp 28/1");
}

// Sizes as the standard callback does; reads of sample 15 past its head fail.
int32_t ReadAllBut15(const char* path, void* buffer, uint32_t size) {
    if (std::strstr(path, "/15.yud") != nullptr && size > 24) return 0;
    return YudStdReadFile(path, buffer, size);
}

TEST_F(YudDemand, AFailedReadGivesTheBlockBackAndLeavesTheRecordFree) {
    ASSERT_EQ(YudSetFileCallbacks(ReadAllBut15, YudStdFileSize), 1);
    WriteBank(1, {1});
    WriteSample(1);
    WriteSample(15);
    WriteSample(16);
    Start();
    ASSERT_EQ(YudLoadBank(1), 1);
    uint32_t used = YudHeapUsed();
    EXPECT_EQ(YudLoadSampleOnDemand(15), 0);
    EXPECT_EQ(LastError(), "Bank.cpp 11/1");
    EXPECT_EQ(YudHeapUsed(), used);
    EXPECT_EQ(Record(15), nullptr);
    // The next sample gets the first spare record and the bytes the failed one held.
    ASSERT_NE(YudPlaySample(16, 100, 64), 0) << LastError();
    EXPECT_EQ(Record(16), &YudGetBankRecords()[1]);
    EXPECT_EQ(YudBankRecordImage(Record(16)), YudHeapArena() + used);
}
}  // namespace
