// What every screen installs for the rules below it.
#include "screens/Screens.h"
#include "platform/Banned.h"

void HookUpScreens() {
    HookUpMainScreen();
    HookUpMapClick();
    HookUpUnitPanel();
    HookUpStatusPanel();
}
