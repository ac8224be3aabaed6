// The message queue: order, merged mouse moves, timers, accelerators and the quit message.
#include <gtest/gtest.h>

#include <chrono>

#include "PlatformFixture.h"
#include "TempDir.h"
#include "platform/Clock.h"

using Queue = HeadlessPlatform;

// A peek with false leaves the message queued, so the get returns the same one. The two moves
// become one message with the last position, 700 and -5 clamped to 639 and 0, and the button
// message comes straight after it.
TEST_F(Queue, PeekThenGetGivesTheSameMessageAndMovesMerge) {
    InputMouseMove(10, 10);
    InputMouseMove(700, -5);  // clamped to the picture
    InputMouseButton(false, true);
    MSG peeked, got;
    ASSERT_TRUE(PlatPeekMessage(&peeked, false));
    ASSERT_TRUE(PlatGetMessage(&got));
    EXPECT_EQ(peeked.message, WM_MOUSEMOVE);
    EXPECT_EQ(got.message, WM_MOUSEMOVE);
    EXPECT_EQ(LoWordSigned(got.lParam), 639);
    EXPECT_EQ(HiWordSigned(got.lParam), 0);
    ASSERT_TRUE(PlatGetMessage(&got));
    EXPECT_EQ(got.message, WM_LBUTTONDOWN);
    // The button call passes no position: the message carries the pointer's clamped one.
    EXPECT_EQ(LoWordSigned(got.lParam), 639);
}

TEST_F(Queue, WindowTimerTicksOnceWhenIdleAndKillDropsThePendingTick) {
    ASSERT_TRUE(PlatSetTimer(1, 100));
    uint32_t start = PlatTime();
    MSG m;
    int ticks = 0;
    // The unsigned difference stays right when the clock wraps. An idle peek must let time pass,
    // or this loop would not end.
    while (int32_t(PlatTime() - start) < 1000)
        if (PlatPeekMessage(&m, true) && m.message == WM_TIMER) ticks++;
    // A timer of 100 ms fits ten times into 1000 ms, but the tenth tick falls on the edge and may
    // be missed.
    EXPECT_GE(ticks, 9);
    EXPECT_LE(ticks, 10);
    // Missed ticks do not pile up: after a long busy stretch only one tick is waiting.
    PlatClockAdvance(1000);
    int pending = 0;
    while (PlatPeekMessage(&m, true) && m.message == WM_TIMER && pending < 5) pending++;
    EXPECT_EQ(pending, 1);
    PlatClockAdvance(150);
    ASSERT_TRUE(PlatPeekMessage(&m, false));  // the tick is queued for the get
    EXPECT_EQ(m.message, WM_TIMER);
    // The kill must also take out the tick already queued, or the window would get a timer message
    // after the timer is gone.
    PlatKillTimer(1);
    EXPECT_FALSE(PlatPeekMessage(&m, true) && m.message == WM_TIMER);
}

namespace {
// At file level because the callback is a plain function that gets no context of the test.
int gThreadTicks = 0;
void CountTick(uint32_t) { gThreadTicks++; }
}  // namespace

TEST_F(Queue, ThreadTimersRunTheirCallbackInsideDispatch) {
    gThreadTicks = 0;
    uint32_t id = PlatSetThreadTimer(54, CountTick);
    ASSERT_NE(id, 0u);
    uint32_t start = PlatTime();
    MSG m;
    while (int32_t(PlatTime() - start) < 540)
        if (PlatPeekMessage(&m, true)) PlatDispatchMessage(&m);
    // 540 ms hold ten periods of 54 ms, the last again on the edge.
    EXPECT_GE(gThreadTicks, 9);
    EXPECT_LE(gThreadTicks, 10);
    PlatKillThreadTimer(id);
}

TEST_F(Queue, AcceleratorsNeedExactlyTheirModifiers) {
    const AcceleratorTable* table = PlatLoadAccelerators(138);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(PlatLoadAccelerators(139), nullptr);
    struct Case {
        std::vector<uint32_t> held;
        uint32_t key;
        int command;  // -1: none
    } cases[] = {
        {{}, 'R', 40010},
        {{VK_SHIFT}, 'R', 40017},
        {{VK_MENU}, 'R', 40033},
        {{VK_CONTROL}, 'S', 40036},
        {{}, 'S', 40016},
        {{VK_CONTROL, VK_SHIFT}, 'S', -1},
        {{VK_CONTROL}, 'Q', 40038},
        {{}, VK_ESCAPE, 40046},
        {{}, VK_ADD, 40048},
        {{}, '5', 40027},
        {{}, 'Z', -1},
    };
    for (const Case& c : cases) {
        // Cleared so that the last message seen below belongs to this case.
        Seen().clear();
        for (uint32_t k : c.held) InputKey(k, true, false);
        InputKey(c.key, true, false);
        MSG m;
        bool translated = false;
        while (PlatPeekMessage(&m, true))
            if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
                // The held modifiers send key-downs of their own, which are passed over here. With
                // Alt held the key arrives as WM_SYSKEYDOWN, hence both kinds.
                if (m.wParam == c.key) {
                    translated = PlatTranslateAccelerator(table, &m);
                    break;
                }
            }
        // Keys left down would count as modifiers in the next case.
        for (uint32_t k : c.held) InputKey(k, false, false);
        InputKey(c.key, false, false);
        while (PlatPeekMessage(&m, true) && (m.message == WM_KEYUP || m.message == WM_SYSKEYUP)) {}
        // Control and Shift with S must fire neither the plain S command nor the Control one.
        if (c.command < 0) {
            EXPECT_FALSE(translated) << c.key;
        } else {
            ASSERT_TRUE(translated) << c.key;
            // The translation itself delivers the command to the window, with no dispatch in
            // between; back() needs a list that is not empty.
            ASSERT_FALSE(Seen().empty());
            EXPECT_EQ(Seen().back().message, WM_COMMAND);
            EXPECT_EQ(Seen().back().wParam & 0xFFFF, uint32_t(c.command));
        }
    }
}

TEST_F(Queue, QuitComesOnceAfterEverythingElse) {
    PlatPostQuitMessage(3);
    PlatPostMessage(WM_CHAR, 'a', 0);
    MSG m;
    ASSERT_TRUE(PlatGetMessage(&m));
    EXPECT_EQ(m.message, WM_CHAR);
    // False marks the quit message, yet the structure is filled and wParam holds the exit code.
    // The character posted after the quit has overtaken it.
    EXPECT_FALSE(PlatGetMessage(&m));
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PlatPeekMessage(&m, true) && m.message == WM_QUIT);
}

TEST_F(Queue, ShowingActivatesAndDestroyingIsDeliveredAtOnce) {
    PlatShowWindow();
    ASSERT_FALSE(Seen().empty());
    // No message is fetched in this test: showing and destroying reach the window before the calls
    // return.
    EXPECT_EQ(Seen().back().message, WM_ACTIVATEAPP);
    EXPECT_EQ(Seen().back().wParam, 1u);
    PlatDestroyWindow();
    EXPECT_EQ(Seen().back().message, WM_DESTROY);
    EXPECT_FALSE(PlatWindowExists());
}

TEST(HeldScript, AnIdleRunAfterAHeldScriptWaitsInsteadOfSpinning) {
    TempDir dir;
    // The script makes one move and then holds, so the queue stays empty after that move. The test
    // starts and shuts down the platform itself because it needs its own options.
    Put(dir / "input.txt", "move 10 10\nhold\n");
    PlatOptions o;
    o.video = "null";
    o.script = dir / "input.txt";
    ASSERT_TRUE(PlatStartup(o));
    ASSERT_TRUE(PlatCreateWindow("test", nullptr));
    MSG m;
    ASSERT_TRUE(PlatPeekMessage(&m, true));
    EXPECT_EQ(m.message, uint32_t(WM_MOUSEMOVE));
    // Nothing more will come: each idle peek waits out its frame tick on the real clock.
    const auto real0 = std::chrono::steady_clock::now();
    const uint32_t virtual0 = PlatTime();
    for (int i = 0; i < 10; i++) EXPECT_FALSE(PlatPeekMessage(&m, true));
    const auto realMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - real0).count();
    const int virtualMs = int(PlatTime() - virtual0);
    EXPECT_GE(virtualMs, 10 * 15);
    // Real time may lag the platform's clock by no more than 5 ms, which leaves room for rounding
    // to whole milliseconds; a spinning loop would lag by nearly the whole 150.
    EXPECT_GE(realMs + 5, virtualMs);
    PlatDestroyWindow();
    PlatShutdown();
}
