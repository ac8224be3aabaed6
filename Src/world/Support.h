// Interception, air defence, defensive artillery, ships in port, submarines, level bombers, reaction fire and capture.
#pragma once

#include <cstdint>

struct UnitRecord;

bool InterceptorFire(int attackerSlot, int defenderSlot, bool predict);
bool AirDefenceFire(int attackerSlot, int defenderSlot, bool predict);
bool DefensiveArtilleryFire(int attackerSlot, int defenderSlot, bool predict, bool support, bool close);
// 0 not applicable, 1 the ship escapes, 2 the ship is lost.
int ShipInPortAttacked(int attackerSlot, int defenderSlot);
bool SubmarineEvades(int attackerSlot, int defenderSlot, bool support);
void LevelBomberSupplyDamage(int attackerSlot, int defenderSlot, bool support, bool predict);
void BomberStrikeValues(int slot, int* suppression, int* strength);
bool LevelBomberHexStrike(int attackerSlot, int defenderSlot, bool support, bool predict);
void ReactionFire(UnitRecord* mover);
bool CaptureHex(UnitRecord* unit);
