// The rules' table of upward routines with its do-nothing defaults, and what the rules install for the kit.
#include "world/Hooks.h"

#include "shell/Hooks.h"
#include "world/Phase.h"
#include "platform/Banned.h"

namespace {
constexpr WorldHooks kNoHooks = {
    .drawAllObjectsOnMap = [](int, int) {},
    .centreViewOnActiveUnit = [] {},
    .loadMapImage = [](int) {},
    .drawHexGridIfOn = [] {},
    .updateMainButtons = [] {},
    .closeUnitInfoPanel = [] {},
    .isEmailGame = [] { return false; },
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
};
}  // namespace

WorldHooks gWorldHooks = kNoHooks;

void ResetWorldHooks() { gWorldHooks = kNoHooks; }

void HookUpWorld() {
    gShellHooks.isNetworkGame = [] { return gNetworkGame != 0; };
    gShellHooks.isLocalPlayersTurn = [] { return int(gLocalPlayer) == int(gActivePlayer); };
}
