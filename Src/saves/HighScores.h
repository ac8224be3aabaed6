// The hall of fame: the five best won campaigns, kept in "high.scr" in the writable folder.
#pragma once

#include <cstdint>

#include "world/Victory.h"

#pragma pack(push, 1)
// One record of "high.scr": the commander's dossier as it stood when the campaign was won.
struct HighScoreEntry {
    uint8_t used;
    Dossier dossier;  // the name first (entry offset 1), the nation byte at entry offset 53
    int16_t score;
};
#pragma pack(pop)
static_assert(sizeof(HighScoreEntry) == 217);

constexpr int kHighScoreCount = 5;
constexpr int kHighScoreFileSize = kHighScoreCount * int(sizeof(HighScoreEntry));
static_assert(kHighScoreFileSize == 1085);
// The best score a campaign can reach (only brilliant victories).
constexpr int kHighScoreMax = 300;

// Best first; unused entries follow the used ones.
extern HighScoreEntry gHighScores[kHighScoreCount];

// Reads "high.scr" (the writable folder first, then the program folder). False when it is missing, or refused
// as short, long or damaged (traced): the table is then left empty and the next write replaces the file.
bool LoadHighScores();
// Writes the table whole through a temporary that replaces "high.scr" in the writable folder only once every
// byte is written. False (traced) when it could not be written; the old file is then whole.
bool SaveHighScores();
// The score of player 0's dossier: 300, 200, 100 and 0 points per brilliant victory, victory, minor victory
// and loss, averaged over the results (0 without results).
int ComputeCampaignScore();
// Enters the finished campaign (player 0's dossier) in its place and writes the table; an equal score stays
// ahead of the new one, and a score below a full table's fifth enters nothing (the file is not written then).
// The place 0..4 it took, or -1.
int AddHighScore();
// The rank text (interface text 352, 353 or 354) of a score.
int HighScoreRankText(int score);

// The dossier of hall-of-fame entry 0..4, or null while the entry is unused.
const Dossier* GetHallOfFameDossier(int entry);
// The commander-name text the dossier's name entry starts from.
constexpr int kCommanderNameText = 21;
extern char gCommanderNameText[kCommanderNameText];
