// The computer's purchases: new units for its own supply sources that are short of holders or weakly held,
// bought and placed through the same routines as the purchase screen's.
#include "ai/Ai.h"
#include "world/Buying.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Place.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "platform/Banned.h"

const uint8_t gPurchaseClassByRoll[2][10] = {
    {CLASS_ANTITANK, CLASS_ANTITANK, CLASS_ARTILLERY, CLASS_ARTILLERY, CLASS_INFANTRY, CLASS_INFANTRY, CLASS_TANK,
     CLASS_TANK, CLASS_AIR_DEFENSE, CLASS_AIR_DEFENSE},
    {CLASS_TANK, CLASS_TANK, CLASS_TANK, CLASS_TANK, CLASS_INFANTRY, CLASS_INFANTRY, CLASS_ARTILLERY, CLASS_ANTITANK,
     CLASS_ANTITANK, CLASS_ARTILLERY},
};

namespace {
// The table of the variant that buys for every held supply source.
const uint8_t kEverySourceClassByRoll[2][10] = {
    {CLASS_ANTITANK, CLASS_ANTITANK, CLASS_ARTILLERY, CLASS_ARTILLERY, CLASS_INFANTRY, CLASS_INFANTRY, CLASS_TANK,
     CLASS_TANK, CLASS_RECON, CLASS_RECON},
    {CLASS_TANK, CLASS_TANK, CLASS_TANK, CLASS_TANK, CLASS_INFANTRY, CLASS_INFANTRY, CLASS_ARTILLERY, CLASS_RECON,
     CLASS_RECON, CLASS_ARTILLERY},
};
constexpr int kMaxPurchasePasses = 7;

int PriceOf(int id) { return gEquipment[id].prestigeCost * 10; }

int StrengthScore(int id, int scoreClass, int stance) {
    const EquipmentRecord& e = gEquipment[id];
    const int g = stance == 0 ? e.groundDefence : 0;
    switch (scoreClass) {
        case CLASS_INFANTRY: return e.softAttack + e.hardAttack + g;
        case CLASS_TANK:
        case CLASS_ANTITANK: return e.softAttack + 2 * e.hardAttack + g + (stance == 1 ? 2 * e.maxMove : 0);
        case CLASS_FLAK:
        case CLASS_AIR_DEFENSE:
        case CLASS_FIGHTER: return e.airAttack + g;
        case CLASS_TRUCK: return e.maxMove + g;
        case CLASS_ARTILLERY: return e.hardAttack + e.gunRange + g;
        case CLASS_TAC_BOMBER: return e.hardAttack + g;
        default: return e.softAttack + g;
    }
}

// The strongest candidate the figure can pay for, the list walked in its own order; -1 when none.
int PickAffordable(const int16_t* list, int count, int figure, int stance) {
    int choice = -1;
    for (int i = 0; i < count; i++) {
        const int id = list[i];
        if (id < 0 || id >= kMaxEquipment || PriceOf(id) > figure) continue;
        choice = choice < 0 ? id : PickStrongerEquipment(id, choice, stance);
    }
    return choice;
}

bool CanStandOn(int x, int y, const EquipmentRecord& e) {
    if (GetMoveCost(GetHexTerrain(x, y), e.moveMode, gGroundCondition) == kCostImpassable) return false;
    return GetOccupancyLayer(x, y, e.medium == 1 ? 1 : 0)[0] >= kMaxPlayers;
}

// The objective hex, else its first free passable neighbour.
bool FindPlacementHex(int* x, int* y, const EquipmentRecord& e) {
    if (CanStandOn(*x, *y, e)) return true;
    for (int d : kHexNeighbourDirs) {
        int16_t nx = int16_t(*x), ny = int16_t(*y);
        if (GetNeighbourHex(d, &nx, &ny) && CanStandOn(nx, ny, e)) {
            *x = nx;
            *y = ny;
            return true;
        }
    }
    return false;
}

void PurchaseForObjectives(int player, bool everySource) {
    if (player < 0 || player >= kMaxPlayers) return;
    const int stance = gScenario.players[player].stance;
    // Only the two stances have a row of classes to buy from.
    if (stance != 0 && stance != 1) return;
    if (int16_t(gPrestige[player]) <= 0) return;
    const int nation = gScenario.players[player].nations[0];
    const int year = gScenario.year, month = gScenario.month;
    int figure = int16_t(gPrestige[player]);
    for (int pass = 1;; pass++) {
        for (int i = 0; i < gAiObjectiveCount && i < kMaxAiObjectives; i++) {
            AiObjective& o = gAiObjectives[i];
            if (!o.heldSupply) continue;
            int onHexIx = 0, bestIx = 0, onHexPrio = 0, bestPrio = 0;
            int cls = 0;
            if (everySource) {
                figure = int16_t(gPrestige[player]);
                cls = kEverySourceClassByRoll[stance][RollDice(1, 10, __LINE__, __FILE__) - 1];
            } else {
                const bool weak = GetObjectiveStatus(i, &onHexIx, &bestIx, &onHexPrio, &bestPrio);
                if (!(o.assigned < o.wanted || (weak && bestPrio < 3))) continue;
                figure = int16_t(gPrestige[player]);
                if (onHexPrio >= 4 || bestPrio >= 4)
                    cls = gPurchaseClassByRoll[stance][RollDice(1, 10, __LINE__, __FILE__) - 1];
                else
                    cls = o.priorities == gCloseTerrainPriority || pass >= 2 ? CLASS_INFANTRY : CLASS_ANTITANK;
            }
            if (BuildEquipmentList(cls, nation, year, month, true) == 0) continue;
            const int choice = PickAffordable(gCandidates, gNumCandidates, figure, stance);
            if (choice < 0) continue;
            const EquipmentRecord& e = gEquipment[choice];
            int transport = -1;
            if (e.maxMove == 0) {
                figure -= PriceOf(choice);
                BuildTransportList(nation, year, month);
                transport = PickAffordable(gTransportCandidates, gNumTransportCandidates, figure, stance);
            }
            int x = o.x, y = o.y;
            if (!FindPlacementHex(&x, &y, e)) continue;
            const int slot = BuyUnit(choice, transport, player, true, false);
            if (slot < 0) continue;
            UnitRecord* u = &gUnitTable[player][slot];
            if (!PlaceUnit(x, y, u, false, true, true)) continue;
            u->aiOrder = AI_ORDER_HOLD;
            u->aiTargetX = uint16_t(x);
            u->aiTargetY = uint16_t(y);
            // The unit keeps the country its creation gave it: the purchase message does not carry the
            // nation, so a peer or a replay makes the same unit only that way.
            if (o.assigned < kObjectiveUnits) o.units[o.assigned++] = u;
        }
        if (pass >= kMaxPurchasePasses || figure == 0) return;
    }
}
}  // namespace

int PickStrongerEquipment(int equipA, int equipB, int stance) {
    // Ids beyond the table are not equipment at all.
    const bool validA = equipA >= 0 && equipA < kMaxEquipment;
    const bool validB = equipB >= 0 && equipB < kMaxEquipment;
    if (!validA) return validB ? equipB : -1;
    if (!validB) return equipA;
    const int cls = gEquipment[equipA].equipClass;
    return StrengthScore(equipA, cls, stance) < StrengthScore(equipB, cls, stance) ? equipB : equipA;
}

void AiPurchaseUnits(int player) { PurchaseForObjectives(player, false); }

void AiPurchaseForAllSupplySources(int player) { PurchaseForObjectives(player, true); }
