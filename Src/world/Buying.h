// Buying rules: the candidate lists and the purchase and upgrade of units.
#pragma once

#include <cstdint>

struct UnitRecord;

// The editor buys for nothing and sends nothing.
extern uint8_t gEditorMode;

constexpr int kMaxCandidates = 1000;
extern int16_t gCandidates[kMaxCandidates];
extern int16_t gNumCandidates;
constexpr int kMaxTransportCandidates = 20;
extern int16_t gTransportCandidates[kMaxTransportCandidates];
extern int16_t gNumTransportCandidates;

// Every equipment of the class and nation available by the date that the buyer may have, dearest first.
int BuildEquipmentList(int equipClass, int nation, int year, int month, bool forComputer);
// The trucks of the nation available by the date, earliest first; at most 20.
int BuildTransportList(int nation, int year, int month);
// True when the equipment's units can be given a truck.
bool TakesTruck(int equipment);

// The new unit's slot, or -1 with nothing changed and nothing sent. fromMessage: executing a received or
// replayed purchase, which always goes through.
int BuyUnit(int equipment, int transport, int player, bool auxiliary, bool fromMessage);
// Re-equips the unit; false with nothing changed for an equipment outside 1..999 or no unit.
bool UpgradeUnit(UnitRecord* unit, int equipment, int transport);
