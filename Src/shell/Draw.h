// Surfaces, the back-buffer lock, page flipping, dirty rectangles and the composition of a frame.
#pragma once

#include <cstdint>

extern uint8_t gDirtyAll;
extern int16_t gPageScroll[4];  // x of page 0 and 1, then y of page 0 and 1
extern int16_t gFlipPage;
extern int32_t gFlipCount;
extern uint8_t gMainBufferLocked;

bool LockMainBuffer();
void UnlockMainBuffer();
void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
void ClearDirtyRects();
void FlipSurface();
bool PresentDirty(bool afterFlip);
void FlipToGdi();
void RedrawScreen();
void UpdateScreen();
