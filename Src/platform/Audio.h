// The sound output: one digital driver with sample handles and a double-buffered stream. The mixer runs on the
// audio thread (SDL) or in memory on the clock (null); every call here comes from the UI thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PlatAudioDriver;
struct PlatAudioSample;

// Sample status.
enum : int { PLAT_SAMPLE_DONE = 2, PLAT_SAMPLE_PLAYING = 4 };
// Sample types; flag PLAT_SAMPLE_SIGNED marks signed 16-bit data (8-bit data is unsigned).
enum : int { PLAT_SAMPLE_8_MONO = 0, PLAT_SAMPLE_16_MONO = 1, PLAT_SAMPLE_8_STEREO = 2, PLAT_SAMPLE_16_STEREO = 3 };
enum : uint32_t { PLAT_SAMPLE_SIGNED = 1 };
// Results of opening the driver.
enum : int { PLAT_AUDIO_OK = 0, PLAT_AUDIO_REFUSED = 1, PLAT_AUDIO_BUSY = 2, PLAT_AUDIO_BAD_FORMAT = 3 };

// The backend picked at start ("sdl" or "null"); SDL audio starts here and falls back to null when it cannot.
bool PlatAudioStartup();
void PlatAudioShutdown();
const char* PlatAudioBackendName();

// Opens the output at the asked format (one driver at a time): PLAT_AUDIO_OK and the driver, with the device's
// description written into `description` (cut to its size), or an error and no driver.
int PlatAudioOpenDriver(int rate, int bits, int channels, PlatAudioDriver** out, char* description,
                        int descriptionSize);
void PlatAudioCloseDriver(PlatAudioDriver* driver);
int PlatAudioDriverRate(const PlatAudioDriver* driver);
int PlatAudioDriverBits(const PlatAudioDriver* driver);
int PlatAudioDriverChannels(const PlatAudioDriver* driver);

// Sample handles. A fresh or ended handle reads done. Init resets it: no data, type 16-bit mono signed, the
// driver's rate, volume 127, pan 64, loop count 1.
PlatAudioSample* PlatAudioAllocateSample(PlatAudioDriver* driver);
void PlatAudioReleaseSample(PlatAudioSample* sample);
void PlatAudioInitSample(PlatAudioSample* sample);
void PlatAudioSetSampleType(PlatAudioSample* sample, int type, uint32_t flags);
// The data is copied when the sample starts; the caller's memory may go at once after that.
void PlatAudioSetSampleAddress(PlatAudioSample* sample, const void* data, uint32_t length);
// Takes effect while playing.
void PlatAudioSetSampleRate(PlatAudioSample* sample, int hz);
// 0..127, linear; clamped.
void PlatAudioSetSampleVolume(PlatAudioSample* sample, int volume);
// 0 left .. 64 centre .. 127 right; clamped.
void PlatAudioSetSamplePan(PlatAudioSample* sample, int pan);
// 1 plays once, n plays n times, 0 loops until ended.
void PlatAudioSetSampleLoopCount(PlatAudioSample* sample, int count);
void PlatAudioStartSample(PlatAudioSample* sample);
void PlatAudioEndSample(PlatAudioSample* sample);
int PlatAudioSampleStatus(PlatAudioSample* sample);
int PlatAudioSampleRate(PlatAudioSample* sample);
int PlatAudioSampleVolume(PlatAudioSample* sample);
int PlatAudioSamplePan(PlatAudioSample* sample);
int PlatAudioSampleLoopCount(PlatAudioSample* sample);

// The stream's two buffers: the one to fill next (0 or 1, alternating, 0 first after init or end) or -1 while
// both are queued. Loading copies the bytes and queues them; loading into an idle handle starts it; length 0
// marks the end, and the handle reads done once the queued data has played.
int PlatAudioSampleBufferReady(PlatAudioSample* sample);
void PlatAudioLoadSampleBuffer(PlatAudioSample* sample, int index, const void* data, uint32_t length);

// The one refill timer, run on the UI thread at the first message-pump point once due (missed ticks are not
// repeated). Waits do not wake for it, so that a headless run keeps its pace with or without sound. Setting it
// again restarts it.
bool PlatAudioSetTimer(int periodMs, void (*proc)());
void PlatAudioKillTimer();
// Called by the window stand-in where it pumps, peeks and waits: runs the timer when due and lets the null
// mixer catch up with the clock.
void PlatAudioPump();

// What tests see and steer. The log and the refusals work on every backend; mixing by hand, following the clock
// and capture belong to the null backend.
struct PlatAudioLogEntry {
    enum Kind { Start, Load } kind;
    const PlatAudioSample* sample;
    int type;
    int rate;
    int volume;
    int pan;
    int loops;
    int buffer;       // Load: the buffer index
    uint32_t length;  // Start: the data length; Load: the bytes loaded
};
const std::vector<PlatAudioLogEntry>& PlatAudioLog();
void PlatAudioClearLog();
// Refuses opening at this format from now on; rate 0 refuses every rate of those bits and channels.
void PlatAudioRefuseFormat(int rate, int bits, int channels);
// Allows this many more handle allocations, then refuses them; -1 allows all again.
void PlatAudioRefuseAllocationsAfter(int count);
void PlatAudioClearRefusals();

// Null backend: mixes `frames` frames at the driver's rate now.
void PlatAudioNullMix(int frames);
// Whether pump points mix up to the clock (on by default).
void PlatAudioNullFollowClock(bool on);
// The mixed output as 16-bit stereo at the driver's rate, kept while capture is on.
void PlatAudioNullCapture(bool on);
const std::vector<int16_t>& PlatAudioNullCaptured();
void PlatAudioNullClearCapture();
// FNV-1a over the bytes of 16-bit values, for comparing mixed output.
uint32_t PlatAudioChecksum(const int16_t* values, size_t count);
