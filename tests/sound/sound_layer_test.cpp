// The game's sound layer as the game drives it: effects through the kit's hooks, the side's music alternating
// between its two tracks, voices on the stream, and the two volume sliders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "shell/Gamefile.h"
#include "shell/Hooks.h"
#include "shell/Hotspot.h"
#include "shell/Init.h"
#include "sound/Sound.h"
#include "yud/Api.h"
#include "yud/Driver.h"

namespace {

void PutInt(std::string& out, int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

struct SoundLayer : ::testing::Test {
    TempDir game;

    void SetUp() override {
        PlatClockSetVirtual(true);
        PlatOptions o;
        o.video = "null:hold";
        o.sound = "null";
        ASSERT_TRUE(PlatStartup(o));
        YudResetSettingsForTest();
        PlatMakeFolder(game / "sfx");
        PlatMakeFolder(game / "sound");
        // Bank 1: the click and one unit's move, fire and hit sounds.
        std::string bank;
        for (int32_t id : {1, 1003, 2003, 3003}) {
            PutInt(bank, id);
            bank.append(32, '\0');
            std::string sample;
            for (int32_t v : {0, 22050, 0, 0, 1, 0}) PutInt(sample, v);
            sample.append(std::string(22050 * 2, '\x10'));  // a second of 16-bit mono
            Put(game / ("sfx/" + std::to_string(id) + ".yud"), sample);
        }
        Put(game / "sfx/1.bnk", bank);
        // Every track a quarter of a second of 16-bit stereo at 22050 Hz.
        for (const char* track : gMusicTracks) Put(game / ("sound/" + std::string(track)), std::string(22050, '\x20'));
        Put(game / "sound/brief1.tlk", std::string(44100, '\x30'));
        std::snprintf(gSfxFolder, sizeof gSfxFolder, "%ssfx\\", game.path.c_str());
        std::snprintf(gTalkFolder, sizeof gTalkFolder, "%ssound\\", game.path.c_str());
        std::memset(&gSoundSettings, 0, sizeof gSoundSettings);
        gSoundSettings.musicOn = 1;
        gSoundSettings.effectsOn = 1;
        gVoicePlaying = 0;
        gMusicTrack = 8;
        ASSERT_TRUE(InitSound());
        ASSERT_EQ(YudLoadBank(1), 1);
        HookUpSound();
        SetMusicVolumePercent(100);
        SetEffectsVolumePercent(100);
        PlatAudioClearLog();
    }
    void TearDown() override {
        ShutdownSound();
        ResetShellHooks();
        YudResetSettingsForTest();
        PlatShutdown();
        PlatClockSetVirtual(false);
    }

    static void Run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 10) {
            PlatClockAdvance(10);
            PlatAudioPump();
        }
    }
    // Runs until the stream has ended, as the main loop's passes would see it.
    static void RunOut() {
        for (int i = 0; i < 400 && YudIsStreamPlaying(); i++) Run(10);
        ASSERT_EQ(YudIsStreamPlaying(), 0);
    }
    static std::vector<PlatAudioLogEntry> Starts() {
        std::vector<PlatAudioLogEntry> out;
        for (const PlatAudioLogEntry& e : PlatAudioLog())
            if (e.kind == PlatAudioLogEntry::Start) out.push_back(e);
        return out;
    }
    static int StreamVolume() { return PlatAudioSampleVolume(YudDriverStreamSample()); }
};

}  // namespace

TEST_F(SoundLayer, EffectsPlayThroughTheKitsHooksOnlyWhileEffectsAreOn) {
    // The kit's routines, as the buttons, moves and explosions call them.
    PlaySoundEffect(1);
    PlaySoundEffect(1003);
    ASSERT_EQ(Starts().size(), 2u);
    EXPECT_EQ(Starts()[0].volume, 100);
    EXPECT_EQ(Starts()[0].pan, 64);
    EXPECT_EQ(Starts()[0].rate, 22050);
    gSoundSettings.effectsOn = 0;
    PlaySoundEffect(2003);
    EXPECT_EQ(Starts().size(), 2u);
    gSoundSettings.effectsOn = 1;

    // A press on a button clicks.
    Hotspot buttons[2] = {};
    buttons[0] = Hotspot{HS_ENABLED, 10, 10, 50, 30, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
    buttons[1].flags = HS_END;
    SetHotspotList(buttons);
    PlatAudioClearLog();
    scanbuttons(WM_LBUTTONDOWN, 20, 20);
    EXPECT_EQ(Starts().size(), 1u);
    SetHotspotList(nullptr);
}

TEST_F(SoundLayer, ASidesTwoTracksAlternateForAsLongAsTheMusicIsKeptGoing) {
    PlayMusicTrack(4);
    EXPECT_EQ(gMusicTrack, 4);
    EXPECT_TRUE(YudIsStreamPlaying());
    std::vector<int> heard = {gMusicTrack};
    for (int i = 0; i < 3; i++) {
        RunOut();
        KeepMusicPlaying();
        heard.push_back(gMusicTrack);
        EXPECT_TRUE(YudIsStreamPlaying()) << i;
    }
    EXPECT_EQ(heard, (std::vector<int>{4, 5, 4, 5}));
    // While the track plays, keeping it going changes nothing.
    KeepMusicPlaying();
    EXPECT_EQ(gMusicTrack, 5);
}

TEST_F(SoundLayer, TrackEightAndAboveChangeNothing) {
    PlayMusicTrack(2);
    PlatAudioClearLog();
    for (int track : {8, 9, -1}) {
        PlayMusicTrack(track);
        EXPECT_EQ(gMusicTrack, 2);
        EXPECT_TRUE(YudIsStreamPlaying());
        EXPECT_TRUE(PlatAudioLog().empty());
    }
}

TEST_F(SoundLayer, AfterAVoiceTheMusicStaysSilentUntilATrackIsStarted) {
    PlayMusicTrack(0);
    PlayVoice("brief1.tlk");
    EXPECT_EQ(gVoicePlaying, 1);
    EXPECT_EQ(gMusicTrack, 8);
    EXPECT_TRUE(YudIsStreamPlaying());
    RunOut();
    for (int i = 0; i < 5; i++) {
        KeepMusicPlaying();
        RestartMusicTrack();
        Run(100);
    }
    EXPECT_FALSE(YudIsStreamPlaying());
    EXPECT_EQ(gMusicTrack, 8);
    PlayMusicTrack(6);
    EXPECT_EQ(gVoicePlaying, 0);
    RunOut();
    KeepMusicPlaying();
    EXPECT_EQ(gMusicTrack, 7);
    EXPECT_TRUE(YudIsStreamPlaying());
}

TEST_F(SoundLayer, WithMusicOffATrackIsStillRememberedAndStartsWhenMusicComesBack) {
    gSoundSettings.musicOn = 0;
    PlayMusicTrack(3);
    EXPECT_EQ(gMusicTrack, 3);
    EXPECT_FALSE(YudIsStreamOpen());
    KeepMusicPlaying();
    EXPECT_FALSE(YudIsStreamOpen());
    gSoundSettings.musicOn = 1;
    RestartMusicTrack();
    EXPECT_EQ(gMusicTrack, 3);
    EXPECT_TRUE(YudIsStreamPlaying());
    // Switched off, the screen stops the stream.
    StopMusicAndVoice();
    EXPECT_FALSE(YudIsStreamOpen());
}

TEST_F(SoundLayer, WithEffectsOffVoicesAreSilentToo) {
    gSoundSettings.effectsOn = 0;
    PlayVoice("brief1.tlk");
    EXPECT_EQ(gVoicePlaying, 1);
    EXPECT_FALSE(YudIsStreamOpen());
    // A voice plays at the effects level, not the music's.
    gSoundSettings.effectsOn = 1;
    SetEffectsVolumePercent(40);
    SetMusicVolumePercent(90);
    PlayVoice("brief1.tlk");
    EXPECT_TRUE(YudIsStreamOpen());
    EXPECT_EQ(StreamVolume(), 10);
    // A closing text box stops it.
    if (gVoicePlaying) StopMusicAndVoice();
    EXPECT_FALSE(YudIsStreamOpen());
}

TEST_F(SoundLayer, FullAndZeroPercentPlayAtFullLevelAndNotAtAll) {
    SetMusicVolumePercent(100);
    SetEffectsVolumePercent(100);
    EXPECT_EQ(gSoundSettings.musicVolume, 127);
    EXPECT_EQ(gSoundSettings.effectsVolume, 127);
    PlayMusicTrack(0);
    EXPECT_EQ(StreamVolume(), 100);
    PlaySoundEffect(1);
    EXPECT_EQ(Starts().back().volume, 100);

    SetMusicVolumePercent(0);
    SetEffectsVolumePercent(0);
    EXPECT_EQ(gSoundSettings.musicVolume, 0);
    EXPECT_EQ(gSoundSettings.effectsVolume, 0);
    // The playing track follows the slider at once.
    EXPECT_EQ(StreamVolume(), 0);
    PlaySoundEffect(1);
    EXPECT_EQ(Starts().back().volume, 0);
}

TEST_F(SoundLayer, EverySliderStepIsHeardAsTheSameStepInLoudness) {
    // 100 x 10^((p - 100) / 60): -30 dB at 10 %, 10/3 dB a step, full at 100 %, silent at 0.
    const int levels[11] = {0, 3, 5, 7, 10, 15, 22, 32, 46, 68, 100};
    for (int step = 0; step <= 10; step++) {
        const int percent = step * 10;
        SCOPED_TRACE(percent);
        EXPECT_EQ(VolumeLevelForPercent(percent), levels[step]);
        SetMusicVolumePercent(percent);
        SetEffectsVolumePercent(percent);
        // The settings file keeps its 0..127 value as before.
        EXPECT_EQ(gSoundSettings.musicVolume, percent * 127 / 100);
        EXPECT_EQ(gSoundSettings.effectsPercent, percent);
        PlatAudioClearLog();
        PlaySoundEffect(1);
        ASSERT_EQ(Starts().size(), 1u);
        EXPECT_EQ(Starts()[0].volume, levels[step]);
        PlayMusicTrack(2);
        EXPECT_EQ(StreamVolume(), levels[step]);
        YudStopSample(kYudPlayIdAll);
    }
    // Out-of-range percents from a settings file stay within the ends.
    EXPECT_EQ(VolumeLevelForPercent(130), 100);
    EXPECT_EQ(VolumeLevelForPercent(-5), 0);
    EXPECT_EQ(VolumeLevelForPercent(1), 2);  // 100 x 10^(-99 / 60) = 2.24
}

TEST_F(SoundLayer, StoppingAnEffectByItsPlayIdStopsOnlyWhileItPlays) {
    const int32_t id = YudPlaySample(3003, 100, 64);
    ASSERT_NE(id, 0);
    StopSoundEffect(id);
    EXPECT_EQ(YudIsSamplePlaying(id), 0);
    // A sample number given for a play id stops nothing.
    const int32_t other = YudPlaySample(1, 100, 64);
    StopSoundEffect(3003);
    EXPECT_EQ(YudIsSamplePlaying(other), 1);
}

TEST_F(SoundLayer, TheMixedMusicAlternatesBetweenTheSidesTwoTracks) {
    // Two tracks of 1000 frames of 16-bit stereo, each of its own constant level.
    auto track = [&](const char* name, int16_t l, int16_t r) {
        std::string pcm;
        for (int i = 0; i < 1000; i++) {
            const int16_t lr[2] = {l, r};
            pcm.append(reinterpret_cast<const char*>(lr), 4);
        }
        Put(game / ("sound/" + std::string(name)), pcm);
    };
    track(gMusicTracks[2], 6000, 6000);
    track(gMusicTracks[3], -3000, 1200);
    PlatAudioNullFollowClock(false);
    PlatAudioNullCapture(true);
    PlatAudioNullClearCapture();
    auto tick = [] {
        PlatClockAdvance(kYudStreamTimerMs);
        PlatAudioPump();
    };
    SetMusicVolumePercent(100);
    PlayMusicTrack(2);
    std::vector<int> heard;
    for (int i = 0; i < 3; i++) {
        if (i > 0) KeepMusicPlaying();
        heard.push_back(gMusicTrack);
        tick();  // the track's one buffer
        tick();  // and the empty one marking its end
        PlatAudioNullMix(1000);
    }
    EXPECT_EQ(heard, (std::vector<int>{2, 3, 2}));
    // At 100 % the stream plays at library volume 100: value x 100 / 127.
    std::vector<int16_t> expected;
    for (int part = 0; part < 3; part++)
        for (int i = 0; i < 1000; i++) {
            if (part == 1) {
                expected.push_back(-2362);  // -3000 x 100 / 127 = -2362.2
                expected.push_back(945);    // 1200 x 100 / 127 = 944.9
            } else {
                expected.push_back(4724);  // 6000 x 100 / 127 = 4724.4
                expected.push_back(4724);
            }
        }
    const std::vector<int16_t>& mixed = PlatAudioNullCaptured();
    ASSERT_EQ(mixed.size(), expected.size());
    EXPECT_EQ(PlatAudioChecksum(mixed.data(), mixed.size()), PlatAudioChecksum(expected.data(), expected.size()));
    EXPECT_TRUE(mixed == expected);
    PlatAudioNullCapture(false);
    PlatAudioNullFollowClock(true);
}
