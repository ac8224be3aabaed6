/*
 * Fills and looks after the bank table, which lives in a block of the same heap as the sample
 * images. YudLoadBank resets the heap, takes the ids from YudReadBankIndex and reads each listed
 * sample into a locked block; YudLoadSampleOnDemand later puts single samples into free records,
 * purging others when room is short. On both paths the file's number, size and header are checked
 * before a record is filled. The table pointer and count are shared by all of this and hold only
 * as long as the heap block does, so YudForgetBank has to drop them when it goes.
 */
#include "yud/Bank.h"

#include <cstring>

#include "yud/Api.h"
#include "yud/Error.h"
#include "yud/File.h"
#include "yud/Heap.h"

namespace {
YudBankRecord* gRecords = nullptr;  // in a locked heap block
// Counts every record of the table, free and spare ones included, not the samples loaded.
int32_t gCount = 0;
// Becomes 1 only when YudLoadBank has run to its end; the table can already exist while this is
// still 0.
int32_t gLoaded = 0;
int32_t gCurrentBank = -1;

// Rates a sound card can play; anything outside would be silence or noise at best.
constexpr int32_t kHighestRate = 192000;
// Far past the volume scale either way, yet no sum of volumes can overflow.
constexpr int32_t kLargestVolumeOffset = 1000;

// The zeroed image field is what YudBankRecordImage takes for an empty record. The id is set
// afterwards because the zeroing would leave it at 0 instead of the free mark.
void MarkFree(YudBankRecord& record) {
    std::memset(&record, 0, sizeof record);
    record.sampleId = -1;
}

// Bytes for one sample across its channels, from the current bank format: 8-bit mono (5) gives 1,
// 16-bit stereo (10) gives 4.
uint32_t FrameBytes() {
    uint32_t bytes = YudTestBankSampleFormat(kYudFormat8Bit) != 0 ? 1 : 2;
    uint32_t channels = YudTestBankSampleFormat(kYudFormatMono) != 0 ? 1 : 2;
    return bytes * channels;
}

// What the file's size alone shows: a head cut short, or PCM that ends inside a frame.
bool SampleSizeIsSound(int32_t sampleId, uint32_t size) {
    // Tested first because the subtraction below is unsigned and would wrap for a shorter file.
    // With 4-byte frames, 1027 bytes leave 1003 of sound, remainder 3, and are refused; exactly 24
    // bytes pass with no sound at all.
    if (size < static_cast<uint32_t>(kYudSampleHeaderSize)) {
        LocalDebugf("Yud: sample %d refused: %u bytes, shorter than its header\n", sampleId, size);
        return false;
    }
    uint32_t frame = FrameBytes();
    if ((size - kYudSampleHeaderSize) % frame != 0) {
        LocalDebugf("Yud: sample %d refused: %u bytes of sound, not whole %u-byte frames\n", sampleId,
                    size - kYudSampleHeaderSize, frame);
        return false;
    }
    return true;
}

bool RateIsSound(int32_t hz) { return hz >= 1 && hz <= kHighestRate; }

bool HeaderIsSound(int32_t sampleId, const YudSampleHeader& header) {
    // With -1 the rate is drawn from the two bounds, so both must be playable. Their order is not
    // checked.
    if (header.rate == -1) {
        if (!RateIsSound(header.rateLow) || !RateIsSound(header.rateHigh)) {
            LocalDebugf("Yud: sample %d refused: random rate %d..%d Hz\n", sampleId, header.rateLow, header.rateHigh);
            return false;
        }
    } else if (!RateIsSound(header.rate)) {
        LocalDebugf("Yud: sample %d refused: rate %d Hz\n", sampleId, header.rate);
        return false;
    }
    if (header.loopCount < 0) {
        LocalDebugf("Yud: sample %d refused: loop count %d\n", sampleId, header.loopCount);
        return false;
    }
    if (header.volumeOffset < -kLargestVolumeOffset || header.volumeOffset > kLargestVolumeOffset) {
        LocalDebugf("Yud: sample %d refused: volume offset %d\n", sampleId, header.volumeOffset);
        return false;
    }
    return true;
}

// The image must lie in the heap arena. Its offset is stored plus one, so an image at the very
// start gives 1 and 0 stays free to mean none.
void FillRecord(YudBankRecord& record, int32_t sampleId, const uint8_t* image, uint32_t size) {
    record.sampleId = sampleId;
    record.size = static_cast<int32_t>(size);
    record.image = static_cast<uint32_t>(image - YudHeapArena()) + 1;
    std::memcpy(&record.header, image, sizeof record.header);
}

// Reads a sample file into a new block of `tag`; `damaged` tells a refused image from a missing file.
uint8_t* ReadSample(int32_t sampleId, int32_t tag, uint32_t size, bool& damaged) {
    damaged = false;
    // No room and a failed read both leave damaged false, which makes YudLoadBank give up; only a
    // failed check sets it. Once the block exists, each failure releases it.
    uint8_t* image = static_cast<uint8_t*>(YudHeapAlloc(size, tag));
    if (image == nullptr) return nullptr;
    if (YudReadFile(kYudFileSample, sampleId, image, size) == 0) {
        YUD_ERROR(11, 1);
        YudHeapRelease(image);
        return nullptr;
    }
    if (YudCheckSampleImage(sampleId, image, size) == 0) {
        damaged = true;
        YUD_ERROR(11, 1);
        YudHeapRelease(image);
        return nullptr;
    }
    return image;
}

// The size of a sample's file, or 0 (error 10) when it has none or its number names another file.
uint32_t SampleFileSize(int32_t sampleId) {
    uint32_t size = 0;
    if (YudNumberNamesFile(sampleId) == 0) {
        LocalDebugf("Yud: sample %d refused: its number names no file\n", sampleId);
        YUD_ERROR(10, 1);
        return 0;
    }
    if (YudGetFileSize(kYudFileSample, sampleId, &size) == 0) {
        YUD_ERROR(10, 1);
        return 0;
    }
    return size;
}

uint8_t* LoadSampleFile(int32_t sampleId, int32_t* size, bool& damaged) {
    // A listed id that names no file of its own is as good as a damaged sample.
    damaged = YudNumberNamesFile(sampleId) == 0;
    uint32_t bytes = SampleFileSize(sampleId);
    if (bytes == 0) return nullptr;
    if (!SampleSizeIsSound(sampleId, bytes)) {
        damaged = true;
        YUD_ERROR(11, 1);
        return nullptr;
    }
    // The size is handed out only on success, so a caller's variable keeps its value when NULL
    // comes back.
    uint8_t* image = ReadSample(sampleId, kYudBlockLocked, bytes, damaged);
    if (image != nullptr && size != nullptr) *size = static_cast<int32_t>(bytes);
    return image;
}
}  // namespace

const uint8_t* YudBankRecordImage(const YudBankRecord* record) {
    if (record == nullptr || record->image == 0 || YudHeapArena() == nullptr) return nullptr;
    // Summed in 64 bits so that a large size cannot wrap past the test. For image 101 and size 50
    // the end is 150, which must lie within the heap.
    uint64_t end = uint64_t{record->image} - 1 + static_cast<uint32_t>(record->size);
    if (end > YudHeapSize()) return nullptr;
    return YudHeapArena() + (record->image - 1);
}

const uint8_t* YudBankRecordData(const YudBankRecord* record) {
    const uint8_t* image = YudBankRecordImage(record);
    return image != nullptr ? image + kYudSampleHeaderSize : nullptr;
}

int32_t YudBankRecordDataLength(const YudBankRecord* record) {
    return YudBankRecordImage(record) != nullptr ? record->size - kYudSampleHeaderSize : 0;
}

YudBankRecord* YudGetBankRecords() { return gRecords; }

int32_t YudGetBankRecordCount() { return gCount; }

int32_t YudIsBankLoaded() { return gLoaded; }

int32_t YudGetCurrentBank() { return gCurrentBank; }

// Releases nothing; it only drops the references to a table whose heap block is gone.
void YudForgetBank() {
    gRecords = nullptr;
    gCount = 0;
    gLoaded = 0;
    gCurrentBank = -1;
}

int32_t YudCheckSampleImage(int32_t sampleId, const uint8_t* image, uint32_t size) {
    // The size test comes before the copy, which would otherwise read past an image shorter than
    // the header.
    if (image == nullptr || !SampleSizeIsSound(sampleId, size)) return 0;
    YudSampleHeader header;
    std::memcpy(&header, image, sizeof header);
    return HeaderIsSound(sampleId, header) ? 1 : 0;
}

int32_t YudLoadBank(int32_t bank) {
    if (bank <= 0 || bank >= 100000000) return 0;
    // Refused before anything is reset: the bank loaded before stays.
    if (YudNumberNamesFile(bank) == 0) {
        LocalDebugf("Yud: bank %d refused: its number names no file\n", bank);
        return 0;
    }
    // Cleared before the work starts, so a load that fails midway leaves YudCanUse refusing
    // samples.
    gLoaded = 0;
    gCurrentBank = -1;
    YudClearError();
    if (YudHeapReset() == 0) return 0;
    YudBankRecord* records = YudReadBankIndex(bank);
    if (records == nullptr) return 0;
    // The first free id ends the list. Marking a damaged record free below does not stop the loop,
    // since it has already moved past that test; the gap can later take a sample loaded on demand.
    for (int32_t i = 0; i < gCount && records[i].sampleId != -1; ++i) {
        YudBankRecord& record = records[i];
        int32_t size = 0;
        bool damaged = false;
        uint8_t* image = LoadSampleFile(record.sampleId, &size, damaged);
        if (image == nullptr) {
            // A damaged sample is left out and the rest of the bank plays; a missing one fails the bank.
            if (!damaged) return 0;
            MarkFree(record);
            continue;
        }
        FillRecord(record, record.sampleId, image, static_cast<uint32_t>(size));
    }
    // Samples left out were traced; the load itself succeeded.
    YudClearError();
    gLoaded = 1;
    gCurrentBank = bank;
    return 1;
}

YudBankRecord* YudReadBankIndex(int32_t bank) {
    uint32_t size = 0;
    if (YudGetFileSize(kYudFileBank, bank, &size) == 0) {
        YUD_ERROR(10, 1);
        return nullptr;
    }
    int32_t spare = YudGetSpareBankRecords();
    if (spare < 0) spare = 0;
    // Worked out in 64 bits so that an oversized total is refused instead of wrapping to a small
    // block. A 360-byte file with 30 spare records needs 1080 + 360 = 1440 bytes.
    uint64_t bytes = uint64_t{static_cast<uint32_t>(spare)} * kYudBankRecordSize + size;
    void* block = bytes <= UINT32_MAX ? YudHeapAlloc(static_cast<uint32_t>(bytes), kYudBlockLocked) : nullptr;
    if (block == nullptr) {
        YUD_ERROR(20, 1);
        return nullptr;
    }
    if (YudReadFile(kYudFileBank, bank, block, size) == 0) {
        YUD_ERROR(11, 1);
        YudHeapReset();
        return nullptr;
    }
    // Rounds down: 100 bytes give 2 records, and the 28 left over are ignored.
    uint32_t entries = size / kYudBankRecordSize;
    if (size % kYudBankRecordSize != 0)
        LocalDebugf("Yud: bank %d: %u bytes, not whole records; %u read\n", bank, size, entries);
    auto* records = static_cast<YudBankRecord*>(block);
    // Only the ids come from the file; entries after the list's end hold nothing.
    bool ended = false;
    for (uint32_t i = 0; i < entries; ++i) {
        // The id is saved before MarkFree wipes the record. Ids 5, 7, -1, 9 become 5, 7, -1, -1.
        int32_t id = records[i].sampleId;
        ended = ended || id == -1;
        MarkFree(records[i]);
        if (!ended) records[i].sampleId = id;
    }
    for (uint32_t i = entries; i < entries + static_cast<uint32_t>(spare); ++i) MarkFree(records[i]);
    // Published only once each record is either a listed id or free, so a search never meets raw
    // file bytes.
    gRecords = records;
    gCount = static_cast<int32_t>(entries) + spare;
    return records;
}

uint8_t* YudLoadSampleFile(int32_t sampleId, int32_t* size) {
    bool damaged = false;
    return LoadSampleFile(sampleId, size, damaged);
}

int32_t YudLoadSampleOnDemand(int32_t sampleId) {
    uint32_t size = SampleFileSize(sampleId);
    if (size == 0) return 0;
    // A damaged sample is refused before anything is purged for it: its head is read and checked first.
    YudSampleHeader header;
    if (!SampleSizeIsSound(sampleId, size)) {
        YUD_ERROR(11, 1);
        return 0;
    }
    if (YudReadFile(kYudFileSample, sampleId, &header, sizeof header) == 0) {
        YUD_ERROR(11, 1);
        return 0;
    }
    if (!HeaderIsSound(sampleId, header)) {
        YUD_ERROR(11, 1);
        return 0;
    }
    // The first purge call only asks how much can be reached and the second one frees. If 50000
    // bytes are needed and 40000 can be reached, error 23 is raised and no sample is lost for
    // nothing.
    if (YudHeapAvailable() < size) {
        uint32_t reachable = YudHeapPurge(kYudPurgeCount, size);
        // A count of 0 with an error pending means the purge has already given its reason, so
        // error 23 is not raised over it.
        if (reachable == 0 && YudIsErrorPending() != 0) return 0;
        if (reachable < size) {
            YUD_ERROR(23, 1);
            return 0;
        }
        if (YudHeapPurge(kYudPurgeFree, size) < size) return 0;
    }
    // Looked for after the purge, because purged samples give their records back through
    // YudForgetPurgedSample.
    YudBankRecord* record = nullptr;
    for (int32_t i = 0; i < gCount && record == nullptr; ++i)
        if (gRecords[i].sampleId == -1) record = &gRecords[i];
    if (record == nullptr) {
        YUD_ERROR(33, 1);
        return 0;
    }
    bool damaged = false;
    // Reads the whole file and checks the image again, this time in a block that a later purge may
    // take.
    uint8_t* image = ReadSample(sampleId, kYudBlockPurgeable, size, damaged);
    if (image == nullptr) return 0;
    FillRecord(*record, sampleId, image, size);
    return 1;
}

// Finds the record by the address of its image, so block must be the start of the sample's block.
// Error 29 tells that no record holds it.
int32_t YudForgetPurgedSample(const void* block) {
    for (int32_t i = 0; i < gCount; ++i) {
        if (YudBankRecordImage(&gRecords[i]) == block) {
            MarkFree(gRecords[i]);
            return 1;
        }
    }
    YUD_ERROR(29, 1);
    return 0;
}
