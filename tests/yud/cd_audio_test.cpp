// CD audio on a platform without it: every call fails as its error path says, and nothing waits for an answer.
#include <gtest/gtest.h>

#include "YudTestFiles.h"
#include "platform/NullVideo.h"
#include "yud/Cd.h"

namespace {
using YudCd = YudLibrary;

TEST_F(YudCd, TheCdIsDroppedAtStartUpAfterOneErrorBox) {
    YudSetSubsystems(kYudDigital | kYudCdAudio);
    size_t boxes = NullVideoBoxes().size();
    EXPECT_EQ(YudStartup(), 0);
    EXPECT_EQ(YudIsSubsystemOn(kYudCdAudio), 0);
    EXPECT_EQ(YudIsSubsystemOn(kYudDigital), 1);
    ASSERT_EQ(NullVideoBoxes().size(), boxes + 1);
    EXPECT_EQ(NullVideoBoxes().back().caption, "ERROR");
    EXPECT_EQ(NullVideoBoxes().back().text, "There is no CD audio device on this system.");
    EXPECT_EQ(YudPlayMusic(3, kYudMusicCd), 0);
    EXPECT_EQ(YudIsMusicPlaying(kYudMusicCd), 0);
}

TEST_F(YudCd, EveryCallFailsCleanly) {
    Start();
    size_t boxes = NullVideoBoxes().size();
    int32_t volume = 99;
    EXPECT_EQ(YudOpenCD(), 0);
    EXPECT_EQ(YudFindCDAuxDevice(), 0);
    EXPECT_EQ(YudSetCDVolume(100), 0);
    EXPECT_EQ(YudGetCDVolume(&volume), 0);
    EXPECT_EQ(volume, 0);
    EXPECT_EQ(YudSetAuxVolume(10), 0);
    EXPECT_EQ(YudSetAuxVolumeLeftRight(10, 20), 0);
    volume = 99;
    EXPECT_EQ(YudGetAuxVolume(&volume), 0);
    EXPECT_EQ(volume, 0);
    // Commands to a device that never opened each show their error.
    EXPECT_EQ(YudPlayCDTrack(2, 0), 0);
    EXPECT_EQ(YudIsCDPlaying(0), 0);
    EXPECT_EQ(YudStopCD(0), 0);
    EXPECT_EQ(YudCloseCD(0), 0);
    ASSERT_EQ(NullVideoBoxes().size(), boxes + 5);
    EXPECT_EQ(NullVideoBoxes().back().text, "The device is not open.");
    EXPECT_EQ(YudShowMCIError(12345), 1);
    EXPECT_EQ(NullVideoBoxes().back().text, "Generic Error");
}
}  // namespace
