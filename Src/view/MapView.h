// The map image and the map view: building the picture from its tiles, the hex overlays, the viewport and its
// scrolling, the copy of the map window, the strategic view, the layer switch and the unit status lines.
#pragma once

#include <cstdint>

#include "world/Hex.h"
#include "world/Hooks.h"

struct UnitRecord;

// The map image is a square off-screen surface of this side.
constexpr int kMapImageSide = 1920;
constexpr int kMapTileWidth = 640;
constexpr int kMapTileHeight = 480;

// Size of the map picture: the tile widths of the first row and the tile heights of the first column.
extern int32_t gMapPixelWidth;
extern int32_t gMapPixelHeight;
// gCurrentMap (world/Map.h), gMapScrollX / gMapScrollY and gMapMoved (shell/Loop.h), gViewRect (world/Hex.h) and
// gViewPane (shell/Init.h) are the view's too.
extern uint8_t gStrategicMap;
extern ViewRect gStrategicRect;
extern uint8_t gGridBeforeStrategic;
extern uint8_t gFloatingUnitInfo;
// The colour the part of the viewport beyond a picture smaller than it is filled with.
constexpr uint8_t kMapBeyondColour = 0;

// Map image. The world calls LoadMapImage through its hooks; this is the routine installed there.
bool ViewLoadMapImage(int mapNumber);
// The tile file name of a map, column and row ("map%i%i%i.shp", two digits of map below 10); false when the
// numbers do not fit the name.
bool GetMapTileName(int mapNumber, int column, int row, char* out, int outSize);
// The world reaches DrawHexOverlay, CentreViewOnTwoObjects, ShowCombatPreview and SetMapLayer through its
// hooks; these are the routines installed there.
void ViewDrawHexOverlay(int column, int row);
void DrawAllHexOverlays();
void DrawBlownBridges();

// View.
void SetViewport(int left, int top, int right, int bottom, bool redraw);
int MapViewWidth();
int MapViewHeight();
// A scroll value kept within 0 .. picture - viewport - 1 (0 when the picture is not larger than the viewport).
int ClampMapScroll(int scroll, int pictureSize, int viewSize);
void CentreViewOnPixel(int x, int y);
void CentreViewOnHex(int column, int row);
void CentreViewOnDeployHex(const UnitRecord* unit);
bool CentreViewOnObject(int object);
bool ViewCentreViewOnTwoObjects(const UnitRecord* unitA, const UnitRecord* unitB);
// Copies the visible part of the map image onto the back buffer at the viewport; a picture smaller than the
// viewport is clamped and the rest of the viewport filled. The viewport is added as dirty.
void BlitMapWindow(int scrollX, int scrollY);
// The whole view again: the map window at the scroll position, or the strategic view when it is on.
void RedrawMapView();

// Strategic view.
void DrawStrategicMap();
void ToggleStrategicMap();

// Layers.
void ViewSetMapLayer(int air);

// Unit status.
void ShowUnitStatus(const UnitRecord* unit, bool inStatusBar, bool noFuelAmmo);
void ViewShowCombatPreview(const UnitRecord* attacker, const UnitRecord* defender, int attackerLosses,
                           int defenderLosses);

// Installs the map view's routines the rules call: objects, the map picture and the grid.
void HookUpView();
