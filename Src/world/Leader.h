// Leaders of units: the leader slots, the award after a level gained, abilities and leader names.
#pragma once

#include <cstdint>

struct UnitRecord;

#pragma pack(push, 1)
struct LeaderSlot {
    int16_t leaderFlags;  // bit 0: in use
    uint8_t reservedLeader[6];
    int16_t leaderName;  // index in text area 3
    uint8_t abilityRandom;
    uint8_t abilityClass;
};
#pragma pack(pop)
static_assert(sizeof(LeaderSlot) == 12);

constexpr int kLeaderSlots = 15;
constexpr int kLeaderNameArea = 3;

extern LeaderSlot gLeaderSlots[4][kLeaderSlots];
static_assert(sizeof(gLeaderSlots) == 720);
extern const uint8_t gLeaderClassAbility[22];

// Tries for a leader; true when the unit has one afterwards.
bool AwardLeader(UnitRecord* unit);
int AllocLeaderSlot(int player);
void FreeLeaderSlot(int player, int leaderIx);
// The unit's leader slot, if it has one.
void FreeLeaderSlot(UnitRecord* unit);
// The slot of the unit's leader, or null.
LeaderSlot* GetUnitLeader(const UnitRecord* unit);
bool HasLeaderAbility(const UnitRecord* unit, int ability);
// Whether the random ability may be given to a unit whose own equipment is of class c with these flags.
bool IsAbilityAllowed(int ability, int equipClass, uint32_t equipFlags);
void PickLeaderNameIndex(int* index, int nation);
// A random leader name of the nation ("" when the names are not loaded).
const char* GetLeaderName(int nation);
int GetUnitRange(const UnitRecord* unit);
