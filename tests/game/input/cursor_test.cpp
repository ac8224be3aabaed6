// The software cursor and help box in the back buffer, the wait cursor, the worker's pause and the turn clock.
#include <chrono>
#include <thread>

#include "InputFixture.h"
#include "world/Combat.h"
#include "world/Phase.h"
#include "view/UnitIcons.h"
#include "world/Unit.h"

namespace {
struct Cursor : InputScreen {
    void SetUp() override {
        Start();
        const DdRect all{0, 0, 640, 480};
        DdFill(gBackSurface, &all, 50);
        DdFill(gPrimarySurface, &all, 50);
    }
    static uint8_t BackAt(int x, int y) { return DdDebugBackPixels()[y * 640 + x]; }
    static uint8_t FrontAt(int x, int y) { return DdDebugFrontPixels()[y * 640 + x]; }
};
}  // namespace

TEST_F(Cursor, TheSavedAreaIsCutAtTheScreenEdges) {
    struct Case {
        int frame, x, y;
        DdRect screen;
        int drawnX, drawnY;  // where the picture's top-left lands
    } cases[] = {
        {0, 0, 0, {0, 0, 80, 60}, 0, 0},
        {0, 630, 470, {630, 470, 640, 480}, 630, 470},
        {0, 600, 200, {600, 200, 640, 260}, 600, 200},
        // Hot spot at the centre (6, 7) near the left edge: the picture is shifted right onto the screen.
        {1, 2, 100, {0, 93, 76, 153}, 0, 93},
        {1, 300, 3, {294, 0, 374, 56}, 294, 0},
    };
    for (const Case& c : cases) {
        SetCursorShape(c.frame);
        gMouseX = int16_t(c.x);
        gMouseY = int16_t(c.y);
        DrawCursor();
        EXPECT_EQ(gCursorScreenRect.left, c.screen.left) << c.x << "," << c.y;
        EXPECT_EQ(gCursorScreenRect.top, c.screen.top) << c.x << "," << c.y;
        EXPECT_EQ(gCursorScreenRect.right, c.screen.right) << c.x << "," << c.y;
        EXPECT_EQ(gCursorScreenRect.bottom, c.screen.bottom) << c.x << "," << c.y;
        EXPECT_EQ(BackAt(c.drawnX, c.drawnY), c.frame + 1) << c.x << "," << c.y;
        EraseCursor();
        EXPECT_EQ(BackAt(c.drawnX, c.drawnY), 50) << c.x << "," << c.y;
    }
}

TEST_F(Cursor, APresentShowsTheCursorAndLeavesTheBackBufferClean) {
    // Each present shows the cursor where it is now, however far it moved since the last.
    int path[][2] = {{200, 150}, {500, 400}, {20, 30}, {200, 150}};
    for (auto& p : path) {
        gMouseX = int16_t(p[0]);
        gMouseY = int16_t(p[1]);
        DrawCursor();
        PresentDirty(false);
        EXPECT_EQ(FrontAt(p[0], p[1]), 1) << p[0];
    }
    EXPECT_EQ(FrontAt(500, 400), 50);
    EXPECT_EQ(FrontAt(20, 30), 50);
    EXPECT_EQ(FrontAt(211, 163), 1);
    EXPECT_EQ(FrontAt(212, 150), 50);
    EXPECT_EQ(BackAt(200, 150), 50);
    EXPECT_EQ(gCursorDrawn, 0);
    // Inactive: nothing is drawn at all.
    gAppActive = 0;
    gMouseX = 400;
    DrawCursor();
    EXPECT_EQ(gCursorDrawn, 0);
    EXPECT_EQ(BackAt(400, 150), 50);
}

TEST_F(Cursor, SelectingTheCurrentFrameAgainDoesNotRedrawTheSurface) {
    SetCursorShape(2);
    const DdRect all{0, 0, 90, 70};
    DdFill(gMouseSurface, &all, 77);
    SetCursorShape(2);
    gMouseX = gMouseY = 300;
    DrawCursor();
    EXPECT_EQ(BackAt(300, 300), 77);
    EraseCursor();
    SetCursorShape(4);
    DrawCursor();
    EXPECT_EQ(BackAt(300, 300), 5);
    EXPECT_EQ(gCursorHotX, 0);
    EraseCursor();
}

TEST_F(Cursor, TheHelpBoxIsCutAtTheRightEdgeAndGoesWithTheCursor) {
    ShowHelpText(600, 300, 0, "%s", "Far right");
    gMouseX = 10;
    gMouseY = 10;
    DrawCursor();
    EXPECT_EQ(gHelpBoxDrawn, 1);
    EXPECT_EQ(gHelpScreenRect.left, 600);
    EXPECT_EQ(gHelpScreenRect.right, 640);
    // The outlined text: ink 104 at (1, 1) with the shadow 15 around it.
    EXPECT_GT(CountColour(DdDebugBackPixels(), 600, 300, 640, 360, 104), 0);
    EXPECT_GT(CountColour(DdDebugBackPixels(), 600, 300, 640, 360, 15), 0);
    EXPECT_EQ(gHelpTexts[0].height, 10);  // ten pixels a line
    EraseCursor();
    EXPECT_EQ(gHelpBoxDrawn, 0);
    EXPECT_EQ(CountColour(DdDebugBackPixels(), 600, 300, 640, 360, 50), 40 * 60);
    // Hidden: not drawn again.
    HideHelpText();
    DrawCursor();
    EXPECT_EQ(gHelpBoxDrawn, 0);
    EraseCursor();
}

TEST_F(Cursor, TheWaitCursorAnimatesEveryHundredMilliseconds) {
    gMouseX = 10;
    StartWaitCursor();
    EXPECT_EQ(gMouseX, 320);
    EXPECT_EQ(gMouseY, 200);
    EXPECT_EQ(gCursorShape, 3);
    int expected[] = {4, 5, 6, 7, 8, 9, 10, 3, 4};
    for (int frame : expected) {
        EXPECT_EQ(StepWorker(), 100u);
        EXPECT_EQ(gCursorShape, frame);
        EXPECT_EQ(FrontAt(320, 200), frame + 1);
    }
    // A state switch ends it with the arrow.
    SetGameState(STATE_START, false);
    EXPECT_EQ(gCursorShape, 0);
    EXPECT_NE(StepWorker(), 100u);
    EXPECT_EQ(gCursorShape, 0);
}

namespace {
std::vector<int> gShapesSeen;
void PumpFor(uint32_t ms) {
    uint32_t end = PlatTime() + ms;
    while (int32_t(PlatTime() - end) < 0) {
        PumpMessagesAndDraw();
        if (gShapesSeen.empty() || gShapesSeen.back() != gCursorShape) gShapesSeen.push_back(gCursorShape);
    }
}
}  // namespace

TEST_F(Cursor, TheInLineWorkerAnimatesWhileTheProgramWaitsAndRestsWhileInactive) {
    SetWorkerMode(WORKER_INLINE);
    StartWorkerThread();
    StartWaitCursor();
    gShapesSeen.clear();
    // The worker's first pause is a second; then a frame every 100 ms.
    PumpFor(1550);
    EXPECT_GE(gShapesSeen.size(), 5u);
    // Deactivated: the worker rests instead of ending for good.
    InputActivate(false);
    PumpFor(50);
    ASSERT_EQ(gAppActive.load(), 0);
    int restingAt = gCursorShape;
    PumpFor(600);
    EXPECT_EQ(gCursorShape, restingAt);
    InputActivate(true);
    gShapesSeen.clear();
    PumpFor(450);
    EXPECT_GE(gShapesSeen.size(), 3u);
}

TEST_F(Cursor, TheWorkerThreadPausesWhileInactiveAndGoesOn) {
    SetWorkerMode(WORKER_THREAD);
    StartWorkerThread();
    StartWaitCursor();
    auto changesWithin = [](int seconds) {
        int from = gCursorShape;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            PumpMessagesAndDraw();
            if (gCursorShape != from) return true;
        }
        return false;
    };
    EXPECT_TRUE(changesWithin(10));
    gAppActive = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a pass under way ends
    EXPECT_FALSE(changesWithin(1));
    gAppActive = 1;
    EXPECT_TRUE(changesWithin(10));
    StopWorkerThread();
}

TEST_F(Cursor, TheTurnClockCountsWholeSecondsAndEndsOnce) {
    gNetworkGame = 1;
    gLocalPlayer = 0;
    gActivePlayer = 0;
    SetTurnTimeLimit(2);
    EXPECT_EQ(gTurnMinutesLeft, 1);
    EXPECT_EQ(gTurnSecondsLeft, 60);
    EXPECT_EQ(StepWorker(), 1000u);  // the first pass starts the clock
    PlatClockAdvance(1001);
    StepWorker();
    EXPECT_EQ(gTurnMinutesLeft, 1);
    EXPECT_EQ(gTurnSecondsLeft, 59);
    for (int i = 0; i < 119; i++) {
        PlatClockAdvance(1001);
        StepWorker();
    }
    EXPECT_EQ(gTurnMinutesLeft, 0);
    EXPECT_EQ(gTurnSecondsLeft, 0);
    EXPECT_EQ(gTurnTimeOut.load(), 0);
    PlatClockAdvance(1001);
    StepWorker();
    EXPECT_EQ(gTurnTimeOut.load(), 1);
    EXPECT_EQ(gTurnTimeLimit, 0);
    gTurnTimeOut = 0;
    PlatClockAdvance(5000);
    StepWorker();
    EXPECT_EQ(gTurnTimeOut.load(), 0);
    // A long gap (the window was away) takes whole minutes and never shows a negative clock.
    SetTurnTimeLimit(5);
    StepWorker();
    PlatClockAdvance(150 * 1000 + 10);
    StepWorker();
    EXPECT_EQ(gTurnMinutesLeft, 2);
    EXPECT_EQ(gTurnSecondsLeft, 30);
    PlatClockAdvance(10 * 60 * 1000);
    StepWorker();
    EXPECT_EQ(gTurnTimeOut.load(), 1);
    EXPECT_EQ(gTurnMinutesLeft, 0);
    EXPECT_EQ(gTurnSecondsLeft, 0);
    gTurnTimeOut = 0;
    gNetworkGame = 0;
    gActivePlayer = -1;
}

TEST_F(Cursor, TheAttackCursorShowsBothFlagsAndThePredictedLosses) {
    OwnedSheet flags;
    flags.Set(NumberedSheet(27, 20, 12));
    gFlagShapes = flags.sheet;
    UnitRecord attacker{}, defender{};
    attacker.country = 3;
    defender.country = 0;
    attacker.strength = 10;
    defender.strength = 8;
    gCombatInfo[COMBAT_ATTACKER].unit.strength = 8;   // loses 2: frame 15 at (10, 27)
    gCombatInfo[COMBAT_DEFENDER].unit.strength = 12;  // "loses" -4: no digit
    DrawAttackCursor(&attacker, nullptr);
    EXPECT_NE(gCursorShape, 1);
    DrawAttackCursor(&attacker, &defender);
    EXPECT_EQ(gCursorShape, 1);
    EXPECT_EQ(gCursorHotX, 6);
    EXPECT_EQ(gCursorHotY, 7);
    uint8_t* px = nullptr;
    int32_t pitch = 0, h = 0;
    ASSERT_EQ(DdLock(gMouseSurface, &px, &pitch, &h), DD_OK);
    EXPECT_EQ(px[9 * pitch + 20], 3);         // frame 2 of the flags, colour 3, at (4, 9)
    EXPECT_EQ(px[9 * pitch + 40], 255);       // no flag for nation 0
    EXPECT_EQ(px[27 * pitch + 15], 16);       // frame 15, colour 16, below the cursor frame
    EXPECT_EQ(px[27 * pitch + 41 + 5], 255);  // no defender digit
    EXPECT_EQ(px[0], 2);                      // frame 1 of the cursor over them
    DdUnlock(gMouseSurface);
    gFlagShapes = ShapeSheet{};
}
