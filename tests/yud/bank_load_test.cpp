// Loading a sound bank: its index, every sample it lists, the flag and number, and what a failed load leaves.
#include <gtest/gtest.h>

#include "YudTestFiles.h"

namespace {
using YudBank = YudLibrary;

// Each record takes 36 bytes, so this is 1080. A bank's own entries add 36 each: two listed
// samples make a table of 1152 bytes and 32 records.
const uint32_t kTable = 30 * 36;  // the default spare records

TEST_F(YudBank, A72ByteBankListsTwoSamplesAndHolds32Records) {
    WriteBank(1, {1001, 1002});
    // The fields are rate, high rate, low rate, loop count and volume offset, followed by the
    // number of data bytes. A 24-byte header makes this file 124 bytes and the next one 84.
    WriteSample(1001, {11025, 0, 0, 3, -20}, 100);
    WriteSample(1002, {-1, 30000, 20000, 1, 5}, 60);
    Start();
    ASSERT_EQ(YudLoadBank(1), 1) << LastError();
    EXPECT_EQ(YudIsBankLoaded(), 1);
    EXPECT_EQ(YudGetCurrentBank(), 1);
    ASSERT_EQ(YudGetBankRecordCount(), 32);

    const YudBankRecord* r = YudGetBankRecords();
    EXPECT_EQ(r[0].sampleId, 1001);
    EXPECT_EQ(r[0].size, 124);
    EXPECT_EQ(r[0].header.rate, 11025);
    EXPECT_EQ(r[0].header.loopCount, 3);
    EXPECT_EQ(r[0].header.volumeOffset, -20);
    EXPECT_EQ(r[1].sampleId, 1002);
    EXPECT_EQ(r[1].header.rate, -1);
    EXPECT_EQ(r[1].header.rateHigh, 30000);
    EXPECT_EQ(r[1].header.rateLow, 20000);
    // The images are the files, whole, behind the table in locked blocks.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(YudBankRecordImage(&r[0])), 124), Get(SamplePath(1001)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(YudBankRecordImage(&r[1])), 84), Get(SamplePath(1002)));
    EXPECT_EQ(YudBankRecordDataLength(&r[1]), 60);
    // 1080 + 72 + 124 + 84 = 1360 bytes, so nothing is lost to padding between blocks.
    EXPECT_EQ(YudHeapUsed(), kTable + 72 + 124 + 84);
    for (int i = 2; i < 32; ++i) {
        EXPECT_EQ(r[i].sampleId, -1) << i;
        EXPECT_EQ(YudBankRecordImage(&r[i]), nullptr) << i;
    }
    // Block 0 is the table, and blocks 1 and 2 are the images in list order.
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(YudHeapBlocks()[i].tag, kYudBlockLocked) << i;

    EXPECT_NE(YudPlaySample(1001, 100, 64), 0) << LastError();
    EXPECT_NE(YudPlaySample(1002, 100, 64), 0) << LastError();
}

TEST_F(YudBank, ABankWhoseFirstIdIsMinusOneLoadsEmptyAndSamplesComeOnDemand) {
    // The entry after the list's end names a sample whose junk fields must not pass for an image.
    WriteBank(1, {-1, 1001});
    WriteSample(1001);
    Start();
    ASSERT_EQ(YudLoadBank(1), 1) << LastError();
    EXPECT_EQ(YudIsBankLoaded(), 1);
    EXPECT_EQ(YudGetBankRecordCount(), 32);
    EXPECT_EQ(YudIsSampleInBank(1001), 0);
    // The table is sized from the whole file, so both entries count towards its 1152 bytes even
    // though the list ends at the first.
    EXPECT_EQ(YudHeapUsed(), kTable + 72);

    // The sample is not in the bank yet, so playing it has to read its file first.
    EXPECT_NE(YudPlaySample(1001, 100, 64), 0) << LastError();
    const YudBankRecord* r = Record(1001);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r, &YudGetBankRecords()[0]);  // the first free record
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(YudBankRecordImage(r)), 124), Get(SamplePath(1001)));
    // Unlike a listed sample, one loaded on demand may be purged later to make room.
    EXPECT_EQ(YudHeapBlocks()[1].tag, kYudBlockPurgeable);
}

TEST_F(YudBank, ARefusedBankNumberLeavesThePreviousBankLoaded) {
    WriteBank(1, {1001});
    WriteSample(1001);
    // 40000 prints as -25536: that bank must not be taken for it.
    WriteBank(-25536, {1002});
    WriteSample(1002);
    Start();
    ASSERT_EQ(YudLoadBank(1), 1);
    // Each number must be turned away before the loaded bank is touched. The number wraps in 16
    // bits: 40000 - 65536 = -25536, and sample 1002 would appear if that file were opened.
    for (int32_t n : {0, -5, 100000000, 40000}) {
        EXPECT_EQ(YudLoadBank(n), 0) << n;
        EXPECT_EQ(YudIsBankLoaded(), 1) << n;
        EXPECT_EQ(YudGetCurrentBank(), 1) << n;
        EXPECT_EQ(YudIsSampleInBank(1002), 0) << n;
        EXPECT_NE(YudPlaySample(1001, 100, 64), 0) << n;
    }
}

TEST_F(YudBank, AMissingListedSampleFailsTheBankWithTheSamplesBeforeItLoaded) {
    // The missing 1003 stands between two good samples, so the load stops halfway: 1001 has its
    // image, while 1002 gets none although its file exists.
    WriteBank(1, {1001, 1003, 1002});
    WriteSample(1001);
    WriteSample(1002);
    Start();
    EXPECT_EQ(YudLoadBank(1), 0);
    EXPECT_EQ(LastError(), "Bank.cpp 10/1");
    EXPECT_EQ(YudIsBankLoaded(), 0);
    EXPECT_EQ(YudGetCurrentBank(), -1);
    const YudBankRecord* r = Record(1001);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(YudBankRecordImage(r), nullptr);
    EXPECT_EQ(YudBankRecordImage(Record(1002)), nullptr);
    // Playback is refused while no bank is loaded.
    EXPECT_EQ(YudPlaySample(1001, 100, 64), 0);
}

TEST_F(YudBank, BankFileFailuresNameTheBank) {
    WriteBank(1, {1001});
    WriteSample(1001);
    // This is 1216 bytes. After the table's 1116, 100 remain for a sample of 124.
    YudSetHeapSize(kTable + 36 + 100);  // the table fits, the sample does not
    Start();
    EXPECT_EQ(YudLoadBank(2), 0);
    // A missing bank file gives the same error as a missing sample file.
    EXPECT_EQ(LastError(), "Bank.cpp 10/1");
    EXPECT_EQ(YudLoadBank(1), 0);
    EXPECT_EQ(LastError(), "Heap.cpp 20/1");
    YudShutdown();

    // The table alone needs 1080 + 36 = 1116 bytes, so this load fails earlier than the one above
    // and leaves no records at all.
    YudSetHeapSize(1000);
    Start();
    EXPECT_EQ(YudLoadBank(1), 0);
    EXPECT_EQ(LastError(), "Bank.cpp 20/1");
    EXPECT_EQ(YudGetBankRecords(), nullptr);
}

TEST_F(YudBank, TheErrorRecordNamesTheFailureAndTheNextGoodCallClearsIt) {
    WriteBank(1, {1001});
    WriteSample(1001);
    Start();
    ASSERT_EQ(YudLoadBank(1), 1);
    // Sample 999 has no file, so the load on demand fails and the play call reports its own error
    // over it.
    EXPECT_EQ(YudPlaySample(999, 100, 64), 0);
    const YudErrorRecord& e = YudGetLastError();
    EXPECT_EQ(ModuleName(e), "Api.cpp");
    EXPECT_EQ(e.number, 28);
    EXPECT_EQ(e.severity, 1);
    // The line number shifts with edits to the source, so only its presence is checked.
    EXPECT_GT(e.line, 0);
    EXPECT_NE(YudPlaySample(1001, 100, 64), 0);
    EXPECT_EQ(LastError(), "clear");
}

TEST_F(YudBank, LoadingABankAgainDropsEveryEarlierImage) {
    WriteBank(1, {1001});
    WriteSample(1001);
    WriteSample(5);
    Start();
    ASSERT_EQ(YudLoadBank(1), 1);
    // Sample 5 is not in the bank's list, so it comes in on demand and takes a spare record.
    ASSERT_NE(YudPlaySample(5, 100, 64), 0);
    ASSERT_EQ(YudIsSampleInBank(5), 1);
    // Loading the number that is already current is not skipped: the heap is filled afresh.
    ASSERT_EQ(YudLoadBank(1), 1);
    EXPECT_EQ(YudIsSampleInBank(5), 0);
    // 1080 + 36 + 124 = 1240 bytes: the table and sample 1001, with the 124 bytes of sample 5
    // given back.
    EXPECT_EQ(YudHeapUsed(), kTable + 36 + 124);
}
}  // namespace
