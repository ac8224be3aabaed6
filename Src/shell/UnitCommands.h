// The keyboard commands of the map screen that act on the active unit, and the move animation step.
#pragma once

#include <cstdint>

void InspectActiveUnit();
void ShowActiveUnitInfo();
void ToggleActiveUnitSkip();
void SelectPreviousActiveUnit();
void RunUnitPanelCommand(uint32_t command);
void CentreViewOnActiveUnit();
void TurnPlacedUnit(int step);
bool IsEmailGame();
uint8_t StepMovePaths();
void FinishActiveUnitMove();
