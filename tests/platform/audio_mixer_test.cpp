// The sound mixer: levels, pan, formats, loops, rates and handle states, read from the null output.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioFixture.h"

using Mixer = NullSound;

TEST_F(Mixer, MonoSixteenBitLevelsFollowVolumeAndPan) {
    const std::vector<int16_t> in = {1000, -2000, 30000, -32768};
    struct Case {
        int volume, pan;
        std::vector<int16_t> left, right;
    } cases[] = {
        // Full volume at the centre is the data itself on both sides.
        {127, 64, {1000, -2000, 30000, -32768}, {1000, -2000, 30000, -32768}},
        {127, 0, {1000, -2000, 30000, -32768}, {0, 0, 0, 0}},
        {127, 127, {0, 0, 0, 0}, {1000, -2000, 30000, -32768}},
        // Right side x 32/64 for pan 32; left side x 31/63 for pan 96.
        {127, 32, {1000, -2000, 30000, -32768}, {500, -1000, 15000, -16384}},
        {127, 96, {492, -984, 14762, -16124}, {1000, -2000, 30000, -32768}},
        // Volume is linear: x 64/127, rounded.
        {64, 64, {504, -1008, 15118, -16513}, {504, -1008, 15118, -16513}},
        {0, 64, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        PlatAudioSample* s = StartMono16(in, 22050, c.volume, c.pan);
        std::vector<int16_t> out = Mix(6);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(out[i * 2], c.left[i]) << "frame " << i;
            EXPECT_EQ(out[i * 2 + 1], c.right[i]) << "frame " << i;
        }
        // Then silence, and the handle reads done.
        EXPECT_EQ(out[8], 0);
        EXPECT_EQ(out[11], 0);
        EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
        PlatAudioReleaseSample(s);
    }
}

TEST_F(Mixer, EightBitIsUnsignedAndStereoKeepsItsSides) {
    // 8-bit: 128 is silence, each step is 256 on the 16-bit scale.
    const uint8_t mono8[] = {128, 192, 64, 0, 255};
    Start(mono8, sizeof mono8, PLAT_SAMPLE_8_MONO);
    std::vector<int16_t> out = Mix(5);
    const int16_t want8[] = {0, 16384, -16384, -32768, 32512};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(out[i * 2], want8[i]) << i;
        EXPECT_EQ(out[i * 2 + 1], want8[i]) << i;
    }
    const uint8_t stereo8[] = {255, 128, 128, 0};
    Start(stereo8, sizeof stereo8, PLAT_SAMPLE_8_STEREO);
    out = Mix(2);
    EXPECT_EQ(out, (std::vector<int16_t>{32512, 0, 0, -32768}));
    const int16_t stereo16[] = {1000, -1000, 7, 32767};
    Start(stereo16, sizeof stereo16, PLAT_SAMPLE_16_STEREO, 22050, 127, 0);
    out = Mix(2);
    // Pan 0 silences the right channel of stereo data as well.
    EXPECT_EQ(out, (std::vector<int16_t>{1000, 0, 7, 0}));
    // An odd byte at the end is no frame.
    const int16_t mono16[] = {5, 6};
    PlatAudioSample* s = Start(mono16, 3, PLAT_SAMPLE_16_MONO);
    out = Mix(2);
    EXPECT_EQ(out, (std::vector<int16_t>{5, 5, 0, 0}));
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
}

TEST_F(Mixer, VoicesAddUpAndClipAtTheEdgesOfSixteenBits) {
    StartMono16({30000, -30000, 100});
    StartMono16({30000, -30000, -300});
    std::vector<int16_t> out = Mix(3);
    EXPECT_EQ(out, (std::vector<int16_t>{32767, 32767, -32768, -32768, -200, -200}));
}

TEST_F(Mixer, LoopCountRepeatsAndZeroLoopsUntilEnded) {
    PlatAudioSample* twice = StartMono16({1, 2, 3}, 22050, 127, 0, 2);
    std::vector<int16_t> out = Mix(8);
    std::vector<int16_t> left;
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    EXPECT_EQ(left, (std::vector<int16_t>{1, 2, 3, 1, 2, 3, 0, 0}));
    EXPECT_EQ(PlatAudioSampleStatus(twice), PLAT_SAMPLE_DONE);

    PlatAudioSample* forever = StartMono16({4, 5}, 22050, 127, 64, 0);
    out = Mix(20000);
    int wrong = 0;
    for (int i = 0; i < 20000; i++) wrong += out[size_t(i) * 2] != (i % 2 ? 5 : 4);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(PlatAudioSampleStatus(forever), PLAT_SAMPLE_PLAYING);
    PlatAudioEndSample(forever);
    EXPECT_EQ(PlatAudioSampleStatus(forever), PLAT_SAMPLE_DONE);
    out = Mix(4);
    EXPECT_EQ(out, std::vector<int16_t>(8, 0));
}

TEST_F(Mixer, DataIsCopiedWhenTheSampleStarts) {
    std::vector<int16_t> data = {111, 222, 333};
    PlatAudioSample* s = PlatAudioAllocateSample(driver);
    PlatAudioInitSample(s);
    PlatAudioSetSampleAddress(s, data.data(), 6);
    data[0] = 999;  // before the start: this is what plays
    PlatAudioStartSample(s);
    data.assign(3, -1);  // after: the mixer has its own copy
    data.shrink_to_fit();
    std::vector<int16_t> out = Mix(3);
    EXPECT_EQ(out, (std::vector<int16_t>{999, 999, 222, 222, 333, 333}));
}

// A sine, so that resampled output has a level to measure.
static std::vector<int16_t> Sine(int frames, int rate, double hz = 440.0, double amplitude = 12000.0) {
    std::vector<int16_t> v(static_cast<size_t>(frames), 0);
    for (int i = 0; i < frames; i++)
        v[size_t(i)] = int16_t(std::lround(amplitude * std::sin(6.283185307 * hz * i / rate)));
    return v;
}

TEST_F(Mixer, PlaybackRateSetsTheLengthAndChangesWhilePlaying) {
    // One second of data: its time to done follows its rate, up to the converter's few frames.
    const std::vector<int16_t> second = Sine(22050, 22050);
    struct Case {
        int rate;
        int frames;
    } cases[] = {{22050, 22050}, {11025, 44100}, {44100, 11025}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        PlatAudioSample* s = StartMono16(second, c.rate);
        int took = FramesUntilDone(s, 50, 100000);
        EXPECT_NEAR(took, c.frames, 60);
        PlatAudioReleaseSample(s);
    }
    // Half played at 22050, then doubled: the second half takes half as long.
    PlatAudioSample* s = StartMono16(second, 22050);
    PlatAudioNullMix(11025);
    PlatAudioSetSampleRate(s, 44100);
    EXPECT_EQ(PlatAudioSampleRate(s), 44100);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_PLAYING);
    int rest = FramesUntilDone(s, 50, 100000);
    EXPECT_NEAR(rest, 5512, 80);
}

TEST_F(Mixer, ResampledOutputKeepsItsLevel) {
    // A 440 Hz sine at 11025 Hz played on the 22050 Hz output: same loudness, twice the frames.
    const std::vector<int16_t> in = Sine(11025, 11025);
    StartMono16(in, 11025);
    std::vector<int16_t> out = Mix(22050);
    double sum = 0;
    for (size_t i = 4000; i < 40000; i += 2) sum += double(out[i]) * out[i];
    double rms = std::sqrt(sum / 18000);
    EXPECT_NEAR(rms, 12000 / std::sqrt(2.0), 300);
}

TEST_F(Mixer, HandleStatesAndSettings) {
    PlatAudioSample* s = PlatAudioAllocateSample(driver);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
    PlatAudioInitSample(s);
    EXPECT_EQ(PlatAudioSampleRate(s), 22050);
    EXPECT_EQ(PlatAudioSampleVolume(s), 127);
    EXPECT_EQ(PlatAudioSamplePan(s), 64);
    EXPECT_EQ(PlatAudioSampleLoopCount(s), 1);
    // Out-of-range settings are clamped.
    PlatAudioSetSampleVolume(s, 300);
    PlatAudioSetSamplePan(s, -4);
    EXPECT_EQ(PlatAudioSampleVolume(s), 127);
    EXPECT_EQ(PlatAudioSamplePan(s), 0);
    // No data: a start stays done.
    PlatAudioStartSample(s);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
    const int16_t data[] = {1, 2, 3, 4};
    PlatAudioSetSampleAddress(s, data, sizeof data);
    PlatAudioStartSample(s);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_PLAYING);
    PlatAudioEndSample(s);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
    // Init of a playing handle stops it and forgets its data.
    PlatAudioStartSample(s);
    PlatAudioInitSample(s);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
    PlatAudioStartSample(s);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
    // Every start is logged with its settings.
    ASSERT_FALSE(PlatAudioLog().empty());
    const PlatAudioLogEntry& e = PlatAudioLog()[1];
    EXPECT_EQ(e.kind, PlatAudioLogEntry::Start);
    EXPECT_EQ(e.sample, s);
    EXPECT_EQ(e.volume, 127);
    EXPECT_EQ(e.pan, 0);
    EXPECT_EQ(e.length, 8u);
    // A closed driver takes its handles with it; a new one starts empty.
    PlatAudioCloseDriver(driver);
    EXPECT_EQ(PlatAudioAllocateSample(driver), nullptr);
    // A handle kept past the close is inert (the sanitizer run sees any touch of its freed memory).
    PlatAudioStartSample(s);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
    PlatAudioReleaseSample(s);
    ASSERT_EQ(PlatAudioOpenDriver(11025, 8, 1, &driver, nullptr, 0), PLAT_AUDIO_OK);
    EXPECT_EQ(PlatAudioDriverRate(driver), 11025);
    EXPECT_EQ(PlatAudioSampleRate(PlatAudioAllocateSample(driver)), 11025);
}

TEST_F(Mixer, AFixedSequenceMixesToTheSameOutputEveryTime) {
    auto run = [&] {
        PlatAudioNullClearCapture();
        const std::vector<int16_t> tone = Sine(4000, 22050, 300.0);
        const std::vector<int16_t> low = Sine(3000, 11025, 200.0, 8000.0);
        uint8_t eight[2000];
        for (int i = 0; i < 2000; i++) eight[i] = uint8_t(128 + ((i / 10) % 2 ? 40 : -40));
        PlatAudioSample* a = StartMono16(tone, 22050, 100, 30);
        PlatAudioSample* b = StartMono16(low, 11025, 127, 100, 2);
        PlatAudioNullMix(1500);
        PlatAudioSetSampleRate(a, 30000);
        Start(eight, sizeof eight, PLAT_SAMPLE_8_MONO, 16000, 90, 64, 3);
        PlatAudioNullMix(2500);
        PlatAudioSetSamplePan(b, 10);
        PlatAudioNullMix(12000);
        PlatAudioReleaseSample(a);
        PlatAudioReleaseSample(b);
        const auto& out = PlatAudioNullCaptured();
        return PlatAudioChecksum(out.data(), out.size());
    };
    uint32_t first = run();
    EXPECT_EQ(run(), first);
#ifdef VK_SOUND_SDL_CONVERTER
    // Pins the output of SDL 2.26's converters as the mixer uses them.
    EXPECT_EQ(first, 0x6f1a1817u);
#endif
    EXPECT_NE(first, PlatAudioChecksum(std::vector<int16_t>(32000, 0).data(), 32000));
}
