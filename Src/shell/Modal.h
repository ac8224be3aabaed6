// Modal loops, waits, message boxes, text entry, popup menus and the text box overlay.
#pragma once

#include <cstdint>

void EnterWaitState();
void EnterMessageBoxState();
void DrawMessageBox();
void DrawTextBox();
void EnterPopupMenuState();
void EndPopupMenu();
int32_t PopupMenuWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
int32_t WaitWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
int32_t TextInputWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
