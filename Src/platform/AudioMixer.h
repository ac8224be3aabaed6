// Inside the sound output: the open driver, the mixer both backends share, and what a backend must do.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct PlatAudioDriver {
    int rate = 0;
    int bits = 0;
    int channels = 0;
    uint32_t device = 0;  // the backend's own device id
    std::vector<PlatAudioSample*> samples;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Starts the sound system; false when there is none to start.
    virtual bool Start() = 0;
    virtual void Stop() {}
    // Opens the device at the driver's format, writing its description; false when no device opens.
    virtual bool Open(PlatAudioDriver* driver, std::string& description) = 0;
    // Stops the device; after it returns the mixer is no longer called for the driver.
    virtual void Close(PlatAudioDriver* driver) = 0;
    // At pump points on the UI thread.
    virtual void Pump(PlatAudioDriver*) {}
    virtual bool IsNull() const { return false; }
};

// The null output, also writing what it mixes to a WAV file when `wav` names one.
std::unique_ptr<AudioBackend> MakeNullAudio(const std::string& wav);
// nullptr in a build without SDL.
std::unique_ptr<AudioBackend> MakeSdlAudio();

// The backend the next start-up uses: "sdl" or "null" (the default until the platform starts), and for null the
// WAV file it writes ("" none).
void PlatAudioChooseBackend(const std::string& name, const std::string& wav);
// The open driver of the null backend, or nullptr.
PlatAudioDriver* AudioNullDriver();

// Mixes `frames` frames of 16-bit stereo at the driver's rate into `out`; takes the mix lock itself.
void AudioMix(PlatAudioDriver* driver, int16_t* out, int frames);
// Writes 16-bit stereo frames in the driver's own format (8-bit unsigned or 16-bit, mono or stereo).
void AudioToDeviceFormat(const PlatAudioDriver* driver, const int16_t* stereo, int frames, uint8_t* out);
