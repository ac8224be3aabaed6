/*
 * Moves the music volume and the pan of samples in small steps over time. A request only fills in
 * a record; the work happens in YudStepMusicFade and YudStepSweeps, which have to be called again
 * and again and never wait. Music has one current fade and one queued behind it, which takes over
 * when the first ends. Sweeps sit in a table of their own and run side by side, each with its own
 * sample.
 */
#include "yud/Fade.h"

#include "platform/Clock.h"
#include "yud/Api.h"
#include "yud/Driver.h"

#include "platform/Banned.h"

namespace {
constexpr int32_t kFadeOut = 0;
constexpr int32_t kFadeIn = 1;
// Divides a duration into step intervals; a fade may need fewer steps than this.
constexpr int32_t kSteps = 127;
constexpr int32_t kShortestFadeMs = 1000;

struct MusicFade {
    int32_t kind;
    int32_t durationMs;
    int32_t type;
    int32_t number;
    bool playOnStart;
    bool starting;
    bool running;
    bool queued;
    int32_t volume;
    // The full music volume: a fade in climbs to it, and a fade out starts from it and restores it
    // after the music has stopped.
    int32_t target;
    uint32_t startTime;
    int32_t steps;
    int32_t intervalMs;
    int32_t volumeStep;
};

struct PanSweep {
    int32_t direction;  // 0 rising, 1 falling
    int32_t startPan;
    int32_t endPan;
    int32_t width;
    int32_t durationMs;
    int32_t sampleId;
    int32_t volume;
    int32_t playId;
    bool starting;
    bool running;
    int32_t pan;
    uint32_t startTime;
    int32_t steps;
    int32_t intervalMs;
    int32_t panStep;
};

MusicFade gFade{};
MusicFade gQueued{};
PanSweep gSweeps[kYudMaxChannels]{};

// An unknown type gives 0, which makes RequestFade refuse it.
int32_t MusicKind(int32_t type) {
    switch (type) {
        case kYudMusicXmidi: return kYudXmidi;
        case kYudMusicCd: return kYudCdAudio;
        case kYudMusicStream: return kYudKindStream;
        default: return 0;
    }
}

bool FadeBusy() { return gFade.starting || gFade.running; }

int32_t DurationMs(int32_t seconds) {
    // Multiplied in 64 bits and then capped, so 3000000 seconds becomes INT32_MAX milliseconds and
    // not a negative number.
    int64_t ms = int64_t{seconds} * 1000;
    return ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms);
}

// The current record when no fade starts or runs, else the one queued record.
int32_t RequestFade(int32_t kind, int32_t number, int32_t seconds, int32_t type, bool playOnStart) {
    int32_t use = MusicKind(type);
    if (use == 0 || YudCanUse(use) == 0) return 0;
    MusicFade request{};
    request.kind = kind;
    request.durationMs = DurationMs(seconds);
    request.type = type;
    request.number = number;
    request.playOnStart = playOnStart;
    if (!FadeBusy()) {
        request.starting = true;
        gFade = request;
        YudDriverFadeStarting();
        return 1;
    }
    // One request can wait; a further one is refused and does not replace it.
    if (gQueued.queued) return 0;
    request.queued = true;
    gQueued = request;
    return 1;
}

void BeginFade() {
    // Read when the fade begins and not when it is requested, so a queued fade uses the volume in
    // force at its turn.
    gFade.target = YudGetMusicVolume();
    gFade.startTime = PlatTime();
    if (gFade.durationMs < kShortestFadeMs) gFade.durationMs = kShortestFadeMs;
    // 2000 ms give an interval of 15 ms. With target 100 the volume step is 1, so the fade takes
    // 100 steps, about 1.5 seconds and less than asked.
    gFade.intervalMs = gFade.durationMs / kSteps;
    gFade.volumeStep = gFade.target / kSteps > 1 ? gFade.target / kSteps : 1;
    gFade.steps = 0;
    if (gFade.kind == kFadeIn) {
        gFade.volume = 0;
        // Started at volume 0, so the music isn't heard at full volume before the first step.
        if (gFade.playOnStart) YudStartMusic(gFade.number, 0, gFade.type);
        YudApplyMusicVolume(0, gFade.type);
    } else {
        gFade.volume = gFade.target;
    }
    gFade.starting = false;
    gFade.running = true;
}

void EndFade() {
    gFade.running = false;
    // The waiting fade is only marked as starting; BeginFade sets its times and volumes on the
    // next call of YudStepMusicFade.
    if (gQueued.queued) {
        gFade = gQueued;
        gFade.queued = false;
        gFade.starting = true;
        gQueued = {};
        YudDriverFadeStarting();
    }
}

// Measured from the start and not from the last step: with a 15 ms interval, the step after three
// is due at 45 ms. Late calls therefore catch up, one step per call.
bool Due(uint32_t startTime, int32_t steps, int32_t intervalMs) {
    return PlatTime() - startTime >= static_cast<uint32_t>(steps) * static_cast<uint32_t>(intervalMs);
}
}  // namespace

int32_t YudFadeOutMusic(int32_t seconds, int32_t type) { return RequestFade(kFadeOut, 0, seconds, type, false); }

int32_t YudFadeInMusic(int32_t number, int32_t seconds, int32_t type) {
    return RequestFade(kFadeIn, number, seconds, type, true);
}

int32_t YudCrossFadeMusic(int32_t number, int32_t seconds, int32_t type) {
    // Both records are needed: the fade out now and the fade in behind it.
    if (FadeBusy() || gQueued.queued) return 0;
    // The order matters: this request takes the current record, which makes the fade in below go
    // to the queue.
    if (YudFadeOutMusic(seconds, type) == 0) return 0;
    return YudFadeInMusic(number, seconds, type);
}

int32_t YudIsMusicFading() { return FadeBusy() ? 1 : 0; }

// Takes at most one step per call. The result stays 1 when a queued fade takes over in the same
// call.
int32_t YudStepMusicFade() {
    if (gFade.starting) BeginFade();
    if (!gFade.running) return 0;
    if (!Due(gFade.startTime, gFade.steps, gFade.intervalMs)) return 1;
    ++gFade.steps;
    if (gFade.kind == kFadeIn) {
        gFade.volume += gFade.volumeStep;
        if (gFade.volume >= gFade.target) gFade.volume = gFade.target;
        YudApplyMusicVolume(gFade.volume, gFade.type);
        if (gFade.volume == gFade.target) EndFade();
    } else {
        gFade.volume -= gFade.volumeStep;
        if (gFade.volume <= 0) gFade.volume = 0;
        YudApplyMusicVolume(gFade.volume, gFade.type);
        if (gFade.volume == 0) {
            // The music is stopped before the volume goes back up, or its end would be heard at
            // full volume.
            YudStopMusic(gFade.type);
            YudApplyMusicVolume(gFade.target, gFade.type);
            EndFade();
        }
    }
    return FadeBusy() ? 1 : 0;
}

// A result of 1 only means that a slot was taken; the sample itself is started by the next
// YudStepSweeps.
int32_t YudSweepSamplePan(int32_t sampleId, int32_t volume, int32_t width, int32_t direction, int32_t durationMs) {
    if (YudCanUse(kYudKindSamples) == 0) return 0;
    int32_t slots = YudDriverChannelCount();
    if (slots > kYudMaxChannels) slots = kYudMaxChannels;
    for (int32_t i = 0; i < slots; ++i) {
        PanSweep& sweep = gSweeps[i];
        if (sweep.starting || sweep.running) continue;
        sweep = {};
        sweep.direction = direction != 0 ? 1 : 0;
        // A width of 0 would never move and divides the pan step.
        sweep.width = YudClamp(width, 1, 127);
        // A duration below 127 ms gives an interval of 0, so the pan then moves on every call.
        sweep.durationMs = durationMs > 0 ? durationMs : 0;
        sweep.sampleId = sampleId;
        sweep.volume = volume;
        sweep.starting = true;
        return 1;
    }
    return 0;
}

int32_t YudStepSweeps() {
    int32_t active = 0;
    for (PanSweep& sweep : gSweeps) {
        if (sweep.starting) {
            // The range is centred: width 20 gives 53 to 73, and width 127 gives 0 to 127.
            int32_t low = (127 - sweep.width) / 2;
            int32_t high = low + sweep.width;
            sweep.startPan = sweep.direction == 0 ? low : high;
            sweep.endPan = sweep.direction == 0 ? high : low;
            sweep.playId = YudPlaySample(sweep.sampleId, sweep.volume, sweep.startPan);
            sweep.starting = false;
            // The sample could not be played: the slot is free again, and the caller of
            // YudSweepSamplePan is not told.
            if (sweep.playId == 0) continue;
            sweep.running = true;
            sweep.pan = sweep.startPan;
            sweep.startTime = PlatTime();
            sweep.steps = 0;
            sweep.intervalMs = sweep.durationMs / kSteps;
            sweep.panStep = sweep.endPan / sweep.width > 1 ? sweep.endPan / sweep.width : 1;
        }
        if (!sweep.running) continue;
        if (Due(sweep.startTime, sweep.steps, sweep.intervalMs)) {
            ++sweep.steps;
            if (sweep.direction == 0) {
                // Held at the end value so that the equality test below is met even when the step
                // would overshoot.
                sweep.pan = sweep.pan + sweep.panStep < sweep.endPan ? sweep.pan + sweep.panStep : sweep.endPan;
            } else {
                sweep.pan = sweep.pan - sweep.panStep > sweep.endPan ? sweep.pan - sweep.panStep : sweep.endPan;
            }
            YudSetSampleVolumePan(sweep.playId, -1, sweep.pan);
            // Only the sweep ends here; the sample plays on at its last pan.
            if (sweep.pan == sweep.endPan) sweep.running = false;
        }
        if (sweep.running) ++active;
    }
    return active > 0 ? 1 : 0;
}

// Only forgets the records: music and samples already playing go on, at whatever volume or pan
// they had reached.
void YudResetFades() {
    gFade = {};
    gQueued = {};
    for (PanSweep& sweep : gSweeps) sweep = {};
}
