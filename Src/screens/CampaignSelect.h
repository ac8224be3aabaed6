// The campaign selection screen (state 22): the compiled campaigns of the scenario folder by title, the chosen
// one's description, the prestige income percent, and the start.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"

struct CampaignListEntry {
    char* title;
    char* fileName;
    char* description;
};
constexpr int kMaxCampaignList = 100;
extern CampaignListEntry gCampaignList[kMaxCampaignList];
extern int16_t gNumCampaigns;
extern int16_t gCampaignChosen;  // -1 none
extern int16_t gCampaignDescriptionLines;
// Rows 0..7, income emblem 8, percent 9, +25 10, -25 11, back 12, start 13, the list's arrows 14, 15, thumb 16,
// track 17, the description's arrows 18, 19, thumb 20, track 21, the whole screen 22; then the end record.
constexpr int kCampaignButtonCount = 23;
extern Hotspot gCampaignButtons[kCampaignButtonCount + 1];

void InitCampaignScreen();
void DrawCampaignScreen();
void BuildCampaignList();
void ScanCampaignFiles();
void SortCampaignList();
void FreeCampaignList();
void SelectCampaignRow();
void ShowCampaignDescription();
void ScrollCampaignTextUp();
void ScrollCampaignTextDown();
void DragCampaignTextThumb();
// The thumb jumps to a click on the description's track and the description follows (no record calls it).
void ClickCampaignTextTrack();
// The titles of the first eight campaigns in text boxes 173..180, the chosen one lit (no record calls it).
void PrintCampaignTitles();
void TypeCampaignPrestige();
void RaiseCampaignPrestige();
void LowerCampaignPrestige();
void ShowCampaignButtonHelp();
// Player 0 the person, player 1 the computer (outside network games), then the chosen campaign.
void ClickStartCampaign();
// Loads the chosen campaign's image and starts it; false with nothing changed when none is chosen or it fails.
bool StartSelectedCampaign();
void LeaveCampaignScreen();
