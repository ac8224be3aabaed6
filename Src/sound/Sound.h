// The game's sound layer and the movie player.
#pragma once

#include <cstdint>

bool InitSound();
void ShutdownSound();
bool YudLoadBank(int bank);
void PlayMusicTrack(int track);
void KeepMusicPlaying();
void PlaySoundEffect(int sample);
void StopMusicAndVoice();
extern uint8_t gVoicePlaying;
void SetMusicVolumePercent(int percent);
void SetEffectsVolumePercent(int percent);
int32_t MovieWindowProc(uint32_t message, uint32_t wParam, int32_t lParam);
void PaintMovieWindow();
