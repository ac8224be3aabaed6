// Small sound-library fixtures: sample and bank files written into a temporary folder, the library started on the
// headless platform, and a look at the last-error record.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "TempDir.h"
#include "yud/Api.h"
#include "yud/Bank.h"
#include "yud/Error.h"
#include "yud/File.h"
#include "yud/Heap.h"
#include "yud/Memory.h"

// The head of a sample file, field by field as the file holds it.
struct SampleHead {
    int32_t rate = 22050;
    int32_t high = 0;
    int32_t low = 0;
    int32_t loops = 1;
    int32_t offset = 0;
};

inline void PutInt(std::string& bytes, int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    bytes.append(b, 4);
}

// A sample file image: the 24-byte head and `pcm` bytes of sound counting up from `first`.
inline std::string SampleBytes(const SampleHead& h, size_t pcm, uint8_t first = 0) {
    std::string bytes;
    PutInt(bytes, 0);
    PutInt(bytes, h.rate);
    PutInt(bytes, h.high);
    PutInt(bytes, h.low);
    PutInt(bytes, h.loops);
    PutInt(bytes, h.offset);
    for (size_t i = 0; i < pcm; ++i) bytes.push_back(static_cast<char>(first + i));
    return bytes;
}

// A bank file: 36 bytes per id, the 32 behind each id filled with junk the loader must not trust.
inline std::string BankBytes(const std::vector<int32_t>& ids, size_t tail = 0) {
    std::string bytes;
    for (int32_t id : ids) {
        PutInt(bytes, id);
        bytes.append(32, '\xEE');
    }
    bytes.append(tail, '\xEE');
    return bytes;
}

inline std::string ModuleName(const YudErrorRecord& e) {
    if (e.module == nullptr) return "";
    std::string m = e.module;
    size_t slash = m.find_last_of('/');
    return slash == std::string::npos ? m : m.substr(slash + 1);
}

// "Bank.cpp 10/1": the module, number and severity of the pending error, or "clear".
inline std::string LastError() {
    const YudErrorRecord& e = YudGetLastError();
    if (YudIsErrorPending() == 0) return "clear";
    return ModuleName(e) + " " + std::to_string(e.number) + "/" + std::to_string(e.severity);
}

// The library started on the headless platform, its sample and talk folders in a temporary folder.
struct YudLibrary : HeadlessPlatform {
    TempDir dir;

    void SetUp() override {
        HeadlessPlatform::SetUp();
        YudResetSettingsForTest();
        YudClearFileCallbacks();
        YudClearMemoryCallbacks();
        YudSetSampleDir(dir.path.c_str());
        YudSetTalkDir(dir.path.c_str());
        YudSetMusicDir(dir.path.c_str());
        YudSetSubsystems(kYudDigital);
    }
    void TearDown() override {
        YudResetSettingsForTest();
        YudClearFileCallbacks();
        YudClearMemoryCallbacks();
        HeadlessPlatform::TearDown();
    }
    void Start() { ASSERT_EQ(YudStartup(), 1) << LastError(); }
    std::string SamplePath(int32_t id) const { return dir / (std::to_string(id) + ".yud"); }
    void WriteSample(int32_t id, const SampleHead& h = {}, size_t pcm = 100) {
        Put(SamplePath(id), SampleBytes(h, pcm));
    }
    void WriteBank(int32_t bank, const std::vector<int32_t>& ids, size_t tail = 0) {
        Put(dir / (std::to_string(bank) + ".bnk"), BankBytes(ids, tail));
    }
    const YudBankRecord* Record(int32_t id) const {
        for (int32_t i = 0; i < YudGetBankRecordCount(); ++i)
            if (YudGetBankRecords()[i].sampleId == id) return &YudGetBankRecords()[i];
        return nullptr;
    }
};
