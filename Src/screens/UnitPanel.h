// The unit panel over the map screen: the unit's picture, values and marks and its six commands.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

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
