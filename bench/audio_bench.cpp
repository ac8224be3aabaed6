// The mixer's cost: one second of output with the game's busiest case, four effects at other rates and the music.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Audio.h"
#include "platform/Platform.h"

namespace {
// Plays four looping mono effects and one looping stereo track through the null output and times
// how long the mixer takes for 22050 frames, one second at the driver's rate. Tone makes the
// signed 16-bit data and Looping turns each buffer into a started voice. The buffers belong to
// MixOneSecond and outlive the voices, which are released before the driver closes.
std::vector<int16_t> Tone(int frames, int channels, double hz, int rate) {
    std::vector<int16_t> v(size_t(frames) * size_t(channels));
    for (size_t i = 0; i < v.size(); i++)
        v[i] = int16_t(8000 * std::sin(2 * M_PI * hz * double(i / size_t(channels)) / rate));
    return v;
}

PlatAudioSample* Looping(PlatAudioDriver* driver, const std::vector<int16_t>& data, int type, int rate, int pan) {
    PlatAudioSample* s = PlatAudioAllocateSample(driver);
    PlatAudioInitSample(s);
    PlatAudioSetSampleType(s, type, PLAT_SAMPLE_SIGNED);
    PlatAudioSetSampleAddress(s, data.data(), uint32_t(data.size() * sizeof(int16_t)));
    PlatAudioSetSampleRate(s, rate);
    PlatAudioSetSampleVolume(s, 100);
    PlatAudioSetSamplePan(s, pan);
    PlatAudioSetSampleLoopCount(s, 0);
    PlatAudioStartSample(s);
    return s;
}

void MixOneSecond(benchmark::State& state) {
    PlatOptions o;
    o.video = "null:hold";
    o.sound = "null";
    if (!PlatStartup(o) || !PlatAudioStartup()) {
        state.SkipWithError("no null sound output");
        return;
    }
    PlatAudioNullFollowClock(false);
    PlatAudioDriver* driver = nullptr;
    char text[64];
    // Each iteration mixes as many frames as this rate plays in one second, so the two 22050s must
    // change together.
    PlatAudioOpenDriver(22050, 16, 2, &driver, text, sizeof text);
    // Effects at the rates the data set stores them in, and a stereo track as the music stream plays it.
    const int rates[4] = {8000, 11025, 16000, 22050};
    // When this outer vector grows, the inner vectors are moved and keep their heap buffers, so
    // addresses already given to voices stay valid.
    std::vector<std::vector<int16_t>> effects;
    std::vector<PlatAudioSample*> voices;
    for (int i = 0; i < 4; i++) {
        // Half a second of data, such as 4000 frames at 8000 Hz, so an effect has to loop to sound
        // through a whole mixed second.
        effects.push_back(Tone(rates[i] / 2, 1, 200.0 + 100 * i, rates[i]));
        voices.push_back(Looping(driver, effects.back(), 1, rates[i], 32 * i));
    }
    const std::vector<int16_t> music = Tone(22050, 2, 330.0, 22050);
    voices.push_back(Looping(driver, music, 3, 22050, 64));
    for (auto _ : state) PlatAudioNullMix(22050);
    state.SetItemsProcessed(int64_t(state.iterations()) * 22050);
    for (PlatAudioSample* s : voices) PlatAudioReleaseSample(s);
    PlatAudioCloseDriver(driver);
    PlatShutdown();
}
BENCHMARK(MixOneSecond)->Unit(benchmark::kMillisecond);
}  // namespace
