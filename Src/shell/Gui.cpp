// Modal loops, waits, the game's message box, text entry, the text box, popup menus, scroll thumbs and boxes.
#include "shell/Gui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/Clock.h"
#include "platform/Dialog.h"
#include "platform/Display.h"
#include "platform/Window.h"
#include "shell/Button.h"
#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Init.h"
#include "shell/Palette.h"
#include "shell/State.h"
#include "shell/Trace.h"
#include "shell/Hooks.h"
#include "shell/Loop.h"
#include "platform/Banned.h"

// ---------------------------------------------------------------------------------------------------------
// The state pairs the overlays found. One remembered previous state is not enough once overlays nest (a box
// inside a wait inside a panel that leaves through RestorePreviousState): each overlay keeps the pair it found
// and puts exactly that back.

namespace {
struct StatePair {
    int32_t mode, prev;
};
// An overlay opened when 32 pairs are already held gets -1 instead of a slot. It still runs, and
// PopStatePair then leaves it through RestorePreviousState.
constexpr int kMaxOverlayDepth = 32;
StatePair gOverlayPairs[kMaxOverlayDepth];
// Index of the next free slot and so also the number of pairs held. Entries at or above it are
// stale.
int gOverlayDepth = 0;

// The text box has no loop of its own: ShowTextBox returns while the box is still up. Its slot
// therefore has to be kept here until CloseTextBox, where the other overlays hold theirs in a
// local variable.
bool gTextBoxUp = false;
int gTextBoxDepth = -1;

// Returns the slot that the caller must hand to PopStatePair when its overlay ends, or -1 when the
// table is full. It has to run before the overlay's SetGameState, or the pair would record the
// overlay's own state instead of what lay under it.
int PushStatePair() {
    // A text box left for another screen without its click is gone, and its pair with it.
    if (gTextBoxUp && gGameMode != STATE_TEXT_BOX && gTextBoxDepth >= 0 && gTextBoxDepth == gOverlayDepth - 1) {
        // Reclaimed just when the box holds the top slot, because a higher slot belongs to an
        // overlay still running. With the box in slot 0 and a depth of 1, the next overlay takes
        // slot 0 again instead of slot 1.
        gOverlayDepth = gTextBoxDepth;
        gTextBoxUp = false;
        gTextBoxDepth = -1;
    }
    if (gOverlayDepth >= kMaxOverlayDepth) {
        DebugLog("PushStatePair : overlays nested too deep \n");
        return -1;
    }
    gOverlayPairs[gOverlayDepth] = StatePair{gGameMode, gPrevGameMode};
    return gOverlayDepth++;
}

// Back to the pair found at `at`, when the overlay's own state is still current; a state that something inside
// the overlay switched to deliberately stays.
void PopStatePair(int at, int32_t overlayState) {
    // The push was refused, so there is no pair to return to and the single remembered state has
    // to do.
    if (at < 0) {
        if (gGameMode == overlayState) RestorePreviousState();
        return;
    }
    // Lowering the depth to `at` frees this slot together with the slots above it, so pairs left
    // by things opened inside the overlay go too. The pair is copied out first because its slot
    // counts as free from here on.
    StatePair p = gOverlayPairs[at];
    gOverlayDepth = at;
    if (gGameMode != overlayState) {
        // A text box opened inside this overlay outlives it: when it closes, it goes back to what lay under
        // this overlay (and is drawn over that), not to the overlay that has ended.
        if (gGameMode == STATE_TEXT_BOX && gTextBoxUp && gTextBoxDepth > at) {
            // Example: box A holds slot 0 over the map, a wait holds slot 1, and box B, opened
            // inside the wait, holds slot 2. When the wait ends, `at` is 1, B takes over slot 0
            // and the depth becomes 1, so closing B leads to the map and not back to A.
            if (p.mode == STATE_TEXT_BOX && at > 0) {
                // This overlay lay over a text box: the new box takes that one's place, as it would directly.
                gTextBoxDepth = at - 1;
                gOverlayDepth = at;
                gPrevGameMode = gOverlayPairs[at - 1].mode;
            } else {
                // Slot `at` already holds what lay under the ended overlay, which is just what the
                // box must return to, so the box adopts the slot. The depth becomes at + 1 to keep
                // it in use; at plain `at` the next push would overwrite the pair.
                gTextBoxDepth = at;
                gOverlayDepth = at + 1;
                gPrevGameMode = p.mode;
            }
        }
        return;
    }
    SetGameState(p.mode, false);
    // Written after SetGameState, so that the previous state found at the push is the one that
    // stands, whatever the switch did to it.
    gPrevGameMode = p.prev;
    // Coming back under a text box: its set-up is the main map's, which installs the map's buttons.
    if (p.mode == STATE_TEXT_BOX && gTextBoxUp) SetHotspotList(gTextBoxButtons);
}

// Takes a waiting message: false when none waits; `quit` is set for the quit message.
bool TakeMessage(MSG& msg, bool& quit) {
    quit = false;
    if (!PlatPeekMessage(&msg, false)) return false;
    if (!PlatGetMessage(&msg)) quit = true;
    return true;
}
}  // namespace

int OverlayDepth() { return gOverlayDepth; }

// ---------------------------------------------------------------------------------------------------------
// Pumps and waits.

void IdleDrawStep() {
    // One idle frame for the loops that wait on messages. When ScrollMapAtEdge returns true the
    // whole screen is redrawn; otherwise just the cursor and the dirty parts are brought up, which
    // keeps idle turns cheap.
    DrawLockGuard guard(DrawLock());
    if (ScrollMapAtEdge()) {
        if (gMapMoved) gPageScroll[0] = gPageScroll[1] = -1;
        RedrawScreen();
    } else {
        DrawCursor();
        PresentDirty(false);
    }
}

// Empties the whole queue, then draws one frame and handles the club socket's events. A quit
// message leaves at once with its code, skipping both of those steps.
int PumpMessagesAndDraw() {
    for (;;) {
        // Called on each turn and not once per pump, so the music is also looked after while a
        // long queue is worked off.
        if (gGameMode != STATE_MOVIE) KeepMusicPlaying();
        MSG msg;
        bool quit;
        if (!TakeMessage(msg, quit)) break;
        if (quit) return int(msg.wParam);
        PlatTranslateMessage(&msg);
        PlatDispatchMessage(&msg);
    }
    IdleDrawStep();
    ProcessClubSocketEvents();
    return 0;
}

// Works like PumpMessagesAndDraw but draws nothing, for callers that must not have the screen
// touched. Here the music depends on the program being active and not on the game state.
int PumpMessages() {
    for (;;) {
        if (gAppActive.load()) KeepMusicPlaying();
        MSG msg;
        bool quit;
        if (!TakeMessage(msg, quit)) break;
        if (quit) return int(msg.wParam);
        PlatTranslateMessage(&msg);
        PlatDispatchMessage(&msg);
    }
    ProcessClubSocketEvents();
    return 0;
}

// DragScrollThumb moves a thumb only while the left flag is set, so clearing the flags also ends a
// drag in progress.
void ClearMouseButtons() {
    gMouseLeftDown = 0;
    gMouseRightDown = 0;
}

namespace {
uint8_t gModalRun = 0;
}

// Blocks until a handler dispatched from inside the loop calls EndModalLoop or a quit message
// arrives. The flag is tested between messages, so the handler that ends the loop still runs to
// its end. Unlike the overlays, this loop saves no state pair and leaves the game state alone.
void RunModalLoop() {
    gModalRun = 1;
    while (gModalRun) {
        MSG msg;
        bool quit;
        if (TakeMessage(msg, quit)) {
            if (quit) break;
            PlatDispatchMessage(&msg);
        } else {
            IdleDrawStep();
        }
    }
    gModalRun = 0;
}

void EndModalLoop() { gModalRun = 0; }

namespace {
// One running wait; waits may nest, each with its own flags and its own end on timer 1.
struct WaitFrame {
    // `run` drops to 0 when the timer fires or a quit message comes. `skip` is raised by a key or
    // a mouse button and counts for skippable waits alone. `due` is the end time on PlatTime's
    // clock, kept so that the rest can be worked out after an inner wait has used the timer.
    uint8_t run;
    uint8_t skip;
    bool timed;
    uint32_t due;
    WaitFrame* outer;
};
// The innermost running wait, or null. The frames live on RunWait's stack, so this must point back
// to the outer frame before RunWait returns.
WaitFrame* gWait = nullptr;

// After an inner wait, timer 1 belongs to the outer one again, for what is left of its time.
void RearmOuterWait() {
    if (!gWait || !gWait->timed) return;
    // The difference is taken unsigned and read as signed, so it holds when the clock wraps: due 5
    // and now 0xFFFFFFFB give 10 ms left. A time already past gives zero or less and is turned
    // into 1 ms, so the outer wait still gets the timer message that ends it.
    int32_t left = int32_t(gWait->due - PlatTime());
    PlatSetTimer(1, uint32_t(left > 0 ? left : 1));
}

// Runs one wait to its end and returns 1, the quit code if a quit message ended it, or 0 if it
// could not start. WaitWndProc receives the messages dispatched here and reports back through the
// frame's flags.
int RunWait(uint32_t ms, bool skippable, bool present) {
    if (present) PresentDirty(false);
    bool timed = PlatSetTimer(1, ms);
    // Without a timer nothing would end a wait that cannot be skipped, so it is not begun. A
    // skippable one can still be ended by a key or a button.
    if (!timed && !skippable) return 0;
    WaitFrame frame{1, 0, timed, PlatTime() + ms, gWait};
    gWait = &frame;
    int at = PushStatePair();
    SetGameState(STATE_WAIT, false);
    int result = 1;
    // Three things end the loop: the timer, a skip where that is allowed, and a handler that
    // switches the game to another state. In the last case PopStatePair leaves the new state in
    // place.
    while (frame.run && !(skippable && frame.skip) && gGameMode == STATE_WAIT) {
        if (!skippable) KeepMusicPlaying();
        MSG msg;
        bool quit;
        if (TakeMessage(msg, quit)) {
            if (quit) {
                frame.run = 0;
                result = int(msg.wParam);
                break;
            }
            PlatDispatchMessage(&msg);
        } else {
            IdleDrawStep();
        }
    }
    // The order matters because all waits share timer 1: stop it for this wait, make the outer
    // wait current, then start it for the outer one. Killing it last would take away the timer
    // just set, and the outer wait would not end on time.
    PlatKillTimer(1);
    gWait = frame.outer;
    RearmOuterWait();
    PopStatePair(at, STATE_WAIT);
    return result;
}
}  // namespace

// A wait the player cannot cut short. Zero or a negative time returns 0 at once, before the
// conversion to unsigned could turn it into a very long wait.
int WaitMilliseconds(int32_t ms, bool present) {
    if (ms <= 0) return 0;
    return RunWait(uint32_t(ms), false, present);
}

// The skippable form: a key press or a released mouse button ends it early. 3 seconds become 3000
// ms.
int WaitSeconds(int32_t seconds, bool present) {
    if (seconds < 1) return 0;
    int result = RunWait(uint32_t(seconds) * 1000u, true, present);
    if (gGameMode == STATE_TEXT_ENTRY) MessageLog("set break point \n");
    return result;
}

void EnterWaitState() {}

// Ends nothing by itself. It sets flags in the innermost wait's frame, and RunWait sees them once
// the message has been handled. F11 is kept for the screenshot and does not skip.
int32_t WaitWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    switch (message) {
        case WM_CREATE: return 0;
        case WM_DESTROY: PlatPostQuitMessage(0); return 0;
        case WM_KEYDOWN:
            if (wParam == VK_F11)
                TakeScreenshot();
            else if (gWait)
                gWait->skip = 1;
            return 0;
        case WM_TIMER:
            if (gWait) gWait->run = 0;
            return 0;
        case WM_MOUSEMOVE:
            gMouseX = LoWordSigned(lParam);
            gMouseY = HiWordSigned(lParam);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // Also set during a wait that cannot be skipped, where RunWait ignores it.
            if (gWait) gWait->skip = 1;
            return 0;
        default: return PlatDefWindowProc(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------------------
// The message box.

char gMessageBoxText[kMessageBoxTextSize];
// Chooses between the yes/no form and the plain one. The set-up of the buttons, the drawing and
// the click handler all read it, so it must be set before the state is entered.
uint8_t gMessageBoxYesNo = 0;

// The order is fixed: EnterMessageBoxState and DrawMessageBoxButtonFrame take entries 0 and 1 to
// be the yes and no buttons. Entry 2 covers the whole screen for the click that closes a plain
// box.
Hotspot gMessageBoxButtons[4] = {
    {HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW, 418, 111, 442, 135, 63, -1, 0, DrawMessageBoxButtonFrame, nullptr,
     MessageBoxYes, MessageBoxYes, nullptr},
    {HS_ENABLED | HS_VISIBLE | HS_PRE_DRAW, 456, 111, 480, 135, 228, -1, 0, DrawMessageBoxButtonFrame, nullptr,
     MessageBoxNo, MessageBoxNo, nullptr},
    {HS_ENABLED, 0, 0, 640, 480, -1, -1, 0, nullptr, nullptr, MessageBoxClick, MessageBoxClick, nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {
uint8_t gMessageBoxResult = 1;
uint8_t gMessageBoxRun = 0;
}  // namespace

void EnterMessageBoxState() {
    // EnableButton and ShowButton below are given bare indexes, so the box's own table goes in
    // first.
    SetHotspotList(gMessageBoxButtons);
    bool two = gMessageBoxYesNo != 0;
    for (int i = 0; i < 2; i++) {
        EnableButton(i, two);
        ShowButton(i, two);
    }
    // The answer starts as yes. MessageBoxClick does not write it, so a plain box closed by a
    // click answers true.
    gMessageBoxResult = 1;
}

// Blocks until the box is closed. Returns true for yes or a plain box clicked away, false for no
// or a quit message. A null or empty text shows no box and counts as yes.
bool ShowMessageBox(const char* text, bool yesNo) {
    if (!text || !*text) return true;
    // A box opened while another is up keeps the outer one's text, form and flags for its return.
    struct Outer {
        char text[kMessageBoxTextSize];
        uint8_t yesNo, result, run;
    } outer;
    std::memcpy(outer.text, gMessageBoxText, sizeof outer.text);
    outer.yesNo = gMessageBoxYesNo;
    outer.result = gMessageBoxResult;
    outer.run = gMessageBoxRun;
    const bool nested = gGameMode == STATE_MESSAGE_BOX;

    gMessageBoxYesNo = yesNo ? 1 : 0;
    // The box holds 111 characters; a longer text is cut there.
    std::snprintf(gMessageBoxText, sizeof gMessageBoxText, "%s", text);
    gMessageBoxRun = 1;
    int at = PushStatePair();
    // The state is already the message box's, so the set-up and the redraw for the new text are
    // called directly instead of through a state change.
    if (nested) {
        EnterMessageBoxState();
        RedrawAll(true);
    } else {
        SetGameState(STATE_MESSAGE_BOX, true);
    }
    bool answer = true;
    while (gMessageBoxRun && gGameMode == STATE_MESSAGE_BOX) {
        MSG msg;
        bool quit;
        if (TakeMessage(msg, quit)) {
            if (quit) {
                gMessageBoxRun = 0;
                // A quit message counts as no, so the caller does not carry out what it asked
                // about while the program is closing.
                gMessageBoxResult = 0;
                break;
            }
            PlatDispatchMessage(&msg);
        } else {
            ReceiveNetworkMessages();
            IdleDrawStep();
        }
    }
    // Read before the outer box is brought back, because EnterMessageBoxState sets the result to 1
    // again and the outer box's own result is then put in its place.
    answer = gMessageBoxResult != 0;
    PopStatePair(at, STATE_MESSAGE_BOX);
    if (nested) {
        // Text and form go back before the redraw below, which would otherwise show the inner
        // box's contents in the outer box.
        std::memcpy(gMessageBoxText, outer.text, sizeof outer.text);
        gMessageBoxYesNo = outer.yesNo;
        gMessageBoxRun = outer.run;
        if (gGameMode == STATE_MESSAGE_BOX) {
            EnterMessageBoxState();
            RedrawAll(true);
        }
        // Comes last because EnterMessageBoxState has just reset the result to 1.
        gMessageBoxResult = outer.result;
    }
    return answer;
}

void MessageBoxYes() {
    gMessageBoxResult = 1;
    gMessageBoxRun = 0;
}

void MessageBoxNo() {
    gMessageBoxResult = 0;
    gMessageBoxRun = 0;
}

void MessageBoxClick() {
    // A click beside the buttons must not answer a question, so in the yes/no form it does
    // nothing.
    if (!gMessageBoxYesNo) gMessageBoxRun = 0;
}

void DrawMessageBox() {
    DrawLockGuard guard(DrawLock());
    if (!DrawShapeFrame(&gScreenPane, &gLoadSaveShapes, 2, 137, 58)) return;
    if (gMessageBoxYesNo)
        PrintTextAt(167, 85, &gScreenPane, "%s", gMessageBoxText);
    else
        PrintTextCentred(137, 58, 506, 156, &gScreenPane, "%s", gMessageBoxText);
    DrawButtonTable(gMessageBoxButtons);
}

void DrawMessageBoxButtonFrame(int index) {
    if (index < 0 || index > 1) return;
    const Hotspot& h = gMessageBoxButtons[index];
    // A small pane around one button, into which the box's picture is drawn at its usual screen
    // place, so just the part behind the button is repainted. For button 0 the pane starts at 416,
    // 109 and the offsets are -279 and -51, which put the picture at 137, 58 as in DrawMessageBox.
    RasterPane pane{&gMainBufferWindow, h.x1 - 2, h.y1 - 2, h.x2 + 6, h.y2};
    DrawShapeFrame(&pane, &gLoadSaveShapes, 2, 137 - pane.x0, 58 - pane.y0);
}

// ---------------------------------------------------------------------------------------------------------
// Text entry.

char gTextEntryBuffer[kTextEntrySize];
// Index of the character the next one typed replaces or goes in front of. It runs from 0 to the
// length; at the length, typing appends.
int16_t gTextEntryCaret = 0;
int16_t gTextEntryLength = 0;
uint8_t gTextEntryInsert = 1;
uint8_t gTextEntryCancelled = 0;
uint8_t gTextEntryClicked = 0;
// Kept after the entry has ended, together with the position, until ReplayTextInputClick uses it
// or the next entry clears it.
uint32_t gTextEntryClickMsg = 0;
int16_t gTextEntryClickX = 0, gTextEntryClickY = 0;

namespace {
int16_t gTextEntryLimit = 0;
uint8_t gTextEntryNumberMode = 0;
int32_t gTextEntryMaximum = 0;
uint8_t gTextEntryNamesOnly = 0;
uint8_t gTextEntryRun = 0;
// There is one buffer and one set of flags, so a second entry started from inside a running one is
// refused instead of overwriting it.
bool gTextEntryBusy = false;
constexpr int kTextEntryMax = kTextEntrySize - 1;

// The buffer's number, with the sign a negative starting value left in front; digits beyond what a 32-bit
// value holds saturate.
int64_t BufferNumber() {
    const bool negative = gTextEntryLength > 0 && gTextEntryBuffer[0] == '-';
    int64_t v = 0;
    for (int i = negative ? 1 : 0; i < gTextEntryLength && gTextEntryBuffer[i] >= '0' && gTextEntryBuffer[i] <= '9';
         i++) {
        v = v * 10 + (gTextEntryBuffer[i] - '0');
        if (v > INT32_MAX) {
            // One above INT32_MAX is enough: it exceeds any 32-bit maximum, so ClampNumberInput
            // and the final range check both notice it. Stopping here also keeps a long run of
            // digits from overflowing `v`.
            v = int64_t(INT32_MAX) + 1;
            break;
        }
    }
    return negative ? -v : v;
}

// Null counts as empty, and a longer text is cut so that the last byte stays 0. The caret is not
// touched, so callers must place it themselves.
void SetBuffer(const char* text) {
    std::memset(gTextEntryBuffer, 0, sizeof gTextEntryBuffer);
    size_t n = text ? std::strlen(text) : 0;
    if (n > size_t(kTextEntryMax)) n = size_t(kTextEntryMax);
    if (n) std::memcpy(gTextEntryBuffer, text, n);
    gTextEntryLength = int16_t(n);
}

void RemoveAt(int at) {
    if (at < 0 || at >= gTextEntryLength) return;
    // The count takes in the terminator: for "abc" with `at` 1, two bytes move, the c and the
    // zero. The caret is left to the caller.
    std::memmove(gTextEntryBuffer + at, gTextEntryBuffer + at + 1, size_t(gTextEntryLength - at));
    gTextEntryLength--;
    gTextEntryBuffer[gTextEntryLength] = 0;
}

bool AcceptsChar(uint8_t c) {
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool digit = c >= '0' && c <= '9';
    if (gTextEntryNamesOnly) return letter || digit || c == '_';
    // Letters, digits, punctuation and the blank of the C locale the program runs in.
    return c >= 0x20 && c <= 0x7E;
}

// Writes a character at the caret: over the one there, or (insert flag, text mode) in front of it.
void PutChar(char c, bool insert, int limit) {
    int caret = gTextEntryCaret;
    // At the limit nothing more can be appended or inserted, yet characters before it can still be
    // overwritten. With "12" and the caret at 0, typing 9 gives "92", or "912" when inserting; the
    // caret moves to 1 either way.
    if (caret < 0 || caret > gTextEntryLength || caret >= limit) return;
    if (caret == gTextEntryLength || insert) {
        if (gTextEntryLength >= limit) return;
        std::memmove(gTextEntryBuffer + caret + 1, gTextEntryBuffer + caret, size_t(gTextEntryLength - caret));
        gTextEntryLength++;
    }
    gTextEntryBuffer[caret] = c;
    gTextEntryBuffer[gTextEntryLength] = 0;
    gTextEntryCaret = int16_t(caret + 1);
}

void EndEntry() { gTextEntryRun = 0; }

// Blocks while TextInputWndProc edits the shared buffer. The callback runs after each dispatched
// message, mouse moves included, and not just after a change to the text.
void RunTextEntry(TextEntryCallback perMessage, bool networkPump) {
    int at = PushStatePair();
    SetGameState(STATE_TEXT_ENTRY, false);
    gTextEntryRun = 1;
    while (gTextEntryRun && gGameMode == STATE_TEXT_ENTRY) {
        MSG msg;
        bool quit;
        if (TakeMessage(msg, quit)) {
            if (quit) break;
            // Needed here because typed characters arrive as WM_CHAR, which translation makes out
            // of key presses. The wait, message box and popup loops act on keys and clicks alone
            // and do without it.
            PlatTranslateMessage(&msg);
            PlatDispatchMessage(&msg);
            if (perMessage) perMessage(gTextEntryBuffer);
        } else {
            if (networkPump) ReceiveNetworkMessages();
            IdleDrawStep();
        }
    }
    gTextEntryRun = 0;
    PopStatePair(at, STATE_TEXT_ENTRY);
}
}  // namespace

void ClampNumberInput() {
    if (!gTextEntryNumberMode) return;
    // Just the maximum is enforced while typing. With a maximum of 250, "259" becomes "250" at
    // once. The minimum has to wait until the end, since with a minimum of 100 the way to 120
    // leads through 1 and 12.
    if (BufferNumber() <= gTextEntryMaximum) return;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(gTextEntryMaximum));
    SetBuffer(digits);
    gTextEntryCaret = gTextEntryLength;
}

int32_t InputNumber(int32_t value, int32_t minimum, int32_t maximum, TextEntryCallback perMessage) {
    // A range given upside down is taken the right way round.
    if (minimum > maximum) std::swap(minimum, maximum);
    // The caller's value brought into the range. It is returned when another entry is already
    // running or when the typed number lies outside the range.
    int32_t fallback = value < minimum ? minimum : (value > maximum ? maximum : value);
    if (gTextEntryBusy) return fallback;
    gTextEntryBusy = true;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(value));
    SetBuffer(digits);
    // The caret starts on the last digit, and digits overwrite: from "12", typing 5 gives "15" and
    // then 6 gives "156".
    gTextEntryCaret = int16_t(gTextEntryLength > 0 ? gTextEntryLength - 1 : 0);
    gTextEntryClickMsg = 0;
    gTextEntryClicked = 0;
    gTextEntryNumberMode = 1;
    gTextEntryMaximum = maximum;
    gTextEntryLimit = 11;  // a sign and the digits of the largest 32-bit value
    // Must follow the mode and the maximum, which it reads. It brings a starting value above the
    // maximum down before the first frame is drawn.
    ClampNumberInput();
    RunTextEntry(perMessage, false);
    gTextEntryNumberMode = 0;
    gTextEntryBusy = false;
    int64_t typed = BufferNumber();
    // Out of range (an empty text is 0): the caller's value, brought into the range, stands.
    if (typed < minimum || typed > maximum) return fallback;
    return int32_t(typed);
}

// Returns true once an entry has run, even if Escape ended it; the caller finds the text in
// gTextEntryBuffer and the Escape in gTextEntryCancelled. False means that no entry ran, for want
// of a callback or because one was already running. maxLength limits typing, not the initial text,
// which may be longer and then cannot grow.
bool InputText(int maxLength, bool namesOnly, const char* initialText, TextEntryCallback perMessage) {
    if (!perMessage || gTextEntryBusy) return false;
    gTextEntryBusy = true;
    SetBuffer(initialText);
    gTextEntryCaret = gTextEntryLength;
    gTextEntryCancelled = 0;
    gTextEntryClicked = 0;
    gTextEntryClickMsg = 0;
    // Whatever the caller asks, typing stops at the buffer's end.
    gTextEntryLimit = int16_t(maxLength < 0 ? 0 : (maxLength > kTextEntryMax ? kTextEntryMax : maxLength));
    gTextEntryNamesOnly = namesOnly ? 1 : 0;
    gTextEntryNumberMode = 0;
    RunTextEntry(perMessage, true);
    gTextEntryBusy = false;
    return true;
}

int32_t TextInputWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    switch (message) {
        case WM_CREATE: return 0;
        case WM_DESTROY: PlatPostQuitMessage(0); return 0;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_BACK:
                    if (gTextEntryLength > 0) {
                        RemoveAt(gTextEntryCaret >= gTextEntryLength ? gTextEntryLength - 1 : gTextEntryCaret);
                        if (gTextEntryCaret > 0) gTextEntryCaret--;
                        ClampNumberInput();
                    }
                    break;
                case VK_DELETE:
                    if (gTextEntryCaret < gTextEntryLength - 1) {
                        RemoveAt(gTextEntryCaret);
                        ClampNumberInput();
                    }
                    break;
                case VK_HOME: gTextEntryCaret = 0; break;
                case VK_END: gTextEntryCaret = int16_t(gTextEntryLength > 0 ? gTextEntryLength - 1 : 0); break;
                case VK_INSERT: gTextEntryInsert = gTextEntryInsert ? 0 : 1; break;
                case VK_RETURN: EndEntry(); break;
                case VK_ESCAPE:
                    gTextEntryCancelled = 1;
                    EndEntry();
                    break;
                default: break;
            }
            return 0;
        case WM_CHAR: {
            uint8_t c = uint8_t(wParam & 0xFF);
            if (gTextEntryNumberMode) {
                if (c >= '0' && c <= '9') {
                    // Digits overwrite whatever the insert flag says; that flag counts for text
                    // alone.
                    PutChar(char(c), false, gTextEntryLimit);
                    ClampNumberInput();
                }
            } else if (AcceptsChar(c)) {
                PutChar(char(c), gTextEntryInsert != 0, gTextEntryLimit);
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            gMouseX = LoWordSigned(lParam);
            gMouseY = HiWordSigned(lParam);
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            // A click ends the entry and is remembered instead of being acted on, so the caller
            // can finish with the text first and then replay it. The position is the last one a
            // mouse move reported, saved because the mouse may move on before the replay.
            gTextEntryClicked = 1;
            gTextEntryClickMsg = message;
            gTextEntryClickX = gMouseX;
            gTextEntryClickY = gMouseY;
            EndEntry();
            return 0;
        default: return PlatDefWindowProc(message, wParam, lParam);
    }
}

bool ReplayTextInputClick() {
    if (!gTextEntryClicked || !gTextEntryClickMsg) return true;
    uint32_t msg = gTextEntryClickMsg;
    // Cleared before the click is passed on, so each click is replayed once and a new one recorded
    // while scanbuttons runs is not wiped afterwards.
    gTextEntryClickMsg = 0;
    gTextEntryClicked = 0;
    return scanbuttons(msg, gTextEntryClickX, gTextEntryClickY);
}

// ---------------------------------------------------------------------------------------------------------
// The text dialog and the painter of the platform's dialogs.

namespace {
std::string gAskedText;

// The numbers are the control ids of the template in AskTextDialog: 1138 the edit field, 1139 OK,
// 1136 Cancel. The text is fetched while the dialog is still open and handed over through
// gAskedText, since the end code can say just OK or Cancel.
int AskTextProc(PlatDialog* dlg, uint32_t message, uint32_t id, uint32_t) {
    if (message != DLG_COMMAND) return 0;
    if (id == 1139) {
        gAskedText = PlatGetDlgItemText(dlg, 1138);
        PlatEndDialog(dlg, 1);
        return 1;
    }
    if (id == 1136) {
        PlatEndDialog(dlg, 0);
        return 1;
    }
    return 0;
}

void DrawDialogText(const RasterPane* pane, int x, int y, const char* text, uint8_t colour) {
    SetTextColour(colour);
    DrawTextLines(x, y, gTextColourMap, text, pane);
}

void PaintDialog(const PlatDialog* dlg) {
    DrawLockGuard guard(DrawLock());
    if (!dlg || !gPrimarySurface) return;
    uint8_t* pixels = nullptr;
    int32_t pitch = 0, height = 0;
    if (DdLock(gPrimarySurface, &pixels, &pitch, &height) != DD_OK) return;
    // Pane and window bounds are inclusive, hence the -1 here and below: a dialog at x 170 that is
    // 300 wide ends at column 469.
    RasterWindow window{pixels, pitch - 1, height - 1, 0, 0};
    const DlgTemplate& t = dlg->tpl;
    RasterPane box{&window, t.x, t.y, t.x + t.w - 1, t.y + t.h - 1};
    WipePane(&box, COLOUR_BLACK);
    DrawPaneLine(&box, 0, 0, t.w - 1, 0, LINE_COLOUR, COLOUR_OUTLINE);
    DrawPaneLine(&box, t.w - 1, 0, t.w - 1, t.h - 1, LINE_COLOUR, COLOUR_OUTLINE);
    DrawPaneLine(&box, 0, 0, 0, t.h - 1, LINE_COLOUR, COLOUR_OUTLINE);
    DrawPaneLine(&box, 0, t.h - 1, t.w - 1, t.h - 1, LINE_COLOUR, COLOUR_OUTLINE);
    // DrawDialogText changes the global text colour, so the old one is kept and put back after the
    // last control.
    uint8_t saved = gTextColour;
    DrawDialogText(&box, 6, 4, t.title.c_str(), COLOUR_CAPTION);
    for (size_t i = 0; i < t.controls.size(); i++) {
        const DlgControl& c = t.controls[i];
        RasterPane cp{&window, t.x + c.x, t.y + c.y, t.x + c.x + c.w - 1, t.y + c.y + c.h - 1};
        // `texts` runs parallel to the template's controls and holds the current contents, so what
        // has been typed shows up here.
        const std::string& text = dlg->texts[i];
        if (c.kind == DLG_STATIC) {
            DrawDialogText(&cp, 0, 0, text.c_str(), COLOUR_TEXT);
            continue;
        }
        bool pressed = c.kind == DLG_BUTTON && dlg->pressed == c.id;
        bool focused = int(i) == dlg->focus;
        WipePane(&cp, pressed ? COLOUR_OUTLINE : COLOUR_BLACK);
        uint8_t edge = (focused || c.isDefault) ? COLOUR_HIGHLIGHT : COLOUR_OUTLINE;
        DrawPaneLine(&cp, 0, 0, c.w - 1, 0, LINE_COLOUR, edge);
        DrawPaneLine(&cp, c.w - 1, 0, c.w - 1, c.h - 1, LINE_COLOUR, edge);
        DrawPaneLine(&cp, 0, 0, 0, c.h - 1, LINE_COLOUR, edge);
        DrawPaneLine(&cp, 0, c.h - 1, c.w - 1, c.h - 1, LINE_COLOUR, edge);
        int fh = gCurrentFont ? GetGlyphHeight(gCurrentFont) : 0;
        int ty = (c.h - fh) / 2;
        if (c.kind == DLG_BUTTON) {
            DrawDialogText(&cp, (c.w - GetTextWidth(text.c_str())) / 2, ty, text.c_str(), COLOUR_TEXT);
        } else {
            DrawDialogText(&cp, 3, ty, text.c_str(), COLOUR_TEXT);
            if (focused) {
                // The width of the text before the caret plus the 3 pixels by which the text
                // itself is indented.
                int caretX = 3 + GetTextWidth(text.substr(0, size_t(dlg->caret)).c_str());
                DrawPaneLine(&cp, caretX, ty, caretX, ty + fh - 1, LINE_COLOUR, COLOUR_TEXT);
            }
        }
    }
    SetTextColour(saved);
    // Each path after the successful DdLock must reach this line. An early return added in between
    // would leave the screen surface locked.
    DdUnlock(gPrimarySurface);
}
}  // namespace

void InstallDialogPainter() { PlatSetDialogPaintHook(PaintDialog); }

// Returns a malloc'd copy that the caller must free, or null for Cancel, an empty text or lack of
// memory.
char* AskTextDialog() {
    static const DlgTemplate k122{122,
                                  "Dialog",
                                  170,
                                  190,
                                  300,
                                  90,
                                  {
                                      {1138, DLG_EDIT, 10, 24, 280, 18, "", false, 255},
                                      {1139, DLG_BUTTON, 60, 56, 80, 22, "OK", true, 0},
                                      {1136, DLG_BUTTON, 160, 56, 80, 22, "Cancel", false, 0},
                                  }};
    InstallDialogPainter();
    gAskedText.clear();
    if (PlatDialogRun(k122, AskTextProc) != 1 || gAskedText.empty()) return nullptr;
    char* copy = static_cast<char*>(std::malloc(gAskedText.size() + 1));
    if (!copy) {
        DebugLog("could not allocate memory for string \n");
        return nullptr;
    }
    std::memcpy(copy, gAskedText.c_str(), gAskedText.size() + 1);
    return copy;
}

// ---------------------------------------------------------------------------------------------------------
// The text box.

TextBoxRect gTextBoxRect{0, 0, 0, 0};
char gTextBoxText[kTextBoxTextSize];
Hotspot gTextBoxButtons[2] = {
    {HS_ENABLED, 0, 0, 639, 479, -1, -1, 0, nullptr, nullptr, CloseTextBox, CloseTextBox, nullptr},
    {HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

namespace {
// Sizes of the nine frames in the text box's sheet: 0 to 3 are the corners, 4 and 5 the left and
// right sides, 6 and 7 the top and bottom edges, 8 the background. They are measured once, on the
// first draw, unless MeasureTextBoxFrame is called again.
int gFrameW[9], gFrameH[9];
bool gFramesMeasured = false;
}  // namespace

void MeasureTextBoxFrame() {
    for (int i = 0; i < 9; i++) GetFrameSize(i, &gTextBoxShapes, &gFrameW[i], &gFrameH[i]);
    gFramesMeasured = true;
}

void ShowTextBox(const char* text, int x0, int y0, int x1, int y1) {
    // The caller gives the text's own rectangle. The box is 10 pixels larger on each side, and
    // DrawTextBox takes the same 10 off again for the text. The result is held to the 640 by 480
    // screen, so an x0 of 5 gives a left edge of 0.
    int left = x0 - 10, top = y0 - 10, right = x1 + 10, bottom = y1 + 10;
    gTextBoxRect =
        TextBoxRect{left < 0 ? 0 : left, top < 0 ? 0 : top, right > 639 ? 639 : right, bottom > 479 ? 479 : bottom};
    std::snprintf(gTextBoxText, sizeof gTextBoxText, "%s", text ? text : "");
    if (gGameMode == STATE_TEXT_BOX && gTextBoxUp) {
        // A second box while one is up takes its place; it closes with one click, as the first would.
        RedrawAll(true);
        return;
    }
    gTextBoxDepth = PushStatePair();
    gTextBoxUp = true;
    SetGameState(STATE_TEXT_BOX, true);
    // Has to follow SetGameState: the text box state's set-up installs the map's buttons, and this
    // replaces them with the one that closes the box.
    SetHotspotList(gTextBoxButtons);
}

void ShowCentredTextBox(const char* text) {
    int w = 0, h = 0;
    GetTextExtent(text, &w, &h);
    // A text that measures nothing gets no box. One of 200 by 40 gives the text rectangle 220, 220
    // to 420, 260, which ShowTextBox then widens by its margin.
    if (w == 0 || h == 0) return;
    ShowTextBox(text, 320 - w / 2, 240 - h / 2, 320 + w / 2, 240 + h / 2);
    DrawTextBox();
}

void DrawTextBox() {
    DrawLockGuard guard(DrawLock());
    if (!gFramesMeasured) MeasureTextBoxFrame();
    const int L = gTextBoxRect.left, T = gTextBoxRect.top, R = gTextBoxRect.right, B = gTextBoxRect.bottom;
    const int W = R - L, H = B - T;
    const int* w = gFrameW;
    const int* h = gFrameH;
    RasterPane box{&gMainBufferWindow, L, T, R, B};
    // The background goes first so that corners, edges and text lie on top. A box at least as
    // large as one piece gets further pieces below and to the right.
    DrawShapeFrame(&box, &gTextBoxShapes, 8, 0, 0);
    if (H >= h[8]) DrawShapeFrame(&box, &gTextBoxShapes, 8, 0, h[8]);
    if (W >= w[8]) DrawShapeFrame(&box, &gTextBoxShapes, 8, w[8], 0);
    DrawShapeFrame(&box, &gTextBoxShapes, 0, 0, 0);
    DrawShapeFrame(&box, &gTextBoxShapes, 1, W - w[1], 0);
    DrawShapeFrame(&box, &gTextBoxShapes, 2, 0, H - h[2]);
    DrawShapeFrame(&box, &gTextBoxShapes, 3, W - w[3], H - h[3]);
    // The pane leaves out the corner widths, so the edge picture is clipped between the corners
    // instead of running over them. The other three edges are narrowed in the same way.
    RasterPane top{&gMainBufferWindow, L + w[0], T, R - w[1], B};
    DrawShapeFrame(&top, &gTextBoxShapes, 6, 0, 0);
    RasterPane bottom{&gMainBufferWindow, L + w[2], B - h[7], R - w[3], B};
    DrawShapeFrame(&bottom, &gTextBoxShapes, 7, 0, 0);
    RasterPane left{&gMainBufferWindow, L, T + h[0], R, B - h[2]};
    DrawShapeFrame(&left, &gTextBoxShapes, 4, 0, 0);
    RasterPane right{&gMainBufferWindow, R - w[5], T + h[1], R, B - h[3]};
    DrawShapeFrame(&right, &gTextBoxShapes, 5, 0, 0);
    if (gTextBoxText[0]) {
        SetTextColour(232);
        RasterPane textPane{&gMainBufferWindow, L + 10, T + 10, R - 10, B - 10};
        DrawWrappedText(0, gTextColourMap, gTextBoxText, &textPane, false);
        SetTextColour(227);
    }
}

void CloseTextBox() {
    if (!gTextBoxUp) return;
    // Cleared before PopStatePair, which reads the flag: a box still marked as up could have its
    // buttons installed again while it is closing.
    gTextBoxUp = false;
    PopStatePair(gTextBoxDepth, STATE_TEXT_BOX);
    gTextBoxDepth = -1;
    gMapMoved = 1;
    RedrawAll(true);
    if (gVoicePlaying) StopMusicAndVoice();
}

// ---------------------------------------------------------------------------------------------------------
// The popup menu.

PopupItem gPopupItems[kMaxPopupItems];
int16_t gPopupItemCount = 0;
Hotspot gPopupButtons[kMaxPopupItems + 1];

namespace {
// Index of the chosen item, or -1 for none. It outlives the loop so that RunPopupMenu can return
// it.
int16_t gPopupChosen = -1;
uint8_t gPopupRun = 0;
bool gPopupBusy = false;
const Hotspot kEndRecord{HS_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};

int FontHeightOrZero() { return gCurrentFont ? GetGlyphHeight(gCurrentFont) : 0; }
}  // namespace

// Must come before a new menu is built, since AddPopupItem appends. The menu owns its item texts
// and they are freed here; slots that were never filled hold null, which free accepts.
void ClearPopupMenu() {
    for (int i = 0; i < kMaxPopupItems; i++) {
        std::free(gPopupItems[i].text);
        gPopupItems[i] = PopupItem{0, nullptr};
        gPopupButtons[i] = kEndRecord;
    }
    gPopupButtons[kMaxPopupItems] = kEndRecord;
    gPopupItemCount = 0;
}

// Appends a copy of the text, so the caller keeps its own. A null or empty text, a full menu or
// lack of memory adds nothing and gives no sign of it. For RunPopupMenu to return the item's
// index, the action has to go through ChoosePopupItem.
void AddPopupItem(const char* text, void (*action)()) {
    if (!text || gPopupItemCount >= kMaxPopupItems) return;
    PopupItem& item = gPopupItems[gPopupItemCount];
    std::free(item.text);
    item.text = nullptr;
    if (!*text) return;
    size_t n = std::strlen(text);
    item.text = static_cast<char*>(std::malloc(n + 1));
    if (!item.text) return;
    std::memcpy(item.text, text, n + 1);
    // Measured once, with the font current now, so the menu's font must be set before its items
    // are added.
    item.width = int16_t(GetTextWidth(item.text));
    Hotspot& h = gPopupButtons[gPopupItemCount];
    h = kEndRecord;
    h.flags = HS_ENABLED;
    h.click = action;
    h.rightClick = action;
    gPopupItemCount++;
    // The end record moves along behind the last item, so the table is complete after each call.
    gPopupButtons[gPopupItemCount] = kEndRecord;
}

void ChoosePopupItem() {
    // Items and buttons share their indexes, so the active button's number is the item's number.
    gPopupChosen = gActiveButton;
    gPopupRun = 0;
}

void MeasurePopupMenu(int* width, int* height) {
    int widest = 0;
    for (int i = 0; i < gPopupItemCount; i++)
        if (gPopupItems[i].width > widest) widest = gPopupItems[i].width;
    *width = widest;
    *height = (FontHeightOrZero() + 10) * gPopupItemCount;
}

void SetPopupItemRect(int index, const RasterPane* pane, int x0, int y0, int x1, int y1) {
    if (index < 0 || index >= gPopupItemCount || !pane) return;
    Hotspot& h = gPopupButtons[index];
    // The rectangle comes in relative to the pane and is stored in screen coordinates, so that it
    // can be compared with the mouse position.
    h.x1 = int16_t(x0 + pane->x0);
    h.y1 = int16_t(y0 + pane->y0);
    h.x2 = int16_t(x1 + pane->x0);
    h.y2 = int16_t(y1 + pane->y0);
    h.flags |= HS_ENABLED;
}

bool DrawPopupMenu(int x, int y, bool present) {
    if (gPopupItemCount <= 0) return false;
    DrawLockGuard guard(DrawLock());
    int width, height;
    MeasurePopupMenu(&width, &height);
    int boxW = width + 40, boxH = height + 20;
    // -1 centres the menu on that axis, independently of the other one.
    if (x == -1) x = 320 - boxW / 2;
    if (y == -1) y = 240 - boxH / 2;
    FillScreenRect(x, y, x + boxW, y + boxH, 0);
    RasterPane pane{&gMainBufferWindow, x, y, x + boxW, y + boxH};
    DrawBoxOutline(&pane, 0, 0, boxW, boxH, 255);
    DrawBoxOutline(&pane, 2, 2, boxW - 2, boxH - 2, 255);
    // With a font 12 high and 3 items, the box is 86 high and each row gets 76 / 3 = 25. The rows
    // start at 5, 30 and 55, and the last outline ends at 78, inside the box.
    int rowH = (boxH - 10) / gPopupItemCount;
    int fh = FontHeightOrZero();
    for (int i = 0; i < gPopupItemCount; i++) {
        int rowTop = 5 + i * rowH;
        PrintTextAt(boxW / 2 - gPopupItems[i].width / 2, rowTop + (rowH - fh) / 2, &pane, "%s", gPopupItems[i].text);
        DrawBoxOutline(&pane, 5, rowTop, boxW - 5, rowTop + rowH - 2, 255);
        // The items get their click areas here and not when they are added, so the menu must be
        // drawn before a click can find one.
        SetPopupItemRect(i, &pane, 5, rowTop, boxW - 5, rowTop + rowH - 2);
    }
    if (present) FlipSurface();
    return true;
}

namespace {
int gPopupDepth = -1;
}

void EnterPopupMenuState() { SetHotspotList(gPopupButtons); }

void PopupMenuLoop() {
    gPopupDepth = PushStatePair();
    int at = gPopupDepth;
    SetGameState(STATE_POPUP, false);
    gPopupChosen = -1;
    gPopupRun = 1;
    while (gPopupRun && gGameMode == STATE_POPUP) {
        MSG msg;
        bool quit;
        if (TakeMessage(msg, quit)) {
            if (quit) break;
            PlatDispatchMessage(&msg);
        } else {
            DrawLockGuard guard(DrawLock());
            // This loop does not use IdleDrawStep, so the map does not scroll at the screen edge
            // while the menu is up.
            DrawCursor();
            PresentDirty(false);
        }
    }
    gPopupRun = 0;
    PopStatePair(at, STATE_POPUP);
}

void EndPopupMenu() {
    gPopupChosen = -1;
    gPopupRun = 0;
}

// Blocks until the menu closes and returns the chosen index. It returns -1 when nothing was chosen
// or another menu is already running. The menu is drawn before the loop because drawing sets the
// click areas, and the redraw afterwards removes it from the screen.
int RunPopupMenu(int x, int y) {
    if (gPopupBusy) return -1;
    gPopupBusy = true;
    DrawPopupMenu(x, y, true);
    PopupMenuLoop();
    RedrawAll(true);
    gPopupBusy = false;
    return gPopupChosen;
}

int32_t PopupMenuWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    switch (message) {
        case WM_DESTROY: PlatPostQuitMessage(0); return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE)
                EndPopupMenu();
            else if (wParam == VK_F11)
                TakeScreenshot();
            else if (!gMessageBoxYesNo)
                gPopupRun = 0;
            return 0;
        case WM_MOUSEMOVE:
            gMouseX = LoWordSigned(lParam);
            gMouseY = HiWordSigned(lParam);
            scanbuttons(message, gMouseX, gMouseY);
            return 0;
        case WM_LBUTTONDOWN:
            gMouseLeftDown = 1;
            scanbuttons(message, gMouseX, gMouseY);
            return 0;
        case WM_RBUTTONDOWN:
            gMouseRightDown = 1;
            scanbuttons(message, gMouseX, gMouseY);
            return 0;
        case WM_LBUTTONUP:
            gMouseLeftDown = 0;
            scanbuttons(message, gMouseX, gMouseY);
            return 0;
        case WM_RBUTTONUP: gMouseRightDown = 0; return 0;
        default: return PlatDefWindowProc(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Scroll thumbs.

namespace {
// A thumb is named by its index in the button list installed at the moment. With no list, or an
// index beyond it, the functions below leave the thumb alone.
bool ThumbValid(int thumb) { return gHotspotList && thumb >= 0 && thumb < gNumHotspots; }

// Callers run this before they change the thumb's rectangle, so the hook still sees the old place
// and can repaint what the thumb covered there.
void ThumbPreDraw(int thumb) {
    Hotspot& h = gHotspotList[thumb];
    if (h.preDraw) h.preDraw(thumb);
}
}  // namespace

// The scale is in hundredths of a pixel to keep fractions in whole numbers; 2400 stands for the
// thumb's height of 24. With 50 rows, 10 visible, step 1 and a track from 100 to 324, there are 40
// positions at 20000 / 40 = 500, or 5 pixels each. When everything fits, both results are 0 and
// nothing is divided by zero.
void GetScrollThumbMetrics(int* pixelsPer100, int* positions, int total, int visible, int trackTop, int trackBottom,
                           int step) {
    *positions = step != 0 ? (total - visible) / step : 0;
    *pixelsPer100 = *positions > 0 ? ((trackBottom - trackTop) * 100 - 2400) / *positions : 0;
}

int ScrollPositionFromThumb(int* pixelsPer100, int* positions, int thumb, int total, int visible, int trackTop,
                            int trackBottom, int step) {
    GetScrollThumbMetrics(pixelsPer100, positions, total, visible, trackTop, trackBottom, step);
    if (!ThumbValid(thumb) || *positions <= 0) return 0;
    const int p = *pixelsPer100;
    const int top = gHotspotList[thumb].y1;
    // Each position owns the pixels half a step to either side of its place. With the same track,
    // position 3 lies at 115 and owns 112 to 117, so a thumb top of 115 gives 3 times the step.
    // Where two ranges meet, the lower position is found first and wins.
    for (int i = 0; i <= *positions; i++) {
        int lo = trackTop + (i * p - p / 2) / 100;
        int hi = trackTop + (p / 2 + i * p) / 100;
        if (lo < trackTop) lo = trackTop;
        if (hi > trackBottom) hi = trackBottom;
        if (top >= lo && top <= hi) return step * i;
    }
    return 0;
}

int ClickScrollTrack(int* pixelsPer100, int* positions, int total, int visible, int trackTop, int trackBottom, int,
                     int thumb, int step) {
    if (!ThumbValid(thumb)) return 0;
    ThumbPreDraw(thumb);
    Hotspot& h = gHotspotList[thumb];
    int top = gMouseY;
    if (top > trackBottom - 24) top = trackBottom - 24;
    // The thumb is moved before the lookup, which reads its y1. The row returned is left to the
    // caller to apply.
    h.y1 = int16_t(top);
    h.y2 = int16_t(top + 24);
    int row = ScrollPositionFromThumb(pixelsPer100, positions, thumb, total, visible, trackTop, trackBottom, step);
    DrawButton(thumb);
    return row;
}

// The way back from ScrollPositionFromThumb: places the thumb for a given first row, always
// counted with a step of 1.
void SetScrollThumb(int* pixelsPer100, int* positions, int total, int visible, int trackTop, int trackBottom, int thumb,
                    int firstRow, int totalAgain) {
    if (!ThumbValid(thumb)) return;
    ThumbPreDraw(thumb);
    GetScrollThumbMetrics(pixelsPer100, positions, total, visible, trackTop, trackBottom, 1);
    Hotspot& h = gHotspotList[thumb];
    int top;
    // The first and last positions are set from the track's ends, so rounding cannot leave a gap
    // there. With the track above, row 20 gives 100 + 20 * 500 / 100 = 200, and row 40, where 40 +
    // 10 reaches the total, gives 324 - 24 = 300.
    if (firstRow <= 0)
        top = trackTop;
    else if (firstRow + visible < totalAgain)
        top = trackTop + firstRow * *pixelsPer100 / 100;
    else
        top = trackBottom - 24;
    h.y1 = int16_t(top);
    h.y2 = int16_t(top + 24);
    DrawButton(thumb);
    gMapMoved = 1;
}

void DragScrollThumb(int* firstRow, int* pixelsPer100, int* positions, int total, int visible, int trackTop,
                     int trackBottom, int thumb, int step) {
    // Acts only while the left button is held on this very thumb; otherwise *firstRow keeps its
    // value, so it can be called on each turn.
    if (!ThumbValid(thumb) || !gMouseLeftDown || gActiveButton != thumb) return;
    ThumbPreDraw(thumb);
    Hotspot& h = gHotspotList[thumb];
    int top = gMouseY;
    if (top > trackBottom - 24) top = trackBottom - 24;
    if (top < trackTop) top = trackTop;
    h.y1 = int16_t(top);
    h.y2 = int16_t(top + 24);
    *firstRow = ScrollPositionFromThumb(pixelsPer100, positions, thumb, total, visible, trackTop, trackBottom, step);
    DrawButton(thumb);
    gMapMoved = 1;
}

// ---------------------------------------------------------------------------------------------------------
// Boxes and backgrounds.

void InitScreenPane(RasterPane* pane, int x0, int y0, int x1, int y1) {
    if (pane) *pane = RasterPane{&gMainBufferWindow, x0, y0, x1, y1};
}

// A fill from 0 to 254 paints the inside in that colour; 255 or a negative value draws the outline
// alone, as the popup menu does.
void DrawBoxOutline(const RasterPane* pane, int x0, int y0, int x1, int y1, int fill) {
    if (!pane) return;
    DrawLockGuard guard(DrawLock());
    const bool onBack = pane->window == &gMainBufferWindow;
    // Remembers whether the buffer was unlocked on entry, so that a lock taken earlier by the
    // caller is not released at the end.
    const bool lockedHere = onBack && !gMainBufferLocked;
    if (onBack && !LockMainBuffer()) return;
    if (fill >= 0 && fill < 255) {
        RasterPane inner{pane->window, pane->x0 + x0, pane->y0 + y0, pane->x0 + x1, pane->y0 + y1};
        // The fill stays inside the outer pane.
        if (inner.x0 < pane->x0) inner.x0 = pane->x0;
        if (inner.y0 < pane->y0) inner.y0 = pane->y0;
        if (inner.x1 > pane->x1) inner.x1 = pane->x1;
        if (inner.y1 > pane->y1) inner.y1 = pane->y1;
        if (inner.x0 <= inner.x1 && inner.y0 <= inner.y1) WipePane(&inner, uint8_t(fill));
    }
    // The outline follows the fill, which covers the same rectangle and would otherwise hide it.
    DrawPaneLine(pane, x0, y0, x1, y0, LINE_COLOUR, COLOUR_OUTLINE);
    DrawPaneLine(pane, x1, y0, x1, y1, LINE_COLOUR, COLOUR_OUTLINE);
    DrawPaneLine(pane, x0, y0, x0, y1, LINE_COLOUR, COLOUR_OUTLINE);
    DrawPaneLine(pane, x0, y1, x1, y1, LINE_COLOUR, COLOUR_OUTLINE);
    // Only the main buffer is presented through dirty rectangles, so a box drawn in another window
    // is not recorded.
    if (onBack) AddDirtyRect(pane->x0 + x0, pane->y0 + y0, pane->x0 + x1, pane->y0 + y1);
    if (lockedHere) UnlockMainBuffer();
}

void RestoreBackgroundRect(int x0, int y0, int x1, int y1, int frame, const ShapeSheet* sheet) {
    if (!sheet || !sheet->file) return;
    RasterPane pane{&gMainBufferWindow, x0, y0, x1, y1};
    // The negative offsets put the picture's origin at the screen's corner, while the pane lets
    // through just the given rectangle. The piece drawn therefore matches the background around
    // it.
    DrawShapeFrame(&pane, sheet, frame, -x0, -y0);
}
