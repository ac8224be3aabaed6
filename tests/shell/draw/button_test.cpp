// Button pictures: the shape numbering, state looks and captions, flashes and animated presses.
#include <gtest/gtest.h>

#include <cstring>

#include "DrawFixture.h"
#include "platform/Clock.h"
#include "shell/Button.h"
#include "shell/State.h"
#include "shell/Text.h"

TEST(ButtonNumbers, RangesBasesAndStateOffsets) {
    // A button number covers all sheets; frame is its place in its own sheet, so 100 is purchase
    // frame 8 because that range starts at 92. pressed and disabled are distances added to the
    // frame. 233 comes out as frame -1.
    struct Case {
        int number;
        const ShapeSheet* sheet;
        int frame, pressed, disabled;
    } cases[] = {
        {0, &gMainButtonShapes, 0, 71, 142},   {30, &gMainButtonShapes, 30, 71, 142},
        {91, &gMainButtonShapes, 91, 71, 142}, {92, &gPurchaseShapes, 0, 20, 40},
        {100, &gPurchaseShapes, 8, 20, 40},    {134, &gPurchaseShapes, 42, 20, 40},
        {135, &gStartScreenShapes, 0, 10, 0},  {146, &gStartScreenShapes, 11, 10, 0},
        {147, &gDossierShapes, 0, 0, 0},       {184, &gInspectShapes, 19, 0, 0},
        {197, &gLoadSaveShapes, 12, 10, 20},   {220, &gForcesShapes, 22, 9, 18},
        {228, &gScenarioShapes, 5, 9, 18},     {233, &gCampaignShapes, -1, 9, 18},
        {244, &gMultiplayerShapes, 3, 9, 18},  {284, &gEditScenShapes, 24, 19, 38},
        {290, &gCareerShapes, 1, 0, 0},        {292, &gNewEquipShapes, 1, 0, 0},
        {293, &gHotkeyShapes, 0, 0, 0},        {314, &gViewUnitShapes, 20, 1, 1},
    };
    for (const Case& k : cases) {
        // The call turns the number into a frame in place, so it works on a copy. The two
        // distances come back through globals.
        int n = k.number;
        EXPECT_EQ(GetButtonShapeSheet(&n), k.sheet) << k.number;
        EXPECT_EQ(n, k.frame) << k.number;
        EXPECT_EQ(gButtonFramePressed, k.pressed) << k.number;
        EXPECT_EQ(gButtonFrameDisabled, k.disabled) << k.number;
    }
    // 315 is the first number past the last range. A refused number must be left as it was.
    for (int bad : {-1, 315, 1000}) {
        int n = bad;
        EXPECT_EQ(GetButtonShapeSheet(&n), nullptr);
        EXPECT_EQ(n, bad);
    }
}

namespace {
// Text slots hold plain char pointers, so the caption is a writable array, not a literal.
char gBuyText[] = "Buy";
}

struct Buttons : DrawScreen {
    std::vector<uint8_t> font = TestFont();
    OwnedSheet purchase, main, view, forces;
    ShapeSheet savedPurchase{}, savedMain{}, savedView{}, savedForces{};
    Hotspot table[3]{};
    char* savedText = nullptr;
    void SetUp() override {
        DrawScreen::SetUp();
        // Time now moves only by PlatClockAdvance, which makes the animation steps exact.
        PlatClockSetVirtual(true);
        std::memset(gTextColourMap, 255, sizeof gTextColourMap);
        gTextColour = 255;
        SelectFont(font.data());
        savedPurchase = gPurchaseShapes, savedMain = gMainButtonShapes, savedView = gViewUnitShapes,
        savedForces = gForcesShapes;
        // In a numbered sheet, frame f has colour f % 250 + 1, so one pixel tells which frame was
        // drawn. The counts reach the highest frames: purchase 42 + 40 = 82 needs 83, forces 22 +
        // 18 = 40 needs 41.
        purchase.Set(NumberedSheet(83, 20, 10));
        main.Set(NumberedSheet(400, 20, 10));
        view.Set(NumberedSheet(22, 4, 4));
        forces.Set(NumberedSheet(41, 4, 4));
        gPurchaseShapes = purchase.sheet, gMainButtonShapes = main.sheet, gViewUnitShapes = view.sheet,
        gForcesShapes = forces.sheet;
        savedText = gTextAreas[TEXT_GUI].slots[101];
        gTextAreas[TEXT_GUI].slots[101] = gBuyText;
        table[0] = Hotspot{HS_ENABLED | HS_VISIBLE | HS_LABEL, 100, 100, 124, 124, 100, 101, 0};
        table[1] = Hotspot{HS_ENABLED | HS_VISIBLE | HS_ANIMATED, 300, 100, 322, 122, 30, -1, 0};
        table[2] = Hotspot{HS_END};
        gHotspotList = table;
        // The end record is not counted, so valid indices are 0 and 1.
        gNumHotspots = 2;
        gFlashButton = -1;
        gAnimButton = -1;
    }
    void TearDown() override {
        // The globals point into this object's table, font and sheets, so they must be reset
        // before it is destroyed.
        gHotspotList = nullptr;
        gNumHotspots = 0;
        gFlashButton = gAnimButton = -1;
        gTextAreas[TEXT_GUI].slots[101] = savedText;
        gPurchaseShapes = savedPurchase, gMainButtonShapes = savedMain, gViewUnitShapes = savedView,
        gForcesShapes = savedForces;
        gCurrentFont = nullptr;
        DrawScreen::TearDown();
    }
    uint8_t At(int x, int y) { return Back()[size_t(y) * 640 + x]; }
    // Colour of the caption ink on the caption row, or -1.
    int CaptionInk(int fromX, int toX, int y) {
        // One copy of the page serves the whole scan; At would copy all 640 x 480 bytes for each
        // pixel.
        const std::vector<uint8_t> b = Back();
        for (int x = fromX; x <= toX; ++x)
            if (b[size_t(y) * 640 + x] != 0) return b[size_t(y) * 640 + x];
        return -1;
    }
};

TEST_F(Buttons, StateLooksAndCaptionColours) {
    struct Case {
        uint16_t flags;
        int frameColour;  // numbered frame + 1
        int caption;
    } cases[] = {
        {0, 9, 6},            // normal: purchase frame 8
        {HS_CHECKED, 29, 1},  // checked: frame 28
        {HS_PRESSED, 29, 1},
        {HS_DISABLED, 49, 11},  // disabled: frame 48
        {HS_DISABLED | HS_CHECKED, 49, 11},
    };
    for (const Case& k : cases) {
        // The shape is 100, so the frames are 8, 8 + 20 = 28 and 8 + 40 = 48, each seen as a
        // colour one higher. The last case shows that disabled wins over checked.
        table[0].flags = uint16_t(HS_ENABLED | HS_VISIBLE | HS_LABEL | k.flags);
        DrawButton(0);
        EXPECT_EQ(At(100, 100), k.frameColour) << k.flags;
        // Caption 5 right of the 20-wide picture, at y1 + 12 - 3.
        EXPECT_EQ(CaptionInk(125, 140, 109), k.caption) << k.flags;
        // The fixture set 255, so drawing a button leaves the text colour changed to 227 whatever
        // its state.
        EXPECT_EQ(gTextColour, 227);
    }
    // An unknown shape draws no picture and centres the caption.
    ClearDirtyRects();
    table[0] = Hotspot{HS_VISIBLE | HS_LABEL, 400, 200, 450, 220, 999, 101, 0};
    DrawButton(0);
    // The row is centred on the record: 200 + 20 / 2 - 3 = 207. The ink keeps the normal colour,
    // 6.
    EXPECT_EQ(CaptionInk(400, 450, 207), 6);
    const std::vector<uint8_t> b = Back();
    EXPECT_EQ(b[207 * 640 + 418], 6);  // 400 + 50 / 2 - 15 / 2
    // Invisible records draw nothing unless they ask for the plain frame.
    table[0] = Hotspot{HS_PLAIN | HS_CHECKED, 10, 10, 30, 20, 100, -1, 0};
    DrawButton(0);
    EXPECT_EQ(At(10, 10), 9);  // the plain frame ignores the state
    table[0] = Hotspot{HS_CHECKED, 50, 10, 70, 20, 100, -1, 0};
    DrawButton(0);
    // Neither visible nor plain, so the page keeps its background 0 here.
    EXPECT_EQ(At(50, 10), 0);
    DrawButton(5);  // out of the table: ignored
}

TEST_F(Buttons, FlashShowsFrames14To20ThenEnds) {
    table[0].flags = HS_ENABLED | HS_VISIBLE;
    StartButtonFlash(0);
    // 20 ms changes nothing, and 11 more pass the 30 ms limit and draw one frame. Step 0 shows
    // frame 14, colour 15; step 6 shows frame 20, colour 21.
    for (int step = 0; step < 7; ++step) {
        PlatClockAdvance(20);
        RunButtonAnimations();  // not yet 30 ms
        EXPECT_EQ(gFlashStep, step);
        PlatClockAdvance(11);
        RunButtonAnimations();
        EXPECT_EQ(At(100, 95), 14 + step + 1) << step;  // frame 14 + step at (x1, y1 - 5)
    }
    // An eighth tick is needed to end the flash, and it also brings back the normal picture, frame
    // 8 in colour 9.
    PlatClockAdvance(31);
    RunButtonAnimations();
    EXPECT_EQ(gFlashButton, -1);
    EXPECT_EQ(At(100, 100), 9);
}

TEST_F(Buttons, AnimatedPressBackwardsDrawsTheStepsInReverse) {
    StartButtonAnimation(1, 4, false);
    const int expected[] = {3, 2, 1, 0};
    for (int step : expected) {
        PlatClockAdvance(61);
        RunButtonAnimations();
        // Steps lie 26 frames apart from 30 + 213 = 243. Step 3 is frame 321, colour 72; then come
        // 46, 20 and 244, all different, so a wrong order would show.
        EXPECT_EQ(At(300, 100), (step * 26 + 30 + 213) % 250 + 1) << step;
    }
    // The animation ends with its last step, without a further tick. That step's picture stays
    // until the button is drawn again.
    EXPECT_EQ(gAnimButton, -1);
    DrawButton(1);
    EXPECT_EQ(At(300, 100), 31);  // plain again once redrawn
}

TEST_F(Buttons, TooltipPlacesTheHelpByScreenAndHidesItForPassThroughRecords) {
    // With every help text free, the tooltip is expected in the first entry.
    for (auto& h : gHelpTexts) h.inUse = 0;
    const int32_t mode = gGameMode;
    struct Case {
        int32_t state;
        int x, y;
    } cases[] = {
        {1, 100 - 15, 100 - 15},           // start screen: left of and above the button
        {5, 100, 126},                     // purchase: under the button
        {30, 318 - 7, 59},                 // unit info panel: centred on the panel
        {4, 100 - 15 - 15, 100 + 12 - 5},  // elsewhere: left of the button, centred on it
    };
    for (const Case& k : cases) {
        gGameMode = k.state;
        // -1 forgets the button last helped; otherwise button 0 would count as already shown and
        // the next screen would not be tried.
        gHelpButton = -1;
        gActiveButton = 0;
        ShowButtonTooltip();
        EXPECT_TRUE(gHelpTexts[0].inUse) << k.state;
        EXPECT_STREQ(gHelpTexts[0].text, "Buy");
        EXPECT_EQ(gHelpTexts[0].x, std::max(2, k.x)) << k.state;
        EXPECT_EQ(gHelpTexts[0].y, std::max(2, k.y)) << k.state;
        EXPECT_EQ(gHelpButton, 0);
    }
    // The same button again does nothing; a pass-through record hides the help.
    gHelpTexts[0].x = 77;
    // The 77 is a marker: placing the help anew would overwrite it.
    ShowButtonTooltip();
    EXPECT_EQ(gHelpTexts[0].x, 77);
    table[0].flags |= HS_HOVER_THROUGH;
    // Without this reset the call would stop at the same-button check, and the help would stay up.
    gHelpButton = -1;
    ShowButtonTooltip();
    EXPECT_FALSE(gHelpTexts[0].inUse);
    gActiveButton = 7;  // beyond the table
    gHelpButton = -1;
    ShowButtonTooltip();
    // An index past the two records is not remembered as the helped button.
    EXPECT_EQ(gHelpButton, -1);
    gActiveButton = -1;
    gGameMode = mode;
}
