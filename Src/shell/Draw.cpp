// The back-buffer lock, blits with their retry rules, dirty rectangles, flips and the frame composition.
#include "shell/Draw.h"

#include <algorithm>
#include <cstring>

#include "platform/Clock.h"
#include "shell/Cursor.h"
#include "shell/Init.h"
#include "shell/State.h"
#include "shell/Trace.h"
#include "shell/Hooks.h"
#include "shell/Loop.h"
#include "platform/Banned.h"

// Brings the back buffer to the visible page, either by copying changed areas or by flipping.
// Drawing code reports areas with AddDirtyRect or AppendDirtyRect, and PresentDirty copies them,
// empties the list and takes the cursor out again. FlipSurface swaps the pages and then runs the
// same copy the other way, so that both pages hold the same picture. Blits and flips need the back
// buffer unlocked, so the presenting functions release a caller's lock first. DrawLock guards the
// list and the surfaces.
DirtyRect gDirtyRects[kMaxDirtyRects];
int16_t gDirtyRectCount = 0;
// While set, the list no longer counts and the next present copies the whole screen.
uint8_t gDirtyAll = 0;
int16_t gPageScroll[4] = {-1, -1, -1, -1};
// Changes between 0 and 1 with each successful flip.
int16_t gFlipPage = 0;
int32_t gFlipCount = 0;
uint8_t gMainBufferLocked = 0;

namespace {
const DdRect kFullScreen{0, 0, 640, 480};
}

bool LockMainBuffer() {
    DrawLockGuard guard(DrawLock());
    if (!gDirectDraw || !gBackSurface) return false;
    // Locks do not nest: one UnlockMainBuffer releases the buffer, however often it was asked for.
    if (gMainBufferLocked) return true;
    uint8_t* pixels = nullptr;
    int32_t pitch = 0, height = 0;
    DdResult r;
    do {
        // The surface may still be busy with an earlier blit, so the lock is tried until that is
        // done.
        r = DdLock(gBackSurface, &pixels, &pitch, &height);
    } while (r == DDERR_WASSTILLDRAWING);
    if (r != DD_OK) ExitError("could not lock main surface \n");
    gMainBufferWindow.pixels = pixels;
    gMainBufferWindow.widthMinus1 = pitch - 1;
    gMainBufferWindow.heightMinus1 = height - 1;
    gMainBufferLocked = 1;
    return true;
}

void UnlockMainBuffer() {
    DrawLockGuard guard(DrawLock());
    if (!gMainBufferLocked || !gDirectDraw) return;
    if (DdUnlock(gBackSurface) != DD_OK) {
        DebugLog("UnlockMainBuffer : we failed to unlock \n");
        // The flag stays set, so a later call tries to unlock again.
        return;
    }
    gMainBufferLocked = 0;
}

namespace {
// Clamps an inclusive rectangle to the screen and makes its far edges exclusive; false when nothing is left.
bool ClampDirty(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) {
    // Edges (-5, 10, 700, 20) become left 0, top 10, right 640, bottom 21.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right >= 640) right = 639;
    if (bottom >= 480) bottom = 479;
    // Wholly off the screen, or inverted: nothing to copy.
    if (right < left || bottom < top) return false;
    ++right;
    ++bottom;
    return true;
}

void AppendClamped(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // A full list falls back to copying everything, so no area is lost.
    if (gDirtyRectCount >= kMaxDirtyRects) {
        gDirtyAll = 1;
        return;
    }
    gDirtyRects[gDirtyRectCount++] = DirtyRect{left, top, right, bottom};
}
}  // namespace

void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DrawLockGuard guard(DrawLock());
    if (gDirtyAll || !ClampDirty(left, top, right, bottom)) return;
    for (int i = 0; i < gDirtyRectCount; ++i) {
        DirtyRect& d = gDirtyRects[i];
        // Rectangles that only touch are joined too: 0 to 10 and 10 to 20 become 0 to 20. The
        // grown one is not compared with the rest, so entries may overlap, which merely copies
        // some pixels twice.
        if (d.right >= left && right >= d.left && d.bottom >= top && bottom >= d.top) {
            if (left < d.left) d.left = left;
            if (top < d.top) d.top = top;
            if (right > d.right) d.right = right;
            if (bottom > d.bottom) d.bottom = bottom;
            return;
        }
    }
    AppendClamped(left, top, right, bottom);
}

// Adds the area as its own entry, without the search for one to join.
void AppendDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    DrawLockGuard guard(DrawLock());
    if (gDirtyAll || !ClampDirty(left, top, right, bottom)) return;
    AppendClamped(left, top, right, bottom);
}

void ClearDirtyRects() {
    DrawLockGuard guard(DrawLock());
    std::memset(gDirtyRects, 0, sizeof gDirtyRects);
    gDirtyRectCount = 0;
    gDirtyAll = 0;
}

namespace {
// A blit with the retry rules: still-drawing repeats, a lost surface restores and drops the call.
template <class Call>
bool RetryBlit(Call call, int line) {
    for (;;) {
        const DdResult r = call();
        if (r == DD_OK) return true;
        if (r == DDERR_WASSTILLDRAWING) continue;
        if (r == DDERR_SURFACELOST) {
            // Restoring brings back a surface's memory but not its pixels, so the blit is not
            // repeated and the caller gets false.
            if (RestoreSurfaces() != 0) return false;
            OutputError(DD_OK, line, VK_FILE_NAME);
            return false;
        }
        OutputError(r, line, VK_FILE_NAME);
        return false;
    }
}
}  // namespace

// Clips to the screen and copies without scaling. The caller's srcRect is changed by the clipping,
// so it needs setting again before another use.
bool BltToBackBuffer(int32_t x, int32_t y, DdSurface* src, DdRect* srcRect, uint32_t flags) {
    DrawLockGuard guard(DrawLock());
    if (!srcRect || !gBackSurface) return false;
    int32_t width = srcRect->right - srcRect->left, height = srcRect->bottom - srcRect->top;
    // Nothing to draw counts as success; false is kept for a missing surface or rectangle and for
    // a failed blit.
    if (width < 0 || height < 0) return true;
    if (x >= 640 || y >= 480 || x + width <= 0 || y + height <= 0) return true;
    if (x < 0) {
        // What hangs over the left edge is dropped from the source: at x -10, a source of 0 to 50
        // becomes 10 to 50 and lands at 0 to 40.
        srcRect->left -= x;
        x = 0;
    }
    // Measured after the left cut, so a source wider than the screen is cut on both sides.
    if (x + (srcRect->right - srcRect->left) > 640) srcRect->right = srcRect->left + (640 - x);
    if (y < 0) {
        srcRect->top -= y;
        y = 0;
    }
    if (y + (srcRect->bottom - srcRect->top) > 480) srcRect->bottom = srcRect->top + (480 - y);
    const DdRect dst{x, y, x + (srcRect->right - srcRect->left), y + (srcRect->bottom - srcRect->top)};
    const DdRect s = *srcRect;
    return RetryBlit([&] { return DdBlt(gBackSurface, &dst, src, &s, flags); }, __LINE__);
}

// Passes the rectangles on unclipped; different sizes make the blit scale.
bool BltRectToBackBuffer(DdSurface* src, const DdRect* srcRect, const DdRect* dstRect, uint32_t flags) {
    DrawLockGuard guard(DrawLock());
    if (!gBackSurface) return false;
    return RetryBlit([&] { return DdBlt(gBackSurface, dstRect, src, srcRect, flags); }, __LINE__);
}

// Draws straight to the visible page, past the dirty list. Zoom counts in quarters: 4 keeps the
// size, and 6 makes 100 pixels 150.
bool BltScaledToSurface(int32_t x, int32_t y, DdSurface* src, const DdRect* srcRect, int32_t zoom, uint32_t flags) {
    DrawLockGuard guard(DrawLock());
    if (!srcRect || !gPrimarySurface) return false;
    // Computed in 64 bits, so the products with zoom cannot overflow.
    const int64_t sw = int64_t(srcRect->right) - srcRect->left, sh = int64_t(srcRect->bottom) - srcRect->top;
    const int64_t dw = sw * zoom / 4, dh = sh * zoom / 4;
    if (zoom <= 0 || dw <= 0 || dh <= 0) return true;
    // The visible page is the 640 x 480 of the display mode.
    const int64_t l = std::max<int64_t>(x, 0), t = std::max<int64_t>(y, 0);
    const int64_t r = std::min<int64_t>(int64_t(x) + dw, 640), b = std::min<int64_t>(int64_t(y) + dh, 480);
    if (r <= l || b <= t) return true;
    // The source part that lands on the clipped destination: near edges rounded down, far edges up.
    auto back = [&](int64_t d, int64_t from, bool up) { return (d * 4 + (up ? zoom - 1 : 0)) / zoom + from; };
    // At zoom 8 and x -10, the first 10 target pixels are cut, so the source starts 10 * 4 / 8 = 5
    // pixels in. A far edge at 15 gives 7.5 and rounds up to 8.
    DdRect s{int32_t(back(l - x, srcRect->left, false)), int32_t(back(t - y, srcRect->top, false)),
             int32_t(std::min<int64_t>(back(r - x, srcRect->left, true), srcRect->right)),
             int32_t(std::min<int64_t>(back(b - y, srcRect->top, true), srcRect->bottom))};
    const DdRect d{int32_t(l), int32_t(t), int32_t(r), int32_t(b)};
    return RetryBlit([&] { return DdBlt(gPrimarySurface, &d, src, &s, flags); }, __LINE__);
}

void ReadMainBufferAddress() {
    DrawLockGuard guard(DrawLock());
    // A caller's lock already holds the current pointer, and is the caller's to release.
    if (gMainBufferLocked) return;
    // Locking stores the current pixel pointer and pitch in gMainBufferWindow; the lock itself is
    // not needed.
    if (LockMainBuffer()) UnlockMainBuffer();
}

void FlipSurface() {
    DrawLockGuard guard(DrawLock());
    if (!gDirectDraw || !gPrimarySurface) return;
    if (gMainBufferLocked) UnlockMainBuffer();  // a flip needs the back buffer free
    // Drawn into the back buffer, so the cursor appears together with the new page.
    DrawCursor();
    ++gFlipCount;
    for (;;) {
        const DdResult r = DdFlip(gPrimarySurface);
        if (r == DD_OK) break;
        OutputError(r, __LINE__, VK_FILE_NAME);
        // A flip that is still busy is tried again; after a lost surface it is given up, even when
        // the restore worked.
        if (r == DDERR_WASSTILLDRAWING) continue;
        if (r == DDERR_SURFACELOST) {
            DebugLog("FlipSurface : surface lost during flip \n");
            if (RestoreSurfaces() != 0) {
                DebugLog("FlipSurface : surface could not be restored \n");
                return;
            }
        }
        DebugLog("FlipSurface : error during flip \n");
        return;
    }
    gFlipPage = int16_t(1 - gFlipPage);
    // The new back buffer still holds the older page. This copies the changed areas from the
    // visible page, the cursor's among them, and then restores the pixels under the cursor.
    PresentDirty(true);
}

bool PresentDirty(bool afterFlip) {
    DrawLockGuard guard(DrawLock());
    if (!gDirectDraw || !gPrimarySurface || !gBackSurface) return false;
    if (gMainBufferLocked) UnlockMainBuffer();
    DdSurface* to = afterFlip ? gBackSurface : gPrimarySurface;
    DdSurface* from = afterFlip ? gPrimarySurface : gBackSurface;
    bool ok = true;
    if (gDirtyAll) {
        if (DdBltFast(to, 0, 0, from, &kFullScreen, DDBLTFAST_WAIT) != DD_OK) {
            DebugLog("bltfast failed \n");
            ok = false;
        }
    } else {
        for (int i = 0; i < gDirtyRectCount; ++i) {
            const DirtyRect& d = gDirtyRects[i];
            const DdRect r{d.left, d.top, d.right, d.bottom};
            const DdResult res = DdBltFast(to, d.left, d.top, from, &r, DDBLTFAST_WAIT);
            if (res == DD_OK) continue;
            if (res == DDERR_SURFACELOST) {
                if (RestoreSurfaces() != 0) {
                    OutputError(res, __LINE__, VK_FILE_NAME);
                    // Leaves the list and the drawn cursor as they are, so the areas are still
                    // marked for a later present.
                    return false;
                }
                ok = false;  // this area was not copied
                continue;
            }
            OutputError(res, __LINE__, VK_FILE_NAME);
            ok = false;
            break;
        }
    }
    // The list is emptied before the erase because EraseCursor marks the cursor's old area again.
    // The other way round that mark would be lost, and the next present would leave the old cursor
    // on the visible page.
    ClearDirtyRects();
    EraseCursor();
    return ok;
}

void FlipToGdi() {
    DrawLockGuard guard(DrawLock());
    const DdResult r = DdFlipToGdi();
    if (r == DD_OK) return;
    DebugLog("flip failed \n");
    if (r == E_INVALIDARG)
        DebugLog("invalid params \n");
    else if (r == DDERR_INVALIDOBJECT)
        DebugLog("invalid object \n");
    else if (r == DDERR_NOTFOUND)
        DebugLog("error not found \n");
}

void RedrawScreen() {
    if (!gAppActive.load()) return;
    DrawLockGuard guard(DrawLock());
    // The overlay goes over the finished state screen, and the flip then shows both at once.
    DrawStateScreen(ScreenStateToDraw());
    DrawCurrentOverlay();
    FlipSurface();
    gMapMoved = 0;
}

void RedrawIfOtherPage(int page) {
    // Page numbers other than 0 and 1 are ignored, and the page already current needs no redraw.
    if ((page == 0 || page == 1) && page != gFlipPage) RedrawScreen();
}

void UpdateScreen() {
    if (ScrollMapAtEdge()) {
        // Puts both entries back to their starting value of -1 before the redraw, which clears
        // gMapMoved.
        if (gMapMoved) gPageScroll[0] = gPageScroll[1] = -1;
        RedrawScreen();
        return;
    }
    // Without scrolling, copying the marked areas and the cursor is enough, and the pages are not
    // flipped.
    DrawLockGuard guard(DrawLock());
    DrawCursor();
    PresentDirty(false);
}
