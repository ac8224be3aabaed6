// Placeholders for the unit panel until it lands.
#include "screens/UnitPanel.h"
#include "shell/State.h"
#include "platform/Banned.h"

// Empty bodies stand in for the panel, so opening or drawing it does nothing; the icon lookup
// returns one fixed number, and the close hook restores the previous state.
UnitRecord* gInfoPanelUnit = nullptr;
void InitUnitInfoPanel() {}
void DrawUnitInfoPanel() {}
void PanelChangeMount() {}
void PanelEmbark() {}
void PanelResupply() {}
void PanelReplacements() {}
uint8_t gInfoPanelFromPurchase = 0;
uint8_t gInfoPanelAwardUnit = 0;
void OpenUnitInfoPanel(UnitRecord*) {}
void ToggleAirLayer() {}
int GetClassIconShape(const EquipmentRecord*) { return 182; }

void HookUpUnitPanel() {
    gWorldHooks.closeUnitInfoPanel = [] { RestorePreviousState(); };
}
