// The SDL sound output: a device opened at the asked format, filled by the shared mixer in SDL's audio callback.
#include <SDL.h>

#include <cstdio>

#include "platform/AudioMixer.h"
#include "platform/Banned.h"

namespace {
// Start, Open, Close and Stop run in that order: Open refuses until Start has succeeded, and from
// the end of Open until Close returns SDL calls Fill on its own thread. The driver is handed to
// SDL as a bare pointer, so it must stay alive and keep its format for that whole time.
class SdlAudio : public AudioBackend {
public:
    ~SdlAudio() override { Stop(); }
    const char* Name() const override { return "sdl"; }

    bool Start() override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "vornak: the sound system does not start: %s\n", SDL_GetError());
            return false;
        }
        started_ = true;
        return true;
    }

    void Stop() override {
        // SDL counts subsystem starts, so the flag pairs one quit with one successful start; a
        // second Stop, such as the destructor's, does nothing.
        if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        started_ = false;
    }

    bool Open(PlatAudioDriver* driver, std::string& description) override {
        if (!started_) return false;
        SDL_AudioSpec want{}, have{};
        want.freq = driver->rate;
        want.format = driver->bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
        want.channels = Uint8(driver->channels);
        // Counted in frames, not bytes: at 22050 Hz one callback covers about 46 ms.
        want.samples = 1024;
        want.callback = Fill;
        want.userdata = driver;
        // No changes allowed: SDL converts to whatever the hardware takes.
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) {
            std::fprintf(stderr, "vornak: the sound device does not open: %s\n", SDL_GetError());
            return false;
        }
        driver->device = id;
        const char* name = SDL_GetCurrentAudioDriver();
        char text[128];
        std::snprintf(text, sizeof text, "SDL audio (%s): %d Hz, %d-bit, %s", name ? name : "unknown", driver->rate,
                      driver->bits, driver->channels == 2 ? "stereo" : "mono");
        description = text;
        // SDL opens devices paused, so Fill is not called before this line, when the driver's
        // fields are already set.
        SDL_PauseAudioDevice(id, 0);
        return true;
    }

    void Close(PlatAudioDriver* driver) override {
        // Returns once the callback has stopped for good.
        if (driver->device) SDL_CloseAudioDevice(driver->device);
        // SDL never gives out 0 as a device id, so it marks "not open" and makes a repeated Close
        // harmless.
        driver->device = 0;
    }

private:
    // SDL asks for bytes while the mixer counts frames: in 16-bit stereo a frame is 4 bytes, so
    // 4096 bytes are 1024 frames, one pass of the loop. Longer requests go in pieces that fit the
    // stack buffer, with the mix lock taken anew for each.
    static void SDLCALL Fill(void* user, Uint8* stream, int length) {
        auto* driver = static_cast<PlatAudioDriver*>(user);
        constexpr int kChunk = 1024;
        int16_t mixed[kChunk * 2];
        int frameBytes = driver->bits / 8 * driver->channels;
        int frames = length / frameBytes;
        while (frames > 0) {
            int n = frames < kChunk ? frames : kChunk;
            AudioMix(driver, mixed, n);
            AudioToDeviceFormat(driver, mixed, n, stream);
            stream += n * frameBytes;
            frames -= n;
        }
    }

    bool started_ = false;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeSdlAudio() { return std::make_unique<SdlAudio>(); }
