// Move animation. Paths are precomputed byte deltas, so stepping only adds.
#include "view/Animate.h"

#include <cstdlib>
#include <cstring>

#include "shell/Draw.h"
#include "shell/Hooks.h"
#include "shell/Loop.h"
#include "shell/Shape.h"
#include "world/CompleteMove.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Path.h"
#include "world/Unit.h"
#include "view/MapView.h"
#include "view/Object.h"
#include "platform/Banned.h"

// Moves unit sprites along precomputed paths and turns them on the spot. A free slot is picked and
// filled from the best path with deltas and headings in gMovePaths, while gMovePathStep keeps the
// place reached in each slot. The stepper, called again and again, either turns a sprite by one
// facing or moves it by one delta, and scrolls the view after it. Turning units towards each other
// does not use the slots: it runs in a loop of its own that draws every round. HookUpAnimation
// enters these routines in the rules' table.
MovePath gMovePaths[kMovePathSlots];
// Index of the next delta to apply in each slot; the path is over once it reaches the slot's step
// count.
int16_t gMovePathStep[kMovePathSlots];
uint8_t gPathStepSize = 4;
// The least difference in gFrameTime between two steps of the same object.
int32_t gSpriteInterval = 10;

namespace {
int Sign(int v) { return v < 0 ? -1 : 1; }

// The range test comes first, so a bad object number never indexes the table.
bool IsUnitObject(int object) {
    return object >= 0 && object < kMaxMapObjects && (gMapObjects[object].flags & OBJ_IN_USE) &&
           gMapObjects[object].kind == OBJ_KIND_UNIT;
}

// The frame drawn for a facing: 0..8 as they stand, 9..15 mirrored.
int FrameOfFacing(int facing) { return facing <= 8 ? facing : 16 - facing; }

// The object's size follows its new frame; a unit's record follows its object's facing.
void TakeFacing(int object, int facing) {
    MapObject& o = gMapObjects[object];
    o.facing = int16_t(facing);
    if (o.sheet) {
        int w = 0, h = 0;
        GetFrameSize(FrameOfFacing(facing), o.sheet, &w, &h);
        // A frame without a size leaves the old half sizes in place.
        if (w > 0 && h > 0) {
            o.halfWidth = int16_t(w / 2);
            o.halfHeight = int16_t(h / 2);
        }
    }
    if (o.kind == OBJ_KIND_UNIT)
        if (UnitRecord* u = GetUnit(o.player, o.slot)) u->facing = int16_t(facing);
}

// One step the shorter way round a ring of 16 facings. From 14 to 2 the difference is 12, more
// than 8, so it goes up: 15, then 16 wraps to 0, then 1 and 2. A difference of exactly 8 does not
// cross the wrap, and equal facings stay as they are.
int TurnedFacing(int f, int t) {
    int step = 0;
    if (t < f)
        step = f - t > 8 ? 1 : -1;
    else if (t > f)
        step = t - f > 8 ? -1 : 1;
    f += step;
    if (f < 0) f = 15;
    if (f > 15) f = 0;
    return f;
}

// The test for 0 comes last because max is negative when the picture is smaller than the view.
int ClampScroll(int v, int max) {
    if (v > max) v = max;
    return v < 0 ? 0 : v;
}

// The view follows a visible sprite that comes near an edge in the direction it moves.
void FollowWithCamera(const MapObject& o, int dx, int dy) {
    if (!(o.flags & OBJ_VISIBLE)) return;
    const int w = gViewRect.right - gViewRect.left, h = gViewRect.bottom - gViewRect.top;
    // Only the edge ahead counts: a sprite walking away from an edge it stands close to does not
    // scroll the view.
    const bool near = (dx > 0 && o.centreX > gMapScrollX + w - 59) || (dx < 0 && o.centreX < gMapScrollX + 60) ||
                      (dy > 0 && o.centreY > gMapScrollY + h - 39) || (dy < 0 && o.centreY < gMapScrollY + 40);
    if (!near) return;
    // The view moves by the sprite's own delta, so a followed sprite keeps its place on the
    // screen. The limit is the one ClampMapScroll uses: with a viewport of 0..399 and a picture of
    // 1000 pixels both give 599.
    const int sx = ClampScroll(gMapScrollX + dx, gMapPixelWidth + gViewRect.left - gViewRect.right - 2);
    const int sy = ClampScroll(gMapScrollY + dy, gMapPixelHeight + gViewRect.top - gViewRect.bottom - 2);
    if (sx == gMapScrollX && sy == gMapScrollY) return;
    gMapScrollX = int16_t(sx);
    gMapScrollY = int16_t(sy);
    gMapMoved = 1;
}

// Puts a sprite at its path's end at once: the rest of the deltas and the last heading.
bool FinishPathAtOnce(int slot) {
    MovePath& p = gMovePaths[slot];
    int16_t& at = gMovePathStep[slot];
    // A finished or empty path stops here, which also keeps p.steps - 1 below from becoming -1.
    if (at >= p.steps) return false;
    MapObject& o = gMapObjects[p.object];
    int x = o.centreX, y = o.centreY;
    for (int i = at; i < p.steps; i++) x += p.dx[i], y += p.dy[i];
    o.centreX = int16_t(x);
    o.centreY = int16_t(y);
    TakeFacing(p.object, p.heading[p.steps - 1]);
    // With all steps counted as taken, the slot is free for ViewFindFreeMovePath again.
    at = p.steps;
    UpdateObjectVisibility(p.object);
    return true;
}
}  // namespace

void ClearMovePath(int slot) {
    if (slot < 0 || slot >= kMovePathSlots) return;
    // Zero steps marks the slot free and makes AddPathLine start at the first entry, since it
    // appends after p.steps.
    std::memset(&gMovePaths[slot], 0, sizeof gMovePaths[slot]);
    gMovePathStep[slot] = 0;
}

// The slot is not reserved: until a path is built in it, the next call returns the same one. With
// none free the result is kMovePathSlots, which the path builders reject as out of range.
int ViewFindFreeMovePath() {
    for (int s = 0; s < kMovePathSlots; s++)
        if (gMovePaths[s].steps == 0 || gMovePathStep[s] >= gMovePaths[s].steps) return s;
    return kMovePathSlots;
}

// Appends one straight line to the slot: 4 pixels a step along the longer axis, with the shorter
// axis following in whole pixels as they fall due. All lines of a path must be added before it is
// stepped, because the correction at the end may change earlier deltas.
void AddPathLine(int slot, int x1, int y1, int x2, int y2) {
    if (slot < 0 || slot >= kMovePathSlots) return;
    const int v = HeadingFromVector(x1, y1, x2, y2);
    if (v < 0 || v >= 16) return;
    const uint8_t heading = gHeadingTable[v];
    const int nx = (x2 - x1) / 4, ny = (y2 - y1) / 4;
    // The division drops fractions, so a line under 4 pixels on both axes adds no step.
    if (nx == 0 && ny == 0) return;
    const int sx = Sign(nx), sy = Sign(ny);
    MovePath& p = gMovePaths[slot];
    const int first = p.steps;
    if (first < 0 || first >= kMovePathSteps) return;
    const bool alongX = std::abs(ny) < std::abs(nx);
    const int n = std::abs(alongX ? nx : ny), minor = std::abs(alongX ? ny : nx);
    const int majorSign = alongX ? sx : sy, minorSign = alongX ? sy : sx;
    // A line that would overrun the slot is dropped whole.
    if (first + n > kMovePathSteps - 1) return;
    int reachedX = 0, reachedY = 0, acc = 0;
    for (int k = 0; k < n; k++) {
        const int i = first + k;
        int minorDelta = 0;
        acc += minor * 256;
        // The minor axis moves once more than one pixel has built up, and the remainder is then
        // dropped. For a line of 40 by 12, n is 10 and minor 3: each step adds 768, 2560 < 3072
        // holds, and 4 * 768 / 2560 gives 1 pixel. Ten steps reach 10 of the 12 pixels.
        if (n * 256 < acc * 4) {
            minorDelta = minorSign * 4 * acc / (n * 256);
            acc = 0;
        }
        const int ddx = alongX ? majorSign * 4 : minorDelta, ddy = alongX ? minorDelta : majorSign * 4;
        p.dx[i] = int8_t(ddx);
        p.dy[i] = int8_t(ddy);
        p.heading[i] = heading;
        reachedX += ddx;
        reachedY += ddy;
    }
    p.steps = int16_t(first + n);
    // The pixels the 4-pixel steps fell short by are spread over the path from its first step.
    auto spread = [&p](int8_t* deltas, int missing) {
        const int r = std::abs(missing);
        if (r == 0) return;
        // In the 40 by 12 example, as the first line of a path, 2 pixels are missing and q is 5,
        // so entries 0 and 4 get one more each. The end point depends only on the sum, so it does
        // not matter which steps carry them.
        const int q = p.steps / r;
        for (int j = 0; j < r; j++) {
            const int at = q * j - 1 > 0 ? q * j - 1 : 0;
            deltas[at] = int8_t(deltas[at] + (missing < 0 ? -1 : 1));
        }
    };
    spread(p.dx, (x2 - x1) - reachedX);
    spread(p.dy, (y2 - y1) - reachedY);
}

void AddPathLineIfMoved(int slot, int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2) return;
    AddPathLine(slot, x1, y1, x2, y2);
}

void AddPathHexToHex(int slot, int x1, int y1, int x2, int y2) {
    int ax = 0, ay = 0, bx = 0, by = 0;
    GetHexCenter(x1, y1, &ax, &ay);
    GetHexCenter(x2, y2, &bx, &by);
    AddPathLine(slot, ax, ay, bx, by);
}

void ViewBuildUnitMovePath(UnitRecord* unit, int slot) {
    if (!unit || unit->state < 2 || slot < 0 || slot >= kMovePathSlots) return;
    ClearMovePath(slot);
    if (unit->mapObject < 0 || unit->mapObject >= kMaxMapObjects) return;
    gMovePaths[slot].object = uint16_t(unit->mapObject);
    // The count is also the index of the starting hex, while entry 0 is the destination; it must
    // therefore be below kBestPathSize, and the loop runs downwards.
    const int count = gBestPathCount;
    if (count < 0 || count >= kBestPathSize) return;
    // The sprite passes over (and leaves) units of the other layer.
    const int otherLayer = 1 - GetUnitEquipment(unit)->medium;
    HideUnitAtHex(gBestPath[0].x, gBestPath[0].y, otherLayer);
    ShowUnitAtHex(gBestPath[count].x, gBestPath[count].y, otherLayer);
    int from = count;
    for (int m = count - 1; m >= 0;) {
        AddPathHexToHex(slot, gBestPath[from].x, gBestPath[from].y, gBestPath[m].x, gBestPath[m].y);
        from = m;
        // Two hexes on one straight line through a hex side: the middle one is not visited.
        if (m > 1) {
            // The result is passed over and gHexSideMask is read instead, so nothing may come
            // between these two lines.
            GetHexDirection(gBestPath[m].x, gBestPath[m].y, gBestPath[m - 2].x, gBestPath[m - 2].y);
            // With count 4 and a straight path the lines are 4 to 3, 3 to 1 and 1 to 0. Longer
            // lines mean fewer roundings and fewer changes of heading.
            m -= gHexSideMask ? 2 : 1;
        } else {
            m--;
        }
    }
}

// Returns 0 when no path is running, 1 when paths run but none was due for a step, and 2 when a
// sprite moved or turned.
uint8_t ViewStepMovePaths() {
    uint8_t result = 0;
    for (int s = 0; s < kMovePathSlots; s++) {
        MovePath& p = gMovePaths[s];
        int16_t& at = gMovePathStep[s];
        // A negative position ends the path without moving the sprite.
        if (at < 0) at = p.steps;
        if (at >= p.steps) continue;
        // An object freed or reused while its path ran is not moved: the path ends.
        if (!IsUnitObject(p.object)) {
            at = p.steps;
            continue;
        }
        if (gSkipMoveAnimation) {
            if (FinishPathAtOnce(s)) result = 2;
            continue;
        }
        if (result == 0) result = 1;
        MapObject& o = gMapObjects[p.object];
        if (int32_t(gFrameTime - o.lastStepTime) < gSpriteInterval) continue;
        o.lastStepTime = gFrameTime;
        result = 2;
        // A sprite moves only once it faces the step's heading. A turn uses up the interval but
        // leaves the position in the path alone, so from facing 0 to heading 2 two turns pass
        // before the first delta.
        if (o.facing == p.heading[at]) {
            o.centreX = int16_t(o.centreX + p.dx[at]);
            o.centreY = int16_t(o.centreY + p.dy[at]);
            // Visibility is brought up to date first because FollowWithCamera ignores objects that
            // are not visible.
            UpdateObjectVisibility(p.object);
            FollowWithCamera(o, p.dx[at], p.dy[at]);
            at++;
        } else {
            TakeFacing(p.object, TurnedFacing(o.facing, p.heading[at]));
        }
    }
    return result;
}

bool ViewAddActiveObject(int object, bool exclusive) {
    if (object < 0 || object >= kMaxMapObjects) return false;
    MapObject& o = gMapObjects[object];
    if (exclusive) {
        // Entry 0 belongs to the exclusive object, and a new one displaces the old. If both are
        // the same object, its flag is set again below.
        const int previous = gActiveObjectList[0];
        if (previous >= 0 && previous < kMaxMapObjects) gMapObjects[previous].flags &= ~uint32_t(OBJ_ACTIVE);
        gActiveObjectList[0] = int16_t(object);
    } else {
        int free = 1;
        while (free < kMaxActiveObjects && gActiveObjectList[free] != -1) free++;
        // A full list is refused before anything about the object has changed.
        if (free == kMaxActiveObjects) return false;
        gActiveObjectList[free] = int16_t(object);
        o.flags &= ~uint32_t(OBJ_HIDDEN);
    }
    o.flags |= OBJ_ACTIVE;
    UpdateObjectVisibility(object);
    if (o.flags & OBJ_VISIBLE) CentreViewOnObject(object);
    DrawAllObjectsOnMap(0, 1);
    return true;
}

void ViewRemoveActiveObject(int object) {
    if (object < 0 || object >= kMaxMapObjects) return;
    for (int16_t& entry : gActiveObjectList)
        if (entry == object) {
            entry = -1;
            break;
        }
    // The flags are cleared even when the object was on no entry.
    gMapObjects[object].flags &= ~uint32_t(OBJ_ACTIVE | OBJ_SAVED);
    DrawAllObjectsOnMap(0, 1);
}

// Facing 0 also stands for a missing unit, a shared position and a vector without a heading.
int HeadingToUnit(const UnitRecord* unit, const UnitRecord* other) {
    if (!unit || !other) return 0;
    int ax = 0, ay = 0, bx = 0, by = 0;
    GetHexCenter(unit->x, unit->y, &ax, &ay);
    GetHexCenter(other->x, other->y, &bx, &by);
    if (ax == bx && ay == by) return 0;
    const int v = HeadingFromVector(ax, ay, bx, by);
    return v >= 0 && v < 16 ? gHeadingTable[v] : 0;
}

void TurnObjectOneStep(int object, int facing, int* frame) {
    if (object < 0 || object >= kMaxMapObjects) return;
    // The mask wraps the target into the ring, so -1 becomes 15; SetObjectFacing turns such values
    // into 0 instead.
    const int f = TurnedFacing(gMapObjects[object].facing, facing & 15);
    TakeFacing(object, f);
    if (frame) *frame = FrameOfFacing(f);
}

void SetObjectFacing(int object, int facing) {
    if (object < 0 || object >= kMaxMapObjects) return;
    if (facing >= 16 || facing < 0) facing = 0;
    if (gMapObjects[object].facing == facing) return;
    TakeFacing(object, facing);
}

namespace {
// Turns the objects of the units one facing at a time, drawing each step, until each faces its target.
void TurnUntilFacing(UnitRecord* const* units, const int* targets, int n) {
    // Room for two units, so n may not exceed 2. It notes which objects were activated here, and
    // only those are removed at the end.
    bool activated[2] = {false, false};
    for (int i = 0; i < n; i++) {
        const int o = units[i]->mapObject;
        if (o >= 0 && o < kMaxMapObjects && !(gMapObjects[o].flags & OBJ_ACTIVE)) activated[i] = ViewAddActiveObject(o);
    }
    // Sixteen turns reach any facing; the bound keeps a changed target from turning for ever.
    for (int round = 0; round < 16; round++) {
        bool done = true;
        for (int i = 0; i < n; i++) {
            const int o = units[i]->mapObject;
            if (o >= 0 && o < kMaxMapObjects && gMapObjects[o].facing != targets[i]) done = false;
        }
        if (done) break;
        // Drawing comes before turning, so the starting facing is shown too; the last facing is
        // drawn after the loop.
        DrawActiveObjects();
        PresentDirty(false);
        for (int i = 0; i < n; i++) {
            const int o = units[i]->mapObject;
            if (o >= 0 && o < kMaxMapObjects && gMapObjects[o].facing != targets[i])
                TurnObjectOneStep(o, targets[i], nullptr);
        }
    }
    DrawActiveObjects();
    PresentDirty(false);
    for (int i = 0; i < n; i++)
        if (activated[i]) ViewRemoveActiveObject(units[i]->mapObject);
}
}  // namespace

void ViewFaceEachOther(UnitRecord* a, UnitRecord* b) {
    if (!a || !b) return;
    UnitRecord* units[2] = {a, b};
    // Both headings are worked out before either unit turns, and the two then turn in the same
    // rounds.
    const int targets[2] = {HeadingToUnit(a, b), HeadingToUnit(b, a)};
    TurnUntilFacing(units, targets, 2);
}

void ViewTurnToFace(UnitRecord* unit, UnitRecord* target) {
    if (!unit || !target) return;
    // When the view had to move, the whole screen is redrawn first, since the turning loop draws
    // only the active objects.
    if (CentreViewOnObject(unit->mapObject)) RedrawAll(true);
    if (unit->x == target->x && unit->y == target->y) return;
    UnitRecord* units[1] = {unit};
    const int targets[1] = {HeadingToUnit(unit, target)};
    TurnUntilFacing(units, targets, 1);
}

void HookUpAnimation() {
    gWorldHooks.findFreeMovePath = ViewFindFreeMovePath;
    gWorldHooks.buildUnitMovePath = ViewBuildUnitMovePath;
    gWorldHooks.stepMovePaths = ViewStepMovePaths;
    gWorldHooks.addActiveObject = ViewAddActiveObject;
    gWorldHooks.removeActiveObject = ViewRemoveActiveObject;
    // An object number out of range simply counts as not active.
    gWorldHooks.isObjectActive = [](int object) {
        return object >= 0 && object < kMaxMapObjects && (gMapObjects[object].flags & OBJ_ACTIVE) != 0;
    };
    gWorldHooks.clearObjectSaved = [](int object) {
        if (object >= 0 && object < kMaxMapObjects) gMapObjects[object].flags &= ~uint32_t(OBJ_SAVED);
    };
    gWorldHooks.faceEachOther = ViewFaceEachOther;
    gWorldHooks.turnToFace = ViewTurnToFace;
}
