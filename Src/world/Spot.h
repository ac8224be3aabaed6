// Spotting and fog of war: the hexes each side sees and which enemy units are visible.
#pragma once

#include <cstdint>

struct UnitRecord;

void InitSpotting(int player);
void SpotHexesAround(int range, int x, int y, int side);
int GetSpottingRange(const UnitRecord* unit);
// True when a unit became visible.
bool UpdateSpottedFlags(int side);
bool IsUnitVisible(const UnitRecord* unit);
bool IsHexSeenBy(int x, int y, int side);
// Debug view: shades what the stored player's side does not see, then moves on to the next player.
void CycleSpottingPreview();
