// Placement rules: where a unit may enter the map, placing it there and picking it up again.
#pragma once

struct UnitRecord;

bool IsHexOpenForPlacing(int x, int y, const UnitRecord* unit);
bool CanPlaceUnitAt(int x, int y, const UnitRecord* unit);
bool PlaceUnit(int x, int y, UnitRecord* unit, bool force, bool sendMessage, bool spot);
bool PickUpUnit(UnitRecord* unit, bool quiet);
