// What the messages hand over to or act on in the network transport, the session and the multiplayer set-up
// screen, until those land: the send, the seats, the receipt slots, the set-up screen's scenario and chat.
#pragma once

#include <cstdint>

#include "net/Messages.h"

// The local running message counter, written into every sent message.
extern int32_t gMessageCount;
// Per seat the highest counter accepted from it (-1 none).
extern int32_t gLastMessageCount[4];
// The number of seats of the session (2 to 4).
extern uint8_t gNumPlayersInGame;
// Minutes per turn of a network game, 0 none (0..59).
extern uint16_t gMPlayTimeLimit;
// The local DirectPlay player id.
extern int32_t gPlayerID;

struct NetPlayer {
    uint8_t used;
    int32_t id;
    char name[30];
};
extern NetPlayer gNetPlayers[4];

struct ReceiptSlot {
    int32_t inUse;
    int32_t complete;
    int32_t received[4];  // 1: acknowledged or not awaited
    int32_t counter;
};
constexpr int kReceiptSlots = 20;
extern ReceiptSlot gReceiptSlots[kReceiptSlots];

// The last message handed to the transport, header and body as they go on the wire (gSendLength bytes).
extern uint8_t gSendBuffer[kMessageBufferSize];
extern int gSendLength;
// Hands one message to the transport: to is a DirectPlay id, 0 all. Outside a network game nothing happens; in
// one, the message is built into gSendBuffer and the counter advances, but nothing travels yet.
void SendGameMessage(int32_t to, int type, int size, const void* body);

// A seat above 3 or no name: nothing. Else the seat is used by that id and name; unless quiet it is announced.
void SeatPlayer(int seat, int32_t id, const char* name, bool quiet);
// Both seats below 4 and used, else nothing: the two seats change places.
void SwapPlayerSlots(int a, int b, bool quiet);
// The set-up screen: select the scenario of that file name; add a line to its chat.
void MPlaySetScenarioByName(const char* name);
void AddMPlayChatLine(const char* text, int sender);
