// What the map view installs in the rules' table at start-up.
#include "view/MapView.h"
#include "view/Shading.h"
#include "view/Sprite.h"
#include "platform/Banned.h"

// The sprites and the grid; the map picture and the objects keep the rules' do-nothing routines until they land.
void HookUpView() {
    HookUpSprites();
    gWorldHooks.drawHexGridIfOn = [] {
        if (gShowHexGrid) DrawHexGrid();
    };
}
