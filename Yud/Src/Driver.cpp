// The driver layer over the platform's sound output: the output with its fallbacks, the sample channels, the
// stream fed through two buffers from a 54 ms timer, and the music paths this platform can carry.
#include "yud/Driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Audio.h"
#include "platform/Files.h"
#include "yud/Api.h"
#include "yud/Bank.h"
#include "yud/Cd.h"
#include "yud/File.h"
#include "yud/Memory.h"

// Stays null when no output format could be opened. ReleaseDigital closes the driver and nulls
// this pointer, so a copy kept past shut-down would be stale.
PlatAudioDriver* gYudDigitalDriver = nullptr;

namespace {

// The sample handle is allocated once at start-up and reused by one sound after another; the other
// two fields belong to the latest sound.
struct Channel {
    PlatAudioSample* sample = nullptr;
    // Stays set after the sound has ended, until the channel is taken again, so a matching id
    // alone does not prove that anything is playing.
    int32_t playId = 0;
    // Pitch changes are worked out from this rate and not from the current one, so repeated
    // changes do not add up.
    int32_t startRate = 0;
};

struct DriverState {
    Channel channels[kYudMaxChannels];
    // Only the entries below this count hold an allocated sample; every loop over the channels
    // stops here.
    int32_t channelCount = 0;
    PlatAudioSample* streamSample = nullptr;
    // The platform says which of the two wants data next, and YudRefillStream fills that one.
    uint8_t* streamBuffers[2] = {nullptr, nullptr};
    uint32_t streamBufferSize = 0;
    PlatFile* streamFile = nullptr;
    int32_t refills = -1;
    bool endQueued = false;  // the empty buffer that marks the end went out
    // Index of the channel the last volume or pan call found, -1 for none. The pitch calls keep
    // their own, so the two do not displace each other.
    int32_t volumeCache = -1;
    int32_t pitchCache = -1;
    int32_t cdDevice = 0;
    bool timer = false;
    char description[128] = "";
};

DriverState gDriver;

// The library's own generator for random playback rates; the game's dice never hear of sound.
uint32_t gRateState = 0x2545F491u;

// The state must never be 0: shifts and xors of 0 give 0 again, and each later number would be 0
// too.
uint32_t NextRandom() {
    // xorshift32: small, fixed and the same on every machine.
    uint32_t x = gRateState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    gRateState = x;
    return x;
}

// Whatever does not test as mono is treated as stereo.
int SampleType(bool mono, bool eightBit) {
    if (mono) return eightBit ? PLAT_SAMPLE_8_MONO : PLAT_SAMPLE_16_MONO;
    return eightBit ? PLAT_SAMPLE_8_STEREO : PLAT_SAMPLE_16_STEREO;
}

// 8-bit samples go out as unsigned and 16-bit ones as signed.
uint32_t SampleFlags(bool eightBit) { return eightBit ? 0u : uint32_t(PLAT_SAMPLE_SIGNED); }

// Any bit depth other than 8 is taken as 16, and any channel count other than 2 as mono.
int32_t FormatFlags(int32_t bits, int32_t channels) {
    if (bits == 8) return channels == 2 ? 9 : 5;
    return channels == 2 ? 10 : 6;
}

// Any status other than done counts as busy, not just playing.
bool IsDone(const Channel& c) { return PlatAudioSampleStatus(c.sample) == PLAT_SAMPLE_DONE; }

// The channel holding the play id, trying the cached one first.
Channel* FindChannel(int32_t playId, int32_t& cache) {
    // The cached index is only a hint. The id is compared again because the channel may have been
    // given to another sound since.
    if (cache >= 0 && cache < gDriver.channelCount && gDriver.channels[cache].playId == playId)
        return &gDriver.channels[cache];
    for (int32_t i = 0; i < gDriver.channelCount; i++)
        if (gDriver.channels[i].playId == playId) {
            cache = i;
            return &gDriver.channels[i];
        }
    return nullptr;
}

// The master volume is taken off as a shortfall from 100, not multiplied: volume 80 under master
// 70 gives 50, and volume 20 under master 70 would give -10 and becomes 0.
int32_t ScaledVolume(int32_t volume, int32_t master) {
    const int32_t v = (volume < 100 ? volume : 100) + master - 100;
    return v < 0 ? 0 : v;
}

// Leaves the stream sample and the refill count alone; callers end the sample and set the count
// themselves where needed.
void CloseStreamFile() {
    if (gDriver.streamFile) PlatClose(gDriver.streamFile);
    gDriver.streamFile = nullptr;
    gDriver.endQueued = false;
}

// Gives back everything digital sound holds; used at shut-down and when start-up loses digital half way.
void ReleaseDigital() {
    // Samples are ended and released before the driver they were allocated from is closed further
    // down.
    for (int32_t i = 0; i < gDriver.channelCount; i++) {
        PlatAudioEndSample(gDriver.channels[i].sample);
        PlatAudioReleaseSample(gDriver.channels[i].sample);
        gDriver.channels[i] = Channel{};
    }
    gDriver.channelCount = 0;
    if (gDriver.streamSample) {
        if (PlatAudioSampleStatus(gDriver.streamSample) == PLAT_SAMPLE_PLAYING)
            PlatAudioEndSample(gDriver.streamSample);
        PlatAudioReleaseSample(gDriver.streamSample);
        gDriver.streamSample = nullptr;
    }
    CloseStreamFile();
    gDriver.refills = -1;
    // Comes after the stream sample is released, as that sample may have been playing from these
    // buffers. The unlock needs the same size as the lock, so streamBufferSize must not change in
    // between.
    for (uint8_t*& buffer : gDriver.streamBuffers) {
        if (!buffer) continue;
        YudUnlockMemory(buffer, gDriver.streamBufferSize);
        YudFree(buffer);
        buffer = nullptr;
    }
    if (gYudDigitalDriver) PlatAudioCloseDriver(gYudDigitalDriver);
    gYudDigitalDriver = nullptr;
    gDriver.volumeCache = gDriver.pitchCache = -1;
}

// Lets start-up go on without digital sound: the later digital stages test the same subsystem flag
// and skip themselves.
void DropDigital() {
    ReleaseDigital();
    if (YudIsSubsystemOn(kYudDigital)) YudDropSubsystem(kYudDigital);
}

}  // namespace

// Works in stages, and each digital stage tests the flag again because an earlier one may have
// dropped the subsystem. The result is 1 only when the subsystems left at the end are exactly
// those requested; 0 means something was dropped, while the rest may still work.
int32_t YudDriverStartup() {
    const int32_t requested = YudGetSubsystems();
    PlatAudioStartup();

    if (YudIsSubsystemOn(kYudDigital)) {
        struct Format {
            int32_t rate, bits, channels;
        };
        const Format asked = {YudGetOutputRate(), YudTestOutputFormat(kYudFormat8Bit) ? 8 : 16,
                              YudTestOutputFormat(kYudFormatStereo) ? 2 : 1};
        // The requested format comes first, then 8-bit ones of falling demand. If 16-bit stereo at
        // 44100 is refused, 22050 stereo is tried next, then 11025 stereo, then 22050 mono.
        const Format tries[] = {asked, {22050, 8, 2}, {11025, 8, 2}, {22050, 8, 1}};
        for (const Format& f : tries) {
            gYudDigitalDriver = YudOpenWaveDriver(f.rate, f.bits, f.channels);
            if (!gYudDigitalDriver) continue;
            // The settings take over the format that really opened, since the stream sample is set
            // up from them below.
            YudSetOutputRate(f.rate);
            YudSetOutputFormat(FormatFlags(f.bits, f.channels));
            break;
        }
        if (!gYudDigitalDriver) YudDropSubsystem(kYudDigital);
    }

    if (YudIsSubsystemOn(kYudDigital)) {
        int32_t wanted = YudClamp(YudGetSampleChannels(), 0, kYudMaxChannels);
        for (int32_t i = 0; i < wanted; i++) {
            PlatAudioSample* sample = PlatAudioAllocateSample(gYudDigitalDriver);
            if (!sample) break;
            gDriver.channels[i] = Channel{sample, 0, 0};
            // Raised with each allocation, so that DropDigital releases the samples already
            // obtained when a later one fails.
            gDriver.channelCount = i + 1;
        }
        // All or nothing: with 16 channels wanted and 10 allocated, digital sound is dropped as a
        // whole.
        if (gDriver.channelCount < wanted) DropDigital();
    }

    // Can be set before the stream buffers exist, because YudStreamTimerProc does nothing until a
    // stream file is open.
    gDriver.timer = PlatAudioSetTimer(kYudStreamTimerMs, YudStreamTimerProc);

    if (YudIsSubsystemOn(kYudDigital)) {
        const int32_t size = YudGetStreamBufferSize();
        // A size of 0 or less leaves both buffers null, which drops digital sound just below.
        gDriver.streamBufferSize = size > 0 ? uint32_t(size) : 0;
        for (uint8_t*& buffer : gDriver.streamBuffers) {
            buffer = gDriver.streamBufferSize ? static_cast<uint8_t*>(YudAlloc(gDriver.streamBufferSize)) : nullptr;
            if (buffer) YudLockMemory(buffer, gDriver.streamBufferSize);
        }
        if (!gDriver.streamBuffers[0] || !gDriver.streamBuffers[1]) DropDigital();
    }

    if (YudIsSubsystemOn(kYudDigital)) {
        gDriver.streamSample = PlatAudioAllocateSample(gYudDigitalDriver);
        if (!gDriver.streamSample) {
            DropDigital();
        } else {
            // The sample starts out in the output format; YudDriverOpenStream sets the stream's
            // own type and rate each time a file is opened.
            PlatAudioInitSample(gDriver.streamSample);
            const bool eightBit = YudTestOutputFormat(kYudFormat8Bit);
            PlatAudioSetSampleType(gDriver.streamSample, SampleType(YudTestOutputFormat(kYudFormatMono), eightBit),
                                   SampleFlags(eightBit));
            PlatAudioSetSampleRate(gDriver.streamSample, YudGetOutputRate());
        }
    }

    // This platform has no sequencer: music sequences are never available.
    if (YudIsSubsystemOn(kYudXmidi)) YudDropSubsystem(kYudXmidi);

    if (YudIsSubsystemOn(kYudCdAudio)) {
        gDriver.cdDevice = YudOpenCD();
        // Device 0 means the open was refused.
        if (!gDriver.cdDevice) YudDropSubsystem(kYudCdAudio);
    }
    return YudGetSubsystems() == requested ? 1 : 0;
}

// Gives null when the platform refuses the format, and the description then keeps its former text.
// The caller takes over the driver and has to close it.
PlatAudioDriver* YudOpenWaveDriver(int32_t rate, int32_t bits, int32_t channels) {
    PlatAudioDriver* driver = nullptr;
    char text[96] = "";
    if (PlatAudioOpenDriver(rate, bits, channels, &driver, text, int(sizeof text)) != PLAT_AUDIO_OK) return nullptr;
    std::snprintf(gDriver.description, sizeof gDriver.description, "Device: %s", text);
    return driver;
}

// Also fits a start-up that dropped subsystems, since each part is given back only if it is held.
// The platform audio is shut down last because the calls before it still use it.
int32_t YudDriverShutdown() {
    if (YudIsSubsystemOn(kYudCdAudio) && gDriver.cdDevice) YudCloseCD(gDriver.cdDevice);
    gDriver.cdDevice = 0;
    ReleaseDigital();
    if (gDriver.timer) PlatAudioKillTimer();
    gDriver.timer = false;
    PlatAudioShutdown();
    return 1;
}

// ---- samples ----

int32_t YudDriverPlaySample(int32_t sampleId, int32_t volume, int32_t pan) {
    // Taken first, so that a start that fails still uses one up.
    const int32_t playId = YudNextPlayId();
    const YudBankRecord* record = YudFindBankRecord(sampleId);
    if (!record) return 0;
    const uint8_t* data = YudBankRecordData(record);
    const int32_t length = YudBankRecordDataLength(record);
    // Here, as at each failure in this function, 0 is returned, so 0 can't serve as a valid play
    // id.
    if (!data || length <= 0) return 0;

    const YudSampleHeader& header = record->header;
    // A header rate of -1 asks for a random rate between the record's two limits, drawn anew for
    // each play.
    const int32_t rate = header.rate == -1 ? YudRandomRate(header.rateHigh, header.rateLow) : header.rate;
    if (volume == -1) volume = 100;
    // Shortfalls from 100 add up: master 90, offset -10 and volume 80 give 90 - 10 + 80 - 100 =
    // 60.
    int32_t channelVolume = YudGetSampleMasterVolume() + header.volumeOffset + (volume < 100 ? volume : 100) - 100;
    if (channelVolume < 0) channelVolume = 0;

    Channel* channel = nullptr;
    // Takes the first channel that is done and clears its old id, so the finished sound can't be
    // found there any more. Busy channels are never taken over: when all of them play, the new
    // sound is refused.
    for (int32_t i = 0; i < gDriver.channelCount && !channel; i++) {
        if (!IsDone(gDriver.channels[i])) continue;
        gDriver.channels[i].playId = 0;
        channel = &gDriver.channels[i];
    }
    if (!channel) return 0;

    const bool eightBit = YudTestBankSampleFormat(kYudFormat8Bit);
    PlatAudioSample* s = channel->sample;
    // The channel may last have carried a sound of another format, rate or loop count, so each
    // setting is written afresh before the start.
    PlatAudioInitSample(s);
    PlatAudioSetSampleType(s, SampleType(YudTestBankSampleFormat(kYudFormatMono), eightBit), SampleFlags(eightBit));
    PlatAudioSetSampleAddress(s, data, uint32_t(length));
    PlatAudioSetSampleRate(s, rate);
    PlatAudioSetSampleVolume(s, channelVolume);
    PlatAudioSetSamplePan(s, pan == -1 ? 64 : pan);
    PlatAudioSetSampleLoopCount(s, header.loopCount);
    channel->playId = playId;
    channel->startRate = rate;
    PlatAudioStartSample(s);
    return playId;
}

// The upper limit itself is never drawn: high 110 and low 100 give 100 to 109. When high is not
// above low the result is low. The 64-bit span keeps the subtraction from overflowing.
int32_t YudRandomRate(int32_t high, int32_t low) {
    const int64_t span = int64_t(high) - int64_t(low);
    const uint32_t r = NextRandom() & 0x7fffffffu;
    return int32_t(int64_t(low) + int64_t(r % uint64_t(span > 1 ? span : 1)));
}

// Seed 0 is replaced by the default because the generator could never leave a zero state.
void YudSeedRandomRate(uint32_t seed) { gRateState = seed ? seed : 0x2545F491u; }

// A value of -1 leaves that setting as it is. Gives 0 when no channel has the id or its sound is
// done.
int32_t YudDriverSetSampleVolumePan(int32_t playId, int32_t volume, int32_t pan) {
    Channel* channel = FindChannel(playId, gDriver.volumeCache);
    if (!channel) return 0;
    if (volume != -1) volume = ScaledVolume(volume, YudGetSampleMasterVolume());
    if (IsDone(*channel)) return 0;
    if (pan != -1) PlatAudioSetSamplePan(channel->sample, pan);
    if (volume != -1) PlatAudioSetSampleVolume(channel->sample, volume);
    return 1;
}

int32_t YudDriverSetSamplePitch(int32_t playId, int32_t percent) {
    Channel* channel = FindChannel(playId, gDriver.pitchCache);
    if (!channel || IsDone(*channel)) return 0;
    // The division comes first and drops the remainder: a start rate of 22050 gives 220 per
    // percent, so -50 yields 22050 - 11000 = 11050. A percent of 0 brings the start rate back.
    const int32_t step = (percent < 0 ? -percent : percent) * (channel->startRate / 100);
    int32_t rate = percent < 0 ? channel->startRate - step : channel->startRate + step;
    // Lowered by 100 % or more the rate would reach zero or below: the slowest rate is kept instead.
    if (rate < 1) rate = 1;
    PlatAudioSetSampleRate(channel->sample, rate);
    return 1;
}

int32_t YudDriverStopSample(int32_t playId) {
    if (playId == kYudPlayIdAll) {
        for (int32_t i = 0; i < gDriver.channelCount; i++)
            if (PlatAudioSampleStatus(gDriver.channels[i].sample) == PLAT_SAMPLE_PLAYING)
                PlatAudioEndSample(gDriver.channels[i].sample);
        // A second pass checks the outcome, so 1 means that no channel reports playing any more,
        // even if none was playing before.
        for (int32_t i = 0; i < gDriver.channelCount; i++)
            if (PlatAudioSampleStatus(gDriver.channels[i].sample) == PLAT_SAMPLE_PLAYING) return 0;
        return 1;
    }
    for (int32_t i = 0; i < gDriver.channelCount; i++) {
        Channel& c = gDriver.channels[i];
        if (c.playId != playId) continue;
        // The id outlives its sound, so stopping one that has already finished gives 0.
        if (IsDone(c)) return 0;
        PlatAudioEndSample(c.sample);
        return 1;
    }
    return 0;
}

int32_t YudDriverIsSamplePlaying(int32_t playId) {
    // This special id asks about channel 0, whatever sound it carries.
    if (playId == kYudPlayIdFirstChannel) {
        if (gDriver.channelCount < 1) return 0;
        return PlatAudioSampleStatus(gDriver.channels[0].sample) == PLAT_SAMPLE_PLAYING ? 1 : 0;
    }
    for (int32_t i = 0; i < gDriver.channelCount; i++)
        if (gDriver.channels[i].playId == playId && !IsDone(gDriver.channels[i])) return 1;
    return 0;
}

// ---- the stream ----

int32_t YudDriverOpenStream(const char* fileName, int32_t volume, int32_t pan) {
    PlatAudioSample* s = gDriver.streamSample;
    if (!s) return 0;
    // There is one stream only: opening another ends the current one first, even if the new file
    // then can't be opened.
    if (gDriver.streamFile) {
        if (PlatAudioSampleStatus(s) == PLAT_SAMPLE_PLAYING) PlatAudioEndSample(s);
        CloseStreamFile();
    }
    PlatAudioInitSample(s);
    const bool eightBit = YudTestStreamFormat(kYudFormat8Bit);
    PlatAudioSetSampleType(s, SampleType(YudTestStreamFormat(kYudFormatMono), eightBit), SampleFlags(eightBit));
    PlatAudioSetSampleRate(s, YudGetStreamRate());

    const char* path = fileName ? YudMakeNamedPath(YudGetTalkDir(), fileName) : nullptr;
    gDriver.streamFile = path ? PlatOpen(path, PlatOpenMode::Read) : nullptr;
    if (!gDriver.streamFile) {
        // A null name, a path that could not be made and a file that would not open all end here,
        // with no stream left open.
        gDriver.refills = -1;
        return 0;
    }
    if (volume == -1) {
        const int32_t master = YudGetStreamMasterVolume();
        volume = master < 100 ? master : 100;
    }
    PlatAudioSetSampleVolume(s, volume);
    PlatAudioSetSamplePan(s, pan == -1 ? 64 : pan);
    // No data is loaded here. The timer sees the open file and brings the first buffers.
    gDriver.refills = 0;
    gDriver.endQueued = false;
    return 1;
}

void YudStreamTimerProc() {
    if (gDriver.streamFile) YudRefillStream();
}

// Loads at most one buffer per call and gives 1 when it did, the empty end buffer included.
int32_t YudRefillStream() {
    PlatAudioSample* s = gDriver.streamSample;
    // Once the empty buffer marking the end is queued there is nothing more to give.
    if (!s || !gDriver.streamFile || gDriver.endQueued) return 0;
    const int index = PlatAudioSampleBufferReady(s);
    // Neither buffer is free yet; the next timer tick asks again.
    if (index < 0) return 0;
    uint8_t* buffer = gDriver.streamBuffers[index];
    const int64_t read = PlatRead(gDriver.streamFile, buffer, gDriver.streamBufferSize);
    // A read error counts as the end of the file.
    const uint32_t length = read > 0 ? uint32_t(read) : 0;
    PlatAudioLoadSampleBuffer(s, index, buffer, length);
    // With 4096-byte buffers and full reads, a 10000-byte file loads 4096, 4096, 1808 and then 0
    // bytes. The fourth load sets this flag and leaves the refill count at 4.
    if (length == 0) gDriver.endQueued = true;
    gDriver.refills++;
    return 1;
}

int32_t YudDriverIsStreamPlaying() {
    if (!gDriver.streamFile) return 0;
    // Until both buffers have been loaded the sample may not report playing yet, so a freshly
    // opened stream counts as playing.
    if (gDriver.refills < 2) return 1;
    return PlatAudioSampleStatus(gDriver.streamSample) == PLAT_SAMPLE_PLAYING ? 1 : 0;
}

// Closes the file in either case. The result only tells whether the sample was still playing, so 0
// can also mean that a finished stream was closed.
int32_t YudDriverStopStream() {
    if (!gDriver.streamFile) return 0;
    if (PlatAudioSampleStatus(gDriver.streamSample) == PLAT_SAMPLE_PLAYING) {
        PlatAudioEndSample(gDriver.streamSample);
        CloseStreamFile();
        gDriver.refills = -1;
        return 1;
    }
    CloseStreamFile();
    return 0;
}

// Stays 1 after the sound has run out, because the refill does not close the file at its end.
int32_t YudDriverIsStreamOpen() { return gDriver.streamFile ? 1 : 0; }

int32_t YudDriverSetStreamVolumePan(int32_t volume, int32_t pan) {
    if (!gDriver.streamSample) return 0;
    if (volume != -1) PlatAudioSetSampleVolume(gDriver.streamSample, ScaledVolume(volume, YudGetStreamMasterVolume()));
    if (pan != -1) PlatAudioSetSamplePan(gDriver.streamSample, pan);
    return 1;
}

// Sets the volume as given, without the master volume that YudDriverSetStreamVolumePan applies,
// and returns it even when there is no stream sample.
int32_t YudDriverSetStreamVolume(int32_t volume) {
    if (gDriver.streamSample) PlatAudioSetSampleVolume(gDriver.streamSample, volume);
    return volume;
}

// ---- music ----
// Sequences need a sequencer this platform does not have (the subsystem is always dropped at start-up), so
// their calls fail; CD tracks go to the CD module, which fails as cleanly where there is no drive.

int32_t YudDriverPlayMusic(int32_t number, int32_t volume, int32_t type) {
    if (type == kYudMusicCd) {
        YudSetCDVolume(volume);
        YudPlayCDTrack(number, gDriver.cdDevice);
        // The results of the two calls above are not used; this query decides whether the track
        // counts as started.
        return YudIsCDPlaying(gDriver.cdDevice) ? 1 : 0;
    }
    return 0;
}

int32_t YudDriverStopMusic(int32_t type) {
    // No sequence can be playing, so stopping one always succeeds.
    if (type == kYudMusicXmidi) return 1;
    if (type == kYudMusicCd) {
        if (!YudIsCDPlaying(gDriver.cdDevice)) return 0;
        YudStopCD(gDriver.cdDevice);
        return 1;
    }
    return 0;
}

int32_t YudDriverSetMusicVolume(int32_t volume, int32_t type) {
    // Returns the volume asked for, so a successful 0 looks the same as a refusal.
    if (type == kYudMusicCd) return YudSetCDVolume(volume) ? volume : 0;
    return 0;
}

int32_t YudDriverIsMusicPlaying(int32_t type) {
    if (type == kYudMusicCd) return YudIsCDPlaying(gDriver.cdDevice) ? 1 : 0;
    return 0;
}

// Reports the library's setting, not a value read from a device.
int32_t YudDriverGetMusicVolume() { return YudGetMusicVolume(); }
int32_t YudDriverFadeStarting() { return 1; }
int32_t YudDriverIdle() { return 1; }

// ---- what the layer holds ----

int32_t YudDriverChannelCount() { return gDriver.channelCount; }
// An index outside the allocated channels gives null, and the play id query below gives 0.
PlatAudioSample* YudDriverChannelSample(int32_t index) {
    return index >= 0 && index < gDriver.channelCount ? gDriver.channels[index].sample : nullptr;
}
int32_t YudDriverChannelPlayId(int32_t index) {
    return index >= 0 && index < gDriver.channelCount ? gDriver.channels[index].playId : 0;
}
PlatAudioSample* YudDriverStreamSample() { return gDriver.streamSample; }
int32_t YudDriverRefillCount() { return gDriver.refills; }
