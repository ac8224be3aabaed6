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
// Installs the panels the turn sequence and the victory check open.
void HookUpStatusPanel();
