// Action messages, replays and network play.
#pragma once

#include "shell/Hooks.h"

void SetAppGuid();
void CloseNetworkSession();
void FlushReplayBuffer();
void InitMPlayScreen();
void DrawMPlayScreen();
void MPlayStartClick();
void PollMPlaySessions();
// Installs the receiving the kit's waits call.
void HookUpNet();
