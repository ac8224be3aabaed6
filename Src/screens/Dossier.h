// The commander dossier screen.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void InitDossierScreen();
void DrawDossierScreen();
void ExitDossierScreen();
