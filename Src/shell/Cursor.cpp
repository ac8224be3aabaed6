// The software cursor and hover-help box put into the back buffer around every present, and the worker thread.
#include "shell/Cursor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "shell/Button.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"
#include "shell/Init.h"
#include "shell/Shape.h"
#include "shell/State.h"
#include "shell/Trace.h"
#include "shell/Hooks.h"
#include "shell/Loop.h"
#include "platform/Banned.h"

// Puts the cursor and help box into the back buffer before a present and takes them out
// afterwards, from saved copies of the pixels beneath. DrawCursor saves and draws, the present
// copies the marked areas, and EraseCursor restores; the drawn flags keep a second draw from
// saving the pictures themselves. A worker, run as a thread or a timer, turns the wait cursor,
// counts down the network turn, repeats held buttons and blinks the chat button. Drawing and
// worker share their state under DrawLock, which is recursive, so nested calls may take it again.
uint16_t gCursorShape = 0xFFFF;
int16_t gCursorHotX = 0, gCursorHotY = 0;
uint8_t gCursorDrawn = 0;
uint8_t gHelpBoxDrawn = 0;
uint8_t gSystemCursorHidden = 0;
// Set when drawing and used again when erasing, since the mouse may have moved in between.
DdRect gCursorScreenRect{0, 0, 0, 0}, gHelpScreenRect{0, 0, 0, 0};

// Zero means that no turn clock runs.
int32_t gTurnTimeLimit = 0;
int32_t gTurnMinutesLeft = 0, gTurnSecondsLeft = 0;
// Time of the last countdown; zero makes the next TurnClockStep start counting from its own
// moment.
uint32_t gTurnClockTick = 0;

namespace {
constexpr int kCursorAreaW = 80, kCursorAreaH = 60;
constexpr int kHelpW = 200, kHelpH = 60;
// The wait cursor's frames, shown in a loop.
constexpr int kWaitFirst = 3, kWaitLast = 10;

DdRect gCursorSource{0, 0, 0, 0};  // on gMouseSurface
DdRect gCursorSaveRect{0, 0, 0, 0};
DdRect gHelpSaveRect{0, 0, 0, 0};

// An area of w x h at (x, y) cut to the screen; the saved part moves with what is cut on the left or top.
void ClipArea(int x, int y, int w, int h, DdRect& screen, DdRect& save) {
    // What is cut off on the left or top becomes an offset into the save surface. An area 80 wide
    // at x -10 gives screen 0 to 70 and save 10 to 80.
    int sx = 0, sy = 0;
    if (x < 0) {
        sx = -x;
        x = 0;
    }
    if (y < 0) {
        sy = -y;
        y = 0;
    }
    int right = x + (w - sx), bottom = y + (h - sy);
    if (right > 640) right = 640;
    if (bottom > 480) bottom = 480;
    // An area wholly off the screen ends up with zero size instead of an inverted rectangle, and
    // Empty then makes the callers skip it.
    if (right < x) right = x;
    if (bottom < y) bottom = y;
    screen = DdRect{x, y, right, bottom};
    save = DdRect{sx, sy, sx + (right - x), sy + (bottom - y)};
}

bool Empty(const DdRect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool IsWaitFrame(int frame) { return frame >= kWaitFirst && frame <= kWaitLast; }
}  // namespace

void DrawCursor() {
    if (!gAppActive.load()) return;
    DrawLockGuard guard(DrawLock());
    if (!gBackSurface) return;
    // DirectDraw cannot blit to a surface that is still locked.
    if (gMainBufferLocked) UnlockMainBuffer();
    // The background under the cursor is saved before the help box is drawn below, and the box's
    // background before the cursor is drawn. When this call draws both, neither save holds the
    // other's picture, even where they overlap.
    if (!gCursorDrawn) {
        ClipArea(gMouseX - gCursorHotX, gMouseY - gCursorHotY, kCursorAreaW, kCursorAreaH, gCursorScreenRect,
                 gCursorSaveRect);
        if (!Empty(gCursorScreenRect) &&
            DdBlt(gCursorSaveSurface, &gCursorSaveRect, gBackSurface, &gCursorScreenRect, DDBLT_WAIT) != DD_OK)
            DebugLog("%d,%d %d,%d\n", gCursorScreenRect.left, gCursorScreenRect.top, gCursorScreenRect.right,
                     gCursorScreenRect.bottom);
    }
    const HelpText& help = gHelpTexts[0];
    if (help.inUse && !gHelpBoxDrawn) {
        ClipArea(help.x, help.y, kHelpW, kHelpH, gHelpScreenRect, gHelpSaveRect);
        if (!Empty(gHelpScreenRect)) {
            DdBlt(gHelpSaveSurface, &gHelpSaveRect, gBackSurface, &gHelpScreenRect, DDBLT_WAIT);
            DdRect src{0, 0, kHelpW, kHelpH};
            BltToBackBuffer(gHelpScreenRect.left, gHelpScreenRect.top, gHelpTextSurface, &src,
                            DDBLT_KEYSRC | DDBLT_WAIT);
            // AddDirtyRect takes inclusive edges while DdRect is half-open, hence the - 1 on the
            // far sides.
            AddDirtyRect(gHelpScreenRect.left, gHelpScreenRect.top, gHelpScreenRect.right - 1,
                         gHelpScreenRect.bottom - 1);
            gHelpBoxDrawn = 1;
        }
    }
    if (!gCursorDrawn && !Empty(gCursorScreenRect)) {
        // Only what was saved can be put back: the picture is cut to the saved area.
        DdRect src = gCursorSource;
        // With the cursor's area starting at x 630 only 10 columns were saved, so a wider picture
        // is cut to 10.
        int w = gCursorScreenRect.right - gCursorScreenRect.left, h = gCursorScreenRect.bottom - gCursorScreenRect.top;
        if (src.right - src.left > w) src.right = src.left + w;
        if (src.bottom - src.top > h) src.bottom = src.top + h;
        if (!Empty(src))
            BltToBackBuffer(gCursorScreenRect.left, gCursorScreenRect.top, gMouseSurface, &src,
                            DDBLT_KEYSRC | DDBLT_WAIT);
        // The next present must show where the cursor is now, not only where it was.
        AddDirtyRect(gCursorScreenRect.left, gCursorScreenRect.top, gCursorScreenRect.right - 1,
                     gCursorScreenRect.bottom - 1);
        // Set only after a real draw; an area wholly off the screen leaves it clear, and
        // EraseCursor then has nothing to restore.
        gCursorDrawn = 1;
    }
}

// Draws the box without the cursor. The flag it sets stops a later DrawCursor from saving the box
// as if it were background.
void DrawHelpBox() {
    if (!gAppActive.load()) return;
    DrawLockGuard guard(DrawLock());
    const HelpText& help = gHelpTexts[0];
    if (!gBackSurface || !help.inUse || gHelpBoxDrawn) return;
    if (gMainBufferLocked) UnlockMainBuffer();
    ClipArea(help.x, help.y, kHelpW, kHelpH, gHelpScreenRect, gHelpSaveRect);
    if (Empty(gHelpScreenRect)) return;
    DdBlt(gHelpSaveSurface, &gHelpSaveRect, gBackSurface, &gHelpScreenRect, DDBLT_WAIT);
    DdRect src{0, 0, kHelpW, kHelpH};
    BltToBackBuffer(gHelpScreenRect.left, gHelpScreenRect.top, gHelpTextSurface, &src, DDBLT_KEYSRC | DDBLT_WAIT);
    gHelpBoxDrawn = 1;
}

void EraseHelpBox() {
    if (!gAppActive.load()) return;
    DrawLockGuard guard(DrawLock());
    if (!gHelpBoxDrawn || !gBackSurface) return;
    if (gMainBufferLocked) UnlockMainBuffer();
    DdBlt(gBackSurface, &gHelpScreenRect, gHelpSaveSurface, &gHelpSaveRect, DDBLT_WAIT);
    // The visible page still shows the box until the next present copies this area.
    AddDirtyRect(gHelpScreenRect.left, gHelpScreenRect.top, gHelpScreenRect.right - 1, gHelpScreenRect.bottom - 1);
    gHelpBoxDrawn = 0;
}

void EraseCursor() {
    if (!gAppActive.load()) return;
    DrawLockGuard guard(DrawLock());
    // The box shares the cursor's life around a present, so one call removes both. It takes
    // DrawLock a second time, which the recursive lock allows.
    EraseHelpBox();
    if (!gCursorDrawn || !gBackSurface) return;
    if (gMainBufferLocked) UnlockMainBuffer();
    if (!Empty(gCursorScreenRect)) {
        DdBlt(gBackSurface, &gCursorScreenRect, gCursorSaveSurface, &gCursorSaveRect, DDBLT_WAIT);
        AddDirtyRect(gCursorScreenRect.left, gCursorScreenRect.top, gCursorScreenRect.right - 1,
                     gCursorScreenRect.bottom - 1);
    }
    gCursorDrawn = 0;
}

void SetCursorShape(int frame) {
    DrawLockGuard guard(DrawLock());
    // The surface already holds this frame. The starting value 0xFFFF lets the first ordinary
    // frame number through.
    if (uint16_t(frame) == gCursorShape) return;
    DrawMouseShapeOnSurface(frame);
    gCursorShape = uint16_t(frame);
    // These frames point with their centre, the others with their top left corner. A frame 31 wide
    // gets a hot spot at x 15.
    if (frame == 1 || frame == 11 || frame == 12 || frame == 29 || frame == 30) {
        int w, h;
        GetFrameSize(frame, &gMouseShapes, &w, &h);
        gCursorHotX = int16_t(w / 2);
        gCursorHotY = int16_t(h / 2);
    } else {
        gCursorHotX = gCursorHotY = 0;
    }
}

namespace {
// The cursor surface as a locked pane; false (traced) when it cannot be locked.
bool LockMouseSurface() {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0, height = 0;
    if (!gMouseSurface || DdLock(gMouseSurface, &pixels, &pitch, &height) != DD_OK) {
        DebugLog("DrawMouseShapeOnSurface : could not lock mouse surface \n");
        return false;
    }
    gMouseWindow.pixels = pixels;
    // The pane's width comes from the row pitch in bytes, which may be larger than the picture's
    // width when rows are padded.
    gMouseWindow.widthMinus1 = pitch - 1;
    gMouseWindow.heightMinus1 = height - 1;
    gMousePane = RasterPane{&gMouseWindow, 0, 0, pitch - 1, height - 1};
    return true;
}

void SetSourceFromFrame(int frame) {
    int w, h;
    GetFrameSize(frame, &gMouseShapes, &w, &h);
    // The surface is 90 x 70; a larger frame could not be copied from it.
    gCursorSource = DdRect{0, 0, w > 90 ? 90 : w, h > 70 ? 70 : h};
}
}  // namespace

void DrawMouseShapeOnSurface(int frame) {
    DrawLockGuard guard(DrawLock());
    // Without a loaded shape file the surface keeps its last picture.
    if (!gMouseShapes.file) return;
    if (!LockMouseSurface()) return;
    // Wiped first, or parts of a larger earlier frame would stay visible around a smaller one.
    WipePane(&gMousePane, 255);
    DrawShapeFrame(&gMousePane, &gMouseShapes, frame, 0, 0);
    DdUnlock(gMouseSurface);
    SetSourceFromFrame(frame);
}

void DrawAttackCursor(int attackerCountry, int defenderCountry, int attackerLosses, int defenderLosses) {
    DrawLockGuard guard(DrawLock());
    if (!gMouseShapes.file) return;
    if (!LockMouseSurface()) return;
    WipePane(&gMousePane, 255);
    // Countries count from 1 and flag frames from 0, so country 3 takes frame 2.
    if (attackerCountry != 0) DrawShapeFrame(&gMousePane, &gFlagShapes, attackerCountry - 1, 4, 9);
    if (defenderCountry != 0) DrawShapeFrame(&gMousePane, &gFlagShapes, defenderCountry - 1, 34, 9);
    // Losses 0 to 15 map to frames 13 to 28, so 7 losses show frame 20. A number outside that
    // range is left out.
    if (attackerLosses >= 0 && attackerLosses <= 15)
        DrawShapeFrame(&gMousePane, &gMouseShapes, 13 + attackerLosses, 10, 27);
    if (defenderLosses >= 0 && defenderLosses <= 15)
        DrawShapeFrame(&gMousePane, &gMouseShapes, 13 + defenderLosses, 41, 27);
    DrawShapeFrame(&gMousePane, &gMouseShapes, 1, 0, 0);
    DdUnlock(gMouseSurface);
    SetSourceFromFrame(1);
    int w, h;
    GetFrameSize(1, &gMouseShapes, &w, &h);
    gCursorHotX = int16_t(w / 2);
    gCursorHotY = int16_t(h / 2);
    // Recorded as frame 1, so a following SetCursorShape(1) returns early and keeps the flags and
    // losses, while another frame number replaces them.
    gCursorShape = 1;
}

DdResult RenderHelpText(const char* text) {
    DrawLockGuard guard(DrawLock());
    uint8_t* pixels = nullptr;
    int32_t pitch = 0, height = 0;
    if (!gHelpTextSurface) return DDERR_INVALIDOBJECT;
    DdResult r = DdLock(gHelpTextSurface, &pixels, &pitch, &height);
    // On a failed lock the text size in slot 0 keeps its old values.
    if (r != DD_OK) return r;
    gHelpTextWindow.pixels = pixels;
    gHelpTextWindow.widthMinus1 = pitch - 1;
    gHelpTextWindow.heightMinus1 = height - 1;
    gHelpTextPane = RasterPane{&gHelpTextWindow, 0, 0, pitch - 1, height - 1};
    WipePane(&gHelpTextPane, 255);
    if (text) {
        // An outlined text: the shadow colour around, the ink in the middle.
        SetTextColour(15);
        static const int kOutline[4][2] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}};
        for (const auto& o : kOutline) DrawTextLines(o[0], o[1], gTextColourMap, text, &gHelpTextPane);
        SetTextColour(104);
        DrawTextLines(1, 1, gTextColourMap, text, &gHelpTextPane);
        // The text colour is shared by all drawing, so it is put back to 227, as the button
        // captions do.
        SetTextColour(227);
    }
    DdUnlock(gHelpTextSurface);
    int w = 0, h = 0;
    GetTextExtent(text, &w, &h);
    // The size goes to slot 0 even when the text came from the caller.
    gHelpTexts[0].width = int16_t(w);
    gHelpTexts[0].height = int16_t(h);
    return DD_OK;
}

void RenderHelpText() { RenderHelpText(gHelpTexts[0].text); }

void StartWaitCursor() {
    DrawLockGuard guard(DrawLock());
    // A wait cursor that already turns is left alone, so repeated calls neither move the mouse
    // position nor restart the frames.
    if (IsWaitFrame(gCursorShape)) return;
    gMouseX = 320;
    gMouseY = 200;
    SetCursorShape(kWaitFirst);
    DrawCursor();
    // Shown at once; the further frames come from StepWorker.
    PresentDirty(false);
}

void HideSystemCursor() {
    if (gSystemCursorHidden) return;
    gSystemCursorHidden = 1;
    PlatShowSystemCursor(false);
}

// True only if the cursor had been hidden, so a caller can tell whether to hide it again.
bool ShowSystemCursor() {
    if (!gSystemCursorHidden) return false;
    gSystemCursorHidden = 0;
    PlatShowSystemCursor(true);
    return true;
}

void SetTurnTimeLimit(int32_t minutes) {
    // Zero leaves a running clock as it is.
    if (minutes == 0) return;
    DrawLockGuard guard(DrawLock());
    // The first minute is held as 60 seconds: a limit of 5 starts as 4 minutes and 60 seconds, and
    // the first second takes it to 4:59.
    gTurnMinutesLeft = minutes - 1;
    gTurnSecondsLeft = 60;
    gTurnClockTick = 0;
    gTurnTimeLimit = minutes;
}

// ---------------------------------------------------------------------------------------------------------
// The worker.

namespace {
// The pause that StepWorker returns, in milliseconds; the steps below change it.
uint32_t gPause = 1000;
// The button held on the previous pass, or -1, which tells a new press from a continued one.
int16_t gRepeatButton = -1;

std::thread gThread;
std::mutex gWakeLock;
std::condition_variable gWake;
std::atomic<bool> gStop{false};
bool gRunning = false;
WorkerMode gMode = WORKER_AUTO;
// Not zero only while the worker runs as a timer.
uint32_t gInlineTimer = 0;
uint32_t gInlinePeriod = 0;

// An end asked for on the worker thread, carried out on the user-interface thread.
thread_local bool tOnWorker = false;
// Thrown to leave the worker from any depth; unwinding releases the locks held on the way out.
struct WorkerEnd {};
// Guards the three values below, which the worker writes and the user-interface thread reads.
std::mutex gEndLock;
int gEndLine = 0, gEndCode = 0;
const char* gEndFile = nullptr;

void RunEndFromWorker() {
    int line, code;
    const char* file;
    {
        // Copied out first, so the lock is not held while the program is being ended.
        std::lock_guard<std::mutex> lock(gEndLock);
        line = gEndLine;
        code = gEndCode;
        file = gEndFile;
    }
    gShellHooks.endInOrder(line, file, code);
    // Reached only when the hook returns.
    PlatExitProcess(code);
}

void TurnClockStep() {
    uint32_t now = PlatTime();
    if (gTurnClockTick == 0) gTurnClockTick = now;
    uint32_t passed = now - gTurnClockTick;
    if (passed > 1000) {
        // Seconds may go far below zero here and the loop below borrows minutes. With 4:10 left
        // and 125 seconds passed: 10 - 125 = -115, then 3 and -55, then 2 and 5, so 2:05 is left.
        gTurnSecondsLeft -= int32_t(passed / 1000);
        gTurnClockTick = now;
        bool out = false;
        // A long pause (the window was inactive) may take several minutes at once.
        while (gTurnSecondsLeft < 0 && !out) {
            gTurnMinutesLeft--;
            gTurnSecondsLeft += 60;
            if (gTurnMinutesLeft < 0) out = true;
        }
        if (out) {
            gTurnMinutesLeft = 0;
            gTurnSecondsLeft = 0;
            gTurnTimeOut.store(1);
            // Stops the clock, so the time-out is signalled once for each limit set.
            gTurnTimeLimit = 0;
        } else if (gGameMode == 3 || gGameMode == 4) {
            DrawLockGuard guard(DrawLock());
            RepaintTextBox(3);
            PrintTextBox(8, 0, 19, "%d:%02d", int(gTurnMinutesLeft), int(gTurnSecondsLeft));
        }
    }
    // RepeatStep runs after this and may shorten the pause for a held button.
    gPause = 1000;
}

void RepeatStep() {
    DrawLockGuard guard(DrawLock());
    // Atomic loads, so a change made by a thread that does not hold DrawLock is still read whole.
    int16_t active = std::atomic_ref<int16_t>(gActiveButton).load(std::memory_order_relaxed);
    bool held = std::atomic_ref<int32_t>(gMouseLeftDown).load(std::memory_order_relaxed) != 0;
    if (held && gHotspotList && active >= 0 && active < gNumHotspots) {
        // The first pass on a held button only arms it and waits 400 ms. Later passes on the same
        // button ask for a repeat about every 100 ms, if it acts on press.
        if (active != gRepeatButton) {
            gRepeatButton = active;
            gPause = 400;
        } else {
            if (gHotspotList[active].flags & HS_ON_PRESS) gButtonRepeatPending.store(1);
            gPause = 100;
        }
    } else {
        gRepeatButton = -1;
    }
}

void ChatBlinkStep() {
    // Each pass draws the button once, and DrawButtonRecord flips the blink phase.
    if (gGameMode != 4 || !IsNetworkGame() || !gGotChatMessage || gFullScreenMap) return;
    DrawLockGuard guard(DrawLock());
    // The chat button of the main screen's own table, whichever table is current.
    DrawButtonRecord(gMainButtons, 9);
}

void WorkerSleep(uint32_t ms) {
    std::unique_lock<std::mutex> lock(gWakeLock);
    if (!PlatClockIsVirtual()) {
        // The stop flag is part of the wait's condition, so a stop ends even a long pause at once.
        gWake.wait_for(lock, std::chrono::milliseconds(ms), [] { return gStop.load(); });
        return;
    }
    // On the virtual clock the worker waits for the program's own time to move on.
    uint32_t due = PlatTime() + ms;
    while (!gStop && int32_t(PlatTime() - due) < 0) gWake.wait_for(lock, std::chrono::milliseconds(1));
}

void ThreadLoop() {
    while (!gStop.load()) {
        // While the application is inactive the worker rests, and goes on when it is active again.
        uint32_t pause = 100;
        if (gAppActive.load()) {
            // endgame may stop the worker while it holds the drawing lock itself: never block on it.
            std::unique_lock<std::recursive_mutex> draw(DrawLock(), std::defer_lock);
            while (!draw.try_lock()) {
                // Whoever stops the worker may hold the lock until this thread has ended, so
                // waiting on would hang both.
                if (gStop.load()) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            // The lock covers the whole step and is released at the end of this block, before the
            // sleep, so other threads can draw meanwhile.
            pause = StepWorker();
        }
        WorkerSleep(pause);
    }
}

void ThreadBody() {
    // Set before any work, since StopWorkerThread and OnWorkerThread depend on it.
    tOnWorker = true;
    try {
        ThreadLoop();
    } catch (const WorkerEnd&) {
        // The end of the program was handed to the user-interface thread.
    }
}

void InlineTick(uint32_t) {
    uint32_t pause = gAppActive.load() ? StepWorker() : 100;
    // The timer is replaced only when the pause changes. A zero id means the step itself stopped
    // the worker, and then no new timer may be started.
    if (pause != gInlinePeriod && gInlineTimer) {
        PlatKillThreadTimer(gInlineTimer);
        gInlinePeriod = pause;
        gInlineTimer = PlatSetThreadTimer(pause, InlineTick);
    }
}
}  // namespace

uint32_t StepWorker() {
    // While the wait cursor turns, the turn clock, button repeat and chat blink rest.
    if (IsWaitFrame(gCursorShape)) {
        DrawLockGuard guard(DrawLock());
        // Frame 10 is followed by 3.
        int next = gCursorShape >= kWaitLast ? kWaitFirst : gCursorShape + 1;
        SetCursorShape(next);
        DrawCursor();
        PresentDirty(false);
        return 100;
    }
    // The clock step comes first because it sets the pause to 1000, which would undo the shorter
    // one of a held button.
    if (IsNetworkGame() && gTurnTimeLimit != 0 && IsLocalPlayersTurn()) TurnClockStep();
    RepeatStep();
    ChatBlinkStep();
    return gPause;
}

void ResetWorker() {
    gPause = 1000;
    gRepeatButton = -1;
}

// Read when the worker starts, so a change does not affect one that is already running.
void SetWorkerMode(WorkerMode mode) { gMode = mode; }

void StartWorkerThread() {
    if (gRunning) return;
    gRunning = true;
    // Cleared before the thread exists, or a restarted worker would see the old stop and end at
    // once.
    gStop = false;
    ResetWorker();
    gTurnClockTick = PlatTime();
    // Auto runs as a timer on the virtual clock and as a thread on the real one.
    bool inlineMode = gMode == WORKER_INLINE || (gMode == WORKER_AUTO && PlatClockIsVirtual());
    if (inlineMode) {
        gInlinePeriod = gPause;
        gInlineTimer = PlatSetThreadTimer(gPause, InlineTick);
        return;
    }
    gThread = std::thread(ThreadBody);
}

bool OnWorkerThread() { return tOnWorker; }

void EndFromWorker(int line, const char* file, int code) {
    {
        std::lock_guard<std::mutex> lock(gEndLock);
        gEndLine = line;
        gEndFile = file;
        gEndCode = code;
    }
    // The drawing entry points that test this flag now return early, and the values are already
    // stored when the other thread is called.
    gAppActive.store(0);
    PlatRunOnUiThread(RunEndFromWorker);
    // Unwinds to ThreadBody, which ends the thread.
    throw WorkerEnd{};
}

void StopWorkerThread() {
    // A thread cannot join itself, so the worker only raises the flag and leaves at its next
    // check.
    if (tOnWorker) {
        gStop = true;
        return;
    }
    if (!gRunning) return;
    gRunning = false;
    if (gInlineTimer) {
        PlatKillThreadTimer(gInlineTimer);
        gInlineTimer = 0;
    }
    if (gThread.joinable()) {
        {
            // Raised under the wake lock, so the worker cannot miss the wake-up between testing
            // the flag and going to sleep.
            std::lock_guard<std::mutex> lock(gWakeLock);
            gStop = true;
        }
        gWake.notify_all();
        // Waits for a step in progress to finish.
        gThread.join();
    }
}
