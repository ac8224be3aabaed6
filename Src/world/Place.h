// Placement rules: where a unit may enter the map, placing it there and picking it up again.
#pragma once

#include <cstdint>

struct UnitRecord;

// Deployment opened from the turn start (and the editors' deployment states).
extern uint8_t gDeployFromTurnStart;

bool IsHexOpenForPlacing(int x, int y, const UnitRecord* unit);
bool CanPlaceUnitAt(int x, int y, const UnitRecord* unit);
bool PlaceUnit(int x, int y, UnitRecord* unit, bool force, bool sendMessage, bool spot);
bool PickUpUnit(UnitRecord* unit, bool quiet);
