// The sound library's public calls: configuration, start-up and shut-down, bank samples, the one stream, music,
// volumes and the mute mask. Everything runs on the caller's thread; nothing here locks.
#pragma once

#include <cstdint>

struct YudBankRecord;

// Subsystem bits and the kinds YudCanUse knows.
enum : int32_t {
    kYudXmidi = 1,
    kYudCdAudio = 2,
    kYudDigital = 4,
    kYudKindSamples = 4,
    kYudKindStream = 8,
    kYudKindStarted = 16,
};

// Format flags of the output, the stream and the bank samples.
enum : int32_t { kYudFormat8Bit = 1, kYudFormat16Bit = 2, kYudFormatMono = 4, kYudFormatStereo = 8 };

// Mute mask bits.
enum : int32_t { kYudMuteMusic = 1, kYudMuteSamples = 2, kYudMuteStream = 4 };

// Music types.
enum : int32_t { kYudMusicXmidi = 1, kYudMusicCd = 2, kYudMusicStream = 8 };

// Special play ids.
enum : int32_t { kYudPlayIdNone = 0, kYudPlayIdAll = 2, kYudPlayIdFirstChannel = 3 };

// Folder capacities (characters, without the terminator).
constexpr int kYudSampleDirMax = 159;
constexpr int kYudTalkDirMax = 159;
constexpr int kYudMusicDirMax = 79;

// Start and stop.
int32_t YudStartup();
int32_t YudShutdown();

// Configuration refused once started (error 36).
int32_t YudSetHeapSize(int32_t bytes);
int32_t YudGetHeapSize();
int32_t YudSetBlockTableSize(int32_t count);
int32_t YudGetBlockTableSize();
int32_t YudSetSpareBankRecords(int32_t count);
int32_t YudGetSpareBankRecords();
int32_t YudSetReservedValue(int32_t value);
int32_t YudGetReservedValue();
int32_t YudSetStreamBufferSize(int32_t bytes);
int32_t YudGetStreamBufferSize();

// Settings stored at any time; they take effect where they are read.
int32_t YudSetSampleChannels(int32_t count);
int32_t YudGetSampleChannels();
int32_t YudSetStreamFormat(int32_t flags);
int32_t YudTestStreamFormat(int32_t flag);
int32_t YudGetStreamFormat();
int32_t YudSetBankSampleFormat(int32_t flags);
int32_t YudTestBankSampleFormat(int32_t flag);
int32_t YudGetBankSampleFormat();
int32_t YudSetOutputFormat(int32_t flags);
int32_t YudTestOutputFormat(int32_t flag);
int32_t YudGetOutputFormat();
int32_t YudSetOutputRate(int32_t hz);
int32_t YudGetOutputRate();
int32_t YudSetStreamRate(int32_t hz);
int32_t YudGetStreamRate();
int32_t YudSetSubsystems(int32_t mask);
int32_t YudGetSubsystems();
int32_t YudIsSubsystemOn(int32_t bit);
int32_t YudDropSubsystem(int32_t bit);
int32_t YudSetSampleDir(const char* dir);
const char* YudGetSampleDir();
int32_t YudSetMusicDir(const char* dir);
const char* YudGetMusicDir();
int32_t YudSetTalkDir(const char* dir);
const char* YudGetTalkDir();

// Music: type 1 sequence, 2 CD track, 8 streamed "<number>.mus" from the talk folder.
int32_t YudPlayMusic(int32_t number, int32_t type);
int32_t YudStartMusic(int32_t number, int32_t volume, int32_t type);
int32_t YudStopMusic(int32_t type);
int32_t YudIsMusicPlaying(int32_t type);
int32_t YudSetMusicVolume(int32_t volume, int32_t type);
int32_t YudApplyMusicVolume(int32_t volume, int32_t type);
int32_t YudGetMusicVolume();
int32_t YudGetAppliedMusicVolume();

// Bank samples; volumes 0..100, pans 0..127 (64 the centre), -1 leaves a value as it is.
int32_t YudPlaySample(int32_t sampleId, int32_t volume, int32_t pan);
int32_t YudStopSample(int32_t playId);
int32_t YudIsSamplePlaying(int32_t playId);
int32_t YudSetSampleVolumePan(int32_t playId, int32_t volume, int32_t pan);
int32_t YudSetSamplePitch(int32_t playId, int32_t percent);
int32_t YudIsSampleInBank(int32_t sampleId);

// The stream.
int32_t YudPlayStream(const char* fileName, int32_t volume, int32_t pan);
int32_t YudIsStreamOpen();
int32_t YudStopStream();
int32_t YudSetStreamVolumePan(int32_t volume, int32_t pan);
int32_t YudIsStreamPlaying();

// Master volumes and the mute mask.
int32_t YudSetSampleMasterVolume(int32_t volume);
int32_t YudGetSampleMasterVolume();
int32_t YudSetStreamMasterVolume(int32_t volume);
int32_t YudGetStreamMasterVolume();
int32_t YudApplyStreamVolume(int32_t volume);
int32_t YudGetAppliedStreamVolume();
int32_t YudSetMuteMask(int32_t mask);
int32_t YudGetMuteMask();
int32_t YudEnableMusic(int32_t on);
int32_t YudEnableSamples(int32_t on);
int32_t YudEnableStream(int32_t on);
int32_t YudIsMusicEnabled();
int32_t YudAreSamplesEnabled();
int32_t YudIsStreamEnabled();

// One step of the sample sweeps and the music fade; once per frame.
int32_t YudService();

// Used by the library's other modules.
int32_t YudCanUse(int32_t kind);
int32_t YudIsStarted();
int32_t YudClamp(int32_t value, int32_t low, int32_t high);
YudBankRecord* YudFindBankRecord(int32_t sampleId);
int32_t YudNextPlayId();
void LocalDebugf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests only: sets the play-id counter, so the wrap can be reached.
void YudSetPlayIdCounterForTest(int32_t value);
// Tests only: back to the defaults of a fresh program (stops the library first when started).
void YudResetSettingsForTest();
