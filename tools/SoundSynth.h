// The data set's sound effects: the click and the equipment's move, fire and hit sounds, synthesised, written as
// "sfx/<id>.yud" sample files and the bank "sfx/1.bnk" that lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the game configures for the sound library: its heap holds the bank table (spare records + the bank file)
// and every sample listed in the bank.
constexpr int32_t kSoundHeapBytes = 1000000;
constexpr int32_t kSoundSpareBankRecords = 30;
constexpr int32_t kSoundBankRecordBytes = 36;
constexpr int32_t kSoundSampleHeaderBytes = 24;

struct SynthSample {
    int32_t rate = 22050;  // -1: a random rate between randLow and randHigh at each start
    int32_t randHigh = 0;
    int32_t randLow = 0;
    int32_t volumeOffset = 0;
    std::vector<int16_t> pcm;  // 16-bit signed mono
};

// The sample for a bank id: 1 the click, 1000 + n a move, 2000 + n a fire, 3000 + n a hit sound. Ids without a
// sound of their own get one shaped from their kind and number. The same id always gives the same sample.
SynthSample SynthesiseSound(int id);

// The ".yud" image: the 24-byte header (reserved, rate, high, low, loop count 1, volume offset), then the PCM.
std::vector<uint8_t> EncodeSampleFile(const SynthSample& sample);
// The ".bnk" image: one 36-byte record per id, the id first and the rest zero.
std::vector<uint8_t> EncodeSoundBank(const std::vector<int>& ids);

// Bytes the library heap needs to load that bank with those sample files; refused above kSoundHeapBytes.
int64_t SoundBankHeapBytes(size_t bankFileBytes, const std::vector<size_t>& sampleFileBytes);

// Writes the bank and its samples for these ids (1 is always added) into the game folder's "sfx/". False, with a
// message, when a file cannot be written or the bank would not fit the heap.
struct BuildContext;
bool WriteSoundEffects(const BuildContext& context, std::vector<int> ids);
