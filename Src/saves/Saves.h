// Saved games, the save and load screen, the quit menu, campaigns and high scores.
#pragma once

void InitSaveLoadScreen();
void DrawSaveLoadScreen();
void LeaveSaveScreen();
void InitQuitMenu();
void DrawQuitMenu();
void LeaveQuitMenu();
void InitCampaignScreen();
void DrawCampaignScreen();
void LeaveCampaignScreen();
void InitHighScoreScreen();
void DrawHighScoreScreen();
void LeaveHighScoreScreen();
bool LoadHighScores();
void ScrollSaveListUp();
void ScrollSaveListDown();
void AutoSaveGame();
// How often the placeholder was asked for an automatic save, so that tests see who asks for one.
extern int gAutoSaveRequests;
