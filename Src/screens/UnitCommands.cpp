// The keyboard commands of the map and deployment screens that act on a unit.
#include "screens/UnitCommands.h"

#include "screens/Screens.h"
#include "view/MapView.h"
#include "view/Animate.h"
#include "view/Object.h"
#include "shell/State.h"
#include "world/Phase.h"
#include "world/Unit.h"
#include "platform/Banned.h"

namespace {
// Returns null while no player or unit is active (either index negative). InspectActiveUnit and
// ToggleActiveUnitSkip test for this, while ShowActiveUnitInfo leaves the test to
// OpenUnitInfoPanel.
UnitRecord* ActiveUnit() {
    return gActivePlayer >= 0 && gActiveUnit >= 0 ? GetUnit(gActivePlayer, gActiveUnit) : nullptr;
}
}  // namespace

void InspectActiveUnit() {
    UnitRecord* u = ActiveUnit();
    if (!u) return;
    gInspectUnitPtr = u;
    SetGameState(STATE_INSPECT, true);
}

void ShowActiveUnitInfo() { OpenUnitInfoPanel(ActiveUnit()); }

// Flips a single flag bit, so a second call on the same unit takes the skip back.
void ToggleActiveUnitSkip() {
    if (UnitRecord* u = ActiveUnit()) u->flags ^= UNIT_SKIPPED;
}

// An index of -1 stands for no unit: nothing is activated then, but the buttons are still updated
// to match.
void SelectPreviousActiveUnit() {
    gActiveUnit = int16_t(SelectPreviousUnit());
    if (gActivePlayer != -1 && gActiveUnit != -1) SetUnitActive(gActivePlayer, gActiveUnit, false);
    UpdateMainButtons();
}

void RunUnitPanelCommand(uint32_t command) {
    // The Panel routines take no argument and read gInfoPanelUnit, so it has to be set before any
    // of them runs. The panel itself is not opened, which is why those routines check gGameMode
    // before leaving it.
    gInfoPanelUnit = ActiveUnit();
    switch (command) {
        case 40030:
            if (CanToggleMount(gInfoPanelUnit)) PanelChangeMount();
            break;
        case 40031:
            if (CanEmbarkOrDisembark(gInfoPanelUnit)) PanelEmbark();
            break;
        case 40032:
            if (CanResupplyOwnUnit(gInfoPanelUnit)) PanelResupply();
            break;
        case 40033:
            if (CanReplaceOwnUnit(gInfoPanelUnit)) PanelReplacements();
            break;
        default: break;
    }
}

namespace {
void CentreOnActiveUnit() {
    if (UnitRecord* u = ActiveUnit()) CentreViewOnObject(u->mapObject);
}
}  // namespace

void HookUpUnitCommands() { gWorldHooks.centreViewOnActiveUnit = CentreOnActiveUnit; }

void TurnPlacedUnit(int step) {
    if (gActivePlayer < 0 || gPlaceSelected < 0) return;
    UnitRecord* u = GetUnit(gActivePlayer, gPlaceSelected);
    if (!u) return;
    // Facings run 0..15 and wrap: from 0 a step of -1 gives (0 - 1 + 16) % 16 = 15. The added 16
    // keeps the sum from going negative for steps down to -16.
    gPlaceFacing = int16_t((gPlaceFacing + step + 16) % 16);
    SetObjectFacing(u->mapObject, gPlaceFacing);
    DrawAllObjectsOnMap(0, 1);
}
