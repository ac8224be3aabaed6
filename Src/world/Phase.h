// The turn sequence and the player slots.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct PlayerSlot {
    uint8_t active;
    uint8_t done;
    uint8_t computer;
    uint8_t spare;
    uint8_t side;
    uint8_t stance;
};
struct ArrivalList {
    uint8_t arrived;
    int16_t arrivalSlots[10];
};
#pragma pack(pop)
static_assert(sizeof(PlayerSlot) == 6);
static_assert(sizeof(ArrivalList) == 21);

extern PlayerSlot gPlayerSlots[4];
extern ArrivalList gArrivals[5];
extern int16_t gActivePlayer;
extern uint16_t gTurn;
extern uint8_t gSkipCalendarAdvance;
extern uint8_t gRosterBeforeStart;
extern uint16_t gPrestige[4];
extern int32_t gPrestigeIncomePercent[4];
extern uint8_t gViewSide;
extern uint8_t gLocalPlayer;
extern uint8_t gNetworkGame;
extern uint8_t gFogOfWar;

bool SetPlayerSlot(int player, int side, int stance);
void ClearPlayerSlots();
void StartGame(bool showPanel);
// 1, or 0 when the scenario ended.
int StartNewTurn(int showPanel, bool noRecord);
// The new active player, or -1 when every taking-part player has played.
int EndPlayerTurn(bool noRecord);
void AddPrestigeIncome(int player);
void UpdateViewingSide(int player);
void ArriveReinforcements(int player);
// Whether the user at this machine may act now (keyboard commands obey it).
bool CanLocalUserAct();
bool IsComputerPlayer(int player);
// The computer player's count of idle units by class: kept for the whole program, so it goes with saved games.
extern int16_t gIdleUnitCounts[22];
int FindEmailActivePlayer();
