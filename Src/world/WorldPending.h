// Routines of later tasks that the world's loaders and turn sequence call; WorldPending.cpp holds them thin for now.
#pragma once

#include <cstdint>

struct UnitRecord;
struct UndoSnapshot;

// Messages and replays.
void MessageEndTurn();
void MessagePlayerQuit(int player);
void MessageSetActiveUnit(int player, int slot);
void MessageAbortMove(int player, int slot, const UndoSnapshot& snapshot);
void NewReplay();
void StartNetworkTurnClock();
// Campaigns and the army editor.
extern int16_t gCampaignIx;
extern uint8_t gIsCampaign;
void RecordArmyListSlot(int player, int listRow, int slot, bool auxiliary);
