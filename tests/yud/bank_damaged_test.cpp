// Damaged banks and samples are refused with a trace that says what is wrong; the rest of the sound goes on.
#include <gtest/gtest.h>

#include <climits>

#include "YudTestFiles.h"

namespace {
// Each case goes through LoadWith, which writes the files, starts the library and keeps in trace
// what the bank load printed. The return value is that of YudLoadBank, so a bank with one refused
// sample still gives 1.
struct YudDamaged : YudLibrary {
    std::string trace;
    // Loads bank 1 = {1, 7, 2} with sample 7 as given; samples 1 and 2 are sound.
    int32_t LoadWith(const std::string& sample7, int32_t format = 5) {
        // The damaged sample stands between two good ones, so finding sample 2 in the bank shows
        // that the loader went on past the refusal.
        WriteBank(1, {1, 7, 2});
        WriteSample(1, {}, 100);
        WriteSample(2, {}, 100);
        Put(SamplePath(7), sample7);
        // The format has to be set before the load, because the length of the sound is checked
        // against its frame size: 100 bytes pass as 16-bit mono, 101 do not.
        YudSetBankSampleFormat(format);
        Start();
        // Capturing starts after Start, so the trace holds only what the bank load prints and can
        // be compared with an empty string.
        testing::internal::CaptureStdout();
        int32_t loaded = YudLoadBank(1);
        trace = testing::internal::GetCapturedStdout();
        return loaded;
    }
};

// One sample 7 to try. The traced text is only a part of the expected message, and the format is
// the one the bank is loaded with.
struct Damage {
    const char* what;
    std::string file;
    const char* traced;
    int32_t format = 5;  // 8-bit mono; 6 16-bit mono, 10 16-bit stereo
};

TEST_F(YudDamaged, EachDamagedSampleIsLeftOutOfABankThatStillPlays) {
    // The head values stand in the order rate, high, low, loops, offset, while the trace prints a
    // random range low first: {-1, 22050, 0} gives "0..22050". A rate of -1 selects the random
    // range, so -2 is the nearest value refused as a plain rate.
    const Damage cases[] = {
        {"ten bytes", std::string(10, 'x'), "shorter than its header"},
        {"a header cut by one byte", SampleBytes({}, 0).substr(0, 23), "shorter than its header"},
        {"rate 0", SampleBytes({0}, 100), "rate 0 Hz"},
        {"rate -2", SampleBytes({-2}, 100), "rate -2 Hz"},
        {"rate past 192 kHz", SampleBytes({192001}, 100), "rate 192001 Hz"},
        {"lowest rate", SampleBytes({INT_MIN}, 100), "rate -2147483648 Hz"},
        {"random low bound 0", SampleBytes({-1, 22050, 0}, 100), "random rate 0..22050 Hz"},
        {"random low bound negative", SampleBytes({-1, 22050, -100}, 100), "random rate -100..22050 Hz"},
        {"random high bound 0", SampleBytes({-1, 0, 11025}, 100), "random rate 11025..0 Hz"},
        {"random high bound past 192 kHz", SampleBytes({-1, 250000, 11025}, 100), "random rate 11025..250000 Hz"},
        {"loop count -1", SampleBytes({22050, 0, 0, -1}, 100), "loop count -1"},
        {"huge volume offset", SampleBytes({22050, 0, 0, 1, 100000}, 100), "volume offset 100000"},
        {"lowest volume offset", SampleBytes({22050, 0, 0, 1, INT_MIN}, 100), "volume offset -2147483648"},
        {"16-bit sound of odd length", SampleBytes({}, 101), "101 bytes of sound, not whole 2-byte frames", 6},
        {"16-bit stereo sound cut in a frame", SampleBytes({}, 6), "not whole 4-byte frames", 10},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, so each round first tears that down and then
        // starts afresh. The last round is left for the framework's own TearDown. The temporary
        // folder lives on through all rounds, and each round overwrites its files.
        TearDown();
        SetUp();
        ASSERT_EQ(LoadWith(c.file, c.format), 1) << LastError();
        EXPECT_NE(trace.find("sample 7 refused: "), std::string::npos) << trace;
        EXPECT_NE(trace.find(c.traced), std::string::npos) << trace;
        EXPECT_EQ(YudIsBankLoaded(), 1);
        EXPECT_EQ(YudIsSampleInBank(7), 0);
        EXPECT_EQ(YudIsSampleInBank(1) + YudIsSampleInBank(2), 2);
        // The refused sample took nothing of the heap, and asking for it again takes nothing either.
        uint32_t used = 30 * 36 + 3 * 36 + 2 * 124;
        // That is 1436 bytes: 30 spare records and 3 for the bank's ids at 36 bytes each, then
        // samples 1 and 2 at 24 bytes of head plus 100 of sound. Sample 7 keeps its record but has
        // no sound stored.
        EXPECT_EQ(YudHeapUsed(), used);
        // Playing a sample that is not in the bank tries to load it from disk, so this sends the
        // damaged file through the on-demand path as well.
        EXPECT_EQ(YudPlaySample(7, 100, 64), 0);
        EXPECT_EQ(YudHeapUsed(), used);
        EXPECT_EQ(YudIsSampleInBank(7), 0);
        EXPECT_NE(YudPlaySample(1, 100, 64), 0) << LastError();
        EXPECT_NE(YudPlaySample(2, 100, 64), 0) << LastError();
    }
}

TEST_F(YudDamaged, SoundSamplesAtTheEdgesAreTaken) {
    // These are the accepted neighbours of the refused values: 192000 Hz passes where 192001 does
    // not, and a loop count of 0 where -1 does not. Random bounds may come in either order as long
    // as both are in range.
    const Damage cases[] = {
        {"rate 1", SampleBytes({1}, 100), ""},
        {"rate 192 kHz", SampleBytes({192000}, 100), ""},
        {"random rate", SampleBytes({-1, 22050, 11025}, 100), ""},
        {"random bounds the wrong way round", SampleBytes({-1, 11025, 22050}, 100), ""},
        {"loop forever", SampleBytes({22050, 0, 0, 0}, 100), ""},
        {"quieter", SampleBytes({22050, 0, 0, 1, -50}, 100), ""},
        {"16-bit sound", SampleBytes({}, 100), "", 6},
        {"16-bit stereo sound", SampleBytes({}, 8), "", 10},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_EQ(LoadWith(c.file, c.format), 1) << LastError();
        EXPECT_EQ(trace, "");
        EXPECT_EQ(YudIsSampleInBank(7), 1);
        EXPECT_NE(YudPlaySample(7, 100, 64), 0) << LastError();
    }
}

TEST_F(YudDamaged, ASampleIdThatNamesAnotherFileIsNotRead) {
    // 40000 prints as -25536; that file is sound but belongs to another number.
    WriteBank(1, {1, 40000});
    WriteSample(1);
    // With this good file in place, a loader that went by the shortened number would succeed, so
    // the refusal has to come from the number itself.
    WriteSample(-25536);
    Start();
    testing::internal::CaptureStdout();
    int32_t loaded = YudLoadBank(1);
    std::string trace = testing::internal::GetCapturedStdout();
    ASSERT_EQ(loaded, 1) << LastError();
    EXPECT_NE(trace.find("sample 40000 refused: its number names no file"), std::string::npos) << trace;
    EXPECT_EQ(LastError(), "clear");  // the bank loaded; the refusal is in the trace
    EXPECT_EQ(YudIsSampleInBank(40000), 0);
    EXPECT_EQ(YudIsSampleInBank(1), 1);
    // The on-demand path must refuse the number too, and leave no record under either 40000 or
    // -25536.
    EXPECT_EQ(YudPlaySample(40000, 100, 64), 0);
    EXPECT_EQ(YudIsSampleInBank(40000), 0);
    EXPECT_EQ(YudIsSampleInBank(-25536), 0);
}

TEST_F(YudDamaged, ABankFileOfPartRecordsKeepsItsWholeOnes) {
    struct Case {
        size_t tail;
        std::vector<int32_t> ids;
        int32_t records;
        const char* traced;
    };
    // Two records of 36 bytes and a tail of 10 make 82 bytes. The record count includes the 30
    // spare ones, hence 32 and 30.
    const Case cases[] = {
        {10, {1, 2}, 32, "bank 1: 82 bytes, not whole records; 2 read"},
        {20, {}, 30, "bank 1: 20 bytes, not whole records; 0 read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traced);
        TearDown();
        SetUp();
        WriteBank(1, c.ids, c.tail);
        WriteSample(1);
        WriteSample(2);
        Start();
        testing::internal::CaptureStdout();
        int32_t loaded = YudLoadBank(1);
        std::string trace = testing::internal::GetCapturedStdout();
        ASSERT_EQ(loaded, 1) << LastError();
        EXPECT_NE(trace.find(c.traced), std::string::npos) << trace;
        EXPECT_EQ(YudGetBankRecordCount(), c.records);
        for (int32_t id : c.ids) EXPECT_EQ(YudIsSampleInBank(id), 1) << id;
        // In the second case the bank lists no ids, so sample 1 is loaded from disk into a spare
        // record.
        EXPECT_NE(YudPlaySample(1, 100, 64), 0) << LastError();
    }
}

TEST_F(YudDamaged, ADamagedSampleAskedForOnDemandPurgesNothing) {
    // The heap is full of on-demand samples: a damaged one must not evict them on its way to refusal.
    WriteBank(1, {-1});
    WriteSample(11);
    // This file is as long as that of sample 11, 124 bytes, so its sound could only fit if sample
    // 11 were thrown out.
    Put(SamplePath(12), SampleBytes({0}, 100));
    // The 1240 bytes hold 30 spare records, the one record of the bank file and a single 124-byte
    // sample. The size must be set before Start, which freezes it.
    YudSetHeapSize(30 * 36 + 36 + 124);
    Start();
    ASSERT_EQ(YudLoadBank(1), 1);
    ASSERT_NE(YudPlaySample(11, 100, 64), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(YudPlaySample(12, 100, 64), 0);
    std::string trace = testing::internal::GetCapturedStdout();
    EXPECT_NE(trace.find("sample 12 refused: rate 0 Hz"), std::string::npos) << trace;
    // Sample 11 is still there only if the head of sample 12 is checked before room is made for
    // it.
    EXPECT_EQ(YudIsSampleInBank(11), 1);
}
}  // namespace
