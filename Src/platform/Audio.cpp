// The sound output's handles, its mixer (shared by the SDL device and the null mixer), the refill timer and the
// test hooks. Rates and sample formats are converted per voice by SDL's audio streams.
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <tuple>

#ifdef VK_HAVE_SDL
#include <SDL.h>
#endif

#include "platform/AudioMixer.h"
#include "platform/Clock.h"
#include "platform/Banned.h"

namespace {
constexpr int kMinRate = 50;
constexpr int kMaxRate = 384000;
// Also the size of the stack buffers in AudioMix and MixVoice, so neither may handle more frames
// than this in one step.
constexpr int kBlock = 512;  // frames mixed per step

// Rests on the numbering of the sample types: the stereo ones come last and the odd ones are
// 16-bit. SetSampleType clamps to 0..3 to stay inside it.
int TypeChannels(int type) { return type >= PLAT_SAMPLE_8_STEREO ? 2 : 1; }
int TypeBytes(int type) { return (type & 1) ? 2 : 1; }

// Source data in, 32-bit float frames at the output rate out, with the source's own channel count.
class Converter {
public:
    Converter() = default;
    // With SDL the converter owns a raw stream that Reset frees; a copy would free it a second
    // time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() { Reset(); }

    // False as long as nothing is set up, so a voice that was just cleared gets a fresh conversion
    // at its next mix.
    bool Matches(int type, uint32_t flags, int rate, int outRate) const {
        return live_ && type_ == type && flags_ == flags && rate_ == rate && outRate_ == outRate;
    }
    bool Setup(int type, uint32_t flags, int rate, int outRate) {
        Reset();
        type_ = type;
        flags_ = flags;
        rate_ = rate;
        outRate_ = outRate;
        channels_ = TypeChannels(type);
#ifdef VK_HAVE_SDL
        // The 16-bit formats are named as little-endian explicitly, so the source bytes mean the
        // same on any host.
        SDL_AudioFormat from = TypeBytes(type) == 2 ? ((flags & PLAT_SAMPLE_SIGNED) ? AUDIO_S16LSB : AUDIO_U16LSB)
                                                    : ((flags & PLAT_SAMPLE_SIGNED) ? AUDIO_S8 : AUDIO_U8);
        stream_ = SDL_NewAudioStream(from, Uint8(channels_), rate, AUDIO_F32SYS, Uint8(channels_), outRate);
        live_ = stream_ != nullptr;
#else
        live_ = true;
#endif
        return live_;
    }
    void Reset() {
#ifdef VK_HAVE_SDL
        if (stream_) SDL_FreeAudioStream(stream_);
        stream_ = nullptr;
#else
        decoded_.clear();
        phase_ = 0;
#endif
        live_ = false;
    }
    int Channels() const { return channels_; }
    void Put(const uint8_t* bytes, size_t n) {
#ifdef VK_HAVE_SDL
        SDL_AudioStreamPut(stream_, bytes, int(n));
#else
        size_t width = size_t(TypeBytes(type_));
        bool isSigned = flags_ & PLAT_SAMPLE_SIGNED;
        for (size_t i = 0; i + width <= n; i += width) {
            float v;
            if (width == 2) {
                // Joined by hand from low and high byte, like the LSB formats of the SDL branch.
                // Unsigned data is centred on half range: 32768 becomes 0.0 and 0 becomes -1.0.
                uint16_t u = uint16_t(bytes[i] | (bytes[i + 1] << 8));
                v = isSigned ? float(int16_t(u)) / 32768.f : float(int(u) - 32768) / 32768.f;
            } else {
                v = isSigned ? float(int8_t(bytes[i])) / 128.f : float(int(bytes[i]) - 128) / 128.f;
            }
            decoded_.push_back(v);
        }
#endif
    }
    void Flush() {
#ifdef VK_HAVE_SDL
        // SDL can hold back the last input while it resamples; the flush makes that tail
        // available. Without SDL nothing is held back.
        SDL_AudioStreamFlush(stream_);
#endif
    }
    // Output frames ready now.
    int Available() const {
#ifdef VK_HAVE_SDL
        return SDL_AudioStreamAvailable(stream_) / int(sizeof(float) * size_t(channels_));
#else
        uint64_t frames = decoded_.size() / size_t(channels_);
        // Positions are 32.32 fixed point. The division rounds up because a frame is due wherever
        // the phase still lies before the end: 10 source frames at 22050 Hz into 44100 Hz, with a
        // step of one half, give 20.
        uint64_t end = frames << 32;
        if (end <= phase_) return 0;
        return int((end - phase_ + Step() - 1) / Step());
#endif
    }
    int Get(float* out, int frames) {
#ifdef VK_HAVE_SDL
        int bytes = SDL_AudioStreamGet(stream_, out, frames * int(sizeof(float)) * channels_);
        return bytes > 0 ? bytes / (int(sizeof(float)) * channels_) : 0;
#else
        // Without SDL the nearest source frame is taken: no filtering, only the timing is kept.
        size_t have = decoded_.size() / size_t(channels_);
        int got = 0;
        while (got < frames && (phase_ >> 32) < have) {
            size_t at = size_t(phase_ >> 32) * size_t(channels_);
            for (int c = 0; c < channels_; c++) out[got * channels_ + c] = decoded_[at + size_t(c)];
            phase_ += Step();
            got++;
        }
        // Used frames are dropped and the phase is made relative to what remains. When the step is
        // larger than 1 the phase can pass the end, and the excess is kept: with a step of 2 and 3
        // frames, frames 0 and 2 are taken, the phase reaches 4, 3 frames go and 1 is left to skip
        // in the next data.
        size_t used = std::min(size_t(phase_ >> 32), have);
        decoded_.erase(decoded_.begin(), decoded_.begin() + long(used * size_t(channels_)));
        phase_ -= uint64_t(used) << 32;
        return got;
#endif
    }

private:
#ifdef VK_HAVE_SDL
    SDL_AudioStream* stream_ = nullptr;
#else
    uint64_t Step() const { return (uint64_t(rate_) << 32) / uint64_t(outRate_); }
    std::vector<float> decoded_;
    uint64_t phase_ = 0;
#endif
    bool live_ = false;
    int type_ = 0;
    uint32_t flags_ = 0;
    int rate_ = 0;
    int outRate_ = 0;
    int channels_ = 1;
};
}  // namespace

// One voice. The setters change the upper fields at any time; starting it or loading a buffer puts
// bytes in `data`, Feed moves them from `pos` into the converter, and MixVoice takes frames out of
// the converter until it is flushed and empty, when ClearPlay ends the voice.
struct PlatAudioSample {
    PlatAudioDriver* driver = nullptr;
    // What the caller set.
    int type = PLAT_SAMPLE_16_MONO;
    uint32_t flags = PLAT_SAMPLE_SIGNED;
    const uint8_t* address = nullptr;
    uint32_t length = 0;
    int rate = 22050;
    int volume = 127;
    int pan = 64;
    int loops = 1;
    // What plays: the copied bytes, from `pos` on. A handle fed by buffers appends them to `data`.
    int status = PLAT_SAMPLE_DONE;
    std::vector<uint8_t> data;
    size_t pos = 0;
    // Passes still to play, counting the current one; set from `loops` at the start and unused
    // while `loops` is 0, which means endless.
    int loopsLeft = 0;
    bool buffered = false;
    // `endMarked` says that no more buffers are coming, `flushed` that the converter has been
    // given everything and only has to run empty.
    bool endMarked = false;
    bool flushed = false;
    // The two stream buffers: queued until their last byte went to the converter (ends are offsets in `data`).
    bool queued[2] = {false, false};
    size_t bufferEnd[2] = {0, 0};
    int nextReady = 0;
    Converter convert;
};

namespace {
// Held by AudioMix for its whole run and by whatever changes a voice or the driver's list. It is
// not recursive: the helpers here that change a voice expect it to be held already and must not
// lock it.
std::mutex gMix;
std::unique_ptr<AudioBackend> gBackend;
std::string gChoice = "null";
std::string gChoiceWav;
PlatAudioDriver* gDriver = nullptr;
std::vector<PlatAudioLogEntry> gLog;
std::vector<std::tuple<int, int, int>> gRefused;
// Allocations that may still succeed; -1 sets no limit.
int gAllocationsLeft = -1;

int gTimerPeriod = 0;
void (*gTimerProc)() = nullptr;
uint32_t gTimerDue = 0;
bool gInPump = false;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Ends playback and drops the copied bytes, but keeps what the caller set (type, rate, volume,
// pan, loops, address), so the same handle can be started again.
void ClearPlay(PlatAudioSample& s) {
    s.status = PLAT_SAMPLE_DONE;
    s.data.clear();
    s.data.shrink_to_fit();
    s.pos = 0;
    s.buffered = s.endMarked = s.flushed = false;
    s.queued[0] = s.queued[1] = false;
    s.nextReady = 0;
    s.convert.Reset();
}

// Only the null mixer keeps a log. The entry stores the voice's address, which tells handles apart
// but may outlive the voice.
void Log(PlatAudioLogEntry::Kind kind, const PlatAudioSample& s, int buffer, uint32_t length) {
    if (!gBackend || !gBackend->IsNull()) return;
    gLog.push_back(PlatAudioLogEntry{kind, &s, s.type, s.rate, s.volume, s.pan, s.loops, buffer, length});
}

// Buffers whose bytes all went to the converter are free again; what went is dropped from the front.
void FreeFedBuffers(PlatAudioSample& s) {
    bool freed = false;
    for (int i = 0; i < 2; i++)
        if (s.queued[i] && s.bufferEnd[i] <= s.pos) {
            s.queued[i] = false;
            freed = true;
        }
    if (!freed || s.pos == 0) return;
    // The ends are offsets in `data`, so they move with the erased front. Two buffers of 1000
    // bytes end at 1000 and 2000; with `pos` at 1200 the first is freed, 1200 bytes go, and the
    // second then ends at 800.
    s.data.erase(s.data.begin(), s.data.begin() + long(s.pos));
    for (int i = 0; i < 2; i++)
        if (s.queued[i]) s.bufferEnd[i] -= s.pos;
    s.pos = 0;
}

// Feeds the converter until it holds `want` output frames or the voice has nothing more for now.
void Feed(PlatAudioSample& s, int want, int outRate) {
    size_t frameBytes = size_t(TypeChannels(s.type) * TypeBytes(s.type));
    while (!s.flushed && s.convert.Available() < want) {
        // Only whole frames are fed. In a stream, a frame split between two buffers waits here
        // until the second half is appended.
        size_t whole = (s.data.size() - s.pos) / frameBytes * frameBytes;
        if (whole > 0) {
            // Source frames needed for the missing output, rounded up, with 8 to spare for what
            // the converter holds back. 512 frames at 44100 Hz from a 22050 Hz source ask for 256
            // + 8 = 264. If that is still too few, the loop comes round again.
            int64_t frames = (int64_t(want - s.convert.Available()) * s.rate + outRate - 1) / outRate + 8;
            size_t n = std::min(whole, size_t(frames) * frameBytes);
            s.convert.Put(s.data.data() + s.pos, n);
            s.pos += n;
            if (s.buffered) FreeFedBuffers(s);
            continue;
        }
        // The rewind keeps the converter running, so passes join without a gap. With `loops` at 3
        // the data is rewound twice, while `loopsLeft` goes from 3 to 1.
        if (!s.buffered && (s.loops == 0 || s.loopsLeft > 1)) {
            if (s.loops) s.loopsLeft--;
            s.pos = 0;
            continue;
        }
        if (s.buffered && !s.endMarked) return;  // starved: silent until the next buffer comes
        if (s.buffered) {
            // The end is marked: a partial frame left over is dropped.
            s.queued[0] = s.queued[1] = false;
            s.data.clear();
            s.pos = 0;
        }
        s.convert.Flush();
        s.flushed = true;
    }
}

void MixVoice(PlatAudioSample& s, float* acc, int frames, int outRate) {
    if (s.status != PLAT_SAMPLE_PLAYING) return;
    if (!s.convert.Matches(s.type, s.flags, s.rate, outRate)) {
        // A new rate starts a new conversion from the current place; the few frames the old one held go.
        if (!s.convert.Setup(s.type, s.flags, s.rate, outRate)) {
            std::fprintf(stderr, "vornak: a sound cannot be converted to the output (%d Hz): it is dropped\n", s.rate);
            ClearPlay(s);
            return;
        }
        // The new converter is empty and has to be flushed again, even if the old one already was.
        s.flushed = false;
    }
    // Pan 64 leaves both sides at full volume; moving away from it only lowers the opposite side.
    // Pan 96 gives left 31/63 and right 1, pan 127 silences the left and pan 0 the right.
    float left = float(s.volume) / 127.f, right = left;
    if (s.pan > 64) left *= float(127 - s.pan) / 63.f;
    if (s.pan < 64) right *= float(s.pan) / 64.f;
    float got[kBlock * 2];
    int channels = s.convert.Channels();
    int done = 0;
    while (done < frames) {
        int want = std::min(frames - done, kBlock);
        Feed(s, want, outRate);
        int n = s.convert.Get(got, want);
        float* out = acc + done * 2;
        for (int i = 0; i < n; i++) {
            // For a mono source both indexes name the same value, so it goes to both sides.
            float l = got[i * channels], r = got[i * channels + channels - 1];
            out[i * 2] += l * left;
            out[i * 2 + 1] += r * right;
        }
        done += n;
        // Fewer frames than asked: the voice has ended or is starved, and the rest of the block
        // stays as the other voices left it.
        if (n < want) break;
    }
    // Done as soon as the last frame is out, not one mix later.
    if (done == frames) Feed(s, 1, outRate);
    if (s.flushed && s.convert.Available() == 0) ClearPlay(s);
}

// Only handles of the open driver are touched: one kept past its driver's close is never dereferenced.
PlatAudioSample* Owned(PlatAudioSample* s) {
    // The pointer is only compared with the list, not followed, so a released handle can be passed
    // in and is turned away.
    if (!s || !gDriver) return nullptr;
    const auto& list = gDriver->samples;
    return std::find(list.begin(), list.end(), s) != list.end() ? s : nullptr;
}

void RemoveSample(PlatAudioDriver* d, PlatAudioSample* s) {
    auto& list = d->samples;
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
    delete s;
}

// The caller holds the mix lock. The voices belong to the driver and go with it; the driver itself
// is left to the caller.
void CloseLocked(PlatAudioDriver* d) {
    for (PlatAudioSample* s : d->samples) delete s;
    d->samples.clear();
}
}  // namespace

// Writes interleaved stereo at the driver's rate, whatever the device's own format. A null driver
// gives silence.
void AudioMix(PlatAudioDriver* driver, int16_t* out, int frames) {
    float acc[kBlock * 2];
    std::lock_guard<std::mutex> lock(gMix);
    while (frames > 0) {
        int n = std::min(frames, kBlock);
        std::fill(acc, acc + n * 2, 0.f);
        if (driver)
            for (PlatAudioSample* s : driver->samples) MixVoice(*s, acc, n, driver->rate);
        for (int i = 0; i < n * 2; i++) {
            // Voices are summed as floats and clipped only here, so loud ones may pass full scale
            // in between and cancel out again. A sum of 1.0 would be 32768 and is held at 32767.
            long v = std::lrint(double(acc[i]) * 32768.0);
            out[i] = int16_t(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
        }
        out += n * 2;
        frames -= n;
    }
}

void AudioToDeviceFormat(const PlatAudioDriver* driver, const int16_t* stereo, int frames, uint8_t* out) {
    bool mono = driver->channels == 1;
    for (int i = 0; i < frames; i++) {
        // Held as int so that adding both sides for mono cannot overflow 16 bits.
        int values[2] = {stereo[i * 2], stereo[i * 2 + 1]};
        int count = mono ? 1 : 2;
        if (mono) values[0] = (values[0] + values[1]) / 2;
        for (int c = 0; c < count; c++) {
            // 8-bit output is unsigned around 128: -32768 becomes 0, 0 becomes 128 and 32767
            // becomes 255. 16-bit output is written low byte first.
            if (driver->bits == 8) {
                *out++ = uint8_t((values[c] >> 8) + 128);
            } else {
                *out++ = uint8_t(values[c] & 0xFF);
                *out++ = uint8_t((values[c] >> 8) & 0xFF);
            }
        }
    }
}

// Read when the backend is made, so a choice made while one is running waits for the next startup
// after a shutdown. Any name but "sdl" selects the null mixer.
void PlatAudioChooseBackend(const std::string& name, const std::string& wav) {
    gChoice = name == "sdl" ? "sdl" : "null";
    gChoiceWav = gChoice == "null" ? wav : "";
}

PlatAudioDriver* AudioNullDriver() { return gBackend && gBackend->IsNull() ? gDriver : nullptr; }

// Does nothing when a backend is already there. A missing or failing SDL backend is replaced by
// the null mixer, so callers always get true.
bool PlatAudioStartup() {
    if (gBackend) return true;
    if (gChoice == "sdl") {
        gBackend = MakeSdlAudio();
        if (gBackend && !gBackend->Start()) gBackend.reset();
        if (!gBackend) std::fprintf(stderr, "vornak: no sound system: sound goes to the null mixer\n");
    }
    if (!gBackend) {
        gBackend = MakeNullAudio(gChoiceWav);
        gBackend->Start();
    }
    return true;
}

void PlatAudioShutdown() {
    // The driver is closed while the backend still exists, because closing it goes through the
    // backend.
    PlatAudioCloseDriver(gDriver);
    PlatAudioKillTimer();
    if (gBackend) gBackend->Stop();
    gBackend.reset();
}

const char* PlatAudioBackendName() { return gBackend ? gBackend->Name() : "none"; }

// Opens the one driver there can be; a second open answers busy until the first is closed. `out`
// is cleared first, so it is null after every failure.
int PlatAudioOpenDriver(int rate, int bits, int channels, PlatAudioDriver** out, char* description,
                        int descriptionSize) {
    if (out) *out = nullptr;
    if (description && descriptionSize > 0) description[0] = 0;
    if (!out) return PLAT_AUDIO_BAD_FORMAT;
    if ((bits != 8 && bits != 16) || (channels != 1 && channels != 2) || rate < 1000 || rate > 192000)
        return PLAT_AUDIO_BAD_FORMAT;
    // A refused rate of 0 stands for every rate. This is checked before startup, so a refusal by
    // the test hooks starts no backend.
    for (auto& [r, b, c] : gRefused)
        if ((r == 0 || r == rate) && b == bits && c == channels) return PLAT_AUDIO_REFUSED;
    PlatAudioStartup();
    if (gDriver) return PLAT_AUDIO_BUSY;
    auto* d = new PlatAudioDriver;
    d->rate = rate;
    d->bits = bits;
    d->channels = channels;
    std::string text;
    if (!gBackend->Open(d, text)) {
        std::fprintf(stderr,
                     "vornak: the sound device does not open at %d Hz %d-bit %s: sound goes to the null mixer\n", rate,
                     bits, channels == 2 ? "stereo" : "mono");
        // The null mixer stays in place after this: later opens go to it too, until a shutdown.
        gBackend->Stop();
        gBackend = MakeNullAudio("");
        gBackend->Start();
        gBackend->Open(d, text);
    }
    gDriver = d;
    *out = d;
    if (description && descriptionSize > 0) std::snprintf(description, size_t(descriptionSize), "%s", text.c_str());
    return PLAT_AUDIO_OK;
}

// Deletes all voices of the driver with it; handles the caller still holds are then turned away by
// Owned. A pointer that is not the open driver is ignored.
void PlatAudioCloseDriver(PlatAudioDriver* driver) {
    if (!driver || driver != gDriver) return;
    // The device stops first, outside the lock its callback takes.
    if (gBackend) gBackend->Close(driver);
    {
        std::lock_guard<std::mutex> lock(gMix);
        CloseLocked(driver);
        gDriver = nullptr;
    }
    delete driver;
}

int PlatAudioDriverRate(const PlatAudioDriver* d) { return d ? d->rate : 0; }
int PlatAudioDriverBits(const PlatAudioDriver* d) { return d ? d->bits : 0; }
int PlatAudioDriverChannels(const PlatAudioDriver* d) { return d ? d->channels : 0; }

// The driver owns the new voice, which starts at the driver's rate, not the struct's default. Null
// when the driver is not the open one or the test limit is used up.
PlatAudioSample* PlatAudioAllocateSample(PlatAudioDriver* driver) {
    if (!driver || driver != gDriver) return nullptr;
    if (gAllocationsLeft == 0) return nullptr;
    if (gAllocationsLeft > 0) gAllocationsLeft--;
    auto* s = new PlatAudioSample;
    s->driver = driver;
    s->rate = driver->rate;
    std::lock_guard<std::mutex> lock(gMix);
    driver->samples.push_back(s);
    return s;
}

void PlatAudioReleaseSample(PlatAudioSample* sample) {
    if (!Owned(sample)) return;
    // The mixer walks the same list under this lock, so a voice is not deleted while it is being
    // mixed.
    std::lock_guard<std::mutex> lock(gMix);
    RemoveSample(sample->driver, sample);
}

void PlatAudioInitSample(PlatAudioSample* s) {
    if (!Owned(s)) return;
    std::lock_guard<std::mutex> lock(gMix);
    ClearPlay(*s);
    s->type = PLAT_SAMPLE_16_MONO;
    s->flags = PLAT_SAMPLE_SIGNED;
    s->address = nullptr;
    s->length = 0;
    s->rate = s->driver->rate;
    s->volume = 127;
    s->pan = 64;
    s->loops = 1;
}

// A voice that is playing notices the change at its next mix, when its converter no longer
// matches, and goes on from its current position. The same holds for the rate.
void PlatAudioSetSampleType(PlatAudioSample* s, int type, uint32_t flags) {
    if (!Owned(s)) return;
    std::lock_guard<std::mutex> lock(gMix);
    s->type = Clamp(type, 0, 3);
    s->flags = flags & PLAT_SAMPLE_SIGNED;
}

// Only the pointer is kept here; the bytes are read by PlatAudioStartSample, so they must stay
// valid until then. What is already playing is not changed.
void PlatAudioSetSampleAddress(PlatAudioSample* s, const void* data, uint32_t length) {
    if (!Owned(s)) return;
    std::lock_guard<std::mutex> lock(gMix);
    s->address = static_cast<const uint8_t*>(data);
    s->length = data ? length : 0;
}

void PlatAudioSetSampleRate(PlatAudioSample* s, int hz) {
    if (!Owned(s)) return;
    std::lock_guard<std::mutex> lock(gMix);
    s->rate = Clamp(hz, kMinRate, kMaxRate);
}

void PlatAudioSetSampleVolume(PlatAudioSample* s, int volume) {
    if (!Owned(s)) return;
    std::lock_guard<std::mutex> lock(gMix);
    s->volume = Clamp(volume, 0, 127);
}

void PlatAudioSetSamplePan(PlatAudioSample* s, int pan) {
    if (!Owned(s)) return;
    std::lock_guard<std::mutex> lock(gMix);
    s->pan = Clamp(pan, 0, 127);
}

// 0 means endless and a negative count becomes 1. On a playing voice, 0 makes it endless at once,
// while another positive count does not alter the passes left. Giving an endless voice a positive
// count lets it finish its current pass and stop.
void PlatAudioSetSampleLoopCount(PlatAudioSample* s, int count) {
    if (!Owned(s)) return;
    std::lock_guard<std::mutex> lock(gMix);
    s->loops = count < 0 ? 1 : count;
}

void PlatAudioStartSample(PlatAudioSample* s) {
    if (!Owned(s)) return;
    // Copied outside the lock: the mixer never sees the caller's memory.
    std::vector<uint8_t> copy;
    if (s->address && s->length) copy.assign(s->address, s->address + s->length);
    std::lock_guard<std::mutex> lock(gMix);
    ClearPlay(*s);
    s->data = std::move(copy);
    s->loopsLeft = s->loops;
    size_t frameBytes = size_t(TypeChannels(s->type) * TypeBytes(s->type));
    // Less than one whole frame does not play: Feed would find nothing to take, and an endless
    // loop would rewind for ever. The start is logged all the same.
    if (s->data.size() >= frameBytes) s->status = PLAT_SAMPLE_PLAYING;
    Log(PlatAudioLogEntry::Start, *s, -1, uint32_t(s->data.size()));
}

// Drops queued stream buffers as well; the next load then starts a new stream.
void PlatAudioEndSample(PlatAudioSample* s) {
    if (!Owned(s)) return;
    std::lock_guard<std::mutex> lock(gMix);
    ClearPlay(*s);
}

int PlatAudioSampleStatus(PlatAudioSample* s) {
    if (!Owned(s)) return PLAT_SAMPLE_DONE;
    std::lock_guard<std::mutex> lock(gMix);
    return s->status;
}

int PlatAudioSampleRate(PlatAudioSample* s) {
    if (!Owned(s)) return 0;
    std::lock_guard<std::mutex> lock(gMix);
    return s->rate;
}

int PlatAudioSampleVolume(PlatAudioSample* s) {
    if (!Owned(s)) return 0;
    std::lock_guard<std::mutex> lock(gMix);
    return s->volume;
}

int PlatAudioSamplePan(PlatAudioSample* s) {
    if (!Owned(s)) return 0;
    std::lock_guard<std::mutex> lock(gMix);
    return s->pan;
}

int PlatAudioSampleLoopCount(PlatAudioSample* s) {
    if (!Owned(s)) return 0;
    std::lock_guard<std::mutex> lock(gMix);
    return s->loops;
}

// The index of the buffer to fill next, or -1 when none can be taken. The two are handed out in
// turn, beginning with 0 after the voice was cleared, so the stream's bytes stay in order.
int PlatAudioSampleBufferReady(PlatAudioSample* s) {
    if (!Owned(s)) return -1;
    std::lock_guard<std::mutex> lock(gMix);
    // Past the end mark nothing more is taken until the queued data has played.
    if (s->endMarked && s->status == PLAT_SAMPLE_PLAYING) return -1;
    if (!s->queued[s->nextReady]) return s->nextReady;
    return -1;
}

// Appends a buffer to the stream; the first one starts it. No data or a zero length marks the end
// instead. Both are ignored while the named buffer is still queued, so ask
// PlatAudioSampleBufferReady for the index first.
void PlatAudioLoadSampleBuffer(PlatAudioSample* s, int index, const void* data, uint32_t length) {
    if (!Owned(s) || (index != 0 && index != 1)) return;
    if (!data) length = 0;
    std::vector<uint8_t> copy;
    if (length) copy.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    std::lock_guard<std::mutex> lock(gMix);
    if (s->queued[index]) return;  // still queued: it cannot take new bytes
    Log(PlatAudioLogEntry::Load, *s, index, length);
    if (length == 0) {
        s->endMarked = true;
        return;
    }
    if (s->status != PLAT_SAMPLE_PLAYING) {
        // Comes before the bytes are appended, since it empties `data` and forgets both buffers.
        ClearPlay(*s);
        s->buffered = true;
        s->status = PLAT_SAMPLE_PLAYING;
    }
    s->endMarked = false;
    s->data.insert(s->data.end(), copy.begin(), copy.end());
    s->queued[index] = true;
    s->bufferEnd[index] = s->data.size();
    s->nextReady = index ^ 1;
}

// One timer only: a new one replaces the old. It fires from PlatAudioPump, no earlier than one
// period from now.
bool PlatAudioSetTimer(int periodMs, void (*proc)()) {
    if (!proc || periodMs <= 0) return false;
    gTimerPeriod = periodMs;
    gTimerProc = proc;
    gTimerDue = PlatTimeQuiet() + uint32_t(periodMs);
    return true;
}

void PlatAudioKillTimer() {
    gTimerProc = nullptr;
    gTimerPeriod = 0;
}

void PlatAudioPump() {
    // The timer's own work (a refill) never pumps, but a nested pump must not run it twice.
    if (gInPump || (!gTimerProc && !gDriver)) return;
    gInPump = true;
    if (gBackend && gDriver) gBackend->Pump(gDriver);
    if (gTimerProc) {
        uint32_t now = PlatTimeQuiet();
        // The signed difference survives the clock's wrap: due at 0xFFFFFFFB and now at 5 gives
        // 10, so it fires. The due time is moved on before the call: period 10, due 100 and now
        // 135 give one call and 140 as the next. Moving it afterwards would loop for ever if the
        // call had killed the timer, as the period is then 0.
        if (int32_t(now - gTimerDue) >= 0) {
            // Missed ticks are not repeated.
            while (int32_t(now - gTimerDue) >= 0) gTimerDue += uint32_t(gTimerPeriod);
            gTimerProc();
        }
    }
    gInPump = false;
}

const std::vector<PlatAudioLogEntry>& PlatAudioLog() { return gLog; }
void PlatAudioClearLog() { gLog.clear(); }

void PlatAudioRefuseFormat(int rate, int bits, int channels) { gRefused.emplace_back(rate, bits, channels); }
// After `count` more allocations the next ones return null; a negative count lifts the limit.
void PlatAudioRefuseAllocationsAfter(int count) { gAllocationsLeft = count < 0 ? -1 : count; }
void PlatAudioClearRefusals() {
    gRefused.clear();
    gAllocationsLeft = -1;
}

// 32-bit FNV-1a over the samples, low byte first, so the result does not depend on the host's byte
// order. No samples give the start value.
uint32_t PlatAudioChecksum(const int16_t* values, size_t count) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < count; i++) {
        uint16_t v = uint16_t(values[i]);
        h = (h ^ (v & 0xFF)) * 16777619u;
        h = (h ^ (v >> 8)) * 16777619u;
    }
    return h;
}
