// The computer's movement: where a withdrawing unit hides, which hex a step toward a target takes, where a unit
// settles by its target, and what each move costs of the turn's budget. Moves go through the real complete move.
#include <gtest/gtest.h>

#include "AiWorld.h"
#include "world/Hex.h"
#include "world/Transport.h"

namespace {
struct Hex {
    int x, y;
};
bool operator==(Hex a, Hex b) { return a.x == b.x && a.y == b.y; }
std::ostream& operator<<(std::ostream& os, Hex h) { return os << '(' << h.x << ',' << h.y << ')'; }

// A unit that moves one hex: from (5, 5), an odd column, it reaches (5,4), (6,5), (6,6), (5,6), (4,6) and (4,5).
struct OneHexWorld : AiWorld {
    UnitRecord* unit = nullptr;
    void SetUp() override {
        AiWorld::SetUp();
        gEquipment[EQ_RIFLES].maxMove = 1;
        unit = Put(0, EQ_RIFLES, 5, 5);
    }
};
}  // namespace

TEST_F(OneHexWorld, UnspottedHexIsTheFirstReachableHexOfTheRolledScanOrder) {
    // The ocean takes (6, 6) away, so that the two descending orders part.
    Terrain(6, 6, TERRAIN_OCEAN);
    // The box is columns 4..6 by rows 4..6; its corners (4,4) and (6,4) are out of reach; the unit's own
    // hex comes later in every order.
    const Hex byRoll[5] = {{}, {4, 5}, {5, 4}, {6, 5}, {5, 6}};
    bool seen[5] = {};
    gNetworkGame = 1;  // re-seeding with the same value restarts the sequence
    for (uint32_t seed = 1; seed < 200; seed++) {
        SetSeed(seed, __LINE__, __FILE__);
        const int roll = RollDice(1, 4, __LINE__, __FILE__);
        SetSeed(seed, __LINE__, __FILE__);
        int x = 0, y = 0;
        FindUnspottedHex(unit, &x, &y, false);
        EXPECT_EQ((Hex{x, y}), byRoll[roll]) << "roll " << roll;
        seen[roll] = true;
    }
    gNetworkGame = 0;
    EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[4]);
}

TEST_F(OneHexWorld, UnspottedHexSkipsHexesAVisibleEnemyNearbyCouldSee) {
    // A visible enemy at (6, 2) is within two columns and rows of (5, 4) only: rows 5 and 6 are three away.
    UnitRecord* enemy = Enemy(6, 2);
    for (uint32_t seed = 1; seed <= 8; seed++) {
        SetSeed(seed, __LINE__, __FILE__);
        int x = 0, y = 0;
        FindUnspottedHex(unit, &x, &y, false);
        ASSERT_GE(x, 0);
        EXPECT_GE(y, 5) << "seed " << seed;
    }
    // Hidden, it sees nothing.
    enemy->flags &= ~uint32_t(UNIT_SPOTTED);
    EXPECT_FALSE(IsHexSpottedByEnemy(5, 4, 0, false));
}

TEST_F(AiWorld, SpottedNarrowAsksForAnyVisibleEnemyWithinTwoWideForOneThatCanSeeTheHex) {
    struct Case {
        int ex, ey, spotRange;
        bool visible, narrow, wide;
    } cases[] = {
        {12, 7, 1, true, true, false},    // two columns off: near, but it sees only one hex far
        {12, 7, 2, true, true, true},     // its sight reaches the approximate distance, 2
        {10, 10, 2, true, false, false},  // three rows off: outside the narrow box, and 3 beyond its sight
        {10, 10, 3, true, false, true},  {16, 7, 9, true, false, true},  // six columns off: the wide box's edge
        {17, 7, 9, true, false, false},                                  // seven columns off
        {11, 8, 5, false, false, false},                                 // not visible
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ex << ',' << c.ey << " sight " << c.spotRange);
        ClearUnitTable();
        gEquipment[EQ_PANZER].spotRange = uint8_t(c.spotRange);
        UnitRecord* e = Put(1, EQ_PANZER, c.ex, c.ey);
        if (c.visible) e->flags |= UNIT_SPOTTED;
        EXPECT_EQ(IsHexSpottedByEnemy(10, 7, 0, false), c.narrow);
        EXPECT_EQ(IsHexSpottedByEnemy(10, 7, 0, true), c.wide);
        // The enemy's own side sees nothing of it.
        EXPECT_FALSE(IsHexSpottedByEnemy(10, 7, 1, true));
    }
    // An aircraft above is seen in the air layer.
    ClearUnitTable();
    Enemy(11, 7, EQ_FIGHTER);
    EXPECT_TRUE(IsHexSpottedByEnemy(10, 7, 0, false));
    EXPECT_TRUE(EnemySpotsHexFrom(11, 7, 10, 7, 0, false, 1));
    EXPECT_FALSE(EnemySpotsHexFrom(11, 7, 10, 7, 0, false, 0));
}

TEST_F(OneHexWorld, StepTowardTargetScansThePartOfTheBoxTowardIt) {
    // Reachable: (5,4), (6,5), (6,6), (5,6), (4,6), (4,5). Distances are approximate: max + min / 2.
    struct Case {
        int tx, ty, dir;
        Hex answer;
    } cases[] = {
        {5, 1, DIR_N, {5, 4}},     // rows 4..5 only; (5,4) at 3 is the one nearer than 4
        {9, 1, DIR_NE, {6, 5}},    // columns 6 down to 5: (6,5) and (5,4) both at 5, the first scanned wins
        {15, 5, DIR_E, {6, 5}},    // rows ascending: (6,5) and (6,6) both at 9
        {15, 10, DIR_SE, {6, 6}},  // rows descending: (6,6) and (6,5) both at 11
        {5, 9, DIR_S, {4, 6}},     // columns ascending from 4: (4,6) at 3 before (5,6) at 3
        {1, 9, DIR_SW, {4, 6}},    // (4,6) at 4 beats (4,5) and (5,6) at 5
        {1, 5, DIR_W, {4, 5}},     // rows ascending: (4,5) and (4,6) both at 3
        {1, 1, DIR_NW, {4, 5}},    // (4,5) and (5,4) both at 5, column 4 first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.tx << ',' << c.ty);
        ASSERT_EQ(GetHexDirection(5, 5, c.tx, c.ty), c.dir);
        int x = 0, y = 0;
        FindHexTowardTarget(unit, c.tx, c.ty, &x, &y, false);
        EXPECT_EQ((Hex{x, y}), c.answer);
    }
    // Nothing in reach is nearer than the unit itself: no hex.
    int x = 0, y = 0;
    FindHexTowardTarget(unit, 5, 5, &x, &y, false);
    EXPECT_EQ(x, -1);
}

TEST_F(AiWorld, MoveOntoTargetTakesTheBestEntrenchedNeighbourOfAnOccupiedTarget) {
    // The target (5, 8), an odd column, is held by a friend; its neighbours (5,7) N, (6,8) NE, (6,9) SE, (5,9) S,
    // (4,9) SW, (4,8) NW.
    struct Case {
        int cityAt[2], forestAt[2], fortAt[2];
        Hex answer;
    } cases[] = {
        {{5, 7}, {6, 8}, {4, 8}, {4, 8}},      // Fortification 4 over City 3 over Forest 2
        {{6, 9}, {5, 7}, {-1, -1}, {6, 9}},    // City 3 over a Forest that comes first
        {{-1, -1}, {4, 9}, {-1, -1}, {4, 9}},  // Forest 2 over clear ground
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer);
        ClearUnitTable();
        MakeMap();
        if (c.cityAt[0] >= 0) Terrain(c.cityAt[0], c.cityAt[1], TERRAIN_CITY);
        if (c.forestAt[0] >= 0) Terrain(c.forestAt[0], c.forestAt[1], TERRAIN_FOREST);
        if (c.fortAt[0] >= 0) Terrain(c.fortAt[0], c.fortAt[1], TERRAIN_FORTIFICATION);
        Put(0, EQ_RIFLES, 5, 8);
        UnitRecord* u = Put(0, EQ_RIFLES, 5, 5);
        gEquipment[EQ_RIFLES].maxMove = 6;
        u->aiTargetX = 5, u->aiTargetY = 8;
        ClearRuleMessages();
        EXPECT_TRUE(AiMoveOntoTarget(u));
        EXPECT_EQ((Hex{u->x, u->y}), c.answer);
        EXPECT_EQ(Messages(MSG_T_MOVE), 1);
    }
}

TEST_F(AiWorld, AUnitWellDugInBesideItsTargetDoesNotLookForAnotherNeighbour) {
    Terrain(4, 8, TERRAIN_FORTIFICATION);
    // (5, 7) is the target's north neighbour; the fortification (4, 8) is next to both.
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        ClearUnitTable();
        Put(0, EQ_RIFLES, 5, 8);
        UnitRecord* u = Put(0, EQ_RIFLES, 5, 7);
        u->aiTargetX = 5, u->aiTargetY = 8;
        u->entrenchLevel = uint8_t(level);
        gAiActionBudget = 10;
        const bool moved = AiMoveOntoTarget(u);
        if (level == 3) {
            EXPECT_TRUE(moved);
            EXPECT_EQ((Hex{u->x, u->y}), (Hex{4, 8}));
        } else {
            EXPECT_FALSE(moved);
            EXPECT_EQ((Hex{u->x, u->y}), (Hex{5, 7}));
            EXPECT_EQ(gAiActionBudget, 10);
        }
    }
}

TEST_F(AiWorld, WithdrawalCostsTheAttemptToFireAndTheMoveButNothingAfterAnAttack) {
    // A visible enemy two hexes off sees the unit's hex; the withdrawal takes it out of the enemy's sight.
    struct Case {
        int ammo;
        bool attacked;
        int spent;
    } cases[] = {
        {2, false, 2},  // fires from here (one action, target or not), then moves (one more)
        {1, false, 1},  // one half shot: no attack, the move alone
        {0, false, 1},
        {6, true, 0},  // has attacked this turn: no attack, the move is free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ammo " << c.ammo << " attacked " << c.attacked);
        ClearUnitTable();
        Enemy(5, 3);
        UnitRecord* u = Put(0, EQ_RIFLES, 5, 5);
        u->ammo = uint8_t(c.ammo);
        if (c.attacked) u->flags |= UNIT_ATTACKED;
        gAiActionBudget = 10;
        ClearRuleMessages();
        SetSeed(3, __LINE__, __FILE__);
        ASSERT_TRUE(AiWithdrawUnit(u));
        EXPECT_EQ(10 - gAiActionBudget, c.spent);
        EXPECT_EQ(Messages(MSG_T_MOVE), 1);
        // Out of the narrow box of the enemy at (5, 3): more than two columns or rows away.
        EXPECT_TRUE(u->x < 3 || u->x > 7 || u->y > 5) << u->x << ',' << u->y;
        EXPECT_NE(+u->flags & UNIT_MOVED, 0u);
    }
}

TEST_F(OneHexWorld, WithNoHiddenHexInReachAWithdrawingUnitNeitherFiresNorMoves) {
    // Enemies two rows above and below see every hex of columns 4..6, rows 4..6.
    Enemy(5, 3);
    Enemy(5, 7);
    unit->ammo = 6;
    gAiActionBudget = 10;
    ClearRuleMessages();
    EXPECT_FALSE(AiWithdrawUnit(unit));
    EXPECT_EQ(gAiActionBudget, 10);
    EXPECT_EQ(gRuleMessageCount, 0);
    EXPECT_EQ((Hex{unit->x, unit->y}), (Hex{5, 5}));
}

TEST_F(OneHexWorld, AUnitAlreadyHiddenWhereItStandsWithdrawsByStaying) {
    // No moves left: the box is the unit's own hex, which no enemy sees.
    unit->movesLeft = 0;
    unit->flags |= UNIT_MOVED;
    Enemy(15, 12);
    int x = 0, y = 0;
    FindUnspottedHex(unit, &x, &y, false);
    EXPECT_EQ((Hex{x, y}), (Hex{5, 5}));
    unit->ammo = 0;
    gAiActionBudget = 10;
    ClearRuleMessages();
    EXPECT_TRUE(AiWithdrawUnit(unit));
    EXPECT_EQ(Messages(MSG_T_MOVE), 0);
    EXPECT_EQ(gAiActionBudget, 10);
    EXPECT_EQ((Hex{unit->x, unit->y}), (Hex{5, 5}));
}

TEST_F(AiWorld, PlainMovesCostOneActionEachAndDismountFirst) {
    UnitRecord* rider = Rider(5, 5);
    ClearRuleMessages();
    EXPECT_TRUE(AiMoveUnitTo(rider, 6, 6));
    EXPECT_EQ(+rider->currentEquipment, EQ_RIFLES);
    EXPECT_EQ(Messages(MSG_T_CHANGE_MOUNT), 1);
    EXPECT_EQ(Messages(MSG_T_MOVE), 1);
    EXPECT_EQ(gAiActionBudget, 99);
    // Already there, or a hex out of reach: nothing, and no action.
    UnitRecord* other = Put(0, EQ_RIFLES, 10, 10);
    EXPECT_FALSE(AiMoveUnitTo(other, 10, 10));
    EXPECT_FALSE(AiMoveUnitTo(other, 18, 2));
    EXPECT_EQ(gAiActionBudget, 99);
    EXPECT_EQ((Hex{other->x, other->y}), (Hex{10, 10}));
    // The budget never goes below 0.
    gAiActionBudget = 0;
    EXPECT_TRUE(AiMoveUnitTo(other, 10, 11));
    EXPECT_EQ(gAiActionBudget, 0);
}

TEST_F(AiWorld, SwitchingToTheEquipmentInUseDoesNothing) {
    // A rider part way along: asking for its truck again must neither hand back the truck's full move nor send
    // a mount change.
    UnitRecord* u = Rider(5, 5);
    u->movesLeft = 3;
    ClearRuleMessages();
    AiSwitchMount(u, 1, true);
    EXPECT_EQ(+u->movesLeft, 3);
    EXPECT_EQ(Messages(MSG_T_CHANGE_MOUNT), 0);
    // The other slot still switches.
    AiSwitchMount(u, 0, true);
    EXPECT_EQ(+u->currentEquipment, EQ_RIFLES);
    EXPECT_EQ(Messages(MSG_T_CHANGE_MOUNT), 1);

    // Through a move onto a target: a rider that has attacked keeps its truck and asks for it again.
    ClearUnitTable();
    UnitRecord* r = Rider(3, 3);
    r->flags |= UNIT_ATTACKED;
    r->aiTargetX = 17, r->aiTargetY = 12;
    ClearRuleMessages();
    EXPECT_FALSE(AiMoveOntoTarget(r));
    EXPECT_EQ(Messages(MSG_T_CHANGE_MOUNT), 0);
}

TEST_F(AiWorld, ApproachStepsNearerAndMountsForTheRide) {
    UnitRecord* u = Put(0, EQ_RIFLES, 3, 7, EQ_TRUCK);
    u->fuel = 40;
    u->aiOrder = AI_ORDER_GO;
    u->aiTargetX = 17, u->aiTargetY = 7;
    u->ammo = 0;
    ClearRuleMessages();
    ASSERT_TRUE(AiMoveTowardTarget(u));
    EXPECT_EQ(+u->currentEquipment, EQ_TRUCK);
    EXPECT_EQ(Messages(MSG_T_CHANGE_MOUNT), 1);
    // The hexes are those reachable on foot (3 moves) even for the mounted search; scanning east from column 11
    // with rows ascending, (6, 6) is the first at the smallest approximate distance, 11.
    EXPECT_EQ((Hex{u->x, u->y}), (Hex{6, 6}));
    EXPECT_EQ(gAiActionBudget, 99);
    // Standing on its target, or with no going order, it does not step.
    UnitRecord* v = Put(0, EQ_RIFLES, 5, 12);
    v->aiOrder = AI_ORDER_GO;
    v->aiTargetX = 5, v->aiTargetY = 12;
    EXPECT_FALSE(AiMoveTowardTarget(v));
    v->aiOrder = AI_ORDER_RESUPPLY;
    v->aiTargetX = 15;
    EXPECT_FALSE(AiMoveTowardTarget(v));
    EXPECT_EQ((Hex{v->x, v->y}), (Hex{5, 12}));
}
