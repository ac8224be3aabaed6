// The computer's turn: who may play it, the planning it starts with, and how the budget and a decided battle cut
// the sequence of action phases short.
#include <gtest/gtest.h>

#include <string>

#include "AiWorld.h"
#include "ai/Turn.h"
#include "world/Transport.h"

namespace {
std::string gRan;
// Phases of a turn as a test lays them out: each notes its letter; the moving ones move player 0's units in
// slot order through the real moves while the budget lasts, as the computer's phases do.
void NoteA(int) { gRan += 'A'; }
void NoteB(int) { gRan += 'B'; }
void NoteC(int) { gRan += 'C'; }
void MoveEachOneEast(int player) {
    gRan += 'M';
    for (UnitRecord& u : gUnitTable[player]) {
        if (gAiActionBudget == 0) break;
        if (u.state >= 2) AiMoveUnitTo(&u, u.x + 1, u.y);
    }
}
void Decide(int) {
    gRan += 'D';
    gVictoryResult = 0;
}
}  // namespace

struct AiTurn : AiWorld {
    void SetUp() override {
        AiWorld::SetUp();
        gRan.clear();
    }
};

TEST_F(AiTurn, ASpentBudgetStopsThePhaseAtTheNextUnitAndNoLaterPhaseRuns) {
    UnitRecord* a = Put(0, EQ_RIFLES, 3, 3);
    UnitRecord* b = Put(0, EQ_RIFLES, 3, 6);
    UnitRecord* c = Put(0, EQ_RIFLES, 3, 9);
    const AiPhase phases[] = {{NoteA, true, true}, {MoveEachOneEast, true, true}, {NoteB, true, true}};
    gAiActionBudget = 4;
    EXPECT_TRUE(RunAiPhases(0, phases, 3));
    EXPECT_EQ(gRan, "AMB");
    EXPECT_EQ(+a->x, 4);
    EXPECT_EQ(+c->x, 4);
    EXPECT_EQ(gAiActionBudget, 1);

    ClearUnitTable();
    a = Put(0, EQ_RIFLES, 3, 3);
    b = Put(0, EQ_RIFLES, 3, 6);
    c = Put(0, EQ_RIFLES, 3, 9);
    gRan.clear();
    gAiActionBudget = 2;
    EXPECT_FALSE(RunAiPhases(0, phases, 3));
    EXPECT_EQ(gRan, "AM");
    EXPECT_EQ(+a->x, 4);
    EXPECT_EQ(+b->x, 4);
    EXPECT_EQ(+c->x, 3);
    EXPECT_EQ(gAiActionBudget, 0);
}

TEST_F(AiTurn, PairedPhasesShareOneBudgetTestAndADecidedBattleEndsTheTurn) {
    Put(0, EQ_RIFLES, 3, 3);
    // The second of a pair runs without a budget test of its own, then the spent budget stops the rest.
    const AiPhase pair[] = {{MoveEachOneEast, true, false}, {NoteA, false, true}, {NoteB, true, true}};
    gAiActionBudget = 1;
    EXPECT_FALSE(RunAiPhases(0, pair, 3));
    EXPECT_EQ(gRan, "MA");

    // A phase that decides the battle ends the turn where the step says to stop; the first phase has no
    // such stop, and the first of the second pair none either.
    struct Case {
        AiPhase phases[3];
        const char* ran;
    } cases[] = {
        {{{Decide, true, true}, {NoteA, true, true}, {NoteB, true, true}}, "D"},
        {{{Decide, true, false}, {NoteA, true, true}, {NoteB, true, true}}, "DA"},
        {{{NoteA, true, true}, {Decide, true, false}, {NoteC, false, true}}, "ADC"},
    };
    for (const Case& c : cases) {
        gRan.clear();
        gVictoryResult = 255;
        gAiActionBudget = 50;
        RunAiPhases(0, c.phases, 3);
        EXPECT_EQ(gRan, c.ran);
    }
    // The turn's own sequence: capture of score 2 and 1 under one budget test, the attack rounds twice with a
    // stop between them, the first phase without a stop for a decided battle.
    EXPECT_FALSE(gAiTurnPhases[0].stopIfDecided);
    EXPECT_TRUE(gAiTurnPhases[1].stopIfDecided);
    EXPECT_TRUE(gAiTurnPhases[4].budgetTest && !gAiTurnPhases[4].stopIfDecided);
    EXPECT_TRUE(!gAiTurnPhases[5].budgetTest && gAiTurnPhases[5].stopIfDecided);
    EXPECT_EQ(gAiTurnPhases[9].run, gAiTurnPhases[10].run);
    EXPECT_TRUE(gAiTurnPhases[9].stopIfDecided && !gAiTurnPhases[10].budgetTest);
    EXPECT_EQ(gAiTurnPhases[kAiTurnPhaseCount - 1].run, &MoveRemainingUnits);
}

TEST_F(AiTurn, UnitsRidingTheirTrucksAreDismountedBeforeAnyPlanning) {
    UnitRecord* riders[3] = {Rider(3, 3), Rider(6, 6), Rider(9, 9)};
    UnitRecord* enemyRider = Put(1, EQ_RIFLES, 15, 10, EQ_TRUCK);
    enemyRider->currentEquipment = EQ_TRUCK;
    gPlayerSlots[0].computer = 1;
    ClearRuleMessages();
    RunAiTurn(0);
    // Later phases may mount them again; the turn's first messages are the three dismounts, in slot order.
    EXPECT_EQ(+enemyRider->currentEquipment, EQ_TRUCK);
    ASSERT_GE(gRuleMessageCount, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(gRuleMessages[i].type, MSG_T_CHANGE_MOUNT);
        EXPECT_EQ(+gRuleMessages[i].slot, +riders[i]->slot);
        EXPECT_EQ(gRuleMessages[i].a, 0);
        EXPECT_EQ(gRuleMessages[i].b, EQ_RIFLES);
    }
    EXPECT_EQ(gActiveUnit, -1);
}

TEST_F(AiTurn, AnInactiveOrUnknownPlayerPlaysNothing) {
    UnitRecord* rider = Rider(3, 3);
    for (int player : {-1, 4, 9, 2, 0}) {
        SCOPED_TRACE(player);
        if (player == 0) gPlayerSlots[0].active = 0;
        gActiveUnit = 5;
        gAiActionBudget = 7;
        ClearRuleMessages();
        RunAiTurn(player);
        EXPECT_EQ(gActiveUnit, -1);  // the selection is cleared first
        EXPECT_EQ(gAiActionBudget, 7);
        EXPECT_EQ(gRuleMessageCount, 0);
        EXPECT_EQ(+rider->currentEquipment, EQ_TRUCK);
    }
}

TEST_F(AiTurn, TheBudgetNeverGoesBelowZero) {
    gAiActionBudget = 1;
    SpendAiAction();
    SpendAiAction();
    EXPECT_EQ(gAiActionBudget, 0);
    gVictoryResult = 255;
    EXPECT_FALSE(IsBattleDecided());
    gVictoryResult = 1;
    EXPECT_TRUE(IsBattleDecided());
}
