// Movement range and occupancy: the cost tables, the occupancy grid and the best-first flood of a unit's range.
#include "world/Move.h"

#include <cstring>

#include "shell/Trace.h"
#include "world/CombatPending.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/WorldPending.h"
#include "world/Phase.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Leader.h"
#include "world/Place.h"
#include "world/Supply.h"
#include "world/Transport.h"
#include "world/Victory.h"
#include "platform/Banned.h"

MoveGridCell gMoveGrid[50][50];
MoveQueueEntry gMoveQueue[kMoveQueueSize];
uint16_t gMoveQueueCount = 0;
int16_t gMoveStartPoints = 0;
int16_t gMoveBoundsLeft = 0, gMoveBoundsTop = 0, gMoveBoundsRight = 0, gMoveBoundsBottom = 0;

// Modes: Track, Half Track, Wheeled, Leg, Gun, Air, Deep Naval, Coastal Naval, All Terrain, Amphibious,
// Submerged, and a twelfth pair nothing reads.
#define X 255
#define F 254
const uint8_t gMoveCost[18][12][2] = {
    {{1, 1}, {1, 1}, {2, 2}, {1, 1}, {1, 1}, {1, 1}, {X, X}, {X, X}, {1, 1}, {1, 1}, {X, X}, {X, X}},  // Clear
    {{1, 1}, {1, 1}, {1, 2}, {1, 1}, {1, 1}, {1, 1}, {X, X}, {X, X}, {1, 1}, {1, 1}, {X, X}, {X, X}},  // City
    {{1, 1}, {1, 1}, {1, 2}, {1, 1}, {1, 1}, {1, 1}, {X, X}, {X, X}, {1, 1}, {1, 1}, {X, X}, {X, X}},  // Airfield
    {{2, 2}, {2, 2}, {4, F}, {2, 2}, {1, 1}, {1, 1}, {X, X}, {X, X}, {2, 2}, {2, 2}, {X, X}, {X, X}},  // Forest
    {{4, 4}, {F, F}, {F, F}, {2, 2}, {1, 1}, {1, 1}, {X, X}, {X, X}, {3, 3}, {4, 4}, {X, X}, {X, X}},  // Bocage
    {{2, 2}, {2, 3}, {3, F}, {2, 2}, {1, 1}, {1, 1}, {X, X}, {X, X}, {3, 3}, {2, 3}, {X, X}, {X, X}},  // Hill
    {{F, F}, {F, F}, {F, F}, {F, F}, {F, F}, {1, 1}, {X, X}, {X, X}, {F, F}, {F, F}, {X, X}, {X, X}},  // Mountain
    {{1, 1}, {1, 1}, {3, 3}, {2, 2}, {1, 1}, {1, 1}, {X, X}, {X, X}, {2, 2}, {1, 1}, {X, X}, {X, X}},  // Sand
    {{4, 2}, {4, 2}, {F, 3}, {2, 1}, {X, 1}, {1, 1}, {X, X}, {X, X}, {F, 3}, {3, 3}, {X, X}, {X, X}},  // Swamp
    {{X, X}, {X, X}, {X, X}, {X, X}, {X, X}, {1, 1}, {1, 1}, {2, 2}, {X, X}, {F, F}, {1, 1}, {X, X}},  // Ocean
    {{F, 2}, {F, 2}, {F, 3}, {F, 2}, {F, F}, {1, 1}, {X, X}, {1, X}, {F, 2}, {3, 2}, {X, X}, {X, X}},  // River Ford
    {{1, 1}, {1, 1}, {2, 3}, {1, 1}, {1, 1}, {1, 1}, {X, X}, {X, X}, {1, 2}, {1, 2}, {X, X}, {X, X}},  // Fortification
    {{1, 1}, {1, 1}, {1, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {X, X}},  // Port
    {{2, 2}, {2, 2}, {4, 4}, {1, 1}, {F, F}, {1, 1}, {X, X}, {X, X}, {1, 1}, {2, 2}, {X, X}, {X, X}},  // Stream
    {{X, X}, {X, X}, {X, X}, {X, X}, {X, X}, {1, 1}, {X, X}, {X, X}, {X, X}, {X, X}, {X, X}, {X, X}},  // Escarpment
    {{X, X}, {X, X}, {X, X}, {X, X}, {X, X}, {1, 1}, {X, X}, {X, X}, {X, X}, {X, X}, {X, X}, {X, X}},  // River
    {{2, 2}, {2, 3}, {4, F}, {2, 2}, {1, 1}, {1, 1}, {X, X}, {X, X}, {3, 3}, {2, 3}, {X, X}, {X, X}},  // Rough
    {{1, 1}, {1, 1}, {1, 2}, {1, 1}, {1, 1}, {1, 1}, {X, X}, {X, X}, {1, 1}, {1, 1}, {X, X}, {X, X}},  // Future Use
};
const uint8_t gRoadMoveCost[12][2] = {{1, 1}, {1, 1}, {1, 2}, {1, 1}, {1, 1}, {1, 1},
                                      {X, X}, {X, X}, {1, 1}, {1, 1}, {X, X}, {X, X}};
#undef X
#undef F

namespace {
// The half the flood in progress works on: a full queue drops entries that this half no longer needs.
int sFloodHalf = 0;

int Ground() { return gGroundCondition == 1 ? 1 : 0; }

int MapWidth() { return gGameMap.width < kMapMaxWidth ? gGameMap.width : kMapMaxWidth; }
int MapHeight() { return gGameMap.height < kMapMaxHeight ? gGameMap.height : kMapMaxHeight; }

bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < MapWidth() && y < MapHeight(); }

const EquipmentRecord* EquipmentById(int id) {
    if (id <= 0 || id >= kMaxEquipment || id >= gNumEquipment) return nullptr;
    return &gEquipment[id];
}

bool IsBigShip(const EquipmentRecord* e) {
    return e && (e->equipClass == CLASS_BATTLESHIP || e->equipClass == CLASS_CARRIER);
}

bool IsEmbarked(const UnitRecord* u) {
    return u->embarkedTransport != 0 && u->embarkedTransport == u->currentEquipment;
}

int FloodHalfOf(const UnitRecord* u) {
    return u->organicTransport != 0 && u->organicTransport == u->currentEquipment ? 1 : 0;
}

int SideOfPlayer(int player) { return player >= 0 && player < kMaxPlayers ? gPlayerSlots[player].side : 255; }

bool IsRoughTerrain(int terrain) {
    return terrain == TERRAIN_FOREST || terrain == TERRAIN_HILL || terrain == TERRAIN_MOUNTAIN ||
           terrain == TERRAIN_ROUGH;
}

// The step to each neighbour in the order N, NE, SE, S, SW, NW, for even and for odd columns (odd columns
// stand half a hex lower). A neighbour is on the map exactly when it lies inside the map's bounds.
struct Step {
    int8_t dx, dy;
};
constexpr Step kSteps[2][6] = {
    {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}},
    {{0, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}},
};

// Grid and map offsets of each neighbour from a hex, by column parity.
struct NeighbourOffsets {
    int grid[2][6], map[2][6];
};
constexpr NeighbourOffsets MakeNeighbourOffsets() {
    NeighbourOffsets o{};
    for (int p = 0; p < 2; p++)
        for (int i = 0; i < 6; i++) {
            o.grid[p][i] = kSteps[p][i].dy * 50 + kSteps[p][i].dx;
            o.map[p][i] = kSteps[p][i].dy * kMapMaxWidth + kSteps[p][i].dx;
        }
    return o;
}
constexpr NeighbourOffsets kOffsets = MakeNeighbourOffsets();

// ORs a mark into the six neighbours of a hex (those on the map).
inline void MarkNeighbours(int half, int x, int y, uint16_t value, int width, int height) {
    if (x >= 1 && y >= 1 && x < width - 1 && y < height - 1) {
        MoveGridCell* const cell = &gMoveGrid[y][x];
        for (int i = 0; i < 6; i++) cell[kOffsets.grid[x & 1][i]].half[half].state |= value;
        return;
    }
    for (const Step& s : kSteps[x & 1]) {
        const int nx = x + s.dx, ny = y + s.dy;
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        gMoveGrid[ny][nx].half[half].state |= value;
    }
}

void SetOccupant(int half, int x, int y, int medium, int player, int slot) {
    MoveGridHalf& h = gMoveGrid[y][x].half[half];
    if (medium == 1)
        h.airPlayer = uint8_t(player), h.airSlot = uint8_t(slot);
    else
        h.surfacePlayer = uint8_t(player), h.surfaceSlot = uint8_t(slot);
}

// The queue: one first-in first-out list per number of points, its entries kept in gMoveQueue and linked
// through sNext. Taking from the highest list gives what a sorted array gives (most points first, the
// first pushed first among equals) without moving entries on every push.
constexpr uint16_t kNone = 0xFFFF;
uint16_t sNext[kMoveQueueSize];
uint16_t sHead[256], sTail[256];
uint16_t sFree = kNone;  // entries given back
uint16_t sUsed = 0;      // entries never handed out yet lie from here on
int sTop = -1;           // no list above this holds entries
uint16_t sCount = 0;     // what gMoveQueueCount was last set to here
bool sQueueReady = false;

void ResetQueue() {
    std::memset(sHead, 0xFF, sizeof sHead);
    std::memset(sTail, 0xFF, sizeof sTail);
    sFree = kNone;
    sUsed = 0;
    sTop = -1;
    sCount = gMoveQueueCount = 0;
    sQueueReady = true;
}

// Emptying the queue is setting its count to 0, as callers always have; the lists start out unset.
void SyncQueue() {
    if (gMoveQueueCount != sCount || !sQueueReady) ResetQueue();
}

void FreeEntry(uint16_t i) {
    sNext[i] = sFree;
    sFree = i;
}

// Drops queue entries whose hex has since been reached with more points; they would be skipped anyway,
// and the order of the others (the tie order) is kept.
void DropStaleEntries() {
    for (int b = 0; b <= sTop; b++) {
        uint16_t prev = kNone;
        for (uint16_t i = sHead[b]; i != kNone;) {
            const uint16_t next = sNext[i];
            const MoveQueueEntry& e = gMoveQueue[i];
            if (e.points < (gMoveGrid[e.y][e.x].half[sFloodHalf].state & 0xFF)) {
                if (prev == kNone)
                    sHead[b] = next;
                else
                    sNext[prev] = next;
                if (sTail[b] == i) sTail[b] = prev;
                FreeEntry(i);
                sCount--;
            } else {
                prev = i;
            }
            i = next;
        }
    }
    gMoveQueueCount = sCount;
}

// Appends to the list of its points; the queue has room.
inline void Insert(int x, int y, int points) {
    uint16_t i;
    if (sFree != kNone)
        i = sFree, sFree = sNext[i];
    else
        i = sUsed++;
    gMoveQueue[i] = MoveQueueEntry{uint8_t(x), uint8_t(y), uint8_t(points)};
    sNext[i] = kNone;
    if (sTail[points] == kNone)
        sHead[points] = i;
    else
        sNext[sTail[points]] = i;
    sTail[points] = i;
    if (points > sTop) sTop = points;
    gMoveQueueCount = ++sCount;
}

bool QueuePush(int x, int y, int points) {
    SyncQueue();
    if (sCount >= kMoveQueueSize) DropStaleEntries();
    if (sCount >= kMoveQueueSize) {
        DebugLog("PushMoveQueue : queue full at %d,%d \n", x, y);
        return false;
    }
    Insert(x, y, points);
    return true;
}

inline bool QueuePop(int* x, int* y, int* points) {
    SyncQueue();
    if (sCount == 0) return false;
    while (sHead[sTop] == kNone) sTop--;
    const uint16_t i = sHead[sTop];
    sHead[sTop] = sNext[i];
    if (sHead[sTop] == kNone) sTail[sTop] = kNone;
    const MoveQueueEntry e = gMoveQueue[i];
    FreeEntry(i);
    gMoveQueueCount = --sCount;
    *x = e.x, *y = e.y, *points = e.points;
    return true;
}

// What a step costs the unit being flooded, worked out once per flood: the terrain costs with its leader's
// and equipment's exceptions, and the road cost when roads count for its mode.
struct StepCosts {
    uint8_t terrain[kTerrainCount + 1];  // the last for a terrain past the table
    int road;                            // 0 when roads do not count
};

StepCosts MakeStepCosts(const UnitRecord* unit, int mode) {
    StepCosts c;
    const int ground = Ground();
    const bool roughAsClear = HasLeaderAbility(unit, 17) || (GetUnitEquipment(unit)->flags & EQUIP_ROUGH_AS_CLEAR);
    const bool fordAsRough = HasLeaderAbility(unit, 33);
    for (int t = 0; t < kTerrainCount; t++) {
        int as = t;
        if (roughAsClear && IsRoughTerrain(t))
            as = TERRAIN_CLEAR;
        else if (t == TERRAIN_RIVER_FORD && fordAsRough)
            as = TERRAIN_ROUGH;
        c.terrain[t] = uint8_t(GetMoveCost(as, mode, ground));
    }
    c.terrain[kTerrainCount] = kCostImpassable;
    // A road no mode of this kind may use is no road at all: 255 means impassable, never "first step".
    const int roadCost = GetRoadMoveCost(mode, ground);
    c.road = mode != kMoveModeAir && roadCost != kCostImpassable ? roadCost : 0;
    return c;
}

// A unit of the active player that bridges a ford or stream stands in the surface layer of (x, y).
bool BridgedHere(int half, int x, int y) {
    const MoveGridHalf& cell = gMoveGrid[y][x].half[half];
    if (cell.surfacePlayer >= kMaxPlayers || cell.surfacePlayer != gActivePlayer) return false;
    const UnitRecord* bridge = GetUnit(cell.surfacePlayer, cell.surfaceSlot);
    return bridge && ((GetUnitEquipment(bridge)->flags & EQUIP_BRIDGING) || HasLeaderAbility(bridge, 21));
}

// The flood's own push: the queue is in step (the flood emptied it first), so only a full queue takes the
// slow way.
inline void FloodPush(int x, int y, int points) {
    if (sCount < kMoveQueueSize && gMoveQueueCount == sCount)
        Insert(x, y, points);
    else
        QueuePush(x, y, points);
}

void FloodHalf(UnitRecord* unit, int half) {
    sFloodHalf = half;
    const StepCosts costs = MakeStepCosts(unit, GetUnitEquipment(unit)->moveMode);
    const int width = MapWidth(), height = MapHeight();
    const int start = gMoveStartPoints;
    MoveGridCell* const grid = &gMoveGrid[0][0];
    const MapHex* const map = &gGameMap.hexes[0][0];
    int x, y, points;
    while (QueuePop(&x, &y, &points)) {
        MoveGridCell* const hereCell = grid + y * 50 + x;
        const uint16_t here = hereCell->half[half].state;
        const int m = here & 0xFF;
        if (points < m || m == 0 || (here & MOVE_ZOC)) continue;
        // Only a hex on the map's outer ring (the start hex) has neighbours off the map.
        const bool ring = x < 1 || y < 1 || x >= width - 1 || y >= height - 1;
        const MapHex* const hereHex = map + y * kMapMaxWidth + x;
        const int parity = x & 1;
        for (int i = 0; i < 6; i++) {
            if (ring) {
                const int nx = x + kSteps[parity][i].dx, ny = y + kSteps[parity][i].dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            }
            MoveGridHalf& next = hereCell[kOffsets.grid[parity][i]].half[half];
            const uint16_t nextState = next.state;
            if (nextState == MOVE_BLOCKED || (nextState & 0xFF) >= m) continue;
            const int d = kHexNeighbourDirs[i];
            const int terrain = hereHex[kOffsets.map[parity][i]].terrain;
            int cost = -1;
            if (costs.road) {
                if (((hereHex->roads >> d) & 1) ||
                    ((terrain == TERRAIN_RIVER_FORD || terrain == TERRAIN_STREAM) &&
                     BridgedHere(half, x + kSteps[parity][i].dx, y + kSteps[parity][i].dy)))
                    cost = costs.road;
            }
            if (cost < 0) cost = costs.terrain[terrain < kTerrainCount ? terrain : kTerrainCount];
            int left;
            if (cost > start && m == start) {
                left = 0;
            } else {
                if (m < cost) continue;
                left = m - cost;
                if (left < (nextState & 0xFF)) continue;
            }
            if (!(nextState & MOVE_UNREACHED) && left <= (nextState & 0xFF)) continue;
            next.state = uint16_t((nextState & 0xFE00) | left);
            next.backDir = uint8_t((d - 4) & 7);
            if (left > 0) FloodPush(x + kSteps[parity][i].dx, y + kSteps[parity][i].dy, left);
        }
    }
}

void StartFlood(UnitRecord* unit, int half) {
    int start = GetMovePoints(unit);
    if (start > kMaxStartPoints) start = kMaxStartPoints;
    gMoveStartPoints = int16_t(start);
    MoveGridHalf& h = gMoveGrid[unit->y][unit->x].half[half];
    h.state = uint16_t(start);
    h.backDir = kBackDirStart;
    ResetQueue();
    sFloodHalf = half;
    QueuePush(unit->x, unit->y, start < 0 ? 0 : start);
    FloodHalf(unit, half);
}
}  // namespace

int GetMoveCost(int terrain, int mode, int ground) {
    if (terrain < 0 || terrain >= kTerrainCount || mode < 0 || mode >= kMoveModeCount) return kCostImpassable;
    return gMoveCost[terrain][mode][ground == 1 ? 1 : 0];
}

int GetRoadMoveCost(int mode, int ground) {
    if (mode < 0 || mode >= kMoveModeCount) return kCostImpassable;
    return gRoadMoveCost[mode][ground == 1 ? 1 : 0];
}

void ClearMoveGrid() { std::memset(gMoveGrid, 0xFF, sizeof(gMoveGrid)); }

void BuildOccupancyGrid() {
    ClearMoveGrid();
    for (int p = 0; p < kMaxPlayers; p++) {
        if (!gPlayerSlots[p].active) continue;
        for (int s = 0; s < kMaxUnits; s++) {
            const UnitRecord& u = gUnitTable[p][s];
            if (u.state < 2 || !OnMap(u.x, u.y)) continue;
            SetOccupant(0, u.x, u.y, GetUnitEquipment(&u)->medium, p, s);
        }
    }
}

bool IgnoresRoughTerrain(const UnitRecord* unit, int terrain) {
    if (!unit) return false;
    if (terrain != TERRAIN_FOREST && terrain != TERRAIN_HILL && terrain != TERRAIN_MOUNTAIN && terrain != TERRAIN_ROUGH)
        return false;
    return HasLeaderAbility(unit, 17) || (GetUnitEquipment(unit)->flags & EQUIP_ROUGH_AS_CLEAR);
}

int GetMovePoints(const UnitRecord* unit) {
    if (!unit) return 0;
    int p = unit->movesLeft;
    if (p > 0) {
        if (HasLeaderAbility(unit, 2)) p++;
        if (HasLeaderAbility(unit, 22)) p++;
    }
    if (gSupplyRule && !IsEmbarked(unit)) {
        const EquipmentRecord* own = EquipmentById(unit->ownEquipment);
        const EquipmentRecord* transport = EquipmentById(unit->organicTransport);
        const bool ownNeeds = own && own->maxFuel > 0;
        const bool needsFuel = ownNeeds || (!ownNeeds && transport && transport->maxFuel > 0);
        if (needsFuel && unit->movesLeft > unit->fuel) p = unit->fuel;
    }
    return p;
}

bool BuildMoveCostGrid(UnitRecord* unit, int ignorePlayer, int ignoreSlot) {
    if (!unit) return false;
    const int width = MapWidth(), height = MapHeight();
    const int ground = Ground();
    const int moverSide = SideOfPlayer(unit->player);
    const bool zonesIgnored = HasLeaderAbility(unit, 28);
    const bool embarked = IsEmbarked(unit);
    const bool roughAsClear = HasLeaderAbility(unit, 17) || (GetUnitEquipment(unit)->flags & EQUIP_ROUGH_AS_CLEAR);
    bool mayMove = !(unit->flags & (UNIT_MOVED | UNIT_DONE)) && (unit->flags & UNIT_MAY_ACT);

    // The units on the map, in table order, read once for both halves.
    struct Other {
        const UnitRecord* unit;
        const EquipmentRecord* equip;
        uint8_t player, slot;
        bool enemy;
    };
    Other others[kMaxPlayers * kMaxUnits];
    int count = 0;
    for (int j = 0; j < kMaxPlayers; j++) {
        if (!gPlayerSlots[j].active) continue;
        const bool enemy = gPlayerSlots[j].side != moverSide;
        for (int k = 0; k < kMaxUnits; k++) {
            if (j == ignorePlayer && k == ignoreSlot) continue;
            const UnitRecord& other = gUnitTable[j][k];
            if (other.state < 2 || !OnMap(other.x, other.y)) continue;
            others[count++] = Other{&other, GetUnitEquipment(&other), uint8_t(j), uint8_t(k), enemy};
        }
    }

    // The equipment of each half: the own equipment and the organic transport, or the transport it is embarked on.
    const EquipmentRecord* halfEquip[2] = {};
    int halves = 0;
    for (; halves < (embarked ? 1 : 2); halves++) {
        const int id = embarked ? unit->currentEquipment : (halves == 0 ? unit->ownEquipment : unit->organicTransport);
        halfEquip[halves] = EquipmentById(id);
        if (!halfEquip[halves]) break;
    }

    // Terrain pass, both halves in one sweep that also clears the grid: the state of every hex by its terrain
    // (the last entry for a terrain past the table), the map's outer ring blocked, and all else 0xFF bytes. A
    // half that is not built keeps 0xFF throughout.
    uint16_t stateOf[2][kTerrainCount + 1];
    for (int half = 0; half < 2; half++) {
        for (int t = 0; t < kTerrainCount; t++) {
            const int cost = half < halves ? GetMoveCost(roughAsClear && IsRoughTerrain(t) ? TERRAIN_CLEAR : t,
                                                         halfEquip[half]->moveMode, ground)
                                           : kCostImpassable;
            stateOf[half][t] = cost == kCostImpassable ? MOVE_BLOCKED : MOVE_UNREACHED;
        }
        stateOf[half][kTerrainCount] = MOVE_BLOCKED;
    }
    // Each cell is written with one 16-byte store whose last two bytes spill into the next cell, which is
    // written after it; the row's last map cell and the rest of the row are all 0xFF and written last.
    constexpr size_t kCell = sizeof(MoveGridCell);
    uint8_t cellOf[kTerrainCount + 1][16];
    for (int t = 0; t <= kTerrainCount; t++) {
        MoveGridCell c;
        std::memset(&c, 0xFF, sizeof c);
        c.half[0].state = stateOf[0][t];
        c.half[1].state = stateOf[1][t];
        std::memset(cellOf[t], 0xFF, sizeof cellOf[t]);
        std::memcpy(cellOf[t], &c, kCell);
    }
    for (int y = 0; y < height; y++) {
        const MapHex* hex = gGameMap.hexes[y];
        uint8_t* row = reinterpret_cast<uint8_t*>(gMoveGrid[y]);
        if (y == 0 || y == height - 1 || width < 3) {
            std::memset(row, 0xFF, sizeof gMoveGrid[y]);
            continue;
        }
        std::memset(row, 0xFF, kCell);
        for (int x = 1; x < width - 1; x++) {
            const int t = hex[x].terrain < kTerrainCount ? hex[x].terrain : kTerrainCount;
            std::memcpy(row + kCell * size_t(x), cellOf[t], 16);
        }
        std::memset(row + kCell * size_t(width - 1), 0xFF, kCell * size_t(51 - width));
    }
    std::memset(&gMoveGrid[height], 0xFF, sizeof(gMoveGrid[0]) * size_t(50 - height));

    for (int half = 0; half < halves; half++) {
        const EquipmentRecord* equip = halfEquip[half];
        const int mode = equip->moveMode;
        const bool bigMover = IsBigShip(equip);
        if (bigMover) {
            // These ships never end up next to impassable terrain or on the second ring.
            bool firstPassBlocked[kMapMaxHeight][kMapMaxWidth];
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++)
                    firstPassBlocked[y][x] = gMoveGrid[y][x].half[half].state == MOVE_BLOCKED;
            for (int y = 0; y < height; y++)
                for (int x = 0; x < width; x++)
                    if (firstPassBlocked[y][x]) MarkNeighbours(half, x, y, MOVE_BLOCKED, width, height);
        }

        for (int i = 0; i < count; i++) {
            const Other& o = others[i];
            const UnitRecord& other = *o.unit;
            const EquipmentRecord* oe = o.equip;
            SetOccupant(half, other.x, other.y, oe->medium, o.player, o.slot);
            const int kmode = oe->moveMode;
            const bool big = bigMover || IsBigShip(oe);
            const bool isMover = &other == unit;
            const bool airApart = kmode != mode && (kmode == kMoveModeAir || mode == kMoveModeAir);
            MoveGridHalf& cell = gMoveGrid[other.y][other.x].half[half];
            if (o.enemy) {
                if (airApart) continue;
                uint16_t hexValue, zone;
                if ((other.flags & UNIT_SPOTTED) || !gFogOfWar) {
                    cell.state = MOVE_BLOCKED;
                    hexValue = MOVE_BLOCKED;
                    zone = MOVE_ZOC;
                } else {
                    cell.state |= MOVE_HIDDEN_ENEMY;
                    hexValue = MOVE_HIDDEN_ENEMY;
                    zone = MOVE_HIDDEN_ZOC;
                }
                if (zonesIgnored) zone = 0;
                MarkNeighbours(half, other.x, other.y, big ? hexValue : zone, width, height);
            } else if (!airApart || isMover) {
                cell.state |= MOVE_FRIEND;
                if (big) MarkNeighbours(half, other.x, other.y, MOVE_FRIEND, width, height);
            }
        }
    }
    return mayMove;
}

void FloodMoveRange(UnitRecord* unit) {
    if (!unit) return;
    FloodHalf(unit, FloodHalfOf(unit));
}

void ComputeMoveRange(UnitRecord* unit, int ignorePlayer, int ignoreSlot) {
    if (!unit || unit->state < 2) return;
    if (!OnMap(unit->x, unit->y)) {
        DebugLog("ComputeMoveRange : unit %d,%d stands off the map at %d,%d \n", unit->player, unit->slot, unit->x,
                 unit->y);
        return;
    }
    ResetQueue();
    if (!BuildMoveCostGrid(unit, ignorePlayer, ignoreSlot)) return;

    const EquipmentRecord* current = GetUnitEquipment(unit);
    if (IsEmbarked(unit) || (unit->flags & (UNIT_MOVED | UNIT_OVERRUN)) || HasLeaderAbility(unit, 24) ||
        current->equipClass == CLASS_RECON) {
        StartFlood(unit, FloodHalfOf(unit));
        return;
    }
    // Two floods: on its own equipment into half 0, on its organic transport into half 1.
    const uint16_t savedCurrent = unit->currentEquipment;
    const EquipmentRecord* own = EquipmentById(unit->ownEquipment);
    if (!own) return;
    unit->currentEquipment = unit->ownEquipment;
    unit->movesLeft = own->maxMove;
    StartFlood(unit, 0);
    if (const EquipmentRecord* transport = EquipmentById(unit->organicTransport)) {
        unit->currentEquipment = unit->organicTransport;
        unit->movesLeft = transport->maxMove;
        StartFlood(unit, 1);
    }
    // Moves left keeps the full move of the last equipment flooded.
    unit->currentEquipment = savedCurrent;
}

int GetMovePointsAt(int half, int x, int y) {
    if (half < 0 || half > 1 || !OnMap(x, y)) return 255;
    const uint16_t state = gMoveGrid[y][x].half[half].state;
    if (state == MOVE_BLOCKED || (state & (MOVE_UNREACHED | MOVE_FRIEND))) return 255;
    return state & 0xFF;
}

bool PushMoveQueue(int x, int y, int points) {
    if (x < 0 || y < 0 || x >= 50 || y >= 50) return false;
    if (points < 0) points = 0;
    if (points > 255) points = 255;
    return QueuePush(x, y, points);
}

bool PopMoveQueue(int* x, int* y, int* points) {
    int ex, ey, ep;
    if (!QueuePop(&ex, &ey, &ep)) return false;
    if (x) *x = ex;
    if (y) *y = ey;
    if (points) *points = ep;
    return true;
}

bool GetMoveRangeBounds(int half, int x, int y) {
    bool any = false;
    int left = 99, top = 99, right = -1, bottom = -1;
    for (int cx = 1; cx < MapWidth() - 1; cx++) {
        for (int cy = 1; cy < MapHeight() - 1; cy++) {
            if (GetMovePointsAt(half, cx, cy) == 255) continue;
            if (cx < left) left = cx;
            if (cx > right) right = cx;
            if (cy < top) top = cy;
            if (cy > bottom) bottom = cy;
            if (cx != x || cy != y) any = true;
        }
    }
    gMoveBoundsLeft = int16_t(left), gMoveBoundsTop = int16_t(top);
    gMoveBoundsRight = int16_t(right), gMoveBoundsBottom = int16_t(bottom);
    return any;
}
