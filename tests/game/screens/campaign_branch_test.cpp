// The brancher between campaign battles, driven from the scenario-end panel: which block comes next for each
// outcome, the prestige reward within the next block's cap, the end of a campaign won or lost, and the reward offer
// after a brilliant victory.
#include <string>

#include "CampaignRun.h"
#include "world/Combat.h"
#include "world/Supply.h"

namespace {
// Four blocks over the default battles. Block names say where the outcomes lead.
const char kBranching[] = R"(start_prestige 300
begin_campaign first
  scenario bridgehead.scn
  prestige_cap 60000
  brilliant_victory
    reward 100
    branch second
  end
  victory
    reward 100
    branch third if second else fourth
  end
  minor_victory
    branch fourth
    branch third
  end
  lost
  end
end_campaign
begin_campaign second
  scenario coast.scn
  prestige_cap 60000
  brilliant_victory
  end
  victory
  end
  minor_victory
  end
  lost
  end
end_campaign
begin_campaign third
  scenario steppe.scn
  prestige_cap 60000
  brilliant_victory
    game_over_won won.smk
  end
  lost
    game_over_lost lost.smk
  end
end_campaign
begin_campaign fourth
  scenario coast.scn
  prestige_cap 60000
  brilliant_victory
    game_over_won won.smk
  end
  lost
    game_over_lost lost.smk
  end
end_campaign
)";

struct CampaignBranching : CampaignRun {
    void SetUp() override {
        CampaignRun::SetUp();
        if (HasFatalFailure()) return;
        Compile("branching", kBranching);
        std::filesystem::remove(HighScoreFile());
        std::memset(gHighScores, 0, sizeof gHighScores);
    }
    void TearDown() override {
        std::filesystem::remove(HighScoreFile());
        std::memset(gHighScores, 0, sizeof gHighScores);
        CampaignRun::TearDown();
    }
    static std::string HighScoreFile() {
        char path[260];
        MakeWritablePath("high.scr", path);
        return PlatResolvePath(path);
    }
    // Plays the blocks' outcomes one after another from a new campaign; the block each step led to.
    static std::string Walk(std::initializer_list<int> outcomes) {
        Start("branching");
        std::string path = std::to_string(gCampaignIx);
        GoOnToBattle();
        for (int g : outcomes) {
            EndBattle(g);
            path += " " + std::to_string(gCampaignIx);
            if (gCampaignIx > 253) break;
            GoOnToBattle();
        }
        return path;
    }
};
}  // namespace

TEST_F(CampaignBranching, EachOutcomeLeadsWhereItsFirstQualifyingBranchSays) {
    struct Case {
        std::initializer_list<int> outcomes;
        const char* blocks;
        const char* why;
    } cases[] = {
        {{RESULT_VICTORY}, "0 3", "the if-block was not played: the else-block"},
        {{RESULT_BRILLIANT, RESULT_VICTORY, RESULT_VICTORY}, "0 1 0 2", "the if-block was played: the branch"},
        {{RESULT_LOST}, "0 0", "an outcome without a branch goes back to the first block"},
        {{RESULT_MINOR}, "0 3", "of two qualifying branches the first wins"},
    };
    for (const Case& c : cases) EXPECT_EQ(Walk(c.outcomes), c.blocks) << c.why;
}

TEST_F(CampaignBranching, AnEarlierCampaignsPlayedBlocksDoNotAnswerTheNewOnesConditions) {
    // Block "second" played, then the campaign is started anew: "third if second" must not see it.
    EXPECT_EQ(Walk({RESULT_BRILLIANT, RESULT_LOST}), "0 1 0");
    EXPECT_EQ(+GetCampaignState().visited[1], 1);
    EXPECT_EQ(Walk({RESULT_VICTORY}), "0 3");
    EXPECT_EQ(+GetCampaignState().visited[1], 0);
}

TEST_F(CampaignBranching, TheBrancherRecordsTheOutcomeAndRepairsTheCoreArmy) {
    Start("branching");
    GoOnToBattle();
    EXPECT_STREQ(GetCampaignState().imageName, "branching.cam");
    EXPECT_EQ(+GetCampaignState().offerChance, 100);
    EXPECT_EQ(gPrestige[0] >= 300, true) << "the start prestige, then the first turn's income";
    // The campaign's commander is a leader of player 0's nation; every battle is counted as lost until played.
    EXPECT_STRNE(gDossiers[0].commanderName, "");
    for (int b = 0; b < 50; b++) ASSERT_EQ(+gDossiers[0].blockResults[b], RESULT_LOST) << b;
    // A core unit of player 0, worn down and dug in, and one of the scenario's own.
    UnitRecord* core = nullptr;
    for (UnitRecord& u : gUnitTable[0])
        if (u.state >= 2 && !core) {
            u.flags &= ~uint32_t(UNIT_SCENARIO);
            core = &u;
        }
    ASSERT_NE(core, nullptr);
    const int slot = core->slot;
    core->strength = 3;
    core->entrenchLevel = 4;
    core->entrenchProgress = 7;
    core->fuel = 0;
    core->experience = 150;
    EndBattle(RESULT_BRILLIANT);
    ASSERT_EQ(gCampaignIx, 1);
    UnitRecord* carried = GetUnit(0, slot);
    ASSERT_NE(+carried->state, 0) << "the core unit is carried into the next battle";
    EXPECT_EQ(+carried->strength, +carried->fullStrength);
    EXPECT_EQ(+carried->entrenchLevel, 0);
    EXPECT_EQ(+carried->entrenchProgress, 0);
    EXPECT_EQ(+carried->experience, 150);
    EXPECT_GT(+carried->fuel, 0) << "topped up";
    EXPECT_EQ(+GetCampaignState().visited[0], 1);
    EXPECT_EQ(+GetCampaignState().lastOutcome[0], RESULT_BRILLIANT);
    EXPECT_EQ(+gDossiers[0].blockResults[0], RESULT_BRILLIANT);
    EXPECT_EQ(+gDossiers[0].resultCounts[RESULT_BRILLIANT], 1);
    // The next battle's name is kept for the inspection screen's awards.
    EXPECT_STRNE(GetCampaignBlockDescription(1), "");
    EXPECT_STREQ(gCampaignBlockDescription(1), GetCampaignBlockDescription(1));
}

TEST_F(CampaignBranching, TheRewardIsAddedOnlyBelowTheNextBlocksCap) {
    // Prestige before the battle's end, the cap above the army's value, the reward: the prestige after.
    struct Case {
        int prestige, capAboveArmy, reward, after;
    } cases[] = {
        {100, 200, 500, 200},   // the reward would pass the cap: cut to it
        {300, 250, 500, 300},   // prestige and army already reach the cap: nothing added
        {300, 300, 500, 300},   // exactly at the cap counts as reached
        {100, 5000, 500, 600},  // well below the cap: all of it
        {100, 200, 50, 150},
    };
    for (const Case& c : cases) {
        Start("branching");
        GoOnToBattle();
        const int army = GetArmyValue(0);
        gCampaignImage.blocks[0].outcomes[RESULT_BRILLIANT].reward = int16_t(c.reward);
        gCampaignImage.blocks[1].prestigeCap = army + c.capAboveArmy;
        gPrestige[0] = uint16_t(c.prestige);
        EndBattle(RESULT_BRILLIANT);
        ASSERT_EQ(gCampaignIx, 1);
        ASSERT_EQ(GetArmyValue(0), army) << "the carried army keeps its value";
        EXPECT_EQ(gPrestige[0], c.after) << c.prestige << " " << c.capAboveArmy << " " << c.reward;
    }
}

TEST_F(CampaignBranching, AWonCampaignEntersTheHallOfFameAndALostOneGoesToTheStartScreen) {
    EXPECT_EQ(Walk({RESULT_MINOR, RESULT_LOST}), "0 3 255");
    EXPECT_EQ(gGameMode, STATE_START);
    EXPECT_EQ(+gHighScores[0].used, 0);
    EXPECT_FALSE(std::filesystem::exists(HighScoreFile()));

    // Won after a brilliant victory, two victories and a brilliant victory: (300 + 200 + 200 + 300) / 4.
    EXPECT_EQ(Walk({RESULT_BRILLIANT, RESULT_VICTORY, RESULT_VICTORY, RESULT_BRILLIANT}), "0 1 0 2 254");
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES);
    ASSERT_EQ(+gHighScores[0].used, 1);
    EXPECT_EQ(+gHighScores[0].score, 250);
    EXPECT_STREQ(gHighScores[0].dossier.commanderName, gDossiers[0].commanderName);
    EXPECT_EQ(+gHighScores[0].dossier.commanderCountry, 8);
    EXPECT_EQ(+gHighScores[0].dossier.blockResults[2], RESULT_BRILLIANT);
    EXPECT_EQ(std::filesystem::file_size(HighScoreFile()), size_t(kHighScoreFileSize));
}

TEST_F(CampaignBranching, ABrilliantVictoryOffersAUnitOnlyFromTheSecondBlockOn) {
    // Back to the first block after a brilliant victory: only the new-equipment screen, the offer's chance not
    // drawn on.
    std::string back = kBranching;
    back.erase(back.find("    branch second\n"), std::string("    branch second\n").size());
    Compile("branching", back);
    Start("branching");
    GoOnToBattle();
    EndBattle(RESULT_BRILLIANT);
    ASSERT_EQ(gCampaignIx, 0);
    EXPECT_EQ(GoOnToBattle().rewardPanels, 0);
    EXPECT_EQ(+GetCampaignState().offerChance, 100) << "no reward unit was looked for";

    // Into the second block: the offer is drawn (the chance grows by 20 and is spent when a unit is found).
    Compile("branching", kBranching);
    Start("branching");
    GoOnToBattle();
    EndBattle(RESULT_BRILLIANT);
    ASSERT_EQ(gCampaignIx, 1);
    const int chance = GetCampaignState().offerChance;
    EXPECT_TRUE(chance == 0 || chance == 120) << chance;
    if (chance == 0) {
        // The reward unit: player 0's, of its nation, not counted in the army's value, shown in the unit panel.
        ASSERT_EQ(gGameMode, STATE_UNIT_INFO);
        ASSERT_NE(gInfoPanelUnit, nullptr);
        EXPECT_EQ(+gInfoPanelUnit->player, 0);
        EXPECT_EQ(+gInfoPanelUnit->country, gScenario.players[0].nations[0]);
        EXPECT_TRUE(gInfoPanelUnit->flags & UNIT_NO_ARMY_VALUE);
        EXPECT_EQ(gInfoPanelAwardUnit, 1);
    }
    EXPECT_EQ(GoOnToBattle().rewardPanels, chance == 0 ? 1 : 0);
    EXPECT_EQ(gInfoPanelAwardUnit, 0);
}

TEST_F(CampaignBranching, ACoreUnitsNewLevelIsRecordedWithTheBlockItWasReachedIn) {
    Walk({RESULT_BRILLIANT});
    ASSERT_EQ(gCampaignIx, 1);
    UnitRecord* u = nullptr;
    for (UnitRecord& r : gUnitTable[0])
        if (r.state && !(r.flags & UNIT_SCENARIO) && !u) u = &r;
    if (!u) {
        for (UnitRecord& r : gUnitTable[0])
            if (r.state >= 2 && !u) u = &r;
        ASSERT_NE(u, nullptr);
        u->flags &= ~uint32_t(UNIT_SCENARIO);
    }
    u->level = 0;
    u->experience = 0;
    AddExperience(210, u);
    ASSERT_EQ(+u->level, 2);
    // Reached in block 1: recorded as 2, shown by the inspection screen as block 1.
    EXPECT_EQ(+GetCampaignState().careerLevel[u->slot][0], 2);
    EXPECT_EQ(+GetCampaignState().careerLevel[u->slot][1], 2);
    EXPECT_EQ(+GetCampaignState().careerLevel[u->slot][2], 0);
    EXPECT_EQ(gCareerLevelBlock(+u->slot, 2), 1);
    EXPECT_EQ(gCareerLevelBlock(+u->slot, 3), -1);
    // A scenario unit's levels are not the army's career.
    UnitRecord* other = nullptr;
    for (UnitRecord& r : gUnitTable[0])
        if (r.state && (r.flags & UNIT_SCENARIO) && !other) other = &r;
    if (other) {
        other->level = 0;
        other->experience = 0;
        AddExperience(110, other);
        EXPECT_EQ(+GetCampaignState().careerLevel[other->slot][0], 0);
    }
}
