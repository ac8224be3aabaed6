// The game's sound layer. Nothing here draws from or reseeds the game's dice: what is heard never changes what
// is played.
#include "sound/Sound.h"

#include <cmath>
#include <string>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "shell/Gamefile.h"
#include "shell/Init.h"
#include "shell/Trace.h"
#include "yud/Api.h"
#include "yud/File.h"
#include "yud/Memory.h"
#include "platform/Banned.h"

const char gMusicTracks[kMusicTrackCount][20] = {"gplay1.mus", "gplay2.mus", "usplay1.mus", "usplay2.mus",
                                                 "rplay1.mus", "rplay2.mus", "bplay1.mus",  "bplay2.mus"};
uint8_t gMusicTrack = 8;

namespace {
constexpr int32_t kStereo16 = kYudFormat16Bit | kYudFormatStereo;
constexpr int32_t kMono16 = kYudFormat16Bit | kYudFormatMono;

// The library's folders are read with plain file calls: give it the host's spelling of the game's folders.
std::string HostFolder(const char* gameFolder) {
    const std::string folder = PlatResolvePath(gameFolder);
    if (folder.empty()) return "./";
    return folder.back() == '/' ? folder : folder + "/";
}

int ClampPercent(int percent) { return percent < 0 ? 0 : (percent > 100 ? 100 : percent); }

int16_t SettingsVolume(int percent) {
    // The settings file keeps its 0..127 value as it always has; what is heard follows the percent.
    const int v = int16_t(percent * 127) / 100;
    return int16_t(v > 127 ? 127 : (v < 0 ? 0 : v));
}
}  // namespace

int32_t VolumeLevelForPercent(int percent) {
    percent = ClampPercent(percent);
    if (percent == 0) return 0;
    // Loudness goes by ratios: each slider step of 10 % is the same 3.3 dB, from -30 dB at 10 % to full at 100 %.
    const double level = 100.0 * std::pow(10.0, (percent - 100) / 60.0);
    const int32_t rounded = int32_t(std::lround(level));
    return rounded < 1 ? 1 : rounded;
}

bool InitSound() {
    YudSetStreamRate(22050);
    YudSetStreamFormat(kStereo16);
    YudSetBankSampleFormat(kMono16);
    YudSetOutputRate(22050);
    YudSetOutputFormat(kStereo16);
    YudSetSubsystems(kYudDigital);
    YudSetHeapSize(1000000);
    YudSetReservedValue(2);
    YudSetStreamBufferSize(100000);
    const std::string sfx = HostFolder(gSfxFolder);
    const std::string talk = HostFolder(gTalkFolder);
    if (!YudSetSampleDir(sfx.c_str()) || !YudSetMusicDir(sfx.c_str()))
        DebugLog("InitSound : the sound folder %s is too long for the sound library\n", sfx.c_str());
    if (!YudSetTalkDir(talk.c_str()))
        DebugLog("InitSound : the talk folder %s is too long for the sound library\n", talk.c_str());
    YudSetSampleMasterVolume(100);
    YudSetStreamMasterVolume(100);
    if (!YudSetFileCallbacks(YudStdReadFile, YudStdFileSize)) {
        PlatMessageBox("Couldn't install alternate file system\n", "", MB_OK);
        PlatExitProcess(1);
    }
    if (!YudSetMemoryCallbacks(YudLockedAlloc, YudLockedFree)) PlatExitProcess(1);
    return YudStartup() != 0;
}

void ShutdownSound() {
    if (YudIsSubsystemOn(kYudCdAudio) && YudIsMusicPlaying(kYudMusicCd)) YudStopMusic(kYudMusicCd);
    if (YudIsStreamPlaying()) YudStopStream();
    if (YudIsSamplePlaying(kYudPlayIdFirstChannel)) YudStopSample(kYudPlayIdAll);
    YudShutdown();
}

void SoundPlayEffect(int sample) {
    if (!gSoundSettings.effectsOn) return;
    DebugLog("PlaySoundEffect %d at %u \n", sample, unsigned(PlatTime()));
    // Full within the effects level, which the sample master volume carries.
    YudPlaySample(sample, 100, 64);
}

void PlayMusicTrack(int track) {
    if (track < 0 || track >= kMusicTrackCount) return;
    gVoicePlaying = 0;
    if (YudIsStreamPlaying()) YudStopStream();
    YudSetStreamFormat(kStereo16);
    // -1: at the music level, which the stream master volume carries.
    if (gSoundSettings.musicOn) YudPlayStream(gMusicTracks[track], -1, 64);
    gMusicTrack = uint8_t(track);
}

void PlayVoice(const char* fileName) {
    gVoicePlaying = 1;
    gMusicTrack = 8;
    if (YudIsStreamPlaying()) YudStopStream();
    YudSetStreamFormat(kMono16);
    if (gSoundSettings.effectsOn && fileName) {
        DebugLog("PlayVoice = %s \n", fileName);
        YudPlayStream(fileName, VolumeLevelForPercent(gSoundSettings.effectsPercent), 64);
    }
}

void RestartMusicTrack() {
    if (gSoundSettings.musicOn && gMusicTrack < 8 && !YudIsStreamPlaying()) PlayMusicTrack(gMusicTrack);
}

void SoundKeepMusicPlaying() {
    if (!gSoundSettings.musicOn || gVoicePlaying || gMusicTrack >= 8 || YudIsStreamPlaying()) return;
    gMusicTrack = uint8_t(gMusicTrack & 1 ? gMusicTrack - 1 : gMusicTrack + 1);
    RestartMusicTrack();
}

void SoundStopMusicAndVoice() {
    if (YudIsStreamPlaying()) YudStopStream();
}

void StopSoundEffect(int32_t playId) {
    if (YudIsSamplePlaying(playId)) YudStopSample(playId);
}

void SetMusicVolumePercent(int percent) {
    gSoundSettings.musicPercent = int16_t(percent);
    gSoundSettings.musicVolume = SettingsVolume(percent);
    YudSetStreamMasterVolume(VolumeLevelForPercent(percent));
    // The stream may be carrying a voice, which keeps the effects level.
    if (gVoicePlaying && YudIsStreamPlaying())
        YudApplyStreamVolume(VolumeLevelForPercent(gSoundSettings.effectsPercent));
}

void SetEffectsVolumePercent(int percent) {
    gSoundSettings.effectsPercent = int16_t(percent);
    gSoundSettings.effectsVolume = SettingsVolume(percent);
    YudSetSampleMasterVolume(VolumeLevelForPercent(percent));
    if (gVoicePlaying && YudIsStreamPlaying()) YudApplyStreamVolume(VolumeLevelForPercent(percent));
}

void HookUpSound() {
    gShellHooks.keepMusicPlaying = SoundKeepMusicPlaying;
    gShellHooks.playSoundEffect = SoundPlayEffect;
    gShellHooks.stopMusicAndVoice = SoundStopMusicAndVoice;
}
