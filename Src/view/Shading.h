// Hex shading, zone outlines and the hex grid, all painted straight into the map image and undone exactly: shading
// through a palette permutation and its inverse, outlines and the grid by saving every pixel they paint.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

constexpr int kMaxOutlineHexes = 500;
constexpr int kMaxOutlineDots = 20000;
constexpr int kMaxGridDots = 150000;
// Nothing to put back for this dot: it lay outside the pane or had the drawing colour already.
constexpr uint8_t kNoDot = 255;
constexpr uint8_t kOutlineColour = 13;
constexpr uint8_t kGridColour = 64;

struct HexSpan {
    uint8_t left, right;  // right exclusive
};
extern const HexSpan gHexSpans[50];

struct OutlineHex {
    int16_t x, y;
    uint8_t sides;  // bit i: side i drawn
};

extern uint8_t gShadeRemap[256];
extern uint8_t gUnshadeRemap[256];
// 1 the hex shows the picture's own colours, 0 they are remapped through gShadeRemap.
extern uint8_t gHexShadeCache[40][45];
extern OutlineHex gOutlineHexes[kMaxOutlineHexes];
extern int32_t gOutlineHexCount;
extern uint8_t gOutlineDots[kMaxOutlineDots];
extern int32_t gOutlineDotCount, gOutlineDotReplay;
extern uint8_t gGridDots[kMaxGridDots];
extern int32_t gGridDotCount, gGridDotReplay;
extern uint8_t gGridDotsFull;
extern uint8_t gHexGridOn;
// The grid switch under the name the map view's strategic toggle reads it by.
inline uint8_t& gShowHexGrid = gHexGridOn;
extern void (*gMapOverlayHook)();
// The unit the deployment screens have picked for placement (a slot of the active player, -1 none); the screens
// install it.
extern int (*gPlacementSlot)();

// A hex's 60 x 50 box on the map image.
int HexBoxLeft(int x);
int HexBoxTop(int x, int y);

void FillRemap();
void ShadeHex(int x, int y, int state);
void UnshadeAllHexes();
void ShadeByMoveGrid();
void ReshadeAfterRedraw();
void ResetHexShadeCache();

void SetMapOverlayHook(void (*routine)());
void DrawMoveRangeOutline();
void DrawListedHexesOutline();
void DrawDeployZoneOutline();
void EraseHexOutline();
void ClearHexOutline();

void DrawAndCaptureDot(int x, int y);
void RestoreCapturedDot(int x, int y);
void DrawAndCaptureGridDot(int x, int y);
void RestoreCapturedGridDot(int x, int y);

void DrawHexGrid(int redrawFirst);
void EraseHexGrid();
void ToggleHexGrid();

void DrawShapeOnHex(int x, int y, int n);
// What the rules' ShadeUnseenHexes runs: the hexes the side does not see are remapped.
void ViewShadeUnseenHexes(int side);

// Installs the routines the rules call into the map image's shading and grid.
void HookUpShading();
