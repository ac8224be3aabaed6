// The panels that slide up over the map at the start of each player's turn and when the battle is decided.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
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

// The turn sequence and the victory check open the panels through the rules' hooks, ShowTurnStartPanel and
// ShowScenarioEndPanel (world/Hooks.h), which HookUpStatusPanel installs.
// The scenario-end panel's button: the map after the end (state 15).
void ViewMapAfterScenarioEnd();
// During replay playback: a second's wait, then on as a click would go.
void WaitThenContinueStatusPanel();
// Slides the panel out when it is shown, else in.
void SlideStatusPanel();
// The panels' tables: a click anywhere goes on; the scenario end also has its map button.
extern Hotspot gTurnStartButtons[2];
extern Hotspot gScenarioEndButtons[3];
