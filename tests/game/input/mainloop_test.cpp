// The main loop's pace, its frame step outside the loop, and the worker thread's drawing against the current table.
#include <filesystem>
#include <thread>

#include "InputFixture.h"
#include "shell/Button.h"
#include "view/MapView.h"
#include "platform/Files.h"
#include "shell/Gamefile.h"
#include "screens/Screens.h"
#include "world/Phase.h"

namespace {
struct MainLoop : InputScreen {
    void TearDown() override {
        gMapScrollX = gMapScrollY = 0;
        gViewRect = {0, 0, 639, 479};
        gMapPixelWidth = gMapPixelHeight = 1920;
        InputScreen::TearDown();
    }
};
}  // namespace

TEST_F(MainLoop, AnIdleLoopRunsOnePassEachFrameTick) {
    // A second at the left edge of the map: one 8-pixel scroll per pass, one pass per 16 ms tick.
    Start("move 0 240\nwait 1000\nmove 0 241\n");
    gGameMode = STATE_MAP;
    gActivePlayer = -1;
    gViewRect = {0, 0, 639, 479};
    gMapPixelWidth = gMapPixelHeight = 1920;
    gMapScrollX = 1200;
    const uint32_t start = PlatTime();
    EXPECT_EQ(RunMainLoop(), 0);
    const int elapsed = int(PlatTime() - start);
    const int passes = (1200 - gMapScrollX) / 8;
    EXPECT_GE(elapsed, 1000);
    EXPECT_NEAR(passes, elapsed / 16, 3) << elapsed;
}

namespace {
// A visible chat button at (20, 20) on the main table, and a current table whose record 9 is another button.
Hotspot gOther[11];
void SetUpChatButton(OwnedSheet& buttons) {
    buttons.Set(NumberedSheet(92, 10, 10));
    gMainButtonShapes = buttons.sheet;
    for (Hotspot& h : gMainButtons) h.flags = HS_END;
    gMainButtons[9] = {
        HS_ENABLED | HS_VISIBLE | HS_CHAT_BLINK, 20, 20, 29, 29, 9, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
    for (Hotspot& h : gOther) h = {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
    for (int i = 0; i < 10; i++)
        gOther[i] = {HS_ENABLED | HS_VISIBLE | HS_CHAT_BLINK,
                     300,
                     300,
                     309,
                     309,
                     9,
                     -1,
                     0,
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr,
                     nullptr};
    SetHotspotList(gOther);
    gGameMode = STATE_MAP;
    gNetworkGame = 1;
    gGotChatMessage = 1;
    gFullScreenMap = 0;
}
void EndChat() {
    gNetworkGame = 0;
    gGotChatMessage = 0;
    for (Hotspot& h : gMainButtons) h.flags = HS_END;
    gMainButtonShapes = ShapeSheet{};
}
}  // namespace

TEST_F(MainLoop, TheChatBlinkDrawsTheMainTablesButtonWhateverTableIsCurrent) {
    Start();
    OwnedSheet buttons;
    SetUpChatButton(buttons);
    const uint16_t other = gOther[9].flags;
    StepWorker();
    EXPECT_TRUE(gMainButtons[9].flags & HS_BLINK_PHASE);
    UnlockMainBuffer();
    EXPECT_EQ(DdDebugBackPixels()[25 * 640 + 25], 10);  // frame 9, normal look
    StepWorker();
    EXPECT_FALSE(gMainButtons[9].flags & HS_BLINK_PHASE);
    UnlockMainBuffer();
    EXPECT_EQ(DdDebugBackPixels()[25 * 640 + 25], 81);  // frame 9 + 71, the pressed look
    EXPECT_EQ(gOther[9].flags, other);
    EXPECT_EQ(DdDebugBackPixels()[305 * 640 + 305], 0);
    EndChat();
}

TEST_F(MainLoop, AFailedLockOnTheWorkerThreadEndsTheProgramInOrder) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string folder = PlatProgramFolder();
    PlatSetProgramFolder(dir.path);
    InitDataFolders();
    // Held, so the loop goes on in real time until the worker has run: a script that ran out first would end it.
    Start("wait 600000\nmove 320 241\nhold\n");
    OwnedSheet buttons;
    SetUpChatButton(buttons);
    gMouseX = 320;
    gMouseY = 240;
    gMapMoved = 0;
    for (int16_t& p : gPageScroll) p = 0;
    // The worker's first blink cannot lock the back buffer: ExitError on the worker thread.
    EXPECT_EXIT(
        {
            SetWorkerMode(WORKER_THREAD);
            DdInjectLockFailure(1);
            StartWorkerThread();
            RunMainLoop();
        },
        ::testing::ExitedWithCode(1), "");
    // endgame ran on the user-interface thread: the settings were written.
    EXPECT_EQ(std::filesystem::file_size(dir / "vk2.int"), 40u);
    EndChat();
    PlatSetProgramFolder(folder);
    InitDataFolders();
}

TEST_F(MainLoop, TheRedrawLoopStepsFramesAtTheDisplaysPaceWhileTheApplicationIsActive) {
    Start();
    gGameMode = STATE_MAP;
    gMouseX = 0;  // at the edge every frame step is a full redraw, so each is one flip
    gMouseY = 240;
    gMapScrollX = 800;
    gAppActive = 0;
    const uint32_t flips = DdDebugFlipCount();
    RunRedrawLoop();
    EXPECT_EQ(DdDebugFlipCount(), flips);
    gAppActive = 1;
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gAppActive = 0;
    });
    const uint32_t start = PlatTime();
    RunRedrawLoop();
    stopper.join();
    const int frames = int(DdDebugFlipCount() - flips);
    EXPECT_GE(frames, 2);
    EXPECT_NEAR(int(PlatTime() - start) / 16, frames, 2);
    EXPECT_LT(gMapScrollX, 800);
}
