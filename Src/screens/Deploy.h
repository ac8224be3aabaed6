// Deployment: the panel over the map where waiting units are placed and picked up again, and the list of waiting
// units the purchase screen and the roster share.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "world/Hooks.h"
#include "world/RulesPending.h"
#include "world/Equipment.h"

// Lists the player's units that wait off the map to be deployed (not later reinforcements) in gPlaceTable, sorted
// by class and nation, and answers their count. In the deployment state each listed unit may be taken back.
int BuildPlaceTable(int player);
// Keys by class of the own equipment and the nation's place in the active player's list, then an ascending
// bubble sort (equal keys keep their order).
void SortUnitListByClassAndCountry(UnitSortEntry* list, int count);
void RemoveFromPlaceTable(int slot);
// The list's order by equipment class: tanks first, tactical bombers last, -1 for classes never listed first.
extern const int8_t gClassSortOrder[kClassCount];

void InitDeployScreen(int player);
void CloseDeployPanel();
void SelectNextDeployPlayer();
void ToggleEntrenchEditMode();
void ToggleDeployStrategicMap();
void OpenDeployPanelFor(int player);
void GoToDeployState();

void HandleDeployMapClick();
void HandleDeployMapRightClick();
void ClickPlaceListRow();
void SelectPlaceListRow(int row);
void RightClickDeployRow();
void RefreshDeployListRows();
void ScrollDeployListDown();
void ScrollDeployListUp();
void ClickDeployTrack();
void HoverDeployList();
void DrawDeployButtonBackground(int index);

// 20 records and the end record: map area, the bar's buttons, list rows 8..15, scroll bar 16..19.
extern Hotspot gDeployButtons[21];
extern int16_t gPlaceSelected;
extern int16_t gPlaceFacing;
extern int16_t gPlaceFirstRow;
// The slot of the unit placed last (-1 none): it becomes the active unit when the panel closes.
extern int16_t gPlaceLastPlaced;
extern uint8_t gDeployPanelOpen;
extern uint8_t gEntrenchEditMode;
