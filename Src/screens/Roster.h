// The army roster.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

void InitRosterScreen();
void DrawRosterScreen();
void CloseRosterScreen();
