// What every screen installs for the rules below it.
#include "screens/Screens.h"
#include "screens/Deploy.h"
#include "screens/StartScreen.h"
#include "saves/Saves.h"
#include "world/Hooks.h"
#include "platform/Banned.h"

void HookUpScreens() {
    HookUpMainScreen();
    HookUpMapClick();
    HookUpUnitPanel();
    HookUpStatusPanel();
    // A sale received or replayed takes the unit off the deployment list.
    gWorldHooks.removeFromPlaceTable = RemoveFromPlaceTable;
    // A loaded e-mail turn file goes on at the start screen's name check.
    gContinueEmailTurnHook = ContinueEmailTurn;
}
