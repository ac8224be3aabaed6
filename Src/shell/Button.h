// Button and panel drawing, highlight and button animations.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "shell/Raster.h"
#include "shell/Shape.h"

extern int16_t gButtonFrameNormal, gButtonFramePressed, gButtonFrameDisabled;
extern int16_t gFlashButton, gFlashStep;
extern uint32_t gFlashTime;
extern int16_t gAnimButton, gAnimStep, gAnimSteps, gAnimDelta;
extern uint32_t gAnimTime;

// Null outside 0..314; otherwise the number becomes the frame in the sheet and the state offsets are set.
const ShapeSheet* GetButtonShapeSheet(int* number);
void DrawButtonRecord(Hotspot* table, int index);
void DrawButton(int index);
void DrawCurrentButtons();
void DrawButtonTable(Hotspot* table);
void DrawButtonShapeAt(const RasterPane* pane, int index, int x, int y);
void CallButtonPostDraw(Hotspot* record, int index);
void StartButtonFlash(int index);
void StartButtonAnimation(int index, int steps, bool forward);
void RunButtonAnimations();
// Returns the button highlighted before.
int SetHighlightedButton(int index);
void ShowButtonTooltip();
struct UnitRecord;
// The unit picture inside a list button: level badge, leader, moved and transport marks, own equipment's icon.

// From the chat of the map screen.
extern uint8_t gGotChatMessage;
