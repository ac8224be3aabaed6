// Routines of modules not built yet that movement and combat call; CombatPending.cpp holds thin stand-ins until
// they land.
#pragma once

#include <cstdint>

#include "world/CompleteMove.h"
#include "world/Hooks.h"

struct UnitRecord;
