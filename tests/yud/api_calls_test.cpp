// The library's public calls as a program makes them: start-up and shut-down, the frozen configuration, play
// ids, clamping, the permission tests and the last-error record.
#include <climits>
#include <cstdlib>

#include "ApiFixture.h"

using yudtest::Library;
using yudtest::SampleFields;

namespace {
struct Api : Library {};

const char* ModuleName(const YudErrorRecord& r) {
    if (!r.module) return "";
    const char* slash = std::strrchr(r.module, '/');
    return slash ? slash + 1 : r.module;
}
}  // namespace

TEST_F(Api, StartingTwiceSucceedsBothTimesAndTheSecondLeavesError34) {
    YudSetSubsystems(kYudDigital);
    EXPECT_EQ(YudStartup(), 1);
    EXPECT_EQ(YudIsErrorPending(), 0);
    EXPECT_EQ(YudStartup(), 1);
    EXPECT_EQ(YudGetLastError().number, 34);
    EXPECT_EQ(YudGetLastError().severity, 1);
    EXPECT_EQ(YudShutdown(), 1);
    EXPECT_EQ(YudIsErrorPending(), 0);
    EXPECT_EQ(YudShutdown(), 0);
    EXPECT_EQ(YudGetLastError().number, 35);
    // And it starts again after a shut-down.
    EXPECT_EQ(YudStartup(), 1);
    EXPECT_EQ(YudIsStarted(), 1);
}

TEST_F(Api, StartupDropsTheSequencerAndTheCdAndReportsItButKeepsDigitalSound) {
    // The defaults ask for all three; this platform has neither sequencer nor CD.
    EXPECT_EQ(YudGetSubsystems(), 7);
    EXPECT_EQ(YudStartup(), 0);
    EXPECT_EQ(YudIsStarted(), 1);
    EXPECT_EQ(YudGetSubsystems(), kYudDigital);
    EXPECT_EQ(YudCanUse(kYudXmidi), 0);
    EXPECT_EQ(YudCanUse(kYudCdAudio), 0);
    EXPECT_EQ(YudCanUse(kYudKindStream), 1);
    EXPECT_EQ(YudPlayMusic(1, kYudMusicXmidi), 0);
    EXPECT_EQ(YudPlayMusic(1, kYudMusicCd), 0);
    EXPECT_EQ(YudStartMusic(1, 100, 5), 0);
}

TEST_F(Api, StartupInstallsTheDefaultCallbacksAndStaysStoppedWithoutDigitalSoundWhenTheHeapCannotBeHad) {
    EXPECT_EQ(YudHaveFileCallbacks(), 0);
    EXPECT_EQ(YudHaveMemoryCallbacks(), 0);
    YudSetSubsystems(kYudDigital);
    ASSERT_EQ(YudStartup(), 1);
    EXPECT_EQ(YudHaveFileCallbacks(), 1);
    EXPECT_EQ(YudHaveMemoryCallbacks(), 1);
    YudShutdown();

    // An allocator that has no room for the heap's arena.
    static int32_t arenaSize = 0;
    arenaSize = YudGetHeapSize();
    ASSERT_EQ(
        YudSetMemoryCallbacks([](uint32_t size) { return size == uint32_t(arenaSize) ? nullptr : std::malloc(size); },
                              [](void* p) -> void* {
                                  std::free(p);
                                  return nullptr;
                              }),
        1);
    EXPECT_EQ(YudStartup(), 0);
    EXPECT_EQ(YudIsStarted(), 0);
    EXPECT_EQ(YudIsSubsystemOn(kYudDigital), 0);
    EXPECT_EQ(gYudDigitalDriver, nullptr);
    EXPECT_EQ(YudGetLastError().number, 18);
    // Stopped, it may be configured and started again.
    EXPECT_EQ(YudSetHeapSize(arenaSize + 1), 1);
    YudSetSubsystems(kYudDigital);
    EXPECT_EQ(YudStartup(), 1);
    EXPECT_NE(gYudDigitalDriver, nullptr);
}

TEST_F(Api, ConfigurationFrozenAtStartupIsRefusedWithError36AndKeepsTheOldValue) {
    struct Case {
        const char* name;
        int32_t (*set)(int32_t);
        int32_t (*get)();
        int32_t defaultValue;
    };
    const Case cases[] = {
        {"heap size", YudSetHeapSize, YudGetHeapSize, 64000},
        {"block table", YudSetBlockTableSize, YudGetBlockTableSize, 100},
        {"spare records", YudSetSpareBankRecords, YudGetSpareBankRecords, 30},
        {"reserved value", YudSetReservedValue, YudGetReservedValue, 24000},
        {"stream buffers", YudSetStreamBufferSize, YudGetStreamBufferSize, 10000},
    };
    for (const Case& c : cases) EXPECT_EQ(c.get(), c.defaultValue) << c.name;
    // Before start-up they are stored.
    for (const Case& c : cases) {
        EXPECT_EQ(c.set(c.defaultValue * 2), 1) << c.name;
        EXPECT_EQ(c.get(), c.defaultValue * 2) << c.name;
    }
    YudSetSubsystems(kYudDigital);
    ASSERT_EQ(YudStartup(), 1);
    for (const Case& c : cases) {
        YudClearError();
        EXPECT_EQ(c.set(5), 0) << c.name;
        EXPECT_EQ(c.get(), c.defaultValue * 2) << c.name;
        EXPECT_EQ(YudGetLastError().number, 36) << c.name;
        EXPECT_EQ(YudGetLastError().severity, 1) << c.name;
    }
    // Settings read where they are used stay open.
    EXPECT_EQ(YudSetSampleChannels(8), 1);
    EXPECT_EQ(YudGetSampleChannels(), 8);
}

TEST_F(Api, PlayIdsStartAtFiveAndWrapBackToFourNeverGivingZeroTwoOrThree) {
    EXPECT_EQ(YudNextPlayId(), 5);
    EXPECT_EQ(YudNextPlayId(), 6);
    YudSetPlayIdCounterForTest(INT32_MAX - 1);
    EXPECT_EQ(YudNextPlayId(), INT32_MAX);
    EXPECT_EQ(YudNextPlayId(), 4);
    EXPECT_EQ(YudNextPlayId(), 5);
    // From any value below 4 the next is 4.
    for (int32_t below : {-7, 0, 1, 2, 3}) {
        YudSetPlayIdCounterForTest(below);
        EXPECT_EQ(YudNextPlayId(), 4) << below;
    }
}

TEST_F(Api, EverySampleStartTakesAPlayIdEvenWhenItFails) {
    Start();
    LoadBank({1, 1001});
    EXPECT_EQ(YudPlaySample(1, 100, 64), 5);
    // A sample neither in the bank nor on disk: refused, one id used up, error 28 from this module.
    EXPECT_EQ(YudPlaySample(4242, 100, 64), 0);
    EXPECT_EQ(YudGetLastError().number, 28);
    EXPECT_EQ(YudGetLastError().severity, 1);
    EXPECT_STREQ(ModuleName(YudGetLastError()), "Api.cpp");
    EXPECT_EQ(YudPlaySample(1001, 100, 64), 7);
    // A call that succeeds clears the record.
    EXPECT_EQ(YudIsSamplePlaying(7), 1);
    EXPECT_EQ(YudIsErrorPending(), 0);
    // Near the top the ids wrap to 4.
    YudStopSample(kYudPlayIdAll);
    YudSetPlayIdCounterForTest(INT32_MAX - 1);
    EXPECT_EQ(YudPlaySample(1, -1, -1), INT32_MAX);
    EXPECT_EQ(YudPlaySample(1, -1, -1), 4);
}

TEST_F(Api, SampleArgumentsAreClampedBeforeTheyReachTheOutput) {
    Start();
    SampleFields fields;
    fields.pcm.assign(22050, 500);  // a second, so it still plays while changed
    LoadBank({1}, fields);
    struct Case {
        int32_t volume, pan;
        int outVolume, outPan;
    };
    // Channel volume = master (100) + offset (0) + volume - 100; pan -1 and below mean the centre.
    const Case cases[] = {{150, 64, 100, 64}, {100, -5, 100, 64}, {60, 200, 60, 127},
                          {-1, -1, 100, 64},  {-7, 0, 0, 0},      {0, 127, 0, 127}};
    for (const Case& c : cases) {
        PlatAudioClearLog();
        const int32_t id = YudPlaySample(1, c.volume, c.pan);
        ASSERT_NE(id, 0) << c.volume << "/" << c.pan;
        ASSERT_EQ(Starts().size(), 1u);
        EXPECT_EQ(Starts()[0].volume, c.outVolume) << c.volume << "/" << c.pan;
        EXPECT_EQ(Starts()[0].pan, c.outPan) << c.volume << "/" << c.pan;
        YudStopSample(id);
    }

    const int32_t id = YudPlaySample(1, 80, 30);
    PlatAudioSample* s = YudDriverChannelSample(0);
    ASSERT_NE(s, nullptr);
    // -7 is taken as -1: the volume stays.
    EXPECT_EQ(YudSetSampleVolumePan(id, -7, 90), 1);
    EXPECT_EQ(PlatAudioSampleVolume(s), 80);
    EXPECT_EQ(PlatAudioSamplePan(s), 90);
    EXPECT_EQ(YudSetSampleVolumePan(id, 150, 400), 1);
    EXPECT_EQ(PlatAudioSampleVolume(s), 100);
    EXPECT_EQ(PlatAudioSamplePan(s), 127);
    // Changes go through the sample master volume too.
    YudSetSampleMasterVolume(70);
    EXPECT_EQ(YudSetSampleVolumePan(id, 50, -1), 1);
    EXPECT_EQ(PlatAudioSampleVolume(s), 20);
    EXPECT_EQ(YudSetSampleVolumePan(id, 20, -1), 1);
    EXPECT_EQ(PlatAudioSampleVolume(s), 0);
    // Pitch is clamped to +-200 %: 22050 + 200 x 220.
    EXPECT_EQ(YudSetSamplePitch(id, 900), 1);
    EXPECT_EQ(PlatAudioSampleRate(s), 66050);
    EXPECT_EQ(YudSetSamplePitch(id, -50), 1);
    EXPECT_EQ(PlatAudioSampleRate(s), 11050);
}

TEST_F(Api, VolumesAndTheMuteMaskAreClampedToTheirRanges) {
    struct Case {
        int32_t (*set)(int32_t);
        int32_t in, out;
    };
    const Case cases[] = {{YudSetSampleMasterVolume, 130, 100}, {YudSetSampleMasterVolume, -3, 0},
                          {YudSetSampleMasterVolume, 55, 55},   {YudSetStreamMasterVolume, 101, 100},
                          {YudSetStreamMasterVolume, -1, 0},    {YudSetStreamMasterVolume, 40, 40}};
    for (const Case& c : cases) EXPECT_EQ(c.set(c.in), c.out) << c.in;
    EXPECT_EQ(YudSetMusicVolume(300, kYudMusicStream), 127);
    EXPECT_EQ(YudSetMusicVolume(-4, kYudMusicStream), 0);
    EXPECT_EQ(YudGetMusicVolume(), 0);
    EXPECT_EQ(YudSetMuteMask(9), 1);
    EXPECT_EQ(YudGetMuteMask(), 7);
    EXPECT_EQ(YudSetMuteMask(-2), 1);
    EXPECT_EQ(YudGetMuteMask(), 0);
    // Each switch rewrites its own bit only.
    YudEnableSamples(0);
    YudEnableStream(0);
    EXPECT_EQ(YudGetMuteMask(), kYudMuteSamples | kYudMuteStream);
    YudEnableSamples(1);
    EXPECT_EQ(YudGetMuteMask(), kYudMuteStream);
    EXPECT_EQ(YudAreSamplesEnabled(), 1);
    EXPECT_EQ(YudIsStreamEnabled(), 0);
    EXPECT_EQ(YudIsMusicEnabled(), 1);

    struct Clamp {
        int32_t value, low, high, out;
    };
    for (const Clamp& c : {Clamp{5, 0, 10, 5}, Clamp{-1, 0, 10, 0}, Clamp{11, 0, 10, 10}, Clamp{INT32_MIN, -1, 1, -1}})
        EXPECT_EQ(YudClamp(c.value, c.low, c.high), c.out);
}

TEST_F(Api, SamplesAreRefusedBeforeABankAndUnderTheMuteMaskWhileTheStreamPlayson) {
    // Not started: nothing at all.
    EXPECT_EQ(YudCanUse(kYudKindStarted), 0);
    EXPECT_EQ(YudPlayStream("talk.raw", 100, 64), 0);
    Start();
    // Started but no bank: every sample call is refused.
    WriteSample(dir, 1, SampleFields{});
    EXPECT_EQ(YudPlaySample(1, 100, 64), 0);
    EXPECT_EQ(YudIsSamplePlaying(kYudPlayIdFirstChannel), 0);
    EXPECT_EQ(YudStopSample(kYudPlayIdAll), 0);
    EXPECT_EQ(YudSetSamplePitch(5, 10), 0);
    EXPECT_TRUE(Starts().empty());

    LoadBank({1});
    yudtest::WriteStream(dir, "talk.raw", 200000);
    ASSERT_EQ(YudPlayStream("talk.raw", 100, 64), 1);
    Run(100);
    ASSERT_EQ(YudIsStreamPlaying(), 1);
    // A refused permission test leaves the record as it was.
    YUD_ERROR(99, 1);
    YudSetMuteMask(kYudMuteSamples);
    EXPECT_EQ(YudPlaySample(1, 100, 64), 0);
    EXPECT_EQ(YudGetLastError().number, 99);
    EXPECT_EQ(YudIsStreamPlaying(), 1);
    EXPECT_EQ(YudIsMusicPlaying(kYudMusicStream), 1);
    // Unmuted, samples play beside the stream.
    YudSetMuteMask(0);
    EXPECT_NE(YudPlaySample(1, 100, 64), 0);
    // Muting the stream refuses stream calls and leaves samples alone.
    YudSetMuteMask(kYudMuteStream);
    EXPECT_EQ(YudIsStreamPlaying(), 0);
    EXPECT_EQ(YudStopStream(), 0);
    EXPECT_NE(YudPlaySample(1, 100, 64), 0);
}

TEST_F(Api, StreamedMusicOpensTheNumberedFileOfTheTalkFolderAtTheMusicVolume) {
    Start();
    yudtest::WriteStream(dir, "3.mus", 50000);
    YudSetStreamMasterVolume(100);
    YudSetMusicVolume(90, kYudMusicStream);
    ASSERT_EQ(YudPlayMusic(3, kYudMusicStream), 1);
    EXPECT_EQ(YudIsStreamOpen(), 1);
    EXPECT_EQ(PlatAudioSampleVolume(YudDriverStreamSample()), 90);
    EXPECT_EQ(PlatAudioSamplePan(YudDriverStreamSample()), 64);
    Run(200);
    EXPECT_EQ(YudIsMusicPlaying(kYudMusicStream), 1);
    // The applied music volume goes through the stream and its master volume.
    YudSetStreamMasterVolume(80);
    EXPECT_EQ(YudApplyMusicVolume(127, kYudMusicStream), 127);
    EXPECT_EQ(PlatAudioSampleVolume(YudDriverStreamSample()), 80);
    EXPECT_EQ(YudStopMusic(kYudMusicStream), 1);
    EXPECT_EQ(YudIsStreamOpen(), 0);
    // A missing file: refused, nothing left open.
    EXPECT_EQ(YudPlayMusic(4, kYudMusicStream), 0);
    EXPECT_EQ(YudIsStreamOpen(), 0);
}

TEST_F(Api, FoldersLongerThanTheirBuffersAreRefusedAndTheOldOneKept) {
    const std::string fits(kYudMusicDirMax, 'm');
    EXPECT_EQ(YudSetMusicDir(fits.c_str()), 1);
    EXPECT_EQ(YudSetMusicDir((fits + "x").c_str()), 0);
    EXPECT_EQ(std::string(YudGetMusicDir()), fits);
    const std::string sample(kYudSampleDirMax + 1, 's');
    EXPECT_EQ(YudSetSampleDir(sample.c_str()), 0);
    EXPECT_EQ(std::string(YudGetSampleDir()), dir.path);
}

TEST(ApiDebugf, PrintsTheWholeTextOnTheStandardOutput) {
    testing::internal::CaptureStdout();
    LocalDebugf("bank %d of %s", 7, "sfx");
    const std::string longer(150, 'z');
    LocalDebugf("%s!", longer.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "bank 7 of sfx" + longer + "!");
}
