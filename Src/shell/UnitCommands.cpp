// The keyboard commands that act on the active unit. Placeholders until the unit table, the panels and the
// move animation land.
#include "shell/UnitCommands.h"
#include "platform/Banned.h"

void InspectActiveUnit() {}
void ShowActiveUnitInfo() {}
void ToggleActiveUnitSkip() {}
void SelectPreviousActiveUnit() {}
void RunUnitPanelCommand(uint32_t) {}
void CentreViewOnActiveUnit() {}
void TurnPlacedUnit(int) {}
bool IsEmailGame() { return false; }
uint8_t StepMovePaths() { return 0; }
void FinishActiveUnitMove() {}
