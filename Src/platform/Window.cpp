// The window's message queue, timers, accelerators, key state, message boxes and the single-instance check.
#include "platform/Window.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Banned.h"

namespace {
// Feeds one message loop from several sources and routes what it takes. The Input and post
// functions push MSG records onto a locked deque; PlatPeekMessage takes from it first, then from
// due timers, then from a pending quit, and sleeps once when all three are empty.
// PlatDispatchMessage sends the two private messages to their callbacks, WM_CLOSE to the close
// hook and the rest to the window procedure. gQueueLock covers only gQueue and gUiCalls, so
// timers, key states and the quit flag belong on the thread that runs the loop.
constexpr uint32_t kThreadTimerMessage = 0x7F01;  // private: runs a thread timer's callback inside dispatch
constexpr uint32_t kUiCallMessage = 0x7F02;       // private: runs a call another thread asked for
constexpr uint32_t kTickMs = 16;

// Window and thread timers share one list but not one id space: lookups match both the id and the
// thread flag.
struct Timer {
    uint32_t id;
    uint32_t period;
    // A PlatTime value, compared by signed difference so that it survives the 32-bit wrap: now 5
    // less due 0xFFFFFFFB is 10, so the timer is due.
    uint32_t due;
    bool thread;
    ThreadTimerProc proc;
};

std::mutex gQueueLock;
std::deque<MSG> gQueue;
// The pointers travel here because a MSG has only 32-bit fields, too narrow for a pointer on a
// 64-bit build.
std::deque<void (*)()> gUiCalls;  // under gQueueLock, one per queued kUiCallMessage
std::vector<Timer> gTimers;
uint32_t gNextThreadTimer = 100;
// A flag instead of a queue entry, so WM_QUIT comes out only after queued messages and due timers.
bool gQuitPosted = false;
int gQuitCode = 0;
WindowProc gProc = nullptr;
CloseHook gCloseHook = nullptr;
bool gWindow = false;
bool gCursorShown = true;
bool gKeys[256];       // as of the last message taken, like the system's key state
bool gAsyncKeys[256];  // as of the last input
// When the last idle wait in PlatPeekMessage ended; 0 until the first one.
uint32_t gLastIdle = 0;
// A default id matches no running thread, so OnUiThread is false until MarkUiThread has run.
std::thread::id gUiThread;
// Joins the test of gCloseHook and the change of gStopPending into one step, so a stop cannot fall
// between them. Push takes gQueueLock while this is held; never take the two the other way round.
std::mutex gStopLock;
bool gStopPending = false;

// Only the last entry can absorb a move, so in move, click, move the click keeps its place between
// the two positions.
void Push(const MSG& m) {
    std::lock_guard<std::mutex> lock(gQueueLock);
    // Mouse moves merge into the latest, as the system queue does.
    if (m.message == WM_MOUSEMOVE && !gQueue.empty() && gQueue.back().message == WM_MOUSEMOVE) {
        gQueue.back() = m;
        return;
    }
    gQueue.push_back(m);
}

MSG Make(uint32_t message, uint32_t w, int32_t l) {
    MSG m;
    m.message = message;
    m.wParam = w;
    m.lParam = l;
    m.time = PlatTime();
    return m;
}

// The last clamped pointer position, which button messages reuse because they arrive without
// coordinates.
int16_t gLastX = 0, gLastY = 0;

// Ticks of due timers become messages only when nothing else waits; a peeked tick stays queued for the get.
bool RaiseDueTimer(MSG* out, bool remove) {
    uint32_t now = PlatTime();
    // One call raises one tick, from the first due timer in the list. With due 100, period 16 and
    // now 150, due steps to 116, 132, 148 and 164: one message for four elapsed ticks.
    for (auto& t : gTimers) {
        if (int32_t(now - t.due) < 0) continue;
        *out = Make(t.thread ? kThreadTimerMessage : WM_TIMER, t.id, 0);
        // Missed ticks are not queued.
        while (int32_t(now - t.due) >= 0) t.due += t.period;
        // due has already moved on, so without this a tick that was only peeked would be lost.
        if (!remove) {
            std::lock_guard<std::mutex> lock(gQueueLock);
            gQueue.push_front(*out);
        }
        return true;
    }
    return false;
}

// The frame tick is measured from the last idle wait, so work done since then counts towards it:
// last idle 1000 and now 1010 give 1016, not 1026. An overdue timer can make the result lie in the
// past.
uint32_t NextDue() {
    uint32_t now = PlatTime();
    uint32_t best = now + kTickMs;
    if (gLastIdle && int32_t(gLastIdle + kTickMs - now) > 0) best = gLastIdle + kTickMs;
    for (auto& t : gTimers)
        if (int32_t(t.due - best) < 0) best = t.due;
    return best;
}

bool TakeQueued(MSG* msg, bool remove) {
    std::lock_guard<std::mutex> lock(gQueueLock);
    if (gQueue.empty()) return false;
    *msg = gQueue.front();
    // Key state changes only on removal, so PlatKeyDown agrees with the message being handled and
    // not with keys still queued.
    if (remove) {
        gQueue.pop_front();
        uint32_t m = msg->message;
        if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN)
            gKeys[msg->wParam & 0xFF] = true;
        else if (m == WM_KEYUP || m == WM_SYSKEYUP)
            gKeys[msg->wParam & 0xFF] = false;
    }
    return true;
}

bool TakeAny(MSG* msg, bool remove) {
    if (TakeQueued(msg, remove)) return true;
    if (RaiseDueTimer(msg, remove)) return true;
    if (gQuitPosted) {
        *msg = Make(WM_QUIT, uint32_t(gQuitCode), 0);
        // A quit that was only peeked stays pending; taking it clears the flag, so one post gives
        // one WM_QUIT.
        if (remove) gQuitPosted = false;
        return true;
    }
    return false;
}
}  // namespace

bool OnUiThread() { return std::this_thread::get_id() == gUiThread; }
void MarkUiThread() { gUiThread = std::this_thread::get_id(); }

// Clamps to 640 by 480 before storing, so 700 becomes 639 for this move and for later button
// messages.
void InputMouseMove(int x, int y) {
    x = x < 0 ? 0 : (x > 639 ? 639 : x);
    y = y < 0 ? 0 : (y > 479 ? 479 : y);
    gLastX = int16_t(x);
    gLastY = int16_t(y);
    Push(Make(WM_MOUSEMOVE, 0, MakeLParam(x, y)));
}

void InputMouseButton(bool right, bool down) {
    uint32_t msg = right ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP) : (down ? WM_LBUTTONDOWN : WM_LBUTTONUP);
    Push(Make(msg, 0, MakeLParam(gLastX, gLastY)));
}

// gAsyncKeys is updated before alt is read. On the release of Alt itself alt is therefore already
// false, which is why the key-up case also tests VK_MENU.
void InputKey(uint32_t vk, bool down, bool repeat) {
    vk &= 0xFF;
    gAsyncKeys[vk] = down;
    bool alt = gAsyncKeys[VK_MENU];
    uint32_t msg;
    if (down)
        msg = (alt || vk == VK_F10) && vk != VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN;
    else
        msg = (alt || vk == VK_F10 || vk == VK_MENU) ? WM_SYSKEYUP : WM_KEYUP;
    if (vk == VK_MENU && down) msg = WM_SYSKEYDOWN;
    Push(Make(msg, vk, repeat ? 0x40000000 : 0));
}

void InputChar(uint8_t ch) {
    if (ch) Push(Make(WM_CHAR, ch, 0));
}

void InputActivate(bool active) { Push(Make(WM_ACTIVATEAPP, active ? 1 : 0, 0)); }

// Without a hook the request is dropped, whereas PlatRequestStop remembers it.
void InputClose() {
    if (gCloseHook) {
        Push(Make(WM_CLOSE, 0, 0));
    }
}

void InputRaiseRequest() {
    if (VideoBackend* v = CurrentVideo()) v->RaiseWindow();
}

// On failure the old procedure stays in place. On success gProc is set before WM_CREATE is
// delivered, so the handler can already use functions that call it.
bool PlatCreateWindow(const char* title, WindowProc proc) {
    VideoBackend* v = CurrentVideo();
    if (!v || !v->OpenWindow(title)) return false;
    gProc = proc;
    gWindow = true;
    if (proc) proc(WM_CREATE, 0, 0);
    return true;
}

void PlatShowWindow() {
    // Showing activates the application at once, whatever the window manager does.
    if (gProc) gProc(WM_ACTIVATEAPP, 1, 0);
}

// The flag is cleared first, so a second call, even one from the WM_DESTROY handler, returns at
// once. The backend window closes only after that handler.
void PlatDestroyWindow() {
    if (!gWindow) return;
    gWindow = false;
    if (gProc) gProc(WM_DESTROY, 0, 0);
    if (VideoBackend* v = CurrentVideo()) v->CloseWindow();
}

bool PlatWindowExists() { return gWindow; }
bool PlatWindowHasFocus() { return CurrentVideo() ? CurrentVideo()->HasFocus() : false; }
void PlatSetCloseHook(CloseHook hook) {
    std::lock_guard<std::mutex> lock(gStopLock);
    gCloseHook = hook;
    if (hook && gStopPending) {
        gStopPending = false;
        Push(Make(WM_CLOSE, 0, 0));
    }
}

void PlatRequestStop() {
    // Until the game can end in order a stop waits for its close hook.
    std::lock_guard<std::mutex> lock(gStopLock);
    if (gCloseHook)
        Push(Make(WM_CLOSE, 0, 0));
    else
        gStopPending = true;
}

// Tries once without waiting, then sleeps and tries once more. False is therefore normal after a
// quiet frame tick.
bool PlatPeekMessage(MSG* msg, bool remove) {
    VideoBackend* v = CurrentVideo();
    DdPresentIfChanged();
    if (v) v->Pump(0);
    // The stream's refills run at every pump point, even while messages wait.
    PlatAudioPump();
    if (TakeAny(msg, remove)) return true;
    // Nothing waits: sleep until the next input, timer or frame tick instead of spinning.
    uint32_t due = NextDue();
    uint32_t now = PlatTime();
    // A due time in the past must give 0; the plain unsigned difference would wrap to a huge wait.
    uint32_t wait = int32_t(due - now) > 0 ? due - now : 0;
    if (v)
        v->Pump(wait);
    else
        PlatClockWaitUntil(due);
    gLastIdle = PlatTime();
    PlatAudioPump();
    return TakeAny(msg, remove);
}

// No extra sleep is needed here: a peek that finds nothing has already waited until the next due
// time.
bool PlatGetMessage(MSG* msg) {
    for (;;) {
        if (PlatPeekMessage(msg, true)) return msg->message != WM_QUIT;
    }
}

void PlatPostMessage(uint32_t message, uint32_t wParam, int32_t lParam) { Push(Make(message, wParam, lParam)); }

void PlatRunOnUiThread(void (*fn)()) {
    if (!fn) return;
    {
        // The function is stored before its message is pushed, so dispatch finds it. This lock
        // must end before Push, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(gQueueLock);
        gUiCalls.push_back(fn);
    }
    Push(Make(kUiCallMessage, 0, 0));
}

// A second call before the quit is taken replaces the code and adds no second WM_QUIT.
void PlatPostQuitMessage(int code) {
    gQuitPosted = true;
    gQuitCode = code;
}

void PlatTranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return;
    // Printable characters come from the backend's text input; these three come from their keys.
    if (msg->wParam == VK_BACK || msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) {
        std::lock_guard<std::mutex> lock(gQueueLock);
        // Goes to the front so the character follows its own key-down, ahead of keys already
        // queued.
        gQueue.push_front(Make(WM_CHAR, msg->wParam, 0));
    }
}

int32_t PlatDispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == kThreadTimerMessage) {
        // Looks the timer up by id, so a tick whose timer is gone does nothing.
        for (auto& t : gTimers)
            if (t.thread && t.id == msg->wParam && t.proc) {
                // The callback may set or kill timers, which can move or erase the list's
                // elements. Copy first, and leave the loop without touching t again.
                ThreadTimerProc p = t.proc;
                uint32_t id = t.id;
                p(id);
                break;
            }
        return 0;
    }
    if (msg->message == kUiCallMessage) {
        void (*fn)() = nullptr;
        {
            std::lock_guard<std::mutex> lock(gQueueLock);
            if (!gUiCalls.empty()) {
                fn = gUiCalls.front();
                gUiCalls.pop_front();
            }
        }
        // Called after the lock is released, so fn may itself post messages or ask for another
        // call.
        if (fn) fn();
        return 0;
    }
    if (msg->message == WM_CLOSE) {
        if (gCloseHook) gCloseHook();
        return 0;
    }
    if (!gProc) return 0;
    return gProc(msg->message, msg->wParam, msg->lParam);
}

int32_t PlatDefWindowProc(uint32_t message, uint32_t, int32_t) {
    if (message == WM_CLOSE && gCloseHook) gCloseHook();
    return 0;
}

bool PlatKeyDown(uint32_t vk) { return gKeys[vk & 0xFF]; }

// The table is built on the first call and lives until the program ends; callers do not own it.
const AcceleratorTable* PlatLoadAccelerators(int id) {
    static const AcceleratorTable table138{{
        {0, 'N', 40008},
        {0, 'X', 40009},
        {0, 'R', 40010},
        {0, 'D', 40011},
        {0, 'F', 40012},
        {0, 'I', 40013},
        {0, 'V', 40014},
        {0, 'A', 40015},
        {0, 'S', 40016},
        {ACCEL_SHIFT, 'R', 40017},
        {ACCEL_SHIFT, 'E', 40018},
        {0, 'C', 40019},
        {0, 'T', 40020},
        {0, 'O', 40021},
        {0, 'P', 40022},
        {0, '1', 40023},
        {0, '2', 40024},
        {0, '3', 40025},
        {0, '4', 40026},
        {0, '5', 40027},
        {0, '6', 40028},
        {0, '7', 40029},
        {ACCEL_ALT, 'M', 40030},
        {ACCEL_ALT, 'E', 40031},
        {ACCEL_ALT, 'S', 40032},
        {ACCEL_ALT, 'R', 40033},
        {0, '8', 40034},
        {0, VK_SPACE, 40035},
        {ACCEL_CONTROL, 'S', 40036},
        {ACCEL_CONTROL, 'L', 40037},
        {ACCEL_CONTROL, 'Q', 40038},
        {ACCEL_CONTROL, 'A', 40039},
        {0, VK_UP, 40042},
        {0, VK_DOWN, 40043},
        {0, VK_LEFT, 40044},
        {0, VK_RIGHT, 40045},
        {0, VK_ESCAPE, 40046},
        {ACCEL_SHIFT, 'F', 40047},
        {0, VK_ADD, 40048},
        {0, VK_SUBTRACT, 40049},
        {ACCEL_ALT, 'A', 40050},
        {0, 'G', 40051},
        {0, 'W', 40052},
        {0, 'L', 40053},
    }};
    return id == 138 ? &table138 : nullptr;
}

// Reads the modifiers from gKeys, so the message must have been removed from the queue first. The
// match is exact: S gives 40016, Ctrl+S 40036, Alt+S 40032, and Ctrl+Shift+S nothing.
bool PlatTranslateAccelerator(const AcceleratorTable* table, const MSG* msg) {
    if (!table || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return false;
    uint8_t mods = (gKeys[VK_SHIFT] ? ACCEL_SHIFT : 0) | (gKeys[VK_CONTROL] ? ACCEL_CONTROL : 0) |
                   (gKeys[VK_MENU] ? ACCEL_ALT : 0);
    for (const Accelerator& a : table->entries) {
        if (a.key == msg->wParam && a.modifiers == mods) {
            // The 1 in the high word marks an accelerator as the source, as WM_COMMAND does on
            // Windows.
            if (gProc) gProc(WM_COMMAND, uint32_t(a.command) | (1u << 16), 0);
            return true;
        }
    }
    return false;
}

bool PlatSetTimer(uint32_t id, uint32_t periodMs) {
    // A period of 0 would keep the catch-up loop in RaiseDueTimer from ever ending.
    if (periodMs == 0) periodMs = 1;
    // Setting an id again restarts that timer; it does not add a second one.
    for (auto& t : gTimers)
        if (!t.thread && t.id == id) {
            t.period = periodMs;
            t.due = PlatTime() + periodMs;
            return true;
        }
    gTimers.push_back(Timer{id, periodMs, PlatTime() + periodMs, false, nullptr});
    return true;
}

void PlatKillTimer(uint32_t id) {
    for (size_t i = 0; i < gTimers.size(); i++)
        if (!gTimers[i].thread && gTimers[i].id == id) {
            gTimers.erase(gTimers.begin() + long(i));
            break;
        }
    // A stale tick of a killed timer must not end the next wait.
    std::lock_guard<std::mutex> lock(gQueueLock);
    for (size_t i = 0; i < gQueue.size();)
        if (gQueue[i].message == WM_TIMER && gQueue[i].wParam == id)
            gQueue.erase(gQueue.begin() + long(i));
        else
            i++;
}

// Returns 0 when there is no callback; ids count up from 100.
uint32_t PlatSetThreadTimer(uint32_t periodMs, ThreadTimerProc proc) {
    if (!proc) return 0;
    uint32_t id = gNextThreadTimer++;
    gTimers.push_back(Timer{id, periodMs ? periodMs : 1, PlatTime() + (periodMs ? periodMs : 1), true, proc});
    return id;
}

void PlatKillThreadTimer(uint32_t id) {
    for (size_t i = 0; i < gTimers.size(); i++)
        if (gTimers[i].thread && gTimers[i].id == id) {
            gTimers.erase(gTimers.begin() + long(i));
            break;
        }
    std::lock_guard<std::mutex> lock(gQueueLock);
    for (size_t i = 0; i < gQueue.size();)
        if (gQueue[i].message == kThreadTimerMessage && gQueue[i].wParam == id)
            gQueue.erase(gQueue.begin() + long(i));
        else
            i++;
}

void PlatShowSystemCursor(bool show) {
    gCursorShown = show;
    if (VideoBackend* v = CurrentVideo()) v->SetSystemCursor(show);
}

bool PlatSystemCursorShown() { return gCursorShown; }

int PlatMessageBox(const char* text, const char* caption, int type) {
    if (VideoBackend* v = CurrentVideo()) return v->MessageBox(text ? text : "", caption ? caption : "", type);
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    // With no backend to ask, the answer is fixed. Retry boxes get cancel, so a caller that
    // repeats on retry does not loop.
    return type == MB_YESNO ? IDYES : (type == MB_RETRYCANCEL ? IDCANCEL : IDOK);
}
