// The button engine under the real main loop: clicks, drags, act-on-press repeats and hover help.
#include <algorithm>
#include <cstring>

#include "InputFixture.h"
#include "shell/Button.h"
#include "shell/Text.h"

namespace {
// One counter for each of the buttons A to D, at index 0 to 3. They outlive a test, so Begin sets
// them back to zero.
int gClicks[4];
std::vector<uint32_t> gRepeatTimes;
void ClickA() { gClicks[0]++; }
void ClickB() { gClicks[1]++; }
// The clock is noted as well as the count, since the repeat test checks the gaps between presses.
void PressC() {
    gClicks[2]++;
    gRepeatTimes.push_back(PlatTime());
}
void ClickD() { gClicks[3]++; }

// A: 100..149, B: 200..249, C acts on press at 300..349, D takes hovers behind a pass-through record; row y 100..129.
Hotspot gTable[] = {
    {HS_ENABLED | HS_VISIBLE, 100, 100, 149, 129, -1, 7, 0, nullptr, nullptr, ClickA, nullptr, ShowButtonTooltip},
    {HS_ENABLED | HS_VISIBLE, 200, 100, 249, 129, -1, -1, 0, nullptr, nullptr, ClickB, nullptr, nullptr},
    {HS_ENABLED | HS_VISIBLE | HS_ON_PRESS, 300, 100, 349, 129, -1, -1, 0, nullptr, nullptr, PressC, nullptr, nullptr},
    {HS_ENABLED | HS_HOVER_THROUGH, 400, 100, 449, 129, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {HS_ENABLED | HS_VISIBLE, 400, 100, 449, 129, -1, -1, 0, nullptr, nullptr, ClickD, nullptr, nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The table, the counters and the repeat times are globals that the tests share, so Begin puts
// them back before a script runs. The pressed flags are cleared before the table is made current,
// so no button starts out held.
struct Buttons : InputScreen {
    void Begin(const std::string& script) {
        Start(script);
        std::memset(gClicks, 0, sizeof gClicks);
        gRepeatTimes.clear();
        for (Hotspot& h : gTable) h.flags &= uint16_t(~HS_PRESSED);
        SetHotspotList(gTable);
    }
    static bool AnyPressed() {
        return std::any_of(std::begin(gTable), std::end(gTable), [](const Hotspot& h) { return h.flags & HS_PRESSED; });
    }
};
}  // namespace

// A click belongs to the button under the mouse at the release, wherever the press began: a drag
// from A to B clicks B, and a press on empty ground released over A clicks A. A button that acts
// on press counts at the press and not again at the release.
TEST_F(Buttons, PressAndReleaseClickOnceAndDragsLeaveNoneHeld) {
    struct Case {
        const char* name;
        const char* script;
        int a, b, c, d;
    } cases[] = {
        {"press and release on A", "move 120 110\nwait 20\ndown\nwait 20\nup\nwait 20\n", 1, 0, 0, 0},
        {"drag from A onto B", "move 120 110\nwait 20\ndown\nwait 20\nmove 220 110\nwait 20\nup\nwait 20\n", 0, 1, 0,
         0},
        {"drag from A across B and off",
         "move 120 110\nwait 20\ndown\nwait 20\nmove 220 110\nwait 20\nmove 500 300\n"
         "wait 20\nup\nwait 20\n",
         0, 0, 0, 0},
        {"release over A after a press elsewhere",
         "move 500 300\nwait 20\ndown\nwait 20\nmove 120 110\nwait 20\n"
         "up\nwait 20\n",
         1, 0, 0, 0},
        {"a press elsewhere dragged across A and off",
         "move 500 300\nwait 20\ndown\nwait 20\nmove 120 110\nwait 20\nmove 500 300\nwait 20\nup\nwait 20\n", 0, 0, 0,
         0},
        {"act-on-press fires at the press only", "move 320 110\nwait 20\ndown\nwait 20\nup\nwait 20\n", 0, 0, 1, 0},
        {"presses stop at the pass-through record", "move 420 110\nwait 20\ndown\nwait 20\nup\nwait 20\n", 0, 0, 0, 0},
        {"a right press clicks nothing", "move 120 110\nwait 20\ndown right\nwait 20\nup right\nwait 20\n", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Begin(c.script);
        // The loop returns when the script has run out, so the counts below are final for the
        // case.
        EXPECT_EQ(RunMainLoop(), 0) << c.name;
        EXPECT_EQ(gClicks[0], c.a) << c.name;
        EXPECT_EQ(gClicks[1], c.b) << c.name;
        EXPECT_EQ(gClicks[2], c.c) << c.name;
        EXPECT_EQ(gClicks[3], c.d) << c.name;
        EXPECT_FALSE(Buttons::AnyPressed()) << c.name;
        EXPECT_EQ(gLastPressedButton, -1) << c.name;
        // gtest runs SetUp and TearDown once for the test, not for each case, so the loop closes
        // every case by hand and Begin starts the next one afresh.
        TearDown();
        started = false;
    }
}

TEST_F(Buttons, PressedLookFollowsTheMouseWhileHeld) {
    Begin("");
    // scanbuttons is called directly here, with no message handler in between, so the held state
    // of the left button has to be set by hand.
    gMouseLeftDown = 1;
    scanbuttons(WM_LBUTTONDOWN, 120, 110);
    EXPECT_TRUE(gTable[0].flags & HS_PRESSED);
    scanbuttons(WM_MOUSEMOVE, 220, 110);
    EXPECT_FALSE(gTable[0].flags & HS_PRESSED);
    EXPECT_TRUE(gTable[1].flags & HS_PRESSED);
    EXPECT_EQ(gLastPressedButton, 1);
    // A hover on the pass-through record goes on to the record behind it.
    gMouseLeftDown = 0;
    scanbuttons(WM_MOUSEMOVE, 420, 110);
    // Records 3 and 4 cover the same rectangle. A hover passes record 3 because of
    // HS_HOVER_THROUGH and reaches D at index 4, while a press at the same place, as in the click
    // cases, stops at record 3.
    EXPECT_EQ(gActiveButton, 4);
    // A new table drops the press without a release.
    SetHotspotList(nullptr);
    EXPECT_EQ(gLastPressedButton, -1);
    EXPECT_FALSE(gTable[1].flags & HS_PRESSED);
    EXPECT_FALSE(scanbuttons(WM_LBUTTONDOWN, 120, 110));
}

// At y 300 the mouse has left the thumb, which ends at 124, and lies only over the track record.
// HS_KEEP_PRESS on record 0 keeps it active and pressed all the same, which is what lets a thumb
// be dragged.
TEST_F(Buttons, AKeptPressFollowsADragAlongItsTrack) {
    Hotspot track[] = {
        {HS_ENABLED | HS_VISIBLE | HS_KEEP_PRESS, 600, 100, 619, 124, -1, -1, 0, nullptr, nullptr, nullptr, nullptr,
         nullptr},
        {HS_ENABLED, 600, 100, 619, 400, -1, -1, 0, nullptr, nullptr, ClickA, nullptr, nullptr},
        {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    Begin("");
    SetHotspotList(track);
    gMouseLeftDown = 1;
    scanbuttons(WM_LBUTTONDOWN, 610, 110);
    scanbuttons(WM_MOUSEMOVE, 610, 300);
    EXPECT_EQ(gActiveButton, 0);
    EXPECT_TRUE(track[0].flags & HS_PRESSED);
    EXPECT_FALSE(track[1].flags & HS_PRESSED);
}

TEST_F(Buttons, HeldActOnPressRepeatsAfter400ThenEvery100) {
    // The worker runs in-line on the virtual clock.
    Begin("wait 50\nmove 320 110\nwait 20\ndown\nwait 2000\nup\nwait 300\n");
    uint32_t start = PlatTime();
    StartWorkerThread();
    EXPECT_EQ(RunMainLoop(), 0);
    // This must be an ASSERT, since the lines below index the list and would read past its end if
    // the repeats did not come.
    ASSERT_GE(gRepeatTimes.size(), 5u);
    uint32_t press = gRepeatTimes[0];
    EXPECT_GE(press - start, 70u);
    // The first gap has a range, as the worker must first notice the held button before its 400
    // begins. The later gaps are exactly 100, so the loop below starts at index 2.
    EXPECT_GE(gRepeatTimes[1] - press, 400u);
    EXPECT_LE(gRepeatTimes[1] - press, 1400u);
    for (size_t i = 2; i < gRepeatTimes.size(); i++) EXPECT_EQ(gRepeatTimes[i] - gRepeatTimes[i - 1], 100u) << i;
    // Nothing repeats after the release.
    EXPECT_LE(gRepeatTimes.back(), start + 70 + 2000 + 20);
}

// StepWorker returns the delay until its next step. The first step that sees a new held button
// only remembers it and returns 400. The next one finds the same button, sets gButtonRepeatPending
// and returns 100.
TEST_F(Buttons, TheWorkerRemembersTheHeldButtonBeforeRepeating) {
    Begin("");
    StepWorker();
    gMouseLeftDown = 1;
    scanbuttons(WM_LBUTTONDOWN, 320, 110);
    EXPECT_EQ(StepWorker(), 400u);
    EXPECT_EQ(gButtonRepeatPending.load(), 0);
    EXPECT_EQ(StepWorker(), 100u);
    EXPECT_EQ(gButtonRepeatPending.load(), 1);
    // No main loop runs here to take the request, so the test clears it. Otherwise the old 1 would
    // hide whether the next steps ask again.
    gButtonRepeatPending = 0;
    // Sliding off the held button: the scan's miss forgets it, and the worker stops asking for repeats.
    scanbuttons(WM_MOUSEMOVE, 500, 300);
    EXPECT_EQ(gActiveButton, -1);
    // Two steps are needed: the first after a change may only take note of it, and a wrong request
    // would show at the second.
    StepWorker();
    StepWorker();
    EXPECT_EQ(gButtonRepeatPending.load(), 0);
    // C is held again so that the worker has a repeating button in memory when the press moves to
    // A, which must not inherit its repeats.
    scanbuttons(WM_LBUTTONDOWN, 320, 110);
    StepWorker();
    gButtonRepeatPending = 0;
    // A held button that does not act on press never asks for repeats.
    scanbuttons(WM_LBUTTONDOWN, 120, 110);
    StepWorker();
    StepWorker();
    EXPECT_EQ(gButtonRepeatPending.load(), 0);
    gMouseLeftDown = 0;
}

namespace {
// -1 means that the sampler did not run, and 0 that it ran and found no ink, so both fail the
// check for more than 0.
int gHelpInkSeen = -1;
uint32_t gSampler = 0;
// Runs once, as it kills its own timer first. The rectangle is worked out from button A: the text
// ends 15 pixels left of x 100, and y is 100 + 14 - 5 = 109, as 29 / 2 is 14.
void SampleHelp(uint32_t) {
    PlatKillThreadTimer(gSampler);
    int w = GetTextWidth("Help");
    int x = 100 - w - 15, y = 100 + 29 / 2 - 5;
    gHelpInkSeen = InputScreen::CountColour(DdDebugFrontPixels(), x, y, x + w + 4, y + 12, 104);
}
}  // namespace

TEST_F(Buttons, HoverHelpAppearsOverTheButtonAndGoesWhenTheMouseLeaves) {
    char help[] = "Help";
    char* saved = gTextAreas[TEXT_GUI].slots[7];
    // Button A names text 7, so that slot is lent a local array. The old pointer must be put back
    // before the array goes out of scope, so a check that returns early, such as an ASSERT, must
    // not come between.
    gTextAreas[TEXT_GUI].slots[7] = help;
    Begin("move 130 115\nwait 200\nmove 500 400\nwait 100\n");
    gHelpInkSeen = -1;
    // The sample at 150 falls inside the 200 for which the script keeps the mouse over A, before
    // it moves away.
    gSampler = PlatSetThreadTimer(150, SampleHelp);
    EXPECT_EQ(RunMainLoop(), 0);
    // Shown while the mouse was over the button: the ink colour of the help text on the visible page.
    EXPECT_GT(gHelpInkSeen, 0);
    // Gone once it left: slot free, box erased from both pages.
    int w = GetTextWidth("Help");
    int x = 100 - w - 15, y = 100 + 29 / 2 - 5;
    EXPECT_EQ(gHelpTexts[0].inUse, 0);
    EXPECT_EQ(gHelpButton, -1);
    EXPECT_EQ(gHelpBoxDrawn, 0);
    EXPECT_EQ(CountColour(Front(), x, y, x + w + 4, y + 12, 104), 0);
    EXPECT_EQ(CountColour(DdDebugBackPixels(), x, y, x + w + 4, y + 12, 104), 0);
    gTextAreas[TEXT_GUI].slots[7] = saved;
}
