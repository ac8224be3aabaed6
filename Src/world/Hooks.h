// What the rules ask of the floors above them (the view, the screens, the club): routines those floors install at
// start-up, each doing nothing until then, so that the rules run headless with no view linked.
#pragma once

struct WorldHooks {
    // The map view and its objects.
    void (*drawAllObjectsOnMap)(int all, int redraw);
    void (*centreViewOnActiveUnit)();
    void (*loadMapImage)(int map);
    void (*drawHexGridIfOn)();
    // The shading of the map image.
    void (*shadeUnseenHexes)(int side);
    // The screens.
    void (*updateMainButtons)();
    void (*closeUnitInfoPanel)();
    bool (*isEmailGame)();
    // The club.
    bool (*isClubMode)();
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
// Remaps every hex the side does not see, and shows the ones it sees as drawn.
inline void ShadeUnseenHexes(int side) { gWorldHooks.shadeUnseenHexes(side); }
inline bool IsClubMode() { return gWorldHooks.isClubMode(); }
