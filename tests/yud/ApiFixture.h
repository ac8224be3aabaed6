// The sound library started on the null audio output over a bank and samples written into a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "yud/Api.h"
#include "yud/Bank.h"
#include "yud/Driver.h"
#include "yud/Error.h"
#include "yud/File.h"
#include "yud/Memory.h"

namespace yudtest {

struct SampleFields {
    int32_t rate = 22050;
    int32_t rateHigh = 0;
    int32_t rateLow = 0;
    int32_t loops = 1;
    int32_t volumeOffset = 0;
    std::vector<int16_t> pcm = std::vector<int16_t>(2205, 1000);  // 0.1 s of a constant level
};

inline void PutInt(std::string& out, int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

inline void WriteSample(const TempDir& dir, int32_t id, const SampleFields& s) {
    std::string file;
    for (int32_t v : {0, s.rate, s.rateHigh, s.rateLow, s.loops, s.volumeOffset}) PutInt(file, v);
    file.append(reinterpret_cast<const char*>(s.pcm.data()), s.pcm.size() * 2);
    Put(dir / (std::to_string(id) + ".yud"), file);
}

// A bank file lists ids in 36-byte records, ending at -1 or at the end of the file.
inline void WriteBank(const TempDir& dir, int32_t bank, const std::vector<int32_t>& ids) {
    std::string file;
    for (int32_t id : ids) {
        PutInt(file, id);
        file.append(32, '\0');
    }
    Put(dir / (std::to_string(bank) + ".bnk"), file);
}

inline void WriteStream(const TempDir& dir, const std::string& name, size_t bytes, int16_t level = 2000) {
    std::string file(bytes, '\0');
    for (size_t i = 0; i + 1 < bytes; i += 2) std::memcpy(&file[i], &level, 2);
    Put(dir / name, file);
}

struct Library : ::testing::Test {
    TempDir dir;

    void SetUp() override {
        PlatClockSetVirtual(true);
        PlatOptions o;
        o.video = "null:hold";
        o.sound = "null";
        ASSERT_TRUE(PlatStartup(o));
        YudResetSettingsForTest();
        PlatAudioClearRefusals();
        ASSERT_EQ(YudSetSampleDir(dir.path.c_str()), 1);
        ASSERT_EQ(YudSetTalkDir(dir.path.c_str()), 1);
        // As the game asks: 16-bit mono samples and a 16-bit stereo stream.
        YudSetBankSampleFormat(kYudFormat16Bit | kYudFormatMono);
        YudSetStreamFormat(kYudFormat16Bit | kYudFormatStereo);
    }
    void TearDown() override {
        YudResetSettingsForTest();
        // Callbacks a test installed do not outlive it.
        YudClearMemoryCallbacks();
        YudClearFileCallbacks();
        PlatAudioClearRefusals();
        PlatAudioClearLog();
        PlatShutdown();
        PlatClockSetVirtual(false);
    }

    // Digital sound only, so start-up reports every subsystem it was asked for.
    void Start(int32_t subsystems = kYudDigital) {
        YudSetSubsystems(subsystems);
        // Room for samples of a second or two, as the game's heap has.
        if (YudGetHeapSize() < 1000000) YudSetHeapSize(1000000);
        YudStartup();
        ASSERT_EQ(YudIsStarted(), 1);
        PlatAudioClearLog();
    }
    // Bank 1 of the ids given, each a plain sample unless `fields` says otherwise.
    void LoadBank(const std::vector<int32_t>& ids, const SampleFields& fields = {}) {
        for (int32_t id : ids) WriteSample(dir, id, fields);
        WriteBank(dir, 1, ids);
        ASSERT_EQ(YudLoadBank(1), 1);
    }

    // Lets the virtual clock run, pumping as the message loop does (the stream's timer and the null mixer).
    static void Run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 10) {
            PlatClockAdvance(10);
            PlatAudioPump();
        }
    }

    static std::vector<PlatAudioLogEntry> Starts() {
        std::vector<PlatAudioLogEntry> out;
        for (const PlatAudioLogEntry& e : PlatAudioLog())
            if (e.kind == PlatAudioLogEntry::Start) out.push_back(e);
        return out;
    }
    static std::vector<uint32_t> Loads() {
        std::vector<uint32_t> out;
        for (const PlatAudioLogEntry& e : PlatAudioLog())
            if (e.kind == PlatAudioLogEntry::Load) out.push_back(e.length);
        return out;
    }
};

}  // namespace yudtest
