// The rules' table of upward routines with its do-nothing defaults, and what the rules install for the kit.
#include "world/Hooks.h"

#include "shell/Hooks.h"
#include "world/Phase.h"
#include "platform/Banned.h"

namespace {
// Headless, a unit still needs an object number of its own: a free-list of the 400 indexes stands in.
bool gHeadlessObjectTaken[400];
int HeadlessAllocMapObject(int, int) {
    for (int i = 0; i < 400; i++)
        if (!gHeadlessObjectTaken[i]) {
            gHeadlessObjectTaken[i] = true;
            return i;
        }
    return -1;
}
void HeadlessFreeMapObject(int index) {
    if (index >= 0 && index < 400) gHeadlessObjectTaken[index] = false;
}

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
};
}  // namespace

int gObjectBackgroundRestores = 0;
int gMapHoverRefreshes = 0;
WorldHooks gWorldHooks = kNoHooks;

void ResetWorldHooks() { gWorldHooks = kNoHooks; }

void HookUpWorld() {
    gShellHooks.isNetworkGame = [] { return gNetworkGame != 0; };
    gShellHooks.isLocalPlayersTurn = [] { return int(gLocalPlayer) == int(gActivePlayer); };
}
