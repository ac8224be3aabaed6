// Unit pictures drawn by the kit's layers: the unit icons on buttons, the attack cursor, and the icon-name table
// that ties the equipment to its picture sheets.
#pragma once

#include <cstdint>

struct Hotspot;
struct UnitRecord;

void DrawUnitButtonIcon(const UnitRecord* unit, const Hotspot* record);
void DrawUnitButtonIcon(int level, bool hasLeader, bool moved, bool hasTransport, int equipment, const Hotspot* record);
// The flags of the two units and the losses the last prediction left in the fight's copies of them.
void DrawAttackCursor(const UnitRecord* attacker, const UnitRecord* defender);

constexpr int kMaxIconNames = 1001;
extern char gIconNames[kMaxIconNames][6];
extern int16_t gIconNameCount;
extern int16_t gBridgeIconShape;
void BuildIconNameTable();
void AddIconName(const char* name);
bool FindIconName(const char* name, int* index);
void AssignEquipmentIcons();
