// Placeholders for saved games, campaigns and high scores until they land.
#include "saves/Saves.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitSaveLoadScreen() {}
void DrawSaveLoadScreen() {}
void LeaveSaveScreen() { RestorePreviousState(); }
void InitQuitMenu() {}
void DrawQuitMenu() {}
void LeaveQuitMenu() { RestorePreviousState(); }
void InitCampaignScreen() {}
void DrawCampaignScreen() {}
void LeaveCampaignScreen() { SetGameState(STATE_START, true); }
void InitHighScoreScreen() {}
void DrawHighScoreScreen() {}
void LeaveHighScoreScreen() { SetGameState(STATE_START, true); }
bool LoadHighScores() { return false; }
void ScrollSaveListUp() {}
void ScrollSaveListDown() {}
int gAutoSaveRequests = 0;
void AutoSaveGame() { gAutoSaveRequests++; }
