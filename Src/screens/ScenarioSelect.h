// Scenario selection and the battle's set-up: seats, prestige and the start.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void InitScenarioSelectScreen();
void DrawScenarioSelectScreen();
void ExitScenarioSelectScreen();
void ScrollScenarioListUp();
void ScrollScenarioListDown();
