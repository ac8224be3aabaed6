// What the rules ask of the floors above them (the view, the screens, the club): routines those floors install at
// start-up, each doing nothing until then, so that the rules run headless with no view linked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct UnitRecord;
struct UndoSnapshot;

struct WorldHooks {
    // The map view and its objects.
    void (*drawAllObjectsOnMap)(int all, int redraw);
    void (*centreViewOnActiveUnit)();
    bool (*loadMapImage)(int map);
    void (*drawHexGridIfOn)();
    void (*drawBlownBridges)();
    // The map objects (the unit sprites' table and their save-unders).
    int (*allocMapObject)(int width, int height);
    void (*freeMapObject)(int index);
    void (*setUnitObject)(int index, int player, int slot, int facing);
    void (*setObjectHidden)(int index, bool hidden);
    void (*forgetObjectBackgrounds)();
    void (*getUnitShapeSize)(int equipment, int* width, int* height);
    void (*restoreObjectBackgrounds)();
    // The map view.
    void (*drawHexOverlay)(int column, int row);
    bool (*centreViewOnTwoObjects)(const UnitRecord* a, const UnitRecord* b);
    void (*showCombatPreview)(const UnitRecord* attacker, const UnitRecord* defender, int attackerLosses,
                              int defenderLosses);
    void (*setMapLayer)(int air);
    // The shading of the map image.
    void (*shadeUnseenHexes)(int side);
    // The screens.
    void (*updateMainButtons)();
    void (*closeUnitInfoPanel)();
    bool (*isEmailGame)();
    void (*refreshMapHover)();
    void (*showTurnStartPanel)(bool noRecord);
    void (*showScenarioEndPanel)();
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
    // The map sprites: the picture of the equipment in use, the place on the unit's hex, the background kept
    // under it, and the firing and explosion animations.
    void (*setUnitSpritePicture)(UnitRecord* unit);
    void (*placeUnitSprite)(UnitRecord* unit);
    void (*moveUnitSpriteToHex)(UnitRecord* unit);
    void (*dropUnitSpriteBackground)(UnitRecord* unit);
    void (*animateUnitFiring)(UnitRecord* unit);
    void (*showUnitExplosion)(const UnitRecord* unit);
    // The action messages: the net floor's builders record an action for the replay and send it in a network
    // game. The rules call them through the Message* routines below.
    void (*messageMoveUnit)(int player, int slot, int x, int y);
    void (*messageEndTurn)();
    void (*messageAttack)(const UnitRecord* attacker, const UnitRecord* defender, int range, int support, int32_t seed,
                          int show);
    void (*messageChangeMount)(const UnitRecord* unit, uint8_t slot, int16_t equipment);
    void (*messageDisembark)(const UnitRecord* unit, int16_t x, int16_t y);
    void (*messageEmbark)(const UnitRecord* unit);
    void (*messageSupply)(const UnitRecord* unit);
    void (*messagePurchase)(int16_t equipment, int16_t transport, int16_t player, bool auxiliary);
    void (*messagePlace)(int16_t x, int16_t y, const UnitRecord* unit, uint8_t force);
    void (*messagePickUpUnit)(const UnitRecord* unit);
    void (*messageReplacements)(const UnitRecord* unit, uint8_t strengthAdded, int16_t cost);
    void (*messageSetActiveUnit)(int player, int slot);
    void (*messageAbortMove)(int player, int slot, const UndoSnapshot& snapshot);
    void (*messageSellUnit)(uint8_t player, int16_t slot, int16_t refund);
    void (*messagePlayerQuit)(int seat);
    // What the message executors ask of the view and the screens (called through the table, the names being
    // theirs): centring the map view on a hex, the deployment list losing a sold unit, and a line of the map
    // screen's chat.
    void (*centreViewOnHex)(int column, int row);
    void (*removeFromPlaceTable)(int slot);
    void (*appendChatLine)(const char* text, int sender, bool redraw);
    // The replay (net) and the saved games (saves) beside it, each reaching the other through the table: the
    // saved-game image written from the game and read back into it (refusing damage before anything changes),
    // the file versions, and the replay's part of a saved game.
    bool (*writeGameImage)(std::vector<uint8_t>& out, bool campaign, bool email);
    bool (*loadGameImage)(const uint8_t* data, size_t size, bool email, size_t* used, std::string* why);
    bool (*checkGameImage)(const uint8_t* data, size_t size, bool email, size_t* used, std::string* why);
    bool (*saveGameToPath)(const char* path, bool campaign, bool email);
    bool (*loadGameFromPath)(const char* path, bool email);
    const char* (*lastSaveGameError)();
    bool (*takeReplayForSave)(std::vector<uint8_t>& out);
    bool (*extractReplayFromSave)(const uint8_t* data, size_t size);
    void (*newReplay)();
    // The end of a turn step (EndPlayerTurn, StartNewTurn): what the replay keeps for the state after it.
    void (*turnStepDone)();
    // Campaigns: a core unit of player 0 reached a new level in the current block.
    void (*recordCareerLevel)(int slot, int level);
};
extern WorldHooks gWorldHooks;
// Puts the do-nothing routines back (tests that installed their own).
void ResetWorldHooks();
// Gives the kit the seats its turn clock and chat light ask about.
void HookUpWorld();

inline void RecordCareerLevel(int slot, int level) { gWorldHooks.recordCareerLevel(slot, level); }
inline void DrawAllObjectsOnMap(int all, int redraw) { gWorldHooks.drawAllObjectsOnMap(all, redraw); }
inline void CentreViewOnActiveUnit() { gWorldHooks.centreViewOnActiveUnit(); }
inline bool LoadMapImage(int map) { return gWorldHooks.loadMapImage(map); }
// Map objects: -1 when there is no object or no room for its save-under.
inline int AllocMapObject(int width, int height) { return gWorldHooks.allocMapObject(width, height); }
inline void FreeMapObject(int index) { gWorldHooks.freeMapObject(index); }
inline void SetUnitObject(int index, int player, int slot, int facing) {
    gWorldHooks.setUnitObject(index, player, slot, facing);
}
inline void SetObjectHidden(int index, bool hidden) { gWorldHooks.setObjectHidden(index, hidden); }
// The pictures saved under the objects belong to the old map image.
inline void ForgetObjectBackgrounds() { gWorldHooks.forgetObjectBackgrounds(); }
// Unit picture frame 0 size of an equipment.
inline void GetUnitShapeSize(int equipment, int* width, int* height) {
    gWorldHooks.getUnitShapeSize(equipment, width, height);
}
// Draws the grid into the map image when it is switched on.
inline void DrawHexGridIfOn() { gWorldHooks.drawHexGridIfOn(); }
// Draws the blown bridges into the map image (a loaded game's map picture shows them intact).
inline void DrawBlownBridgesOnMap() { gWorldHooks.drawBlownBridges(); }
// Takes every sprite out of the map image (puts back what was saved under it).
inline void RestoreObjectBackgrounds() { gWorldHooks.restoreObjectBackgrounds(); }
// Redraws a hex's owner flag and markers into the map image.
inline void DrawHexOverlay(int column, int row) { gWorldHooks.drawHexOverlay(column, row); }
inline bool CentreViewOnTwoObjects(const UnitRecord* a, const UnitRecord* b) {
    return gWorldHooks.centreViewOnTwoObjects(a, b);
}
inline void ShowCombatPreview(const UnitRecord* attacker, const UnitRecord* defender, int attackerLosses,
                              int defenderLosses) {
    gWorldHooks.showCombatPreview(attacker, defender, attackerLosses, defenderLosses);
}
// Shows the air layer's units (air set) or the surface layer's.
inline void SetMapLayer(int air) { gWorldHooks.setMapLayer(air); }
inline void UpdateMainButtons() { gWorldHooks.updateMainButtons(); }
inline void CloseUnitInfoPanel() { gWorldHooks.closeUnitInfoPanel(); }
inline bool IsEmailGame() { return gWorldHooks.isEmailGame(); }
// The map screen's hover: forget the hovered hex and show the status and cursor for the new position.
inline void RefreshMapHover() { gWorldHooks.refreshMapHover(); }
// The panels that slide over the map at a turn's start and at the battle's end.
inline void ShowTurnStartPanel(bool noRecord) { gWorldHooks.showTurnStartPanel(noRecord); }
inline void ShowScenarioEndPanel() { gWorldHooks.showScenarioEndPanel(); }
// How often the headless defaults were asked to restore the sprites' backgrounds and refresh the hover, so that
// the rules' tests see the rules ask for them.
extern int gObjectBackgroundRestores;
extern int gMapHoverRefreshes;
// Remaps every hex the side does not see, and shows the ones it sees as drawn.
inline void ShadeUnseenHexes(int side) { gWorldHooks.shadeUnseenHexes(side); }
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
inline void SetUnitSpritePicture(UnitRecord* unit) { gWorldHooks.setUnitSpritePicture(unit); }
inline void PlaceUnitSprite(UnitRecord* unit) { gWorldHooks.placeUnitSprite(unit); }
inline void MoveUnitSpriteToHex(UnitRecord* unit) { gWorldHooks.moveUnitSpriteToHex(unit); }
inline void DropUnitSpriteBackground(UnitRecord* unit) { gWorldHooks.dropUnitSpriteBackground(unit); }
inline void AnimateUnitFiring(UnitRecord* unit) { gWorldHooks.animateUnitFiring(unit); }
inline void ShowUnitExplosion(const UnitRecord* unit) { gWorldHooks.showUnitExplosion(unit); }

// The action messages the rules send after an action, unless they are executing a received or replayed one. Each
// is noted in gRuleMessages (world/RulesPending.h) and handed to the net floor's builder.
void MessageMoveUnit(int player, int slot, int x, int y);
void MessageEndTurn();
void MessageAttack(UnitRecord* attacker, UnitRecord* defender, int range, int support, int32_t seed, int show);
void MessageChangeMount(UnitRecord* unit, uint8_t slot, int16_t equipment);
void MessageDisembark(UnitRecord* unit, int16_t x, int16_t y);
void MessageEmbark(UnitRecord* unit);
void MessageSupply(UnitRecord* unit);
void MessagePurchase(int16_t equipment, int16_t transport, int16_t player, bool auxiliary);
void MessagePlace(int16_t x, int16_t y, UnitRecord* unit, uint8_t force);
void MessagePickUpUnit(UnitRecord* unit);
void MessageReplacements(UnitRecord* unit, uint8_t strengthAdded, int16_t cost);
void MessageSetActiveUnit(int player, int slot);
void MessageAbortMove(int player, int slot, const UndoSnapshot& snapshot);
void MessageSellUnit(uint8_t player, int16_t slot, int16_t refund);
void MessagePlayerQuit(int seat);
// A new replay file starting from the game as it stands (a scenario's start, an e-mail turn).
void NewReplay();

// Inside EndPlayerTurn and StartNewTurn: the replay takes the state after the turn change only once the whole
// step is done (the step goes on after its END_OF_TURN with income, reinforcements and the weather).
extern int gTurnStepDepth;
struct TurnStepScope {
    TurnStepScope() { gTurnStepDepth++; }
    ~TurnStepScope() {
        if (--gTurnStepDepth == 0) gWorldHooks.turnStepDone();
    }
    TurnStepScope(const TurnStepScope&) = delete;
    TurnStepScope& operator=(const TurnStepScope&) = delete;
};
