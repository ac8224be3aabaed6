// Routines of modules not built yet that movement and combat call; CombatPending.cpp holds thin stand-ins until
// they land.
#pragma once

#include <cstdint>

#include "world/CompleteMove.h"
#include "world/Hooks.h"

struct UnitRecord;

// Campaign career table: a core unit of player 0 reached a new level.
void RecordCareerLevel(int slot, int level);
// The map screen's hover: forget the hovered hex and show the status and cursor for the new position.
void RefreshMapHover();
// How often the view (its headless hook for the sprites' restore, and the hover stand-in above) was asked to act, so
// that tests can see the rules ask for it.
extern int gObjectBackgroundRestores;
extern int gMapHoverRefreshes;
// The attack message (network games and the replay file).
void MessageAttack(UnitRecord* attacker, UnitRecord* defender, int range, int support, int32_t seed, int show);
