// The display: memory surfaces with a true two-page flip, colour-key and stretch blits, the palette, and presentation.
#include "platform/Display.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Banned.h"

// Keeps 8-bit pages in ordinary memory and hands the visible one to the video backend together
// with the palette. `DdCreate` has to succeed before surfaces can be made; drawing then goes to a
// surface by blit, fill or lock, and `DdFlip` swaps the back page into view. Writes to the visible
// page only set `gFrontChanged`, which `DdPresentIfChanged` later turns into a present on the UI
// thread. `gSurfaces` owns each surface and doubles as the list of valid handles. The injection
// counters make calls fail on purpose, so callers' recovery paths can be exercised.
struct DdSurface {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    bool locked = false;
    bool lost = false;
    bool hasKey = false;
    uint8_t key = 255;
    bool primary = false;
    DdSurface* back = nullptr;   // the primary's attached back buffer
    DdSurface* owner = nullptr;  // the back buffer's primary
};

namespace {
bool gUp = false;
std::vector<DdSurface*> gSurfaces;
DdSurface* gPrimary = nullptr;
DdPaletteEntry gPalette[256];
bool gFrontChanged = false;
// For both times 0 means that nothing has happened yet, and `Pace` then does not wait.
uint32_t gLastPresent = 0;
uint32_t gLastFlip = 0;
uint32_t gFlips = 0;
uint32_t gPresents = 0;
int gLostInjections = 0;
bool gRestoreFails = false;
int gStillDrawing = 0;
int gLockFailures = 0;
DdResult gCreateFailure = DD_OK;
constexpr uint32_t kFrameMs = 16;

// A pending "still drawing" result is used up before a lost one. Losing marks all surfaces, and
// the marks outlast the counter: after one injected loss, blits keep failing with
// `DDERR_SURFACELOST` until the surfaces they use are restored.
DdResult Injected() {
    if (gStillDrawing > 0) {
        gStillDrawing--;
        return DDERR_WASSTILLDRAWING;
    }
    if (gLostInjections > 0) {
        gLostInjections--;
        for (DdSurface* s : gSurfaces) s->lost = true;
        return DDERR_SURFACELOST;
    }
    return DD_OK;
}

// Searches for the pointer without reading through it, so a released handle is turned down unless
// its address has been reused by a newer surface.
bool Valid(const DdSurface* s) { return s && std::find(gSurfaces.begin(), gSurfaces.end(), s) != gSurfaces.end(); }

// Right and bottom are exclusive, so 640 is allowed on a page 640 wide. Empty and reversed
// rectangles fail.
bool RectInside(const DdRect& r, const DdSurface* s) {
    return r.left >= 0 && r.top >= 0 && r.right <= s->width && r.bottom <= s->height && r.left < r.right &&
           r.top < r.bottom;
}

void TouchedPrimary(const DdSurface* s) {
    if (s == gPrimary) gFrontChanged = true;
}

// Presents the visible page now, on the UI thread, holding the drawing lock while it is read.
void PresentNow() {
    VideoBackend* v = CurrentVideo();
    // Off the UI thread nothing is shown and `gFrontChanged` stays set, so the change is picked up
    // by the next present on the UI thread.
    if (!gPrimary || !OnUiThread()) return;
    DrawLockGuard guard(DrawLock());
    if (v) v->Present(gPrimary->pixels.data(), gPalette);
    gFrontChanged = false;
    gLastPresent = PlatTime();
    gPresents++;
}

void Pace(uint32_t& last) {
    // With the last frame at 1000 and a call at 1005, this waits until 1016. The time stored next
    // is the real one, not the due one, so a late frame is not made up for by shorter ones after
    // it.
    if (last) PlatClockWaitUntil(last + kFrameMs);
    last = PlatTime();
}
}  // namespace

const char* DdErrorName(DdResult result) {
    switch (result) {
// The list macro expands into one case per error, so a code added to the list gets its name here
// by itself. `DD_OK` is not in the list and gives nullptr.
#define VK_DDERR_NAME(name) \
    case name: return #name;
        VK_DDERR_LIST(VK_DDERR_NAME)
#undef VK_DDERR_NAME
        default: return nullptr;
    }
}

DdResult DdCreate() {
    if (gCreateFailure != DD_OK) {
        DdResult r = gCreateFailure;
        // An injected failure is used once; the next call takes the normal path.
        gCreateFailure = DD_OK;
        return r;
    }
    if (!CurrentVideo() || !CurrentVideo()->DisplayAvailable()) return DDERR_NODIRECTDRAWHW;
    gUp = true;
    return DD_OK;
}

DdResult DdSetDisplayMode(int width, int height, int bits) {
    if (!gUp) return DDERR_NOCOOPERATIVELEVELSET;
    return (width == 640 && height == 480 && bits == 8) ? DD_OK : DDERR_UNSUPPORTED;
}

DdResult DdRestoreDisplayMode() { return gUp ? DD_OK : DDERR_NOEXCLUSIVEMODE; }

// Frees every surface, so all handles still held by callers become invalid. The palette and the
// counters are kept.
void DdRelease() {
    for (DdSurface* s : gSurfaces) delete s;
    gSurfaces.clear();
    gPrimary = nullptr;
    gUp = false;
}

bool DdIsUp() { return gUp; }

DdResult DdCreatePrimary(DdSurface** primary) {
    if (!gUp) return DDERR_NOCOOPERATIVELEVELSET;
    if (gPrimary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    auto* p = new DdSurface;
    p->width = 640;
    p->height = 480;
    p->pixels.assign(640 * 480, 0);
    p->primary = true;
    auto* b = new DdSurface;
    b->width = 640;
    b->height = 480;
    b->pixels.assign(640 * 480, 0);
    // The two pages point at each other: `back` is used by flips, while `owner` lets calls that
    // are given the back page find its primary.
    b->owner = p;
    p->back = b;
    gSurfaces.push_back(p);
    gSurfaces.push_back(b);
    gPrimary = p;
    *primary = p;
    return DD_OK;
}

DdResult DdGetAttachedBack(DdSurface* primary, DdSurface** back) {
    if (!Valid(primary)) return DDERR_INVALIDOBJECT;
    // Either page of the pair is accepted, and both lead to the same back buffer.
    DdSurface* p = primary->owner ? primary->owner : primary;
    if (!p->back) return DDERR_NOTFOUND;
    *back = p->back;
    return DD_OK;
}

DdResult DdCreateOffscreen(int width, int height, DdSurface** surface) {
    if (!gUp) return DDERR_NOCOOPERATIVELEVELSET;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return DDERR_INVALIDPARAMS;
    auto* s = new DdSurface;
    s->width = width;
    s->height = height;
    s->pixels.assign(size_t(width) * size_t(height), 0);
    gSurfaces.push_back(s);
    *surface = s;
    return DD_OK;
}

// The key belongs to the surface as a source and takes effect only in blits that ask for it by
// flag.
DdResult DdSetColorKey(DdSurface* surface, uint8_t key) {
    if (!Valid(surface)) return DDERR_INVALIDOBJECT;
    surface->hasKey = true;
    surface->key = key;
    return DD_OK;
}

void DdReleaseSurface(DdSurface* surface) {
    if (!Valid(surface)) return;
    auto drop = [](DdSurface* s) {
        gSurfaces.erase(std::remove(gSurfaces.begin(), gSurfaces.end(), s), gSurfaces.end());
        delete s;
    };
    // Releasing the primary takes its back buffer along. Releasing the back buffer alone only
    // unlinks it, and `DdFlip` then returns `DDERR_NOTFLIPPABLE`.
    if (surface->primary) {
        if (surface->back) drop(surface->back);
        gPrimary = nullptr;
    } else if (surface->owner) {
        surface->owner->back = nullptr;
    }
    drop(surface);
}

DdResult DdLock(DdSurface* surface, uint8_t** pixels, int32_t* pitch, int32_t* height) {
    if (!Valid(surface)) return DDERR_INVALIDOBJECT;
    if (gLockFailures > 0) {
        gLockFailures--;
        return DDERR_GENERIC;
    }
    if (surface->lost) return DDERR_SURFACELOST;
    if (surface->locked) return DDERR_SURFACEBUSY;
    // A flag rather than a mutex: it makes a second lock, a blit, a fill or a flip return
    // `DDERR_SURFACEBUSY` at once instead of waiting, so the pixel block stays put until the
    // unlock.
    surface->locked = true;
    if (pixels) *pixels = surface->pixels.data();
    if (pitch) *pitch = surface->width;
    if (height) *height = surface->height;
    return DD_OK;
}

DdResult DdUnlock(DdSurface* surface) {
    if (!Valid(surface)) return DDERR_INVALIDOBJECT;
    if (!surface->locked) return DDERR_NOTLOCKED;
    surface->locked = false;
    // Any lock of the visible page counts as a change, since writes through the raw pointer can't
    // be observed.
    TouchedPrimary(surface);
    return DD_OK;
}

// Only the lost mark is cleared; the pixels were never discarded. Restoring the primary restores
// its back buffer too, while each off-screen surface needs its own call.
DdResult DdRestore(DdSurface* surface) {
    if (!Valid(surface)) return DDERR_INVALIDOBJECT;
    if (gRestoreFails) return DDERR_SURFACELOST;
    surface->lost = false;
    if (surface->back) surface->back->lost = false;
    return DD_OK;
}

bool DdIsLost(DdSurface* surface) { return Valid(surface) && surface->lost; }

DdResult DdBlt(DdSurface* dst, const DdRect* dstRect, DdSurface* src, const DdRect* srcRect, uint32_t flags) {
    if (!Valid(dst) || !Valid(src) || dst == src) return DDERR_INVALIDOBJECT;
    // `DD_OK` is 0, so the condition holds only for a failure. Arguments are checked first, so a
    // call with a bad handle does not use up an injected one.
    if (DdResult r = Injected()) return r;
    if (dst->lost || src->lost) return DDERR_SURFACELOST;
    if (dst->locked || src->locked) return DDERR_SURFACEBUSY;
    DdRect d = dstRect ? *dstRect : DdRect{0, 0, dst->width, dst->height};
    DdRect s = srcRect ? *srcRect : DdRect{0, 0, src->width, src->height};
    if (!RectInside(d, dst) || !RectInside(s, src)) return DDERR_INVALIDRECT;
    // Asking for keying on a source that has no key gives a plain copy, not an error.
    bool key = (flags & DDBLT_KEYSRC) && src->hasKey;
    int32_t dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
    // Copies onto the visible page that change nothing (the cursor put back where it was) need no present.
    bool changed = false;
    for (int32_t y = 0; y < dh; y++) {
        const uint8_t* srow =
            src->pixels.data() + size_t(s.top + (dw == sw && dh == sh ? y : y * sh / dh)) * size_t(src->width);
        uint8_t* drow = dst->pixels.data() + size_t(d.top + y) * size_t(dst->width) + size_t(d.left);
        if (dw == sw && !key) {
            // Rows are compared only until the first difference, and only for the visible page,
            // because `changed` matters nowhere else.
            if (!changed && dst == gPrimary && std::memcmp(drow, srow + s.left, size_t(dw)) == 0) continue;
            changed = true;
            std::memcpy(drow, srow + s.left, size_t(dw));
            continue;
        }
        for (int32_t x = 0; x < dw; x++) {
            uint8_t p = srow[s.left + (dw == sw ? x : x * sw / dw)];
            // Key pixels leave the destination as it is and do not count as a change.
            if (key && p == src->key) continue;
            changed |= drow[x] != p;
            drow[x] = p;
        }
    }
    if (changed) TouchedPrimary(dst);
    return DD_OK;
}

DdResult DdBltFast(DdSurface* dst, int32_t x, int32_t y, DdSurface* src, const DdRect* srcRect, uint32_t flags) {
    if (!Valid(src)) return DDERR_INVALIDOBJECT;
    DdRect s = srcRect ? *srcRect : DdRect{0, 0, src->width, src->height};
    // The target takes the source's size, so this path never stretches. Nothing is clipped either:
    // a 16-pixel-wide source at x 632 would end at 648 on a 640-wide page and returns
    // `DDERR_INVALIDRECT`.
    DdRect d{x, y, x + (s.right - s.left), y + (s.bottom - s.top)};
    return DdBlt(dst, &d, src, &s, (flags & DDBLTFAST_SRCCOLORKEY) ? uint32_t(DDBLT_KEYSRC) : 0u);
}

DdResult DdFill(DdSurface* dst, const DdRect* dstRect, uint8_t colour) {
    if (!Valid(dst)) return DDERR_INVALIDOBJECT;
    if (DdResult r = Injected()) return r;
    if (dst->lost) return DDERR_SURFACELOST;
    if (dst->locked) return DDERR_SURFACEBUSY;
    DdRect d = dstRect ? *dstRect : DdRect{0, 0, dst->width, dst->height};
    if (!RectInside(d, dst)) return DDERR_INVALIDRECT;
    for (int32_t y = d.top; y < d.bottom; y++)
        std::memset(dst->pixels.data() + size_t(y) * size_t(dst->width) + size_t(d.left), colour,
                    size_t(d.right - d.left));
    // Unlike a blit, a fill marks the visible page as changed even if it already had that colour.
    TouchedPrimary(dst);
    return DD_OK;
}

DdResult DdFlip(DdSurface* primary) {
    if (!Valid(primary) || !primary->primary || !primary->back) return DDERR_NOTFLIPPABLE;
    if (DdResult r = Injected()) return r;
    if (primary->lost || primary->back->lost) return DDERR_SURFACELOST;
    if (primary->locked || primary->back->locked) return DDERR_SURFACEBUSY;
    // Flips come no faster than the display's frame rate, so a step per frame moves at a steady pace.
    Pace(gLastFlip);
    // Swaps the pixel blocks, not the surfaces, so the handles keep their roles. A pixel pointer
    // taken before the flip now belongs to the other page and must be fetched again.
    primary->pixels.swap(primary->back->pixels);
    gFlips++;
    gFrontChanged = true;
    PresentNow();
    return DD_OK;
}

DdResult DdSetPalette(int first, int count, const DdPaletteEntry* entries) {
    if (!gUp) return DDERR_NOPALETTEATTACHED;
    if (first < 0 || count < 0 || first + count > 256 || !entries) return DDERR_INVALIDPARAMS;
    std::memcpy(gPalette + first, entries, sizeof(DdPaletteEntry) * size_t(count));
    // From another thread the entries are only stored and marked; they appear with the UI thread's
    // next present.
    gFrontChanged = true;
    if (OnUiThread()) {
        // A palette step shows for a frame, so fades take visible time.
        Pace(gLastPresent);
        PresentNow();
    }
    return DD_OK;
}

DdResult DdGetPalette(int first, int count, DdPaletteEntry* entries) {
    if (!gUp) return DDERR_NOPALETTEATTACHED;
    if (first < 0 || count < 0 || first + count > 256 || !entries) return DDERR_INVALIDPARAMS;
    std::memcpy(entries, gPalette + first, sizeof(DdPaletteEntry) * size_t(count));
    return DD_OK;
}

// There is no separate page to switch to; the result only tells whether the display is up.
DdResult DdFlipToGdi() { return gUp ? DD_OK : DDERR_NOTFOUND; }

void DdPresentIfChanged() {
    if (gFrontChanged) PresentNow();
}

// The pointer follows the page's current pixel block, so tests should ask for it again after a
// flip.
const uint8_t* DdDebugFrontPixels() { return gPrimary ? gPrimary->pixels.data() : nullptr; }
const uint8_t* DdDebugBackPixels() { return gPrimary && gPrimary->back ? gPrimary->back->pixels.data() : nullptr; }
const DdPaletteEntry* DdDebugPalette() { return gPalette; }
uint32_t DdDebugFlipCount() { return gFlips; }
uint32_t DdDebugPresentCount() { return gPresents; }
// `restoreFails` is not counted down: restores keep failing until another call here clears it.
void DdInjectSurfaceLost(int count, bool restoreFails) {
    gLostInjections = count;
    gRestoreFails = restoreFails;
}
void DdInjectStillDrawing(int count) { gStillDrawing = count; }
void DdInjectLockFailure(int count) { gLockFailures = count; }
void DdInjectCreateFailure(DdResult code) { gCreateFailure = code; }
