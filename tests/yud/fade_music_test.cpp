// Music fades and sample pan sweeps, stepped by YudService once a millisecond on the virtual clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "YudTestFiles.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "yud/Driver.h"
#include "yud/Fade.h"

namespace {
struct YudFades : YudLibrary {
    void SetUp() override {
        YudLibrary::SetUp();
        PlatClockSetVirtual(true);
        YudResetFades();
    }
    void TearDown() override {
        YudResetFades();
        YudLibrary::TearDown();
    }
    // Whether the stream is open, each time that changed.
    std::vector<std::pair<uint32_t, int32_t>> streamOpen;
    // The applied music volume each time it changed, with the milliseconds since the first step.
    std::vector<std::pair<uint32_t, int32_t>> Follow(uint32_t limitMs) {
        std::vector<std::pair<uint32_t, int32_t>> changes;
        uint32_t t0 = PlatTime();
        int32_t last = YudGetAppliedMusicVolume();
        int32_t open = YudIsStreamOpen();
        for (uint32_t ms = 0; ms < limitMs; ++ms) {
            YudService();
            if (YudGetAppliedMusicVolume() != last) {
                last = YudGetAppliedMusicVolume();
                changes.emplace_back(PlatTime() - t0, last);
            }
            if (YudIsStreamOpen() != open) {
                open = YudIsStreamOpen();
                streamOpen.emplace_back(PlatTime() - t0, open);
            }
            if (YudIsMusicFading() == 0) break;
            PlatClockAdvance(1);
        }
        return changes;
    }
};

TEST_F(YudFades, ATwoSecondFadeOutStepsDownEvery15MsThenStopsTheMusic) {
    Put(dir / "5.mus", std::string(50000, '\x10'));
    Start();
    ASSERT_EQ(YudPlayMusic(5, kYudMusicStream), 1);
    ASSERT_EQ(YudFadeOutMusic(2, kYudMusicStream), 1);
    EXPECT_EQ(YudIsMusicFading(), 1);
    auto changes = Follow(5000);
    ASSERT_EQ(changes.size(), 127u);
    for (int32_t i = 0; i < 126; ++i) {
        EXPECT_EQ(changes[i].first, static_cast<uint32_t>(15 * i)) << i;
        EXPECT_EQ(changes[i].second, 126 - i) << i;
    }
    // The step to 0 stops the music and applies the volume it had again, for what plays next.
    EXPECT_EQ(changes[126], std::make_pair(uint32_t{15 * 126}, 127));
    EXPECT_EQ(YudIsStreamOpen(), 0);
    EXPECT_EQ(YudIsMusicFading(), 0);
    EXPECT_EQ(YudGetMusicVolume(), 127);
}

TEST_F(YudFades, AQuietMusicVolumeStillFadesByOneAndShortFadesTakeASecond) {
    Start();
    YudSetMusicVolume(60, kYudMusicStream);
    ASSERT_EQ(YudFadeOutMusic(0, kYudMusicStream), 1);
    auto changes = Follow(5000);
    ASSERT_EQ(changes.size(), 60u);
    EXPECT_EQ(changes[0], std::make_pair(uint32_t{0}, 59));
    EXPECT_EQ(changes[1], std::make_pair(uint32_t{7}, 58));  // 1000 ms / 127 steps
    EXPECT_EQ(changes[58], std::make_pair(uint32_t{7 * 58}, 1));
    EXPECT_EQ(changes[59], std::make_pair(uint32_t{7 * 59}, 60));
}

TEST_F(YudFades, ACrossFadeStartsTheNewNumberAfterTheOldOneFadedOut) {
    Put(dir / "4.mus", std::string(50000, '\x10'));
    Put(dir / "5.mus", std::string(50000, '\x20'));
    Start();
    ASSERT_EQ(YudPlayMusic(4, kYudMusicStream), 1);
    ASSERT_EQ(YudCrossFadeMusic(5, 1, kYudMusicStream), 1);
    // Both records are taken: nothing more is accepted until the fade out is over.
    EXPECT_EQ(YudFadeInMusic(6, 1, kYudMusicStream), 0);
    EXPECT_EQ(YudCrossFadeMusic(6, 1, kYudMusicStream), 0);
    auto changes = Follow(10000);
    ASSERT_EQ(changes.size(), 126u + 1 + 127);
    EXPECT_EQ(changes[125].second, 1);
    EXPECT_EQ(changes[126].second, 127);  // the stopped music's volume restored
    for (int32_t i = 0; i < 127; ++i) EXPECT_EQ(changes[127 + i].second, i + 1) << i;
    // The old stream was closed at the end of the fade out and the new one opened after it.
    ASSERT_EQ(streamOpen.size(), 2u);
    EXPECT_EQ(streamOpen[0].second, 0);
    EXPECT_EQ(streamOpen[0].first, changes[126].first);
    EXPECT_EQ(streamOpen[1].second, 1);
    EXPECT_EQ(streamOpen[1].first, changes[127].first);
    EXPECT_EQ(YudIsMusicFading(), 0);
}

TEST_F(YudFades, OneRequestWaitsBehindARunningFadeAndAThirdIsRefused) {
    Start();
    ASSERT_EQ(YudFadeOutMusic(1, kYudMusicStream), 1);
    YudService();
    EXPECT_EQ(YudFadeOutMusic(1, kYudMusicStream), 1);
    EXPECT_EQ(YudFadeOutMusic(1, kYudMusicStream), 0);
    auto changes = Follow(10000);
    // Two whole fades out, each ending with the volume restored.
    int32_t restored = 0;
    for (auto& c : changes) restored += c.second == 127;
    EXPECT_EQ(restored, 2);
    EXPECT_EQ(YudIsMusicFading(), 0);
}

TEST_F(YudFades, AFadeOfMusicThatMayNotPlayIsRefused) {
    YudSetSubsystems(kYudDigital | kYudXmidi | kYudCdAudio);
    EXPECT_EQ(YudStartup(), 0);  // started, with the sequencer and the CD dropped
    ASSERT_EQ(YudIsStarted(), 1);
    EXPECT_EQ(YudFadeOutMusic(2, kYudMusicXmidi), 0);
    EXPECT_EQ(YudFadeOutMusic(2, kYudMusicCd), 0);
    EXPECT_EQ(YudFadeOutMusic(2, 3), 0);
    YudEnableStream(0);
    EXPECT_EQ(YudFadeOutMusic(2, kYudMusicStream), 0);
    EXPECT_EQ(YudIsMusicFading(), 0);
}

TEST_F(YudFades, APanSweepCrossesItsWidthCentredOnThePanRange) {
    WriteBank(1, {1});
    WriteSample(1, {22050, 0, 0, 0}, 2000);  // loops forever
    Start();
    ASSERT_EQ(YudLoadBank(1), 1);
    struct Case {
        int32_t width, direction, duration;
        int startPan, firstStep, endPan, step, interval;
    };
    const Case cases[] = {
        {127, 0, 1270, 0, 1, 127, 1, 10},
        {64, 1, 635, 95, 94, 31, 1, 5},
        {20, 0, 1270, 53, 56, 73, 3, 10},  // the step is the end pan over the width
        {0, 0, 127, 63, 64, 64, 64, 1},    // no width at all is a width of one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        YudStopSample(kYudPlayIdAll);
        PlatAudioClearLog();
        ASSERT_EQ(YudSweepSamplePan(1, 100, c.width, c.direction, c.duration), 1);
        int32_t active = YudStepSweeps();
        ASSERT_EQ(PlatAudioLog().size(), 1u);
        EXPECT_EQ(PlatAudioLog()[0].pan, c.startPan);
        ASSERT_NE(YudDriverChannelPlayId(0), 0);
        PlatAudioSample* sample = YudDriverChannelSample(0);
        std::vector<std::pair<uint32_t, int>> pans{{0, PlatAudioSamplePan(sample)}};
        uint32_t t0 = PlatTime();
        for (uint32_t ms = 0; ms < 5000 && active != 0; ++ms) {
            PlatClockAdvance(1);
            active = YudStepSweeps();
            if (PlatAudioSamplePan(sample) != pans.back().second)
                pans.emplace_back(PlatTime() - t0, PlatAudioSamplePan(sample));
        }
        EXPECT_EQ(active, 0);
        EXPECT_EQ(pans.front().second, c.firstStep);
        EXPECT_EQ(pans.back().second, c.endPan);
        for (size_t i = 1; i + 1 < pans.size(); ++i) {
            EXPECT_EQ(pans[i].first - pans[i - 1].first, static_cast<uint32_t>(c.interval)) << i;
            EXPECT_EQ(std::abs(pans[i].second - pans[i - 1].second), c.step) << i;
        }
    }
}

TEST_F(YudFades, SweepsNeedAFreeSlotAndPlayableSamples) {
    WriteBank(1, {1});
    WriteSample(1, {22050, 0, 0, 0}, 2000);
    Start();
    EXPECT_EQ(YudSweepSamplePan(1, 100, 64, 0, 1000), 0);  // no bank yet
    ASSERT_EQ(YudLoadBank(1), 1);
    for (int32_t i = 0; i < YudDriverChannelCount(); ++i) EXPECT_EQ(YudSweepSamplePan(1, 100, 64, 0, 1000), 1) << i;
    EXPECT_EQ(YudSweepSamplePan(1, 100, 64, 0, 1000), 0);
    // A sweep of a sample that cannot play frees its slot at its first step.
    YudResetFades();
    ASSERT_EQ(YudSweepSamplePan(99, 100, 64, 0, 1000), 1);
    EXPECT_EQ(YudStepSweeps(), 0);
    EXPECT_EQ(YudSweepSamplePan(1, 100, 64, 0, 1000), 1);
}
}  // namespace
