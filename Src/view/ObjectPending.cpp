// Placeholders for the map objects and their pool until they land.
#include "view/Object.h"
#include "view/Shading.h"
#include "platform/Banned.h"

void ClearMapObjects() {}
void ClearActiveObjectList() {}
bool InitPool(int32_t) { return true; }
void FreePool() {}
void SetObjectFacing(int, int) {}

// Nothing is drawn yet but the grid when it is on; the map picture and the objects keep the rules' do-nothing routines.
void HookUpView() {
    gWorldHooks.drawHexGridIfOn = [] {
        if (gShowHexGrid) DrawHexGrid();
    };
}
