// Transports and mounts: own equipment, organic transport, pooled air and sea transports, and landing hexes.
#pragma once

#include <cstdint>

struct UnitRecord;

constexpr int kMaxLandingHexes = 12;

extern int16_t gLandingHexes[kMaxLandingHexes][2];
extern uint8_t gLandingHexCount;

// Slot 0 own equipment, 1 organic transport, 2 embarked transport, 3 the fourth slot.
void ChangeMount(UnitRecord* unit, int slot, bool sendMessage);
bool CanSwitchEquipment(const UnitRecord* unit, int slot);
bool Embark(UnitRecord* unit, bool quiet);
// False (nothing changed, nothing sent) for a unit that is not carried or a hex off the map.
bool Disembark(UnitRecord* unit, int x, int y, bool quiet);
bool FindLandingHexes(const UnitRecord* unit);
bool DisembarkAtHex(UnitRecord* unit, int x, int y);
// The transport equipment a country's units use (sea: class 18, else class 13), or -1.
int FindTransport(int country, int side, bool sea);
bool CanTakeOrganicTransport(int player, int slot);
// mode: 1 the unit must mount to get there, 0 it must dismount.
bool NeedsMountChangeForHex(const UnitRecord* unit, int x, int y, int* mode);
bool IsAirUnit(const UnitRecord* unit);
