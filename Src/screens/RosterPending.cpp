// Placeholders for the army roster.
#include "screens/Roster.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitRosterScreen() {}
void DrawRosterScreen() {}
void CloseRosterScreen() { SetGameState(STATE_MAP, true); }
