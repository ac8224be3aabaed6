// What the map view installs in the rules' table at start-up.
#include "view/Animate.h"
#include "view/MapView.h"
#include "view/Shading.h"
#include "platform/Banned.h"

// Nothing is drawn yet but the grid when it is on; the map picture and the objects keep the rules' do-nothing routines.
void HookUpView() {
    HookUpAnimation();
    gWorldHooks.drawHexGridIfOn = [] {
        if (gShowHexGrid) DrawHexGrid();
    };
}
