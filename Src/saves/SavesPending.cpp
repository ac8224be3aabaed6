// Placeholders for campaigns and high scores until they land.
#include "saves/Saves.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitCampaignScreen() {}
void DrawCampaignScreen() {}
void LeaveCampaignScreen() { SetGameState(STATE_START, true); }
void InitHighScoreScreen() {}
void DrawHighScoreScreen() {}
void LeaveHighScoreScreen() { SetGameState(STATE_START, true); }
