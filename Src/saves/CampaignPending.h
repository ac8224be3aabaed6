// The campaign's brancher, which the scenario-end panel calls after a campaign battle, until campaigns land.
#pragma once

#include <cstdint>

// Goes on from a campaign block with the battle's outcome (0..3, -1 to start a campaign); true when a next
// battle was loaded. Until campaigns land it loads nothing and goes back to the start screen.
bool CampaignBranch(int block, int outcome);
// What the brancher was last given, and how often it was called, so that its callers can be checked.
extern int gCampaignBranchCalls;
extern int gCampaignBranchBlock;
extern int gCampaignBranchOutcome;
