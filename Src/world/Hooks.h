// What the rules ask of the floors above them (the view, the screens, the club): routines those floors install at
// start-up, each doing nothing until then, so that the rules run headless with no view linked.
#pragma once

struct UnitRecord;

struct WorldHooks {
    // The map view and its objects.
    void (*drawAllObjectsOnMap)(int all, int redraw);
    void (*centreViewOnActiveUnit)();
    void (*loadMapImage)(int map);
    void (*drawHexGridIfOn)();
    // The screens.
    void (*updateMainButtons)();
    void (*closeUnitInfoPanel)();
    bool (*isEmailGame)();
    // The club.
    bool (*isClubMode)();
    // The map sprites: the picture of the equipment in use, the place on the unit's hex, the background kept
    // under it, and the firing and explosion animations.
    void (*setUnitSpritePicture)(UnitRecord* unit);
    void (*placeUnitSprite)(UnitRecord* unit);
    void (*moveUnitSpriteToHex)(UnitRecord* unit);
    void (*dropUnitSpriteBackground)(UnitRecord* unit);
    void (*animateUnitFiring)(UnitRecord* unit);
    void (*showUnitExplosion)(const UnitRecord* unit);
};
extern WorldHooks gWorldHooks;
// Puts the do-nothing routines back (tests that installed their own).
void ResetWorldHooks();
// Gives the kit the seats its turn clock and chat light ask about.
void HookUpWorld();

inline void DrawAllObjectsOnMap(int all, int redraw) { gWorldHooks.drawAllObjectsOnMap(all, redraw); }
inline void CentreViewOnActiveUnit() { gWorldHooks.centreViewOnActiveUnit(); }
inline void LoadMapImage(int map) { gWorldHooks.loadMapImage(map); }
// Draws the grid into the map image when it is switched on.
inline void DrawHexGridIfOn() { gWorldHooks.drawHexGridIfOn(); }
inline void UpdateMainButtons() { gWorldHooks.updateMainButtons(); }
inline void CloseUnitInfoPanel() { gWorldHooks.closeUnitInfoPanel(); }
inline bool IsEmailGame() { return gWorldHooks.isEmailGame(); }
inline bool IsClubMode() { return gWorldHooks.isClubMode(); }
inline void SetUnitSpritePicture(UnitRecord* unit) { gWorldHooks.setUnitSpritePicture(unit); }
inline void PlaceUnitSprite(UnitRecord* unit) { gWorldHooks.placeUnitSprite(unit); }
inline void MoveUnitSpriteToHex(UnitRecord* unit) { gWorldHooks.moveUnitSpriteToHex(unit); }
inline void DropUnitSpriteBackground(UnitRecord* unit) { gWorldHooks.dropUnitSpriteBackground(unit); }
inline void AnimateUnitFiring(UnitRecord* unit) { gWorldHooks.animateUnitFiring(unit); }
inline void ShowUnitExplosion(const UnitRecord* unit) { gWorldHooks.showUnitExplosion(unit); }
