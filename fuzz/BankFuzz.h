// One fuzz input through the sound library's bank and sample loaders. The first byte picks the bank-sample format
// (bits 0-1), the heap size (bits 2-3) and the spare records (bits 4-6); then come the bank file 1.bnk and up to
// eight sample files 1.yud..8.yud, each behind its 16-bit little-endian length. The files are served from memory.
// Bank 1 is loaded and samples 1 to 8 and every listed id are played: whatever the files hold, the heap stays in
// order, every record that holds an image holds the file it was read from and a playable header, and a loaded
// bank has an image for every id it lists.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "yud/Api.h"
#include "yud/Bank.h"
#include "yud/Error.h"
#include "yud/File.h"
#include "yud/Heap.h"
#include "yud/Memory.h"

namespace bankfuzz {

inline std::map<std::string, std::vector<uint8_t>>& Files() {
    static std::map<std::string, std::vector<uint8_t>> files;
    return files;
}

inline int32_t ReadFromMemory(const char* path, void* buffer, uint32_t size) {
    auto it = Files().find(path);
    if (it == Files().end() || it->second.size() < size) return 0;
    if (size != 0) std::memcpy(buffer, it->second.data(), size);
    return 1;
}

inline uint32_t SizeFromMemory(const char* path) {
    auto it = Files().find(path);
    return it == Files().end() ? 0 : static_cast<uint32_t>(it->second.size());
}

constexpr int32_t kFormats[4] = {5, 6, 9, 10};
constexpr int32_t kHeaps[4] = {400, 2000, 8000, 64000};
constexpr int32_t kSamples = 8;

inline std::string SamplePath(int32_t id) { return "mem/" + std::to_string(static_cast<int16_t>(id)) + ".yud"; }

// The heap's blocks back to back from the arena's start, free descriptors after them.
inline std::string HeapFault() {
    uint32_t offset = 0;
    bool freeSeen = false;
    for (uint32_t i = 0; i < YudHeapBlockCount(); ++i) {
        const YudHeapBlock& b = YudHeapBlocks()[i];
        if (b.tag == kYudBlockFree) {
            if (b.start != nullptr || b.size != 0) return "a free descriptor holds a block";
            freeSeen = true;
            continue;
        }
        if (freeSeen) return "a used block above a free descriptor";
        if (b.start != YudHeapArena() + offset) return "a block not where the last one ended";
        offset += b.size;
    }
    if (offset != YudHeapUsed() || offset > YudHeapSize()) return "the bytes in use do not add up";
    return "";
}

inline std::string BankFault() {
    std::string heap = HeapFault();
    if (!heap.empty()) return heap;
    const YudBankRecord* records = YudGetBankRecords();
    for (int32_t i = 0; i < YudGetBankRecordCount(); ++i) {
        const YudBankRecord& r = records[i];
        const uint8_t* image = YudBankRecordImage(&r);
        if (r.sampleId == -1) {
            if (image != nullptr || r.size != 0) return "a free record holds an image";
            continue;
        }
        if (image == nullptr) {
            if (YudIsBankLoaded() != 0) return "a loaded bank lists an id without its image";
            continue;
        }
        auto file = Files().find(SamplePath(r.sampleId));
        if (file == Files().end()) return "an image without a file";
        if (static_cast<size_t>(r.size) != file->second.size() ||
            std::memcmp(image, file->second.data(), file->second.size()) != 0)
            return "an image that is not its file";
        if (std::memcmp(&r.header, image, sizeof r.header) != 0) return "a header copy that is not the image's";
        if (YudCheckSampleImage(r.sampleId, image, static_cast<uint32_t>(r.size)) == 0) return "a damaged image";
    }
    return "";
}

inline void Install(const uint8_t* data, size_t size) {
    Files().clear();
    if (size == 0) return;
    size_t at = 1;
    auto chunk = [&](const std::string& path) {
        if (at >= size) return false;
        size_t length = data[at];
        if (at + 1 < size) length |= size_t{data[at + 1]} << 8;
        at += 2;
        if (at > size) at = size;
        if (length > size - at) length = size - at;
        Files()[path].assign(data + at, data + at + length);
        at += length;
        return true;
    };
    if (!chunk("mem/1.bnk")) return;
    for (int32_t id = 1; id <= kSamples && chunk(SamplePath(id));) ++id;
}

// Runs one input; the empty text when every check held, else what went wrong. `loaded` tells whether bank 1 was.
inline std::string RunOne(const uint8_t* data, size_t size, bool* loaded = nullptr) {
    Install(data, size);
    const uint8_t flags = size != 0 ? data[0] : 0;
    YudResetSettingsForTest();
    YudClearFileCallbacks();
    YudClearMemoryCallbacks();
    YudSetFileCallbacks(ReadFromMemory, SizeFromMemory);
    YudSetSampleDir("mem/");
    YudSetSubsystems(kYudDigital);
    YudSetBankSampleFormat(kFormats[flags & 3]);
    YudSetHeapSize(kHeaps[(flags >> 2) & 3]);
    YudSetSpareBankRecords((flags >> 4) & 7);
    std::string fault;
    if (YudStartup() == 0) fault = "the library did not start";
    const int32_t result = fault.empty() ? YudLoadBank(1) : 0;
    if (loaded != nullptr) *loaded = result != 0;
    if (fault.empty()) fault = BankFault();
    if (fault.empty() && result != 0) {
        std::vector<int32_t> ids;
        for (int32_t id = 1; id <= kSamples; ++id) ids.push_back(id);
        for (int32_t i = 0; i < YudGetBankRecordCount() && ids.size() < 40; ++i)
            if (YudGetBankRecords()[i].sampleId != -1) ids.push_back(YudGetBankRecords()[i].sampleId);
        for (int32_t id : ids) {
            YudStopSample(kYudPlayIdAll);
            const int32_t played = YudPlaySample(id, 100, 64);
            if (played != 0 && YudIsSampleInBank(id) == 0) fault = "a sample played without a record";
            if (fault.empty()) fault = BankFault();
            if (!fault.empty()) break;
            PlatAudioNullMix(256);
        }
    }
    YudShutdown();
    YudClearFileCallbacks();
    YudClearMemoryCallbacks();
    YudResetSettingsForTest();
    return fault;
}

inline void PutInt(std::vector<uint8_t>& out, int32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

inline std::vector<uint8_t> Bank(const std::vector<int32_t>& ids, size_t tail = 0) {
    std::vector<uint8_t> bank;
    for (int32_t id : ids) {
        PutInt(bank, id);
        bank.insert(bank.end(), 32, 0);
    }
    bank.insert(bank.end(), tail, 0);
    return bank;
}

inline std::vector<uint8_t> Sample(int32_t rate, int32_t high, int32_t low, int32_t loops, int32_t offset, size_t pcm) {
    std::vector<uint8_t> s;
    for (int32_t v : {0, rate, high, low, loops, offset}) PutInt(s, v);
    for (size_t i = 0; i < pcm; ++i) s.push_back(static_cast<uint8_t>(i * 7));
    return s;
}

inline std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

inline std::vector<uint8_t> Input(uint8_t flags, const std::vector<std::vector<uint8_t>>& files) {
    std::vector<uint8_t> in{flags};
    for (const auto& f : files) {
        in.push_back(static_cast<uint8_t>(f.size() & 0xFF));
        in.push_back(static_cast<uint8_t>(f.size() >> 8));
        in.insert(in.end(), f.begin(), f.end());
    }
    return in;
}

// Seeds: a sound bank with an entry after its end, a 16-bit bank in a small heap that purges, one with damaged samples
// and a part record, and an empty bank whose samples all come on demand into a tight heap.
inline std::vector<std::vector<uint8_t>> SeedInputs() {
    const auto s8 = [](size_t pcm) { return Sample(22050, 0, 0, 1, 0, pcm); };
    return {
        Input(0x0C | 0x20, {Bank({1, 2, -1, 3}), s8(100), Sample(-1, 30000, 20000, 1, -10, 60), s8(40)}),
        Input(0x01 | 0x04 | 0x10,
              {Bank({1, 2, 3}), s8(200), s8(300), s8(100), s8(600), s8(700), Sample(11025, 0, 0, 0, 5, 50)}),
        Input(0x08 | 0x30, {Bank({1, 2, 3, 40000}, 10), s8(10), Sample(0, 0, 0, 1, 0, 10), Cut(s8(1), 20)}),
        Input(0x00 | 0x10, {Bank({-1}), s8(100), s8(120), s8(90), s8(60)}),
    };
}

}  // namespace bankfuzz
