// The null sound output opened at 22050 Hz 16-bit stereo, mixed by hand and captured.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/Audio.h"
#include "platform/Platform.h"

// Gives each test a running platform with null video, the null sound backend and one open driver,
// so the mixer's exact output can be compared as numbers. Start configures a handle and sets it
// playing, Mix renders frames and returns just those, and FramesUntilDone measures how long a
// sample lasts. The driver pointer is shared with the test body, which may close the driver and
// open another through it.
struct NullSound : ::testing::Test {
    PlatAudioDriver* driver = nullptr;

    void SetUp() override {
        PlatOptions o;
        o.video = "null:hold";
        o.sound = "null";
        ASSERT_TRUE(PlatStartup(o));
        ASSERT_TRUE(PlatAudioStartup());
        ASSERT_STREQ(PlatAudioBackendName(), "null");
        // With clock following off, the output moves on by the test's own mix calls, which the
        // frame-by-frame comparisons depend on.
        PlatAudioNullFollowClock(false);
        PlatAudioNullCapture(true);
        PlatAudioNullClearCapture();
        // Tests index the log from its beginning, so entries left by an earlier test would shift
        // what they read.
        PlatAudioClearLog();
        PlatAudioClearRefusals();
        char text[64];
        ASSERT_EQ(PlatAudioOpenDriver(22050, 16, 2, &driver, text, sizeof text), PLAT_AUDIO_OK);
    }
    void TearDown() override {
        PlatAudioNullCapture(false);
        PlatAudioNullClearCapture();
        PlatAudioNullFollowClock(true);
        PlatAudioClearRefusals();
        PlatShutdown();
    }

    // The next `frames` frames of output, interleaved left and right.
    static std::vector<int16_t> Mix(int frames) {
        // The capture grows with every mix, so its old size marks where the new frames start. A
        // frame is two values: Mix(6) returns 12.
        size_t from = PlatAudioNullCaptured().size();
        PlatAudioNullMix(frames);
        const auto& all = PlatAudioNullCaptured();
        return std::vector<int16_t>(all.begin() + long(from), all.end());
    }

    PlatAudioSample* Start(const void* data, uint32_t bytes, int type, int rate = 22050, int volume = 127, int pan = 64,
                           int loops = 1) {
        PlatAudioSample* s = PlatAudioAllocateSample(driver);
        PlatAudioInitSample(s);
        PlatAudioSetSampleType(s, type, (type & 1) ? uint32_t(PLAT_SAMPLE_SIGNED) : 0u);
        PlatAudioSetSampleAddress(s, data, bytes);
        PlatAudioSetSampleRate(s, rate);
        PlatAudioSetSampleVolume(s, volume);
        PlatAudioSetSamplePan(s, pan);
        PlatAudioSetSampleLoopCount(s, loops);
        PlatAudioStartSample(s);
        return s;
    }
    PlatAudioSample* StartMono16(const std::vector<int16_t>& v, int rate = 22050, int volume = 127, int pan = 64,
                                 int loops = 1) {
        // Callers may pass a temporary vector, because starting a sample copies its data.
        return Start(v.data(), uint32_t(v.size() * 2), PLAT_SAMPLE_16_MONO, rate, volume, pan, loops);
    }

    // Frames mixed, in steps, until the sample reads done (at most `limit`).
    static int FramesUntilDone(PlatAudioSample* s, int step, int limit) {
        int frames = 0;
        // The result is a multiple of step, so it can overshoot the true end, or the limit, by up
        // to one step.
        while (PlatAudioSampleStatus(s) == PLAT_SAMPLE_PLAYING && frames < limit) {
            PlatAudioNullMix(step);
            frames += step;
        }
        return frames;
    }
};
