// Routines of modules not built yet that the battle rules call, and the log of the action messages they send.
#pragma once

#include <cstdint>

// The action messages (MessageMoveUnit, MessagePlace, ...) are declared with the rules' hooks.
#include "world/Hooks.h"

struct UnitRecord;

// What the rules sent as action messages, oldest first, so that tests can see every action go out (the net
// floor's builders record and send them besides; see world/Hooks.h).
struct RuleMessage {
    int16_t type;  // the message type number
    uint8_t player;
    int16_t slot;
    int16_t a, b;  // the body's further fields: slot and equipment, x and y, points and cost
};
constexpr int kRuleMessageLog = 64;
extern RuleMessage gRuleMessages[kRuleMessageLog];
extern int gRuleMessageCount;
void ClearRuleMessages();
// Notes one message in the log (nothing for a null unit or a full log).
void LogRuleMessage(int type, const UnitRecord* unit, int a, int b);
// The same for a message that names a player and slot rather than a unit (slot -1: none yet).
void LogPlayerMessage(int type, int player, int slot, int a, int b);

// The buying rules live in world/Buying.h; the computer player reaches them through here too.
#include "world/Buying.h"

// Deployment's list of units waiting to be placed.
#pragma pack(push, 1)
struct UnitSortEntry {
    int16_t slot;
    int8_t key;
};
#pragma pack(pop)
static_assert(sizeof(UnitSortEntry) == 3);
constexpr int kPlaceTableSize = 100;
extern UnitSortEntry gPlaceTable[kPlaceTableSize];
extern int16_t gPlaceCount;
