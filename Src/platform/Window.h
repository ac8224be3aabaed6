// The game window, its message queue, timers, accelerators, the system pointer and system message boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Message numbers the game handles; the values are the classic ones so that tables read naturally.
enum : uint32_t {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ACTIVATEAPP = 0x001C,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_COMMAND = 0x0111,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_CLUBSOCKET = 1525,
};

// Virtual keys (letters and digits are their upper-case character codes).
enum : uint32_t {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_F1 = 0x70,
    VK_F10 = 0x79,
    VK_F11 = 0x7A,
    VK_F12 = 0x7B,
};

struct MSG {
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
    uint32_t time = 0;
};

inline int32_t MakeLParam(int lo, int hi) { return int32_t(uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16)); }
inline int16_t LoWordSigned(int32_t v) { return int16_t(uint32_t(v) & 0xFFFF); }
inline int16_t HiWordSigned(int32_t v) { return int16_t(uint32_t(v) >> 16); }

using WindowProc = int32_t (*)(uint32_t message, uint32_t wParam, int32_t lParam);
using CloseHook = void (*)();
using ThreadTimerProc = void (*)(uint32_t id);

// The window. Showing it delivers WM_ACTIVATEAPP (1) before it returns; destroying it delivers WM_DESTROY.
bool PlatCreateWindow(const char* title, WindowProc proc);
void PlatShowWindow();
void PlatDestroyWindow();
bool PlatWindowExists();
bool PlatWindowHasFocus();
// A close request (title bar, window manager) calls this hook.
void PlatSetCloseHook(CloseHook hook);

// The queue. Peek never blocks longer than the pacing rule allows (next input, timer or 60 Hz tick).
bool PlatPeekMessage(MSG* msg, bool remove);
// Blocks until a message arrives; false for WM_QUIT (its code in msg->wParam).
bool PlatGetMessage(MSG* msg);
void PlatPostMessage(uint32_t message, uint32_t wParam, int32_t lParam);
void PlatPostQuitMessage(int code);
// Runs fn on the UI thread when a loop there next dispatches; any thread may ask.
void PlatRunOnUiThread(void (*fn)());
// Makes a WM_CHAR from a WM_KEYDOWN that carries a character.
void PlatTranslateMessage(const MSG* msg);
int32_t PlatDispatchMessage(const MSG* msg);
int32_t PlatDefWindowProc(uint32_t message, uint32_t wParam, int32_t lParam);
// True while the key is held (Shift, Ctrl, Alt and any other virtual key).
bool PlatKeyDown(uint32_t vk);

// Accelerators: a key-down (or system key-down) matching an entry with exactly its modifiers becomes WM_COMMAND.
enum : uint8_t { ACCEL_SHIFT = 4, ACCEL_CONTROL = 8, ACCEL_ALT = 16 };
struct Accelerator {
    uint8_t modifiers;
    uint32_t key;
    uint16_t command;
};
struct AcceleratorTable {
    std::vector<Accelerator> entries;
};
// Table 138 of the game's resources; nullptr for any other id.
const AcceleratorTable* PlatLoadAccelerators(int id);
bool PlatTranslateAccelerator(const AcceleratorTable* table, const MSG* msg);

// Window timers deliver WM_TIMER; thread timers run their callback on the UI thread while it dispatches.
bool PlatSetTimer(uint32_t id, uint32_t periodMs);
void PlatKillTimer(uint32_t id);
uint32_t PlatSetThreadTimer(uint32_t periodMs, ThreadTimerProc proc);
void PlatKillThreadTimer(uint32_t id);

// The system pointer: a plain flag, the game counts its own shows and hides.
void PlatShowSystemCursor(bool show);
bool PlatSystemCursorShown();

// Modal system message boxes: the text is shown verbatim.
enum { MB_OK = 0, MB_YESNO = 4, MB_RETRYCANCEL = 5 };
enum { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };
int PlatMessageBox(const char* text, const char* caption, int type);

// Single instance per user and program folder. Only: go on (message, when set, says why without a lock);
// Forwarded: the running copy was asked to come forward; Unanswered: a copy holds the lock but did not answer in
// time (message says which and where).
enum class PlatInstance { Only, Forwarded, Unanswered };
PlatInstance PlatClaimSingleInstance(const std::string& programFolder, std::string& message);
void PlatReleaseSingleInstance();
// A stop asked from outside (SIGTERM, SIGINT): ends the game in order as a close request does, once it can.
void PlatRequestStop();
