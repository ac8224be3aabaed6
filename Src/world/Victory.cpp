// Victory hexes, airfields, the victory grade against the turn limits, dossier tallies and new-equipment offers.
#include "world/Victory.h"

#include <cstring>

#include "shell/Trace.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Hooks.h"
#include "world/WorldPending.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/RulesPending.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Leader.h"
#include "platform/Banned.h"

// Builds the lists of victory hexes and airfields from the scenario map, then judges the battle
// from hex ownership, the turn and its limits. The list builders must run before the tests that
// read them, and ownership is looked up afresh at each test, so the lists hold positions and not
// owners. EvaluateVictory and CheckTurnLimit share gVictoryResult and gVictorySide. The rest
// tallies kills and losses per player and now and then picks equipment that is about to enter
// service.
VictoryHex gVictoryHexes[2][kMaxVictoryHexes];
uint16_t gVictoryHexCount[2];
AirfieldEntry gAirfields[kMaxAirfields];
int16_t gAirfieldCount = 0;
uint8_t gVictoryResult = RESULT_UNDECIDED;
// Means something only while gVictoryResult is decided: CheckTurnLimit writes it even when it then
// reports no end.
uint8_t gVictorySide = 0;
// 255 matches neither side 0 nor side 1, so no quit result applies until a side is stored here.
uint8_t gQuitWinnerSide = 255;
uint8_t gQuitResult = RESULT_BRILLIANT;
Dossier gDossiers[4];
int16_t gNewEquipChance = 0;
// The order in which OfferNewEquipment searches the classes, from a random starting point and
// wrapping round.
const uint8_t gNewEquipClasses[7] = {2, 10, 11, 8, 4, 3, 9};
// Indexed by equipment class; the value picks the counter in a dossier's kills and losses, and -1
// means the class is not tallied. Classes may share a counter: 5 and 9 both count in category 0.
const int16_t gDossierCategoryOfClass[22] = {-1, 3,  5,  4,  1,  0,  -1, -1, 2,  0,  6,
                                             7,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {
// Both sizes are cut to the map maximum because the scans index gScenario.hexes directly with
// these coordinates.
int MapWidth() { return gGameMap.width > kMapMaxWidth ? kMapMaxWidth : gGameMap.width; }
int MapHeight() { return gGameMap.height > kMapMaxHeight ? kMapMaxHeight : gGameMap.height; }

bool HexHasOwner(int x, int y) { return GetHexOwner(x, y) >= 0; }

// Skips players who take no part; -1 when the side has none, which ConcedeVictoryHexes must test
// before it writes an owner.
int FirstPlayerOfSide(int side) {
    for (int p = 0; p < 4; p++)
        if (gPlayerSlots[p].active && gPlayerSlots[p].side == side) return p;
    return -1;
}

int FirstHumanPlayer() {
    for (int p = 0; p < 4; p++)
        if (gPlayerSlots[p].active && !gPlayerSlots[p].computer) return p;
    return -1;
}

bool SideHasHuman(int side) {
    for (int p = 0; p < 4; p++)
        if (gPlayerSlots[p].active && !gPlayerSlots[p].computer && gPlayerSlots[p].side == side) return true;
    return false;
}

// Whether every victory hex of the side is owned by a player of that side; a side without victory hexes
// holds nothing, so it cannot win by holding (it still wins or loses by the turn limit).
bool SideHoldsItsVictoryHexes(int side) {
    if (gVictoryHexCount[side] == 0) return false;
    for (int i = 0; i < gVictoryHexCount[side]; i++) {
        const VictoryHex& v = gVictoryHexes[side][i];
        // A hex without an owner gives side -1 here, so it counts as not held.
        if (GetPlayerSide(GetHexOwner(v.vhX, v.vhY)) != side) return false;
    }
    return true;
}

int Roll(int sides) { return RollDice(1, sides, __LINE__, "Victory"); }
}  // namespace

int GetHexOwner(int x, int y) {
    if (x < 0 || y < 0 || x >= kMapMaxWidth || y >= kMapMaxHeight) return -1;
    // The bits store the player plus one, so 3 means player 2 and 0 means nobody.
    const int v = int((gScenario.hexes[y][x].bits & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT);
    return v >= 1 && v <= 4 ? v - 1 : -1;
}

int GetPlayerSide(int player) {
    if (player < 0 || player > 3) return -1;
    return gPlayerSlots[player].side;
}

// Also resets gVictoryResult, so a rebuild during a battle forgets a result already reached. A hex
// that counts for both sides gets an entry in each list.
void BuildVictoryHexLists() {
    std::memset(gVictoryHexes, 0, sizeof gVictoryHexes);
    gVictoryHexCount[0] = gVictoryHexCount[1] = 0;
    gVictoryResult = RESULT_UNDECIDED;
    for (int side = 0; side < 2; side++)
        for (int y = 0; y < MapHeight(); y++)
            for (int x = 0; x < MapWidth(); x++) {
                if (!IsVictoryHexForSide(x, y, side)) continue;
                // Hexes beyond the table's size are dropped without a log line and play no part in
                // the holding test.
                if (gVictoryHexCount[side] >= kMaxVictoryHexes) continue;
                VictoryHex& v = gVictoryHexes[side][gVictoryHexCount[side]++];
                v.vhX = int16_t(x);
                v.vhY = int16_t(y);
                // Side 0 keeps both sides' bits (its own below); side 1 only its own three, never the run-time
                // capture and objective bits above them.
                const uint32_t bits = gScenario.hexes[y][x].bits >> HEX_VICTORY0_SHIFT;
                // With the six bits 101010, side 0 stores 0x2A, while side 1 shifts its own three
                // down and stores 5. Either way a side's own bits end up lowest, which is what
                // lets ConcedeVictoryHexes test both lists with one mask.
                v.vhValue = uint8_t(side == 0 ? bits & 0x3F : (bits >> 3) & 0x7);
            }
}

void BuildVictoryLists() { BuildVictoryHexLists(); }

void BuildAirfieldList() {
    std::memset(gAirfields, 0, sizeof gAirfields);
    gAirfieldCount = 0;
    for (int y = 0; y < MapHeight(); y++)
        for (int x = 0; x < MapWidth(); x++) {
            if (GetHexTerrain(x, y) != TERRAIN_AIRFIELD) continue;
            if (gAirfieldCount >= kMaxAirfields) {
                DebugLog("BuildAirfieldList : more than %d airfields, %d,%d left out \n", kMaxAirfields, x, y);
                continue;
            }
            // An airfield nobody owns, with no owned airfield beside it, belongs to itself: to no one.
            AirfieldEntry& a = gAirfields[gAirfieldCount++];
            // The owner position starts as the airfield itself and moves only when the field is
            // unowned and a neighbour is owned. It is a position and not a player, so a later
            // change of owner there needs no rebuild.
            a.afX = a.ownerX = int16_t(x);
            a.afY = a.ownerY = int16_t(y);
            if (HexHasOwner(x, y)) continue;
            // Looks one hex away only: an unowned airfield two steps from an owned one stays
            // linked to itself. The first match in direction order wins.
            for (int d : kHexNeighbourDirs) {
                int16_t nx = int16_t(x), ny = int16_t(y);
                if (!GetNeighbourHex(d, &nx, &ny)) continue;
                if (GetHexTerrain(nx, ny) == TERRAIN_AIRFIELD && HexHasOwner(nx, ny)) {
                    a.ownerX = nx;
                    a.ownerY = ny;
                    break;
                }
            }
        }
}

bool IsOwnSideAirfield(int x, int y, int player) {
    if (player < 0 || player > 3) return false;
    for (int i = 0; i < gAirfieldCount; i++) {
        const AirfieldEntry& a = gAirfields[i];
        if (a.afX != x || a.afY != y) continue;
        const int owner = GetHexOwner(a.ownerX, a.ownerY);
        // The owner test comes first because GetPlayerSide gives -1 for no owner. Any player of
        // the same side will do, not just the one asking.
        return owner >= 0 && GetPlayerSide(owner) == GetPlayerSide(player);
    }
    return false;
}

void ConcedeVictoryHexes(int losingSide) {
    if (losingSide < 0 || losingSide > 1) return;
    const int winnerSide = 1 - losingSide;
    const int winner = FirstPlayerOfSide(winnerSide);
    if (winner < 0) return;
    for (int i = 0; i < gVictoryHexCount[winnerSide]; i++) {
        const VictoryHex& v = gVictoryHexes[winnerSide][i];
        // Hexes whose low two bits are both clear keep their owner, and so do hexes that nobody
        // owns.
        if (!(v.vhValue & 3) || !HexHasOwner(v.vhX, v.vhY)) continue;
        ScenarioHex* h = GetScenarioHex(v.vhX, v.vhY);
        // Replaces the owner field alone; the victory and run-time bits in the same word must
        // survive.
        h->bits = (h->bits & ~uint32_t(HEX_OWNER_MASK)) | (uint32_t(winner + 1) << HEX_OWNER_SHIFT);
    }
}

// Grades one side in stages: turn limits, holding of the hexes, a quit, then a translation to the
// side the result is reported for. With limits 10, 15 and 20, turn 12 gives RESULT_VICTORY if the
// side holds its hexes and undecided if not. Each call overwrites gVictoryResult, so an undecided
// answer for one side replaces a grade found for the other.
int EvaluateVictory(int side) {
    int result = RESULT_UNDECIDED;
    int refers = side;
    const int t = gTurn;
    const uint8_t* lim = gScenario.turnLimits;
    const int player0Side = gPlayerSlots[0].side;
    if (side >= 0 && side <= 1) {
        if (t <= lim[0])
            result = RESULT_BRILLIANT;
        else if (t <= lim[1])
            result = RESULT_VICTORY;
        else if (t <= lim[2])
            result = RESULT_MINOR;
        else {
            // Past the last limit the loss is charged to player 0's side, whichever side was asked
            // about, and holding the hexes no longer matters.
            result = RESULT_LOST;
            refers = player0Side;
        }
        if (result != RESULT_LOST && !SideHoldsItsVictoryHexes(side)) result = RESULT_UNDECIDED;
    }
    gVictoryResult = uint8_t(result);
    if (result != RESULT_UNDECIDED) gVictorySide = uint8_t(refers);
    // A quit overrides both the turn limits and the hexes, but only when the side named as winner
    // is the one being evaluated.
    if (gQuitWinnerSide == side) {
        gVictorySide = uint8_t(side);
        result = gVictoryResult = gQuitResult;
    }
    if (result != RESULT_UNDECIDED) {
        // A campaign is told from player 0's view: any result for the other side becomes a loss
        // for player 0's side.
        if (gIsCampaign) {
            if (gVictorySide != player0Side) {
                result = RESULT_LOST;
                gVictorySide = uint8_t(player0Side);
            }
        } else if (!SideHasHuman(gVictorySide)) {
            // With no human in the game the computer side's own grade stands.
            const int human = FirstHumanPlayer();
            if (human >= 0) {
                // A computer side's victory is the human side's loss; a computer side's loss by the
                // time-out is the human side's victory, as the turn-limit test also grades it.
                result = result == RESULT_LOST ? RESULT_VICTORY : RESULT_LOST;
                gVictorySide = gPlayerSlots[human].side;
            }
        }
        gVictoryResult = uint8_t(result);
    }
    return result;
}

// Reports whether the battle is over. Only the highest of the three limits matters: with 10, 15
// and 20, turn 20 still plays and turn 21 ends in a victory for the side opposing player 0. A
// result already decided is kept.
bool CheckTurnLimit() {
    if (gVictoryResult != RESULT_UNDECIDED) return true;
    gVictorySide = uint8_t(1 - gPlayerSlots[0].side);
    gVictoryResult = RESULT_VICTORY;
    const uint8_t* lim = gScenario.turnLimits;
    if (gTurn <= lim[0] || gTurn <= lim[1] || gTurn <= lim[2]) {
        gVictoryResult = RESULT_UNDECIDED;
        return false;
    }
    return true;
}

bool ShowScenarioEnd() {
    ShowScenarioEndPanel();
    return true;
}

void UpdateDossier(UnitRecord* killer, UnitRecord* victim) {
    MessageLog("update dossier begin \n");
    if (!killer || !victim) {
        MessageLog("dossier error 1 \n");
        return;
    }
    if (killer->player > 3 || victim->player > 3) {
        MessageLog("dossier error 2 \n");
        return;
    }
    // Counts the victim by its own equipment and not its current one, so a unit caught in its
    // transport is still tallied as what it is.
    const int c = victim->ownEquipment < kMaxEquipment ? gEquipment[victim->ownEquipment].equipClass : -1;
    const int category = c >= 0 && c < kClassCount ? gDossierCategoryOfClass[c] : -1;
    if (category < 0 || category > 7) {
        MessageLog("dossier error 3 \n");
        return;
    }
    // The records are packed: their counts are changed in place, never through references.
    Dossier& kd = gDossiers[killer->player];
    Dossier& ld = gDossiers[victim->player];
    // The counters stop at their maximum instead of wrapping to zero. All checks come before this
    // point, so a rejected pair changes none of the three tallies.
    if (kd.kills[category] != UINT32_MAX) kd.kills[category]++;
    if (ld.losses[category] != UINT32_MAX) ld.losses[category]++;
    if (killer->kills[category] != 255) killer->kills[category]++;
    MessageLog("update dossier end \n");
}

int OfferNewEquipment() {
    // The chance grows by 20 on each call and is kept between calls until an offer succeeds. From
    // the sixth call in a row, at 120, a roll of 100 can no longer refuse.
    gNewEquipChance = int16_t(gNewEquipChance > 32767 - 20 ? 32767 : gNewEquipChance + 20);
    if (Roll(100) >= gNewEquipChance) return 0;
    const int nation = gScenario.players[0].nations[0];
    const int year = gScenario.year, month = gScenario.month;
    // Looks nine months ahead: June gives 6 + 9 = 15, which becomes March of the next year.
    int lookYear = year, lookMonth = month + 9;
    if (lookMonth > 12) {
        lookYear++;
        lookMonth -= 12;
    }
    // A random start varies which class is offered; the loop then stops at the first class that
    // yields a candidate.
    const int first = Roll(7) - 1;
    int chosen = 0;
    for (int k = 0; k < 7 && !chosen; k++) {
        const int cls = gNewEquipClasses[(first + k) % 7];
        BuildEquipmentList(cls, nation, lookYear, lookMonth, false);
        int best = -1;
        for (int i = 0; i < gNumCandidates; i++) {
            const int id = gCandidates[i];
            if (id <= 0 || id >= kMaxEquipment) continue;
            const EquipmentRecord& e = gEquipment[id];
            // Only what is not yet in service is news.
            if (!(e.firstYear > year || (e.firstYear == year && e.firstMonth > month))) continue;
            const int draw = Roll(1000) & 0xFF;
            // Keeps the highest draw, so one pass picks a random candidate. Starting from -1 lets
            // even a draw of 0 win, and a tie keeps the earlier one.
            if (draw > best) {
                best = draw;
                chosen = id;
            }
        }
    }
    // When nothing was found the chance stays high, so the next call is likelier to search again.
    if (chosen) gNewEquipChance = 0;
    return chosen;
}
