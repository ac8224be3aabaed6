// The library's driver layer: the only code that talks to the platform audio stand-in. It opens the output
// with fallbacks, owns the sample channels and the one stream channel, and carries the music paths.
#pragma once

#include <cstdint>

struct PlatAudioDriver;
struct PlatAudioSample;

// The digital driver (null when none); the movie player plays its sound through it.
extern PlatAudioDriver* gYudDigitalDriver;

constexpr int kYudMaxChannels = 16;
constexpr int kYudStreamTimerMs = 54;

int32_t YudDriverStartup();
int32_t YudDriverShutdown();
PlatAudioDriver* YudOpenWaveDriver(int32_t rate, int32_t bits, int32_t channels);

int32_t YudDriverPlaySample(int32_t sampleId, int32_t volume, int32_t pan);
int32_t YudDriverStopSample(int32_t playId);
int32_t YudDriverIsSamplePlaying(int32_t playId);
int32_t YudDriverSetSampleVolumePan(int32_t playId, int32_t volume, int32_t pan);
int32_t YudDriverSetSamplePitch(int32_t playId, int32_t percent);
// low + r mod max(high - low, 1), r from the library's own generator (never the game's dice).
int32_t YudRandomRate(int32_t high, int32_t low);
void YudSeedRandomRate(uint32_t seed);

int32_t YudDriverOpenStream(const char* fileName, int32_t volume, int32_t pan);
int32_t YudDriverStopStream();
int32_t YudDriverIsStreamOpen();
int32_t YudDriverIsStreamPlaying();
int32_t YudDriverSetStreamVolumePan(int32_t volume, int32_t pan);
int32_t YudDriverSetStreamVolume(int32_t volume);
void YudStreamTimerProc();
int32_t YudRefillStream();

int32_t YudDriverPlayMusic(int32_t number, int32_t volume, int32_t type);
int32_t YudDriverStopMusic(int32_t type);
int32_t YudDriverSetMusicVolume(int32_t volume, int32_t type);
int32_t YudDriverIsMusicPlaying(int32_t type);
int32_t YudDriverGetMusicVolume();
// Entry points that do nothing; the fade module calls the first when a fade starts.
int32_t YudDriverFadeStarting();
int32_t YudDriverIdle();

// What the layer holds, for the library's other modules and for tests.
int32_t YudDriverChannelCount();
PlatAudioSample* YudDriverChannelSample(int32_t index);
int32_t YudDriverChannelPlayId(int32_t index);
PlatAudioSample* YudDriverStreamSample();
// -1 none started or stopped while playing, 0 after a start, then the buffers loaded.
int32_t YudDriverRefillCount();
