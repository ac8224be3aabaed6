// Purchase, upgrade and sale of units.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void InitPurchaseScreen();
void DrawPurchaseScreen();
void LeavePurchaseScreen();
