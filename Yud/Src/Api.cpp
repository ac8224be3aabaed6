// The library's public face: permission tests, clamping and error clearing in front of the driver layer, the
// bank and the heap.
#include "yud/Api.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "yud/Bank.h"
#include "yud/Driver.h"
#include "yud/Error.h"
#include "yud/Fade.h"
#include "yud/File.h"
#include "yud/Heap.h"
#include "yud/Memory.h"

namespace {

// Holds what the setters below store; the initialisers are the defaults that
// YudResetSettingsForTest goes back to. The three formats start at 5, which is 8-bit plus mono (1
// | 4), and subsystems at 7, which is all three bits (1 | 2 | 4). musicVolume and
// streamMasterVolume are the levels asked for, while the applied fields record what was last
// handed on, so the two can differ.
struct Settings {
    int32_t outputRate = 22050;
    int32_t outputFormat = 5;
    int32_t streamRate = 22050;
    int32_t streamFormat = 5;
    int32_t bankSampleFormat = 5;
    int32_t subsystems = 7;
    int32_t sampleChannels = 4;
    int32_t heapSize = 64000;
    int32_t blockTableSize = 100;
    int32_t spareBankRecords = 30;
    int32_t reservedValue = 24000;
    int32_t streamBufferSize = 10000;
    int32_t musicVolume = 127;
    int32_t sampleMasterVolume = 100;
    int32_t streamMasterVolume = 100;
    // A set bit silences its kind, so 0 mutes nothing.
    int32_t muteMask = 0;
    int32_t appliedMusicVolume = 127;
    int32_t appliedStreamVolume = 100;
    // Each folder has one char more than its limit, for the terminator.
    char sampleDir[kYudSampleDirMax + 1] = "";
    char musicDir[kYudMusicDirMax + 1] = "";
    char talkDir[kYudTalkDirMax + 1] = "";
};

Settings gSettings;
bool gStarted = false;
// The last id given out, not the next one: YudNextPlayId adds before it returns, so the first id
// of a fresh program is 5.
int32_t gPlayIdCounter = 4;

// Frozen once started: refused with error 36.
int32_t SetBeforeStart(int32_t& setting, int32_t value) {
    // YudStartup builds the heap from heapSize, so a size changed later would no longer match what
    // exists. A refusal leaves the stored value alone.
    if (gStarted) {
        YUD_ERROR(36, 1);
        return 0;
    }
    setting = value;
    return 1;
}

// A folder longer than its buffer is refused rather than cut, which would name another folder.
template <size_t N>
int32_t SetFolder(char (&folder)[N], const char* dir) {
    // N counts the terminator, so a 160-byte buffer takes 159 characters and a text of 160 is
    // refused. The old folder stays after a refusal.
    if (!dir || std::strlen(dir) >= N) return 0;
    std::memcpy(folder, dir, std::strlen(dir) + 1);
    return 1;
}

// Turns a masked value into exactly 0 or 1: 5 tested for 4 gives 1, not 4.
int32_t Flag(int32_t flags, int32_t flag) { return (flags & flag) != 0 ? 1 : 0; }

int32_t EnableBit(int32_t bit, int32_t on) {
    // The mask stores muting, so switching on clears the bit and switching off sets it: from 0,
    // turning samples off gives 2 and turning them on again gives 0.
    gSettings.muteMask = on ? (gSettings.muteMask & ~bit) : (gSettings.muteMask | bit);
    return 1;
}

// Walks the table in order, spare records included, and returns the first match. The table is NULL
// until a bank index has been read, hence the test before the loop.
YudBankRecord* SearchBank(int32_t sampleId) {
    YudBankRecord* records = YudGetBankRecords();
    const int32_t count = YudGetBankRecordCount();
    if (!records) return nullptr;
    for (int32_t i = 0; i < count; i++)
        if (records[i].sampleId == sampleId) return &records[i];
    return nullptr;
}

}  // namespace

// ---- start and stop ----

int32_t YudStartup() {
    YudClearError();
    if (gStarted) {
        // A second start is reported as an error but still answers 1, since the library is
        // running.
        YUD_ERROR(34, 1);
        return 1;
    }
    // Callbacks the program has already installed are kept; the standard ones only fill a gap.
    if (!YudHaveFileCallbacks() && !YudSetFileCallbacks(YudStdReadFile, YudStdFileSize)) {
        YUD_ERROR(39, 2);
        return 0;
    }
    if (!YudHaveMemoryCallbacks() && !YudSetMemoryCallbacks(YudDefaultAlloc, YudDefaultFree)) {
        YUD_ERROR(40, 2);
        return 0;
    }
    const int32_t result = YudDriverStartup();
    // The mask is read after the driver has started, so its state at that moment decides whether a
    // heap is made. Without digital sound there is no heap and start-up goes on.
    if (YudIsSubsystemOn(kYudDigital) && !YudHeapCreate(uint32_t(gSettings.heapSize))) {
        // Nothing is left half open: the driver goes down with the heap it could not get.
        YudDriverShutdown();
        // The test above saw the bit set, so the xor clears it: 7 becomes 3. gStarted stays false,
        // and another YudStartup with this mask makes no heap.
        YudDropSubsystem(kYudDigital);
        return 0;
    }
    // The driver's answer does not decide this flag; it is only passed back to the caller.
    gStarted = true;
    return result;
}

int32_t YudShutdown() {
    YudClearError();
    if (!gStarted) {
        YUD_ERROR(35, 1);
        return 0;
    }
    // The driver goes down first, while the sample images it may be playing still exist in the
    // heap. The bank table lives in that heap too, so its pointer is dropped along with it.
    YudDriverShutdown();
    YudResetFades();
    YudHeapDestroy();
    YudForgetBank();
    // The settings survive for the next start, and the frozen ones accept changes again from here
    // on.
    gStarted = false;
    return 1;
}

// ---- configuration frozen at start-up ----

int32_t YudSetHeapSize(int32_t bytes) { return SetBeforeStart(gSettings.heapSize, bytes); }
int32_t YudGetHeapSize() { return gSettings.heapSize; }
int32_t YudSetBlockTableSize(int32_t count) { return SetBeforeStart(gSettings.blockTableSize, count); }
int32_t YudGetBlockTableSize() { return gSettings.blockTableSize; }
int32_t YudSetSpareBankRecords(int32_t count) { return SetBeforeStart(gSettings.spareBankRecords, count); }
int32_t YudGetSpareBankRecords() { return gSettings.spareBankRecords; }
int32_t YudSetReservedValue(int32_t value) { return SetBeforeStart(gSettings.reservedValue, value); }
int32_t YudGetReservedValue() { return gSettings.reservedValue; }
int32_t YudSetStreamBufferSize(int32_t bytes) { return SetBeforeStart(gSettings.streamBufferSize, bytes); }
int32_t YudGetStreamBufferSize() { return gSettings.streamBufferSize; }

// ---- settings read where they are used ----

int32_t YudSetSampleChannels(int32_t count) {
    // Stored without a range check or a test for being started, as are the formats, rates and
    // subsystem mask below.
    gSettings.sampleChannels = count;
    return 1;
}
int32_t YudGetSampleChannels() { return gSettings.sampleChannels; }
int32_t YudSetStreamFormat(int32_t flags) {
    gSettings.streamFormat = flags;
    return 1;
}
int32_t YudTestStreamFormat(int32_t flag) { return Flag(gSettings.streamFormat, flag); }
int32_t YudGetStreamFormat() { return gSettings.streamFormat; }
int32_t YudSetBankSampleFormat(int32_t flags) {
    gSettings.bankSampleFormat = flags;
    return 1;
}
int32_t YudTestBankSampleFormat(int32_t flag) { return Flag(gSettings.bankSampleFormat, flag); }
int32_t YudGetBankSampleFormat() { return gSettings.bankSampleFormat; }
int32_t YudSetOutputFormat(int32_t flags) {
    gSettings.outputFormat = flags;
    return 1;
}
int32_t YudTestOutputFormat(int32_t flag) { return Flag(gSettings.outputFormat, flag); }
int32_t YudGetOutputFormat() { return gSettings.outputFormat; }
int32_t YudSetOutputRate(int32_t hz) {
    gSettings.outputRate = hz;
    return 1;
}
int32_t YudGetOutputRate() { return gSettings.outputRate; }
int32_t YudSetStreamRate(int32_t hz) {
    gSettings.streamRate = hz;
    return 1;
}
int32_t YudGetStreamRate() { return gSettings.streamRate; }
int32_t YudSetSubsystems(int32_t mask) {
    gSettings.subsystems = mask;
    return 1;
}
int32_t YudGetSubsystems() { return gSettings.subsystems; }
int32_t YudIsSubsystemOn(int32_t bit) { return Flag(gSettings.subsystems, bit); }
int32_t YudDropSubsystem(int32_t bit) {
    gSettings.subsystems ^= bit;
    return 1;
}
int32_t YudSetSampleDir(const char* dir) { return SetFolder(gSettings.sampleDir, dir); }
const char* YudGetSampleDir() { return gSettings.sampleDir; }
int32_t YudSetMusicDir(const char* dir) { return SetFolder(gSettings.musicDir, dir); }
const char* YudGetMusicDir() { return gSettings.musicDir; }
int32_t YudSetTalkDir(const char* dir) { return SetFolder(gSettings.talkDir, dir); }
const char* YudGetTalkDir() { return gSettings.talkDir; }

// ---- music ----

int32_t YudPlayMusic(int32_t number, int32_t type) {
    // The music types 1, 2 and 8 have the same numbers as the kinds YudCanUse knows, so the type
    // is passed straight in. A refused call returns before YudClearError and leaves an earlier
    // error standing.
    if (!YudCanUse(type)) return 0;
    YudClearError();
    return YudStartMusic(number, gSettings.musicVolume, type);
}

// Makes no permission test of its own for sequences and CD tracks, so the caller tests first, as
// YudPlayMusic does. Streamed music goes through YudPlayStream, which tests again and limits the
// volume to 100, so a music volume of 127 is passed on as 100.
int32_t YudStartMusic(int32_t number, int32_t volume, int32_t type) {
    if (type == kYudMusicXmidi || type == kYudMusicCd) return YudDriverPlayMusic(number, volume, type);
    if (type == kYudMusicStream) {
        // An int32_t prints as at most 11 characters, so with the extension and the terminator no
        // more than 16 of the 24 are used.
        char name[24];
        std::snprintf(name, sizeof name, "%ld.mus", long(number));
        return YudPlayStream(name, volume, 64);
    }
    return 0;
}

int32_t YudStopMusic(int32_t type) {
    if (type == kYudMusicXmidi || type == kYudMusicCd) {
        if (!YudCanUse(type)) return 0;
        YudClearError();
        return YudDriverStopMusic(type);
    }
    if (type == kYudMusicStream) {
        if (!YudCanUse(kYudKindStream)) return 0;
        YudClearError();
        return YudStopStream();
    }
    return 0;
}

int32_t YudIsMusicPlaying(int32_t type) {
    if (!YudCanUse(type)) return 0;
    YudClearError();
    if (type == kYudMusicStream) return YudIsStreamPlaying();
    return YudDriverIsMusicPlaying(type) ? 1 : 0;
}

int32_t YudSetMusicVolume(int32_t volume, int32_t type) {
    // Stored even when the music cannot be used now, so the next YudPlayMusic starts at this
    // level. The return value is the clamped setting, not a sign that it was applied.
    gSettings.musicVolume = YudClamp(volume, 0, 127);
    YudApplyMusicVolume(gSettings.musicVolume, type);
    return gSettings.musicVolume;
}

// Changes the level of the music without touching musicVolume, so a passing change does not lose
// the setting. When YudCanUse refuses, appliedMusicVolume keeps its old value.
int32_t YudApplyMusicVolume(int32_t volume, int32_t type) {
    if (!YudCanUse(type)) return 0;
    YudClearError();
    volume = YudClamp(volume, 0, 127);
    int32_t applied;
    if (type == kYudMusicStream)
        applied = YudSetStreamVolumePan(volume, 64) ? volume : 0;
    else
        applied = YudDriverSetMusicVolume(volume, type);
    gSettings.appliedMusicVolume = applied;
    return applied;
}

int32_t YudGetMusicVolume() { return gSettings.musicVolume; }
int32_t YudGetAppliedMusicVolume() { return gSettings.appliedMusicVolume; }

// ---- samples ----

int32_t YudPlaySample(int32_t sampleId, int32_t volume, int32_t pan) {
    if (!YudCanUse(kYudKindSamples)) return 0;
    YudClearError();
    // Only an exact -1 gets past the clamp; a volume of -5 becomes 0.
    if (volume != -1) volume = YudClamp(volume, 0, 100);
    // A pan below the range means the centre, as -1 does.
    if (pan != -1) pan = YudClamp(pan, -1, 127);
    return YudDriverPlaySample(sampleId, volume, pan);
}

int32_t YudStopSample(int32_t playId) {
    if (!YudCanUse(kYudKindSamples)) return 0;
    return YudDriverStopSample(playId);
}

int32_t YudIsSamplePlaying(int32_t playId) {
    if (!YudCanUse(kYudKindSamples)) return 0;
    YudClearError();
    return YudDriverIsSamplePlaying(playId);
}

int32_t YudSetSampleVolumePan(int32_t playId, int32_t volume, int32_t pan) {
    if (!YudCanUse(kYudKindSamples)) return 0;
    YudClearError();
    // Here anything below the range becomes -1 and so leaves the value as it is: a volume of -5
    // changes nothing, where YudPlaySample would take it as 0.
    return YudDriverSetSampleVolumePan(playId, YudClamp(volume, -1, 100), YudClamp(pan, -1, 127));
}

int32_t YudSetSamplePitch(int32_t playId, int32_t percent) {
    if (!YudCanUse(kYudKindSamples)) return 0;
    YudClearError();
    return YudDriverSetSamplePitch(playId, YudClamp(percent, -200, 200));
}

// Looks only in the table and asks no permission, so it also answers while samples are muted, and
// it does not load a sample that is absent.
int32_t YudIsSampleInBank(int32_t sampleId) { return SearchBank(sampleId) ? 1 : 0; }

// ---- the stream ----

int32_t YudPlayStream(const char* fileName, int32_t volume, int32_t pan) {
    if (!YudCanUse(kYudKindStream)) return 0;
    YudClearError();
    const int32_t result = YudDriverOpenStream(fileName, YudClamp(volume, -1, 100), YudClamp(pan, -1, 127));
    // A new stream starts from the master level, replacing what YudApplyStreamVolume recorded for
    // an earlier one. A failed open leaves the record alone.
    if (result) gSettings.appliedStreamVolume = gSettings.streamMasterVolume;
    return result;
}

int32_t YudIsStreamOpen() {
    if (!YudCanUse(kYudKindStream)) return 0;
    YudClearError();
    return YudDriverIsStreamOpen();
}

int32_t YudStopStream() {
    if (!YudCanUse(kYudKindStream)) return 0;
    YudClearError();
    return YudDriverStopStream();
}

int32_t YudSetStreamVolumePan(int32_t volume, int32_t pan) {
    if (!YudCanUse(kYudKindStream)) return 0;
    YudClearError();
    return YudDriverSetStreamVolumePan(YudClamp(volume, -1, 100), YudClamp(pan, -1, 127));
}

int32_t YudIsStreamPlaying() {
    if (!YudCanUse(kYudKindStream)) return 0;
    return YudDriverIsStreamPlaying();
}

// ---- master volumes and the mute mask ----

int32_t YudSetSampleMasterVolume(int32_t volume) {
    // Only stored here; no driver call follows, unlike for the stream's master volume.
    gSettings.sampleMasterVolume = YudClamp(volume, 0, 100);
    return gSettings.sampleMasterVolume;
}
int32_t YudGetSampleMasterVolume() { return gSettings.sampleMasterVolume; }

int32_t YudSetStreamMasterVolume(int32_t volume) {
    gSettings.streamMasterVolume = YudClamp(volume, 0, 100);
    YudApplyStreamVolume(gSettings.streamMasterVolume);
    return gSettings.streamMasterVolume;
}
int32_t YudGetStreamMasterVolume() { return gSettings.streamMasterVolume; }

int32_t YudApplyStreamVolume(int32_t volume) {
    volume = YudClamp(volume, 0, 100);
    // Without a stream sample the driver is not called, yet the level is still recorded as
    // applied.
    if (YudDriverStreamSample()) YudDriverSetStreamVolume(volume);
    gSettings.appliedStreamVolume = volume;
    return volume;
}
int32_t YudGetAppliedStreamVolume() { return gSettings.appliedStreamVolume; }

int32_t YudSetMuteMask(int32_t mask) {
    // This is a clamp, not a bit filter: 9 becomes 7 and mutes all three kinds, and a negative
    // mask becomes 0 and mutes none.
    gSettings.muteMask = YudClamp(mask, 0, 7);
    return 1;
}
int32_t YudGetMuteMask() { return gSettings.muteMask; }
int32_t YudEnableMusic(int32_t on) { return EnableBit(kYudMuteMusic, on); }
int32_t YudEnableSamples(int32_t on) { return EnableBit(kYudMuteSamples, on); }
int32_t YudEnableStream(int32_t on) { return EnableBit(kYudMuteStream, on); }
int32_t YudIsMusicEnabled() { return Flag(gSettings.muteMask, kYudMuteMusic) ? 0 : 1; }
int32_t YudAreSamplesEnabled() { return Flag(gSettings.muteMask, kYudMuteSamples) ? 0 : 1; }
int32_t YudIsStreamEnabled() { return Flag(gSettings.muteMask, kYudMuteStream) ? 0 : 1; }

// ---- service ----

int32_t YudService() {
    (void)YudIsStreamOpen();
    YudStepSweeps();
    // The result is the fade's alone; the stream query and the sweeps have no part in it.
    return YudStepMusicFade();
}

// ---- for the other modules ----

int32_t YudCanUse(int32_t kind) {
    // Before start-up every kind is refused, even kYudKindStarted. After it, a muted kind is
    // refused just like one whose subsystem is off: with subsystems 7, a loaded bank and mute mask
    // 2, samples give 0 while the stream gives 1.
    if (!gStarted) return 0;
    const int32_t mute = gSettings.muteMask;
    switch (kind) {
        case kYudKindStarted: return 1;
        case kYudXmidi:
        case kYudCdAudio: return YudIsSubsystemOn(kind) && !(mute & kYudMuteMusic) ? 1 : 0;
        // Samples and the stream share the digital bit but have separate mute bits, and only
        // samples need a loaded bank.
        case kYudKindSamples:
            return YudIsSubsystemOn(kYudDigital) && YudIsBankLoaded() && !(mute & kYudMuteSamples) ? 1 : 0;
        case kYudKindStream: return YudIsSubsystemOn(kYudDigital) && !(mute & kYudMuteStream) ? 1 : 0;
        default: return 0;
    }
}

int32_t YudIsStarted() { return gStarted ? 1 : 0; }

// Expects low to be no greater than high; both limits belong to the range.
int32_t YudClamp(int32_t value, int32_t low, int32_t high) {
    if (value > high) return high;
    if (value < low) return low;
    return value;
}

// The record returned lies in the bank table, and a later purge may mark it free, so do not keep
// the pointer across calls that can load samples.
YudBankRecord* YudFindBankRecord(int32_t sampleId) {
    if (YudBankRecord* record = SearchBank(sampleId)) return record;
    // Cleared so that YudLoadSampleOnDemand, which looks for a pending error after counting what
    // can be purged, does not trip over an old one. Its result is ignored because the second
    // search settles the matter.
    YudClearError();
    YudLoadSampleOnDemand(sampleId);
    if (YudBankRecord* record = SearchBank(sampleId)) return record;
    YUD_ERROR(28, 1);
    return nullptr;
}

int32_t YudNextPlayId() {
    // Wraps through the negative values back to 4, so 0, 2 and 3 are never handed out.
    gPlayIdCounter = int32_t(uint32_t(gPlayIdCounter) + 1u);
    // From 2147483647 the sum lands on the lowest negative number, which this lifts to 4. The
    // addition is done unsigned because signed overflow is undefined.
    if (gPlayIdCounter < 4) gPlayIdCounter = 4;
    return gPlayIdCounter;
}

void LocalDebugf(const char* format, ...) {
    char buffer[80];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy. Each way out below
    // has to end that copy.
    va_copy(again, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        std::fputs("ERROR: vsprintf() returned EOF in LocalDebugf()", stdout);
        return;
    }
    // A length of 79 still fits with its terminator, 80 does not. fputs prints the text as it is,
    // so a percent sign in it is not read as a format again.
    if (size_t(length) < sizeof buffer) {
        va_end(again);
        std::fputs(buffer, stdout);
        return;
    }
    // A longer text is printed whole rather than cut.
    std::vector<char> longer(size_t(length) + 1);
    std::vsnprintf(longer.data(), longer.size(), format, again);
    va_end(again);
    std::fputs(longer.data(), stdout);
}

void YudSetPlayIdCounterForTest(int32_t value) { gPlayIdCounter = value; }

void YudResetSettingsForTest() {
    // Stopped first, so that the driver and the heap go down before the settings they were started
    // with are replaced.
    if (gStarted) YudShutdown();
    gSettings = Settings{};
    gPlayIdCounter = 4;
    YudClearError();
}
