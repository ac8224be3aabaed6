// Hex shading, zone outlines and the hex grid.
#include "view/Shading.h"

#include <array>
#include <cstring>
#include <vector>

#include "shell/Hotspot.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/Palette.h"
#include "shell/Raster.h"
#include "shell/Shape.h"
#include "shell/State.h"
#include "shell/Trace.h"
#include "view/MapView.h"
#include "view/Object.h"
#include "world/CombatPending.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Spot.h"
#include "world/Place.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "platform/Banned.h"

namespace {
// Left edge of a span row: 15 at the top, 0 at the middle row, 14 at the bottom. The right edge of row r is 45
// plus the left edge of row r + 25 (mod 50), so that neighbouring hexes tile the picture with no pixel shared.
constexpr int SpanLeft(int r) { return r < 25 ? (15 * (24 - r) + 23) / 24 : (14 * (r - 25) + 12) / 24; }
// Bounds are half-open: row 0 runs from 15 up to 45, 30 pixels, and row 25 from 0 up to 60. The
// modulo takes the right edge from the row half a hex away, so row 24 ends at 45 + SpanLeft(49) =
// 59.
constexpr std::array<HexSpan, 50> MakeSpans() {
    std::array<HexSpan, 50> s{};
    for (int r = 0; r < 50; ++r) s[r] = HexSpan{uint8_t(SpanLeft(r)), uint8_t(45 + SpanLeft((r + 25) % 50))};
    return s;
}
constexpr std::array<HexSpan, 50> kSpans = MakeSpans();

bool gRemapFilled = false;

int MapW() { return gGameMap.width < kMapMaxWidth ? gGameMap.width : kMapMaxWidth; }
int MapH() { return gGameMap.height < kMapMaxHeight ? gGameMap.height : kMapMaxHeight; }
bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < MapW() && y < MapH(); }

// The player whose turn it is sees the zones only when a human of the viewed side moves.
bool ViewerIsActivePlayer() {
    const int p = gActivePlayer;
    if (p < 0 || p >= kMaxPlayers) return false;
    return !IsComputerPlayer(p) && gPlayerSlots[p].side == gViewSide;
}

// Neighbour of (x, y) in direction d, false when it lies off the map.
bool Neighbour(int x, int y, int d, int* nx, int* ny) {
    int16_t sx = int16_t(x), sy = int16_t(y);
    if (!GetNeighbourHex(d, &sx, &sy)) return false;
    *nx = sx, *ny = sy;
    // The outputs are already written when this returns false for a hex off the map, so callers
    // test the result before they read nx and ny.
    return OnMap(sx, sy);
}

// Drawing and erasing both come through here, each with its own fn. The kept dots hold no
// positions, so putting them back works only because a side yields its dots in the same order both
// times.
void WalkSide(int x, int y, int side, LinePixelFn fn) {
    const HexSide& s = gHexSides[gHexMetricsIx][side];
    const int left = HexBoxLeft(x), top = HexBoxTop(x, y);
    DrawPaneLine(&gMapPane, left + s.x1, top + s.y1, left + s.x2, top + s.y2, LINE_CALLBACK, uintptr_t(fn));
}

// Adds a boundary hex's side to the outline and draws it; a hex beyond the list's room is left out whole.
void OutlineSide(int x, int y, int side, bool* listed) {
    if (!*listed) {
        if (gOutlineHexCount >= kMaxOutlineHexes) return;
        gOutlineHexes[gOutlineHexCount++] = OutlineHex{int16_t(x), int16_t(y), 0};
        *listed = true;
    }
    // Sides go into the last entry, so one hex must be finished before the next is started. Sides
    // 0 and 2 give the mask 1 + 4 = 5.
    gOutlineHexes[gOutlineHexCount - 1].sides |= uint8_t(1u << side);
    WalkSide(x, y, side, DrawAndCaptureDot);
}

// Outlines the hexes for which `outside` holds along their sides that face a hex for which `inside` holds.
template <class Out, class In>
void OutlineBoundary(Out outside, In inside) {
    for (int y = 0; y < MapH(); ++y)
        for (int x = 0; x < MapW(); ++x) {
            if (!outside(x, y)) continue;
            bool listed = false;
            for (int i = 0; i < 6; ++i) {
                int nx, ny;
                // The index i is both the place in kHexNeighbourDirs and the side number. Sides at
                // the map's edge have no neighbour and stay undrawn.
                if (Neighbour(x, y, kHexNeighbourDirs[i], &nx, &ny) && inside(nx, ny)) OutlineSide(x, y, i, &listed);
                if (!listed && gOutlineHexCount >= kMaxOutlineHexes) break;
            }
        }
}

// One usable half is enough: a hex whose half 0 has MOVE_FRIEND set but whose half 1 has neither
// bit counts as reachable.
bool Reachable(int x, int y) {
    const MoveGridCell& c = gMoveGrid[y][x];
    const auto out = [](uint16_t s) { return (s & (MOVE_UNREACHED | MOVE_FRIEND)) != 0; };
    return !(out(c.half[0].state) && out(c.half[1].state));
}

bool IsLandingHex(int x, int y) {
    for (int i = 0; i < gLandingHexCount && i < kMaxLandingHexes; ++i)
        if (gLandingHexes[i][0] == x && gLandingHexes[i][1] == y) return true;
    return false;
}

// The pressed button of the current table; null when the index lies past the table's end record.
Hotspot* PressedButton() {
    if (!gHotspotList || gActiveButton < 0) return nullptr;
    for (int i = 0; i <= gActiveButton; ++i)
        if (gHotspotList[i].flags & HS_END) return nullptr;
    return &gHotspotList[gActiveButton];
}

// Three of the six directions suffice, since a hex's north side is also the south side of its
// neighbour; an inner side is thus walked once. The index i serves as the side number, so the
// order of kGridDirs must match the first three entries of gHexSides.
void WalkGrid(LinePixelFn fn) {
    static const int kGridDirs[3] = {DIR_N, DIR_NE, DIR_SE};
    for (int y = 0; y < MapH(); ++y)
        for (int x = 0; x < MapW(); ++x)
            for (int i = 0; i < 3; ++i) {
                int nx, ny;
                if (Neighbour(x, y, kGridDirs[i], &nx, &ny)) WalkSide(x, y, i, fn);
            }
}
}  // namespace

const HexSpan gHexSpans[50] = {
#define S(r) kSpans[r]
    S(0),  S(1),  S(2),  S(3),  S(4),  S(5),  S(6),  S(7),  S(8),  S(9),  S(10), S(11), S(12),
    S(13), S(14), S(15), S(16), S(17), S(18), S(19), S(20), S(21), S(22), S(23), S(24), S(25),
    S(26), S(27), S(28), S(29), S(30), S(31), S(32), S(33), S(34), S(35), S(36), S(37), S(38),
    S(39), S(40), S(41), S(42), S(43), S(44), S(45), S(46), S(47), S(48), S(49),
#undef S
};

uint8_t gShadeRemap[256];
uint8_t gUnshadeRemap[256];
// Indexed [y][x]: 0 means the hex's pixels have gone through gShadeRemap, 1 that they have their
// plain colours. It must match the map image, because ShadeHex relies on it.
uint8_t gHexShadeCache[40][45];
OutlineHex gOutlineHexes[kMaxOutlineHexes];
int32_t gOutlineHexCount = 0;
// Only colours are kept, in painting order; the positions come from walking the sides in
// gOutlineHexes again.
uint8_t gOutlineDots[kMaxOutlineDots];
int32_t gOutlineDotCount = 0, gOutlineDotReplay = 0;
uint8_t gGridDots[kMaxGridDots];
int32_t gGridDotCount = 0, gGridDotReplay = 0;
uint8_t gGridDotsFull = 0;
uint8_t gHexGridOn = 0;
void (*gMapOverlayHook)() = DrawMoveRangeOutline;
int (*gPlacementSlot)() = [] { return -1; };

// Static storage starts as zero, which here reads as shaded, and the first request to shade a hex
// would then be skipped. The initialiser is run for its memset.
static const bool kCacheStartsDrawn = [] {
    std::memset(gHexShadeCache, 1, sizeof gHexShadeCache);
    return true;
}();

int HexBoxLeft(int x) { return GetHexCenterX(x) - 29; }
int HexBoxTop(int x, int y) { return GetHexCenterY(x, y) - 24; }

void FillRemap() {
    BuildShadeRemap(gShadeRemap);
    // Two colours with the same shade cannot both come back: if 5 and 9 both went to 200,
    // gUnshadeRemap[200] would be 9 and the check below would log colour 5.
    for (int i = 0; i < 256; ++i) gUnshadeRemap[gShadeRemap[i]] = uint8_t(i);
    for (int i = 0; i < 256; ++i)
        if (gUnshadeRemap[gShadeRemap[i]] != i)
            DebugLog("FillRemap : problem with color %i pointing to %i \n", i, gShadeRemap[i]);
    gRemapFilled = true;
}

void ShadeHex(int x, int y, int state) {
    if (!gRemapFilled) FillRemap();
    if (!OnMap(x, y)) return;
    // Running a table over the pixels twice would remap colours already remapped, so a hex in the
    // wanted state is left alone.
    if (gHexShadeCache[y][x] == state) return;
    gHexShadeCache[y][x] = uint8_t(state);
    const uint8_t* table = state == 0 ? gShadeRemap : gUnshadeRemap;
    const int left = HexBoxLeft(x), top = HexBoxTop(x, y);
    // The span's right edge is exclusive and the line's end is inclusive, hence the - 1: row 0
    // covers left + 15 to left + 44.
    for (int r = 0; r < 50; ++r)
        DrawPaneLine(&gMapPane, left + gHexSpans[r].left, top + r, left + gHexSpans[r].right - 1, top + r, LINE_TABLE,
                     uintptr_t(table));
    DrawHexOverlay(x, y);
}

void UnshadeAllHexes() {
    gMapMoved = 1;
    for (int y = 0; y < MapH(); ++y)
        for (int x = 0; x < MapW(); ++x) ShadeHex(x, y, 1);
}

void ShadeByMoveGrid() {
    gMapMoved = 1;
    if (!ViewerIsActivePlayer()) {
        for (int x = 0; x < MapW(); ++x)
            for (int y = 0; y < MapH(); ++y) ShadeHex(x, y, 0);
        return;
    }
    for (int x = 0; x < MapW(); ++x)
        for (int y = 0; y < MapH(); ++y) ShadeHex(x, y, Reachable(x, y) ? 0 : 1);
}

// Expects a map image just painted in plain colours, while the cache still tells which hexes were
// shaded.
void ReshadeAfterRedraw() {
    for (int y = 0; y < MapH(); ++y)
        for (int x = 0; x < MapW(); ++x)
            if (gHexShadeCache[y][x] != 1) {
                // Without this, ShadeHex would find state 0 already noted and return without
                // touching the pixels.
                gHexShadeCache[y][x] = 1;
                ShadeHex(x, y, 0);
            }
}

void ResetHexShadeCache() {
    std::memset(gHexShadeCache, 1, sizeof gHexShadeCache);
    ClearHexOutline();
}

void SetMapOverlayHook(void (*routine)()) { gMapOverlayHook = routine; }

namespace {
// Paints one dot of the map image and keeps what it covered (kNoDot where it lay off the pane or had the colour).
void PaintAndKeepDot(uint8_t* kept, int32_t& count, uint8_t colour, int x, int y) {
    const int before = ReadPanePixel(&gMapPane, x, y);
    // Where two sides share a pixel, the second visit finds the dot's own colour. Keeping that
    // colour would paint it back over the restored pixel during replay, so kNoDot is kept instead;
    // an entry is still used up, which keeps the replay in step.
    if (before < 0 || before == colour) {
        kept[count++] = kNoDot;
        return;
    }
    kept[count++] = uint8_t(before);
    WritePanePixel(&gMapPane, x, y, colour);
}

// Puts back the next kept dot, in the order they were painted.
void PutBackKeptDot(const uint8_t* kept, int32_t count, int32_t& replay, int x, int y) {
    // Dots that found no room were not painted either, so the surplus of the walk is ignored.
    if (replay >= count) return;
    const uint8_t c = kept[replay++];
    if (c != kNoDot) WritePanePixel(&gMapPane, x, y, c);
}
}  // namespace

void DrawAndCaptureDot(int x, int y) {
    if (gOutlineDotCount >= kMaxOutlineDots) {
        DebugLog("ran out of space in DrawAndCaptureDot %d \n", int(gOutlineHexCount));
        return;
    }
    PaintAndKeepDot(gOutlineDots, gOutlineDotCount, kOutlineColour, x, y);
}

void RestoreCapturedDot(int x, int y) { PutBackKeptDot(gOutlineDots, gOutlineDotCount, gOutlineDotReplay, x, y); }

void EraseHexOutline() {
    gOutlineDotReplay = 0;
    // Hexes in list order and sides from 0 to 5 repeat the order of drawing.
    for (int i = 0; i < gOutlineHexCount; ++i)
        for (int side = 0; side < 6; ++side)
            if (gOutlineHexes[i].sides & (1u << side))
                WalkSide(gOutlineHexes[i].x, gOutlineHexes[i].y, side, RestoreCapturedDot);
    ClearHexOutline();
}

void ClearHexOutline() {
    gOutlineHexCount = 0;
    gOutlineDotCount = 0;
    gOutlineDotReplay = 0;
}

void DrawMoveRangeOutline() {
    // The old outline goes first: its kept colours date from before the new shading, and its dots
    // would otherwise be remapped along with the hexes.
    EraseHexOutline();
    gMapMoved = 1;
    ShadeByMoveGrid();
    ClearHexOutline();
    if (!ViewerIsActivePlayer()) return;
    OutlineBoundary([](int x, int y) { return !Reachable(x, y); }, Reachable);
}

// Listed hexes get state 1 and the others 0, and the outline runs along the listed hexes' own
// sides, not those of the hexes around them.
void DrawListedHexesOutline() {
    EraseHexOutline();
    gMapMoved = 1;
    for (int x = 0; x < MapW(); ++x)
        for (int y = 0; y < MapH(); ++y) ShadeHex(x, y, 0);
    for (int i = 0; i < gLandingHexCount && i < kMaxLandingHexes; ++i)
        ShadeHex(gLandingHexes[i][0], gLandingHexes[i][1], 1);
    ClearHexOutline();
    if (!ViewerIsActivePlayer()) return;
    for (int i = 0; i < gLandingHexCount && i < kMaxLandingHexes; ++i) {
        const int x = gLandingHexes[i][0], y = gLandingHexes[i][1];
        if (!OnMap(x, y)) continue;
        bool listed = false;
        for (int s = 0; s < 6; ++s) {
            int nx, ny;
            if (Neighbour(x, y, kHexNeighbourDirs[s], &nx, &ny) && !IsLandingHex(nx, ny)) OutlineSide(x, y, s, &listed);
            if (!listed && gOutlineHexCount >= kMaxOutlineHexes) break;
        }
    }
}

void DrawDeployZoneOutline() {
    EraseHexOutline();
    gMapMoved = 1;
    const int slot = gPlacementSlot();
    const bool editorPlacement = gGameMode == STATE_EDIT_DEPLOY_HEX || gGameMode == STATE_EDIT_DEPLOY_SCEN;
    const UnitRecord* unit = slot >= 0 && slot < kMaxUnits ? GetUnit(gActivePlayer, slot) : nullptr;
    if (editorPlacement || !unit) {
        UnshadeAllHexes();
        return;
    }
    for (int x = 0; x < MapW(); ++x)
        for (int y = 0; y < MapH(); ++y) ShadeHex(x, y, CanPlaceUnitAt(x, y, unit) ? 0 : 1);
    ClearHexOutline();
    if (!ViewerIsActivePlayer()) return;
    OutlineBoundary([unit](int x, int y) { return !CanPlaceUnitAt(x, y, unit); },
                    [unit](int x, int y) { return CanPlaceUnitAt(x, y, unit); });
}

void DrawAndCaptureGridDot(int x, int y) {
    if (gGridDotCount >= kMaxGridDots) {
        if (!gGridDotsFull) DebugLog("ran out of space in DrawAndCaptureDot %d \n", int(gGridDotCount));
        gGridDotsFull = 1;
        return;
    }
    PaintAndKeepDot(gGridDots, gGridDotCount, kGridColour, x, y);
}

void RestoreCapturedGridDot(int x, int y) { PutBackKeptDot(gGridDots, gGridDotCount, gGridDotReplay, x, y); }

void DrawHexGrid(int redrawFirst) {
    // Sprites, outline and shading come off before the walk, so that the kept grid dots are plain
    // map colours.
    if (redrawFirst) {
        RestoreAllObjectBackgrounds();
        EraseHexOutline();
        UnshadeAllHexes();
    } else {
        // The image is taken as freshly painted here, so dots kept earlier no longer belong to it
        // and are dropped.
        gGridDotCount = 0;
        gGridDotsFull = 0;
    }
    gMapMoved = 1;
    ClearHexOutline();
    WalkGrid(DrawAndCaptureGridDot);
    if (redrawFirst) DrawAllObjectsOnMap(1, 1);
}

void EraseHexGrid() {
    gGridDotReplay = 0;
    WalkGrid(RestoreCapturedGridDot);
    gGridDotCount = 0;
    gGridDotsFull = 0;
}

void ToggleHexGrid() {
    gMapMoved = 1;
    gHexGridOn = uint8_t(1 - gHexGridOn);
    if (Hotspot* b = PressedButton())
        b->flags = gHexGridOn ? uint16_t(b->flags | HS_CHECKED) : uint16_t(b->flags & ~HS_CHECKED);
    if (gHexGridOn) {
        DrawHexGrid(1);
        return;
    }
    // Unshading precedes the grid's removal because the kept dots are plain colours; restored
    // first, those in shaded hexes would be put through gUnshadeRemap.
    RestoreAllObjectBackgrounds();
    EraseHexOutline();
    UnshadeAllHexes();
    EraseHexGrid();
    DrawAllObjectsOnMap(1, 1);
}

void DrawShapeOnHex(int x, int y, int n) {
    if (n <= 0 || !OnMap(x, y) || !gFlagShapes.file || n > gFlagShapes.count) return;
    ShapeBox box;
    if (GetShapeInkBounds(gFlagShapes.file, n - 1, 0, 0, 0, &box) < 0) return;
    const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
    // Drawn once at its own size into a clear scratch, then every inked pixel doubled into the picture.
    std::vector<uint8_t> scratch(size_t(w) * h, kNoDot);
    RasterWindow win{scratch.data(), w - 1, h - 1, 0, 0};
    RasterPane pane{&win, 0, 0, w - 1, h - 1};
    DrawShape(&pane, gFlagShapes.file, n - 1, -box.left, -box.top);
    int cx, cy;
    GetHexCenter(x, y, &cx, &cy);
    // The picture is doubled to 2w by 2h, so going back by w and h centres it: with w = 10 and cx
    // = 100 it fills columns 90 to 109.
    const int left = cx - w, top = cy - h;
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const uint8_t c = scratch[size_t(py) * w + px];
            if (c == kNoDot) continue;
            for (int k = 0; k < 4; ++k) WritePanePixel(&gMapPane, left + 2 * px + (k & 1), top + 2 * py + k / 2, c);
        }
    gMapMoved = 1;
}

void ViewShadeUnseenHexes(int side) {
    gMapMoved = 1;
    for (int x = 0; x < MapW(); ++x)
        for (int y = 0; y < MapH(); ++y) ShadeHex(x, y, IsHexSeenBy(x, y, side) ? 1 : 0);
}

void HookUpShading() {
    // Passes 0, so the grid is walked onto the image as it is, without taking sprites out or
    // redrawing them.
    gWorldHooks.drawHexGridIfOn = [] {
        if (gHexGridOn) DrawHexGrid(0);
    };
    gWorldHooks.shadeUnseenHexes = ViewShadeUnseenHexes;
}
