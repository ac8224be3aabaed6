// The rules' table of upward routines with its do-nothing defaults, and what the rules install for the kit.
#include "world/Hooks.h"

#include "shell/Hooks.h"
#include "world/Phase.h"
#include "world/RulesPending.h"
#include "world/Unit.h"
#include "platform/Banned.h"

namespace {
// Headless, a unit still needs an object number of its own: a free-list of the 400 indexes stands in.
bool gHeadlessObjectTaken[400];
// Takes the lowest free index and ignores the size, so numbers are reused: with 0, 1 and 2 taken
// and 1 freed, the next call gives 1. Once all 400 are taken it returns -1, and the caller has no
// object. ResetWorldHooks does not clear the taken marks, so a unit that is dropped must give its
// number back.
int HeadlessAllocMapObject(int, int) {
    for (int i = 0; i < 400; i++)
        if (!gHeadlessObjectTaken[i]) {
            gHeadlessObjectTaken[i] = true;
            return i;
        }
    return -1;
}
// The range test lets a caller hand back the -1 of a failed allocation, or a number past 399,
// without touching memory outside the array. Freeing an index that is already free changes
// nothing.
void HeadlessFreeMapObject(int index) {
    if (index >= 0 && index < 400) gHeadlessObjectTaken[index] = false;
}

// The inline wrappers call through the table without testing for null, so a new hook needs an
// entry here: a member left out would be null, and calling it would crash. The initialisers have
// to stay in the order of the members in WorldHooks. The lambdas capture nothing, which is what
// lets them convert to plain function pointers. Only the two replay entries for saved games are
// null on purpose, and whoever calls those has to test them first.
constexpr WorldHooks kNoHooks = {
    .drawAllObjectsOnMap = [](int, int) {},
    .centreViewOnActiveUnit = [] {},
    .loadMapImage = [](int) { return true; },
    .drawHexGridIfOn = [] {},
    .drawBlownBridges = [] {},
    .allocMapObject = HeadlessAllocMapObject,
    .freeMapObject = HeadlessFreeMapObject,
    .setUnitObject = [](int, int, int, int) {},
    .setObjectHidden = [](int, bool) {},
    .forgetObjectBackgrounds = [] {},
    .getUnitShapeSize =
        [](int, int* width, int* height) {
            // Each output may be null when the caller wants just the other one. The size is the
            // same for every equipment.
            if (width) *width = 60;
            if (height) *height = 50;
        },
    // Counted, so that the rules' tests see the sprites leave the picture when they should.
    .restoreObjectBackgrounds = [] { gObjectBackgroundRestores++; },
    .drawHexOverlay = [](int, int) {},
    .centreViewOnTwoObjects = [](const UnitRecord*, const UnitRecord*) { return false; },
    .showCombatPreview = [](const UnitRecord*, const UnitRecord*, int, int) {},
    .setMapLayer = [](int) {},
    .shadeUnseenHexes = [](int) {},
    .updateMainButtons = [] {},
    .closeUnitInfoPanel = [] {},
    .isEmailGame = [] { return false; },
    .refreshMapHover = [] { gMapHoverRefreshes++; },
    .showTurnStartPanel = [](bool) {},
    .showScenarioEndPanel = [] {},
    .isClubMode = [] { return false; },
    .findFreeMovePath = [] { return 10; },
    .buildUnitMovePath = [](UnitRecord*, int) {},
    .stepMovePaths = []() -> uint8_t { return 0; },
    .addActiveObject = [](int, bool) { return false; },
    .removeActiveObject = [](int) {},
    .isObjectActive = [](int) { return false; },
    .clearObjectSaved = [](int) {},
    .faceEachOther = [](UnitRecord*, UnitRecord*) {},
    .turnToFace = [](UnitRecord*, UnitRecord*) {},
    .setUnitSpritePicture = [](UnitRecord*) {},
    .placeUnitSprite = [](UnitRecord*) {},
    .moveUnitSpriteToHex = [](UnitRecord*) {},
    .dropUnitSpriteBackground = [](UnitRecord*) {},
    .animateUnitFiring = [](UnitRecord*) {},
    .showUnitExplosion = [](const UnitRecord*) {},
    // Headless and in the world's own programs no message goes anywhere; gRuleMessages still notes each.
    .messageMoveUnit = [](int, int, int, int) {},
    .messageEndTurn = [] {},
    .messageAttack = [](const UnitRecord*, const UnitRecord*, int, int, int32_t, int) {},
    .messageChangeMount = [](const UnitRecord*, uint8_t, int16_t) {},
    .messageDisembark = [](const UnitRecord*, int16_t, int16_t) {},
    .messageEmbark = [](const UnitRecord*) {},
    .messageSupply = [](const UnitRecord*) {},
    .messagePurchase = [](int16_t, int16_t, int16_t, bool) {},
    .messagePlace = [](int16_t, int16_t, const UnitRecord*, uint8_t) {},
    .messagePickUpUnit = [](const UnitRecord*) {},
    .messageReplacements = [](const UnitRecord*, uint8_t, int16_t) {},
    .messageSetActiveUnit = [](int, int) {},
    .messageAbortMove = [](int, int, const UndoSnapshot&) {},
    .messageSellUnit = [](uint8_t, int16_t, int16_t) {},
    .messagePlayerQuit = [](int) {},
    .centreViewOnHex = [](int, int) {},
    .removeFromPlaceTable = [](int) {},
    .appendChatLine = [](const char*, int, bool) {},
    // Without the saved games nothing is written or read, and without the replay nothing is recorded.
    .writeGameImage = [](std::vector<uint8_t>&, bool, bool) { return false; },
    .loadGameImage =
        [](const uint8_t*, size_t, bool, size_t*, std::string* why) {
            // The reason is optional. The count of used bytes is not written, so a caller must not
            // read it after a false result.
            if (why) *why = "no saved-game reader";
            return false;
        },
    .checkGameImage =
        [](const uint8_t*, size_t, bool, size_t*, std::string* why) {
            if (why) *why = "no saved-game reader";
            return false;
        },
    .saveGameToPath = [](const char*, bool, bool) { return false; },
    .loadGameFromPath = [](const char*, bool) { return false; },
    .lastSaveGameError = [] { return "no saved games"; },
    .takeReplayForSave = nullptr,
    .extractReplayFromSave = nullptr,
    .newReplay = [] {},
    .turnStepDone = [] {},
    .recordCareerLevel = [](int, int) {},
};
}  // namespace

// Goes up only while the default restoreObjectBackgrounds is installed. Nothing here sets it back
// to 0, so a test compares the values before and after.
int gObjectBackgroundRestores = 0;
// How many TurnStepScope objects are alive. Two nested scopes take it through 1, 2, 1, 0, and
// turnStepDone runs once, when it reaches 0.
int gTurnStepDepth = 0;
int gMapHoverRefreshes = 0;
// Initialised from a constant, so the table is filled before any constructor of a global object
// runs and could call through it.
WorldHooks gWorldHooks = kNoHooks;

// Replaces the whole table, so hooks that should survive have to be installed again. The counters,
// the headless object numbers and gShellHooks stay as they are.
void ResetWorldHooks() { gWorldHooks = kNoHooks; }

// The lambdas read the globals at each call, so a later change of the active player or of the
// network flag is seen without hooking up again.
void HookUpWorld() {
    gShellHooks.isNetworkGame = [] { return gNetworkGame != 0; };
    gShellHooks.isLocalPlayersTurn = [] { return int(gLocalPlayer) == int(gActivePlayer); };
}

void NewReplay() { gWorldHooks.newReplay(); }

// The rules' message calls: noted for the tests, then built, recorded and sent by the net floor.
void MessageMoveUnit(int player, int slot, int x, int y) {
    // The note comes before the hook in all of these routines, so it is made even when the hook
    // does nothing, and anything noted from inside the hook comes after it.
    LogRuleMessage(1, GetUnit(player, slot), x, y);
    gWorldHooks.messageMoveUnit(player, slot, x, y);
}
void MessageEndTurn() {
    // The note names whoever is active at the moment of the call. Made after the turn has passed
    // on, it would name the next player. The -1 stands in for a slot, as no unit is concerned.
    LogPlayerMessage(2, gActivePlayer, -1, 0, 0);
    gWorldHooks.messageEndTurn();
}
// Noted with the defender's player and slot.
void MessageAttack(UnitRecord* attacker, UnitRecord* defender, int range, int support, int32_t seed, int show) {
    // The note reads the defender's fields, so both units must exist. With either one null the
    // attack is neither noted nor sent.
    if (!attacker || !defender) return;
    LogRuleMessage(3, attacker, defender->player, defender->slot);
    // Range, support, seed and show reach only the hook; a test that reads the notes cannot see
    // them.
    gWorldHooks.messageAttack(attacker, defender, range, support, seed, show);
}
void MessageChangeMount(UnitRecord* unit, uint8_t slot, int16_t equipment) {
    LogRuleMessage(5, unit, slot, equipment);
    gWorldHooks.messageChangeMount(unit, slot, equipment);
}
void MessageDisembark(UnitRecord* unit, int16_t x, int16_t y) {
    LogRuleMessage(6, unit, x, y);
    gWorldHooks.messageDisembark(unit, x, y);
}
void MessageEmbark(UnitRecord* unit) {
    LogRuleMessage(7, unit, 0, 0);
    gWorldHooks.messageEmbark(unit);
}
void MessageSupply(UnitRecord* unit) {
    LogRuleMessage(8, unit, 0, 0);
    gWorldHooks.messageSupply(unit);
}
// The purchase names no slot: every machine's own unit table gives the new unit the same free slot.
void MessagePurchase(int16_t equipment, int16_t transport, int16_t player, bool auxiliary) {
    // Equipment and transport fill the note's two values, so the auxiliary flag is passed on
    // without being noted.
    LogPlayerMessage(9, player, -1, equipment, transport);
    gWorldHooks.messagePurchase(equipment, transport, player, auxiliary);
}
void MessagePlace(int16_t x, int16_t y, UnitRecord* unit, uint8_t force) {
    LogRuleMessage(10, unit, x, y);
    gWorldHooks.messagePlace(x, y, unit, force);
}
void MessagePickUpUnit(UnitRecord* unit) {
    LogRuleMessage(11, unit, 0, 0);
    gWorldHooks.messagePickUpUnit(unit);
}
void MessageReplacements(UnitRecord* unit, uint8_t strengthAdded, int16_t cost) {
    LogRuleMessage(12, unit, strengthAdded, cost);
    gWorldHooks.messageReplacements(unit, strengthAdded, cost);
}
void MessageSetActiveUnit(int player, int slot) {
    // The unit is looked up for the note alone; the hook gets the player and slot as they came.
    LogRuleMessage(14, GetUnit(player, slot), 0, 0);
    gWorldHooks.messageSetActiveUnit(player, slot);
}
void MessageAbortMove(int player, int slot, const UndoSnapshot& snapshot) {
    // Only the position in the snapshot is noted. The hook receives the whole snapshot by
    // reference, so it has to stay alive for the length of the call.
    LogRuleMessage(15, GetUnit(player, slot), snapshot.x, snapshot.y);
    gWorldHooks.messageAbortMove(player, slot, snapshot);
}
void MessageSellUnit(uint8_t player, int16_t slot, int16_t refund) {
    // The unit is named by player and slot instead of by a pointer, so its record is not read
    // here.
    LogPlayerMessage(21, player, slot, refund, 0);
    gWorldHooks.messageSellUnit(player, slot, refund);
}
void MessagePlayerQuit(int seat) {
    LogPlayerMessage(24, seat, -1, 0, 0);
    gWorldHooks.messagePlayerQuit(seat);
}
