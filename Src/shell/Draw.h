// Surfaces, the back-buffer lock, page flipping, dirty rectangles and the composition of a frame.
#pragma once

#include <cstdint>

#include "platform/Display.h"

// One screen area to copy between the pages; right and bottom exclusive.
struct DirtyRect {
    int32_t left, top, right, bottom;
};
constexpr int kMaxDirtyRects = 20;

extern DirtyRect gDirtyRects[kMaxDirtyRects];
extern int16_t gDirtyRectCount;
extern uint8_t gDirtyAll;
extern int16_t gPageScroll[4];  // x of page 0 and 1, then y of page 0 and 1
extern int16_t gFlipPage;
extern int32_t gFlipCount;
extern uint8_t gMainBufferLocked;

bool LockMainBuffer();
void UnlockMainBuffer();
// Inclusive screen coordinates.
void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
// The same clamps and overflow rule as AddDirtyRect, without merging.
void AppendDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
void ClearDirtyRects();
void FlipSurface();
bool PresentDirty(bool afterFlip);
void FlipToGdi();
void RedrawScreen();
void UpdateScreen();
// A full redraw when `page` (0 or 1) is not the current back page.
void RedrawIfOtherPage(int page);
// Refreshes the back-buffer window's pixel pointer by a lock and an unlock.
void ReadMainBufferAddress();

// Blits into the back buffer, clipped to the screen; the clipped source is written back into srcRect.
bool BltToBackBuffer(int32_t x, int32_t y, DdSurface* src, DdRect* srcRect, uint32_t flags);
bool BltRectToBackBuffer(DdSurface* src, const DdRect* srcRect, const DdRect* dstRect, uint32_t flags);
// srcRect scaled by zoom / 4 onto the visible page at (x, y), clipped to the page.
bool BltScaledToSurface(int32_t x, int32_t y, DdSurface* src, const DdRect* srcRect, int32_t zoom, uint32_t flags);
