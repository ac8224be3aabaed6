// Hex geometry and the accessors through which the rules read a hex's map, scenario and grid cells.
#include "world/Hex.h"

#include <cstdlib>

#include "shell/Loop.h"
#include "world/Equipment.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Hooks.h"
#include "world/WorldPending.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

// Both sets hold the same outline; only set 0 is read.
const HexSide gHexSides[2][6] = {
    {{15, 0, 44, 0}, {44, 0, 59, 24}, {59, 25, 44, 49}, {44, 49, 15, 49}, {15, 49, 0, 25}, {0, 24, 15, 0}},
    {{15, 0, 44, 0}, {44, 0, 59, 24}, {59, 25, 44, 49}, {44, 49, 15, 49}, {15, 49, 0, 25}, {0, 24, 15, 0}},
};
ViewRect gViewRect = {0, 0, 639, 479};
// Picks the outline set that the pitch, width and height below are derived from.
int16_t gHexMetricsIx = 0;
// Second result of GetHexDirection: one bit per direction number (1 << DIR_x) for the two
// directions a line runs exactly between, or 0 when the direction is unambiguous.
uint8_t gHexSideMask = 0;
// Both pointers are left behind by GetUnitAtHex for the last hex it looked up inside the grid;
// null means that layer is empty.
UnitRecord* gHexUnitAir = nullptr;
UnitRecord* gHexUnitSurface = nullptr;
uint8_t gNumFacings = 16;
// The map screen shows the air layer of units (set) or the surface layer.
uint8_t gAirLayer = 0;
const uint8_t gHeadingTable[16] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3};

// The outline gives a pitch of 45, a width of 60 and a height of 50 pixels, so neighbouring
// columns overlap by 15.
int HexColumnPitch() { return gHexSides[gHexMetricsIx][0].x2 + 1; }
int HexWidth() { return gHexSides[gHexMetricsIx][1].x2 + 1; }
int HexHeight() { return gHexSides[gHexMetricsIx][2].y2 + 1; }

// The coordinates are changed even when the neighbour lies off the map, so the result must be
// tested before they are used. The starting hex must be on the map, as only the edge being crossed
// is tested. Odd columns sit half a hex lower, which is why the diagonals depend on parity:
// north-east of (4,3) is (5,2), but of (5,3) it is (6,3).
bool GetNeighbourHex(int direction, int16_t* x, int16_t* y) {
    const int w = gGameMap.width, h = gGameMap.height;
    const int cx = *x, cy = *y;
    const bool even = (cx & 1) == 0;
    switch (direction) {
        case DIR_N: *y = int16_t(cy - 1); return cy > 0;
        case DIR_S: *y = int16_t(cy + 1); return cy + 1 < h;
        case DIR_E: *x = int16_t(cx + 1); return cx + 1 < w;
        case DIR_W: *x = int16_t(cx - 1); return cx > 0;
        case DIR_NE:
            *x = int16_t(cx + 1);
            *y = int16_t(even ? cy - 1 : cy);
            return cx + 1 < w && (cy > 0 || !even);
        case DIR_SE:
            *x = int16_t(cx + 1);
            *y = int16_t(even ? cy : cy + 1);
            return cx + 1 < w && (even || cy + 1 < h);
        // The western cases test the parity of the target column, which is the opposite of the
        // starting one: south-west of (4,3) is (3,3), and of (5,3) it is (4,4).
        case DIR_SW:
            *x = int16_t(cx - 1);
            *y = int16_t(((cx - 1) & 1) ? cy : cy + 1);
            return cx > 0 && (((cx - 1) & 1) || cy + 1 < h);
        case DIR_NW:
            *x = int16_t(cx - 1);
            *y = int16_t(((cx - 1) & 1) ? cy - 1 : cy);
            return cx > 0 && (cy > 0 || !even);
        default: return true;
    }
}

namespace {
// Rows doubled, odd columns half a step lower, so that hex steps become whole numbers.
int DoubledRow(int x, int y) { return 2 * y + (x & 1); }
}  // namespace

int GetHexDirection(int x1, int y1, int x2, int y2) {
    const int dx = x2 - x1;
    const int dr = DoubledRow(x2, y2) - DoubledRow(x1, y1);
    const int ax = std::abs(2 * dx), ar = std::abs(dr);
    gHexSideMask = 0;
    // The same hex answers north with an empty mask, just like a true north line, so callers that
    // care compare the positions first.
    if (dx == 0 && dr == 0) return DIR_N;
    if (ar == 0) {
        // A level line runs through no hex side but between two neighbours: the mask names NE and
        // SE (bits 1 and 3) or SW and NW (bits 5 and 7).
        gHexSideMask = dx > 0 ? 0x0A : 0xA0;
        return dx > 0 ? DIR_E : DIR_W;
    }
    // The border between a diagonal and north or south lies where the doubled rows are three times
    // the columns. From (0,0) to (1,1) dr is 3 and dx is 1, so 6 equals 6: the answer is SE and
    // the mask 0x18 adds S as the equal choice.
    if (2 * ar <= 3 * ax) {
        int dir;
        uint8_t mask;
        if (dx >= 0 && dr >= 0)
            dir = DIR_SE, mask = 0x18;
        else if (dx < 0 && dr >= 0)
            dir = DIR_SW, mask = 0x30;
        else if (dx >= 0)
            dir = DIR_NE, mask = 0x03;
        else
            dir = DIR_NW, mask = 0x81;
        if (2 * ar == 3 * ax) gHexSideMask = mask;
        return dir;
    }
    return dr > 0 ? DIR_S : DIR_N;
}

int ComputeHexDistance(int row1, int col1, int row2, int col2) {
    const int dx = std::abs(col2 - col1);
    const int dr = std::abs(DoubledRow(col2, row2) - DoubledRow(col1, row1));
    // Each column step also moves one doubled row for free, and what remains costs one step per
    // two. From column 0, row 0 to column 1, row 2: dx = 1, dr = 5, so 1 + 4 / 2 = 3. The two
    // always share parity, so the division is exact. Note that rows come before columns in the
    // arguments.
    return dr < dx ? dx : dx + (dr - dx) / 2;
}

int GetHexDistance(int x1, int y1, int x2, int y2) { return ComputeHexDistance(y1, x1, y2, x2); }

// The longer difference plus half the shorter, ignoring the column offset: differences of 3 and 4
// give 5. It works in bytes, so it suits only map-sized differences.
int GetApproxHexDistance(int x1, int y1, int x2, int y2) {
    const uint8_t ax = uint8_t(std::abs(x1 - x2)), ay = uint8_t(std::abs(y1 - y2));
    return ay < ax ? uint8_t(ax + ay / 2) : uint8_t(ay + ax / 2);
}

// Column 1 is the first whole column: its centre is at 30, while that of column 0 is at -15, left
// of the map's origin. In y, odd columns are shifted down by half a height: (1,0) is at (30,25)
// and (2,0) at (75,0).
int GetHexCenterX(int x) { return HexColumnPitch() * (x - 1) + HexWidth() / 2; }
int GetHexCenterY(int x, int y) { return HexHeight() * y + (((x - 1) % 2 == 0) ? HexHeight() / 2 : 0); }
void GetHexCenter(int x, int y, int* px, int* py) {
    if (px) *px = GetHexCenterX(x);
    if (py) *py = GetHexCenterY(x, y);
}

// A 45-pixel strip k can touch only columns k and k + 1, so the point goes to the nearer of two
// centres: a in column k + 1 and b in column k. The half row u decides whether b lies above or
// below a. For (50,30), k = 1, a is (75,50) and b is (30,25); the squared distances 1025 and 425
// give hex (1,0). The numbers are those of the outline set, written out, and must change with it.
bool MapPixelToHex(int px, int py, int* x, int* y) {
    const int k = px / 45;
    const bool kEven = (k % 2) == 0;
    const int u = kEven ? py / 25 : (py + 25) / 25;
    const int t = kEven ? py / 50 : (py + 25) / 50;
    const int ax = 45 * k + 30, ay = kEven ? 50 * t + 25 : 50 * t;
    const int bx = 45 * k - 15, by = (u % 2 == 0) ? ay - 25 : ay + 25;
    int bRow;
    if (kEven)
        bRow = (u % 2 == 0) ? t : t + 1;
    else
        bRow = py / 50;
    const long da = long(px - ax) * (px - ax) + long(py - ay) * (py - ay);
    const long db = long(px - bx) * (px - bx) + long(py - by) * (py - by);
    int rx, ry;
    if (db <= da)
        rx = k, ry = bRow;
    else
        rx = k + 1, ry = t;
    if (x) *x = rx;
    if (y) *y = ry;
    // Only negative results are refused; a point beyond the right or bottom edge still answers
    // true, so the caller checks the map's size.
    return rx >= 0 && ry >= 0;
}

bool ScreenToHex(int sx, int sy, int* x, int* y) {
    // Outside the viewport x and y are left untouched.
    if (sx < gViewRect.left || sx > gViewRect.right || sy < gViewRect.top || sy > gViewRect.bottom) return false;
    return MapPixelToHex(sx - gViewRect.left + gMapScrollX, sy - gViewRect.top + gMapScrollY, x, y);
}

int HeadingFromVector(int x1, int y1, int x2, int y2) {
    const int n = gNumFacings;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx == 0 && dy == 0) return 0;
    // With 16 facings, heading 0 is east and the count runs counter-clockwise on the screen: up is
    // 4, left 8, down 12. The branch also keeps the divisor nonzero, since equal points have
    // already returned. A downward line that rounds to 16 wraps to 0 at the end.
    int v = dx < dy ? n / 4 - dx * (n / 8) / dy : dy * (n / 4) / dx;
    if (x2 < x1) v = n / 2 - v;
    if (y1 < y2) v = n - v;
    return v < 16 ? v : 0;
}

bool GetUnitAtHex(int x, int y, bool otherLayer, bool allowHidden, int* player, int* slot) {
    if (x < 0 || y < 0 || x >= 50 || y >= 50) return false;
    const MoveGridHalf& cell = gMoveGrid[y][x].half[0];
    // A player number of 4 or more marks an empty layer.
    gHexUnitSurface = cell.surfacePlayer < 4 ? GetUnit(cell.surfacePlayer, cell.surfaceSlot) : nullptr;
    gHexUnitAir = cell.airPlayer < 4 ? GetUnit(cell.airPlayer, cell.airSlot) : nullptr;
    UnitRecord* found = nullptr;
    UnitRecord* active = (gActivePlayer >= 0 && gActivePlayer < 4) ? GetUnit(gActivePlayer, gActiveUnit) : nullptr;
    // The active unit's opposite layer is tried first when that unit stands in this hex or is air
    // defence, wherever it stands. If that layer is empty, the choice falls back to the layer the
    // map shows, then to the remaining one.
    if (otherLayer && active) {
        const EquipmentRecord* e = GetUnitEquipment(active);
        if ((active->x == x && active->y == y) || GetUnitClass(active) == CLASS_AIR_DEFENSE)
            found = e->medium == 1 ? gHexUnitSurface : gHexUnitAir;
    }
    if (!found) {
        if (gAirLayer)
            found = gHexUnitAir ? gHexUnitAir : gHexUnitSurface;
        else
            found = gHexUnitSurface ? gHexUnitSurface : gHexUnitAir;
    }
    if (!found) return false;
    if (player) *player = found->player;
    if (slot) *slot = found->slot;
    // The player and slot are filled in even when fog hides the unit and the answer is false, so
    // they alone do not prove that it may be shown.
    return !gFogOfWar || found->side == gViewSide || (found->flags & UNIT_SPOTTED) || allowHidden;
}

int GetHexTerrain(int x, int y) {
    if (x < 0 || y < 0 || x >= gGameMap.width || y >= gGameMap.height) return TERRAIN_CLEAR;
    return GetMapHexTerrainPtr(x, y)->terrain;
}

bool HexHasRoad(int x, int y) {
    // The map's own size and the array's fixed 45 by 40 are both tested, as the cell is indexed
    // directly here.
    if (x < 0 || y < 0 || x >= gGameMap.width || y >= gGameMap.height || x >= 45 || y >= 40) return false;
    return gGameMap.hexes[y][x].roads != 0;
}

MapHex* GetMapHexTerrainPtr(int x, int y) {
    // Out-of-range coordinates yield the cell at (0,0) and never null, so a write through the
    // pointer would land in that real hex; GetScenarioHex follows the same rule.
    if (x < 0 || y < 0 || x > 44 || y >= 40) return &gGameMap.hexes[0][0];
    return &gGameMap.hexes[y][x];
}

ScenarioHex* GetScenarioHex(int x, int y) {
    if (x < 0 || y < 0 || x > 44 || y >= 40) return &gScenario.hexes[0][0];
    return &gScenario.hexes[y][x];
}

uint8_t* GetOccupancyLayer(int x, int y, int layer) {
    if (x < 0 || y < 0 || x > 44 || y >= 40) x = 0, y = 0;
    MoveGridHalf& h = gMoveGrid[y][x].half[0];
    // The pointer is to the player byte, and SetUnitHidden reads the slot as the byte after it, so
    // the two fields must stay adjacent in this order.
    return layer == 1 ? &h.airPlayer : &h.surfacePlayer;
}

bool IsVictoryHexForSide(int x, int y, int side) {
    const uint32_t bits = GetScenarioHex(x, y)->bits;
    const int shift = side == 0 ? HEX_VICTORY0_SHIFT : HEX_VICTORY1_SHIFT;
    // Each side has a three-bit field here, and any nonzero value counts; supply below uses a
    // single bit per player.
    return (bits >> shift) & 7;
}

bool IsSupplyHexForPlayer(int x, int y, int player) {
    if (player < 0 || player > 3) return false;
    return (GetScenarioHex(x, y)->bits >> (HEX_SUPPLY_SHIFT + player)) & 1;
}

void MarkHexSpotted(int x, int y, int side) {
    if (side < 0 || side > 1) return;
    GetScenarioHex(x, y)->bits |= 1u << (HEX_SEEN_SHIFT + side);
}

namespace {
void SetUnitHidden(int x, int y, int layer, bool hidden) {
    // Does nothing while gAppActive is set, and skips empty layers, so callers need not check for
    // a unit first.
    if (layer < 0 || layer > 1 || gAppActive) return;
    const uint8_t* entry = GetOccupancyLayer(x, y, layer);
    if (entry[0] >= 4) return;
    const UnitRecord* unit = GetUnit(entry[0], entry[1]);
    if (unit) SetObjectHidden(unit->mapObject, hidden);
}
}  // namespace

void HideUnitAtHex(int x, int y, int layer) { SetUnitHidden(x, y, layer, true); }
void ShowUnitAtHex(int x, int y, int layer) { SetUnitHidden(x, y, layer, false); }

int QueryHexPair(int, int, int, int) { return 0; }
int KeepHexColumn(int, int x) { return x; }
int KeepHexRow(int, int y) { return y; }
