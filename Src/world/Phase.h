// The turn sequence and the player slots.
#pragma once

#include <cstdint>

extern int16_t gActivePlayer;
extern uint8_t gNetworkGame;

void ClearPlayerSlots();
// Whether the user at this machine may act now (keyboard commands obey it).
bool CanLocalUserAct();
bool IsComputerPlayer(int player);
int EndPlayerTurn(bool noRecord);
void StartNewTurn(int newGame, bool noRecord);
