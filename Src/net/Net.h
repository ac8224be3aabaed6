// Action messages, replays and network play.
#pragma once

#include "net/Replay.h"
#include "shell/Hooks.h"

void SetAppGuid();
void CloseNetworkSession();
void InitMPlayScreen();
void DrawMPlayScreen();
void MPlayStartClick();
void PollMPlaySessions();
// The chat history of the set-up screen and the map screen, drawn into a text box.
void DrawChatLog(int box);
// Installs the receiving the kit's waits call.
void HookUpNet();
