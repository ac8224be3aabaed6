// The stream's two buffers and the refill timer, by hand and on the virtual clock through the message pump.
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioFixture.h"
#include "platform/Clock.h"
#include "platform/Window.h"

using Stream = NullSound;

namespace {
std::vector<int16_t> Left(const std::vector<int16_t>& stereo) {
    std::vector<int16_t> v;
    for (size_t i = 0; i < stereo.size(); i += 2) v.push_back(stereo[i]);
    return v;
}

PlatAudioSample* StreamHandle(PlatAudioDriver* driver) {
    PlatAudioSample* s = PlatAudioAllocateSample(driver);
    PlatAudioInitSample(s);
    PlatAudioSetSampleType(s, PLAT_SAMPLE_16_MONO, PLAT_SAMPLE_SIGNED);
    PlatAudioSetSampleRate(s, 22050);
    return s;
}
}  // namespace

TEST_F(Stream, BuffersAlternateAndPlayInTheOrderLoaded) {
    PlatAudioSample* s = StreamHandle(driver);
    EXPECT_EQ(PlatAudioSampleBufferReady(s), 0);
    const int16_t a[] = {1, 2, 3}, b[] = {4, 5}, c[] = {6};
    PlatAudioLoadSampleBuffer(s, 0, a, sizeof a);
    // Loading into the idle handle started it.
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_PLAYING);
    EXPECT_EQ(PlatAudioSampleBufferReady(s), 1);
    PlatAudioLoadSampleBuffer(s, 1, b, sizeof b);
    EXPECT_EQ(PlatAudioSampleBufferReady(s), -1);
    // A queued buffer takes nothing new.
    const int16_t junk[] = {99};
    PlatAudioLoadSampleBuffer(s, 0, junk, sizeof junk);
    EXPECT_EQ(Left(Mix(3)), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(PlatAudioSampleBufferReady(s), 0);
    PlatAudioLoadSampleBuffer(s, 0, c, sizeof c);
    // Starved after the queued data: silence, still playing, and it goes on with the next load.
    EXPECT_EQ(Left(Mix(5)), (std::vector<int16_t>{4, 5, 6, 0, 0}));
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_PLAYING);
    EXPECT_EQ(PlatAudioSampleBufferReady(s), 1);
    PlatAudioLoadSampleBuffer(s, 1, a, sizeof a);
    EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{1, 2}));
    // Ended: both buffers free again, 0 first.
    PlatAudioEndSample(s);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
    EXPECT_EQ(PlatAudioSampleBufferReady(s), 0);
    EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{0, 0}));

    // The log has every load with its buffer and length; the refused one is not among them.
    std::vector<std::pair<int, uint32_t>> loads;
    for (const PlatAudioLogEntry& e : PlatAudioLog())
        if (e.kind == PlatAudioLogEntry::Load) loads.emplace_back(e.buffer, e.length);
    EXPECT_EQ(loads, (std::vector<std::pair<int, uint32_t>>{{0, 6}, {1, 4}, {0, 2}, {1, 6}}));
}

TEST_F(Stream, AnEmptyLoadEndsItOnceTheQueuedDataHasPlayed) {
    PlatAudioSample* s = StreamHandle(driver);
    const int16_t a[] = {7, 8, 9, 10};
    PlatAudioLoadSampleBuffer(s, 0, a, sizeof a);
    PlatAudioLoadSampleBuffer(s, 1, a, 0);
    EXPECT_EQ(PlatAudioSampleBufferReady(s), -1);
    EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{7, 8}));
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_PLAYING);
    EXPECT_EQ(Left(Mix(4)), (std::vector<int16_t>{9, 10, 0, 0}));
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
    // Done, it takes buffers again; an empty load into the idle handle does not start it.
    EXPECT_EQ(PlatAudioSampleBufferReady(s), 0);
    PlatAudioLoadSampleBuffer(s, 0, a, 0);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
    // A frame split across two buffers is joined.
    const uint8_t first[] = {0x34, 0x12, 0x78}, second[] = {0x56};
    PlatAudioLoadSampleBuffer(s, 0, first, 3);
    PlatAudioLoadSampleBuffer(s, 1, second, 1);
    EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{0x1234, 0x5678}));
}

namespace {
// A refill as the sound library does it from its timer: the ready buffer gets up to 100,000 bytes of the file.
struct Refill {
    PlatAudioSample* sample = nullptr;
    std::vector<uint8_t> file;
    size_t at = 0;
    struct Load {
        uint32_t time;
        int buffer;
        uint32_t length;
    };
    std::vector<Load> loads;
    std::vector<uint32_t> ticks;
    std::vector<int> readyWhenTicked;
};
Refill gRefill;

void RefillTick() {
    gRefill.ticks.push_back(PlatTime());
    if (!gRefill.sample) return;
    int b = PlatAudioSampleBufferReady(gRefill.sample);
    gRefill.readyWhenTicked.push_back(b);
    if (b < 0) return;
    size_t n = std::min<size_t>(100000, gRefill.file.size() - gRefill.at);
    PlatAudioLoadSampleBuffer(gRefill.sample, b, gRefill.file.data() + gRefill.at, uint32_t(n));
    gRefill.at += n;
    gRefill.loads.push_back({PlatTime(), b, uint32_t(n)});
}

// Runs the message loop (peeks, as the game's loops do) until `ms` of the clock have passed.
void PumpFor(uint32_t ms) {
    uint32_t end = PlatTime() + ms;
    MSG m;
    while (int32_t(PlatTime() - end) < 0) PlatPeekMessage(&m, true);
}
}  // namespace

struct StreamOnTheClock : NullSound {
    void SetUp() override {
        NullSound::SetUp();
        PlatAudioNullFollowClock(true);
        ASSERT_TRUE(PlatCreateWindow("test", nullptr));
        gRefill = Refill{};
    }
    void TearDown() override {
        PlatAudioKillTimer();
        gRefill = Refill{};
        NullSound::TearDown();
    }
};

TEST_F(StreamOnTheClock, AStreamOfOneByteMoreThanABufferTakesTwoLoadsAndAnEmptyThird) {
    gRefill.sample = StreamHandle(driver);
    gRefill.file.assign(100001, 0);
    for (size_t i = 0; i + 1 < gRefill.file.size(); i += 2) gRefill.file[i + 1] = uint8_t(i % 7 ? 0x10 : 0xF0);
    ASSERT_TRUE(PlatAudioSetTimer(54, RefillTick));
    uint32_t start = PlatTime();
    PumpFor(200);
    ASSERT_EQ(gRefill.loads.size(), 2u);
    EXPECT_EQ(gRefill.loads[0].buffer, 0);
    EXPECT_EQ(gRefill.loads[0].length, 100000u);
    EXPECT_EQ(gRefill.loads[1].buffer, 1);
    EXPECT_EQ(gRefill.loads[1].length, 1u);
    EXPECT_EQ(gRefill.readyWhenTicked.back(), -1);
    // 50,000 frames of the first buffer last 2267 ms at 22050 Hz; the end comes at the first tick after.
    PumpFor(2000);
    EXPECT_EQ(gRefill.loads.size(), 2u);
    EXPECT_EQ(PlatAudioSampleStatus(gRefill.sample), PLAT_SAMPLE_PLAYING);
    PumpFor(400);
    ASSERT_GE(gRefill.loads.size(), 3u);
    EXPECT_EQ(gRefill.loads[2].buffer, 0);
    EXPECT_EQ(gRefill.loads[2].length, 0u);
    uint32_t endAt = gRefill.loads[2].time - start;
    EXPECT_GE(endAt, 2267u);
    EXPECT_LE(endAt, 2267u + 16u + 54u + 16u);
    EXPECT_EQ(PlatAudioSampleStatus(gRefill.sample), PLAT_SAMPLE_DONE);
    // What played is the file's data.
    const auto& out = PlatAudioNullCaptured();
    EXPECT_EQ(std::count(out.begin(), out.end(), int16_t(0xF000)), 2 * 7143);
}

TEST_F(StreamOnTheClock, TheTimerRunsAtPumpPointsOnlyAndDropsMissedTicks) {
    ASSERT_TRUE(PlatAudioSetTimer(54, RefillTick));
    uint32_t start = PlatTime();
    PumpFor(1000);
    // 1000 ms hold 18 periods of 54 ms, each delivered at the first pump point once due: the idle loop wakes
    // every 16 ms for its frame tick, and not for the timer.
    ASSERT_EQ(gRefill.ticks.size(), 18u);
    for (size_t i = 0; i < gRefill.ticks.size(); i++) {
        EXPECT_GE(gRefill.ticks[i] - start, 54u * (i + 1)) << i;
        EXPECT_LE(gRefill.ticks[i] - start, 54u * (i + 1) + 16) << i;
    }
    // Busy with messages all the time: still every period.
    gRefill.ticks.clear();
    MSG m;
    for (int i = 0; i < 540; i++) {
        PlatPostMessage(WM_COMMAND, 1, 0);
        PlatClockAdvance(1);
        PlatPeekMessage(&m, true);
    }
    EXPECT_EQ(gRefill.ticks.size(), 10u);
    // Away from the pump nothing runs; the next pump point runs one tick, not the missed ones.
    gRefill.ticks.clear();
    PlatClockAdvance(1000);
    EXPECT_TRUE(gRefill.ticks.empty());
    PlatPeekMessage(&m, true);
    EXPECT_EQ(gRefill.ticks.size(), 1u);
    // Killed, it stays quiet.
    PlatAudioKillTimer();
    PumpFor(500);
    EXPECT_EQ(gRefill.ticks.size(), 1u);
}

TEST_F(StreamOnTheClock, SoundDoesNotChangeTheVirtualClocksPace) {
    // The same idle loop with and without the timer and a playing sample: the clock reads alike at every peek.
    auto run = [](bool sound, PlatAudioDriver* driver) {
        std::vector<uint32_t> seen;
        std::vector<int16_t> loop(100, 300);
        PlatAudioSample* s = nullptr;
        if (sound) {
            PlatAudioSetTimer(54, RefillTick);
            s = PlatAudioAllocateSample(driver);
            PlatAudioSetSampleAddress(s, loop.data(), 200);
            PlatAudioSetSampleLoopCount(s, 0);
            PlatAudioStartSample(s);
        }
        PlatClockAdvance(1000 - PlatTime() % 1000);
        uint32_t start = PlatTime();
        MSG m;
        for (int i = 0; i < 3000; i++) {
            PlatPeekMessage(&m, true);
            seen.push_back(PlatTime() - start);
        }
        PlatAudioKillTimer();
        PlatAudioReleaseSample(s);
        return seen;
    };
    std::vector<uint32_t> quiet = run(false, driver);
    std::vector<uint32_t> heard = run(true, driver);
    EXPECT_FALSE(gRefill.ticks.empty());
    EXPECT_EQ(quiet, heard);
}

TEST_F(StreamOnTheClock, SamplesPlayAtTheirRateAsTheClockMoves) {
    std::vector<int16_t> second(22050, 1000);
    PlatAudioSample* s = StartMono16(second, 22050);
    PumpFor(990);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_PLAYING);
    PumpFor(30);
    EXPECT_EQ(PlatAudioSampleStatus(s), PLAT_SAMPLE_DONE);
    const auto& out = PlatAudioNullCaptured();
    EXPECT_EQ(std::count(out.begin(), out.end(), int16_t(1000)), 2 * 22050);
}
