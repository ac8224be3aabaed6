// Waits and the game's message box, answered by queued clicks and keys.
#include <cstring>
#include <string>

#include "InputFixture.h"

namespace {
// Start leaves the high scores screen with the start screen as previous state. Most tests here
// expect that pair to be back after a wait or a box.
struct Modal : InputScreen {
    void SetUp() override { Start(); }
};
}  // namespace

// A wait of zero or less returns 0 and changes no state, whereas a wait that runs its full time
// returns 1.
TEST_F(Modal, WaitsOfNothingReturnAtOnce) {
    gGameMode = STATE_HIGH_SCORES;
    uint32_t t = PlatTime();
    EXPECT_EQ(WaitMilliseconds(0, false), 0);
    EXPECT_EQ(WaitMilliseconds(-5, true), 0);
    EXPECT_EQ(WaitSeconds(0, false), 0);
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES);
    EXPECT_EQ(gPrevGameMode, STATE_START);
    EXPECT_LT(PlatTime() - t, 5u);
}

TEST_F(Modal, AMillisecondWaitIgnoresClicksAndKeys) {
    Click(300, 300);
    Key('A');
    uint32_t t = PlatTime();
    // The click and the key are already queued when the wait begins, so they would end it at once
    // if it listened to them. The 40 above 500 is slack for the last pass.
    EXPECT_EQ(WaitMilliseconds(500, true), 1);
    uint32_t took = PlatTime() - t;
    EXPECT_GE(took, 500u);
    EXPECT_LT(took, 540u);
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES);
    EXPECT_EQ(gPrevGameMode, STATE_START);
    // The mouse position still follows during the wait.
    EXPECT_EQ(gMouseX, 300);
}

// A seconds wait ends on a key or on the release of either mouse button. X pressed with Alt held
// arrives as a system key and does not count, nor does a mouse move, so those cases last the full
// 2000.
TEST_F(Modal, ASecondsWaitEndsEarlyOnAKeyOrARelease) {
    struct Case {
        const char* name;
        void (*input)();
        bool early;
    } cases[] = {
        {"key", [] { Key('Q'); }, true},
        {"left release", [] { Click(10, 10); }, true},
        {"right release", [] { Click(10, 10, true); }, true},
        {"system key",
         [] {
             InputKey(VK_MENU, true, false);
             InputKey('X', true, false);
             InputKey('X', false, false);
             InputKey(VK_MENU, false, false);
         },
         false},
        {"mouse move", [] { InputMouseMove(50, 60); }, false},
    };
    for (const Case& c : cases) {
        c.input();
        uint32_t t = PlatTime();
        EXPECT_EQ(WaitSeconds(2, false), 1) << c.name;
        uint32_t took = PlatTime() - t;
        if (c.early)
            EXPECT_LT(took, 100u) << c.name;
        else
            EXPECT_GE(took, 2000u) << c.name;
        EXPECT_EQ(gGameMode, STATE_HIGH_SCORES) << c.name;
    }
}

TEST_F(Modal, QuitEndsAWaitWithTheStateRestored) {
    PlatPostQuitMessage(7);
    // The quit code, 7, is returned in place of 1, and the state pair is restored on this way out
    // too.
    EXPECT_EQ(WaitMilliseconds(1000, false), 7);
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES);
    EXPECT_EQ(gPrevGameMode, STATE_START);
}

TEST_F(Modal, MessageBoxAnswersByItsButtons) {
    struct Case {
        const char* name;
        bool yesNo;
        std::vector<std::pair<int, int>> clicks;
        bool right;
        bool answer;
    } cases[] = {
        {"yes", true, {{430, 120}}, false, true},
        {"no", true, {{468, 120}}, false, false},
        {"no by the right button", true, {{468, 120}}, true, false},
        {"outside clicks are ignored, then no", true, {{50, 50}, {600, 400}, {468, 120}}, false, false},
        {"one button closes anywhere", false, {{50, 50}}, false, true},
        {"one button closes on a right click", false, {{600, 20}}, true, true},
        {"one button: the hidden No does not answer no", false, {{468, 120}}, false, true},
    };
    for (const Case& c : cases) {
        // The clicks are queued beforehand, as ShowMessageBox does not return until it is
        // answered. With yes and no, clicks outside the buttons are dropped and the next one is
        // tried. With one button, the first click anywhere answers true.
        for (auto [x, y] : c.clicks) Click(x, y, c.right);
        EXPECT_EQ(ShowMessageBox("Go on?", c.yesNo), c.answer) << c.name;
        // Every queued click was taken by this box.
        MSG m;
        EXPECT_FALSE(PlatPeekMessage(&m, false) && m.message == WM_LBUTTONUP) << c.name;
        EXPECT_EQ(gGameMode, STATE_HIGH_SCORES) << c.name;
        EXPECT_EQ(gPrevGameMode, STATE_START) << c.name;
    }
}

TEST_F(Modal, MessageBoxTextIsShownAsItStands) {
    // No text: true at once, no state change.
    EXPECT_TRUE(ShowMessageBox("", true));
    EXPECT_TRUE(ShowMessageBox(nullptr, true));
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES);
    Click(10, 10);
    // The percent signs must come through unchanged, so the text must not be used as a format
    // string.
    EXPECT_TRUE(ShowMessageBox("100% %s %d", false));
    EXPECT_STREQ(gMessageBoxText, "100% %s %d");
    // A text longer than the box is cut at its 111 characters.
    std::string longText(300, 'x');
    // Each box that opens needs a click of its own in the queue, or it would wait without end.
    Click(10, 10);
    EXPECT_TRUE(ShowMessageBox(longText.c_str(), false));
    EXPECT_EQ(std::strlen(gMessageBoxText), 111u);
}

TEST_F(Modal, MessageBoxIsDrawnOverTheScreenWithItsButtons) {
    // The callback runs while ShowMessageBox is waiting, so it sees the box on the visible page.
    // Its click on Yes is what lets the call return.
    uint32_t sampler = PlatSetThreadTimer(50, [](uint32_t id) {
        PlatKillThreadTimer(id);
        // Frame 2 of the load-and-save sheet is colour 3; the buttons' area is redrawn from it.
        EXPECT_EQ(DdDebugFrontPixels()[70 * 640 + 150], 3);
        EXPECT_EQ(gGameMode, STATE_MESSAGE_BOX);
        EXPECT_EQ(gPrevGameMode, STATE_HIGH_SCORES);
        Click(430, 120);
    });
    // Without the timer nothing would click, and the box below would not end, so the test stops
    // here instead.
    ASSERT_NE(sampler, 0u);
    EXPECT_TRUE(ShowMessageBox("Draw me", true));
}

TEST_F(Modal, QuitInsideAMessageBoxAnswersNo) {
    PlatPostQuitMessage(0);
    // A quit gives false even for a box with one button, which answers true to any click.
    EXPECT_FALSE(ShowMessageBox("Quit?", false));
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES);
    EXPECT_EQ(gPrevGameMode, STATE_START);
}
