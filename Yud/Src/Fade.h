// Music fades and sample pan sweeps, stepped once per frame by YudService on the millisecond clock.
#pragma once

#include <cstdint>

// Requests: the current record when no fade starts or runs, else the one queued record; 0 when refused.
int32_t YudFadeOutMusic(int32_t seconds, int32_t type);
int32_t YudFadeInMusic(int32_t number, int32_t seconds, int32_t type);
// A fade out started at once, with a queued fade in of the new number.
int32_t YudCrossFadeMusic(int32_t number, int32_t seconds, int32_t type);
int32_t YudIsMusicFading();
// Plays the sample and sweeps its pan across `width` centred on the range: direction 0 rising, 1 falling.
int32_t YudSweepSamplePan(int32_t sampleId, int32_t volume, int32_t width, int32_t direction, int32_t durationMs);

// One step each; YudStepMusicFade returns 1 while a fade starts or runs.
int32_t YudStepSweeps();
int32_t YudStepMusicFade();
// Drops every fade and sweep (library shut-down).
void YudResetFades();
