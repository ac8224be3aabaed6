// Campaign play: one battle per block of the loaded campaign image, the core army, prestige and leaders carried
// from battle to battle, the next block chosen by the battle's outcome.
#pragma once

#include <cstddef>
#include <cstdint>

#include "saves/SaveGame.h"
#include "screens/NewEquipment.h"

#pragma pack(push, 1)
// The campaign's progress, as the saved game's campaign block holds it (a typed view of gCampaignState).
struct CampaignState {
    char imageName[25];       // the ".cam" image's file name (scenario folder)
    uint8_t visited[50];      // per block: it was played
    uint8_t lastOutcome[50];  // per block: its last outcome 0..3
    uint8_t unusedA[20];
    int16_t offerChance;          // the chance of a new-equipment offer (100 at the start)
    uint8_t careerLevel[100][5];  // per core-unit slot and level 1..5: 1 + the block it was reached in, 0 never
    char description[50][200];    // per block: its scenario's description, taken when the block is loaded
    uint8_t unusedB[500];
};
#pragma pack(pop)
static_assert(sizeof(CampaignState) == kCampaignStateSize);
static_assert(offsetof(CampaignState, offerChance) == 145);
static_assert(offsetof(CampaignState, careerLevel) == 147);
static_assert(offsetof(CampaignState, description) == 647);

// The saved bytes seen through the layout.
inline CampaignState& GetCampaignState() { return *reinterpret_cast<CampaignState*>(gCampaignState); }

constexpr int kCampaignBlockWon = 254;
constexpr int kCampaignBlockLost = 255;

// The outcome being handled (0..3), -1 while a new campaign starts.
extern int16_t gCampaignOutcome;
// The finished battle's date (year 99 for a new campaign) and the next battle's date are gOfferFromYear,
// gOfferFromMonth, gOfferToYear and gOfferToMonth (screens/NewEquipment.h): the new-equipment offer shows what
// became available between them.

// Starts the loaded image's campaign from its first block (player 0 is the human).
void StartCampaign();
// Goes on from a block with the battle's outcome (0..3), or starts a new campaign (outcome -1). True when a next
// battle was loaded; false when the campaign ended or the next scenario could not be loaded.
bool CampaignBranch(int block, int outcome);
// The block's opening text box (its only button leads to FinishCampaignIntro), or the intro's end at once.
void ShowCampaignOpenText();
// The outcome's text box, shown until it is clicked away.
void ShowCampaignOutcomeText(int outcome);
// After the opening: the reward offer, then the battle's music.
void FinishCampaignIntro();
// After a brilliant victory from the second block on: a unit of new equipment, shown in the unit panel;
// otherwise (and after that panel) the new-equipment screen for the dates between the battles.
void OfferCampaignReward();
// The nation's medal movie after a brilliant victory (nothing for other outcomes).
void PlayMedalMovie(int outcome);
// Asks for a ".cam" image, loads it and starts its campaign; false when none was chosen or it did not load.
bool OpenAndStartCampaign();

// Installs the campaign's routines the world and the inspection screen call.
void HookUpCampaign();

// The block in which a core unit reached a level (1..5), -1 when it did not (the inspection screen's awards).
int GetCareerLevelBlock(int slot, int level);
// A block's scenario description as taken when it was loaded.
const char* GetCampaignBlockDescription(int block);
// Writes the career byte of a core unit reaching a level in the current block (the experience rule calls it
// through the world's hooks).
void RecordCampaignCareerLevel(int slot, int level);
