// What is heard never changes what is played: the same battle with sound on and off ends in the same state, and
// the sound routines leave the dice alone, in a network game as well.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Battles.h"
#include "TempDir.h"
#include "platform/Audio.h"
#include "shell/Gamefile.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "sound/Sound.h"
#include "world/Equipment.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "yud/Api.h"
#include "yud/Driver.h"

namespace {
void PutInt(std::string& out, int32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

struct SoundBattle : AiBattle {
    TempDir sounds;

    void TearDown() override {
        ShutdownSound();
        PlatAudioNullFollowClock(true);
        ResetShellHooks();
        YudResetSettingsForTest();
        AiBattle::TearDown();
    }

    // A bank of every sound the default equipment plays, each at a random rate so that the library's own
    // generator is drawn from; the side's music tracks; sound started as the game starts it.
    int StartSound() {
        std::set<int32_t> ids = {1};
        for (int i = 0; i < gNumEquipment; i++) {
            ids.insert(1000 + gEquipment[i].moveSound);
            ids.insert(2000 + gEquipment[i].fireSound);
            ids.insert(3000 + gEquipment[i].hitSound);
        }
        PlatMakeFolder(sounds / "sfx");
        PlatMakeFolder(sounds / "sound");
        std::string bank;
        for (int32_t id : ids) {
            PutInt(bank, id);
            bank.append(32, '\0');
            std::string sample;
            for (int32_t v : {0, -1, 23000, 21000, 1, 0}) PutInt(sample, v);
            sample.append(400, '\x11');
            ::Put(sounds / ("sfx/" + std::to_string(id) + ".yud"), sample);
        }
        ::Put(sounds / "sfx/1.bnk", bank);
        for (const char* track : gMusicTracks)
            ::Put(sounds / ("sound/" + std::string(track)), std::string(8820, '\x22'));
        std::snprintf(gSfxFolder, sizeof gSfxFolder, "%ssfx\\", sounds.path.c_str());
        std::snprintf(gTalkFolder, sizeof gTalkFolder, "%ssound\\", sounds.path.c_str());
        gSoundSettings.musicOn = 1;
        gSoundSettings.effectsOn = 1;
        EXPECT_TRUE(InitSound());
        EXPECT_EQ(YudLoadBank(1), 1);
        HookUpSound();
        // Each play moves the clock to a calendar second of its seed: the output is mixed by hand instead of
        // catching up with that jump.
        PlatAudioNullFollowClock(false);
        SetMusicVolumePercent(70);
        SetEffectsVolumePercent(80);
        PlatAudioClearLog();
        // The side's music, as a battle's start plays it.
        PlayScenarioMusic();
        return int(ids.size());
    }

    static int SampleStarts() {
        int n = 0;
        for (const PlatAudioLogEntry& e : PlatAudioLog())
            if (e.kind == PlatAudioLogEntry::Start && e.sample != YudDriverStreamSample()) n++;
        return n;
    }
};
}  // namespace

TEST_F(SoundBattle, TheSameBattleWithSoundOnAndOffEndsInTheSameState) {
    // Between turns time passes and the output plays on, as the main loop's pumping would have it; the same in
    // both plays, so only the sound differs.
    afterTurnChange = [] {
        PlatClockAdvance(200);
        PlatAudioNullMix(22050 / 5);
        PlatAudioPump();
        KeepMusicPlaying();
    };
    const BattleOutcome silent = Play("steppe", 6, 0xF);
    ASSERT_FALSE(silent.broken);
    ASSERT_GT(StartSound(), 1);
    const BattleOutcome heard = Play("steppe", 6, 0xF);
    afterTurnChange = nullptr;
    EXPECT_FALSE(heard.broken);
    // The battle was heard: moves, fire and the side's music.
    EXPECT_GT(SampleStarts(), 10);
    EXPECT_LT(gMusicTrack, 8);
    size_t parted = 0;
    while (parted < heard.turnDigests.size() && parted < silent.turnDigests.size() &&
           heard.turnDigests[parted] == silent.turnDigests[parted])
        parted++;
    EXPECT_EQ(parted, silent.turnDigests.size()) << "the plays part after player turn " << parted;
    EXPECT_EQ(heard.digest, silent.digest);
    EXPECT_EQ(heard.winnerSide, silent.winnerSide);
    EXPECT_EQ(heard.turns, silent.turns);
}

TEST_F(SoundBattle, SoundLeavesTheDiceAloneInANetworkGameToo) {
    StartSound();
    for (uint8_t network : {0, 1}) {
        SCOPED_TRACE(int(network));
        gNetworkGame = network;
        SetSeed(1234 + network, __LINE__, "test");
        for (int i = 0; i < 5; i++) DrawRandom();
        const uint32_t state = GetRandomState();
        const uint32_t seed = gSeed;
        PlaySoundEffect(1);
        PlayScenarioMusic();
        KeepMusicPlaying();
        PlayVoice("none.tlk");
        RestartMusicTrack();
        SetMusicVolumePercent(30);
        SetEffectsVolumePercent(60);
        StopMusicAndVoice();
        PlayMusicTrack(1);
        EXPECT_EQ(GetRandomState(), state);
        EXPECT_EQ(gSeed, seed);
    }
    gNetworkGame = 0;
}
