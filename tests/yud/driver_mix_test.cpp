// What the null output mixes for a fixed sequence of effects, a looping sample and a stream with its refills,
// against the mix worked out from the output's rule: each voice's value x volume / 127, the far side of a pan
// scaled down (left by (127 - pan) / 63 above the centre, right by pan / 64 below it), voices summed.
#include <cmath>

#include "ApiFixture.h"

using yudtest::Library;
using yudtest::SampleFields;

namespace {
struct Mix : Library {
    std::vector<double> left, right;

    void SetUp() override {
        Library::SetUp();
        PlatAudioNullFollowClock(false);
        PlatAudioNullCapture(true);
        PlatAudioNullClearCapture();
    }
    void TearDown() override {
        PlatAudioNullCapture(false);
        PlatAudioNullFollowClock(true);
        Library::TearDown();
    }
    void Add(size_t from, const std::vector<double>& l, const std::vector<double>& r) {
        if (left.size() < from + l.size()) left.resize(from + l.size()), right.resize(from + l.size());
        for (size_t i = 0; i < l.size(); i++) left[from + i] += l[i], right[from + i] += r[i];
    }
    // A voice of constant value at a volume and pan, for `frames` frames from `from`.
    void AddVoice(size_t from, size_t frames, double l, double r, int volume, int pan) {
        double gl = volume / 127.0, gr = gl;
        if (pan > 64) gl *= (127 - pan) / 63.0;
        if (pan < 64) gr *= pan / 64.0;
        Add(from, std::vector<double>(frames, l * gl), std::vector<double>(frames, r * gr));
    }
    std::vector<int16_t> Expected(size_t frames) const {
        std::vector<int16_t> out;
        for (size_t i = 0; i < frames; i++)
            for (double v : {i < left.size() ? left[i] : 0.0, i < right.size() ? right[i] : 0.0})
                out.push_back(int16_t(std::lrint(v)));
        return out;
    }
    static void Tick() {
        PlatClockAdvance(kYudStreamTimerMs);
        PlatAudioPump();
    }
};

SampleFields Constant(int16_t level, size_t frames, int32_t loops = 1, int32_t offset = 0) {
    SampleFields s;
    s.pcm.assign(frames, level);
    s.loops = loops;
    s.volumeOffset = offset;
    return s;
}
}  // namespace

TEST_F(Mix, EffectsALoopingSampleAndAStreamMixAsTheirVolumesAndPansSay) {
    YudSetStreamBufferSize(4000);  // 1000 frames of 16-bit stereo
    Start();
    yudtest::WriteSample(dir, 1, Constant(8000, 2205));
    yudtest::WriteSample(dir, 1001, Constant(-4000, 4410));
    // 300 frames up, 300 down, three times; its offset of 27 brings the channel to the full 127.
    SampleFields loop = Constant(3000, 600, 3, 27);
    for (size_t i = 300; i < 600; i++) loop.pcm[i] = -3000;
    yudtest::WriteSample(dir, 2001, loop);
    yudtest::WriteBank(dir, 1, {1, 1001, 2001});
    ASSERT_EQ(YudLoadBank(1), 1);
    // 2500 frames of 16-bit stereo, left 1000, right -2000.
    std::string stream;
    for (int i = 0; i < 2500; i++) {
        const int16_t lr[2] = {1000, -2000};
        stream.append(reinterpret_cast<const char*>(lr), 4);
    }
    Put(dir / "march.mus", stream);

    ASSERT_NE(YudPlaySample(1, 100, 64), 0);
    ASSERT_NE(YudPlaySample(1001, 50, 0), 0);
    ASSERT_NE(YudPlaySample(2001, 100, 127), 0);
    ASSERT_EQ(YudPlayStream("march.mus", 60, 64), 1);
    Tick();
    Tick();
    PlatAudioNullMix(1000);
    Tick();
    PlatAudioNullMix(1000);
    Tick();
    PlatAudioNullMix(1000);
    PlatAudioNullMix(2000);
    EXPECT_EQ(Loads(), (std::vector<uint32_t>{4000, 4000, 2000, 0}));
    EXPECT_EQ(YudDriverRefillCount(), 4);

    AddVoice(0, 2205, 8000, 8000, 100, 64);
    AddVoice(0, 4410, -4000, -4000, 50, 0);
    for (size_t start = 0; start < 1800; start += 600) {
        AddVoice(start, 300, 3000, 3000, 127, 127);
        AddVoice(start + 300, 300, -3000, -3000, 127, 127);
    }
    AddVoice(0, 2500, 1000, -2000, 60, 64);
    const std::vector<int16_t> expected = Expected(5000);
    const std::vector<int16_t>& mixed = PlatAudioNullCaptured();
    ASSERT_EQ(mixed.size(), expected.size());
    size_t first = 0;
    while (first < mixed.size() && mixed[first] == expected[first]) first++;
    EXPECT_EQ(first, mixed.size()) << "first difference at frame " << first / 2 << (first % 2 ? " right" : " left")
                                   << ": " << (first < mixed.size() ? mixed[first] : 0) << " against "
                                   << (first < mixed.size() ? expected[first] : 0);
    EXPECT_EQ(PlatAudioChecksum(mixed.data(), mixed.size()), PlatAudioChecksum(expected.data(), expected.size()));
    // Everything has played out.
    for (int i = 0; i < 4; i++) EXPECT_EQ(PlatAudioSampleStatus(YudDriverChannelSample(i)), PLAT_SAMPLE_DONE);
    EXPECT_EQ(YudIsStreamPlaying(), 0);
}
