// The keyboard commands of the map and deployment screens that act on a unit.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void InspectActiveUnit();
void ShowActiveUnitInfo();
void ToggleActiveUnitSkip();
void SelectPreviousActiveUnit();
void RunUnitPanelCommand(uint32_t command);
void TurnPlacedUnit(int step);
// Installs the centring on the active unit that the rules call.
void HookUpUnitCommands();
