// Leader slots, leader awards, the ability test and leader names.
#include "world/Leader.h"

#include <cstring>

#include "shell/Text.h"
#include "world/Equipment.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Fifteen slots for each of the four players. A unit points to its slot by LeaderIx, which counts
// from 1 so that 0 can mean no leader: LeaderIx 3 is slot 2. AwardLeader fills a slot, and the
// ability tests read it through GetUnitLeader.
LeaderSlot gLeaderSlots[4][kLeaderSlots];

// Indexed by equipment class; 0 means the class gets no leader. Class 8 gives ability 5, the one
// that lengthens the range in GetUnitRange.
const uint8_t gLeaderClassAbility[22] = {0, 1, 2, 3, 4, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {
int Roll(int sides) { return RollDice(1, sides, __LINE__, "Leader"); }
bool IsAirClass(int c) { return c >= 10 && c <= 13; }
}  // namespace

// The flag tests refuse an ability that the equipment already provides: 17 goes to class 1 only
// without EQUIP_ROUGH_AS_CLEAR. Numbers below 9 are refused, so the random ability never repeats
// the class ability.
bool IsAbilityAllowed(int a, int c, uint32_t flags) {
    const bool air = IsAirClass(c);
    switch (a) {
        case 9:
        case 10:
        case 13:
        case 14:
        case 15:
        case 20:
        case 22:
        case 23:
        case 32: return true;
        case 11:
        case 12: return c != 8 && c != 9 && c != 11;
        case 16:
        case 28: return c >= 1 && c <= 4;
        case 17: return c == 1 && !(flags & EQUIP_ROUGH_AS_CLEAR);
        case 18:
        case 25: return air;
        case 21: return !(flags & EQUIP_IGNORES_ENTRENCH) && !air;
        case 24: return c != 3;
        case 26: return c != 1 && !(flags & EQUIP_IGNORES_ENTRENCH) && !air;
        case 27: return c != 9 && !air;
        case 30: return c == 1 || c == 4 || c == 9;
        case 31: return c == 2;
        case 33: return !air;
        case 34: return c != 11;
        default: return false;  // 19 and 29 are never given
    }
}

bool AwardLeader(UnitRecord* unit) {
    if (!unit) return false;
    if (unit->LeaderIx) return true;
    if (unit->ownEquipment >= kMaxEquipment) return false;
    const EquipmentRecord& own = gEquipment[unit->ownEquipment];
    const int c = own.equipClass;
    if (c >= kClassCount || c == CLASS_FORT || c >= CLASS_UBOAT || gLeaderClassAbility[c] == 0) return false;
    // With leaderChance 30 a roll of 40 succeeds and 41 fails. Each failure raises the chance for
    // the next try.
    if (Roll(100) > unit->leaderChance + 10) {
        const int grown = unit->leaderChance + Roll(10);
        unit->leaderChance = uint8_t(grown > 255 ? 255 : grown);
        return false;
    }
    // When all slots are taken the award fails and the chance stays unchanged.
    const int slot = AllocLeaderSlot(unit->player);
    if (slot < 0) return false;
    LeaderSlot& l = gLeaderSlots[unit->player][slot];
    // Must be set before the next AllocLeaderSlot for this player, which reclaims slots that no
    // living unit points to.
    unit->LeaderIx = uint8_t(slot + 1);
    l.abilityClass = gLeaderClassAbility[c];
    int ability;
    // Rolls 9 to 34 until one fits. The loop ends because some abilities, such as 9 and 10, are
    // allowed to every class.
    do ability = Roll(26) + 8;
    while (!IsAbilityAllowed(ability, c, own.flags));
    l.abilityRandom = uint8_t(ability);
    return true;
}

int AllocLeaderSlot(int player) {
    if (player < 0 || player > 3) return -1;
    LeaderSlot* slots = gLeaderSlots[player];
    // Slots of vanished units are reclaimed: only living units keep theirs.
    for (int i = 0; i < kLeaderSlots; i++) slots[i].leaderFlags &= ~1;
    for (int s = 0; s < kMaxUnits; s++) {
        const UnitRecord& u = gUnitTable[player][s];
        if (u.state && u.LeaderIx >= 1 && u.LeaderIx <= kLeaderSlots) slots[u.LeaderIx - 1].leaderFlags |= 1;
    }
    for (int i = 0; i < kLeaderSlots; i++) {
        if (slots[i].leaderFlags & 1) continue;
        // Wipes the previous leader's abilities; the caller fills in the new ones.
        std::memset(&slots[i], 0, sizeof(LeaderSlot));
        slots[i].leaderFlags = 1;
        int name = 0;
        PickLeaderNameIndex(&name, gScenario.players[player].nations[0]);
        slots[i].leaderName = int16_t(name);
        return i;
    }
    return -1;
}

void FreeLeaderSlot(int player, int leaderIx) {
    if (player < 0 || player > 3 || leaderIx < 1 || leaderIx > kLeaderSlots) return;
    // Only the in-use bit goes. A living unit still pointing here would get the slot marked again
    // at the next allocation, so the overload for units also zeroes LeaderIx.
    gLeaderSlots[player][leaderIx - 1].leaderFlags &= ~1;
}

void FreeLeaderSlot(UnitRecord* unit) {
    if (!unit) return;
    FreeLeaderSlot(unit->player, unit->LeaderIx);
    unit->LeaderIx = 0;
}

LeaderSlot* GetUnitLeader(const UnitRecord* unit) {
    if (!unit || unit->player > 3 || unit->LeaderIx < 1 || unit->LeaderIx > kLeaderSlots) return nullptr;
    return &gLeaderSlots[unit->player][unit->LeaderIx - 1];
}

bool HasLeaderAbility(const UnitRecord* unit, int ability) {
    const LeaderSlot* l = GetUnitLeader(unit);
    return l && (l->abilityRandom == ability || l->abilityClass == ability);
}

void PickLeaderNameIndex(int* index, int nation) {
    // Each nation draws from a block of 100 names: nation 20 gets 100 to 199, and nations not
    // listed share 0 to 99.
    const int base = nation == 10 ? 300 : nation == 20 ? 100 : nation == 23 ? 200 : 0;
    const int i = base + Roll(100) - 1;
    if (index) *index = i;
}

const char* GetLeaderName(int nation) {
    int i = 0;
    PickLeaderNameIndex(&i, nation);
    const char* name = GetText(kLeaderNameArea, i);
    return name ? name : "";
}

int GetUnitRange(const UnitRecord* unit) {
    if (!unit) return 0;
    // A range of 0 stays 0 even with the ability, while 2 becomes 3.
    const int r = GetUnitEquipment(unit)->gunRange;
    return r == 0 ? 0 : r + (HasLeaderAbility(unit, 5) ? 1 : 0);
}
