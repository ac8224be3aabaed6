// The computer's attack choice: grades from real predictions, the acceptance table, the target search and its
// exceptions, the search for a hex to attack from, and the attack phases.
#include <functional>
#include <vector>

#include "AttackWorld.h"

namespace {

struct Duel {
    int a, d;  // strengths
    int mA, mB;
    int entrench;  // of the defender
    int ra, rd;    // predicted strengths left, worked out by hand
    int ag, dg;    // grades without the stand bonus and off any victory hex
};

// Hand-worked: N shooters at margin m kill (N x o x 5 + 50) / 100, o = 6 + m; both sides fire at once.
constexpr Duel kUnhurtBoth{3, 10, -3, kNoFire, 0, 3, 10, 6, 7};  // 0 kills at o 3 from three shooters
constexpr Duel kEntrenchedUnhurt{3, 10, -3, kNoFire, 1, 3, 10, 6, 6};
constexpr Duel kAttackerDies{1, 10, 0, 0, 0, 0, 10, 1, 7};
constexpr Duel kAttackerAtOne{2, 10, 0, -6, 0, 1, 9, 2, 4};  // each side kills one
constexpr Duel kAttackerUnhurt{10, 10, 0, kNoFire, 0, 10, 7, 6, 3};
constexpr Duel kDefenderUnhurt{3, 10, -3, -6, 0, 2, 10, 3, 7};
constexpr Duel kAttackerWorse{10, 10, -6, 4, 0, 5, 9, 3, 5};   // loses 5 for 1
constexpr Duel kAttackerBetter{10, 10, 4, -6, 0, 9, 5, 5, 3};  // loses 1 for 5
constexpr Duel kEven{10, 10, 0, 0, 0, 7, 7, 4, 4};             // 3 for 3
constexpr Duel kDefenderDies{10, 2, 0, 0, 0, 9, 0, 4, 1};
constexpr Duel kDefenderAtOne{10, 4, 0, kNoFire, 0, 10, 1, 6, 2};

struct AttackChoice : AttackWorld {
    UnitRecord* attacker = nullptr;
    UnitRecord* defender = nullptr;

    void Stage(const Duel& c) {
        Margins(c.mA, c.mB);
        attacker = Place(0, 0, EQ_STRIKER, 5, 5, c.a);
        defender = Place(1, 0, EQ_TARGET, 6, 5, c.d);
        defender->entrenchLevel = uint8_t(c.entrench);
    }
    AttackEval Eval(int mode, bool noStandBonus, uint8_t victoryBits = 0) const {
        AttackEval e{};
        e.attacker = attacker;
        e.defender = defender;
        e.range = int16_t(GetHexDistance(attacker->x, attacker->y, defender->x, defender->y));
        e.noStandBonus = noStandBonus ? 1 : 0;
        e.attackMode = uint8_t(mode);
        e.victoryBits = victoryBits;
        return e;
    }
    // The next raw draw after seeding: a prediction that rolled would shift it.
    static int DrawAfter(uint32_t seed, const std::function<void()>& between) {
        Reseed(seed);
        between();
        return DrawRandom();
    }
};

TEST_F(AttackChoice, GradesComeFromThePredictedLossesAndThePredictionTouchesNothing) {
    const struct {
        const char* what;
        Duel c;
    } cases[] = {
        {"attacker destroyed", kAttackerDies},
        {"attacker left at 1", kAttackerAtOne},
        {"attacker unhurt", kAttackerUnhurt},
        {"defender unhurt", kDefenderUnhurt},
        {"attacker loses more", kAttackerWorse},
        {"attacker loses less", kAttackerBetter},
        {"even losses", kEven},
        {"defender destroyed", kDefenderDies},
        {"defender left at 1", kDefenderAtOne},
        {"neither hurt", kUnhurtBoth},
        {"entrenched, unhurt", kEntrenchedUnhurt},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        Stage(k.c);
        const WorldImage before = WorldImage::Take();
        const int messages = gRuleMessageCount;
        AttackEval e = Eval(2, true);
        const int drawn = DrawAfter(77, [&] { EvaluateAttack(e); });
        EXPECT_EQ(drawn, DrawAfter(77, [] {}));
        EXPECT_TRUE(WorldImage::Take() == before);
        EXPECT_EQ(gRuleMessageCount, messages);
        // The hand-worked prediction, then the grades that follow from it.
        EXPECT_EQ(gCombatInfo[COMBAT_ATTACKER].unit.strength, k.c.ra);
        EXPECT_EQ(gCombatInfo[COMBAT_DEFENDER].unit.strength, k.c.rd);
        EXPECT_EQ(e.attackerGrade, k.c.ag);
        EXPECT_EQ(e.defenderGrade, k.c.dg);
        // Attacking from where it stands makes the attacker one grade bolder; a victory hex two more cautious.
        AttackEval bold = Eval(2, false);
        EvaluateAttack(bold);
        EXPECT_EQ(bold.attackerGrade, k.c.ag + 1);
        AttackEval held = Eval(2, true, 1);
        EvaluateAttack(held);
        EXPECT_EQ(held.attackerGrade, k.c.ag > 2 ? k.c.ag - 2 : 0);
        EXPECT_EQ(held.defenderGrade, k.c.dg);
    }
}

TEST_F(AttackChoice, LossProductsAreSixteenBitAndWrap) {
    // Level 5 and a truck worth 255 on both sides: each unit is worth (255 + 255) x 6 / 2 = 1530. The attacker
    // (50) at margin 20 (o 16) kills 40; the defender (60) at margin 15 (o 14) kills 42. (42 + 1) x 1530 = 65790
    // wraps to 254, below (40 - 1) x 1530 = 59670: the attacker counts as the one that lost less.
    gEquipment[EQ_STRIKER].prestigeCost = gEquipment[EQ_TARGET].prestigeCost = 255;
    Stage(Duel{50, 60, 20, 15, 0, 8, 20, 5, 3});
    for (UnitRecord* u : {attacker, defender}) u->level = 5, u->organicTransport = EQ_DEAR_TRUCK;
    AttackEval e = Eval(2, true);
    EvaluateAttack(e);
    ASSERT_EQ(gCombatInfo[COMBAT_ATTACKER].value, 1530);
    ASSERT_EQ(gCombatInfo[COMBAT_DEFENDER].value, 1530);
    ASSERT_EQ(gCombatInfo[COMBAT_ATTACKER].unit.strength, 8);
    ASSERT_EQ(gCombatInfo[COMBAT_DEFENDER].unit.strength, 20);
    EXPECT_EQ(e.attackerGrade, 5);
    EXPECT_EQ(e.defenderGrade, 3);
}

TEST_F(AttackChoice, AcceptanceByGradesAndMode) {
    EXPECT_EQ(gAttackAcceptance[0][0], 2);
    const uint8_t table[7][4] = {{2, 2, 2, 2}, {3, 3, 2, 3}, {4, 3, 3, 3}, {5, 5, 2, 6},
                                 {4, 5, 3, 6}, {6, 6, 3, 6}, {6, 6, 4, 6}};
    const int modes[4] = {0, 1, 2, 4};
    for (int g = 0; g < 7; g++)
        for (int m = 0; m < 4; m++) EXPECT_EQ(gAttackAcceptance[g][modes[m]], table[g][m]) << g << "/" << modes[m];

    const struct {
        const char* what;
        Duel c;
        bool noStandBonus;
        uint8_t victory;
        int ag, dg;
        bool accepted[4];  // modes 0, 1, 2, 4
    } cases[] = {
        {"grade 7 never, even at attacker 7", kUnhurtBoth, false, 0, 7, 7, {false, false, false, false}},
        {"grade 6 at attacker 6", kEntrenchedUnhurt, true, 0, 6, 6, {true, true, true, false}},
        {"grade 6 at attacker 7", kEntrenchedUnhurt, false, 0, 7, 6, {true, true, true, false}},
        {"grade 6 at attacker 5", kEntrenchedUnhurt, false, 1, 5, 6, {false, false, true, false}},
        {"grade 6 at attacker 4", kEntrenchedUnhurt, true, 1, 4, 6, {false, false, true, false}},
        {"grade 3 is too much for mode 4", kAttackerUnhurt, false, 0, 7, 3, {true, true, true, false}},
        {"grade 2 in mode 4", kDefenderAtOne, true, 0, 6, 2, {true, true, true, true}},
        {"grade 1 in mode 4", kDefenderDies, true, 0, 4, 1, {true, true, true, true}},
        {"grade 1 from a victory hex", kDefenderDies, true, 1, 2, 1, {false, false, true, false}},
        {"grade 4 at attacker 4", kEven, true, 0, 4, 4, {true, false, true, false}},
        {"grade 5 at attacker 3", kAttackerWorse, true, 0, 3, 5, {false, false, true, false}},
        {"grade 3 at attacker 5", kAttackerBetter, true, 0, 5, 3, {true, true, true, false}},
        {"attacker destroyed", kAttackerDies, true, 0, 1, 7, {false, false, false, false}},
        {"attacker destroyed, victory hex", kAttackerDies, true, 1, 0, 7, {false, false, false, false}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        Stage(k.c);
        for (int m = 0; m < 4; m++) {
            AttackEval e = Eval(modes[m], k.noStandBonus, k.victory);
            EXPECT_EQ(EvaluateAttack(e), k.accepted[m]) << "mode " << modes[m];
            EXPECT_EQ(e.attackerGrade, k.ag);
            EXPECT_EQ(e.defenderGrade, k.dg);
        }
        AttackEval unused = Eval(3, false);
        EXPECT_FALSE(EvaluateAttack(unused));
    }
}

TEST_F(AttackChoice, AnAttackTheRulesForbidIsNeverAccepted) {
    Stage(kAttackerUnhurt);
    attacker->flags |= UNIT_ATTACKED;
    AttackEval e = Eval(0, false);
    EXPECT_FALSE(EvaluateAttack(e));
    attacker->flags &= ~uint32_t(UNIT_ATTACKED);
    attacker->ammo = 0;
    EXPECT_FALSE(EvaluateAttack(e));
}

TEST_F(AttackChoice, TheSearchTakesTheBoldestAttackThenTheWeakestDefender) {
    // Unhurt attacker against both; the gun counts one grade weaker (2 against 3) and wins though scanned later.
    Margins(0, kNoFire);
    UnitRecord* a = Place(0, 0, EQ_STRIKER, 5, 5);
    UnitRecord* tank = Place(1, 0, EQ_TARGET, 6, 5);
    UnitRecord* gun = Place(1, 1, EQ_GUN_TARGET, 6, 6);
    int ag = -1, dg = -1;
    EXPECT_EQ(FindBestAttackTarget(a, false, 0, &ag, &dg), gun);
    EXPECT_EQ(ag, 7);
    EXPECT_EQ(dg, 2);
    // In mode 4 only the gun qualifies: a grade 3 defender is never attacked there.
    gun->state = 0;
    BuildOccupancyGrid();
    ag = dg = -1;
    EXPECT_EQ(FindBestAttackTarget(a, false, 4, &ag, &dg), nullptr);
    EXPECT_EQ(ag, -1);  // nothing written without a target
    EXPECT_EQ(FindBestAttackTarget(a, false, 0, &ag, &dg), tank);
    EXPECT_EQ(dg, 3);
    gun->state = 2;
    BuildOccupancyGrid();
    EXPECT_EQ(FindBestAttackTarget(a, false, 4, &ag, &dg), gun);
    // An attacker grade of 4 starts the race: an accepted grade-3 attack is not taken outside mode 4.
    TearDown();
    SetUp();
    Margins(-6, 4);  // the attacker loses 5 for 1: grade 3, accepted in mode 2 against a grade 5 defender
    a = Place(0, 0, EQ_STRIKER, 5, 5);
    Place(1, 0, EQ_TARGET, 6, 5);
    EXPECT_EQ(FindBestAttackTarget(a, true, 2, nullptr, nullptr), nullptr);
}

TEST_F(AttackChoice, AVictoryHexMakesOnlyLineUnitsCautious) {
    Margins(0, kNoFire);
    const struct {
        const char* what;
        int eq, x;
        bool cautious;
    } cases[] = {
        {"tank", EQ_STRIKER, 5, true},
        {"artillery", EQ_ARTY, 4, false},       // two hexes off
        {"destroyer", EQ_DESTROYER, 5, false},  // a class above 12
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        int grade[2];
        for (int onVictory = 0; onVictory < 2; onVictory++) {
            TearDown();
            SetUp();
            Margins(0, kNoFire);
            UnitRecord* a = Place(0, 0, k.eq, k.x, 5);
            UnitRecord* d = Place(1, 0, EQ_TARGET, 6, 5);
            if (onVictory) gScenario.hexes[5][k.x].bits |= 1u << 17;
            int ag = -1, dg = -1;
            ASSERT_EQ(FindBestAttackTarget(a, false, 0, &ag, &dg), d);
            grade[onVictory] = ag;
        }
        EXPECT_EQ(grade[1], k.cautious ? grade[0] - 2 : grade[0]);
    }
}

TEST_F(AttackChoice, BombersStrikeOnlyTheirOwnHexAndFightersAlsoTheGroundBelow) {
    // A tactical bomber may hit an adjacent ship by the rules, but the computer keeps it to its own hex.
    UnitRecord* bomber = Place(0, 0, EQ_TACBOMBER, 5, 5);
    UnitRecord* ship = Place(1, 0, EQ_DESTROYER, 6, 5);
    AttackEval e{bomber, ship, 0, 0, 1, 0, 2, 0};
    ASSERT_TRUE(EvaluateAttack(e));
    EXPECT_EQ(FindBestAttackTarget(bomber, false, 2, nullptr, nullptr), nullptr);
    UnitRecord* below = Place(1, 1, EQ_INF, 5, 5);
    EXPECT_EQ(FindBestAttackTarget(bomber, false, 2, nullptr, nullptr), below);

    TearDown();
    SetUp();
    UnitRecord* fighter = Place(0, 0, EQ_FIGHTER, 5, 5);
    UnitRecord* under = Place(1, 0, EQ_INF, 5, 5);
    EXPECT_EQ(FindBestAttackTarget(fighter, false, 2, nullptr, nullptr), under);
    under->state = 0;
    UnitRecord* raider = Place(1, 1, EQ_LVLBOMBER, 6, 5);
    EXPECT_EQ(FindBestAttackTarget(fighter, false, 2, nullptr, nullptr), raider);
    // Air defence searches the air.
    TearDown();
    SetUp();
    UnitRecord* ad = Place(0, 0, EQ_AIRDEF, 4, 5);
    raider = Place(1, 1, EQ_LVLBOMBER, 6, 5);
    EXPECT_EQ(FindBestAttackTarget(ad, false, 2, nullptr, nullptr), raider);
}

TEST_F(AttackChoice, TrucksAndTransportsNeverSearch) {
    gEquipment[EQ_TRUCK].softAttack = 10;
    const struct { int eq, tx, ty; } cases[] = {{EQ_TRUCK, 6, 5}, {EQ_ARMED_AIRLIFT, 5, 5}, {EQ_ARMED_FREIGHTER, 6, 5}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.eq);
        TearDown();
        SetUp();
        gEquipment[EQ_TRUCK].softAttack = 10;
        UnitRecord* u = Place(0, 0, k.eq, 5, 5);
        UnitRecord* t = Place(1, 0, EQ_INF, k.tx, k.ty);
        // The prediction would take the attack: only the class keeps the unit from looking.
        AttackEval e{u, t, 0, 0, int16_t(GetHexDistance(5, 5, k.tx, k.ty)), 0, 2, 0};
        ASSERT_TRUE(EvaluateAttack(e));
        EXPECT_EQ(FindBestAttackTarget(u, false, 2, nullptr, nullptr), nullptr);
    }
}

TEST_F(AttackChoice, TheSearchSkipsFriendsTheHiddenAndTheOutOfRange) {
    Margins(0, kNoFire);
    UnitRecord* a = Place(0, 0, EQ_STRIKER, 5, 5);
    Place(0, 1, EQ_TARGET, 6, 5);  // a friend
    UnitRecord* hidden = Place(1, 1, EQ_TARGET, 6, 6);
    hidden->flags &= ~uint32_t(UNIT_SPOTTED);
    EXPECT_EQ(FindBestAttackTarget(a, false, 0, nullptr, nullptr), nullptr);
    gFogOfWar = 0;
    EXPECT_EQ(FindBestAttackTarget(a, false, 0, nullptr, nullptr), hidden);
}

TEST_F(AttackChoice, AnAttackPositionIsNotSoughtForGunsFortsOrUnitsThatCannotMove) {
    // Infantry four hexes from an unhurt-attack target: reachable in three moves to an adjacent hex.
    const struct {
        const char* what;
        int eq;
        uint32_t setFlags, clearFlags;
        bool sought;
    } cases[] = {
        {"infantry", EQ_INF, 0, 0, true},
        {"moved", EQ_INF, UNIT_MOVED, 0, false},
        {"may not act", EQ_INF, 0, UNIT_MAY_ACT, false},
        {"flak", EQ_FLAK, 0, 0, false},
        {"fort", EQ_FORT, 0, 0, false},
        {"artillery", EQ_ARTY, 0, 0, false},
        {"air defence", EQ_AIRDEF, 0, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TearDown();
        SetUp();
        gEquipment[k.eq].maxMove = 3;
        UnitRecord* u = Place(0, 0, k.eq, 4, 5);
        u->movesLeft = 3;
        u->flags = (u->flags | k.setFlags) & ~k.clearFlags;
        Place(1, 0, EQ_TRUCK, 8, 5);  // the truck cannot answer and is worth attacking
        const UnitRecord before = *u;
        FindAttackPosition(u, 0);
        // A position found costs an action even before the move.
        EXPECT_EQ(gAiActionBudget < kAiTurnBudget, k.sought);
        if (!k.sought) {
            EXPECT_EQ(std::memcmp(&before, u, sizeof before), 0);
        }
        EXPECT_EQ(AttackMessages(), 0);
    }
}

TEST_F(AttackChoice, TheSearchForAPositionLeavesTheLiveUnitAlone) {
    // Nothing within reach: the trials stand on copies, so the record, the table and the dice are as before.
    UnitRecord* u = Place(0, 0, EQ_INF, 4, 5);
    Place(1, 0, EQ_TRUCK, 14, 5);
    const std::vector<uint8_t> table = WorldImage::Bytes(gUnitTable, sizeof gUnitTable);
    const int drawn = DrawAfter(5, [&] { EXPECT_EQ(FindAttackPosition(u, 0), nullptr); });
    EXPECT_EQ(drawn, DrawAfter(5, [] {}));
    EXPECT_TRUE(WorldImage::Bytes(gUnitTable, sizeof gUnitTable) == table);
    EXPECT_EQ(gAiActionBudget, kAiTurnBudget);
    EXPECT_EQ(gRuleMessageCount, 0);
}

TEST_F(AttackChoice, TheUnitMovesToTheFirstBestTrialHexAndStrikesFromThere) {
    // From (4, 5) with three moves the hexes beside the truck at (8, 5) are (7, 4) and (7, 5) in column 7;
    // every trial grades alike on open ground, so the first in the scan (columns, then rows) wins.
    UnitRecord* u = Place(0, 0, EQ_INF, 4, 5);
    UnitRecord* t = Place(1, 0, EQ_TRUCK, 8, 5);
    EXPECT_EQ(FindAttackPosition(u, 0), t);
    EXPECT_EQ(+u->x, 7);
    EXPECT_EQ(+u->y, 4);
    EXPECT_EQ(gAiActionBudget, kAiTurnBudget - 2);  // the move, and one more for the position
}

TEST_F(AttackChoice, AnAttackEndsWithTheRulesOfAPersonsAttackSoThatItsReplayAgrees) {
    // The attack click and the attack message's executor end with the end-of-attack rules; an overrun in the
    // class waves then leaves the tank ready again, as both of those would.
    Margins(0, kNoFire);
    UnitRecord* tank = Place(0, 0, EQ_STRIKER, 5, 5);
    tank->movesLeft = 6;
    tank->flags = (tank->flags | UNIT_MOVED) & ~uint32_t(UNIT_MAY_ACT);
    UnitRecord* d = Place(1, 0, EQ_TARGET, 6, 5, 1);
    Place(1, 1, EQ_TARGET, 15, 10);
    gAiActionBudget = 1;  // the attack alone: nothing moves it on
    AiAttackRounds(0);
    ASSERT_EQ(AttackMessages(), 1);
    EXPECT_LT(+d->state, 2);
    EXPECT_EQ(+tank->flags & (UNIT_DONE | UNIT_ATTACKED | UNIT_MOVED), 0u);
    EXPECT_EQ(+tank->flags & (UNIT_MAY_ATTACK | UNIT_MAY_ACT), uint32_t(UNIT_MAY_ATTACK | UNIT_MAY_ACT));
}

TEST_F(AttackChoice, TheTablesOfLayersAndWaves) {
    const int8_t layer[22] = {-1, 0, 0, 0, 0, 0, 0, -1, 0, 1, 1, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0};
    const int8_t wave[22] = {-1, 4, 3, 4, 3, 4, 2, -1, 1, 0, 1, 2, 2, -1, 3, 3, 2, -1, -1, 2, 2, 2};
    for (int c = 0; c < 22; c++) {
        EXPECT_EQ(gAttackLayerOfClass[c], layer[c]) << c;
        EXPECT_EQ(gAttackWaveOfClass[c], wave[c]) << c;
    }
}

TEST_F(AttackChoice, TheWavesAttackAirDefenceFirstAndInfantryLastAndNoUnitTwice) {
    // Slots in the reverse of the wave order; each unit has a target of its own that it cannot fail to accept.
    Margins(0, kNoFire);
    Place(0, 0, EQ_INF, 2, 3);
    Place(1, 0, EQ_TRUCK, 3, 3);
    Place(0, 1, EQ_STRIKER, 2, 7);
    Place(1, 1, EQ_TARGET, 3, 7);
    Place(0, 2, EQ_ARTY, 10, 3);
    Place(1, 2, EQ_TRUCK, 12, 3);
    Place(0, 3, EQ_AIRDEF, 10, 8);
    Place(1, 3, EQ_LVLBOMBER, 12, 8);
    AiAttackRounds(0);
    AiAttackRounds(0);
    std::vector<int> order;
    for (int i = 0; i < gRuleMessageCount; i++)
        if (gRuleMessages[i].type == MSG_ATTACK) order.push_back(gRuleMessages[i].slot);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(gAiActionBudget, kAiTurnBudget - 4);
}

TEST_F(AttackChoice, AnOverrunningTankIsReadyAgainAfterAttackingEverything) {
    for (int moves : {6, 0}) {
        SCOPED_TRACE(moves);
        TearDown();
        SetUp();
        Margins(0, kNoFire);
        UnitRecord* tank = Place(0, 0, EQ_STRIKER, 5, 5);
        tank->movesLeft = uint8_t(moves);
        tank->flags = (tank->flags | UNIT_MOVED) & ~uint32_t(UNIT_MAY_ACT);  // moved, not done
        UnitRecord* d = Place(1, 0, EQ_TARGET, 6, 5, 1);                     // swept away in the prediction: an overrun
        Place(1, 1, EQ_TARGET, 15, 10);                                      // the battle goes on
        AiAttackAll(0);
        EXPECT_EQ(AttackMessages(), 1);
        EXPECT_LT(+d->state, 2);
        EXPECT_EQ(+tank->flags & (UNIT_DONE | UNIT_ATTACKED | UNIT_OVERRUN), 0u);
        EXPECT_NE(+tank->flags & UNIT_MAY_ATTACK, 0u);
        EXPECT_EQ((tank->flags & UNIT_MOVED) != 0, moves == 0);
        EXPECT_EQ((tank->flags & UNIT_MAY_ACT) != 0, moves > 0);
    }
}

TEST_F(AttackChoice, AttackingEverythingWantsAWeakDefenderAndStopsWithTheBudget) {
    Margins(0, kNoFire);
    Place(0, 0, EQ_STRIKER, 5, 5);
    Place(1, 0, EQ_TARGET, 6, 5, 4);  // left at 1: grade 2
    Place(0, 1, EQ_STRIKER, 5, 9);
    Place(1, 1, EQ_TARGET, 6, 9, 4);
    Place(0, 2, EQ_STRIKER, 16, 12);
    Place(1, 2, EQ_TARGET, 17, 12);  // left at 7: grade 3, not for this phase
    gAiActionBudget = 1;
    AiAttackAll(0);
    EXPECT_EQ(AttackMessages(), 1);
    EXPECT_EQ(gAiActionBudget, 0);
    gAiActionBudget = 10;
    AiAttackAll(0);
    std::vector<int> attackers;
    for (int i = 0; i < gRuleMessageCount; i++)
        if (gRuleMessages[i].type == MSG_ATTACK) attackers.push_back(gRuleMessages[i].slot);
    EXPECT_EQ(attackers, (std::vector<int>{0, 1}));
    EXPECT_EQ(gAiActionBudget, 9);
}

}  // namespace

TEST_F(AttackChoice, BothPhasesStopAfterTheUnitThatFindsTheBattleDecided) {
    // Decided before the phase starts: the unit under way finishes, no other follows.
    for (bool rounds : {false, true}) {
        SCOPED_TRACE(rounds ? "rounds" : "attack everything");
        TearDown();
        SetUp();
        Margins(0, kNoFire);
        Place(0, 0, EQ_STRIKER, 5, 5);
        Place(1, 0, EQ_TARGET, 6, 5, 4);
        Place(0, 1, EQ_STRIKER, 5, 9);
        Place(1, 1, EQ_TARGET, 6, 9, 4);
        gVictoryResult = 1;
        if (rounds)
            AiAttackRounds(0);
        else
            AiAttackAll(0);
        EXPECT_EQ(AttackMessages(), 1);
    }
}

TEST_F(AttackChoice, TheSearchLooksOnFootAndPutsTheUnitBackOnItsTruck) {
    Margins(0, kNoFire);
    UnitRecord* u = Place(0, 0, EQ_INF, 5, 5);
    u->organicTransport = EQ_TRUCK;
    ChangeMount(u, 1, false);
    UnitRecord* t = Place(1, 0, EQ_TRUCK, 6, 5);
    // The own truck has no attack: only the infantry's own weapons find the target.
    EXPECT_EQ(FindBestAttackTarget(u, false, 0, nullptr, nullptr), t);
    EXPECT_EQ(GetCurrentEquipmentSlot(u), 1);
    EXPECT_EQ(Messages(MSG_CHANGE_MOUNT), 2);
    // Having moved on its truck it may no longer step down, so it does not look at all.
    u->flags |= UNIT_MOVED;
    EXPECT_EQ(FindBestAttackTarget(u, false, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(Messages(MSG_CHANGE_MOUNT), 2);
    // The trials of a position search stand on copies and change no mount: the live unit steps down and back.
    u->flags &= ~uint32_t(UNIT_MOVED);
    t->state = 0;
    Place(1, 0, EQ_TARGET, 18, 13);
    EXPECT_EQ(FindAttackPosition(u, 0), nullptr);
    EXPECT_EQ(GetCurrentEquipmentSlot(u), 1);
    EXPECT_EQ(Messages(MSG_CHANGE_MOUNT), 4);
}

TEST_F(AttackChoice, ThePhasesSeeEveryUnitWhateverRangeWasComputedLast) {
    for (bool rounds : {false, true}) {
        SCOPED_TRACE(rounds ? "rounds" : "attack everything");
        TearDown();
        SetUp();
        Margins(0, kNoFire);
        // Artillery never seeks a position: only the search from where it stands can find the target.
        UnitRecord* a = Place(0, 0, EQ_ARTY, 4, 5);
        Place(1, 0, EQ_TARGET, 6, 5, 2);  // one loss leaves it at 1
        ComputeMoveRange(a, 1, 0);        // a range that left the target out of the grid
        if (rounds)
            AiAttackRounds(0);
        else
            AiAttackAll(0);
        EXPECT_EQ(AttackMessages(), 1);
    }
}

TEST_F(AttackChoice, APredictionAgainstInfantryOnItsTruckLeavesItOnTheTruck) {
    // The fight is predicted against the infantry on foot, as a real attack would have it step down.
    Margins(0, kNoFire);
    attacker = Place(0, 0, EQ_STRIKER, 5, 5);
    defender = Place(1, 0, EQ_INF, 6, 5);
    defender->organicTransport = EQ_TRUCK;
    defender->currentEquipment = EQ_TRUCK;
    const WorldImage before = WorldImage::Take();
    AttackEval e = Eval(0, false);
    const int drawn = DrawAfter(9, [&] { EvaluateAttack(e); });
    EXPECT_EQ(drawn, DrawAfter(9, [] {}));
    EXPECT_TRUE(WorldImage::Take() == before);
    EXPECT_EQ(gRuleMessageCount, 0);
    EXPECT_EQ(gCombatInfo[COMBAT_DEFENDER].equipment, &gEquipment[EQ_INF]);
}
