// Map sprites: standing units drawn into the map image, active units and effects drawn over the map window,
// the small icons on units, and the blocking firing, explosion and bridge animations.
#include "view/Sprite.h"

#include <algorithm>

#include "shell/Draw.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/Loop.h"
#include "shell/Shape.h"
#include "shell/Trace.h"
#include "view/Animate.h"
#include "view/MapView.h"
#include "view/Object.h"
#include "view/Shading.h"
#include "view/UnitIcons.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Unit.h"
#include "world/WorldPending.h"
#include "platform/Banned.h"

// While set, ViewDrawAllObjectsOnMap leaves unit sprites out of the map image; active units and
// effects are not affected by it.
uint8_t gUnitsHidden = 0;
uint8_t gShowUnitIcons = 1;

// Rows give the first frame, the frame count and the leave-last-frame mark: row 0 plays frames 0
// to 13. ExplosionTypeFromRolls picks the row, up to 18. Row 16 alone leaves its last frame, 234 +
// 15 - 1 = 248, on the map.
const ExplosionType gExplosionTypes[kExplosionTypeCount] = {
    {0, 14, 0},   {14, 14, 0},  {28, 14, 0},  {42, 14, 0},  {56, 14, 0},  {69, 20, 0},  {89, 19, 0},
    {108, 13, 0}, {121, 14, 0}, {134, 15, 0}, {149, 14, 0}, {163, 14, 0}, {177, 14, 0}, {191, 14, 0},
    {205, 14, 0}, {219, 15, 0}, {234, 15, 1}, {249, 15, 0}, {249, 14, 0},
};

namespace {
constexpr int kFireFrameMs = 75;
constexpr int kExplosionFrameMs = 100;
constexpr int kMaxUnitShape = 999;

bool IsAirClass(int equipClass) { return equipClass >= CLASS_FIGHTER && equipClass <= CLASS_AIRTRANS; }

UnitRecord* ObjectUnit(const MapObject& o) { return o.kind == OBJ_KIND_UNIT ? GetUnit(o.player, o.slot) : nullptr; }

// The unit of the active player the player is working with.
bool IsActiveUnit(const UnitRecord* u) {
    return gActivePlayer >= 0 && gActivePlayer < kMaxPlayers && u->player == gActivePlayer && u->slot == gActiveUnit;
}

// The object follows the picture of the equipment in use; its size comes from frame 4 of that sheet.
bool SyncUnitShape(MapObject& o, const UnitRecord* u) {
    const int shape = GetUnitEquipment(u)->shape;
    if (shape == o.shape) return true;
    if (shape < 0 || shape > kMaxUnitShape || !gUnitShapes[shape].file) {
        DebugLog("shapetable is null \n");
        return false;
    }
    o.shape = int16_t(shape);
    int w = 0, h = 0;
    GetFrameSize(4, &gUnitShapes[shape], &w, &h);
    o.halfWidth = int16_t(w / 2);
    o.halfHeight = int16_t(h / 2);
    return true;
}

// The icons go on a unit of the hidden layer only where the shown layer leaves its hex empty.
bool IconsWanted(const UnitRecord* u) {
    if (!gShowUnitIcons) return false;
    const bool air = GetUnitEquipment(u)->medium == 1;
    if (air == (gAirLayer != 0)) return true;
    if (u->x >= 50 || u->y >= 50) return true;
    const MoveGridHalf& cell = gMoveGrid[u->y][u->x].half[0];
    // With gAirLayer set, a unit that gets this far is a surface unit, so the hex's air entry is
    // checked, and the other way round. A player number of kMaxPlayers or more marks the entry as
    // empty.
    return (gAirLayer ? cell.airPlayer : cell.surfacePlayer) >= kMaxPlayers;
}

void DrawUnitIcons(const RasterPane* pane, const UnitRecord* u, int cx, int cy) {
    if (!IconsWanted(u)) return;
    const int x = cx - 30, y = cy - 25;
    DrawShapeFrame(pane, &gUnitInfoShapes, GetStrengthIconFrame(u, gNetworkGame != 0, gActivePlayer), x, y);
    if (u->LeaderIx != 0) DrawShapeFrame(pane, &gUnitInfoShapes, u->side * 22 + 38, x, y);
    if (u->flags & UNIT_MAY_ATTACK) DrawShapeFrame(pane, &gUnitInfoShapes, 16, x, y);
}

// A frame drawn mirrored about the column x; the buffer is locked for the back page and always unlocked after.
bool DrawMirrored(const RasterPane* pane, const ShapeSheet& sheet, int frame, int x, int y) {
    const bool onBack = pane->window == &gMainBufferWindow;
    if (onBack && !LockMainBuffer()) {
        DebugLog("could not lock \n");
        return false;
    }
    // The negative horizontal factor runs the frame leftwards from x, so callers pass the right
    // edge of the place it should fill.
    const int result = DrawShapeTransformed(pane, sheet.file, frame, x, y, gShapeScratch, 0, -0x10000, 0x10000, 0);
    if (onBack) UnlockMainBuffer();
    return result == RASTER_OK;
}

// Screen pixels of a w x h box at viewport coordinates (x, y), as presented.
void AddViewDirty(int x, int y, int w, int h) {
    const int left = std::max(x + gViewPane.x0, gViewPane.x0), top = std::max(y + gViewPane.y0, gViewPane.y0);
    const int right = std::min(x + gViewPane.x0 + w, gViewPane.x1),
              bottom = std::min(y + gViewPane.y0 + h, gViewPane.y1);
    if (left <= right && top <= bottom) AddDirtyRect(left, top, right, bottom);
}

// A unit sprite at its top-left corner, by facing; the hidden-layer and bridging rules are the caller's.
bool DrawUnitFrame(const RasterPane* pane, int shape, int facing, int left, int top, bool guarded) {
    if (shape < 0 || shape > kMaxUnitShape) return false;
    const ShapeSheet& sheet = gUnitShapes[shape];
    SpriteFacing f;
    if (!sheet.file || !GetFacingFrame(facing, &f) || f.frame >= sheet.count) return false;
    if (!f.mirrored) {
        if (guarded) return DrawShapeFrame(pane, &sheet, f.frame, left, top);
        return DrawShape(pane, sheet.file, f.frame, left, top) == RASTER_OK;
    }
    int w = 0, h = 0;
    GetFrameSize(f.frame, &sheet, &w, &h);
    if (!DrawMirrored(pane, sheet, f.frame, left + w, top)) return false;
    if (pane->window == &gMainBufferWindow) AddViewDirty(left, top, w + 1, h);
    return true;
}

// The picture dice: a generator of their own, so that no picture changes what the rules roll.
uint32_t gPictureSeed = 0x2545F491u;
// Returns 1 to sides, or 0 when there are no sides. The high half of the seed is used since the
// low bits of such a generator repeat quickly: 13 on a five-sided die gives 13 % 5 + 1 = 4. The
// seed starts at a fixed value, so the sequence is the same in each run.
int RollPictureDie(int sides) {
    if (sides <= 0) return 0;
    gPictureSeed = gPictureSeed * 1103515245u + 12345u;
    return int((gPictureSeed >> 16) % uint32_t(sides)) + 1;
}

// An effect object for an animation, made active; -1 when there is none.
int NewEffect(int width, int height, const ShapeSheet* sheet, int cx, int cy, int halfW, int halfH, int frame,
              bool mirrored) {
    const int index = AllocMapObject(width, height);
    if (index < 0 || index >= kMaxMapObjects) return -1;
    MapObject& e = gMapObjects[index];
    e.kind = OBJ_KIND_EFFECT;
    e.centreX = int16_t(cx);
    e.centreY = int16_t(cy);
    e.halfWidth = int16_t(halfW);
    e.halfHeight = int16_t(halfH);
    e.sheet = sheet;
    e.shape = int16_t(frame);
    e.mirrored = mirrored;
    AddActiveObject(index);
    return index;
}

// The object leaves the active list before it is freed, so the list does not point at a slot that
// can be handed out again. A caller that still needs its fields copies them first.
void EndEffect(int index) {
    gMapObjects[index].shape = kEffectFinished;
    RemoveActiveObject(index);
    FreeMapObject(index);
}

// Plays the explosion frames of a type on an effect: one picture every 100 ms, no wait after the last.
void PlayExplosionFrames(int effect, const ExplosionType& type) {
    for (int i = 0; i < type.frameCount; ++i) {
        DrawActiveObjects();
        // Leaving before the increment keeps shape on the last frame: 14 frames take 13 waits,
        // 1300 ms.
        if (i + 1 == type.frameCount) break;
        gMapObjects[effect].shape++;
        WaitMilliseconds(kExplosionFrameMs, true);
    }
}
}  // namespace

// Nine frames serve sixteen facings: 0 to 8 are used as they are, and 9 to 15 are mirror images,
// so 9 uses frame 7 and 15 uses frame 1.
bool GetFacingFrame(int facing, SpriteFacing* out) {
    if (facing < 0 || facing > 15 || !out) return false;
    *out = facing <= 8 ? SpriteFacing{facing, false} : SpriteFacing{16 - facing, true};
    return true;
}

// Frames are grouped by facing. Infantry takes 9 * 7 = 63 of them, 0 to 62, and the default group
// starts right after. CLASS_FIGHTER at facing 12 uses facing frame 4 mirrored: first = 109 + 4 * 6
// = 133, count 6.
bool GetFiringFrames(int equipClass, int facing, FiringFrames* out) {
    SpriteFacing f;
    if (!out || !GetFacingFrame(facing, &f)) return false;
    int first = 63, count = 5;
    if (IsAirClass(equipClass))
        first = 109, count = 6;
    else if (equipClass == CLASS_INFANTRY)
        first = 0, count = 7;
    *out = FiringFrames{first + f.frame * count, count, f.mirrored};
    return true;
}

// In a local game, a unit of the active player that can no longer act gets its bare strength as
// frame. Otherwise strength 10 on side 1 gives 10 + 22 + 17 = 49, or 93 with UNIT_SCENARIO. In a
// network game, strength 10 of player 1 gives 137, or 225 once it can no longer act.
int GetStrengthIconFrame(const UnitRecord* unit, bool networkGame, int activePlayer) {
    const int s = unit->strength;
    const bool mayActOrOther = (unit->flags & UNIT_MAY_ACT) || unit->player != activePlayer;
    if (networkGame) return s + unit->player * 22 + (mayActOrOther ? 105 : 193);
    if (!mayActOrOther) return s;
    return s + unit->side * 22 + ((unit->flags & UNIT_SCENARIO) ? 61 : 17);
}

// The dice come in as a parameter, so a caller can supply its own; the result is a row of
// gExplosionTypes. Bridge types 0 to 8 give rows 10 to 18, and air units rows 3 to 7.
int ExplosionTypeFromRolls(const UnitRecord* unit, int bridgeType, int terrain, int (*roll)(int sides)) {
    if (!unit) return bridgeType + 10;
    if (IsAirClass(GetUnitEquipment(unit)->equipClass)) return roll(5) + 2;
    if (roll(4) != 1) terrain = TERRAIN_OCEAN;  // the terrain is ignored
    switch (terrain) {
        case TERRAIN_CLEAR:
        case TERRAIN_BOCAGE:
        case TERRAIN_HILL: return roll(2) + 15;
        case TERRAIN_CITY: return roll(2) + 8;
        case TERRAIN_FOREST: return 18;
        default: return roll(2) == 1 ? roll(3) - 1 : roll(2) + 6;
    }
}

int ChooseExplosionType(const UnitRecord* unit, int bridgeType, int terrain) {
    return ExplosionTypeFromRolls(unit, bridgeType, terrain, RollPictureDie);
}

// The order matters: sprites come off, the hook changes the map, backgrounds are saved with those
// changes in them, and then the sprites are drawn. A true keepMapImage says that the sprites have
// already been taken off.
void ViewDrawAllObjectsOnMap(bool keepMapImage, bool callHook) {
    if (!keepMapImage) RestoreAllObjectBackgrounds();
    if (callHook && gMapOverlayHook) gMapOverlayHook();
    SaveAllObjectBackgrounds();
    for (MapObject& o : gMapObjects) {
        o.flags |= OBJ_DRAWN;
        bool drawn = true;
        if (o.flags & OBJ_ACTIVE) {
            drawn = false;
        } else if (o.kind == OBJ_KIND_UNIT) {
            const UnitRecord* u = GetUnit(o.player, o.slot);
            // Hidden units stay hidden through every redraw until the switch shows them again.
            if (gUnitsHidden || !u || u->state <= 1 || ((o.flags & OBJ_HIDDEN) && gFogOfWar) || !(o.flags & OBJ_IN_USE))
                drawn = false;
            else
                drawn = (gActivePlayer >= 0 && gActivePlayer < kMaxPlayers && u->side == gViewSide) ||
                        (u->flags & UNIT_SPOTTED) || !gFogOfWar;
        } else {
            drawn = (o.flags & OBJ_IN_USE) != 0;  // a freed effect is not drawn
        }
        if (!drawn) o.flags &= ~uint32_t(OBJ_DRAWN);
    }
    // Surface units go down in the first pass and units with medium 1 in the second, so that
    // aircraft lie on top; effects are drawn in both.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kMaxMapObjects; ++i) {
            const MapObject& o = gMapObjects[i];
            if (!(o.flags & OBJ_DRAWN)) continue;
            if (o.kind == OBJ_KIND_EFFECT) {
                DrawPlainObject(i);
            } else if (const UnitRecord* u = GetUnit(o.player, o.slot)) {
                if ((GetUnitEquipment(u)->medium == 1 ? 1 : 0) == pass) DrawUnitObject(i);
            }
        }
}

bool DrawUnitObject(int index) {
    if (index < 0 || index >= kMaxMapObjects) return false;
    MapObject& o = gMapObjects[index];
    UnitRecord* u = ObjectUnit(o);
    if (!u || !SyncUnitShape(o, u)) return false;
    // Needed although SyncUnitShape passed: it returns true for an unchanged shape without
    // checking it, and ViewSetUnitSpritePicture can store one that has no sheet.
    if (o.shape < 0 || o.shape > kMaxUnitShape || !gUnitShapes[o.shape].file) return false;
    const int left = o.centreX - o.halfWidth, top = o.centreY - o.halfHeight;
    const bool active = IsActiveUnit(u);
    if (active) DrawShapeFrame(&gMapPane, &gHexShapes, 0, o.centreX - 28, o.centreY - 24);
    int shape = o.shape;
    // A bridging unit of the active player shows the bridge picture in place of its own, unless it
    // is the one being worked with; -1 means that no such picture is set.
    if ((u->flags & UNIT_BRIDGING) && u->player == gActivePlayer && !active && gBridgeIconShape != -1)
        shape = gBridgeIconShape;
    if (!DrawUnitFrame(&gMapPane, shape, o.facing, left, top, false)) return false;
    DrawUnitIcons(&gMapPane, u, o.centreX, o.centreY);
    return true;
}

bool DrawPlainObject(int index) {
    if (index < 0 || index >= kMaxMapObjects) return false;
    const MapObject& o = gMapObjects[index];
    if (!(o.flags & OBJ_DRAWN)) return false;
    DrawShapeFrame(&gMapPane, o.sheet, o.shape, o.centreX, o.centreY);
    return true;
}

// The view around the active objects is restored before anything is drawn. Doing it object by
// object would let one restore wipe out a neighbour already drawn. Units follow, then effects
// above them.
bool DrawActiveObjects() {
    const int viewW = gViewRect.right - gViewRect.left + 1, viewH = gViewRect.bottom - gViewRect.top + 1;
    for (int pass = 0; pass < 3; ++pass)
        for (int16_t index : gActiveObjectList) {
            if (index < 0 || index >= kMaxMapObjects) continue;
            const MapObject& o = gMapObjects[index];
            const int left = o.centreX - o.halfWidth, top = o.centreY - o.halfHeight;
            if (left + o.bufferWidth <= gMapScrollX || left >= gMapScrollX + viewW ||
                top + o.bufferHeight <= gMapScrollY || top >= gMapScrollY + viewH)
                continue;
            const int x = left - gMapScrollX, y = top - gMapScrollY;
            if (pass == 0 && (o.flags & OBJ_ACTIVE)) RestoreViewAroundObject(index, x, y);
            // Without OBJ_VISIBLE the unit is not drawn, yet the first pass still restores its
            // place, which is how AnimateUnitExplosion makes it vanish.
            if (pass == 1 && o.kind == OBJ_KIND_UNIT && (o.flags & OBJ_ACTIVE) && (o.flags & OBJ_VISIBLE))
                DrawActiveUnit(x, y, index);
            if (pass == 2 && o.kind == OBJ_KIND_EFFECT) DrawActiveEffect(x, y, index);
        }
    return true;
}

void RestoreViewAroundObject(int object, int x, int y) {
    if (object < 0 || object >= kMaxMapObjects) return;
    const MapObject& o = gMapObjects[object];
    // The box reaches 10 pixels past the sides, 20 above and 30 below, as the icons and the hex
    // frame are placed from the centre and can lie outside the sprite. It is cut to the view;
    // right and bottom are exclusive, hence the + 1 on the view's edges.
    const int left = std::max<int>(x + gViewRect.left - 10, gViewRect.left);
    const int top = std::max<int>(y + gViewRect.top - 20, gViewRect.top);
    const int right = std::min<int>(x + o.bufferWidth + gViewRect.left + 10, gViewRect.right + 1);
    const int bottom = std::min<int>(y + o.bufferHeight + gViewRect.top + 30, gViewRect.bottom + 1);
    if (left >= right || top >= bottom) return;
    // The screen box's map pixels: the viewport shows the map from the scroll position.
    DdRect src{left - gViewRect.left + gMapScrollX, top - gViewRect.top + gMapScrollY,
               right - gViewRect.left + gMapScrollX, bottom - gViewRect.top + gMapScrollY};
    if (BltToBackBuffer(left, top, gMapSurface, &src, DDBLT_WAIT)) AddDirtyRect(left, top, right - 1, bottom - 1);
}

bool DrawActiveUnit(int x, int y, int index) {
    if (index < 0 || index >= kMaxMapObjects || gMapObjects[index].shape < 0 ||
        gMapObjects[index].shape > kMaxUnitShape) {
        DebugLog("bad objectIx \n");
        return false;
    }
    MapObject& o = gMapObjects[index];
    UnitRecord* u = ObjectUnit(o);
    if (!u || !SyncUnitShape(o, u)) return false;
    const int cx = x + o.halfWidth, cy = y + o.halfHeight;
    if (!gTankIsMoving) DrawShapeFrame(&gViewPane, &gHexShapes, 0, cx - 28, cy - 24);
    const bool hit = (o.flags & OBJ_HIT) != 0;
    // In each run of 14 hit frames the unit shows for 0 to 4 and is left out for 5 to 13, so it
    // blinks under the explosion.
    const bool blinkedOut = hit && o.hitFrame % 14 > 4;
    if (!blinkedOut && !DrawUnitFrame(&gViewPane, o.shape, o.facing, x, y, true)) return false;
    if (hit) {
        int w = 0, h = 0;
        GetFrameSize(o.hitFrame, &gExplodeShapes, &w, &h);
        // The explosion is centred across, and its bottom edge lies 25 pixels below the centre,
        // whatever the frame's height.
        DrawShapeFrame(&gViewPane, &gExplodeShapes, o.hitFrame, cx - w / 2, cy - h + 25);
    }
    DrawUnitIcons(&gViewPane, u, cx, cy);
    return !blinkedOut;
}

bool DrawActiveEffect(int x, int y, int index) {
    if (index < 0 || index >= kMaxMapObjects || gMapObjects[index].shape < 0 || gMapObjects[index].shape > 400) {
        DebugLog("bad objectIx \n");
        return false;
    }
    const MapObject& o = gMapObjects[index];
    if (!o.sheet || !o.sheet->file) return false;
    if (!o.mirrored) return DrawShapeFrame(&gViewPane, o.sheet, o.shape, x, y);
    if (o.shape >= o.sheet->count) return false;
    int w = 0, h = 0;
    GetFrameSize(o.shape, o.sheet, &w, &h);
    // The mirrored frame is centred by its own size, as the frames of a sheet may differ; cx + w /
    // 2 is its right edge, from which it is drawn leftwards.
    const int cx = x + o.halfWidth, cy = y + o.halfHeight;
    if (!DrawMirrored(&gViewPane, *o.sheet, o.shape, cx + w / 2, cy - h / 2)) return false;
    AddViewDirty(cx - w / 2, cy - h / 2, w + 1, h);
    return true;
}

void AnimateUnitFiring(int unitObject) {
    if (unitObject < 0 || unitObject >= kMaxMapObjects) return;
    MapObject& o = gMapObjects[unitObject];
    const UnitRecord* u = ObjectUnit(o);
    FiringFrames fire;
    if (!u || !GetFiringFrames(GetUnitEquipment(u)->equipClass, o.facing, &fire)) return;
    // Remembers whether this call put the unit on the active list, so that a unit active before
    // stays active; the failure path below undoes it too.
    const bool madeActive = !(o.flags & OBJ_ACTIVE);
    if (madeActive) AddActiveObject(unitObject);
    o.flags |= OBJ_VISIBLE;
    int w = 0, h = 0;
    GetFrameSize(fire.first, &gUnitFireShapes, &w, &h);
    const int effect =
        NewEffect(w + 1, h + 1, &gUnitFireShapes, o.centreX, o.centreY, w / 2, h / 2, fire.first, fire.mirrored);
    if (effect < 0) {
        DebugLog("ran out of objects for firing, this is bad \n");
        if (madeActive) RemoveActiveObject(unitObject);
        return;
    }
    PlaySoundEffect(GetUnitEquipment(u)->fireSound + 2000);
    // Draws first and steps after, and waits after the last frame too: 5 frames take 5 * 75 = 375
    // ms, and the call blocks for that time.
    for (int i = 0; i < fire.count; ++i) {
        DrawActiveObjects();
        gMapObjects[effect].shape++;
        WaitMilliseconds(kFireFrameMs, true);
    }
    EndEffect(effect);
    RedrawScreen();
    if (madeActive) RemoveActiveObject(unitObject);
    RedrawAll(true);
}

void AnimateUnitExplosion(int unitObject) {
    if (unitObject < 0 || unitObject >= kMaxMapObjects) return;
    MapObject& o = gMapObjects[unitObject];
    const UnitRecord* u = ObjectUnit(o);
    if (!u) return;
    const bool madeActive = !(o.flags & OBJ_ACTIVE);
    if (madeActive) AddActiveObject(unitObject);
    int w = 0, h = 0;
    GetFrameSize(0, &gExplodeShapes, &w, &h);
    const int type =
        ChooseExplosionType(u, 0, u->x < kMapMaxWidth && u->y < kMapMaxHeight ? GetHexTerrain(u->x, u->y) : 0);
    const ExplosionType& t = gExplosionTypes[type];
    // The half height is the full h and the centre is moved down by 25, so the picture's top is
    // centreY + 25 - h, the same place as the hit picture in DrawActiveUnit.
    const int effect = NewEffect(w, h, &gExplodeShapes, o.centreX, o.centreY + 25, w / 2, h, t.firstFrame, false);
    if (effect < 0) {
        if (madeActive) RemoveActiveObject(unitObject);
        return;
    }
    PlaySoundEffect(GetUnitEquipment(u)->hitSound + 3000);
    // From here on the animation plays without the unit; OBJ_HIDDEN keeps it out of later map
    // redraws while gFogOfWar is set.
    o.flags &= ~uint32_t(OBJ_VISIBLE | OBJ_DRAWN);
    o.flags |= OBJ_HIDDEN;
    PlayExplosionFrames(effect, t);
    // Copied because EndEffect frees the object, and its position is needed below.
    const MapObject e = gMapObjects[effect];
    EndEffect(effect);
    // With the sprites off, the last frame goes into the map image itself. The redraw then saves
    // backgrounds that contain it, so it stays when the sprites are taken off again.
    if (t.leaveLastFrame) {
        RestoreAllObjectBackgrounds();
        DrawShapeFrame(&gMapPane, &gExplodeShapes, t.firstFrame + t.frameCount - 1, e.centreX - e.halfWidth,
                       e.centreY - e.halfHeight);
        ViewDrawAllObjectsOnMap(true, true);
    }
    RedrawScreen();
    if (madeActive) RemoveActiveObject(unitObject);
    RedrawAll(true);
}

void AnimateBridgeExplosion(int bridge) {
    // Beyond the map's own list there is no bridge record to read.
    if (bridge < 0 || bridge >= kMaxBridges || bridge >= gNumBridges) return;
    const BridgeEntry& b = gBridges[bridge];
    gBridgeBlown[bridge] = 1;
    // The clamp keeps the row within 10 to 18, inside the table. With no unit, the terrain
    // argument 9 is not looked at.
    const ExplosionType& t = gExplosionTypes[ChooseExplosionType(nullptr, std::clamp<int>(b.blastKind, 0, 8), 9)];
    int w = 0, h = 0;
    GetFrameSize(t.firstFrame, &gExplodeShapes, &w, &h);
    // Half sizes of 0 make (blastX, blastY) the top left corner of the picture.
    const int effect = NewEffect(w, h, &gExplodeShapes, b.blastX, b.blastY, 0, 0, t.firstFrame, false);
    if (effect < 0) {
        DebugLog("ran out of objects for firing, this is bad \n");
    } else {
        PlayExplosionFrames(effect, t);
        EndEffect(effect);
    }
    RedrawAll(true);
    // The new bridge picture goes in while sprites and shading are off. It is drawn in plain
    // colours, which the shade cache must agree with, and the backgrounds saved afterwards must
    // already show it, or the next restore would bring back the old pixels.
    RestoreAllObjectBackgrounds();
    UnshadeAllHexes();
    DrawShapeFrame(&gMapPane, &gBridgeShapes, bridge, b.picX, b.picY);
    DrawAllHexOverlays();
    SaveAllObjectBackgrounds();
    RedrawAll(true);
}

void ViewSetUnitSpritePicture(UnitRecord* unit) {
    if (!unit || unit->mapObject < 0 || unit->mapObject >= kMaxMapObjects) return;
    MapObject& o = gMapObjects[unit->mapObject];
    const int shape = GetUnitEquipment(unit)->shape;
    if (shape == o.shape) return;
    o.shape = int16_t(shape);
    if (shape >= 0 && shape <= kMaxUnitShape && gUnitShapes[shape].file) {
        int w = 0, h = 0;
        GetFrameSize(0, &gUnitShapes[shape], &w, &h);
        o.halfWidth = int16_t(w / 2);
        o.halfHeight = int16_t(h / 2);
    }
}

void ViewPlaceUnitSprite(UnitRecord* unit) {
    if (!unit || unit->mapObject < 0 || unit->mapObject >= kMaxMapObjects) return;
    MapObject& o = gMapObjects[unit->mapObject];
    int cx = 0, cy = 0;
    GetHexCenter(unit->x, unit->y, &cx, &cy);
    o.centreX = int16_t(cx);
    o.centreY = int16_t(cy);
    const int shape = GetUnitEquipment(unit)->shape;
    // The size comes from frame 4, as in SyncUnitShape, and stays as it was when the sheet is not
    // loaded. The object's shape is not set here; SyncUnitShape brings it up to date at the next
    // draw.
    if (shape >= 0 && shape <= kMaxUnitShape && gUnitShapes[shape].file) {
        int w = 0, h = 0;
        GetFrameSize(4, &gUnitShapes[shape], &w, &h);
        o.halfWidth = int16_t(w / 2);
        o.halfHeight = int16_t(h / 2);
    }
    o.facing = unit->facing;
}

void ViewMoveUnitSpriteToHex(UnitRecord* unit) {
    if (!unit || unit->mapObject < 0 || unit->mapObject >= kMaxMapObjects) return;
    MapObject& o = gMapObjects[unit->mapObject];
    // The object is active while its centre changes; only an activation made here is undone.
    const bool madeActive = !(o.flags & OBJ_ACTIVE);
    if (madeActive) AddActiveObject(unit->mapObject);
    int cx = 0, cy = 0;
    GetHexCenter(unit->x, unit->y, &cx, &cy);
    o.centreX = int16_t(cx);
    o.centreY = int16_t(cy);
    if (madeActive) RemoveActiveObject(unit->mapObject);
}

void ViewDropUnitSpriteBackground(UnitRecord* unit) {
    if (!unit || unit->mapObject < 0 || unit->mapObject >= kMaxMapObjects) return;
    gMapObjects[unit->mapObject].flags &= ~uint32_t(OBJ_SAVED);
}

// The world code reaches the sprites through these pointers, so they must be set before it uses
// them. The lambdas turn int flags into bools and stop on a null unit; the animations check the
// object index themselves.
void HookUpSprites() {
    gWorldHooks.drawAllObjectsOnMap = [](int all, int redraw) { ViewDrawAllObjectsOnMap(all != 0, redraw != 0); };
    gWorldHooks.setUnitSpritePicture = ViewSetUnitSpritePicture;
    gWorldHooks.placeUnitSprite = ViewPlaceUnitSprite;
    gWorldHooks.moveUnitSpriteToHex = ViewMoveUnitSpriteToHex;
    gWorldHooks.dropUnitSpriteBackground = ViewDropUnitSpriteBackground;
    gWorldHooks.animateUnitFiring = [](UnitRecord* unit) {
        if (unit) AnimateUnitFiring(unit->mapObject);
    };
    gWorldHooks.showUnitExplosion = [](const UnitRecord* unit) {
        if (unit) AnimateUnitExplosion(unit->mapObject);
    };
}
