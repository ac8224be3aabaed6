// Overlays opened inside overlays come back to exactly the state pair they found.
#include <map>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "screens/Screens.h"

namespace {
// The values index the names in Name and the states in kState, so a new kind must be added at the
// same place in both.
enum Kind { WAIT_MS, WAIT_S, BOX, YES_NO, TEXT, NUMBER, POPUP, TEXT_BOX };
const char* Name(Kind k) {
    static const char* names[] = {"wait ms", "wait s", "box", "yes/no", "text", "number", "popup", "text box"};
    return names[k];
}

// The overlays to open, outermost first. Timer callbacks are plain function pointers and cannot
// capture, so the plan has to be a global.
std::vector<Kind> gPlan;
std::vector<int32_t> gInside;  // the state seen inside each level
// Maps a timer's id to the level its callback is to run, which is one deeper than the level that
// set it.
std::map<uint32_t, size_t> gTimers;
void RunLevel(size_t level);

void Note() { gInside.push_back(gGameMode); }

// Opens the overlay at this level and, from inside it, the next. The kinds other than TEXT_BOX
// block until they end, so a timer set beforehand fires within their own loop, notes the state,
// runs the deeper levels and then sends the input that closes this one. The overlays therefore
// close from the inside out, and the recursion stops at the end of the plan.
void RunLevel(size_t level) {
    if (level >= gPlan.size()) return;
    switch (gPlan[level]) {
        case WAIT_MS: {
            gTimers[PlatSetThreadTimer(10, [](uint32_t id) {
                // The level is read before its entry is erased, and the timer is killed before
                // going deeper. Otherwise it could fire again inside the nested overlay's loop.
                size_t l = gTimers[id];
                gTimers.erase(id);
                PlatKillThreadTimer(id);
                Note();
                RunLevel(l);
            })] = level + 1;
            // This wait ignores input and ends by itself, so its callback sends none.
            WaitMilliseconds(150, false);
            break;
        }
        case WAIT_S:
            gTimers[PlatSetThreadTimer(10, [](uint32_t id) {
                size_t l = gTimers[id];
                gTimers.erase(id);
                PlatKillThreadTimer(id);
                Note();
                RunLevel(l);
                // The key is sent only after the deeper levels have returned. Sent earlier, it
                // would be taken by the innermost overlay, and this wait would run its full 30
                // seconds.
                InputScreen::Key('K');
            })] = level + 1;
            WaitSeconds(30, false);
            break;
        case BOX:
        case YES_NO: {
            bool yesNo = gPlan[level] == YES_NO;
            // yesNo cannot be captured, so it picks between two callbacks that differ only in
            // their click: on the No button, or anywhere for the box with one button.
            gTimers[PlatSetThreadTimer(10, yesNo ? [](uint32_t id) {
                size_t l = gTimers[id];
                gTimers.erase(id);
                PlatKillThreadTimer(id);
                Note();
                RunLevel(l);
                InputScreen::Click(468, 120);
            } : [](uint32_t id) {
                size_t l = gTimers[id];
                gTimers.erase(id);
                PlatKillThreadTimer(id);
                Note();
                RunLevel(l);
                InputScreen::Click(10, 10);
            })] = level + 1;
            bool answer = ShowMessageBox(yesNo ? "Inner or outer?" : "Box", yesNo);
            // The click on No gives false and the box with one button gives true, hence the
            // opposite of yesNo.
            EXPECT_EQ(answer, !yesNo);
            break;
        }
        case TEXT:
        case NUMBER: {
            gTimers[PlatSetThreadTimer(10, [](uint32_t id) {
                size_t l = gTimers[id];
                gTimers.erase(id);
                PlatKillThreadTimer(id);
                Note();
                RunLevel(l);
                InputScreen::Key(VK_RETURN);
            })] = level + 1;
            if (gPlan[level] == TEXT)
                InputText(20, false, "t", [](char*) {});
            else
                InputNumber(3, 0, 9, [](char*) {});
            break;
        }
        case POPUP:
            // The popup's items are kept outside the call, so the menu is emptied before it is
            // filled and again afterwards for the next level that uses it.
            ClearPopupMenu();
            AddPopupItem("One", ChoosePopupItem);
            gTimers[PlatSetThreadTimer(10, [](uint32_t id) {
                size_t l = gTimers[id];
                gTimers.erase(id);
                PlatKillThreadTimer(id);
                Note();
                RunLevel(l);
                InputScreen::Key(VK_ESCAPE);
            })] = level + 1;
            RunPopupMenu(-1, -1);
            ClearPopupMenu();
            break;
        case TEXT_BOX: {
            // ShowTextBox returns at once, so no timer is needed: the state is noted and the next
            // level is run straight after it.
            ShowTextBox("A briefing", 100, 100, 300, 200);
            Note();
            RunLevel(level + 1);
            // The main loop goes on under the box until a click closes it.
            InputScreen::Click(10, 10);
            // The limit of 50 passes turns a box that does not close into a failed check instead
            // of an endless loop.
            for (int i = 0; i < 50 && gGameMode == STATE_TEXT_BOX; i++) PumpMessagesAndDraw();
            break;
        }
    }
}

struct Overlays : InputScreen {
    void SetUp() override { Start(); }
};
}  // namespace

// Each plan runs from a given pair of current and previous state, and both must be back
// afterwards. For TEXT_BOX, TEXT, YES_NO the states noted inside are text box, text entry and
// message box, in that order.
TEST_F(Overlays, NestedOverlaysComeBackToThePairTheyFound) {
    struct Case {
        int32_t mode, prev;
        std::vector<Kind> plan;
    } cases[] = {
        {STATE_UNIT_INFO, STATE_MAP, {BOX}},
        {STATE_UNIT_INFO, STATE_MAP, {WAIT_MS}},
        {STATE_UNIT_INFO, STATE_MAP, {TEXT}},
        {STATE_UNIT_INFO, STATE_MAP, {POPUP}},
        {STATE_MAP, STATE_START, {TEXT_BOX}},
        {STATE_MAP, STATE_START, {TEXT_BOX, BOX}},
        {STATE_MAP, STATE_START, {TEXT_BOX, WAIT_S}},
        {STATE_MAP, STATE_START, {TEXT_BOX, TEXT, YES_NO}},
        {STATE_UNIT_INFO, STATE_MAP, {WAIT_MS, BOX}},
        {STATE_UNIT_INFO, STATE_MAP, {BOX, TEXT}},
        {STATE_UNIT_INFO, STATE_MAP, {BOX, YES_NO}},
        {STATE_UNIT_INFO, STATE_MAP, {YES_NO, BOX, NUMBER}},
        {STATE_INSPECT, STATE_MAP, {WAIT_S, WAIT_MS, BOX}},
        {STATE_UNIT_INFO, STATE_MAP, {WAIT_MS, WAIT_MS}},
        {STATE_UNIT_INFO, STATE_MAP, {POPUP, BOX}},
        {STATE_UNIT_INFO, STATE_MAP, {TEXT, WAIT_MS}},
        {STATE_UNIT_INFO, STATE_MAP, {NUMBER, POPUP, WAIT_S}},
    };
    for (const Case& c : cases) {
        std::string name;
        for (Kind k : c.plan) name += std::string(Name(k)) + " / ";
        gGameMode = c.mode;
        gPrevGameMode = c.prev;
        gPlan = c.plan;
        gInside.clear();
        gTimers.clear();
        RunLevel(0);
        EXPECT_EQ(gGameMode, c.mode) << name;
        EXPECT_EQ(gPrevGameMode, c.prev) << name;
        // A depth of 0 means that no overlay has left a saved pair behind, which the two state
        // checks alone would not show.
        EXPECT_EQ(OverlayDepth(), 0) << name;
        // Every level ran, inside its own state.
        ASSERT_EQ(gInside.size(), c.plan.size()) << name;
        static const int32_t kState[] = {STATE_WAIT,       STATE_WAIT,       STATE_MESSAGE_BOX, STATE_MESSAGE_BOX,
                                         STATE_TEXT_ENTRY, STATE_TEXT_ENTRY, STATE_POPUP,       STATE_TEXT_BOX};
        for (size_t i = 0; i < c.plan.size(); i++) EXPECT_EQ(gInside[i], kState[c.plan[i]]) << name << i;
        // A panel that leaves through the previous state is not stranded.
        if (c.mode == STATE_UNIT_INFO) {
            // The panel closes to gPrevGameMode, so a wrong previous state would send it to an
            // overlay that has already ended.
            CloseUnitInfoPanel();
            EXPECT_EQ(gGameMode, STATE_MAP) << name;
        }
    }
}

TEST_F(Overlays, AStateChosenInsideAnOverlayStands) {
    // Something inside the box switches screens on purpose: the box ends and leaves that screen up.
    gGameMode = STATE_UNIT_INFO;
    gPrevGameMode = STATE_MAP;
    PlatSetThreadTimer(10, [](uint32_t id) {
        PlatKillThreadTimer(id);
        SetGameState(STATE_START, false);
    });
    // No click is queued: the box returns because the state is no longer its own. It must not
    // restore its saved pair then, or the new screen would be lost.
    ShowMessageBox("Leaving", false);
    EXPECT_EQ(gGameMode, STATE_START);
    // SetGameState records the state it leaves, so the previous state is the message box and not
    // the panel beneath it.
    EXPECT_EQ(gPrevGameMode, STATE_MESSAGE_BOX);
    EXPECT_EQ(OverlayDepth(), 0);
}

// The timer opens the text box from inside the outer overlay, which then returns without any
// input. The text box was opened over that overlay's state, so its way back has to be moved to the
// panel below, or its click would return to an overlay that no longer exists.
TEST_F(Overlays, ATextBoxThatOutlivesTheOverlayItOpenedInGoesBackUnderIt) {
    // The text box does not wait for its click, so the overlay around it ends first (its state is gone).
    const std::pair<const char*, void (*)()> outers[] = {
        {"message box", [] { ShowMessageBox("Box", false); }},
        {"wait", [] { WaitMilliseconds(150, false); }},
        {"text entry", [] { InputText(20, false, "t", [](char*) {}); }},
    };
    for (const auto& [name, outer] : outers) {
        gGameMode = STATE_UNIT_INFO;
        gPrevGameMode = STATE_MAP;
        PlatSetThreadTimer(10, [](uint32_t id) {
            PlatKillThreadTimer(id);
            ShowTextBox("A briefing", 100, 100, 300, 200);
        });
        outer();
        // An ASSERT, as the steps below click and pump on the assumption that the text box is
        // still up.
        ASSERT_EQ(gGameMode, STATE_TEXT_BOX) << name;
        EXPECT_EQ(gPrevGameMode, STATE_UNIT_INFO) << name;  // drawn over the panel, not over the ended overlay
        InputScreen::Click(10, 10);
        for (int i = 0; i < 50 && gGameMode == STATE_TEXT_BOX; i++) PumpMessagesAndDraw();
        EXPECT_EQ(gGameMode, STATE_UNIT_INFO) << name;
        EXPECT_EQ(gPrevGameMode, STATE_MAP) << name;
        EXPECT_EQ(OverlayDepth(), 0) << name;
        CloseUnitInfoPanel();
        EXPECT_EQ(gGameMode, STATE_MAP) << name;
    }
}

// The second box takes over the one text buffer and the first box's way back. A single click
// therefore leads to the panel, and the first text does not return.
TEST_F(Overlays, ASecondTextBoxShownFromAnOverlayOverTheFirstTakesItsPlace) {
    gGameMode = STATE_UNIT_INFO;
    gPrevGameMode = STATE_MAP;
    ShowTextBox("First", 100, 100, 300, 200);
    PlatSetThreadTimer(10, [](uint32_t id) {
        PlatKillThreadTimer(id);
        ShowTextBox("Second", 100, 100, 300, 200);
    });
    ShowMessageBox("Box", false);
    ASSERT_EQ(gGameMode, STATE_TEXT_BOX);
    EXPECT_EQ(gPrevGameMode, STATE_UNIT_INFO);
    EXPECT_STREQ(gTextBoxText, "Second");
    EXPECT_EQ(gHotspotList, gTextBoxButtons);
    InputScreen::Click(10, 10);
    for (int i = 0; i < 50 && gGameMode == STATE_TEXT_BOX; i++) PumpMessagesAndDraw();
    EXPECT_EQ(gGameMode, STATE_UNIT_INFO);
    EXPECT_EQ(gPrevGameMode, STATE_MAP);
    EXPECT_EQ(OverlayDepth(), 0);
}

TEST_F(Overlays, ATextBoxLeftForAnotherScreenKeepsNoPairBehind) {
    // The main loop goes on under a text box; a command may switch screens before the box is clicked.
    for (int round = 0; round < 40; round++) {
        // The pair is set anew in each round, so a saved pair left behind would pile up over the
        // 40 rounds and show in the depth.
        gGameMode = STATE_MAP;
        gPrevGameMode = STATE_START;
        ShowTextBox("A briefing", 100, 100, 300, 200);
        SetGameState(STATE_UNIT_INFO, false);
        // The wait opens and closes an overlay after the switch. It must come back to the new
        // screen and not to the pair saved for the abandoned text box.
        EXPECT_EQ(WaitMilliseconds(10, false), 1) << round;
        EXPECT_EQ(gGameMode, STATE_UNIT_INFO) << round;
        EXPECT_EQ(OverlayDepth(), 0) << round;
    }
}
