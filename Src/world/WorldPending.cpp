// Placeholders for the routines of later tasks that the world calls, until they land: each does the least the
// loaders, the unit life cycle and the turn sequence need.
#include <cstring>

#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Move.h"
#include "world/WorldPending.h"
#include "world/Phase.h"
#include "world/RulesPending.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "platform/Banned.h"

// The network turn clock.
void StartNetworkTurnClock() {}

// Campaigns and the army editor.
int16_t gCampaignIx = 0;
uint8_t gIsCampaign = 0;
void RecordArmyListSlot(int, int, int, bool) {}
