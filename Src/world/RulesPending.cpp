// Stand-ins for routines of modules not built yet that the battle rules call; each goes when its module lands.
#include "world/RulesPending.h"

#include <cstring>

#include "world/Equipment.h"
#include "world/Unit.h"
#include "platform/Banned.h"

RuleMessage gRuleMessages[kRuleMessageLog];
int gRuleMessageCount = 0;

void ClearRuleMessages() {
    gRuleMessageCount = 0;
    std::memset(gRuleMessages, 0, sizeof gRuleMessages);
}

void LogRuleMessage(int type, const UnitRecord* unit, int a, int b) {
    if (!unit || gRuleMessageCount >= kRuleMessageLog) return;
    gRuleMessages[gRuleMessageCount++] = {int16_t(type), unit->player, unit->slot, int16_t(a), int16_t(b)};
}

namespace {
void Log(int type, const UnitRecord* unit, int a, int b) { LogRuleMessage(type, unit, a, b); }
}  // namespace

// Message builders: until the message module lands they only note what would go out.
void MessageChangeMount(UnitRecord* unit, uint8_t slot, int16_t equipment) { Log(5, unit, slot, equipment); }
void MessageDisembark(UnitRecord* unit, int16_t x, int16_t y) { Log(6, unit, x, y); }
void MessageEmbark(UnitRecord* unit) { Log(7, unit, 0, 0); }
void MessageSupply(UnitRecord* unit) { Log(8, unit, 0, 0); }
void MessagePlace(int16_t x, int16_t y, UnitRecord* unit, uint8_t) { Log(10, unit, x, y); }
void MessagePickUpUnit(UnitRecord* unit) { Log(11, unit, 0, 0); }
void MessageReplacements(UnitRecord* unit, uint8_t strengthAdded, int16_t cost) { Log(12, unit, strengthAdded, cost); }
void MessageMoveUnit(int player, int slot, int x, int y) { Log(1, GetUnit(player, slot), x, y); }

// The buying rules' candidate list, until the purchase module lands: the same selection and order.
int16_t gCandidates[kMaxCandidates];
int16_t gNumCandidates = 0;
int BuildEquipmentList(int equipClass, int nation, int year, int month, bool forComputer) {
    gNumCandidates = 0;
    const uint32_t hidden = forComputer ? EQUIP_NOT_FOR_COMPUTER : EQUIP_NOT_FOR_PLAYERS;
    for (int id = 0; id < kMaxEquipment; id++) {
        const EquipmentRecord& e = gEquipment[id];
        if ((e.flags & hidden) || !EquipHasCountry(e, nation) || e.equipClass != equipClass) continue;
        if (!(e.firstYear < year || (e.firstYear == year && e.firstMonth <= month))) continue;
        const int price = e.prestigeCost;
        int at = 0;
        while (at < gNumCandidates && gEquipment[gCandidates[at]].prestigeCost >= price) at++;
        std::memmove(&gCandidates[at + 1], &gCandidates[at], size_t(gNumCandidates - at) * sizeof gCandidates[0]);
        gCandidates[at] = int16_t(id);
        gNumCandidates++;
    }
    return gNumCandidates;
}

UnitSortEntry gPlaceTable[kPlaceTableSize];
int16_t gPlaceCount = 0;
