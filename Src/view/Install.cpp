// What the map view installs in the rules' table at start-up.
#include "view/Animate.h"
#include "view/MapView.h"
#include "view/Object.h"
#include "view/Shading.h"
#include "view/Sprite.h"
#include "platform/Banned.h"

void HookUpView() {
    // The map image and the map objects.
    gWorldHooks.loadMapImage = ViewLoadMapImage;
    gWorldHooks.drawBlownBridges = DrawBlownBridges;
    gWorldHooks.allocMapObject = ViewAllocMapObject;
    gWorldHooks.freeMapObject = ViewFreeMapObject;
    gWorldHooks.setUnitObject = ViewSetUnitObject;
    gWorldHooks.setObjectHidden = ViewSetObjectHidden;
    gWorldHooks.forgetObjectBackgrounds = ViewForgetObjectBackgrounds;
    gWorldHooks.getUnitShapeSize = ViewGetUnitShapeSize;
    gWorldHooks.restoreObjectBackgrounds = RestoreAllObjectBackgrounds;
    gWorldHooks.drawHexOverlay = ViewDrawHexOverlay;
    gWorldHooks.centreViewOnTwoObjects = ViewCentreViewOnTwoObjects;
    gWorldHooks.showCombatPreview = ViewShowCombatPreview;
    gWorldHooks.setMapLayer = ViewSetMapLayer;
    gWorldHooks.centreViewOnHex = CentreViewOnHex;
    // The shading, outlines and grid of the map image.
    HookUpShading();
    // The move animation.
    HookUpAnimation();
    // The sprites, firing and explosions.
    HookUpSprites();
}
