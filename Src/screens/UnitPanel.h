// The unit panel over the map screen: the unit's picture, values and marks and its six commands.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "world/Hooks.h"
#include "world/Unit.h"

struct UnitRecord;

extern UnitRecord* gInfoPanelUnit;
void InitUnitInfoPanel();
void DrawUnitInfoPanel();
void PanelChangeMount();
void PanelEmbark();
void PanelResupply();
void PanelReplacements();
struct EquipmentRecord;
extern uint8_t gInfoPanelFromPurchase;
extern uint8_t gInfoPanelAwardUnit;
void OpenUnitInfoPanel(UnitRecord* unit);
void ToggleAirLayer();
int GetClassIconShape(const EquipmentRecord* equipment);
// Installs the panel's close routine the rules call.
void HookUpUnitPanel();

// The panel's buttons: the six commands, the name strip, the four marks, the picture and the fourteen value
// fields (display only, their texts are the hover help), then the end record.
constexpr int kInfoPanelButtonCount = 26;
extern Hotspot gInfoPanelButtons[kInfoPanelButtonCount + 1];
void ShowUnitDebugBox(UnitRecord* unit);
void DrawUnitInfoPanelButton(int index);
void DrawUnitInfoPanelText(int index);
void DrawRenameText(char* text);
void PanelInspect();
void RenameUnit();
// The rules, the state table and the close button reach it as CloseUnitInfoPanel through world/Hooks.h.
void ScreensCloseUnitInfoPanel();
