// Buying rules shared by the purchase screen, the computer player and the purchase message.
#include "world/Buying.h"

#include <cstring>

#include "world/Equipment.h"
#include "world/Phase.h"
#include "world/RulesPending.h"
#include "world/Supply.h"
#include "world/Unit.h"
#include "platform/Banned.h"

// Builds the lists of equipment and trucks a nation can buy at a date, and carries out purchases
// and upgrades. Both list builders filter gEquipment and insert each match at its sorted place in
// a shared array, so a new call replaces the previous list. BuyUnit checks the price, creates the
// unit, sends the message and only then charges the prestige; UpgradeUnit changes an existing unit
// in place.
uint8_t gEditorMode = 0;
int16_t gCandidates[kMaxCandidates];
int16_t gNumCandidates = 0;
int16_t gTransportCandidates[kMaxTransportCandidates];
int16_t gNumTransportCandidates = 0;

namespace {
// The month counts only within the first year itself: an item of month 9 is out in month 3 of that
// year and in any month of the next.
bool AvailableBy(const EquipmentRecord& e, int year, int month) {
    return e.firstYear < year || (e.firstYear == year && e.firstMonth <= month);
}

// Fuel of a new or re-equipped unit: its own tank, or the truck's for a unit without one.
uint8_t StartFuel(int equipment, int transport) {
    const int own = gEquipment[equipment].maxFuel;
    // Transport 0 means none, so a unit with neither tank nor truck starts with 0.
    if (own == 0 && transport > 0 && transport < kMaxEquipment) return gEquipment[transport].maxFuel;
    return uint8_t(own);
}
}  // namespace

bool TakesTruck(int equipment) {
    if (equipment <= 0 || equipment >= kMaxEquipment) return false;
    const int mode = gEquipment[equipment].moveMode;
    return mode == 3 || mode == 4 || mode == 11;
}

int BuildEquipmentList(int equipClass, int nation, int year, int month, bool forComputer) {
    gNumCandidates = 0;
    const uint32_t hidden = forComputer ? EQUIP_NOT_FOR_COMPUTER : EQUIP_NOT_FOR_PLAYERS;
    // Stopping at a full list also keeps the memmove below inside the array, since it needs one
    // free entry.
    for (int id = 0; id < kMaxEquipment && gNumCandidates < kMaxCandidates; id++) {
        const EquipmentRecord& e = gEquipment[id];
        if ((e.flags & hidden) || !EquipHasCountry(e, nation) || e.equipClass != equipClass) continue;
        if (!AvailableBy(e, year, month)) continue;
        const int price = GetPurchaseCost(id, 0, 0);
        // Passing entries of equal price keeps them in id order: with 300 and 200 listed, another
        // 200 goes in at index 2.
        int at = 0;
        while (at < gNumCandidates && GetPurchaseCost(gCandidates[at], 0, 0) >= price) at++;
        std::memmove(&gCandidates[at + 1], &gCandidates[at], size_t(gNumCandidates - at) * sizeof gCandidates[0]);
        gCandidates[at] = int16_t(id);
        gNumCandidates++;
    }
    return gNumCandidates;
}

int BuildTransportList(int nation, int year, int month) {
    gNumTransportCandidates = 0;
    // Sixteen per year leaves room for twelve months, so the keys sort by date: year 40 month 5 is
    // 645, year 39 month 12 is 636.
    auto date = [](int id) { return gEquipment[id].firstYear * 16 + gEquipment[id].firstMonth; };
    // The twenty earliest are kept; a later truck beyond them is left out.
    for (int id = 0; id < kMaxEquipment; id++) {
        const EquipmentRecord& e = gEquipment[id];
        if (e.equipClass != CLASS_TRUCK || !EquipHasCountry(e, nation) || !AvailableBy(e, year, month)) continue;
        int at = 0;
        while (at < gNumTransportCandidates && date(gTransportCandidates[at]) <= date(id)) at++;
        if (at >= kMaxTransportCandidates) continue;
        // In a full list only 19 entries are kept, so the latest truck drops off the end: an
        // insertion at 5 moves entries 5 to 18 up by one.
        const int keep =
            gNumTransportCandidates < kMaxTransportCandidates ? gNumTransportCandidates : kMaxTransportCandidates - 1;
        std::memmove(&gTransportCandidates[at + 1], &gTransportCandidates[at],
                     size_t(keep - at) * sizeof gTransportCandidates[0]);
        gTransportCandidates[at] = int16_t(id);
        if (gNumTransportCandidates < kMaxTransportCandidates) gNumTransportCandidates++;
    }
    return gNumTransportCandidates;
}

int BuyUnit(int equipment, int transport, int player, bool auxiliary, bool fromMessage) {
    if (equipment < 1 || equipment > 999 || player < 0 || player >= kMaxPlayers) return -1;
    if (transport < 0 || transport > 999) transport = 0;
    const int price = gEditorMode ? 0 : GetPurchaseCost(equipment, transport, auxiliary ? 1 : 0);
    if (gPrestige[player] < price) {
        if (!fromMessage) return -1;
        // A purchase made elsewhere must succeed here too, so the prestige is raised to the price
        // and the charge below leaves 0.
        gPrestige[player] = uint16_t(price);
    }
    // The unit is made before the message goes out, so that a purchase that fails sends nothing.
    const int free = AllocUnitSlot(player);
    if (free < 0) return -1;
    const int slot = CreateUnit(player, equipment, -1, auxiliary);
    if (slot < 0) {
        // No map object for it: the half-made record goes back to the free slots.
        std::memset(&gUnitTable[player][free], 0, sizeof(UnitRecord));
        return -1;
    }
    if (!fromMessage && !gEditorMode)
        MessagePurchase(int16_t(equipment), int16_t(transport), int16_t(player), auxiliary);
    UnitRecord* u = &gUnitTable[player][slot];
    gPrestige[player] = uint16_t(gPrestige[player] - price);
    u->organicTransport = uint16_t(transport);
    u->embarkedTransport = 0;
    u->fuel = StartFuel(equipment, transport);
    return slot;
}

bool UpgradeUnit(UnitRecord* unit, int equipment, int transport) {
    if (!unit || equipment < 1 || equipment > 999) return false;
    if (transport < 0 || transport > 999) transport = 0;
    // Asked before the unit changes, because the cost depends on the unit as it was.
    const int cost = GetUpgradeCost(unit, equipment, transport);
    const EquipmentRecord& e = gEquipment[equipment];
    unit->ownEquipment = unit->currentEquipment = uint16_t(equipment);
    // A name given to the unit by hand or by the scenario survives the upgrade; others follow the
    // new equipment.
    if (!(unit->flags & (UNIT_PRIVATE_NAME | UNIT_SCENARIO_NAME))) unit->nameRef = int16_t(e.nameIndex);
    const int player = unit->player < kMaxPlayers ? unit->player : 0;
    // A cost above the prestige leaves 0, so the unsigned field cannot wrap.
    gPrestige[player] = uint16_t(gPrestige[player] > cost ? gPrestige[player] - cost : 0);
    // With no new truck named, the old one stays if the new equipment can use it and is dropped
    // otherwise.
    if (transport > 0)
        unit->organicTransport = uint16_t(transport);
    else if (!TakesTruck(equipment))
        unit->organicTransport = 0;
    unit->fuel = StartFuel(equipment, transport);
    // Twice the equipment's load, held to the byte: 8 gives 16, while 130 would give 260 and
    // becomes 255.
    unit->ammo = uint8_t(e.maxAmmo * 2 > 255 ? 255 : e.maxAmmo * 2);
    return true;
}
