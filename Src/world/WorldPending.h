// Routines of later tasks that the world's loaders and turn sequence call; WorldPending.cpp holds them thin for now.
#pragma once

#include <cstdint>

#include "world/Hooks.h"

struct UnitRecord;
struct UndoSnapshot;

// Replays (the action messages, MessageEndTurn and the rest, are declared in world/Hooks.h).
void NewReplay();
void StartNetworkTurnClock();
// Campaigns and the army editor.
extern int16_t gCampaignIx;
extern uint8_t gIsCampaign;
void RecordArmyListSlot(int player, int listRow, int slot, bool auxiliary);
