// The hall of fame's table and its file.
#include "saves/HighScores.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "world/Scenario.h"
#include "platform/Banned.h"

// Keeps a fixed table of campaign results in memory and mirrors it to a file. Loading empties the
// table, then checks and repairs a local copy and takes it over only if nothing was refused.
// Adding a result scores player 0's dossier, shifts the lower entries down and writes the table at
// once. The rank and dossier lookups read no file. Load before adding, because the write replaces
// the file with whatever memory holds.
HighScoreEntry gHighScores[kHighScoreCount];
char gCommanderNameText[kCommanderNameText] = "";

namespace {
constexpr char kHighScoreFile[] = "high.scr";
constexpr int kLeaderNames = 1000;

// These are the four codes NationOfLeaderIndex can return, so a country repaired from a leader's
// name passes this test afterwards.
bool IsKnownNation(int nation) { return nation == 8 || nation == 10 || nation == 20 || nation == 23; }

// Index 99 gives 8, 100 gives 20 and 250 gives 23; from 300 up it is 10.
int NationOfLeaderIndex(int i) {
    if (i < 100) return 8;
    if (i < 200) return 20;
    if (i < 300) return 23;
    return 10;
}

// The leader names (text area 3) list each nation's names in its own hundreds.
int FindLeaderName(const char* name) {
    for (int i = 0; i < kLeaderNames; i++) {
        const char* leader = GetText(TEXT_LEADERS, i);
        // Empty slots are passed over, so an empty commander name finds no leader. Case is ignored
        // and the lowest matching index wins.
        if (leader[0] && strcasecmp(leader, name) == 0) return i;
    }
    return -1;
}

// What is wrong with a table read from the file, or null when it is sound.
const char* CheckTable(const HighScoreEntry* table) {
    for (int i = 0; i < kHighScoreCount; i++) {
        const HighScoreEntry& e = table[i];
        if (e.used > 1) return "an entry's used byte is neither 0 nor 1";
        // An unused entry is not looked at further, so its other bytes cannot get the table
        // refused.
        if (!e.used) continue;
        if (!std::memchr(e.dossier.commanderName, 0, sizeof e.dossier.commanderName))
            return "an entry's commander name is not terminated";
        if (e.score < 0 || e.score > kHighScoreMax) return "an entry's score is out of range";
    }
    return nullptr;
}
}  // namespace

bool LoadHighScores() {
    std::memset(gHighScores, 0, sizeof gHighScores);
    char path[260];
    MakeWritablePath(kHighScoreFile, path);
    // An installed game may ship a table in its program folder; once one was written, the writable one counts.
    if (!PlatFileExists(PlatResolvePath(path))) MakeProgramPath(kHighScoreFile, path);
    std::vector<uint8_t> bytes;
    if (!PlatFileExists(PlatResolvePath(path)) || !PlatReadWholeFile(PlatResolvePath(path), bytes)) {
        DebugLog("LoadHighScores : no table in %s \n", path);
        return false;
    }
    if (bytes.size() != size_t(kHighScoreFileSize)) {
        DebugLog("LoadHighScores : %s refused: %zu bytes, not %d \n", path, bytes.size(), kHighScoreFileSize);
        return false;
    }
    HighScoreEntry table[kHighScoreCount];
    std::memcpy(table, bytes.data(), sizeof table);
    if (const char* why = CheckTable(table)) {
        DebugLog("LoadHighScores : %s refused: %s \n", path, why);
        return false;
    }
    for (HighScoreEntry& e : table) {
        // A country outside the four codes is looked up by the commander's name; a name that is no
        // leader's keeps the stored code.
        if (!e.used || IsKnownNation(e.dossier.commanderCountry)) continue;
        const int i = FindLeaderName(e.dossier.commanderName);
        if (i >= 0) e.dossier.commanderCountry = uint8_t(NationOfLeaderIndex(i));
    }
    std::memcpy(gHighScores, table, sizeof table);
    return true;
}

bool SaveHighScores() {
    char path[260];
    MakeWritablePath(kHighScoreFile, path);
    PlatFile* f = PlatOpen(PlatResolvePath(path), PlatOpenMode::Create);
    if (!f) {
        DebugLog("SaveHighScores : could not make %s \n", path);
        return false;
    }
    if (!PlatWrite(f, gHighScores, sizeof gHighScores)) {
        PlatAbandon(f);
        DebugLog("SaveHighScores : could not write %s \n", path);
        return false;
    }
    if (!PlatClose(f)) {
        DebugLog("SaveHighScores : could not write %s \n", path);
        return false;
    }
    return true;
}

int ComputeCampaignScore() {
    const Dossier& d = gDossiers[0];
    int count = 0, total = 0;
    for (int g = 0; g < 4; g++) {
        const int n = d.resultCounts[g] > 0 ? d.resultCounts[g] : 0;
        count += n;
        total += (3 - g) * 100 * n;
    }
    // The division drops the fraction: one brilliant and two minor victories give 500 / 3 = 166.
    const int score = count ? total / count : 0;
    DebugLog("total = %d, numVictory = %d, count = %d score = %d \n", total,
             count - (d.resultCounts[3] > 0 ? d.resultCounts[3] : 0), count, score);
    return score;
}

int AddHighScore() {
    const int score = ComputeCampaignScore();
    int place = -1;
    // The strict comparison goes past equal scores: with 300, 200, 200, 100 and an unused fifth, a
    // new 200 stops at index 3.
    for (int i = 0; i < kHighScoreCount && place < 0; i++)
        if (!gHighScores[i].used || gHighScores[i].score < score) place = i;
    if (place < 0) return -1;
    // Moves the entries from place to the fourth one down, which drops the fifth. At place 4 the
    // size is 0 and the new entry simply overwrites the last.
    std::memmove(&gHighScores[place + 1], &gHighScores[place],
                 sizeof(HighScoreEntry) * size_t(kHighScoreCount - 1 - place));
    HighScoreEntry& e = gHighScores[place];
    e.used = 1;
    std::memcpy(&e.dossier, &gDossiers[0], sizeof e.dossier);
    e.dossier.commanderCountry = gScenario.players[0].nations[0];
    e.score = int16_t(score);
    SaveHighScores();
    return place;
}

int HighScoreRankText(int score) {
    if (score < 176) return 352;
    if (score <= 225) return 353;
    return 354;
}

const Dossier* GetHallOfFameDossier(int entry) {
    // The pointer leads into the table itself, so a later add or load changes what it shows.
    if (entry < 0 || entry >= kHighScoreCount || !gHighScores[entry].used) return nullptr;
    return &gHighScores[entry].dossier;
}
