// What the rules ask of the floors above them (the view, the screens, the club): routines those floors install at
// start-up, each doing nothing until then, so that the rules run headless with no view linked.
#pragma once

#include <cstdint>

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
    // The move animation: the sprite path of a move, its stepping, the animated objects and turning before fire.
    int (*findFreeMovePath)();
    void (*buildUnitMovePath)(UnitRecord* unit, int slot);
    uint8_t (*stepMovePaths)();
    bool (*addActiveObject)(int object, bool exclusive);
    void (*removeActiveObject)(int object);
    bool (*isObjectActive)(int object);
    void (*clearObjectSaved)(int object);
    void (*faceEachOther)(UnitRecord* a, UnitRecord* b);
    void (*turnToFace)(UnitRecord* unit, UnitRecord* target);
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

// The move animation. Headless nothing animates: no path slot is built and a move completes at once.
inline int FindFreeMovePath() { return gWorldHooks.findFreeMovePath(); }
inline void BuildUnitMovePath(UnitRecord* unit, int slot) { gWorldHooks.buildUnitMovePath(unit, slot); }
// 0 when no path runs, 1 while one runs, 2 when a step was taken in this call.
inline uint8_t StepMovePaths() { return gWorldHooks.stepMovePaths(); }
inline bool AddActiveObject(int object, bool exclusive = false) {
    return gWorldHooks.addActiveObject(object, exclusive);
}
inline void RemoveActiveObject(int object) { gWorldHooks.removeActiveObject(object); }
inline bool IsObjectActive(int object) { return gWorldHooks.isObjectActive(object); }
// The picture under the object no longer stands where it is about to be drawn.
inline void ClearObjectSaved(int object) { gWorldHooks.clearObjectSaved(object); }
inline void FaceEachOther(UnitRecord* a, UnitRecord* b) { gWorldHooks.faceEachOther(a, b); }
inline void TurnToFace(UnitRecord* unit, UnitRecord* target) { gWorldHooks.turnToFace(unit, target); }
