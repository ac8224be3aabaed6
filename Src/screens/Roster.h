// The army roster.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "world/Hooks.h"
#include "world/RulesPending.h"

void InitRosterScreen();
void DrawRosterScreen();
void CloseRosterScreen();

constexpr int kRosterListSize = 100;
constexpr int kRosterButtonCount = 42;
extern UnitSortEntry gRosterList[kRosterListSize];
extern int16_t gRosterCount;
extern int16_t gRosterFirstRow;  // the first entry shown, even
extern int16_t gRosterSelected;  // unit slot, -1 none
// The nation the flag shows and its place in the player's list, shared with the purchase screen.
extern uint8_t gRosterCountry;
extern uint8_t gRosterCountryPos;
extern Hotspot gRosterButtons[kRosterButtonCount + 1];

void BuildRosterList();
void FillRosterRows();
void ClickRosterRow();
void UpdateRosterActionButtons();
void HandleRosterAction();
void SelectRosterUnitOnMap();
bool CanBuyRosterReplacement();
void BuyRosterReplacement();
void ScrollRosterUp();
void ScrollRosterDown();
void DragRosterThumb();
void ClickRosterTrack();
void CycleRosterCountry();
void OpenRosterQuitMenu();
void ShowRosterHoverHelp();
void DrawRosterButtonBackground(int index);
void DrawRosterHotspot(int index);
void DrawRosterUnitDetails();
void ClearRosterUnitDetails();
