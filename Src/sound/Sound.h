// The game's sound layer over the sound library: effects from the bank, the music of each side and the campaign
// voices through the one stream, and the two volume settings.
#pragma once

#include <cstdint>

#include "shell/Hooks.h"
#include "yud/Bank.h"  // DoInit loads the bank straight from the library (YudLoadBank)

constexpr int kMusicTrackCount = 8;
// Eight tracks in pairs by nation, streamed from the talk folder as 16-bit stereo at 22050 Hz.
extern const char gMusicTracks[kMusicTrackCount][20];
// The current track 0..7, or 8 while a voice is the stream (or nothing was ever started).
extern uint8_t gMusicTrack;
// gVoicePlaying lives with the kit (shell/Hooks.h): a closing text box stops the voice.

bool InitSound();
void ShutdownSound();
// Tracks 0..7; others are ignored.
void PlayMusicTrack(int track);
// A voice file of the talk folder, at the effects volume and only while effects are on.
void PlayVoice(const char* fileName);
// Starts the current track again after the music was switched back on.
void RestartMusicTrack();
// Stops a sample by its play id if it still plays.
void StopSoundEffect(int32_t playId);
void SetMusicVolumePercent(int percent);
void SetEffectsVolumePercent(int percent);
// The library volume (0..100) a slider percent plays at: 0 silent, then even steps in loudness up to 100.
int32_t VolumeLevelForPercent(int percent);
int32_t MovieWindowProc(uint32_t message, uint32_t wParam, int32_t lParam);
void PaintMovieWindow();

// The game calls these as PlaySoundEffect, KeepMusicPlaying and StopMusicAndVoice through the kit's hooks
// (shell/Hooks.h), which HookUpSound points here.
void SoundPlayEffect(int sample);
void SoundKeepMusicPlaying();
void SoundStopMusicAndVoice();
// Installs the music, effect and voice routines the kit calls.
void HookUpSound();
