// Modal loops, waits, the game's message box, text entry, the text box, popup menus, scroll thumbs and boxes.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "shell/Raster.h"
#include "shell/Shape.h"

// Pumps and waits (state 26).
int PumpMessagesAndDraw();
int PumpMessages();
void ClearMouseButtons();
int WaitMilliseconds(int32_t ms, bool present);
int WaitSeconds(int32_t seconds, bool present);
int32_t WaitWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
void EnterWaitState();
// The idle draw step every modal loop runs between messages.
void IdleDrawStep();
// Offered, with its own run flag: dispatches and draws until EndModalLoop.
void RunModalLoop();
void EndModalLoop();

// The game's message box (state 27).
constexpr int kMessageBoxTextSize = 112;
extern char gMessageBoxText[kMessageBoxTextSize];
extern uint8_t gMessageBoxYesNo;
extern Hotspot gMessageBoxButtons[4];
bool ShowMessageBox(const char* text, bool yesNo);
void EnterMessageBoxState();
void DrawMessageBox();
void MessageBoxYes();
void MessageBoxNo();
void MessageBoxClick();
void DrawMessageBoxButtonFrame(int index);

// Text entry (state 28). The buffer holds the longest limit any caller passes (499) and its terminator.
constexpr int kTextEntrySize = 512;
extern char gTextEntryBuffer[kTextEntrySize];
extern int16_t gTextEntryLength;
extern uint8_t gTextEntryInsert;
extern uint8_t gTextEntryCancelled;
extern uint8_t gTextEntryClicked;
extern uint32_t gTextEntryClickMsg;
extern int16_t gTextEntryClickX, gTextEntryClickY;
using TextEntryCallback = void (*)(char* buffer);
int32_t InputNumber(int32_t value, int32_t minimum, int32_t maximum, TextEntryCallback perMessage);
bool InputText(int maxLength, bool namesOnly, const char* initialText, TextEntryCallback perMessage);
int32_t TextInputWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
void ClampNumberInput();
bool ReplayTextInputClick();

// The text dialog (resource 122): a heap copy of the typed text (free with std::free), or null.
char* AskTextDialog();
// The shell's painter for the platform's dialogs: the game font and palette, in the frame.
void InstallDialogPainter();

// The text box (state 32).
struct TextBoxRect {
    int32_t left, top, right, bottom;  // inclusive
};
extern TextBoxRect gTextBoxRect;
constexpr int kTextBoxTextSize = 1500;
extern char gTextBoxText[kTextBoxTextSize];
extern Hotspot gTextBoxButtons[2];
void ShowTextBox(const char* text, int x0, int y0, int x1, int y1);
void ShowCentredTextBox(const char* text);
void DrawTextBox();
void CloseTextBox();
void MeasureTextBoxFrame();

// The popup menu (state 12).
constexpr int kMaxPopupItems = 15;
struct PopupItem {
    int16_t width;
    char* text;
};
extern PopupItem gPopupItems[kMaxPopupItems];
extern int16_t gPopupItemCount;
extern Hotspot gPopupButtons[kMaxPopupItems + 1];
void ClearPopupMenu();
void AddPopupItem(const char* text, void (*action)());
int RunPopupMenu(int x, int y);
void ChoosePopupItem();
bool DrawPopupMenu(int x, int y, bool present);
void MeasurePopupMenu(int* width, int* height);
void SetPopupItemRect(int index, const RasterPane* pane, int x0, int y0, int x1, int y1);
void EnterPopupMenuState();
void PopupMenuLoop();
void EndPopupMenu();
int32_t PopupMenuWndProc(uint32_t message, uint32_t wParam, int32_t lParam);

// Scroll thumbs: a 24-pixel record moving in a vertical track.
void GetScrollThumbMetrics(int* pixelsPer100, int* positions, int total, int visible, int trackTop, int trackBottom,
                           int step);
int ScrollPositionFromThumb(int* pixelsPer100, int* positions, int thumb, int total, int visible, int trackTop,
                            int trackBottom, int step);
int ClickScrollTrack(int* pixelsPer100, int* positions, int total, int visible, int trackTop, int trackBottom,
                     int spare, int thumb, int step);
void SetScrollThumb(int* pixelsPer100, int* positions, int total, int visible, int trackTop, int trackBottom, int thumb,
                    int firstRow, int totalAgain);
void DragScrollThumb(int* firstRow, int* pixelsPer100, int* positions, int total, int visible, int trackTop,
                     int trackBottom, int thumb, int step);

// Boxes and backgrounds.
void InitScreenPane(RasterPane* pane, int x0, int y0, int x1, int y1);
void DrawBoxOutline(const RasterPane* pane, int x0, int y0, int x1, int y1, int fill);
void RestoreBackgroundRect(int x0, int y0, int x1, int y1, int frame, const ShapeSheet* sheet);

// How deep the overlays are nested: each one saves the state pair it found and puts exactly that back.
int OverlayDepth();
