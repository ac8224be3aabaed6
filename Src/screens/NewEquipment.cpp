// The new-equipment offer between campaign battles.
#include "screens/NewEquipment.h"

#include "screens/Screens.h"
#include "shell/State.h"
#include "world/Buying.h"
#include "world/Equipment.h"
#include "platform/Banned.h"

int16_t gOfferFromYear = 99, gOfferFromMonth = 0, gOfferToYear = 99, gOfferToMonth = 0;
uint8_t gNewEquipNation = 0;
int16_t gNewEquipId = 0;
const EquipmentRecord* gNewEquipRecord = nullptr;
int16_t gNewEquipFirstRow = 0;
Hotspot gNewEquipButtons[kNewEquipButtonCount + 1];

namespace {
// Months since year 0 of the equipment's first date; dates compare as one number.
int DateKey(int year, int month) { return year * 12 + month; }
}  // namespace

int BuildNewEquipmentList(int nation, int fromYear, int fromMonth, int toYear, int toMonth) {
    gNumCandidates = 0;
    const int from = DateKey(fromYear, fromMonth), to = DateKey(toYear, toMonth);
    for (int id = 0; id < kMaxEquipment; id++) {
        const EquipmentRecord& e = gEquipment[id];
        if ((e.flags & EQUIP_NOT_FOR_PLAYERS) || !EquipHasCountry(e, nation)) continue;
        const int when = DateKey(e.firstYear, e.firstMonth);
        if (when <= from || when > to) continue;
        // Before the first entry with a strictly later date: equal dates stay in id order.
        int at = gNumCandidates;
        for (int i = 0; i < gNumCandidates; i++) {
            const EquipmentRecord& c = gEquipment[gCandidates[i]];
            if (DateKey(c.firstYear, c.firstMonth) > when) {
                at = i;
                break;
            }
        }
        for (int i = gNumCandidates; i > at; i--) gCandidates[i] = gCandidates[i - 1];
        gCandidates[at] = int16_t(id);
        gNumCandidates++;
    }
    return gNumCandidates;
}

void ShowNewEquipmentScreen(int nation, int fromYear, int fromMonth, int toYear, int toMonth) {
    if (BuildNewEquipmentList(nation, fromYear, fromMonth, toYear, toMonth) == 0) {
        CloseNewEquipmentScreen();
        return;
    }
    gNewEquipNation = uint8_t(nation);
    SetGameState(STATE_NEW_EQUIP, true);
}
