// The display: 8-bit surfaces in memory, a two-page flip chain, the palette and presentation to the screen.
#pragma once

#include <cstdint>

using DdResult = int32_t;

// Result codes. 0 is success; the others lie far above the small step codes start-up traces.
// clang-format off
#define VK_DDERR_LIST(X) \
    X(DDERR_ALREADYINITIALIZED) \
    X(DDERR_CANNOTATTACHSURFACE) \
    X(DDERR_CANNOTDETACHSURFACE) \
    X(DDERR_CURRENTLYNOTAVAIL) \
    X(DDERR_EXCEPTION) \
    X(DDERR_GENERIC) \
    X(DDERR_HEIGHTALIGN) \
    X(DDERR_INCOMPATIBLEPRIMARY) \
    X(DDERR_INVALIDCAPS) \
    X(DDERR_INVALIDCLIPLIST) \
    X(DDERR_INVALIDOBJECT) \
    X(DDERR_INVALIDPARAMS) \
    X(DDERR_INVALIDPIXELFORMAT) \
    X(DDERR_INVALIDRECT) \
    X(DDERR_LOCKEDSURFACES) \
    X(DDERR_NO3D) \
    X(DDERR_NOALPHAHW) \
    X(DDERR_NOCLIPLIST) \
    X(DDERR_NOCOLORCONVHW) \
    X(DDERR_NOCOOPERATIVELEVELSET) \
    X(DDERR_NOCOLORKEY) \
    X(DDERR_NOCOLORKEYHW) \
    X(DDERR_NODIRECTDRAWSUPPORT) \
    X(DDERR_NOEXCLUSIVEMODE) \
    X(DDERR_NOFLIPHW) \
    X(DDERR_NOGDI) \
    X(DDERR_NOMIRRORHW) \
    X(DDERR_NOTFOUND) \
    X(DDERR_NOOVERLAYHW) \
    X(DDERR_NORASTEROPHW) \
    X(DDERR_NOROTATIONHW) \
    X(DDERR_NOSTRETCHHW) \
    X(DDERR_NOT4BITCOLOR) \
    X(DDERR_NOT4BITCOLORINDEX) \
    X(DDERR_NOT8BITCOLOR) \
    X(DDERR_NOTEXTUREHW) \
    X(DDERR_NOVSYNCHW) \
    X(DDERR_NOZBUFFERHW) \
    X(DDERR_NOZOVERLAYHW) \
    X(DDERR_OUTOFCAPS) \
    X(DDERR_OUTOFMEMORY) \
    X(DDERR_OUTOFVIDEOMEMORY) \
    X(DDERR_OVERLAYCANTCLIP) \
    X(DDERR_OVERLAYCOLORKEYONLYONEACTIVE) \
    X(DDERR_PALETTEBUSY) \
    X(DDERR_COLORKEYNOTSET) \
    X(DDERR_SURFACEALREADYATTACHED) \
    X(DDERR_SURFACEALREADYDEPENDENT) \
    X(DDERR_SURFACEBUSY) \
    X(DDERR_SURFACEISOBSCURED) \
    X(DDERR_SURFACELOST) \
    X(DDERR_SURFACENOTATTACHED) \
    X(DDERR_TOOBIGHEIGHT) \
    X(DDERR_TOOBIGSIZE) \
    X(DDERR_TOOBIGWIDTH) \
    X(DDERR_UNSUPPORTED) \
    X(DDERR_UNSUPPORTEDFORMAT) \
    X(DDERR_UNSUPPORTEDMASK) \
    X(DDERR_VERTICALBLANKINPROGRESS) \
    X(DDERR_WASSTILLDRAWING) \
    X(DDERR_XALIGN) \
    X(DDERR_INVALIDDIRECTDRAWGUID) \
    X(DDERR_DIRECTDRAWALREADYCREATED) \
    X(DDERR_NODIRECTDRAWHW) \
    X(DDERR_PRIMARYSURFACEALREADYEXISTS) \
    X(DDERR_NOEMULATION) \
    X(DDERR_REGIONTOOSMALL) \
    X(DDERR_CLIPPERISUSINGHWND) \
    X(DDERR_NOCLIPPERATTACHED) \
    X(DDERR_NOHWND) \
    X(DDERR_HWNDSUBCLASSED) \
    X(DDERR_HWNDALREADYSET) \
    X(DDERR_NOPALETTEATTACHED) \
    X(DDERR_NOPALETTEHW) \
    X(DDERR_BLTFASTCANTCLIP) \
    X(DDERR_NOBLTHW) \
    X(DDERR_NODDROPSHW) \
    X(DDERR_OVERLAYNOTVISIBLE) \
    X(DDERR_NOOVERLAYDEST) \
    X(DDERR_INVALIDPOSITION) \
    X(DDERR_NOTAOVERLAYSURFACE) \
    X(DDERR_EXCLUSIVEMODEALREADYSET) \
    X(DDERR_NOTFLIPPABLE) \
    X(DDERR_CANTDUPLICATE) \
    X(DDERR_NOTLOCKED) \
    X(DDERR_CANTCREATEDC) \
    X(DDERR_NODC) \
    X(DDERR_IMPLICITLYCREATED) \
    X(DDERR_NOTPALETTIZED)
// clang-format on

enum : DdResult {
    DD_OK = 0,
    DDERR_BASE_ = 0x10000,
#define VK_DDERR_ENUM(name) name,
    VK_DDERR_LIST(VK_DDERR_ENUM)
#undef VK_DDERR_ENUM
        E_INVALIDARG_ = 0x20000,
};
constexpr DdResult E_INVALIDARG = E_INVALIDARG_;

// The symbolic name of a result, or nullptr for a value that has none.
const char* DdErrorName(DdResult result);

struct DdSurface;

// Half-open rectangle (right and bottom exclusive), as blits take it.
struct DdRect {
    int32_t left, top, right, bottom;
};

struct DdPaletteEntry {
    uint8_t red, green, blue, flags;
};

enum : uint32_t { DDBLT_KEYSRC = 1, DDBLT_WAIT = 2, DDBLTFAST_WAIT = 0x10, DDBLTFAST_SRCCOLORKEY = 1 };

// Creates the display (window presentation resources) and enters the window or full-screen mode.
DdResult DdCreate();
DdResult DdSetDisplayMode(int width, int height, int bits);
DdResult DdRestoreDisplayMode();
void DdRelease();
bool DdIsUp();

// The primary surface with one attached back buffer (640 x 480), and plain off-screen surfaces.
DdResult DdCreatePrimary(DdSurface** primary);
DdResult DdGetAttachedBack(DdSurface* primary, DdSurface** back);
DdResult DdCreateOffscreen(int width, int height, DdSurface** surface);
DdResult DdSetColorKey(DdSurface* surface, uint8_t key);
void DdReleaseSurface(DdSurface* surface);

// Pixel access; pitch equals width on every surface.
DdResult DdLock(DdSurface* surface, uint8_t** pixels, int32_t* pitch, int32_t* height);
DdResult DdUnlock(DdSurface* surface);
DdResult DdRestore(DdSurface* surface);
bool DdIsLost(DdSurface* surface);

DdResult DdBlt(DdSurface* dst, const DdRect* dstRect, DdSurface* src, const DdRect* srcRect, uint32_t flags);
DdResult DdBltFast(DdSurface* dst, int32_t x, int32_t y, DdSurface* src, const DdRect* srcRect, uint32_t flags);
DdResult DdFill(DdSurface* dst, const DdRect* dstRect, uint8_t colour);
// Exchanges the pixel blocks of the primary and its back buffer, paced to the display.
DdResult DdFlip(DdSurface* primary);

DdResult DdSetPalette(int first, int count, const DdPaletteEntry* entries);
DdResult DdGetPalette(int first, int count, DdPaletteEntry* entries);
DdResult DdFlipToGdi();

// The UI thread presents whatever changed on the visible page (also done inside flips and peeks).
void DdPresentIfChanged();

// Test hooks: the visible and back pages, flip and present counts, injected failures.
const uint8_t* DdDebugFrontPixels();
const uint8_t* DdDebugBackPixels();
const DdPaletteEntry* DdDebugPalette();
uint32_t DdDebugFlipCount();
uint32_t DdDebugPresentCount();
// The next `count` surface operations report a lost surface; restores then succeed or fail as asked.
void DdInjectSurfaceLost(int count, bool restoreFails);
void DdInjectStillDrawing(int count);
void DdInjectLockFailure(int count);
void DdInjectCreateFailure(DdResult code);
