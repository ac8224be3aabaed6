// Placeholders for sound, music and movies until they land; the volume setters already keep the settings.
#include "sound/Sound.h"

#include "platform/Window.h"
#include "shell/Init.h"
#include "platform/Banned.h"

bool InitSound() { return true; }
void ShutdownSound() {}
bool YudLoadBank(int) { return true; }
void PlayMusicTrack(int) {}
void RestartMusicTrack() {}

void SetMusicVolumePercent(int percent) {
    gSoundSettings.musicPercent = int16_t(percent);
    int v = percent * 127 / 100;
    gSoundSettings.musicVolume = int16_t(v > 127 ? 127 : (v < 0 ? 0 : v));
}

void SetEffectsVolumePercent(int percent) {
    gSoundSettings.effectsPercent = int16_t(percent);
    int v = percent * 127 / 100;
    gSoundSettings.effectsVolume = int16_t(v > 127 ? 127 : (v < 0 ? 0 : v));
}

int32_t MovieWindowProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    return PlatDefWindowProc(message, wParam, lParam);
}
void PaintMovieWindow() {}

// Nothing plays yet: the kit keeps its do-nothing music, effect and voice routines.
void HookUpSound() {}
