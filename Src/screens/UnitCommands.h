// The keyboard commands of the map and deployment screens that act on a unit.
#pragma once

#include <cstdint>

void InspectActiveUnit();
void ShowActiveUnitInfo();
void ToggleActiveUnitSkip();
void SelectPreviousActiveUnit();
void RunUnitPanelCommand(uint32_t command);
void CentreViewOnActiveUnit();
void TurnPlacedUnit(int step);
