// The sample bank: the samples a bank file lists, each read whole into a locked heap block, and samples loaded
// on demand into purgeable blocks. Files are little-endian.
#pragma once

#include <cstdint>

// The 24-byte head of a ".yud" sample file; raw PCM in the bank-sample format follows to the end of the file.
struct YudSampleHeader {
    int32_t reserved;
    int32_t rate;      // Hz; -1 a random rate at each start
    int32_t rateHigh;  // random-rate bounds: low + r mod max(high - low, 1)
    int32_t rateLow;
    int32_t loopCount;     // 1 plays once, 0 forever
    int32_t volumeOffset;  // added to the playing volume
};
static_assert(sizeof(YudSampleHeader) == 24);

// One record of the bank table, 36 bytes as in the ".bnk" file (of which only the id is read). The image is
// kept as its place in the heap arena, so the table's size is what the file and the spare records take.
struct YudBankRecord {
    int32_t sampleId;  // -1 free
    int32_t size;      // bytes of the sample file, header included
    uint32_t image;    // offset of the image in the arena + 1; 0 when free
    YudSampleHeader header;
};
static_assert(sizeof(YudBankRecord) == 36);

constexpr int32_t kYudBankRecordSize = 36;
constexpr int32_t kYudSampleHeaderSize = 24;

// The sample image of a record (its header first), NULL when the record holds none.
const uint8_t* YudBankRecordImage(const YudBankRecord* record);
// The PCM behind the header and its length in bytes.
const uint8_t* YudBankRecordData(const YudBankRecord* record);
int32_t YudBankRecordDataLength(const YudBankRecord* record);

// The bank table (records 0 to count - 1; NULL and 0 before a bank was read) and the loaded flag.
YudBankRecord* YudGetBankRecords();
int32_t YudGetBankRecordCount();
int32_t YudIsBankLoaded();

// 1 when bank n (1..99,999,999) and every sample it lists were loaded; the heap is reset first.
int32_t YudLoadBank(int32_t bank);
// The loaded bank's number, or -1.
int32_t YudGetCurrentBank();
// Reads bank file n into a new bank table (file entries + spare records); the table or NULL.
YudBankRecord* YudReadBankIndex(int32_t bank);
// Reads one sample file into a new locked block; the image (and its size) or NULL.
uint8_t* YudLoadSampleFile(int32_t sampleId, int32_t* size);
// 1 when the sample now has a bank record, loaded into a purgeable block (purging others if need be).
int32_t YudLoadSampleOnDemand(int32_t sampleId);
// Told by the heap's purge of every purgeable block it frees: the record holding it becomes free.
int32_t YudForgetPurgedSample(const void* block);
// Forgets the bank (the heap holding it was reset or destroyed).
void YudForgetBank();

// Checks a sample image of `size` bytes for the bank-sample format; 1 when it may be played, else 0 with a
// trace of what is wrong. Shared by the bank and on-demand loads (and the fuzz target).
int32_t YudCheckSampleImage(int32_t sampleId, const uint8_t* image, uint32_t size);
