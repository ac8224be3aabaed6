// Deployment: the panel over the map where waiting units are placed and picked up again.
#pragma once

#include <cstdint>

#include "screens/DeployPending.h"
#include "world/Hooks.h"

void InitDeployScreen(int player);
void CloseDeployPanel();
extern int16_t gPlaceSelected;
extern int16_t gPlaceFacing;
