// The log of the action messages the rules sent, and the deployment list the rules and the screens share.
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

UnitSortEntry gPlaceTable[kPlaceTableSize];
int16_t gPlaceCount = 0;
