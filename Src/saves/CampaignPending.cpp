// Placeholder for the campaign's brancher until campaigns land.
#include "saves/CampaignPending.h"

#include "shell/State.h"
#include "platform/Banned.h"

int gCampaignBranchCalls = 0;
int gCampaignBranchBlock = -1;
int gCampaignBranchOutcome = -1;

bool CampaignBranch(int block, int outcome) {
    gCampaignBranchCalls++;
    gCampaignBranchBlock = block;
    gCampaignBranchOutcome = outcome;
    SetGameState(STATE_START, true);
    return false;
}
