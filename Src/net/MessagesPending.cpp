// Placeholders for the network transport, the session's seats and the multiplayer set-up screen that the
// messages reach, until those land: the seat tables are kept, nothing travels and no set-up screen is shown.
#include "net/MessagesPending.h"

#include <cstring>
#include <utility>

#include "net/Replay.h"
#include "shell/Hooks.h"
#include "shell/Trace.h"
#include "world/Phase.h"
#include "platform/Banned.h"

int32_t gMessageCount = 0;
int32_t gLastMessageCount[4] = {-1, -1, -1, -1};
uint8_t gNumPlayersInGame = 2;
uint16_t gMPlayTimeLimit = 0;
int32_t gPlayerID = 0;
NetPlayer gNetPlayers[4];
ReceiptSlot gReceiptSlots[kReceiptSlots];
uint8_t gSendBuffer[kMessageBufferSize];
int gSendLength = 0;

void SendGameMessage(int32_t, int type, int size, const void* body) {
    // A replay being watched is this machine's own: what its playback announces goes nowhere.
    if (!gNetworkGame || gReplayPlaying) return;
    std::memset(gSendBuffer, 0, sizeof gSendBuffer);
    gSendLength = BuildGameMessage(type, size, body, gMessageCount, gLocalPlayer, gSendBuffer, sizeof gSendBuffer);
    if (gSendLength == 0) {
        DebugLog("ERROR...ERROR...ERROR \n");
        return;
    }
    DebugLog("(%d)Send Message : %s(%d) I AM = %d count = %d\n", gMessageCount, MessageTypeName(type), type,
             gLocalPlayer, 0);
    if (type != MSG_INC_COUNTER && type != MSG_RECEIPT) gMessageCount++;
}

void SeatPlayer(int seat, int32_t id, const char* name, bool quiet) {
    if (seat < 0 || seat > 3 || !name) return;
    NetPlayer& p = gNetPlayers[seat];
    p.used = 1;
    std::memset(p.name, 0, sizeof p.name);
    std::strncpy(p.name, name, sizeof p.name - 1);
    p.id = id;
    if (id == gPlayerID) {
        gLocalPlayer = uint8_t(seat);
        DebugLog("**** I AM PLAYER %d with ID %d my name is %s \n", seat, id, p.name);
    }
    if (!quiet) MessageSetPlayer(uint8_t(seat), id, p.name);
    RedrawAll(false);
}

void SwapPlayerSlots(int a, int b, bool quiet) {
    if (a < 0 || a > 3 || b < 0 || b > 3 || !gNetPlayers[a].used || !gNetPlayers[b].used) return;
    std::swap(gNetPlayers[a], gNetPlayers[b]);
    std::swap(gLastMessageCount[a], gLastMessageCount[b]);
    for (int s = 0; s < 4; s++)
        if (gNetPlayers[s].used && gNetPlayers[s].id == gPlayerID) gLocalPlayer = uint8_t(s);
    DebugLog("**** SWAP %d with %d I AM PLAYER %d \n", a, b, gLocalPlayer);
    if (!quiet) MessageSwapPlayer(uint8_t(a), uint8_t(b));
    RedrawAll(false);
}

void MPlaySetScenarioByName(const char*) {}
void AddMPlayChatLine(const char*, int) {}
