// Action messages, replays and network play.
#pragma once

void SetAppGuid();
void ReceiveNetworkMessages();
void CloseNetworkSession();
void FlushReplayBuffer();
void InitMPlayScreen();
void DrawMPlayScreen();
void MPlayStartClick();
void PollMPlaySessions();
