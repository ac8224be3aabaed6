// The turn sequence: player slots, game start, player and game turns, reinforcements, prestige income and the view.
#include "world/Phase.h"

#include <cstring>

#include "shell/State.h"
#include "shell/Trace.h"
#include "world/Hooks.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/WorldPending.h"
#include "world/Scenario.h"
#include "world/Unit.h"
#include "world/Victory.h"
#include "world/Place.h"
#include "world/Spot.h"
#include "world/Supply.h"
#include "world/Transport.h"
#include "world/Weather.h"
#include "platform/Banned.h"

// Runs a battle's order of play. StartGame readies the active players and enters StartNewTurn,
// which gives them reinforcements and income and seats the first; EndPlayerTurn then hands over to
// the next until it answers -1, when nobody is left to play in this game turn. The steps share
// gActivePlayer, gActiveUnit, gTurn and the done flags in gPlayerSlots. A player's units are ended
// before gActivePlayer moves on, as that variable says whose turn is being closed.
PlayerSlot gPlayerSlots[4];
// One list for each of the four players and a fifth that ArriveReinforcements clears but never
// fills.
ArrivalList gArrivals[5];
// -1 while no player is seated, so it must be range-checked before it is used as an index.
int16_t gActivePlayer = -1;
uint16_t gTurn = 0;
// Works once: StartGame sets it and the next StartNewTurn clears it instead of advancing the
// calendar.
uint8_t gSkipCalendarAdvance = 0;
uint8_t gRosterBeforeStart = 0;
uint16_t gPrestige[4];
int32_t gPrestigeIncomePercent[4] = {100, 100, 100, 100};
uint8_t gViewSide = 2;
// 0xFF means that no single seat is local; CanLocalUserAct then accepts whichever player is
// active.
uint8_t gLocalPlayer = 0xFF;
uint8_t gNetworkGame = 0;

// Leaves the slot's computer flag as it was; ClearPlayerSlots resets it with everything else.
bool SetPlayerSlot(int player, int side, int stance) {
    if (player < 0 || player > 3) return false;
    PlayerSlot& s = gPlayerSlots[player];
    s.active = 1;
    s.done = 0;
    s.side = uint8_t(side);
    s.stance = uint8_t(stance);
    return true;
}

void ClearPlayerSlots() { std::memset(gPlayerSlots, 0, sizeof gPlayerSlots); }

int16_t gIdleUnitCounts[22];

bool IsComputerPlayer(int player) { return player >= 0 && player < 4 && gPlayerSlots[player].computer; }

void StartGame(bool showPanel) {
    gVictoryResult = 255;
    for (int p = 0; p < 4; p++) {
        if (!gPlayerSlots[p].active || gPlayerSlots[p].done) continue;
        FillUnitsAtScenarioStart(p);
        EndUnitsTurn(p);
        StartUnitsTurn(p);
        UpdateSpottedFlags(gPlayerSlots[p].side);
    }
    // With no active player left from a previous battle there is no seat to ask: go straight on.
    if (gIsCampaign && gCampaignIx != 0 && gActivePlayer >= 0 && gActivePlayer < 4 &&
        !IsComputerPlayer(gActivePlayer)) {
        // This path returns before the weather, the turn number and the first turn are set up.
        gRosterBeforeStart = 1;
        SetGameState(STATE_ROSTER, true);
        return;
    }
    InitWeather();
    gTurn = 1;
    // Without this the opening turn would already move the calendar on.
    gSkipCalendarAdvance = 1;
    StartNewTurn(showPanel, false);
}

// Answers 0 when the turn limit ended the scenario, else 1. The limit is tested only when
// showPanel is set.
int StartNewTurn(int showPanel, bool noRecord) {
    const TurnStepScope step;
    // Has to come before gActivePlayer is reset below. It also closes the turn of the last player,
    // which EndPlayerTurn leaves open when it answers -1.
    if (gActivePlayer >= 0 && gActivePlayer <= 3) EndUnitsTurn(gActivePlayer);
    if (gSkipCalendarAdvance)
        gSkipCalendarAdvance = 0;
    else
        AdvanceCalendar();
    gActivePlayer = -1;
    for (int p = 0; p < 4; p++) {
        if (!gPlayerSlots[p].active) continue;
        gPlayerSlots[p].done = 0;
        ArriveReinforcements(p);
        AddPrestigeIncome(p);
        // Arrivals and income go to all active players, but only the lowest active slot gets past
        // this test and is seated.
        if (gActivePlayer != -1) continue;
        gActivePlayer = int16_t(p);
        UpdateViewingSide(p);
        StartUnitsTurn(p);
        InitSpotting(p);
        UpdateSpottedFlags(gPlayerSlots[p].side);
        UpdateMainButtons();
        if (gTurn != 1 && !noRecord) MessageEndTurn();
        StartNetworkTurnClock();
    }
    // The slot number belonged to the previous player's unit, so it is dropped before a unit of
    // the new player is chosen.
    gActiveUnit = -1;
    if (IsEmailGame()) NewReplay();
    gActiveUnit = int16_t(SelectNextUnit());
    SetUnitActive(gActivePlayer, gActiveUnit, false);
    if (!showPanel) return 1;
    if (CheckTurnLimit()) {
        ShowScenarioEndPanel();
        return 0;
    }
    UpdateWeather();
    ShowTurnStartPanel(noRecord);
    return 1;
}

namespace {
// The first player after `from` (wrapping, ending at `from`) that takes part and has not played.
int NextPlayerAfter(int from) {
    // The mask wraps the count: from 2 the slots are tried in the order 3, 0, 1. The starting slot
    // itself is not tried.
    for (int i = 1; i <= 3; i++) {
        const int p = (from + i) & 3;
        if (from == 0 && p == 0) break;
        if (gPlayerSlots[p].active && !gPlayerSlots[p].done) return p;
    }
    return -1;
}
}  // namespace

// Returns the player now seated, or -1 when all active players are done.
int EndPlayerTurn(bool noRecord) {
    const TurnStepScope step;
    if (gActivePlayer < 0 || gActivePlayer > 3) {
        // With nobody seated, slot 0 is marked as done without resupply or entrenchment, and the
        // search goes on from there.
        gActivePlayer = 0;
    } else {
        AutoResupplyIdleUnits(gActivePlayer);
        EntrenchPlayerUnits(gActivePlayer);
    }
    gPlayerSlots[gActivePlayer].done = 1;
    const int next = NextPlayerAfter(gActivePlayer);
    // Leaves gActivePlayer on the player who just finished, so that StartNewTurn can end that
    // player's units.
    if (next < 0) return -1;
    UpdateViewingSide(next);
    EndUnitsTurn(gActivePlayer);
    StartUnitsTurn(next);
    UpdateSpottedFlags(gPlayerSlots[next].side);
    gActivePlayer = int16_t(next);
    gActiveUnit = -1;
    gActiveUnit = int16_t(SelectNextUnit());
    if (IsEmailGame()) NewReplay();
    SetUnitActive(next, gActiveUnit, false);
    ShowTurnStartPanel(noRecord);
    if (!noRecord) MessageEndTurn();
    StartNetworkTurnClock();
    UpdateMainButtons();
    return next;
}

void AddPrestigeIncome(int player) {
    if (gTurn == 0 || player < 0 || player > 3) return;
    // The schedule covers turns 1..30; later turns bring no income.
    if (gTurn > 30) return;
    // Entry 0 of the schedule is turn 1. The division drops fractions: 25 at 50 percent gives 12.
    const int32_t income =
        int32_t(gScenario.players[player].prestigeIncome[gTurn - 1]) * gPrestigeIncomePercent[player] / 100;
    // The count is 16-bit: a large schedule stops at the top and a negative entry at 0 instead of wrapping round.
    const int32_t sum = int32_t(gPrestige[player]) + income;
    gPrestige[player] = uint16_t(sum < 0 ? 0 : (sum > 0xFFFF ? 0xFFFF : sum));
}

// In a network game the view stays with the local player whoever moves. Otherwise a human player
// sees through their own side, and during a computer turn a human on the same side is preferred to
// the first human found.
void UpdateViewingSide(int player) {
    if (gNetworkGame) {
        if (gLocalPlayer < 4) gViewSide = gPlayerSlots[gLocalPlayer].side;
        return;
    }
    if (player >= 0 && player < 4 && !IsComputerPlayer(player)) {
        gViewSide = gPlayerSlots[player].side;
        return;
    }
    gViewSide = 2;
    const int side = (player >= 0 && player < 4) ? gPlayerSlots[player].side : -1;
    for (int p = 0; p < 4; p++)
        if (gPlayerSlots[p].active && !gPlayerSlots[p].computer && gPlayerSlots[p].side == side) {
            gViewSide = gPlayerSlots[p].side;
            return;
        }
    for (int p = 0; p < 4; p++)
        if (gPlayerSlots[p].active && !gPlayerSlots[p].computer) {
            gViewSide = gPlayerSlots[p].side;
            return;
        }
    // No human takes part, so the view stays at 2 and the fog is lifted; nothing in this function
    // turns it on again.
    gFogOfWar = 0;
}

void ArriveReinforcements(int player) {
    // Player 4 is let through just to have its list cleared; the second test then returns.
    if (player < 0 || player > 4) return;
    ArrivalList& list = gArrivals[player];
    std::memset(&list, 0, sizeof list);
    if (player > 3) return;
    const int32_t savedState = gGameMode;
    // Placement runs under the deployment mode. The old mode is restored after the loop, so an
    // early return inside it would leave the game in the wrong mode.
    gGameMode = STATE_EDIT_DEPLOY_SCEN;
    int recorded = 0;
    for (int s = 0; s < kMaxUnits; s++) {
        UnitRecord* u = &gUnitTable[player][s];
        // Arrival turns already past count as due, so a unit that found no room and still has
        // state 1 is tried again on later turns. An arrival turn of 0 is skipped.
        if (u->state != 1 || u->arrivalTurn == 0 || u->arrivalTurn > gTurn) continue;
        const int cx = GetHexCenterX(gGameMap.width / 2), cy = GetHexCenterY(gGameMap.width / 2, gGameMap.height / 2);
        const int heading = HeadingFromVector(GetHexCenterX(u->x), GetHexCenterY(u->x, u->y), cx, cy);
        // Headings run round a circle of 16, so the quarter turn wraps: heading 14 becomes 2.
        u->facing = int16_t((heading + 4) % 16);
        bool placed = PlaceUnit(u->x, u->y, u, false, false, true);
        // Tries the six neighbours in turn when the unit's own hex is refused, and stops at the
        // first that takes it.
        for (int i = 0; i < 6 && !placed; i++) {
            int16_t nx = int16_t(u->x), ny = int16_t(u->y);
            if (GetNeighbourHex(kHexNeighbourDirs[i], &nx, &ny)) placed = PlaceUnit(nx, ny, u, false, true, true);
        }
        if (!placed) continue;
        // The list takes the first ten arrivals; later ones are still placed but not listed.
        if (recorded < 10) {
            list.arrived = 1;
            list.arrivalSlots[recorded++] = int16_t(s);
        }
        // A unit of a class below CLASS_FIGHTER that was placed on ocean is put aboard a sea
        // transport, if one is found for its country and side.
        if (GetHexTerrain(u->x, u->y) == TERRAIN_OCEAN && GetUnitClass(u) < CLASS_FIGHTER) {
            const int transport = FindTransport(u->country, gPlayerSlots[player].side, true);
            if (transport > 0) {
                u->embarkedTransport = uint16_t(transport);
                ChangeMount(u, 2, true);
            }
        }
    }
    gGameMode = savedState;
}

bool CanLocalUserAct() {
    // From STATE_SCEN_SETTINGS upwards the test for a human active player is left out and just the
    // local seat decides.
    if (gGameMode < STATE_SCEN_SETTINGS) {
        if (gActivePlayer < 0 || gActivePlayer > 3 || IsComputerPlayer(gActivePlayer)) return false;
    }
    return gLocalPlayer == gActivePlayer || gLocalPlayer == 0xFF;
}

// Takes the highest active slot marked done as the last to have played, stores it in gActivePlayer
// and returns the one after it. With slots 0 to 2 active and 0 and 1 done, gActivePlayer becomes 1
// and the answer is 2. When all are done the answer is 0.
int FindEmailActivePlayer() {
    if (gActivePlayer < 0 || gActivePlayer > 3) gActivePlayer = 0;
    for (int p = 3; p >= 0; p--)
        if (gPlayerSlots[p].active && gPlayerSlots[p].done) {
            gActivePlayer = int16_t(p);
            break;
        }
    DebugLog("EMAIL = gActivePlayer = %d \n", gActivePlayer);
    const int next = NextPlayerAfter(gActivePlayer);
    return next < 0 ? 0 : next;
}
