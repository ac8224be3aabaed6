// The default campaign played through in the whole game: the computer holds both seats in every battle, which is
// then ended with a chosen result as the rules grade it, and the brancher runs from the scenario-end panel. Along
// each road the core army keeps its slots, experience and leaders and is made whole, prestige follows the reward
// and the next battle's cap, and the campaign ends in the hall of fame or at the start screen. The same seed plays
// the same campaign.
#include <strings.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CampaignRun.h"
#include "screens/CampaignSelect.h"
#include "ai/Ai.h"
#include "platform/Clock.h"
#include "world/Leader.h"
#include "world/Supply.h"

namespace {
enum : int { SOLLUM, GAZALA, ALAMEIN, SANGRO, CAEN, RHINE };

struct Step {
    int grade;  // player 0's result in the block
    int next;   // where the script sends it
};

// A brilliant victory at Sollum leads past Gazala; Alamein won without Gazala played goes on to the Sangro.
const std::vector<Step> kPastGazala = {{RESULT_BRILLIANT, ALAMEIN},
                                       {RESULT_VICTORY, SANGRO},
                                       {RESULT_BRILLIANT, CAEN},
                                       {RESULT_VICTORY, RHINE},
                                       {RESULT_VICTORY, kCampaignBlockWon}};

struct CoreUnit {
    int slot;
    uint16_t equipment, experience;
    uint8_t level, leader, fullStrength;
    LeaderSlot leaderSlot;
};

struct CampaignRoads : CampaignRun {
    // The default campaign as the build compiled it into the game folder, chosen on the selection screen and
    // started with its start button, as a person starts it.
    static void StartFromSelection() {
        SetGameState(STATE_CAMPAIGN, true);
        Pump();
        ASSERT_EQ(gGameMode, STATE_CAMPAIGN);
        int row = -1;
        for (int i = 0; i < gNumCampaigns && i < 8; i++)
            if (strcasecmp(gCampaignList[i].fileName, "longroad.cam") == 0) row = i;
        ASSERT_GE(row, 0) << "the default campaign is not listed";
        Press(&gCampaignButtons[row]);
        ASSERT_EQ(gCampaignChosen, row);
        Press(&gCampaignButtons[13]);
        ASSERT_EQ(gIsCampaign, 1);
        ASSERT_STREQ(GetCampaignState().imageName, "longroad.cam");
    }

    static std::vector<CoreUnit> CoreArmy() {
        std::vector<CoreUnit> out;
        for (const UnitRecord& u : gUnitTable[0]) {
            if (!u.state || (u.flags & UNIT_SCENARIO)) continue;
            CoreUnit c{u.slot, u.ownEquipment, u.experience, u.level, u.LeaderIx, u.fullStrength, {}};
            if (u.LeaderIx) c.leaderSlot = gLeaderSlots[0][u.LeaderIx - 1];
            out.push_back(c);
        }
        return out;
    }
    // The prestige after the branch, by the rule: the reward only while prestige and army stay below the next
    // battle's cap, and never past it.
    static int PrestigeAfter(int prestige, int army, int cap, int reward) {
        if (prestige + army >= cap) return prestige;
        return prestige + reward + army > cap ? cap - army : prestige + reward;
    }

    // Plays the first two turns of the battle with the computer in both seats, as the main loop plays it; then the
    // person's third turn starts on the map (answering the arrival notice the turn may bring).
    static void PlayTwoTurns() {
        gPlayerSlots[0].computer = 1;
        for (int guard = 0; guard < 20 && (gTurn <= 2 || gActivePlayer != 0) && gGameMode == STATE_TURN_START;
             guard++) {
            ClickThrough(320, 240);
            Pump();
        }
        gPlayerSlots[0].computer = 0;
        if (gGameMode == STATE_TURN_START) ClickThrough(320, 240);
    }

    // Plays a road from the campaign's start; the digest of what every branch left.
    uint32_t Play(uint32_t seed, const std::vector<Step>& road) {
        uint32_t h = 2166136261u;
        auto mix = [&h](const void* p, size_t n) {
            for (size_t i = 0; i < n; i++) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 16777619u;
        };
        // The calendar and the dice start where the seed says, whatever ran before.
        SetGameState(STATE_START, true);
        Pump();
        PlatClockAdvance(uint32_t(1000u * (200000u + seed * 9973u) - PlatTime()));
        std::memset(gIdleUnitCounts, 0, sizeof gIdleUnitCounts);
        gViewSide = 2;
        gSeed = ~seed;  // re-seeding with the value in force would not restart the dice
        gSeed = ~seed;  // re-seeding with the value in force would not restart the dice
        SetSeed(int32_t(seed), __LINE__, __FILE__);
        StartFromSelection();
        if (HasFatalFailure()) return 0;
        EXPECT_EQ(gCampaignIx, SOLLUM);
        const std::string commander = gDossiers[0].commanderName;
        EXPECT_FALSE(commander.empty());
        int block = SOLLUM;
        for (const Step& s : road) {
            const Between between = GoOnToBattle();
            EXPECT_EQ(between.briefings, 1) << "block " << block << ": its opening briefing";
            if (HasFatalFailure() || gGameMode != STATE_TURN_START) return 0;
            if (block != SOLLUM) {
                EXPECT_EQ(between.rosters, 1) << "block " << block << ": the army is deployed";
            }
            PlayTwoTurns();
            EXPECT_EQ(gTurn, 3) << "block " << block;
            EXPECT_EQ(gActivePlayer, 0) << "block " << block;
            EXPECT_EQ(gGameMode, STATE_MAP) << "block " << block;
            const std::vector<CoreUnit> army = CoreArmy();
            if (block == SOLLUM) {
                EXPECT_FALSE(army.empty()) << "the brigade is a core army";
            }
            const int prestige = gPrestige[0], value = GetArmyValue(0);
            const int cap = s.next < 254 ? gCampaignImage.blocks[s.next].prestigeCap : 0;
            const int reward = gCampaignImage.blocks[block].outcomes[s.grade].reward;
            EndBattle(s.grade);
            if (HasFatalFailure()) return 0;
            EXPECT_EQ(gCampaignIx, s.next) << "block " << block << " grade " << s.grade;
            EXPECT_EQ(+gDossiers[0].blockResults[block], s.grade);
            EXPECT_EQ(gDossiers[0].commanderName, commander) << "the commander stays";
            if (s.next >= 254) break;
            EXPECT_EQ(gPrestige[0], PrestigeAfter(prestige, value, cap, reward)) << "block " << block;
            for (const CoreUnit& c : army) {
                const UnitRecord* u = GetUnit(0, c.slot);
                if (!u->state) {
                    ADD_FAILURE() << "core unit " << c.slot << " not carried into block " << s.next;
                    continue;
                }
                EXPECT_EQ(+u->ownEquipment, c.equipment) << c.slot;
                EXPECT_EQ(+u->experience, c.experience) << c.slot;
                EXPECT_EQ(+u->level, c.level) << c.slot;
                EXPECT_EQ(+u->LeaderIx, c.leader) << c.slot;
                if (c.leader) {
                    EXPECT_EQ(gLeaderSlots[0][c.leader - 1].leaderName, c.leaderSlot.leaderName) << c.slot;
                }
                EXPECT_EQ(+u->strength, c.fullStrength) << c.slot << " made whole";
                EXPECT_EQ(+u->currentEquipment, +u->ownEquipment) << c.slot;
                EXPECT_EQ(+u->entrenchLevel, 0) << c.slot;
                // Less what each run numbers anew: the sprite and the equipment record's address.
                UnitRecord kept = *u;
                kept.mapObject = 0;
                kept.equipment = 0;
                mix(&kept, sizeof kept);
            }
            mix(gPrestige, sizeof gPrestige);
            block = s.next;
        }
        mix(gCampaignState, sizeof gCampaignState);
        mix(&gDossiers[0], sizeof gDossiers[0]);
        return h;
    }
};
}  // namespace

TEST_F(CampaignRoads, WonPastGazalaTheCommanderEntersTheHallOfFame) {
    char path[260];
    MakeWritablePath("high.scr", path);
    std::filesystem::remove(PlatResolvePath(path));
    std::memset(gHighScores, 0, sizeof gHighScores);
    const std::vector<Step> road = kPastGazala;
    Play(11, road);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES);
    ASSERT_EQ(+gHighScores[0].used, 1);
    EXPECT_EQ(+gHighScores[0].score, (300 + 200 + 300 + 200 + 200) / 5);
    EXPECT_EQ(+gHighScores[0].dossier.commanderCountry, 23);
    EXPECT_EQ(+gHighScores[0].dossier.resultCounts[RESULT_BRILLIANT], 2);
    EXPECT_EQ(+GetCampaignState().visited[GAZALA], 0);

    std::filesystem::remove(PlatResolvePath(path));
    std::memset(gHighScores, 0, sizeof gHighScores);
}

TEST_F(CampaignRoads, ThroughGazalaTheIfLeadsFromAlameinStraightToCaen) {
    std::memset(gHighScores, 0, sizeof gHighScores);
    Play(12, {{RESULT_VICTORY, GAZALA},
              {RESULT_MINOR, ALAMEIN},
              {RESULT_VICTORY, CAEN},
              {RESULT_MINOR, RHINE},
              {RESULT_BRILLIANT, kCampaignBlockWon}});
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES);
    EXPECT_EQ(+gHighScores[0].score, (200 + 100 + 200 + 100 + 300) / 5);
    for (int b : {SOLLUM, GAZALA, ALAMEIN, CAEN, RHINE}) EXPECT_EQ(+GetCampaignState().visited[b], 1) << b;
    EXPECT_EQ(+GetCampaignState().visited[SANGRO], 0);
    char path[260];
    MakeWritablePath("high.scr", path);
    std::filesystem::remove(PlatResolvePath(path));
    std::memset(gHighScores, 0, sizeof gHighScores);
}

TEST_F(CampaignRoads, LostTwiceTheCampaignEndsAtTheStartScreen) {
    std::memset(gHighScores, 0, sizeof gHighScores);
    Play(13, {{RESULT_LOST, GAZALA}, {RESULT_LOST, kCampaignBlockLost}});
    EXPECT_EQ(gCampaignIx, kCampaignBlockLost);
    EXPECT_EQ(gGameMode, STATE_START);
    EXPECT_EQ(+gHighScores[0].used, 0);
    EXPECT_EQ(+gDossiers[0].resultCounts[RESULT_LOST], 2);
}

// Two programs started afresh play the campaign from the same seed alike: each plays it in a child run of this
// test and writes what every branch left.
TEST_F(CampaignRoads, TheSameSeedPlaysTheSameCampaign) {
    if (const char* out = std::getenv("VK_CAMPAIGN_DIGEST")) {
        const uint32_t digest = Play(21, kPastGazala);
        if (!HasFailure()) Put(out, std::to_string(digest));
        return;
    }
    TempDir dir;
    std::string digests[2];
    for (int run = 0; run < 2; run++) {
        const std::string out = dir / ("digest" + std::to_string(run));
        setenv("VK_CAMPAIGN_DIGEST", out.c_str(), 1);
        const pid_t pid = StartProgram(
            "/proc/self/exe", {"--gtest_filter=CampaignRoads.TheSameSeedPlaysTheSameCampaign"}, dir / "stderr");
        unsetenv("VK_CAMPAIGN_DIGEST");
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run;
        digests[run] = Get(out);
        ASSERT_FALSE(digests[run].empty()) << "run " << run << " played no campaign";
    }
    EXPECT_EQ(digests[0], digests[1]);
}
