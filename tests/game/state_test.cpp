// The state machine, the keyboard commands' local-user rule, edge scrolling, settings and screenshots.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <fstream>

#include "TempDir.h"
#include "shell/Gamefile.h"
#include "shell/Init.h"
#include "view/MapView.h"
#include "shell/Palette.h"
#include "shell/State.h"
#include "shell/Text.h"
#include "game/Startup.h"
#include "game/Vornak97.h"
#include "world/Phase.h"

namespace {
// The whole game is linked: its routines go into the lower floors' tables as start-up puts them there.
struct FloorHooks : ::testing::Environment {
    // Google Test calls this before the first test body runs, so the tests below find the tables
    // already filled.
    void SetUp() override { InstallFloorHooks(); }
};
// Registered during static initialisation, before the tests start. Google Test takes ownership of
// the object and deletes it, so it must not be freed here; the pointer exists just to make the
// call happen.
[[maybe_unused]] ::testing::Environment* const kFloorHooks = ::testing::AddGlobalTestEnvironment(new FloorHooks);
}  // namespace

// The previous state is one value, not a stack: a restore swaps the pair, so two restores in a row
// end where they began.
TEST(States, SwitchRemembersThePreviousStateAndIgnoresTheCurrentOne) {
    gGameMode = STATE_START;
    gPrevGameMode = 0;
    SetGameState(STATE_SCEN_SELECT, false);
    EXPECT_EQ(gGameMode, STATE_SCEN_SELECT);
    EXPECT_EQ(gPrevGameMode, STATE_START);
    // If the repeated switch were carried out, the previous state would become STATE_SCEN_SELECT
    // too and the way back to STATE_START would be lost.
    SetGameState(STATE_SCEN_SELECT, false);  // nothing happens
    EXPECT_EQ(gPrevGameMode, STATE_START);
    RestorePreviousState();
    EXPECT_EQ(gGameMode, STATE_START);
    EXPECT_EQ(gPrevGameMode, STATE_SCEN_SELECT);
    RestorePreviousState();
    EXPECT_EQ(gGameMode, STATE_SCEN_SELECT);
    EXPECT_EQ(gPrevGameMode, STATE_START);
}

// Modes 11, 26, 27, 28 and 32 give the state under them, so 26 over 21 draws 21. Modes 12 and 19
// draw themselves although state 4 lies under them.
TEST(States, OverlaysDrawTheScreenUnderThem) {
    struct Case {
        int32_t mode, prev, drawn;
    } cases[] = {{11, 4, 4}, {26, 21, 21}, {27, 1, 1}, {28, 8, 8}, {32, 4, 4}, {12, 4, 12}, {19, 4, 19}};
    for (const Case& c : cases) {
        gGameMode = c.mode;
        gPrevGameMode = c.prev;
        EXPECT_EQ(ScreenStateToDraw(), c.drawn) << c.mode;
    }
}

// The same scroll command is sent without and with an active player, so the player is the one
// difference between being ignored and moving the map.
TEST(Keyboard, CommandsWaitForALocalPlayer) {
    // Before any player was active, Escape on the start screen does nothing.
    gActivePlayer = -1;
    gGameMode = STATE_START;
    HandleAcceleratorCommand(40046);
    EXPECT_EQ(gGameMode, STATE_START);
    // Arrow keys scroll the map in state 4 within the picture, once a player may act.
    gGameMode = STATE_MAP;
    gMapScrollX = 0;
    gMapMoved = 0;
    gMapPixelWidth = gMapPixelHeight = 1920;  // a full picture behind the view
    HandleAcceleratorCommand(40045);
    EXPECT_EQ(gMapScrollX, 0);
    gActivePlayer = 0;
    HandleAcceleratorCommand(40045);
    // One command moves the map 8 pixels and marks it as moved.
    EXPECT_EQ(gMapScrollX, 8);
    EXPECT_EQ(gMapMoved, 1);
    // The first command goes from 8 back to 0; the second would reach -8 and is held at 0.
    HandleAcceleratorCommand(40044);
    HandleAcceleratorCommand(40044);
    EXPECT_EQ(gMapScrollX, 0);
    gActivePlayer = -1;
}

// The edges are those of the 640x480 screen, not of the view: y = 478 does not scroll although the
// view ends at 399. The scroll limits do come from view and picture: 1000 - 640 - 1 = 359 across
// and 800 - 400 - 1 = 399 down.
TEST(EdgeScroll, ScrollsAtTheEdgesOfTheScreenInMapStates) {
    gGameMode = STATE_MAP;
    gMapMoved = 0;
    gViewRect = {0, 0, 639, 399};
    gMapPixelWidth = 1000;
    gMapPixelHeight = 800;
    // This declaration must match the definition in type and count, as the linker does not compare
    // them for a variable.
    extern int16_t gPageScroll[4];
    for (int i = 0; i < 4; i++) gPageScroll[i] = 0;
    struct Case {
        int x, y, startX, startY, endX, endY;
        bool redraw;
    } cases[] = {
        {320, 240, 100, 100, 100, 100, false},  // middle: nothing
        {0, 240, 100, 100, 92, 100, true},
        {0, 240, 4, 100, 0, 100, true},  // stops at 0 but still redraws
        {0, 240, 0, 100, 0, 100, true},
        {639, 479, 355, 395, 359, 399, true},  // a corner scrolls both ways to the limits
        // One pixel in from an edge is not the edge, whether or not the other axis scrolls.
        {1, 240, 100, 100, 100, 100, false},
        {638, 240, 100, 100, 100, 100, false},
        {320, 1, 100, 100, 100, 100, false},
        {320, 478, 100, 100, 100, 100, false},
        {1, 0, 100, 100, 100, 92, true},
        {638, 479, 100, 100, 100, 108, true},
        {0, 1, 100, 100, 92, 100, true},
        {639, 478, 100, 100, 108, 100, true},
    };
    // Each row sets mouse and scroll afresh, so no row depends on where the one before it stopped.
    for (const Case& c : cases) {
        gMouseX = int16_t(c.x);
        gMouseY = int16_t(c.y);
        gMapScrollX = int16_t(c.startX);
        gMapScrollY = int16_t(c.startY);
        EXPECT_EQ(ScrollMapAtEdge(), c.redraw) << c.x << "," << c.y;
        EXPECT_EQ(gMapScrollX, c.endX);
        EXPECT_EQ(gMapScrollY, c.endY);
    }
    // Outside the map states the left edge neither scrolls nor asks for a redraw, but a map
    // already marked as moved still does.
    gGameMode = STATE_START;
    gMouseX = 0;
    EXPECT_FALSE(ScrollMapAtEdge());
    gMapMoved = 1;
    EXPECT_TRUE(ScrollMapAtEdge());
    gMapMoved = 0;
    // The same test in any state and without scrolling.
    struct Full {
        int x, y;
        uint8_t moved;
        int16_t page1X;
        bool redraw;
    } full[] = {{320, 240, 0, 0, false}, {0, 240, 0, 0, true},   {639, 100, 0, 0, true}, {1, 1, 0, 0, false},
                {320, 479, 0, 0, true},  {320, 240, 1, 0, true}, {320, 240, 0, 8, true}};
    // The mode is still STATE_START here, so an edge counts in that state too. A moved map or a
    // nonzero page value is enough without an edge, and the scroll must stay at 100 whatever the
    // answer.
    for (const Full& c : full) {
        gMouseX = int16_t(c.x);
        gMouseY = int16_t(c.y);
        gMapMoved = c.moved;
        gPageScroll[1] = c.page1X;
        gMapScrollX = gMapScrollY = 100;
        EXPECT_EQ(NeedsFullRedraw(), c.redraw) << c.x << "," << c.y;
        EXPECT_EQ(gMapScrollX, 100);
        EXPECT_EQ(gMapScrollY, 100);
    }
    // These globals outlive the test, so the ones that would disturb later tests are put back.
    gPageScroll[1] = 0;
    gMapMoved = 0;
    gViewRect = {0, 0, 639, 479};
    gMapPixelWidth = gMapPixelHeight = 1920;
}

namespace {
// Google Test builds a new fixture for each test, so each starts with its own folder and no
// settings file from another test.
struct Settings : ::testing::Test {
    TempDir dir;
    void SetUp() override {
        PlatSetProgramFolder(dir.path);
        InitDataFolders();
    }
    // A file that cannot be opened gives an empty string, which the size checks then catch. Binary
    // mode keeps the bytes as they are on disk.
    std::string Read() {
        std::ifstream in(dir / "vk2.int", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
}  // namespace

TEST_F(Settings, DefaultsShortFilesAndClamping) {
    // With no file the read returns false but leaves the defaults in memory, which the write then
    // puts on disk.
    EXPECT_FALSE(ReadSettings());
    ASSERT_TRUE(WriteSettings());
    std::string bytes = Read();
    ASSERT_EQ(bytes.size(), 40u);
    const int16_t expect16[4] = {100, 100, 127, 127};
    EXPECT_EQ(std::memcmp(bytes.data(), expect16, 8), 0);
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[9], 1);
    EXPECT_EQ(bytes.substr(10), std::string(30, '\0'));

    // Two bytes: only the music percent comes from the file, and the volume follows it.
    int16_t half = 50;
    PlatWriteWholeFile(dir / "vk2.int", &half, 2);
    // A short file counts as read. The volume is worked out in whole numbers: 50 * 127 / 100 =
    // 63.5, cut to 63.
    ASSERT_TRUE(ReadSettings());
    EXPECT_EQ(gSoundSettings.musicPercent, 50);
    EXPECT_EQ(gSoundSettings.musicVolume, 63);
    EXPECT_EQ(gSoundSettings.effectsPercent, 100);
    EXPECT_EQ(gSoundSettings.effectsOn, 1);

    // The volumes in this file are 0, yet 127 is expected for music: the volume is derived from
    // the clamped percent and not taken from the file. 900 becomes 100, -40 becomes 0 and a switch
    // of 7 becomes 1.
    SoundSettings wild{};
    wild.musicPercent = 900;
    wild.effectsPercent = -40;
    wild.musicOn = 7;
    wild.reserved[3] = 0x5A;
    PlatWriteWholeFile(dir / "vk2.int", &wild, sizeof wild);
    ASSERT_TRUE(ReadSettings());
    EXPECT_EQ(gSoundSettings.musicPercent, 100);
    EXPECT_EQ(gSoundSettings.musicVolume, 127);
    EXPECT_EQ(gSoundSettings.effectsPercent, 0);
    EXPECT_EQ(gSoundSettings.effectsVolume, 0);
    EXPECT_EQ(gSoundSettings.musicOn, 1);
    ASSERT_TRUE(WriteSettings());
    // Byte 13 is reserved[3]: four 16-bit fields take 8 bytes, the two switches take bytes 8 and
    // 9, and the reserved bytes start at 10.
    EXPECT_EQ(uint8_t(Read()[13]), 0x5A);  // reserved bytes go back as they were read

    // A read that fails after the two percent fields: false, but the volumes still follow what was read.
    SoundSettings stale{};
    // The stored volumes of 127 disagree with the percents on purpose, and the switches are off,
    // so each expected value shows its source: 20 * 127 / 100 = 25.4, cut to 25, comes from the
    // percent, and a switch of 1 from the defaults.
    stale.musicPercent = 50;
    stale.effectsPercent = 20;
    stale.musicVolume = stale.effectsVolume = 127;
    stale.musicOn = stale.effectsOn = 0;
    PlatWriteWholeFile(dir / "vk2.int", &stale, sizeof stale);
    PlatInjectReadFailure(4);
    EXPECT_FALSE(ReadSettings());
    EXPECT_EQ(gSoundSettings.musicPercent, 50);
    EXPECT_EQ(gSoundSettings.musicVolume, 63);
    EXPECT_EQ(gSoundSettings.effectsPercent, 20);
    EXPECT_EQ(gSoundSettings.effectsVolume, 25);
    EXPECT_EQ(gSoundSettings.musicOn, 1);  // not reached: the default
}

TEST_F(Settings, ScreenshotsAreNumberedBitmapsBottomUp) {
    // Each row is filled with the low byte of its number, so one pixel tells which row was written
    // where.
    std::vector<uint8_t> pixels(640 * 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++) pixels[size_t(y) * 640 + size_t(x)] = uint8_t(y);
    gGamePalette[3] = {10, 20, 30, 0};
    gScreenshotCounter = 0;
    SaveScreenshot(pixels.data());
    SaveScreenshot(pixels.data());
    // A null picture writes nothing and uses up no number, so the counter ends at 2.
    SaveScreenshot(nullptr);
    for (const char* name : {"screen0.bmp", "screen1.bmp"}) {
        std::ifstream in(dir / name, std::ios::binary);
        std::string b((std::istreambuf_iterator<char>(in)), {});
        // 14 + 40 bytes of headers, 1024 of palette and 640 * 480 pixels make 308278; the pixels
        // start at 54 + 1024 = 1078.
        ASSERT_EQ(b.size(), 308278u) << name;
        EXPECT_EQ(b.substr(0, 2), "BM");
        uint32_t size, offset, width, height;
        std::memcpy(&size, &b[2], 4);
        std::memcpy(&offset, &b[10], 4);
        std::memcpy(&width, &b[18], 4);
        std::memcpy(&height, &b[22], 4);
        EXPECT_EQ(size, 308278u);
        EXPECT_EQ(offset, 1078u);
        EXPECT_EQ(width, 640u);
        EXPECT_EQ(height, 480u);
        // Palette entry 3 starts at 54 + 3 * 4. The game keeps red first, the bitmap blue first,
        // so 30 comes before 10.
        EXPECT_EQ(uint8_t(b[54 + 12]), 30);  // blue, green, red
        EXPECT_EQ(uint8_t(b[54 + 14]), 10);
        EXPECT_EQ(uint8_t(b[1078]), 479 & 0xFF);  // the bottom row first
        EXPECT_EQ(uint8_t(b[1078 + 479 * 640]), 0);
    }
    EXPECT_EQ(gScreenshotCounter, 2);
}

// The text is taken character by character and the last 1 or 2 wins: "21" ends at 7 and "-x 12" at
// 12. Other characters leave the language as it was; the start value 9 is neither result, so a
// change shows.
TEST(Language, EachOneOrTwoOfTheTextSelectsGermanOrFrench) {
    const int32_t saved = gLanguage;
    struct Case {
        const char* text;
        int32_t start, language;
    } cases[] = {{"1", 9, 7}, {"2", 9, 12}, {"-x 12", 9, 12}, {"21", 9, 7}, {"", 12, 12}, {"abc 3", 7, 7}};
    for (const Case& c : cases) {
        gLanguage = c.start;
        SetLanguageFromCommandLine(c.text);
        EXPECT_EQ(gLanguage, c.language) << c.text;
    }
    // A null text must be accepted; there is no further check on the result.
    SetLanguageFromCommandLine(nullptr);
    gLanguage = saved;
    // The locale belongs to the whole process, so it goes back to C whatever the calls above left.
    std::setlocale(LC_CTYPE, "C");
}
