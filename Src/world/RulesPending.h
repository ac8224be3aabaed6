// Routines of modules not built yet that the battle rules call; RulesPending.cpp holds thin stand-ins.
#pragma once

#include <cstdint>

struct UnitRecord;

// Action messages: the builders the rule functions call when they are not executing a message.
void MessageChangeMount(UnitRecord* unit, uint8_t slot, int16_t equipment);
void MessageDisembark(UnitRecord* unit, int16_t x, int16_t y);
void MessageEmbark(UnitRecord* unit);
void MessageSupply(UnitRecord* unit);
void MessagePlace(int16_t x, int16_t y, UnitRecord* unit, uint8_t force);
void MessagePickUpUnit(UnitRecord* unit);
void MessageReplacements(UnitRecord* unit, uint8_t strengthAdded, int16_t cost);
void MessageMoveUnit(int player, int slot, int x, int y);
void MessagePurchase(int16_t equipment, int16_t transport, int16_t player, bool auxiliary);
void MessageSellUnit(uint8_t player, int16_t slot, int16_t refund);

// What the stand-in builders were asked to send, oldest first, so that tests can see every action go out.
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
