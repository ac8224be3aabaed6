// Paths, moves and ambush: the best route back through the movement grid, cut short by hidden enemies.
#include "world/Path.h"

#include <cstdlib>

#include "shell/Trace.h"
#include "world/CombatPending.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Place.h"
#include "world/Supply.h"
#include "world/Victory.h"
#include "platform/Banned.h"

// Turns an already filled movement grid into a route and moves a unit along it. ReturnBestMove
// follows the way-back directions from the destination to the start, stores the steps in
// gBestPath, then walks them forward to find where a hidden enemy cuts them short. MoveUnit takes
// that route, or makes a one-step route for a direct move, then charges fuel, starts the animation
// and sets the position. The route and ambush details live in globals, so the next call overwrites
// them.
PathStep gBestPath[kBestPathSize];
// Counts steps, not entries: at 0, entry 0 is still valid and is the hex where the unit stands.
int16_t gBestPathCount = 0;
uint8_t gPathResult = PATH_NONE;
int16_t gAmbushHexX = 0, gAmbushHexY = 0;
uint8_t gAmbushed = 0, gAmbusherPlayer = 0, gAmbusherSlot = 0;
uint8_t gMoveDebug = 0;

namespace {
bool OnMap(int x, int y) {
    // Tests the current map size and also the fixed maxima, so a hex that passes can be used as a
    // grid index.
    return x >= 0 && y >= 0 && x < gGameMap.width && y < gGameMap.height && x < kMapMaxWidth && y < kMapMaxHeight;
}

// The low byte of the state holds movement points and the MOVE_ bits are flags, so callers mask
// the result for the part they need.
uint16_t StateAt(int half, const PathStep& s) { return gMoveGrid[s.y][s.x].half[half].state; }

// The fuel a direct move spends: the cost of entering its destination once, at most the unit's points.
int DirectMoveCost(const UnitRecord* unit, int x, int y) {
    if (unit->x == x && unit->y == y) return 0;
    int terrain = GetHexTerrain(x, y);
    if (IgnoresRoughTerrain(unit, terrain)) terrain = TERRAIN_CLEAR;
    const int points = GetMovePoints(unit);
    const int cost = GetMoveCost(terrain, GetUnitEquipment(unit)->moveMode, gGroundCondition);
    // With 5 points, a cost of 2 spends 2, while a cost of 7 or a first-step-only cost spends all
    // 5.
    return cost >= kCostFirstStepOnly || cost > points ? points : cost;
}
}  // namespace

int ReturnBestMove(int half, int destX, int destY, int srcX, int srcY) {
    if (destX < 0 || destY < 0 || srcX < 0 || srcY < 0 || destX >= kMapMaxWidth || srcX >= kMapMaxWidth ||
        destY >= kMapMaxHeight || srcY >= kMapMaxHeight || half < 0 || half > 1) {
        if (gMoveDebug) DebugLog("ERROR bad coords src = %d,%d dest = %d,%d \n", srcX, srcY, destX, destY);
        return PATH_NONE;
    }
    gBestPathCount = 0;
    const int points = GetMovePointsAt(half, destX, destY);
    // A value of 255 is taken to mean that the grid has no route to this hex.
    if (points == 255) {
        if (gMoveDebug) {
            DebugLog("ERROR Return best move returned a %d \n", points);
            DebugLog("ERROR answer = %d \n", PATH_NONE);
        }
        return PATH_NONE;
    }
    gBestPath[0] = PathStep{uint16_t(destX), uint16_t(destY), 0};
    int hx = destX, hy = destY;
    while (hx != srcX || hy != srcY) {
        // Each pass adds one step towards the start. The list limit allows 50 steps and also ends
        // a walk that would run in a circle.
        const int back = gMoveGrid[hy][hx].half[half].backDir;
        int16_t px = int16_t(hx), py = int16_t(hy);
        // A hex without a way back, or a route longer than the list holds, is no route.
        if (back > 7 || gBestPathCount + 1 >= kBestPathSize || !GetNeighbourHex(back, &px, &py) || !OnMap(px, py)) {
            if (gMoveDebug) DebugLog("ERROR no way back from %d,%d \n", hx, hy);
            gBestPathCount = 0;
            return PATH_NONE;
        }
        const uint16_t want = gMoveGrid[py][px].half[half].state & 0xFF;
        int w = std::abs(srcY - py) + std::abs(srcX - px);
        int dir = back;
        // Looks for another neighbour with the same points that lies nearer the start by |dx| +
        // |dy|, which gives a straighter route. The full state is compared with the low byte
        // alone, so a neighbour with a higher flag bit set is passed over. On equal distance the
        // earlier choice stays, the recorded way back first.
        for (int d : kHexNeighbourDirs) {
            if (d == back) continue;
            int16_t qx = int16_t(hx), qy = int16_t(hy);
            if (!GetNeighbourHex(d, &qx, &qy) || !OnMap(qx, qy)) continue;
            if (gMoveGrid[qy][qx].half[half].state != want) continue;
            const int wq = std::abs(srcY - qy) + std::abs(srcX - qx);
            if (wq < w) px = qx, py = qy, w = wq, dir = d;
        }
        gBestPathCount++;
        // The direction points from the previous entry to this one, that is, back towards the
        // start.
        gBestPath[gBestPathCount] = PathStep{uint16_t(px), uint16_t(py), uint8_t(dir)};
        hx = px, hy = py;
    }

    // Walk from the start: the first hidden enemy or hidden zone of control cuts the route.
    for (int i = gBestPathCount; i >= 0; i--) {
        bool zone;
        if (StateAt(half, gBestPath[i]) & MOVE_HIDDEN_ENEMY) {
            // The unit must stop before the enemy's hex, so the cut moves one entry back towards
            // the start.
            if (i < gBestPathCount) i++;
            zone = true;
        } else {
            zone = StateAt(half, gBestPath[i]) & MOVE_HIDDEN_ZOC;
        }
        if (!zone) continue;
        // The zone lies on the destination itself: the route stays whole and only the answer
        // changes.
        if (i == 0) return PATH_HIDDEN_ZOC;
        int answer = PATH_HIDDEN_ZOC;
        // Saved before the shift below overwrites the entries. With a hidden enemy at entry 2, i
        // has become 3, this hex is entry 2 and the answer is PATH_AMBUSHED.
        gAmbushHexX = int16_t(gBestPath[i - 1].x);
        gAmbushHexY = int16_t(gBestPath[i - 1].y);
        if (StateAt(half, gBestPath[i - 1]) & MOVE_HIDDEN_ENEMY) answer = PATH_AMBUSHED;
        // A hex that may only be passed (a friendly unit stands there) is no place to stop: the unit stays
        // on the last hex before it, so two units never share one layer of a hex.
        int stop = i;
        while (stop < gBestPathCount && (StateAt(half, gBestPath[stop]) & MOVE_FRIEND)) stop++;
        // Moves the remaining entries down so that entry 0 is the stopping hex again: with a count
        // of 5 and stop at 3, entries 3 to 5 become 0 to 2 and the count becomes 2.
        for (int k = stop; k <= gBestPathCount; k++) gBestPath[k - stop] = gBestPath[k];
        gBestPathCount = int16_t(gBestPathCount - stop);
        return answer;
    }
    return PATH_WHOLE;
}

int MoveUnit(int player, int slot, int x, int y, bool direct, bool animate) {
    if (player < 0 || player > 3 || slot < 0 || slot >= kMaxUnits) {
        if (gMoveDebug) DebugLog("ERROR MoveUnit failed for %d,%d \n", player, slot);
        return 0;
    }
    gAmbushed = 0;
    UnitRecord* unit = GetUnit(player, slot);
    if (!unit) {
        if (gMoveDebug) DebugLog("ERROR very bad unit data player = %d unitIx = %d \n", player, slot);
        return 0;
    }
    if (unit->state < 2) {
        DebugLog("-------------------------\n");
        DebugLog("ERROR ERROR Bad Unit Bad Unit player = %d unitIx = %d \n", player, slot);
        DebugLog("-------------------------\n");
        return 0;
    }
    // A direct move comes from a retreat or a received message: its hex must lie on the map.
    if (direct && !OnMap(x, y)) {
        DebugLog("MoveUnit : direct move of %d,%d to %d,%d is off the map \n", player, slot, x, y);
        return 0;
    }
    // Picks the half of the grid to read: 1 while the unit is using its own organic transport,
    // else 0. The zero test keeps a unit without a transport out of half 1.
    const int half = unit->organicTransport != 0 && unit->organicTransport == unit->currentEquipment ? 1 : 0;
    // The position is taken from entry 0 at the end in all cases, so it starts out as the unit's
    // own hex.
    gBestPath[0] = PathStep{unit->x, unit->y, 0};
    gBestPathCount = 0;
    if (direct) {
        // A direct move does not consult the grid, so it cannot be cut short or ambushed.
        gPathResult = PATH_WHOLE;
        gBestPath[0] = PathStep{uint16_t(x), uint16_t(y), 0};
        gBestPath[1] = PathStep{unit->x, unit->y, 0};
        gBestPathCount = 1;
    } else {
        gPathResult = uint8_t(ReturnBestMove(half, x, y, unit->x, unit->y));
        if (gPathResult == PATH_NONE) {
            // ReturnBestMove may have written the destination into entry 0 before it failed;
            // without this reset the unit would jump there.
            gBestPath[0] = PathStep{unit->x, unit->y, 0};
            gBestPathCount = 0;
        }
    }
    if (gPathResult == PATH_AMBUSHED) {
        DebugLog("UNIT WAS AMBUSHED \n");
        const uint8_t* layer = GetOccupancyLayer(gAmbushHexX, gAmbushHexY, GetUnitEquipment(unit)->medium);
        // The layer gives a player and a slot; values out of range name no unit, and gAmbushed
        // then stays 0.
        if (layer[0] < kMaxPlayers && layer[1] < kMaxUnits) {
            gAmbushed = 1;
            gAmbusherPlayer = layer[0];
            gAmbusherSlot = layer[1];
        }
    }
    int answer = 0;
    if (gPathResult != PATH_NONE) {
        // Entrenchment is lost even when the route was cut down to no step at all.
        unit->entrenchLevel = 0;
        unit->entrenchProgress = 0;
        if (gSupplyRule) {
            int spent;
            if (direct) {
                // Must run before the position changes, since the cost is 0 when the unit already
                // stands on the target hex.
                spent = DirectMoveCost(unit, x, y);
            } else if (gBestPathCount == 0) {
                spent = 0;
            } else {
                // The grid holds the points left at the stopping hex: 6 points with 2 left there
                // spends 4.
                spent = GetMovePoints(unit) - (StateAt(half, gBestPath[0]) & 0xFF);
                if (spent < 0) spent = 0;
            }
            // Stops at 0, as fuel is a byte and would wrap: fuel 3 with 4 spent leaves 0.
            unit->fuel = uint8_t(unit->fuel < spent ? 0 : unit->fuel - spent);
        }
        if (animate) {
            BuildUnitMovePath(unit, FindFreeMovePath());
            answer = 1;
        }
    }
    unit->x = gBestPath[0].x;
    unit->y = gBestPath[0].y;
    return answer;
}

// Equal values count as positive: 4 and 4 return 1 with magnitude 0. The magnitude pointer may be
// null.
int SignedDelta(int a, int b, int* magnitude) {
    const int d = b - a;
    if (magnitude) *magnitude = std::abs(d);
    return d < 0 ? -1 : 1;
}
