// Routines of later tasks that the world's loaders and turn sequence call; WorldPending.cpp holds them thin for now.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

struct UnitRecord;
struct UndoSnapshot;

// The network turn clock (the action messages and NewReplay are declared in world/Hooks.h).
void StartNetworkTurnClock();
// Campaigns and the army editor.
extern int16_t gCampaignIx;
extern uint8_t gIsCampaign;
void RecordArmyListSlot(int player, int listRow, int slot, bool auxiliary);
