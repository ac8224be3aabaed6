// The driver layer over the null audio output: the format fallbacks, channels, pitch, random rates and the
// stream's refills on the timer.
#include <array>
#include <cstdlib>
#include <set>

#include "ApiFixture.h"

using yudtest::Library;
using yudtest::SampleFields;

namespace {
struct Driver : Library {};
}  // namespace

TEST_F(Driver, TheOutputFallsBackThroughTheFourFormatsInOrder) {
    struct Case {
        std::vector<std::array<int, 3>> refused;  // rate, bits, channels
        int32_t rate, format;
        bool digital;
    };
    const Case cases[] = {
        {{}, 22050, 10, true},
        {{{22050, 16, 2}}, 22050, 9, true},
        {{{22050, 16, 2}, {22050, 8, 2}}, 11025, 9, true},
        {{{22050, 16, 2}, {22050, 8, 2}, {11025, 8, 2}}, 22050, 5, true},
        {{{22050, 16, 2}, {22050, 8, 2}, {11025, 8, 2}, {22050, 8, 1}}, 22050, 10, false},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        YudResetSettingsForTest();
        YudSetSampleDir(dir.path.c_str());
        PlatAudioClearRefusals();
        for (const auto& f : c.refused) PlatAudioRefuseFormat(f[0], f[1], f[2]);
        YudSetOutputRate(22050);
        YudSetOutputFormat(kYudFormat16Bit | kYudFormatStereo);
        YudSetSubsystems(kYudDigital);
        EXPECT_EQ(YudStartup(), c.digital ? 1 : 0);
        EXPECT_EQ(YudIsSubsystemOn(kYudDigital), c.digital ? 1 : 0);
        EXPECT_EQ(YudGetOutputRate(), c.rate);
        EXPECT_EQ(YudGetOutputFormat(), c.format);
        EXPECT_EQ(gYudDigitalDriver != nullptr, c.digital);
        if (c.digital) {
            EXPECT_EQ(PlatAudioDriverRate(gYudDigitalDriver), c.rate);
            EXPECT_EQ(YudDriverChannelCount(), 4);
        }
    }
    // Without digital sound, samples and the stream are refused and the game goes on silently.
    WriteSample(dir, 1, SampleFields{});
    yudtest::WriteBank(dir, 1, {1});
    YudLoadBank(1);
    EXPECT_EQ(YudPlaySample(1, 100, 64), 0);
    EXPECT_EQ(YudPlayStream("1.yud", 100, 64), 0);
}

TEST_F(Driver, AHandleThatCannotBeHadSwitchesDigitalSoundOffAsAWhole) {
    // 4 channels and the stream's handle: refusing the 3rd or the 5th allocation drops digital sound.
    for (int allowed : {2, 4}) {
        SCOPED_TRACE(allowed);
        YudResetSettingsForTest();
        PlatAudioClearRefusals();
        PlatAudioRefuseAllocationsAfter(allowed);
        YudSetSubsystems(kYudDigital);
        EXPECT_EQ(YudStartup(), 0);
        EXPECT_EQ(YudIsSubsystemOn(kYudDigital), 0);
        EXPECT_EQ(gYudDigitalDriver, nullptr);
        EXPECT_EQ(YudDriverStreamSample(), nullptr);
        EXPECT_EQ(YudCanUse(kYudKindStream), 0);
    }
    PlatAudioClearRefusals();
    PlatAudioRefuseAllocationsAfter(5);
    YudResetSettingsForTest();
    YudSetSubsystems(kYudDigital);
    EXPECT_EQ(YudStartup(), 1);
    EXPECT_EQ(YudDriverChannelCount(), 4);
}

TEST_F(Driver, FiveSamplesOnFourChannelsRefuseTheFifthUntilAChannelIsFree) {
    Start();
    SampleFields fields;
    fields.pcm.assign(22050, 700);
    LoadBank({1, 1001, 2001, 3001, 3002}, fields);
    const int32_t ids[] = {YudPlaySample(1, 100, 64), YudPlaySample(1001, 100, 64), YudPlaySample(2001, 100, 64),
                           YudPlaySample(3001, 100, 64)};
    EXPECT_EQ(ids[0], 5);
    EXPECT_EQ(ids[3], 8);
    EXPECT_EQ(YudPlaySample(3002, 100, 64), 0);
    EXPECT_EQ(Starts().size(), 4u);
    for (int32_t id : ids) EXPECT_EQ(YudIsSamplePlaying(id), 1) << id;
    // Stopping one frees its channel; the refused start used up id 9.
    EXPECT_EQ(YudStopSample(ids[1]), 1);
    EXPECT_EQ(YudStopSample(ids[1]), 0);
    EXPECT_EQ(YudIsSamplePlaying(ids[1]), 0);
    EXPECT_EQ(YudPlaySample(3002, 100, 64), 10);
    EXPECT_EQ(YudDriverChannelPlayId(1), 10);
    // Samples that ran out free their channels as well.
    Run(1100);
    EXPECT_EQ(YudIsSamplePlaying(kYudPlayIdFirstChannel), 0);
    for (int i = 0; i < 4; i++) EXPECT_NE(YudPlaySample(1, 100, 64), 0) << i;
    // Id 2 stops them all.
    EXPECT_EQ(YudStopSample(kYudPlayIdAll), 1);
    for (int i = 0; i < 4; i++) EXPECT_EQ(PlatAudioSampleStatus(YudDriverChannelSample(i)), PLAT_SAMPLE_DONE) << i;
}

TEST_F(Driver, PitchMovesTheRateFromTheStartRateInWholeHundredths) {
    Start();
    SampleFields fields;
    fields.pcm.assign(44100, 100);
    fields.rate = 22050;
    LoadBank({1}, fields);
    const int32_t id = YudPlaySample(1, 100, 64);
    PlatAudioSample* s = YudDriverChannelSample(0);
    // The step is |percent| x (rate / 100) = percent x 220, always from the rate the sample started with.
    struct Case {
        int32_t percent, rate;
    };
    for (const Case& c : {Case{50, 33050}, Case{50, 33050}, Case{-25, 16550}, Case{0, 22050}, Case{-100, 50}}) {
        EXPECT_EQ(YudSetSamplePitch(id, c.percent), 1) << c.percent;
        EXPECT_EQ(PlatAudioSampleRate(s), c.rate) << c.percent;
    }
    // A sample no longer playing is not changed.
    YudStopSample(id);
    EXPECT_EQ(YudSetSamplePitch(id, 10), 0);
    EXPECT_EQ(YudSetSampleVolumePan(id, 10, 10), 0);
}

TEST_F(Driver, RandomRatesStayWithinTheSamplesBoundsAndComeFromTheLibrarysOwnGenerator) {
    Start();
    SampleFields fields;
    fields.rate = -1;
    fields.rateHigh = 24000;
    fields.rateLow = 20000;
    fields.pcm.assign(200, 100);
    LoadBank({1}, fields);
    YudSeedRandomRate(77);
    std::vector<int> rates;
    for (int i = 0; i < 40; i++) {
        ASSERT_NE(YudPlaySample(1, 100, 64), 0);
        rates.push_back(Starts().back().rate);
        YudStopSample(kYudPlayIdAll);
    }
    for (int r : rates) {
        EXPECT_GE(r, 20000);
        EXPECT_LT(r, 24000);
    }
    EXPECT_GT(std::set<int>(rates.begin(), rates.end()).size(), 20u);
    // The same seed gives the same rates: nothing else draws from this generator.
    YudSeedRandomRate(77);
    std::srand(1);
    for (int i = 0; i < 40; i++) EXPECT_EQ(YudRandomRate(24000, 20000), rates[size_t(i)]) << i;
    // Bounds the wrong way round give the low bound.
    EXPECT_EQ(YudRandomRate(100, 500), 500);
    EXPECT_EQ(YudRandomRate(500, 500), 500);
}

TEST_F(Driver, AStreamOf100001BytesTakesTwoRefillsAndAThirdOfNothing) {
    YudSetStreamBufferSize(100000);
    Start();
    YudSetStreamFormat(kYudFormat16Bit | kYudFormatMono);
    yudtest::WriteStream(dir, "voice.raw", 100001);
    ASSERT_EQ(YudPlayStream("voice.raw", -1, -1), 1);
    EXPECT_EQ(YudDriverRefillCount(), 0);
    // Playback begins only when the timer loads the first buffer.
    EXPECT_EQ(PlatAudioSampleStatus(YudDriverStreamSample()), PLAT_SAMPLE_DONE);
    EXPECT_EQ(YudIsStreamPlaying(), 1);
    Run(60);
    EXPECT_EQ(Loads(), (std::vector<uint32_t>{100000}));
    Run(60);
    EXPECT_EQ(Loads(), (std::vector<uint32_t>{100000, 1}));
    // Both buffers queued: the timer waits until one has played (100,000 bytes of 16-bit mono at 22050 Hz:
    // 2.27 s).
    Run(1000);
    EXPECT_EQ(Loads().size(), 2u);
    Run(2000);
    EXPECT_EQ(Loads(), (std::vector<uint32_t>{100000, 1, 0}));
    EXPECT_EQ(YudDriverRefillCount(), 3);
    Run(1000);
    EXPECT_EQ(Loads().size(), 3u);
    // Ended: not playing, though its file stays open until the next stop or start.
    EXPECT_EQ(YudIsStreamPlaying(), 0);
    EXPECT_EQ(YudIsStreamOpen(), 1);
    EXPECT_EQ(YudStopStream(), 0);
    EXPECT_EQ(YudIsStreamOpen(), 0);
    EXPECT_EQ(YudDriverRefillCount(), 3);
}

TEST_F(Driver, AStreamStoppedWhilePlayingClosesItsFileAndAMissingFileLeavesNoneOpen) {
    Start();
    yudtest::WriteStream(dir, "a.mus", 400000);
    ASSERT_EQ(YudPlayStream("a.mus", 70, 20), 1);
    EXPECT_EQ(PlatAudioSampleVolume(YudDriverStreamSample()), 70);
    EXPECT_EQ(PlatAudioSamplePan(YudDriverStreamSample()), 20);
    Run(200);
    EXPECT_EQ(YudIsStreamPlaying(), 1);
    EXPECT_EQ(YudStopStream(), 1);
    EXPECT_EQ(YudDriverRefillCount(), -1);
    EXPECT_EQ(YudIsStreamOpen(), 0);
    EXPECT_EQ(YudStopStream(), 0);
    // A start over a playing stream ends the first.
    ASSERT_EQ(YudPlayStream("a.mus", -1, -1), 1);
    Run(200);
    ASSERT_EQ(YudPlayStream("missing.mus", -1, -1), 0);
    EXPECT_EQ(YudIsStreamOpen(), 0);
    EXPECT_EQ(YudDriverRefillCount(), -1);
    EXPECT_EQ(PlatAudioSampleStatus(YudDriverStreamSample()), PLAT_SAMPLE_DONE);
}
