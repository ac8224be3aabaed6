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
// Installs the panel's close routine the rules call.
void HookUpUnitPanel();
