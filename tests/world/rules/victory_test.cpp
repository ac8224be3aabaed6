// Victory grades by turn limit, campaign and computer sides, time-out, dossier tallies, hex lists, offers.
#include <gtest/gtest.h>

#include <set>

#include "RulesFixture.h"

struct Victory : RulesWorld {
    void SetUp() override {
        RulesWorld::SetUp();
        gScenario.turnLimits[0] = 5;
        gScenario.turnLimits[1] = 8;
        gScenario.turnLimits[2] = 10;
        // Side 1's victory hexes at (3, 2) and (12, 9); side 0's at (6, 6).
        Bit(3, 2, HEX_VICTORY1_SHIFT);
        Bit(12, 9, HEX_VICTORY1_SHIFT + 1);
        Bit(6, 6, HEX_VICTORY0_SHIFT + 2);
        Owner(6, 6, 1);
        BuildVictoryHexLists();
    }
    static void Hold(int side) {
        for (int i = 0; i < gVictoryHexCount[side]; i++)
            Owner(gVictoryHexes[side][i].vhX, gVictoryHexes[side][i].vhY, side + 1);
    }
};

TEST_F(Victory, GradeAgainstTheThreeTurnLimits) {
    struct Case {
        int turn, side;
        bool held;
        int result, refers;
    } cases[] = {
        {3, 1, true, RESULT_BRILLIANT, 1},
        {5, 1, true, RESULT_BRILLIANT, 1},
        {6, 1, true, RESULT_VICTORY, 1},
        {8, 1, true, RESULT_VICTORY, 1},
        {9, 1, true, RESULT_MINOR, 1},
        {10, 1, true, RESULT_MINOR, 1},
        {3, 1, false, 255, -1},
        {9, 1, false, 255, -1},
        {11, 1, true, RESULT_LOST, 0},
        {11, 0, false, RESULT_LOST, 0},
        {11, 1, false, RESULT_LOST, 0},
        {4, 0, true, RESULT_BRILLIANT, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.held) Hold(c.side);
        gTurn = uint16_t(c.turn);
        gVictorySide = 7;
        EXPECT_EQ(EvaluateVictory(c.side), +c.result) << "turn " << c.turn << " side " << c.side;
        EXPECT_EQ(gVictoryResult, +c.result);
        if (c.refers >= 0)
            EXPECT_EQ(gVictorySide, +c.refers) << "turn " << c.turn;
        else
            EXPECT_EQ(gVictorySide, 7);
    }
}

TEST_F(Victory, AHexHeldByTheOtherSideOrByNoPlayerIsNotHeld) {
    Hold(1);
    Owner(12, 9, 1);  // taken back by player 0
    EXPECT_EQ(EvaluateVictory(1), 255);
    for (int nobody : {0, 5, 6, 7}) {
        Owner(12, 9, nobody);
        EXPECT_EQ(GetHexOwner(12, 9), -1) << nobody;
        EXPECT_EQ(EvaluateVictory(1), 255) << nobody;
    }
    // A third player on side 1 holds it for its side.
    SetPlayerSlot(3, 1, 0);
    Owner(12, 9, 4);
    EXPECT_EQ(GetHexOwner(12, 9), 3);
    EXPECT_EQ(EvaluateVictory(1), RESULT_BRILLIANT);
    EXPECT_EQ(GetHexOwner(-1, 3), -1);
    EXPECT_EQ(GetHexOwner(45, 3), -1);
}

TEST_F(Victory, ASideWithoutVictoryHexesDoesNotWinByItsFirstCapture) {
    for (int x = 0; x < 20; x++)
        for (int y = 0; y < 15; y++) gScenario.hexes[y][x].bits &= ~(0x3Fu << HEX_VICTORY0_SHIFT);
    BuildVictoryHexLists();
    ASSERT_EQ(gVictoryHexCount[0], 0);
    gTurn = 2;
    EXPECT_EQ(EvaluateVictory(0), 255);
    EXPECT_EQ(EvaluateVictory(1), 255);
    gTurn = 11;  // the time-out still decides
    EXPECT_EQ(EvaluateVictory(0), RESULT_LOST);
}

TEST_F(Victory, TurnLimitEndsTheBattleForTheDefender) {
    for (int turn : {1, 9, 10}) {
        gTurn = uint16_t(turn);
        gVictoryResult = 255;
        EXPECT_FALSE(CheckTurnLimit()) << turn;
        EXPECT_EQ(gVictoryResult, 255);
    }
    gTurn = 11;
    EXPECT_TRUE(CheckTurnLimit());
    EXPECT_EQ(gVictoryResult, RESULT_VICTORY);
    EXPECT_EQ(gVictorySide, 1);
    // Limits out of order: any limit not yet passed keeps the battle going.
    gScenario.turnLimits[0] = 20;
    gVictoryResult = 255;
    EXPECT_FALSE(CheckTurnLimit());
    gVictoryResult = RESULT_MINOR;
    EXPECT_TRUE(CheckTurnLimit());
    EXPECT_EQ(gVictoryResult, RESULT_MINOR);
}

TEST_F(Victory, CampaignAndComputerSides) {
    Hold(1);
    gTurn = 6;
    gIsCampaign = 1;
    EXPECT_EQ(EvaluateVictory(1), RESULT_LOST);  // the campaign player 0 is on side 0
    EXPECT_EQ(gVictorySide, 0);
    Hold(0);
    EXPECT_EQ(EvaluateVictory(0), RESULT_VICTORY);
    EXPECT_EQ(gVictorySide, 0);

    // Outside a campaign, with side 1 played by the computer only: its victory is the human side's loss.
    gIsCampaign = 0;
    SetUp();
    Hold(1);
    gTurn = 6;
    gPlayerSlots[1].computer = 1;
    EXPECT_EQ(EvaluateVictory(1), RESULT_LOST);
    EXPECT_EQ(gVictorySide, 0);
    // And the time-out loss of a computer side 0 is shown as the human side's victory.
    SetUp();
    gPlayerSlots[0].computer = 1;
    gTurn = 11;
    EXPECT_EQ(EvaluateVictory(1), RESULT_VICTORY);
    EXPECT_EQ(gVictorySide, 1);
    // With no human at all the result stands as graded.
    SetUp();
    Hold(1);
    gTurn = 6;
    gPlayerSlots[0].computer = gPlayerSlots[1].computer = 1;
    EXPECT_EQ(EvaluateVictory(1), RESULT_VICTORY);
    EXPECT_EQ(gVictorySide, 1);
}

TEST_F(Victory, AQuitGivesTheOpponentsTheQuitResult) {
    gTurn = 2;
    gQuitWinnerSide = 0;
    gQuitResult = RESULT_BRILLIANT;
    EXPECT_EQ(EvaluateVictory(1), 255);
    EXPECT_EQ(EvaluateVictory(0), RESULT_BRILLIANT);
    EXPECT_EQ(gVictorySide, 0);
    gQuitWinnerSide = 255;
}

TEST_F(Victory, ListsStopAtTheirSize) {
    gGameMap.width = 45;
    gGameMap.height = 40;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 45; x++) {
            gGameMap.hexes[y][x].terrain = TERRAIN_AIRFIELD;
            // Capture prestige paid (bit 24) and the objective mark (bit 25) lie just above the victory bits.
            gScenario.hexes[y][x].bits =
                7u << HEX_VICTORY0_SHIFT | 1u << HEX_VICTORY1_SHIFT | HEX_CAPTURE_PAID | HEX_OBJECTIVE;
        }
    BuildVictoryHexLists();
    BuildAirfieldList();
    EXPECT_EQ(gVictoryHexCount[0], kMaxVictoryHexes);
    EXPECT_EQ(gVictoryHexCount[1], kMaxVictoryHexes);
    EXPECT_EQ(gAirfieldCount, kMaxAirfields);
    EXPECT_EQ(+gVictoryHexes[0][49].vhX, 4);  // row 1, column 4: scanned row by row
    EXPECT_EQ(+gVictoryHexes[0][49].vhY, 1);
    EXPECT_EQ(+gVictoryHexes[0][0].vhValue, 0x0F);  // side 0: its bits below side 1's
    EXPECT_EQ(+gVictoryHexes[1][0].vhValue, 0x01);  // side 1: its own three bits only
    EXPECT_EQ(gVictoryResult, 255);
}

TEST_F(Victory, TheLastUnitsConquerorTakesItsVictoryHexes) {
    Owner(3, 2, 1);
    Owner(12, 9, 1);
    SetPlayerSlot(2, 1, 0);  // a second allied player: the first of the side takes them
    ConcedeVictoryHexes(0);
    EXPECT_EQ(GetHexOwner(3, 2), 1);
    EXPECT_EQ(GetHexOwner(12, 9), 1);
    Bit(14, 14 - 1, HEX_VICTORY1_SHIFT + 2);  // minor bit only: stays
    Owner(14, 13, 1);
    BuildVictoryHexLists();
    Owner(3, 2, 0);  // unowned: stays unowned
    Owner(12, 9, 1);
    ConcedeVictoryHexes(0);
    EXPECT_EQ(GetHexOwner(3, 2), -1);
    EXPECT_EQ(GetHexOwner(12, 9), 1);
    EXPECT_EQ(GetHexOwner(14, 13), 0);
}

TEST_F(Victory, DossierCategories) {
    UnitRecord* killer = Put(0, EQ_PANZER, 5, 5);
    struct Case {
        int equipment, category;
    } cases[] = {{EQ_RECON, 4},   {EQ_RIFLES, 3}, {EQ_PANZER, 5}, {EQ_FLAK, 0},       {EQ_GUNS, 2},
                 {EQ_FIGHTER, 6}, {EQ_FORT, -1},  {EQ_TRUCK, -1}, {EQ_DESTROYER, -1}, {EQ_AIRLIFT, -1}};
    for (const Case& c : cases) {
        std::memset(gDossiers, 0, sizeof gDossiers);
        std::memset(killer->kills, 0, sizeof killer->kills);
        UnitRecord* victim = Put(1, c.equipment, 6, 5);
        UpdateDossier(killer, victim);
        for (int k = 0; k < 8; k++) {
            EXPECT_EQ(+gDossiers[0].kills[k], +k == c.category ? 1u : 0u) << c.equipment;
            EXPECT_EQ(+gDossiers[1].losses[k], +k == c.category ? 1u : 0u) << c.equipment;
            EXPECT_EQ(+killer->kills[k], +k == c.category ? 1 : 0) << c.equipment;
        }
        victim->state = 0;
    }
    UnitRecord* victim = Put(1, EQ_RIFLES, 6, 5);
    killer->kills[3] = 255;
    UpdateDossier(killer, victim);
    EXPECT_EQ(+killer->kills[3], 255);
    victim->player = 4;
    UpdateDossier(killer, victim);
    UpdateDossier(nullptr, victim);
    EXPECT_EQ(+gDossiers[0].kills[3], 1u);
}

struct Offers : RulesWorld {
    void SetUp() override {
        RulesWorld::SetUp();
        gScenario.year = 42;
        gScenario.month = 5;
        std::memset(gEquipment, 0, sizeof gEquipment);
    }
    static void Add(int id, int cls, int year, int month, int country = kGerman) {
        gEquipment[id] = Make(cls, 0, 0, 5, 10 + id, country);
        gEquipment[id].firstYear = uint8_t(year);
        gEquipment[id].firstMonth = uint8_t(month);
    }
};

TEST_F(Offers, TheChanceClimbsUntilTheSearchMustRun) {
    // No candidates at all: every call fails, the chance goes up by 20 each time.
    for (int call = 1; call <= 6; call++) {
        SetSeed(uint32_t(call * 7), __LINE__, "test");
        EXPECT_EQ(OfferNewEquipment(), 0);
        EXPECT_EQ(gNewEquipChance, 20 * call);
    }
    Add(50, CLASS_TANK, 42, 9);
    SetSeed(991, __LINE__, "test");
    EXPECT_EQ(OfferNewEquipment(), 50);  // 140 beats every roll
    EXPECT_EQ(gNewEquipChance, 0);
}

TEST_F(Offers, OnlyEquipmentDueWithinNineMonthsIsOffered) {
    Add(20, CLASS_TANK, 41, 12);       // in service already
    Add(21, CLASS_TANK, 43, 2);        // due in 9 months: offered
    Add(22, CLASS_TANK, 43, 3);        // due in 10 months: too far
    Add(23, CLASS_FLAK, 42, 8);        // not an offer class
    Add(24, CLASS_TANK, 42, 7, kUsa);  // another nation's
    gEquipment[25] = gEquipment[21];
    gEquipment[25].flags |= EQUIP_NOT_FOR_PLAYERS;
    int offered[64] = {};
    for (uint32_t seed = 1; seed <= 300; seed++) {
        gNewEquipChance = 200;
        SetSeed(seed, __LINE__, "test");
        const int id = OfferNewEquipment();
        ASSERT_GE(id, 0);
        ASSERT_LT(id, 64);
        offered[id]++;
    }
    EXPECT_EQ(offered[21], 300);
    // From April on the look-ahead wraps into the next year.
    gScenario.year = 42;
    gScenario.month = 11;
    Add(26, CLASS_FIGHTER, 43, 8);
    Add(27, CLASS_FIGHTER, 43, 9);
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 200; seed++) {
        gNewEquipChance = 200;
        SetSeed(seed, __LINE__, "test");
        seen.insert(OfferNewEquipment());
    }
    // Tanks due by March and the fighter due in August 43 are news now; the September one is not yet.
    EXPECT_EQ(seen, (std::set<int>{21, 22, 26}));
}

TEST_F(Offers, AFixedSeedPicksTheSameOfferAndEveryCandidateCanWin) {
    for (int id = 30; id < 36; id++) Add(id, CLASS_ARTILLERY, 42, 6 + (id - 30));
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 400; seed++) {
        gNewEquipChance = 200;
        SetSeed(seed, __LINE__, "test");
        const int first = OfferNewEquipment();
        gNewEquipChance = 200;
        SetSeed(seed + 1000000, __LINE__, "test");
        SetSeed(seed, __LINE__, "test");
        EXPECT_EQ(OfferNewEquipment(), first);
        seen.insert(first);
    }
    EXPECT_EQ(seen, (std::set<int>{30, 31, 32, 33, 34, 35}));
}

TEST_F(Offers, ATieGoesToTheEarlierCandidate) {
    // Two tanks due soon; the dearer one comes first in the candidate list.
    Add(40, CLASS_TANK, 42, 8);
    Add(41, CLASS_TANK, 42, 9);
    int ties = 0;
    for (uint32_t seed = 1; seed <= 20000 && ties < 3; seed++) {
        // The offer's dice in their order: the chance, the first class, then one draw per candidate.
        SetSeed(seed + 1, __LINE__, "test");
        SetSeed(seed, __LINE__, "test");
        RollDice(1, 100, __LINE__, "test");
        if (RollDice(1, 7, __LINE__, "test") != 1) continue;  // the tank class first
        const int first = RollDice(1, 1000, __LINE__, "test") & 0xFF;
        const int second = RollDice(1, 1000, __LINE__, "test") & 0xFF;
        SetSeed(seed + 1, __LINE__, "test");
        SetSeed(seed, __LINE__, "test");
        gNewEquipChance = 200;
        const int id = OfferNewEquipment();
        EXPECT_EQ(id, second > first ? 40 : 41) << seed;
        ties += first == second;
    }
    EXPECT_GT(ties, 0);
}
