// Scenario selection and the battle's set-up: seats, prestige and the start.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "world/Hooks.h"

extern int16_t gScenarioSelected;
extern int16_t gScenarioFirstRow;
extern int16_t gScenarioDescriptionLine;
// One per player slot: 0 a person, 1 the computer.
extern uint8_t gPlayerTypeChoice[4];
extern Hotspot gScenarioSelectButtons[32];

void InitScenarioSelectScreen();
void DrawScenarioSelectScreen();
void ExitScenarioSelectScreen();
void ScrollScenarioListUp();
void ScrollScenarioListDown();
void ResetPlayerTypeButtons();
void ClickPlayerTypeButton();
void RaisePrestigeModifier();
void LowerPrestigeModifier();
void ClickScenarioRow();
void HighlightSelectedScenarioRow();
void ShowScenarioSideFlags();
void ShowScenarioDescription();
void ClickStartScenario();
// True when the chosen scenario loaded and the battle (or the editor's settings) began.
bool StartSelectedScenario();
void EnterPrestigeModifier(int player);
