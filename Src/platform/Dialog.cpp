// Dialog boxes in the game frame: the modal loop, keyboard and mouse handling of edits and buttons.
#include "platform/Dialog.h"

#include "platform/Window.h"
#include "platform/Banned.h"

namespace {
// Runs modal dialogs by keeping their whole state in a `PlatDialog` on the stack of
// `PlatDialogRun`. Its loop paints, takes one message from the window's queue and offers it to
// `HandleInput`, which edits the texts, moves the focus or sends a command to the dialog's
// procedure. The procedure answers by calling `PlatEndDialog`, which only sets a flag that the
// loop tests next. `gCurrent` and `gCurrentProc` name the innermost dialog and are saved and
// restored around each run, so a procedure may open another dialog.
DlgPaintHook gPaint = nullptr;
DlgOpenHook gOpenHook = nullptr;
PlatDialog* gCurrent = nullptr;
DlgProc gCurrentProc = nullptr;

// The first control with the id wins, so with duplicate ids the later ones can't be reached by id.
int IndexOf(const PlatDialog* dlg, int id) {
    for (size_t i = 0; i < dlg->tpl.controls.size(); i++)
        if (dlg->tpl.controls[i].id == id) return int(i);
    return -1;
}

int Limit(const DlgControl& c) { return c.limit > 0 ? c.limit : 255; }

void Paint(const PlatDialog* dlg) {
    if (gPaint) gPaint(dlg);
}

void Command(PlatDialog* dlg, DlgProc proc, int id) {
    if (proc) proc(dlg, DLG_COMMAND, uint32_t(id), DLGN_CLICKED);
}

// Without a default button Enter still sends `DLG_IDOK`, even if no control has that id.
int DefaultButton(const PlatDialog* dlg) {
    for (const DlgControl& c : dlg->tpl.controls)
        if (c.kind == DLG_BUTTON && c.isDefault) return c.id;
    return DLG_IDOK;
}

int HitTest(const PlatDialog* dlg, int x, int y) {
    const DlgTemplate& t = dlg->tpl;
    for (size_t i = 0; i < t.controls.size(); i++) {
        const DlgControl& c = t.controls[i];
        // Control positions are relative to the dialog: a dialog at x 100 with a control at x 10
        // and width 50 is hit from 110 to 159. Where controls overlap, the earlier one in the
        // template gets the hit.
        int left = t.x + c.x, top = t.y + c.y;
        if (x >= left && x < left + c.w && y >= top && y < top + c.h) return int(i);
    }
    return -1;
}

void NextFocus(PlatDialog* dlg) {
    size_t n = dlg->tpl.controls.size();
    for (size_t step = 1; step <= n; step++) {
        // A focus of -1 becomes the largest `size_t`, and adding step 1 wraps it to 0, the first
        // control. From index 2 of 3 the first try is (2 + 1) % 3 = 0. The last step comes back to
        // the starting control, so a lone edit or button keeps the focus, and a dialog of static
        // texts leaves it unchanged.
        size_t i = (size_t(dlg->focus < 0 ? -1 : dlg->focus) + step) % n;
        if (dlg->tpl.controls[i].kind != DLG_STATIC) {
            dlg->focus = int(i);
            dlg->caret = int(dlg->texts[i].size());
            return;
        }
    }
}

// Must be true before `EditKey` or `EditChar` is called, as both index the texts by `focus`
// without a check.
bool FocusedEdit(PlatDialog* dlg) { return dlg->focus >= 0 && dlg->tpl.controls[size_t(dlg->focus)].kind == DLG_EDIT; }

void EditKey(PlatDialog* dlg, DlgProc proc, uint32_t vk) {
    std::string& s = dlg->texts[size_t(dlg->focus)];
    int& caret = dlg->caret;
    // `erase` throws on a position past the end, so the caret is brought back inside the text
    // first.
    if (caret > int(s.size())) caret = int(s.size());
    bool changed = false;
    switch (vk) {
        case VK_LEFT:
            if (caret > 0) caret--;
            break;
        case VK_RIGHT:
            if (caret < int(s.size())) caret++;
            break;
        case VK_HOME: caret = 0; break;
        case VK_END: caret = int(s.size()); break;
        case VK_BACK:
            if (caret > 0) {
                s.erase(size_t(caret - 1), 1);
                caret--;
                changed = true;
            }
            break;
        case VK_DELETE:
            if (caret < int(s.size())) {
                s.erase(size_t(caret), 1);
                changed = true;
            }
            break;
        default: break;
    }
    // Sent after the text has changed, so the procedure reads the new content. Moving the caret,
    // or Backspace at the start of the text, sends nothing.
    if (changed && proc) proc(dlg, DLG_COMMAND, uint32_t(dlg->tpl.controls[size_t(dlg->focus)].id), DLGN_CHANGE);
}

void EditChar(PlatDialog* dlg, DlgProc proc, uint8_t ch) {
    // Control codes never enter the text; Backspace, Enter, Tab and Escape act through their
    // key-down messages instead.
    if (ch < 0x20 || ch == 0x7F) return;
    const DlgControl& c = dlg->tpl.controls[size_t(dlg->focus)];
    std::string& s = dlg->texts[size_t(dlg->focus)];
    // A full edit drops the character without a notification.
    if (int(s.size()) >= Limit(c)) return;
    if (dlg->caret > int(s.size())) dlg->caret = int(s.size());
    s.insert(size_t(dlg->caret), 1, char(ch));
    dlg->caret++;
    if (proc) proc(dlg, DLG_COMMAND, uint32_t(c.id), DLGN_CHANGE);
}

// Input for the dialog; true when the message was the dialog's (the owner never sees it).
bool HandleInput(PlatDialog* dlg, DlgProc proc, const MSG& m) {
    // A press or release says where it happened: the pointer may have been there before the dialog opened.
    if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP) {
        dlg->mouseX = LoWordSigned(m.lParam);
        dlg->mouseY = HiWordSigned(m.lParam);
    }
    switch (m.message) {
        case WM_MOUSEMOVE:
            dlg->mouseX = LoWordSigned(m.lParam);
            dlg->mouseY = HiWordSigned(m.lParam);
            return true;
        case WM_LBUTTONDOWN: {
            int i = HitTest(dlg, dlg->mouseX, dlg->mouseY);
            if (i >= 0) {
                const DlgControl& c = dlg->tpl.controls[size_t(i)];
                // `pressed` holds a control id while `focus` holds an index; the release compares
                // ids.
                if (c.kind == DLG_BUTTON) dlg->pressed = c.id;
                if (c.kind != DLG_STATIC) {
                    dlg->focus = i;
                    dlg->caret = int(dlg->texts[size_t(i)].size());
                }
            }
            return true;
        }
        case WM_LBUTTONUP: {
            int i = HitTest(dlg, dlg->mouseX, dlg->mouseY);
            int held = dlg->pressed;
            // Cleared before the command goes out, so the procedure already sees the button as
            // released. The command needs the release to land on the control that was pressed:
            // pressing id 1 and letting go over id 2 sends nothing.
            dlg->pressed = -1;
            if (i >= 0 && held != -1 && dlg->tpl.controls[size_t(i)].id == held) Command(dlg, proc, held);
            return true;
        }
        case WM_KEYDOWN:
            // These keys are tested before the edit gets its turn, so they work the same whichever
            // control has the focus.
            if (m.wParam == VK_RETURN)
                Command(dlg, proc, DefaultButton(dlg));
            else if (m.wParam == VK_ESCAPE)
                Command(dlg, proc, DLG_IDCANCEL);
            else if (m.wParam == VK_TAB)
                NextFocus(dlg);
            else if (FocusedEdit(dlg))
                EditKey(dlg, proc, m.wParam);
            return true;
        case WM_CHAR:
            if (FocusedEdit(dlg)) EditChar(dlg, proc, uint8_t(m.wParam & 0xFF));
            return true;
        // Swallowed without effect, so that the window behind the dialog does not react to them.
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_COMMAND: return true;
        default: return false;
    }
}
}  // namespace

int PlatDialogRun(const DlgTemplate& tpl, DlgProc proc) {
    PlatDialog dlg;
    dlg.tpl = tpl;
    for (const DlgControl& c : tpl.controls) {
        std::string t = c.text;
        // The template's own text is cut to the limit too, so an edit starts out within the length
        // that `EditChar` enforces.
        if (c.kind == DLG_EDIT && int(t.size()) > Limit(c)) t.resize(size_t(Limit(c)));
        dlg.texts.push_back(t);
    }
    NextFocus(&dlg);
    PlatDialog* outer = gCurrent;
    DlgProc outerProc = gCurrentProc;
    gCurrent = &dlg;
    gCurrentProc = proc;
    if (proc) proc(&dlg, DLG_INIT, 0, 0);
    // Runs after init, when the procedure has filled in the controls, and is skipped if init has
    // already ended the dialog.
    if (gOpenHook && !dlg.ended) gOpenHook(&dlg);
    bool quit = false;
    int quitCode = 0;
    while (!dlg.ended) {
        // Painted before every wait, so the effect of the previous message is on the page while
        // the loop blocks for the next one.
        Paint(&dlg);
        MSG m;
        if (!PlatGetMessage(&m)) {
            quit = true;
            quitCode = int(m.wParam);
            dlg.result = DLG_IDCANCEL;
            break;
        }
        if (m.message == WM_KEYDOWN) PlatTranslateMessage(&m);
        if (!HandleInput(&dlg, proc, m)) PlatDispatchMessage(&m);
    }
    // Sent on every way out, quit included, while this dialog is still the current one. The result
    // is read only afterwards, so the procedure can still change it here.
    if (proc) proc(&dlg, DLG_DESTROY, 0, 0);
    gCurrent = outer;
    gCurrentProc = outerProc;
    // The outer dialog's loop is waiting inside its procedure and can't repaint by itself yet.
    if (outer) Paint(outer);
    // This loop consumed the quit message. Posting it again lets an outer dialog end the same way,
    // level by level, until the main loop receives it with the same code.
    if (quit) PlatPostQuitMessage(quitCode);
    return dlg.result;
}

// The loop leaves only after the running procedure has returned, so `dlg` stays valid for the rest
// of that call. A later call before then replaces the result.
void PlatEndDialog(PlatDialog* dlg, int result) {
    if (!dlg) return;
    dlg->result = result;
    dlg->ended = true;
}

std::string PlatGetDlgItemText(const PlatDialog* dlg, int id) {
    if (!dlg) return std::string();
    int i = IndexOf(dlg, id);
    return i < 0 ? std::string() : dlg->texts[size_t(i)];
}

// Sends no `DLGN_CHANGE`, so a procedure can correct a text while handling that notification
// without being called again. A text over an edit's limit is cut, and the caret goes to the end if
// the control has the focus.
bool PlatSetDlgItemText(PlatDialog* dlg, int id, const std::string& text) {
    if (!dlg) return false;
    int i = IndexOf(dlg, id);
    if (i < 0) return false;
    const DlgControl& c = dlg->tpl.controls[size_t(i)];
    std::string t = text;
    if (c.kind == DLG_EDIT && int(t.size()) > Limit(c)) t.resize(size_t(Limit(c)));
    dlg->texts[size_t(i)] = t;
    if (i == dlg->focus) dlg->caret = int(t.size());
    return true;
}

void PlatSetDialogPaintHook(DlgPaintHook hook) { gPaint = hook; }
PlatDialog* PlatCurrentDialog() { return gCurrent; }
void PlatSetDialogOpenHook(DlgOpenHook hook) { gOpenHook = hook; }

// Sends the command straight to the procedure, without a hit test or a check that the id belongs
// to a button. A dialog that is not the innermost one is ignored.
void PlatDialogClick(PlatDialog* dlg, int id) {
    if (dlg && dlg == gCurrent) Command(dlg, gCurrentProc, id);
}
