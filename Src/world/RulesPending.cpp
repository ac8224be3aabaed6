// Stand-ins for routines of modules not built yet that the battle rules call; each goes when its module lands.
#include "world/RulesPending.h"

#include <cstring>

#include "world/Equipment.h"
#include "world/Unit.h"
#include "platform/Banned.h"

RuleMessage gRuleMessages[kRuleMessageLog];
int gRuleMessageCount = 0;

void ClearRuleMessages() {
    gRuleMessageCount = 0;
    std::memset(gRuleMessages, 0, sizeof gRuleMessages);
}

void LogRuleMessage(int type, const UnitRecord* unit, int a, int b) {
    if (!unit || gRuleMessageCount >= kRuleMessageLog) return;
    gRuleMessages[gRuleMessageCount++] = {int16_t(type), unit->player, unit->slot, int16_t(a), int16_t(b)};
}

void LogPlayerMessage(int type, int player, int slot, int a, int b) {
    if (gRuleMessageCount >= kRuleMessageLog) return;
    gRuleMessages[gRuleMessageCount++] = {int16_t(type), uint8_t(player), int16_t(slot), int16_t(a), int16_t(b)};
}

namespace {
void Log(int type, const UnitRecord* unit, int a, int b) { LogRuleMessage(type, unit, a, b); }
}  // namespace

// Message builders: until the message module lands they only note what would go out.
void MessageChangeMount(UnitRecord* unit, uint8_t slot, int16_t equipment) { Log(5, unit, slot, equipment); }
void MessageDisembark(UnitRecord* unit, int16_t x, int16_t y) { Log(6, unit, x, y); }
void MessageEmbark(UnitRecord* unit) { Log(7, unit, 0, 0); }
void MessageSupply(UnitRecord* unit) { Log(8, unit, 0, 0); }
void MessagePlace(int16_t x, int16_t y, UnitRecord* unit, uint8_t) { Log(10, unit, x, y); }
void MessagePickUpUnit(UnitRecord* unit) { Log(11, unit, 0, 0); }
void MessageReplacements(UnitRecord* unit, uint8_t strengthAdded, int16_t cost) { Log(12, unit, strengthAdded, cost); }
void MessageMoveUnit(int player, int slot, int x, int y) { Log(1, GetUnit(player, slot), x, y); }
// The purchase names no slot: every machine's own unit table gives the new unit the same free slot.
void MessagePurchase(int16_t equipment, int16_t transport, int16_t player, bool) {
    LogPlayerMessage(9, player, -1, equipment, transport);
}
void MessageSellUnit(uint8_t player, int16_t slot, int16_t refund) { LogPlayerMessage(21, player, slot, refund, 0); }

UnitSortEntry gPlaceTable[kPlaceTableSize];
int16_t gPlaceCount = 0;
