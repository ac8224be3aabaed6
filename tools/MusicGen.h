// The data set's music: two pieces for each side, composed here as scores, written as MIDI files and rendered to
// the raw 16-bit stereo 22050 Hz tracks the game streams ("sound/<name>.mus").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kMusicRate = 22050;
constexpr int kMusicTicksPerBeat = 480;
constexpr int kMusicTrackCount = 8;

struct MusicNote {
    int64_t tick;
    int length;  // ticks
    uint8_t channel, key, velocity;
};
struct MusicChannel {
    uint8_t channel, program, volume, pan, reverb;
};
struct MusicScore {
    std::string name;  // the track's file name without ".mus"
    int beatsPerMinute = 100;
    int beatsPerBar = 4;
    std::vector<MusicChannel> channels;
    std::vector<MusicNote> notes;
    int64_t endTick = 0;  // the end of the piece with its silent tail
};

// Track 0..7 in the game's order: gplay1, gplay2, usplay1, usplay2, rplay1, rplay2, bplay1, bplay2. An empty
// name, with the reason in `error`, when a score is malformed.
MusicScore ComposeMusicTrack(int track, std::string* error);
// A type-0 standard MIDI file of the score.
std::vector<uint8_t> EncodeMidiFile(const MusicScore& score);
// The builder's own renderer, used where fluidsynth is missing: interleaved stereo frames at kMusicRate.
std::vector<int16_t> RenderMusicBuiltin(const MusicScore& score);
// Levels the track to the music's peak and fades its ends to silence, so that one track joins the next without
// a click.
void FinishMusicTrack(std::vector<int16_t>& frames);
double MusicSeconds(const MusicScore& score, int64_t tick);
