// The main loop's pace, its frame step outside the loop, and the worker thread's drawing against the current table.
#include <thread>

#include "InputFixture.h"
#include "shell/Button.h"
#include "shell/MapView.h"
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
