// The map image built from its tiles, the hex overlays drawn into it, and the view onto it: viewport, scrolling,
// the map window copy, the strategic view, the layer switch and the unit status lines.
#include "view/MapView.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/Shape.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "view/Object.h"
#include "view/Shading.h"
#include "world/Equipment.h"
#include "world/Map.h"
#include "world/Phase.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Builds the map picture from tiles and shows part of it in the viewport. Loading sets the
// picture's size, derives the number of hexes from it and draws flags and markers into the
// picture, so it has to come before scrolling or drawing. After that gMapScrollX and gMapScrollY
// choose the part shown and gViewRect its place on the screen; changes to the view set gMapMoved
// or redraw directly. RedrawMapView either copies that part or draws the whole map scaled down
// with unit icons. The status lines for a unit go to text boxes or to a floating text by the
// mouse.
int32_t gMapPixelWidth = 0;
int32_t gMapPixelHeight = 0;
uint8_t gStrategicMap = 0;
// Where the scaled picture lies on the screen, edges included; DrawStrategicMap works it out anew
// when there is a picture to scale.
ViewRect gStrategicRect = {0, 0, 0, 0};
// Whether the grid was on when the strategic view opened, so that leaving it can bring the grid
// back.
uint8_t gGridBeforeStrategic = 0;
// When set, unit details float near the mouse instead of filling text boxes 4 to 6, except for
// calls meant for the status bar.
uint8_t gFloatingUnitInfo = 0;

// The edges of gViewRect belong to the viewport, hence the 1: 0 to 399 is 400 pixels wide.
int MapViewWidth() { return gViewRect.right - gViewRect.left + 1; }
int MapViewHeight() { return gViewRect.bottom - gViewRect.top + 1; }

int ClampMapScroll(int scroll, int pictureSize, int viewSize) {
    // A picture of 1000 pixels in a view of 400 scrolls to 599 at most.
    const int most = pictureSize - viewSize - 1;
    if (scroll > most) scroll = most;
    if (scroll < 0) scroll = 0;
    return scroll;
}

namespace {
// The scroll lowered to what the picture allows, never below 0 (a picture smaller than the viewport shows from
// its corner).
void LowerScrollToPicture() {
    const int mostX = gMapPixelWidth - MapViewWidth() - 1;
    const int mostY = gMapPixelHeight - MapViewHeight() - 1;
    if (gMapScrollX > mostX) gMapScrollX = int16_t(mostX);
    if (gMapScrollY > mostY) gMapScrollY = int16_t(mostY);
    // These tests must come last: a picture of 300 in a view of 400 gives a limit of -101, which
    // is raised to 0 here.
    if (gMapScrollX < 0) gMapScrollX = 0;
    if (gMapScrollY < 0) gMapScrollY = 0;
}

// Gives null outside the map, so callers can pass a column and row without testing them first.
const ScenarioHex* HexWord(int column, int row) {
    if (column < 0 || row < 0 || column >= gGameMap.width || row >= gGameMap.height) return nullptr;
    return GetScenarioHex(column, row);
}

// Frame 12 for victory and supply, 11 victory only, 10 supply only, -1 none.
int MarkerFrame(uint32_t bits) {
    // Any one of the six victory bits is enough, and likewise any of the four supply bits.
    const bool victory = (bits & (0x3Fu << HEX_VICTORY0_SHIFT)) != 0;
    const bool supply = (bits & (0xFu << HEX_SUPPLY_SHIFT)) != 0;
    if (victory && supply) return 12;
    if (victory) return 11;
    if (supply) return 10;
    return -1;
}

// Draws a frame of a sheet into the map image (no screen area becomes dirty: the map image is not the screen).
void DrawIntoMapImage(const ShapeSheet& sheet, int frame, int x, int y) {
    if (!sheet.file || frame < 0 || frame >= sheet.count) return;
    DrawShape(&gMapPane, sheet.file, frame, x, y);
}
}  // namespace

bool GetMapTileName(int mapNumber, int column, int row, char* out, int outSize) {
    if (mapNumber < 0 || mapNumber > 99 || column < 0 || column > 9 || row < 0 || row > 9) return false;
    // Column comes before row: map 7, column 2, row 1 gives map0721.shp. The limits above keep
    // column and row to one digit each and the map number to two.
    const int n = mapNumber < 10 ? std::snprintf(out, size_t(outSize), "map0%i%i%i.shp", mapNumber, column, row)
                                 : std::snprintf(out, size_t(outSize), "map%i%i%i.shp", mapNumber, column, row);
    // snprintf returns the length it needed, so a name cut short by the buffer counts as a
    // failure.
    return n > 0 && n < outSize;
}

bool ViewLoadMapImage(int mapNumber) {
    DebugLog("the map number is %d \n", mapNumber);
    // Stays -1 unless a picture is loaded, so a failed load leaves no current map number even
    // though the old picture is still there.
    gCurrentMap = -1;
    // With -1 no tile is read: the hex counts, the scroll and the overlays are just renewed for
    // the picture at hand.
    if (mapNumber != -1) {
        const int32_t oldWidth = gMapPixelWidth, oldHeight = gMapPixelHeight;
        gMapPixelWidth = gMapPixelHeight = 0;
        bool first = true;
        for (int row = 0; row < 4; row++)
            for (int column = 0; column < 3; column++) {
                char name[32];
                int32_t size = 0;
                uint8_t* file = GetMapTileName(mapNumber, column, row, name, sizeof name)
                                    ? LoadWholeFile(name, FOLDER_MAP, &size, nullptr)
                                    : nullptr;
                if (file && GetShapeCount(file, size) < 1) {
                    DebugLog("the map tile %s is not a picture \n", name);
                    std::free(file);
                    file = nullptr;
                }
                if (!file) {
                    // Only a missing first tile fails the load. Once one tile has been drawn the
                    // old picture is partly overwritten, so later gaps are accepted.
                    if (first) {
                        // The old picture stays, and so does its size.
                        gMapPixelWidth = oldWidth;
                        gMapPixelHeight = oldHeight;
                        return false;
                    }
                    // This leaves the column loop only; the next row is still tried.
                    break;  // the rest of this row stays as it was
                }
                first = false;
                ShapeSheet tile = {file, 1, size};
                int w = 0, h = 0;
                GetFrameSize(0, &tile, &w, &h);
                // A tile larger than its cell is cut to it.
                if (w > kMapTileWidth) w = kMapTileWidth;
                if (h > kMapTileHeight) h = kMapTileHeight;
                const int x0 = column * kMapTileWidth, y0 = row * kMapTileHeight;
                // The pane limits drawing to this tile's cell, and the next two lines keep it
                // within the map image.
                RasterPane cell = {gMapPane.window, x0, y0, x0 + kMapTileWidth - 1, y0 + kMapTileHeight - 1};
                if (cell.x1 > gMapPane.x1) cell.x1 = gMapPane.x1;
                if (cell.y1 > gMapPane.y1) cell.y1 = gMapPane.y1;
                DrawShape(&cell, file, 0, 0, 0);
                // The width is the sum over the top row and the height the sum over the left
                // column, so gaps elsewhere do not change the picture's size.
                if (row == 0) gMapPixelWidth += w;
                if (column == 0) gMapPixelHeight += h;
                std::free(file);
            }
        if (gMapPixelWidth > kMapImageSide) gMapPixelWidth = kMapImageSide;
        if (gMapPixelHeight > kMapImageSide) gMapPixelHeight = kMapImageSide;
        gCurrentMap = int16_t(mapNumber);
        // The shading remembered belongs to the old picture.
        ResetHexShadeCache();
    }
    if (gMapPixelWidth > 0 && gMapPixelHeight > 0) {
        int hx = 0, hy = 0;
        // The hex under the last pixel gives the highest column and row, and adding 1 makes counts
        // of them: hex 44, 39 means 45 by 40. The counts are held between 1 and 45 by 40.
        MapPixelToHex(gMapPixelWidth - 1, gMapPixelHeight - 1, &hx, &hy);
        hx += 1;
        hy += 1;
        if (hx > 45) hx = 45;
        if (hy > 40) hy = 40;
        if (hx < 1) hx = 1;
        if (hy < 1) hy = 1;
        gGameMap.width = uint16_t(hx);
        gGameMap.height = uint16_t(hy);
    }
    LowerScrollToPicture();
    // The overlays need the new hex counts for their loops, and they must follow the tiles, which
    // would cover them.
    DrawAllHexOverlays();
    gMapMoved = 1;
    return true;
}

void ViewDrawHexOverlay(int column, int row) {
    const ScenarioHex* hex = HexWord(column, row);
    if (!hex) return;
    const int nation = int(hex->bits & HEX_NATION_MASK);
    // A hex without a nation gets neither flag nor marker.
    if (nation == 0) return;
    int cx = 0, cy = 0;
    GetHexCenter(column, row, &cx, &cy);
    int w = 0, h = 0;
    GetFrameSize(nation - 1, &gFlagShapes, &w, &h);
    // Nations count from 1 and frames from 0. The frame is centred sideways and its lower edge
    // lies 25 pixels below the hex centre, whatever its height: one 12 high starts at cy + 13. The
    // marker below works the same way with 29.
    DrawIntoMapImage(gFlagShapes, nation - 1, cx - w / 2, cy - h + 25);
    const int marker = MarkerFrame(hex->bits);
    if (marker < 0) return;
    GetFrameSize(marker, &gMainButtonShapes, &w, &h);
    DrawIntoMapImage(gMainButtonShapes, marker, cx - w / 2, cy - h + 29);
}

void DrawAllHexOverlays() {
    for (int column = 0; column < gGameMap.width; column++)
        for (int row = 0; row < gGameMap.height; row++) ViewDrawHexOverlay(column, row);
}

void DrawBlownBridges() {
    // Frame i of the bridge sheet is the picture of bridge i, so both lists must keep the same
    // order.
    for (int i = 0; i < kMaxBridges && i < gNumBridges; i++)
        if (gBridgeBlown[i]) DrawIntoMapImage(gBridgeShapes, i, gBridges[i].picX, gBridges[i].picY);
    gMapMoved = 1;
}

void SetViewport(int left, int top, int right, int bottom, bool redraw) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // A rectangle reaching outside the 640 by 480 screen is refused whole, and the old viewport
    // stays.
    if (left < 0 || top < 0 || right >= 640 || bottom >= 480) return;
    gViewRect = {left, top, right, bottom};
    // The pane carries the same edges as gViewRect, so the two have to change together.
    gViewPane = {&gMainBufferWindow, left, top, right, bottom};
    // A larger viewport allows less scroll: with a picture of 1000, going from 400 to 500 wide
    // lowers the limit from 599 to 499.
    LowerScrollToPicture();
    if (redraw) {
        gDirtyAll = 1;
        RedrawAll(true);
    }
}

void CentreViewOnPixel(int x, int y) {
    // Pixel 500 in a view of 400 gives a scroll of 300. Near the edge of the picture the clamp
    // wins, and the pixel is then not in the middle.
    gMapScrollX = int16_t(ClampMapScroll(x - MapViewWidth() / 2, gMapPixelWidth, MapViewWidth()));
    gMapScrollY = int16_t(ClampMapScroll(y - MapViewHeight() / 2, gMapPixelHeight, MapViewHeight()));
    gMapMoved = 1;
}

void CentreViewOnHex(int column, int row) {
    int x = 0, y = 0;
    GetHexCenter(column, row, &x, &y);
    CentreViewOnPixel(x, y);
}

void CentreViewOnDeployHex(const UnitRecord* unit) {
    if (!unit) return;
    // Searches row by row from the top and takes the first hex that accepts the unit; if none
    // does, the view stays put.
    for (int row = 0; row < gGameMap.height; row++)
        for (int column = 0; column < gGameMap.width; column++)
            if (CanPlaceUnitAt(column, row, unit)) {
                CentreViewOnHex(column, row);
                return;
            }
}

namespace {
// Whether a map rectangle reaches into the inner viewport area (80 pixels in from the sides, 40 from top and
// bottom).
bool OverlapsInnerView(int left, int top, int right, int bottom) {
    const int innerLeft = gMapScrollX + 80, innerRight = gMapScrollX + MapViewWidth() - 80;
    const int innerTop = gMapScrollY + 40, innerBottom = gMapScrollY + MapViewHeight() - 40;
    return right > innerLeft && left < innerRight && bottom > innerTop && top < innerBottom;
}
}  // namespace

// True only when the view was moved, which tells ViewTurnToFace to redraw. An object without a
// rectangle, or one already reaching into the inner area, gives false.
bool CentreViewOnObject(int object) {
    int left = 0, top = 0, w = 0, h = 0;
    if (!GetObjectRect(object, &left, &top, &w, &h)) return false;
    if (OverlapsInnerView(left, top, left + w, top + h)) return false;
    CentreViewOnPixel(left + w / 2, top + h / 2);
    return true;
}

bool ViewCentreViewOnTwoObjects(const UnitRecord* unitA, const UnitRecord* unitB) {
    if (!unitA || !unitB) return false;
    int la = 0, ta = 0, wa = 0, ha = 0, lb = 0, tb = 0, wb = 0, hb = 0;
    if (!GetObjectRect(unitA->mapObject, &la, &ta, &wa, &ha) || !GetObjectRect(unitB->mapObject, &lb, &tb, &wb, &hb))
        return false;
    const int ax = la + wa / 2, ay = ta + ha / 2, bx = lb + wb / 2, by = tb + hb / 2;
    // The test uses the rectangle spanned by the two sprite centres. It may have no height or no
    // width, and the strict comparisons still work for that.
    const int left = ax < bx ? ax : bx, right = ax < bx ? bx : ax;
    const int top = ay < by ? ay : by, bottom = ay < by ? by : ay;
    if (OverlapsInnerView(left, top, right, bottom)) return false;
    CentreViewOnPixel((left + right) / 2, (top + bottom) / 2);
    return true;
}

void BlitMapWindow(int scrollX, int scrollY) {
    const int vw = MapViewWidth(), vh = MapViewHeight();
    if (vw <= 0 || vh <= 0 || !gBackSurface) return;
    if (scrollX < 0) scrollX = 0;
    if (scrollY < 0) scrollY = 0;
    // What the picture holds of the window; the rest of the viewport is filled.
    int w = gMapPixelWidth - scrollX, h = gMapPixelHeight - scrollY;
    if (w > vw) w = vw;
    if (h > vh) h = vh;
    // A scroll beyond the picture gives a negative size; as 0 it skips the copy and the whole
    // viewport is filled.
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    if (w > 0 && h > 0 && gMapSurface) {
        // These rectangles leave out their right and bottom edges, while gViewRect includes its
        // own; that is why the fills below add 1.
        const DdRect source = {scrollX, scrollY, scrollX + w, scrollY + h};
        const DdResult r = DdBltFast(gBackSurface, gViewRect.left, gViewRect.top, gMapSurface, &source, DDBLTFAST_WAIT);
        if (r != 0) OutputError(r, __LINE__, VK_FILE_NAME);
    }
    // The right strip takes the full height and the lower one only the picture's width, so they do
    // not overlap. A 300 by 200 picture in a 400 by 350 view leaves strips of 100 by 350 and 300
    // by 150.
    if (w < vw) {
        const DdRect right = {gViewRect.left + w, gViewRect.top, gViewRect.right + 1, gViewRect.bottom + 1};
        DdFill(gBackSurface, &right, kMapBeyondColour);
    }
    if (h < vh && w > 0) {
        const DdRect below = {gViewRect.left, gViewRect.top + h, gViewRect.left + w, gViewRect.bottom + 1};
        DdFill(gBackSurface, &below, kMapBeyondColour);
    }
    AddDirtyRect(gViewRect.left, gViewRect.top, gViewRect.right, gViewRect.bottom);
}

void RedrawMapView() {
    if (gStrategicMap) {
        DrawStrategicMap();
        return;
    }
    BlitMapWindow(gMapScrollX, gMapScrollY);
}

namespace {
bool UnitSeenByViewer(const UnitRecord* u) {
    // Without fog every unit is seen. With it, the viewer's own side is seen while there is an
    // active player, and otherwise bit 0x8 of the unit's flags decides.
    if (!gFogOfWar) return true;
    if (gActivePlayer >= 0 && u->side == gViewSide) return true;
    return (u->flags & 0x8u) != 0;
}
}  // namespace

void DrawStrategicMap() {
    // The main frame around the view is the map screen's, drawn by its draw step before this.
    FillScreenRect(gViewRect.left, gViewRect.top, gViewRect.right, gViewRect.bottom, 0);
    // Has to run before the map surface is scaled below; ToggleStrategicMap draws the objects
    // again on leaving.
    RestoreAllObjectBackgrounds();
    const int W = MapViewWidth(), H = MapViewHeight();
    const int PW = gMapPixelWidth, PH = gMapPixelHeight;
    AddDirtyRect(gViewRect.left, gViewRect.top, gViewRect.right, gViewRect.bottom);
    // Nothing to scale without a picture.
    if (PW <= 0 || PH <= 0 || W <= 0 || H <= 0) return;
    // Compares the height the picture would have at full width with the room there is. A square
    // picture of 1000 in a view of 400 by 300 would need 400, so it takes the full height and a
    // width of 300; one of 1000 by 500 needs 200 and takes the full width.
    if (H < W * PH / PW) {
        const int w = H * PW / PH, cx = (gViewRect.left + gViewRect.right) / 2;
        gStrategicRect = {cx - w / 2, gViewRect.top, cx + w / 2, gViewRect.bottom};
    } else {
        const int h = W * PH / PW, cy = (gViewRect.top + gViewRect.bottom) / 2;
        gStrategicRect = {gViewRect.left, cy - h / 2, gViewRect.right, cy + h / 2};
    }
    const ViewRect& R = gStrategicRect;
    const DdRect source = {0, 0, PW, PH};
    const DdRect target = {R.left, R.top, R.right + 1, R.bottom + 1};
    BltRectToBackBuffer(gMapSurface, &source, &target, 0);
    // Multiplying before dividing keeps the precision in whole numbers: pixel 500 of 1000 lands at
    // 400 * 500 / 1000 = 200 within a target 400 wide.
    const auto scaleX = [&](int hx) { return R.left + (R.right - R.left + 1) * hx / PW; };
    const auto scaleY = [&](int hy) { return R.top + (R.bottom - R.top + 1) * hy / PH; };
    for (int row = 0; row < gGameMap.height; row++)
        for (int column = 0; column < gGameMap.width; column++) {
            const ScenarioHex* hex = HexWord(column, row);
            const int nation = hex ? int(hex->bits & HEX_NATION_MASK) : 0;
            if (!nation) continue;
            int hx = 0, hy = 0;
            GetHexCenter(column, row, &hx, &hy);
            const int sx = scaleX(hx), sy = scaleY(hy);
            if (gFlagShapes.file && nation - 1 < gFlagShapes.count)
                DrawShape(&gScreenPane, gFlagShapes.file, nation - 1, sx - 10, sy - 6);
            const int marker = MarkerFrame(hex->bits);
            if (marker >= 0 && gMainButtonShapes.file && marker < gMainButtonShapes.count)
                DrawShape(&gScreenPane, gMainButtonShapes.file, marker, sx - 13, sy - 9);
        }
    for (const MapObject& o : gMapObjects) {
        if (o.kind != OBJ_KIND_UNIT || !(o.flags & OBJ_IN_USE)) continue;
        if (gFogOfWar && (o.flags & OBJ_HIDDEN)) continue;
        const UnitRecord* u = GetUnit(o.player, o.slot);
        // Country 0 has no icon, and the frame number below is counted from country 1.
        if (!u || u->state < 2 || u->country == 0) continue;
        const EquipmentRecord* e = GetUnitEquipment(u);
        // The air layer shows only equipment classes 10 to 13; the other layer filters no classes.
        if (gAirLayer && (!e || e->equipClass < 10 || e->equipClass > 13)) continue;
        if (!UnitSeenByViewer(u)) continue;
        int hx = 0, hy = 0;
        GetHexCenter(u->x, u->y, &hx, &hy);
        // Units of the active player with bit 0x4000 clear use the icons from frame 77, all others
        // those from 52. Country 1 is thus frame 77 or 52.
        const bool mayAct = u->player == gActivePlayer && !(u->flags & 0x4000u);
        const int frame = u->country - 1 + (mayAct ? 77 : 52);
        if (gFlagShapes.file && frame < gFlagShapes.count)
            DrawShape(&gScreenPane, gFlagShapes.file, frame, scaleX(hx), scaleY(hy) - 5);
    }
}

void ToggleStrategicMap() {
    if (gStrategicMap) gPageScroll[0] = gPageScroll[1] = -1;
    gStrategicMap = !gStrategicMap;
    if (!gStrategicMap) {
        // ToggleHexGrid flips the setting, so it is called only when the grid was on before and is
        // off now.
        if (gGridBeforeStrategic && !gShowHexGrid) ToggleHexGrid();
        DrawAllObjectsOnMap(0, 1);
    } else {
        // The setting must be saved before the next line switches the grid off.
        gGridBeforeStrategic = gShowHexGrid;
        if (gShowHexGrid) ToggleHexGrid();
    }
    gMapMoved = 1;
    RedrawAll(true);
}

void ViewSetMapLayer(int air) {
    for (const MapObject& o : gMapObjects) {
        if (o.kind != OBJ_KIND_UNIT || !(o.flags & OBJ_IN_USE)) continue;
        const UnitRecord* u = GetUnit(o.player, o.slot);
        const EquipmentRecord* e = u ? GetUnitEquipment(u) : nullptr;
        // Only hexes holding a unit of the chosen layer change: it is shown and the other layer's
        // unit there is hidden. Elsewhere a unit of the other layer stays as it was.
        if (!e || e->medium != (air ? 1 : 0)) continue;
        ShowUnitAtHex(u->x, u->y, air ? 1 : 0);
        HideUnitAtHex(u->x, u->y, air ? 0 : 1);
    }
    DrawAllObjectsOnMap(0, 1);
}

void ShowUnitStatus(const UnitRecord* unit, bool inStatusBar, bool noFuelAmmo) {
    if (!unit || unit->state < 2) return;
    const char* name = GetUnitName(unit);
    const char* equipment = GetUnitSlotEquipmentName(unit, 0);
    if (inStatusBar || !gFloatingUnitInfo) {
        // The boxes are repainted before the fog test, so pointing at an unseen enemy wipes the
        // lines of the unit shown before.
        RepaintTextBox(4);
        RepaintTextBox(5);
        RepaintTextBox(6);
        if (inStatusBar && gFogOfWar && unit->side != gViewSide && !(unit->flags & 0x8u)) return;
        PrintTextBox(4, 15, 227, "%s", name);
        PrintTextBox(5, 15, 227, "%s", equipment);
        char text[128] = "";
        if (inStatusBar && !noFuelAmmo) {
            const EquipmentRecord* e = GetUnitEquipment(unit);
            // Equipment with no fuel capacity gets no fuel entry, and the same goes for ammunition
            // below.
            if (e && e->maxFuel) std::snprintf(text, sizeof text, "%s%-3d ", GetText(TEXT_MISC, 21), unit->fuel);
            if (e && e->maxAmmo) {
                char more[128];
                // A second buffer is needed because snprintf may not read from the text it is
                // writing. Ammunition is shown halved and rounded down, so 13 appears as 6.
                std::snprintf(more, sizeof more, "%s%s%-3d", text, GetText(TEXT_MISC, 20), unit->ammo / 2);
                std::memcpy(text, more, sizeof text);
            }
        } else if (!inStatusBar) {
            std::snprintf(text, sizeof text, "%s%d", GetText(TEXT_MISC, 25), unit->entrenchLevel);
        }
        if (text[0]) PrintTextBox(6, 15, 227, "%s", text);
        return;
    }
    char text[256];
    int n = std::snprintf(text, sizeof text, "%s\n", name);
    int lines = 1;
    // When name and equipment are the same text, it appears once. The tests on n stop further
    // lines once the buffer is full, because snprintf reports the length it wanted and not what it
    // wrote.
    if (std::strcmp(name, equipment) != 0 && n > 0 && n < int(sizeof text)) {
        n += std::snprintf(text + n, sizeof text - size_t(n), "%s\n", equipment);
        lines++;
    }
    if (n > 0 && n < int(sizeof text))
        std::snprintf(text + n, sizeof text - size_t(n), "%s%d\n", GetText(TEXT_MISC, 25), unit->entrenchLevel);
    const int nameWidth = GetTextWidth(name), equipmentWidth = GetTextWidth(equipment);
    const int width = nameWidth > equipmentWidth ? nameWidth : equipmentWidth;
    // One name line gives a height of 30 and two give 40; the entrenchment line is not counted in
    // lines.
    const int height = 10 * lines + 20;
    int cx = 0, cy = 0;
    int column = 0, row = 0;
    // The text is placed by the hex under the mouse, or by the unit's own hex when the mouse is on
    // none.
    if (!ScreenToHex(gMouseX, gMouseY, &column, &row)) {
        column = unit->x;
        row = unit->y;
    }
    GetHexCenter(column, row, &cx, &cy);
    // From map pixels to screen pixels: add the viewport's corner and take off the scroll. The
    // tests below then push the text back inside the viewport.
    int x = cx + gViewRect.left - gMapScrollX - width / 2;
    int y = cy + gViewRect.top - gMapScrollY - 40;
    if (y < gViewRect.top) y = gViewRect.top;
    if (y + height > gViewRect.bottom) y = gViewRect.bottom - height;
    if (x < gViewRect.left) x = gViewRect.left;
    if (x + width > gViewRect.right) x = gViewRect.right - width;
    // The text goes in through %s, so a percent sign in a name is not read as a format.
    ShowHelpText(x, y, 0, "%s", text);
}

void ViewShowCombatPreview(const UnitRecord* attacker, const UnitRecord* defender, int attackerLosses,
                           int defenderLosses) {
    (void)attacker;
    // Called for outside the status bar, so the defender is shown with its entrenchment and
    // without fuel or ammunition.
    ShowUnitStatus(defender, false, true);
    // The losses are left in gScratchText and not printed here. Padding to three places keeps the
    // length the same for numbers of one to three digits.
    std::snprintf(gScratchText, sizeof gScratchText, "%s%-3d%s%-3d", GetText(TEXT_MISC, 23), attackerLosses,
                  GetText(TEXT_MISC, 24), defenderLosses);
}
