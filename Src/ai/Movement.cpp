// The computer's movement primitives: a plain move, a withdrawal out of the enemy's sight, a step toward a far
// target and a move onto (or beside) the target. Every move is the blocking, animated, sent move a person's
// click makes.
#include "ai/Ai.h"

#include "world/CompleteMove.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Random.h"
#include "world/Supply.h"
#include "world/Transport.h"
#include "world/Unit.h"
#include "platform/Banned.h"

namespace {
bool IsEmbarked(const UnitRecord* u) { return u->embarkedTransport && u->currentEquipment == u->embarkedTransport; }
bool RidesTransport(const UnitRecord* u) { return u->organicTransport && u->currentEquipment == u->organicTransport; }
bool OnOwnEquipment(const UnitRecord* u) { return u->currentEquipment == u->ownEquipment; }
bool HasAttacked(const UnitRecord* u) { return (u->flags & UNIT_ATTACKED) != 0; }

int MapWidth() { return gGameMap.width < 45 ? gGameMap.width : 45; }
int MapHeight() { return gGameMap.height < 40 ? gGameMap.height : 40; }
int Max(int a, int b) { return a > b ? a : b; }
int Min(int a, int b) { return a < b ? a : b; }

struct Box {
    int left, right, top, bottom;
};
// The unit's reach box, clipped to the inner map (the outer ring is never entered).
Box ReachBox(const UnitRecord* u) {
    const int m = u->movesLeft;
    return Box{Max(1, u->x - m), Min(u->x + m, MapWidth() - 2), Max(1, u->y - m), Min(u->y + m, MapHeight() - 2)};
}

// Mounts for a wide search when the unit may ride; falls back to a search on foot when mounted finds nothing.
template <typename Search>
void SearchMountedThenOnFoot(UnitRecord* unit, int* x, int* y, Search search) {
    if (HasAttacked(unit) || IsEmbarked(unit) || !unit->organicTransport) {
        search(x, y, false);
        return;
    }
    if (OnOwnEquipment(unit)) AiSwitchMount(unit, 1, true);
    search(x, y, true);
    if (*x >= 0) return;
    AiSwitchMount(unit, 0, true);
    search(x, y, false);
}

// The close of a withdrawal, an approach or a move onto the target: a unit with ammunition first fires from
// where it stands (one action, found target or not), then the move (one action unless it has attacked).
bool AttackThenMove(UnitRecord* unit, int x, int y) {
    if (unit->ammo > 1 && !HasAttacked(unit)) {
        AiAttackFromHere(unit);
        SpendAiAction();
        if (unit->state < 2) return true;
    }
    if (unit->x == x && unit->y == y) return true;
    ComputeMoveRange(unit, 255, 255);
    const bool attacked = HasAttacked(unit);
    if (!MoveUnitComplete(unit, x, y, false)) return false;
    if (!attacked) SpendAiAction();
    return true;
}

// The neighbour of the target a unit settles on when the target itself is out of reach: the highest base
// entrenchment above e, ties to the first in direction order.
void PickNeighbourOfTarget(const UnitRecord* unit, int tx, int ty, int half, bool unseen, int* e, int* dx, int* dy) {
    for (int dir : kHexNeighbourDirs) {
        int16_t nx = int16_t(tx), ny = int16_t(ty);
        if (!GetNeighbourHex(dir, &nx, &ny)) continue;
        if (nx == unit->x && ny == unit->y) continue;
        if (GetMovePointsAt(half, nx, ny) == 255) continue;
        if (unseen && IsHexSpottedByEnemy(nx, ny, unit->side, true)) continue;
        const int terrain = GetHexTerrain(nx, ny);
        const int base = terrain >= 0 && terrain < 18 ? gTerrainEntrench[terrain] : 0;
        if (base <= *e) continue;
        *dx = nx, *dy = ny, *e = base;
    }
}
}  // namespace

void AiSwitchMount(UnitRecord* unit, int slot, bool sendMessage) {
    if (!unit || IsEmbarked(unit)) return;
    // Asking for the equipment already in use would hand back its full moves: the unit would move twice.
    if (slot == GetCurrentEquipmentSlot(unit)) return;
    if (CanSwitchEquipment(unit, slot)) ChangeMount(unit, slot, sendMessage);
}

bool AiMoveUnitTo(UnitRecord* unit, int x, int y) {
    if (!unit || (unit->x == x && unit->y == y)) return false;
    if (RidesTransport(unit)) AiSwitchMount(unit, 0, true);
    ComputeMoveRange(unit, 255, 255);
    if (!MoveUnitComplete(unit, x, y, false)) return false;
    SpendAiAction();
    return true;
}

bool EnemySpotsHexFrom(int hx, int hy, int x, int y, int side, bool checkRange, int layer) {
    if (hx < 0 || hy < 0 || hx >= MapWidth() || hy >= MapHeight()) return false;
    const uint8_t* occupant = GetOccupancyLayer(hx, hy, layer);
    if (occupant[0] >= kMaxPlayers || occupant[1] >= kMaxUnits) return false;
    const UnitRecord* spotter = GetUnit(occupant[0], occupant[1]);
    if (!spotter || spotter->state < 2 || spotter->side == side || !(spotter->flags & UNIT_SPOTTED)) return false;
    if (!checkRange) return true;
    return GetUnitEquipment(spotter)->spotRange >= GetApproxHexDistance(hx, hy, x, y);
}

bool IsHexSpottedByEnemy(int x, int y, int side, bool wide) {
    const int e = wide ? 6 : 2;
    const int left = Max(1, x - e), right = Min(x + e, MapWidth() - 2);
    const int top = Max(1, y - e), bottom = Min(y + e, MapHeight() - 2);
    for (int hx = left; hx <= right; hx++)
        for (int hy = top; hy <= bottom; hy++)
            if (EnemySpotsHexFrom(hx, hy, x, y, side, wide, 0) || EnemySpotsHexFrom(hx, hy, x, y, side, wide, 1))
                return true;
    return false;
}

void FindUnspottedHex(UnitRecord* unit, int* x, int* y, bool mounted) {
    *x = -1;
    if (!unit) return;
    ComputeMoveRange(unit, 255, 255);
    const Box b = ReachBox(unit);
    const int half = RidesTransport(unit) ? 1 : 0;
    auto ok = [&](int hx, int hy) {
        // The grid marks the unit's own hex as a friend's; staying put is a withdrawal like any other.
        const bool here = hx == unit->x && hy == unit->y;
        if ((!here && GetMovePointsAt(half, hx, hy) == 255) || IsHexSpottedByEnemy(hx, hy, unit->side, mounted))
            return false;
        *x = hx, *y = hy;
        return true;
    };
    switch (RollDice(1, 4, __LINE__, __FILE__)) {
        case 1:
            for (int c = b.left; c <= b.right; c++)
                for (int r = b.top; r <= b.bottom; r++)
                    if (ok(c, r)) return;
            break;
        case 2:
            for (int r = b.top; r <= b.bottom; r++)
                for (int c = b.left; c <= b.right; c++)
                    if (ok(c, r)) return;
            break;
        case 3:
            for (int c = b.right; c >= b.left; c--)
                for (int r = b.bottom; r >= b.top; r--)
                    if (ok(c, r)) return;
            break;
        default:
            for (int r = b.bottom; r >= b.top; r--)
                for (int c = b.right; c >= b.left; c--)
                    if (ok(c, r)) return;
            break;
    }
}

bool AiWithdrawUnit(UnitRecord* unit) {
    if (!unit || unit->state < 2) return false;
    int x = -1, y = -1;
    SearchMountedThenOnFoot(unit, &x, &y,
                            [unit](int* hx, int* hy, bool mounted) { FindUnspottedHex(unit, hx, hy, mounted); });
    if (x < 0) return false;
    return AttackThenMove(unit, x, y);
}

bool IsAiMoveHexOk(int x, int y, int side, bool checkSpotted) {
    if (GetMovePointsAt(0, x, y) == 255) return false;
    return !checkSpotted || !IsHexSpottedByEnemy(x, y, side, true);
}

void FindHexTowardTarget(UnitRecord* unit, int tx, int ty, int* x, int* y, bool mounted) {
    *x = -1;
    if (!unit) return;
    const int ux = unit->x, uy = unit->y;
    int best = GetApproxHexDistance(ux, uy, tx, ty);
    ComputeMoveRange(unit, 255, 255);
    const Box b = ReachBox(unit);
    // The part of the box toward the target: first and last column and row, in scan order.
    int c0, c1, r0, r1;
    switch (GetHexDirection(ux, uy, tx, ty)) {
        case DIR_N: c0 = b.left, c1 = b.right, r0 = b.top, r1 = uy; break;
        case DIR_NE: c0 = b.right, c1 = ux, r0 = b.top, r1 = uy; break;
        case DIR_E: c0 = b.right, c1 = ux, r0 = b.top, r1 = b.bottom; break;
        case DIR_SE: c0 = b.right, c1 = ux, r0 = b.bottom, r1 = uy; break;
        case DIR_S: c0 = b.left, c1 = b.right, r0 = b.bottom, r1 = uy; break;
        case DIR_SW: c0 = b.left, c1 = ux, r0 = b.bottom, r1 = uy; break;
        case DIR_W: c0 = b.left, c1 = ux, r0 = b.top, r1 = b.bottom; break;
        case DIR_NW: c0 = b.left, c1 = ux, r0 = b.top, r1 = uy; break;
        default: return;
    }
    const int cs = c1 >= c0 ? 1 : -1, rs = r1 >= r0 ? 1 : -1;
    for (int c = c0; c != c1 + cs; c += cs)
        for (int r = r0; r != r1 + rs; r += rs) {
            const int d = GetApproxHexDistance(c, r, tx, ty);
            if (d >= best || !IsAiMoveHexOk(c, r, unit->side, mounted)) continue;
            best = d, *x = c, *y = r;
        }
}

bool AiMoveTowardTarget(UnitRecord* unit) {
    if (!unit || unit->state < 2 || IsUnitAtTarget(unit)) return false;
    if (unit->aiOrder == AI_ORDER_NONE || unit->aiOrder > AI_ORDER_GO) return false;
    const int tx = unit->aiTargetX, ty = unit->aiTargetY;
    int x = -1, y = -1;
    SearchMountedThenOnFoot(unit, &x, &y, [unit, tx, ty](int* hx, int* hy, bool mounted) {
        FindHexTowardTarget(unit, tx, ty, hx, hy, mounted);
    });
    if (x < 0) return false;
    return AttackThenMove(unit, x, y);
}

bool AiMoveOntoTarget(UnitRecord* unit) {
    if (!unit || unit->state < 2) return false;
    const int tx = unit->aiTargetX, ty = unit->aiTargetY;
    int e = GetHexDistance(unit->x, unit->y, tx, ty) <= 1 ? unit->entrenchLevel : 0;
    if (RidesTransport(unit) && !HasAttacked(unit)) AiSwitchMount(unit, 0, true);
    int x = -1, y = -1;
    if (OnOwnEquipment(unit)) {
        ComputeMoveRange(unit, 255, 255);
        if (GetMovePointsAt(0, tx, ty) != 255)
            x = tx, y = ty;
        else if (e < 4)
            PickNeighbourOfTarget(unit, tx, ty, 0, false, &e, &x, &y);
    }
    if (x < 0 && (!OnOwnEquipment(unit) || (unit->organicTransport && !HasAttacked(unit)))) {
        // A unit on foot mounts to ride there; one already riding keeps its transport as it is.
        AiSwitchMount(unit, 1, true);
        ComputeMoveRange(unit, 255, 255);
        if (GetMovePointsAt(1, tx, ty) != 255 && !IsHexSpottedByEnemy(tx, ty, unit->side, true))
            x = tx, y = ty;
        else if (e < 4)
            PickNeighbourOfTarget(unit, tx, ty, 1, true, &e, &x, &y);
    }
    if (x < 0) return false;
    return AttackThenMove(unit, x, y);
}
