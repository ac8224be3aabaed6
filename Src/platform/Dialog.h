// Dialog boxes in the game frame: templates written in code and a modal loop over the window's own queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum DlgKind : uint8_t { DLG_STATIC, DLG_EDIT, DLG_BUTTON };

// Positions are pixels: the dialog's on the screen, a control's inside the dialog.
struct DlgControl {
    int id;
    DlgKind kind;
    int x, y, w, h;
    std::string text;
    bool isDefault;  // Enter sends this button's command
    int limit;       // an edit's most characters (0: 255)
};
struct DlgTemplate {
    int id;
    std::string title;
    int x, y, w, h;
    std::vector<DlgControl> controls;
};

// What the procedure receives: init (controls exist), command (control id, notification), destroy.
enum : uint32_t { DLG_INIT = 1, DLG_COMMAND = 2, DLG_DESTROY = 3 };
enum : uint32_t { DLGN_CLICKED = 0, DLGN_CHANGE = 0x300 };
enum : int { DLG_IDOK = 1, DLG_IDCANCEL = 2 };

// The state of a running dialog; the painter and tests read it.
struct PlatDialog {
    DlgTemplate tpl;
    std::vector<std::string> texts;  // one per control
    int focus = -1;                  // control index
    int caret = 0;                   // in the focused edit
    int pressed = -1;                // id of the button held down
    int result = 0;
    bool ended = false;
    int16_t mouseX = 0, mouseY = 0;
};

using DlgProc = int (*)(PlatDialog* dlg, uint32_t message, uint32_t id, uint32_t code);
// Runs the dialog until the procedure ends it; the window's input goes to the dialog only, while timers and
// posted messages are dispatched as usual. A quit message ends it with cancel and is posted again.
int PlatDialogRun(const DlgTemplate& tpl, DlgProc proc);
void PlatEndDialog(PlatDialog* dlg, int result);
std::string PlatGetDlgItemText(const PlatDialog* dlg, int id);
bool PlatSetDlgItemText(PlatDialog* dlg, int id, const std::string& text);

// The game installs how dialogs are drawn (font, palette, into the visible page).
using DlgPaintHook = void (*)(const PlatDialog* dlg);
void PlatSetDialogPaintHook(DlgPaintHook hook);

// Tests: the innermost running dialog, a hook called as each dialog opens, and a click on a button.
PlatDialog* PlatCurrentDialog();
using DlgOpenHook = void (*)(PlatDialog* dlg);
void PlatSetDialogOpenHook(DlgOpenHook hook);
void PlatDialogClick(PlatDialog* dlg, int id);
