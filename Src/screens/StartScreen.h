// The start screen and the help screens.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void InitStartScreen();
void DrawStartScreen();
void HandleStartButton();
void InitHelpScreen();
void DrawHelpScreen();
void ExitHelpScreen();
void PlayIntroMovie();
