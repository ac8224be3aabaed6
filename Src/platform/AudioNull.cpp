// The null sound output: the same mixer, run on the UI thread into memory as the clock moves, with a capture of
// what it mixed.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/AudioMixer.h"
#include "platform/Clock.h"
#include "platform/Banned.h"

namespace {
bool gFollow = true;
bool gCapture = false;
std::vector<int16_t> gCaptured;
uint32_t gLast = 0;
uint64_t gRemainder = 0;  // rate x milliseconds not yet worth a whole frame

// The WAV file being written: 16-bit stereo at the driver's rate, its sizes filled in when it closes.
FILE* gWav = nullptr;
uint32_t gWavBytes = 0;

void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; i++) at[i] = uint8_t(v >> (8 * i));
}

void WavHeader(uint8_t* h, int rate, uint32_t dataBytes) {
    std::memcpy(h, "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0", 24);
    Put32(h + 4, 36 + dataBytes);
    Put32(h + 24, uint32_t(rate));
    Put32(h + 28, uint32_t(rate) * 4);
    std::memcpy(h + 32, "\x04\0\x10\0data", 8);
    Put32(h + 40, dataBytes);
}

void MixFrames(PlatAudioDriver* driver, int64_t frames) {
    constexpr int kChunk = 4096;
    static int16_t chunk[kChunk * 2];
    static uint8_t bytes[kChunk * 4];
    while (frames > 0) {
        int n = int(std::min<int64_t>(frames, kChunk));
        AudioMix(driver, chunk, n);
        if (gCapture) gCaptured.insert(gCaptured.end(), chunk, chunk + n * 2);
        // A WAV file stops growing short of 4 GB.
        if (gWav && gWavBytes <= 0xF0000000u) {
            for (int i = 0; i < n * 2; i++) {
                bytes[i * 2] = uint8_t(chunk[i] & 0xFF);
                bytes[i * 2 + 1] = uint8_t((chunk[i] >> 8) & 0xFF);
            }
            gWavBytes += uint32_t(std::fwrite(bytes, 1, size_t(n) * 4, gWav));
        }
        frames -= n;
    }
}

class NullAudio : public AudioBackend {
public:
    explicit NullAudio(std::string wav) : wav_(std::move(wav)) {}
    const char* Name() const override { return "null"; }
    bool Start() override { return true; }
    bool Open(PlatAudioDriver* driver, std::string& description) override {
        char text[96];
        std::snprintf(text, sizeof text, "Null mixer: %d Hz, %d-bit, %s", driver->rate, driver->bits,
                      driver->channels == 2 ? "stereo" : "mono");
        description = text;
        gLast = PlatTimeQuiet();
        gRemainder = 0;
        if (!wav_.empty()) {
            gWav = std::fopen(wav_.c_str(), "wb");
            uint8_t header[44];
            WavHeader(header, driver->rate, 0);
            if (!gWav || std::fwrite(header, 1, 44, gWav) != 44)
                std::fprintf(stderr, "vornak: cannot write the sound to %s: %s\n", wav_.c_str(), std::strerror(errno));
            gWavBytes = 0;
        }
        return true;
    }
    void Close(PlatAudioDriver* driver) override {
        if (!gWav) return;
        uint8_t header[44];
        WavHeader(header, driver->rate, gWavBytes);
        std::fseek(gWav, 0, SEEK_SET);
        std::fwrite(header, 1, 44, gWav);
        if (std::fclose(gWav) != 0)
            std::fprintf(stderr, "vornak: cannot write the sound to %s: %s\n", wav_.c_str(), std::strerror(errno));
        gWav = nullptr;
    }
    // Consumes at the nominal rate: as many frames as the clock moved on since the last pump point.
    void Pump(PlatAudioDriver* driver) override {
        if (!gFollow) return;
        uint32_t now = PlatTimeQuiet();
        uint64_t total = uint64_t(now - gLast) * uint64_t(driver->rate) + gRemainder;
        gLast = now;
        gRemainder = total % 1000;
        // A jump of the clock by hours would mix hours; past a minute every sound has long run out anyway.
        MixFrames(driver, std::min<int64_t>(int64_t(total / 1000), int64_t(driver->rate) * 60));
    }
    bool IsNull() const override { return true; }

private:
    std::string wav_;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudio(const std::string& wav) { return std::make_unique<NullAudio>(wav); }

void PlatAudioNullMix(int frames) {
    if (PlatAudioDriver* d = AudioNullDriver()) MixFrames(d, frames);
}

void PlatAudioNullFollowClock(bool on) {
    // Turned on again it starts from now, not from a backlog.
    if (on && !gFollow) {
        gLast = PlatTimeQuiet();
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
