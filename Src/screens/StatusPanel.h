// The panels that slide up over the map at the start of each player's turn and when the battle is decided.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void InitTurnStartScreen();
void DrawTurnStartScreen();
void InitScenarioEndScreen();
void DrawScenarioEndScreen();
void ContinueFromStatusPanel();
void LeaveScenarioEndMap();
extern uint8_t gStatusPanelShown;
extern uint8_t gTurnStartDeploy;
// The turn-start panel again, from the options panel.
void ShowTurnInfoPanel();
// Installs the panels the turn sequence and the victory check open.
void HookUpStatusPanel();
