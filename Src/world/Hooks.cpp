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
    .setUnitSpritePicture = [](UnitRecord*) {},
    .placeUnitSprite = [](UnitRecord*) {},
    .moveUnitSpriteToHex = [](UnitRecord*) {},
    .dropUnitSpriteBackground = [](UnitRecord*) {},
    .animateUnitFiring = [](UnitRecord*) {},
    .showUnitExplosion = [](const UnitRecord*) {},
};
}  // namespace

WorldHooks gWorldHooks = kNoHooks;

void ResetWorldHooks() { gWorldHooks = kNoHooks; }

void HookUpWorld() {
    gShellHooks.isNetworkGame = [] { return gNetworkGame != 0; };
    gShellHooks.isLocalPlayersTurn = [] { return int(gLocalPlayer) == int(gActivePlayer); };
}
