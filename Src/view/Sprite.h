// Map sprites: standing units drawn into the map image, active units and effects drawn over the map window,
// the small icons on units, and the blocking firing, explosion and bridge animations.
#pragma once

#include <cstdint>

struct UnitRecord;

extern uint8_t gUnitsHidden;    // the map screen hides every unit sprite until they are shown again
extern uint8_t gShowUnitIcons;  // draw the strength, leader and may-attack icons on units

struct ExplosionType {
    int16_t firstFrame;  // in "explode.shp"
    int16_t frameCount;
    uint8_t leaveLastFrame;  // the last frame stays in the map image
};
constexpr int kExplosionTypeCount = 19;
extern const ExplosionType gExplosionTypes[kExplosionTypeCount];

// The frame of a facing: 0..8 as they stand, 9..15 the frame 16 - f mirrored; false outside 0..15.
struct SpriteFacing {
    int frame;
    bool mirrored;
};
bool GetFacingFrame(int facing, SpriteFacing* out);
// The "unitfire.shp" block a unit of the class fires with at the facing; false for a facing outside 0..15.
struct FiringFrames {
    int first, count;
    bool mirrored;
};
bool GetFiringFrames(int equipClass, int facing, FiringFrames* out);
// The "unitinfo.shp" frame of the unit's strength plate as the active player sees it.
int GetStrengthIconFrame(const UnitRecord* unit, bool networkGame, int activePlayer);
// The explosion type for these rolls (the dice of the choice, in the order they are asked for).
int ExplosionTypeFromRolls(const UnitRecord* unit, int bridgeType, int terrain, int (*roll)(int sides));

// Drawing into the map image. The rules reach the first through DrawAllObjectsOnMap in world/Hooks.h.
void ViewDrawAllObjectsOnMap(bool keepMapImage, bool callHook);
bool DrawUnitObject(int index);
bool DrawPlainObject(int index);
// Drawing over the map window, relative to the viewport.
bool DrawActiveObjects();
void RestoreViewAroundObject(int object, int x, int y);
bool DrawActiveUnit(int x, int y, int index);
bool DrawActiveEffect(int x, int y, int index);

// The animations; each blocks until it ends.
void AnimateUnitFiring(int unitObject);
void AnimateUnitExplosion(int unitObject);
// The pictures roll their own dice: the game's dice stay the rules' alone.
int ChooseExplosionType(const UnitRecord* unit, int bridgeType, int terrain);
void AnimateBridgeExplosion(int bridge);

// What the rules ask of a unit's sprite (through world/Hooks.h under the names without "View").
void ViewSetUnitSpritePicture(UnitRecord* unit);
void ViewPlaceUnitSprite(UnitRecord* unit);
void ViewMoveUnitSpriteToHex(UnitRecord* unit);
void ViewDropUnitSpriteBackground(UnitRecord* unit);

// Installs the sprite routines in the rules' table.
void HookUpSprites();
