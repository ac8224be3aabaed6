// The unit inspection screen.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void InitInspectScreen();
void DrawInspectScreen();
void ExitInspectScreen();
struct UnitRecord;
extern UnitRecord* gInspectUnitPtr;
