// Placeholders for the cursor, the worker thread, the button engine and the modal overlays until they land.
#include "platform/Window.h"
#include "shell/Cursor.h"
#include "shell/Hotspot.h"
#include "shell/Modal.h"
#include "shell/State.h"
#include "platform/Banned.h"

// Stands in for cursor, thread, button and overlay routines with bodies that mostly do nothing. A
// cursor shape is recorded without being drawn, and the window procedures pass their messages to
// the platform's default handling. Hiding and showing the system cursor does reach the platform.
uint16_t gCursorShape = 0xFFFF;
int16_t gActiveButton = -1;
int16_t gHelpButton = -1;

namespace {
// The platform is called only when this flag changes, so repeated hides or shows have no further
// effect.
bool gSystemCursorHidden = false;
}

void DrawCursor() {}
void EraseCursor() {}
void SetCursorShape(int frame) { gCursorShape = uint16_t(frame); }
void DrawMouseShapeOnSurface(int) {}

void HideSystemCursor() {
    if (gSystemCursorHidden) return;
    gSystemCursorHidden = true;
    PlatShowSystemCursor(false);
}

// Returns true only if this call turned the cursor back on, so a caller can tell whether it was
// hidden before.
bool ShowSystemCursor() {
    if (!gSystemCursorHidden) return false;
    gSystemCursorHidden = false;
    PlatShowSystemCursor(true);
    return true;
}

void StartWorkerThread() {}
void StopWorkerThread() {}
bool scanbuttons(uint32_t, int, int) { return false; }
void ScanButtonHotkeys(uint32_t, uint32_t) {}
void EnterWaitState() {}
void EnterMessageBoxState() {}
void DrawMessageBox() {}
void DrawTextBox() {}
void EnterPopupMenuState() {}
// Not empty like the enter routine: the previous state is restored even though no menu was drawn.
void EndPopupMenu() { RestorePreviousState(); }
int32_t PopupMenuWndProc(uint32_t message, uint32_t wParam, int32_t lParam) { return PlatDefWindowProc(message, wParam, lParam); }
int32_t WaitWndProc(uint32_t message, uint32_t wParam, int32_t lParam) { return PlatDefWindowProc(message, wParam, lParam); }
int32_t TextInputWndProc(uint32_t message, uint32_t wParam, int32_t lParam) { return PlatDefWindowProc(message, wParam, lParam); }
