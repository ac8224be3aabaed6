// Placeholders for the unit panel until it lands.
#include "screens/UnitPanel.h"
#include "shell/State.h"
#include "platform/Banned.h"

UnitRecord* gInfoPanelUnit = nullptr;
void InitUnitInfoPanel() {}
void DrawUnitInfoPanel() {}
void PanelChangeMount() {}
void PanelEmbark() {}
void PanelResupply() {}
void PanelReplacements() {}

void HookUpUnitPanel() {
    gWorldHooks.closeUnitInfoPanel = [] { RestorePreviousState(); };
}
