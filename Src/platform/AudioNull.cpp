// The null sound output: the same mixer, run on the UI thread into memory as the clock moves, with a capture of
// what it mixed.
#include <algorithm>
#include <cstdio>

#include "platform/AudioMixer.h"
#include "platform/Clock.h"
#include "platform/Banned.h"

namespace {
bool gFollow = true;
bool gCapture = false;
std::vector<int16_t> gCaptured;
uint32_t gLast = 0;
uint64_t gRemainder = 0;  // rate x milliseconds not yet worth a whole frame

void MixFrames(PlatAudioDriver* driver, int64_t frames) {
    constexpr int kChunk = 4096;
    static int16_t chunk[kChunk * 2];
    while (frames > 0) {
        int n = int(std::min<int64_t>(frames, kChunk));
        AudioMix(driver, chunk, n);
        if (gCapture) gCaptured.insert(gCaptured.end(), chunk, chunk + n * 2);
        frames -= n;
    }
}

class NullAudio : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    bool Start() override { return true; }
    bool Open(PlatAudioDriver* driver, std::string& description) override {
        char text[96];
        std::snprintf(text, sizeof text, "Null mixer: %d Hz, %d-bit, %s", driver->rate, driver->bits,
                      driver->channels == 2 ? "stereo" : "mono");
        description = text;
        gLast = PlatTime();
        gRemainder = 0;
        return true;
    }
    void Close(PlatAudioDriver*) override {}
    // Consumes at the nominal rate: as many frames as the clock moved on since the last pump point.
    void Pump(PlatAudioDriver* driver) override {
        if (!gFollow) return;
        uint32_t now = PlatTime();
        uint64_t total = uint64_t(now - gLast) * uint64_t(driver->rate) + gRemainder;
        gLast = now;
        gRemainder = total % 1000;
        // A jump of the clock by hours would mix hours; past a minute every sound has long run out anyway.
        MixFrames(driver, std::min<int64_t>(int64_t(total / 1000), int64_t(driver->rate) * 60));
    }
    bool IsNull() const override { return true; }
};
}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudio() { return std::make_unique<NullAudio>(); }

void PlatAudioNullMix(int frames) {
    if (PlatAudioDriver* d = AudioNullDriver()) MixFrames(d, frames);
}

void PlatAudioNullFollowClock(bool on) {
    // Turned on again it starts from now, not from a backlog.
    if (on && !gFollow) {
        gLast = PlatTime();
        gRemainder = 0;
    }
    gFollow = on;
}

void PlatAudioNullCapture(bool on) { gCapture = on; }
const std::vector<int16_t>& PlatAudioNullCaptured() { return gCaptured; }
void PlatAudioNullClearCapture() { gCaptured.clear(); }

#ifndef VK_HAVE_SDL
std::unique_ptr<AudioBackend> MakeSdlAudio() { return nullptr; }
#endif
