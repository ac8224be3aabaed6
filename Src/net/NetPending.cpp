// Placeholders for network play and replays until they land.
#include "net/Net.h"
#include "net/Messages.h"
#include "shell/State.h"
#include "platform/Banned.h"

void SetAppGuid() {}
void CloseNetworkSession() {}
void InitMPlayScreen() {}
void DrawMPlayScreen() {}
void MPlayStartClick() { SetGameState(STATE_START, true); }
void PollMPlaySessions() {}
void DrawChatLog(int) {}

// Nothing arrives yet: the kit keeps its do-nothing receive. The rules' action messages go to the builders.
void HookUpNet() {
    HookUpMessages();
    HookUpReplay();
}
