// The game's sound layer and the movie player.
#pragma once

#include <cstdint>

#include "shell/Hooks.h"

bool InitSound();
void ShutdownSound();
bool YudLoadBank(int bank);
void PlayMusicTrack(int track);
// Starts the current track again after the music was switched back on.
void RestartMusicTrack();
void SetMusicVolumePercent(int percent);
void SetEffectsVolumePercent(int percent);
int32_t MovieWindowProc(uint32_t message, uint32_t wParam, int32_t lParam);
void PaintMovieWindow();
// Installs the music, effect and voice routines the kit calls.
void HookUpSound();
