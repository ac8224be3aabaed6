// The designed palette, its shade permutation, the "game.pal" format, loading and the fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "DrawFixture.h"
#include "platform/NullVideo.h"
#include "shell/Palette.h"

// Checks the palette tables as plain data, the palette file as a round trip, and the fades through
// the shared display state. The first three tests work on local arrays and need no display. The
// fade tests fill gGamePalette, show it with NormalPalette and only then fade out and back in,
// since each fade is judged against the palette left by the call before it.
TEST(Palette, ShadePermutationWalksEachRampAndKeepsTheFixedColours) {
    uint8_t shade[256];
    BuildShadeRemap(shade);
    bool seen[256] = {};
    for (int i = 0; i < 256; ++i) {
        // With 256 inputs and 256 possible outputs, no repeat means every colour is reached
        // exactly once.
        EXPECT_FALSE(seen[shade[i]]) << "two colours shade to " << int(shade[i]);
        seen[shade[i]] = true;
    }
    for (int i : {0, 252, 253, 254, 255}) EXPECT_EQ(shade[i], i);
    // The examples fit a step of two that wraps within the ramp: 14 + 2 runs past 15 and comes
    // back to 1, and 30 + 2 comes back to 16.
    const int examples[][2] = {{1, 3}, {13, 15}, {14, 1}, {15, 2}, {16, 18}, {30, 16}};
    for (auto [from, to] : examples) EXPECT_EQ(shade[from], to) << from;
    // Every other colour moves, and stays within its ramp.
    for (int r = 0; r < kPaletteRampCount; ++r) {
        const PaletteRamp& ramp = kPaletteRamps[r];
        for (int i = ramp.first; i < ramp.first + ramp.count; ++i) {
            // Moving and staying inside can only both hold for a ramp of two or more colours.
            EXPECT_NE(shade[i], i);
            EXPECT_GE(shade[i], ramp.first);
            EXPECT_LT(shade[i], ramp.first + ramp.count);
        }
    }
    // The ramps tile 1..251 without gaps or overlaps.
    int next = 1;
    // The ramps must be listed in ascending order, because next carries the index where the
    // following one has to begin.
    for (int r = 0; r < kPaletteRampCount; ++r) {
        EXPECT_EQ(kPaletteRamps[r].first, next);
        next += kPaletteRamps[r].count;
    }
    EXPECT_EQ(next, 252);
}

TEST(Palette, FixedMeaningsReadAsIntended) {
    DdPaletteEntry p[256];
    BuildDesignedPalette(p);
    // The weights add up to 10, so the scale runs from 0 to 2550 and the margin of 1500 is more
    // than half of it.
    auto lum = [&](int i) { return p[i].red * 3 + p[i].green * 6 + p[i].blue; };
    EXPECT_EQ(lum(COLOUR_BLACK), 0);
    EXPECT_GT(lum(COLOUR_TEXT), lum(COLOUR_SHADOW) + 1500);   // text stands off its shadow
    EXPECT_GT(lum(COLOUR_OUTLINE), lum(COLOUR_CAPTION));      // pressed caption brighter than normal
    EXPECT_GT(lum(COLOUR_CAPTION), lum(COLOUR_CAPTION_OFF));  // disabled caption dimmer
    EXPECT_GT(p[COLOUR_WARNING].red, p[COLOUR_WARNING].green + 80);
    EXPECT_GT(lum(COLOUR_HELP_INK), lum(COLOUR_SHADOW) + 1000);
}

TEST(Palette, FileSwapsRedAndBlueAndRefusesOtherSizes) {
    DdPaletteEntry p[256];
    BuildDesignedPalette(p);
    // Four different values, so a swapped or lost component shows; entry 7 starts at byte 7 * 4 =
    // 28.
    p[7] = DdPaletteEntry{10, 20, 30, 4};
    const std::vector<uint8_t> file = EncodePaletteFile(p);
    ASSERT_EQ(file.size(), 1024u);
    EXPECT_EQ(file[28], 30);  // blue first on disk
    EXPECT_EQ(file[30], 10);
    EXPECT_EQ(file[31], 4);
    DdPaletteEntry back[256];
    ASSERT_TRUE(DecodePaletteFile(file.data(), int32_t(file.size()), back));
    EXPECT_EQ(std::memcmp(back, p, sizeof p), 0);
    DdPaletteEntry untouched[256];
    std::memset(untouched, 0x5A, sizeof untouched);
    // One byte short is refused, and so is a null pointer even with the right size.
    EXPECT_FALSE(DecodePaletteFile(file.data(), 1023, untouched));
    EXPECT_FALSE(DecodePaletteFile(nullptr, 1024, untouched));
    EXPECT_EQ(untouched[0].red, 0x5A);
}

struct Fades : DrawScreen {};

namespace {
// Entry 200 of every palette shown during a fade.
std::vector<DdPaletteEntry> gShown;
// The hook is a plain function pointer and can capture nothing, so it copies the entry into a
// global list.
void WatchEntry200(const uint8_t*, const DdPaletteEntry* palette) { gShown.push_back(palette[200]); }
}  // namespace

TEST_F(Fades, OutGoesToBlackInStepsOfThreeAndInComesBack) {
    // Red, green and blue start from different heights, so they do not all reach their ends at the
    // same step.
    for (int i = 0; i < 256; ++i) gGamePalette[i] = DdPaletteEntry{uint8_t(i), 255, uint8_t(i / 2), 0};
    NormalPalette();
    EXPECT_EQ(DdDebugPalette()[100].red, 100);
    FadePaletteOut();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(DdDebugPalette()[i].red, 0);
        EXPECT_EQ(DdDebugPalette()[i].green, 0);
    }
    FadePaletteIn();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(DdDebugPalette()[i].red, gGamePalette[i].red);
        EXPECT_EQ(DdDebugPalette()[i].green, 255);
        EXPECT_EQ(DdDebugPalette()[i].blue, gGamePalette[i].blue);
    }
    // The palette is back at full strength here, so green still at 255 shows that the fade was
    // skipped.
    gDirectDraw = false;  // without a display the fades do nothing
    FadePaletteOut();
    EXPECT_EQ(DdDebugPalette()[5].green, 255);
    gDirectDraw = true;
}

TEST_F(Fades, EachStepMovesEveryComponentByThree) {
    for (int i = 0; i < 256; ++i) gGamePalette[i] = DdPaletteEntry{uint8_t(i), 255, uint8_t(i / 2), 0};
    NormalPalette();
    gShown.clear();
    // Hooked in after NormalPalette, so the list begins with the first step of the fade.
    NullVideoWatchPresents(WatchEntry200);
    // From (200, 255, 100): 85 steps take green to 0, and one more step finds everything black.
    FadePaletteOut();
    ASSERT_EQ(gShown.size(), 86u);
    for (int s = 1; s <= 86; ++s) {
        // Each component stops at 0 by itself: blue at step 34 (100 - 102), red at step 67 (200 -
        // 201).
        EXPECT_EQ(gShown[size_t(s - 1)].red, std::max(200 - 3 * s, 0)) << s;
        EXPECT_EQ(gShown[size_t(s - 1)].green, std::max(255 - 3 * s, 0)) << s;
        EXPECT_EQ(gShown[size_t(s - 1)].blue, std::max(100 - 3 * s, 0)) << s;
    }
    // Back up from black: 85 steps reach the game palette, and the 86th changes nothing.
    gShown.clear();
    FadePaletteIn();
    ASSERT_EQ(gShown.size(), 86u);
    for (int s = 1; s <= 86; ++s) {
        // Red is capped at its target: step 67 would give 201 and shows 200.
        EXPECT_EQ(gShown[size_t(s - 1)].red, std::min(3 * s, 200)) << s;
        EXPECT_EQ(gShown[size_t(s - 1)].green, std::min(3 * s, 255)) << s;
        EXPECT_EQ(gShown[size_t(s - 1)].blue, std::min(3 * s, 100)) << s;
    }
    NullVideoWatchPresents(nullptr);
}
