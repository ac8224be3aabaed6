// The computer's objectives, clusters and density maps on small worlds, and the defend, reinforce and capture phases.
// Hex neighbours on this map: from an even column x, N (x,y-1), NE (x+1,y-1), SE (x+1,y), S (x,y+1), SW (x-1,y),
// NW (x-1,y-1); from an odd column, NE (x+1,y), SE (x+1,y+1), SW (x-1,y+1), NW (x-1,y).
#include <gtest/gtest.h>

#include <cstring>

#include "RulesFixture.h"
#include "ai/Ai.h"
#include "world/Hex.h"

namespace {

enum : int {
    EQ_AT = EQ_COUNT,  // antitank on foot
    EQ_AIRDEF,         // air defence gun
    EQ_ATGUN,          // antitank gun that cannot move on its own
    EQ_OBJ_COUNT,
};

struct Objectives : RulesWorld {
    void SetUp() override {
        RulesWorld::SetUp();
        gEquipment[EQ_AT] = Make(CLASS_ANTITANK, 3, 0, 3, 15, kGerman);
        gEquipment[EQ_AIRDEF] = Make(CLASS_AIR_DEFENSE, 4, 0, 1, 15, kGerman);
        gEquipment[EQ_ATGUN] = Make(CLASS_ANTITANK, 4, 0, 0, 15, kGerman);
        gNumEquipment = EQ_OBJ_COUNT;
        gAiObjectiveCount = gEnemyClusterCount = gFriendlyClusterCount = 0;
        std::memset(gAiObjectives, 0, sizeof gAiObjectives);
        gAiActionBudget = kAiTurnBudget;
        gPrestige[0] = 1000;
    }
    // An objective entered by hand, as the planning would have left it.
    static AiObjective& Objective(int x, int y, int score, int wanted, std::initializer_list<UnitRecord*> units) {
        const int i = InsertAiObjective(x, y, score, 0);
        EXPECT_LT(i, kMaxAiObjectives);
        AiObjective& o = gAiObjectives[i];
        o.wanted = uint8_t(wanted);
        for (UnitRecord* u : units) {
            u->aiOrder = AI_ORDER_HOLD;
            o.units[o.assigned++] = u;
        }
        return o;
    }
    static void Clusters(AiCluster* list, uint8_t& count, std::initializer_list<AiCluster> clusters) {
        count = 0;
        for (const AiCluster& c : clusters) list[count++] = c;
    }
    static void ExpectClusters(const AiCluster* list, int count, std::initializer_list<AiCluster> want) {
        ASSERT_EQ(count, int(want.size()));
        int i = 0;
        for (const AiCluster& c : want) {
            EXPECT_EQ(+list[i].x, +c.x) << i;
            EXPECT_EQ(+list[i].y, +c.y) << i;
            EXPECT_EQ(list[i].density, c.density) << i;
            i++;
        }
    }
    static int SurfacePlayerAt(int x, int y) { return GetOccupancyLayer(x, y, 0)[0]; }
    static bool At(const UnitRecord* u, int x, int y) { return u->state >= 2 && u->x == x && u->y == y; }
};

TEST_F(Objectives, HexClassificationByOwnerSideAndBits) {
    SetPlayerSlot(2, 0, 0);  // an ally of player 0
    struct Case {
        int owner;  // owner field: player + 1, 0 none, 6 a player that cannot exist
        std::initializer_list<int> bits;
        bool ownSide;
        int want;
    } cases[] = {
        {1, {}, true, 1},       {1, {17}, true, 3},  {1, {22}, true, 3},  // the other side's victory bits count as well
        {1, {25}, true, 3},     {1, {9}, true, 2},   {1, {8, 24}, true, 1},  // capture paid outranks the supply bit
        {1, {17, 24}, true, 3}, {3, {}, true, 1},                            // the ally's hex is the side's
        {2, {17}, true, 0},     {0, {17}, true, 0},  {2, {}, false, 1},     {2, {10}, false, 2}, {2, {24}, false, 1},
        {0, {17}, false, 3},    {0, {25}, false, 3}, {0, {}, false, 0},     {0, {8}, false, 0},  {1, {17}, false, 0},
        {3, {}, false, 0},      {6, {18}, false, 3}, {6, {}, false, 0},     {6, {}, true, 0},
    };
    for (const Case& c : cases) {
        gScenario.hexes[4][4].bits = 0;
        Owner(4, 4, c.owner);
        for (int b : c.bits) Bit(4, 4, b);
        EXPECT_EQ(ClassifyHexForAi(4, 4, 0, c.ownSide), c.want)
            << "owner " << c.owner << " bits " << std::hex << gScenario.hexes[4][4].bits << " own " << c.ownSide;
    }
    // Off the map nothing counts, though the scenario accessor answers the corner hex there.
    Owner(0, 0, 1);
    Bit(0, 0, 17);
    EXPECT_EQ(ClassifyHexForAi(0, 0, 0, true), 3);
    EXPECT_EQ(ClassifyHexForAi(-1, 3, 0, true), 0);
    EXPECT_EQ(ClassifyHexForAi(20, 3, 0, true), 0);
}

TEST_F(Objectives, InsertionKeepsScoreOrderAndEntryOrderAmongEquals) {
    Terrain(2, 2, TERRAIN_CITY);
    Owner(3, 3, 1);
    Bit(3, 3, 8);  // player 0's supply source, owned by it
    Owner(4, 4, 2);
    Bit(4, 4, 8);  // player 0's supply bit on a hex player 1 owns
    Owner(1, 1, 1);
    Bit(1, 1, 9);  // another player's supply bit
    EXPECT_EQ(InsertAiObjective(1, 1, 1, 0), 0);
    EXPECT_EQ(InsertAiObjective(2, 2, 3, 0), 0);
    EXPECT_EQ(InsertAiObjective(3, 3, 2, 0), 1);
    EXPECT_EQ(InsertAiObjective(4, 4, 3, 0), 1);
    ASSERT_EQ(gAiObjectiveCount, 4);
    const int want[4][3] = {{2, 2, 3}, {4, 4, 3}, {3, 3, 2}, {1, 1, 1}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(+gAiObjectives[i].x, want[i][0]) << i;
        EXPECT_EQ(gAiObjectives[i].score, want[i][2]) << i;
        EXPECT_EQ(gAiObjectives[i].nearestEnemy, 255) << i;
        EXPECT_EQ(gAiObjectives[i].wanted + gAiObjectives[i].assigned + gAiObjectives[i].enemyCount, 0) << i;
    }
    EXPECT_EQ(gAiObjectives[0].priorities, gCloseTerrainPriority);
    EXPECT_EQ(gAiObjectives[1].priorities, gOpenTerrainPriority);
    EXPECT_EQ(+gAiObjectives[2].heldSupply, 1);
    EXPECT_EQ(+gAiObjectives[1].heldSupply, 0);
    EXPECT_EQ(+gAiObjectives[3].heldSupply, 0);
}

TEST_F(Objectives, AFullListTakesOnlyAHigherScore) {
    for (int i = 0; i < kMaxAiObjectives; i++) ASSERT_EQ(InsertAiObjective(1 + i % 15, 1 + i / 15, 3, 0), i);
    EXPECT_EQ(InsertAiObjective(17, 5, 3, 0), kMaxAiObjectives);
    EXPECT_EQ(gAiObjectiveCount, kMaxAiObjectives);
    EXPECT_EQ(+gAiObjectives[29].x, 15);
    EXPECT_EQ(+gAiObjectives[29].y, 2);

    gAiObjectiveCount = 0;
    for (int i = 0; i < kMaxAiObjectives; i++) InsertAiObjective(1 + i % 15, 1 + i / 15, 1, 0);
    EXPECT_EQ(InsertAiObjective(17, 5, 3, 0), 0);
    EXPECT_EQ(gAiObjectiveCount, kMaxAiObjectives);
    EXPECT_EQ(+gAiObjectives[0].x, 17);
    // The old 29th entry (14, 2) is now last; the old last (15, 2) is gone.
    EXPECT_EQ(+gAiObjectives[29].x, 14);
    EXPECT_EQ(+gAiObjectives[29].y, 2);
}

TEST_F(Objectives, TheMapIsScannedColumnByColumnIntoTheCappedList) {
    for (int y = 0; y < 15; y++) Owner(0, y, 1), Owner(1, y, 1);
    for (int y = 0; y < 5; y++) Owner(2, y, 1);
    Owner(19, 14, 1);
    Bit(19, 14, 17);
    Owner(5, 5, 2);  // the enemy's
    Bit(5, 5, 17);
    FindAiObjectives(0);
    ASSERT_EQ(gAiObjectiveCount, kMaxAiObjectives);
    EXPECT_EQ(+gAiObjectives[0].x, 19);
    EXPECT_EQ(+gAiObjectives[0].y, 14);
    EXPECT_EQ(gAiObjectives[0].score, 3);
    EXPECT_EQ(+gAiObjectives[1].x, 0);
    EXPECT_EQ(+gAiObjectives[1].y, 0);
    EXPECT_EQ(+gAiObjectives[15].x, 0);
    EXPECT_EQ(+gAiObjectives[15].y, 14);
    EXPECT_EQ(+gAiObjectives[16].x, 1);
    EXPECT_EQ(+gAiObjectives[16].y, 0);
    EXPECT_EQ(+gAiObjectives[29].x, 1);
    EXPECT_EQ(+gAiObjectives[29].y, 13);
}

TEST_F(Objectives, ClusterListsReplaceInPlaceWithinFiveAndKeepTheDensest) {
    EXPECT_EQ(EnemyClusterThreshold(), 2);
    EXPECT_EQ(AddEnemyCluster(10, 10, 5), 0);
    EXPECT_EQ(AddEnemyCluster(20, 20, 7), 0);
    EXPECT_EQ(AddEnemyCluster(14, 14, 9), 1);              // (10, 10) is within 5 and thinner: replaced where it stands
    EXPECT_EQ(AddEnemyCluster(15, 9, 8), kMaxAiClusters);  // within 5 of (14, 14), not denser: dropped with room left
    ExpectClusters(gEnemyClusters, gEnemyClusterCount, {{20, 20, 7}, {14, 14, 9}});
    EXPECT_EQ(AddEnemyCluster(30, 30, 3), 2);
    EXPECT_EQ(AddEnemyCluster(40, 0, 4), 2);
    ExpectClusters(gEnemyClusters, gEnemyClusterCount, {{20, 20, 7}, {14, 14, 9}, {40, 0, 4}, {30, 30, 3}});
    EXPECT_EQ(EnemyClusterThreshold(), 3);
    EXPECT_EQ(AddEnemyCluster(0, 40, 2), kMaxAiClusters);
    EXPECT_EQ(AddEnemyCluster(0, 30, 5), 2);
    EXPECT_EQ(AddEnemyCluster(20, 25, 7), kMaxAiClusters);  // as dense as (20, 20), five rows off
    ExpectClusters(gEnemyClusters, gEnemyClusterCount, {{20, 20, 7}, {14, 14, 9}, {0, 30, 5}, {40, 0, 4}});
    EXPECT_EQ(EnemyClusterThreshold(), 4);
    // The friendly list is a list of its own.
    EXPECT_EQ(gFriendlyClusterCount, 0);
    EXPECT_EQ(FriendlyClusterThreshold(), 2);
    EXPECT_EQ(AddFriendlyCluster(20, 20, 3), 0);
    EXPECT_EQ(gEnemyClusters[0].density, 7);
}

// Three enemy units along the top edge: the corner unit's footprint loses (2, 0), two steps away, because its
// north-east neighbour is off the map; (2, 1) is the first hex that all three reach.
TEST_F(Objectives, TheDensityFootprintStopsAtTheMapEdge) {
    Put(1, EQ_RIFLES, 0, 0);
    Put(1, EQ_RIFLES, 2, 0);
    Put(1, EQ_PANZER, 4, 0);
    Put(1, EQ_FORT, 3, 1);     // forts do not count
    Put(1, EQ_FIGHTER, 2, 1);  // nor do air units
    Put(0, EQ_RIFLES, 10, 5);  // the computer's own, massing in the middle
    Put(0, EQ_AT, 10, 7);
    Put(0, EQ_RIFLES, 10, 9);
    Put(1, EQ_RIFLES, 15, 10);  // a pair far off: two is not above the threshold
    Put(1, EQ_RIFLES, 16, 10);
    BuildAiDensityMaps(0);
    ExpectClusters(gEnemyClusters, gEnemyClusterCount, {{2, 1, 3}});
    ExpectClusters(gFriendlyClusters, gFriendlyClusterCount, {{10, 7, 3}});
    EXPECT_EQ(SurfacePlayerAt(2, 0), 1);  // the grid holds who stands where again
    EXPECT_EQ(SurfacePlayerAt(10, 7), 0);

    // Seen from the other side the lists swap.
    BuildAiDensityMaps(1);
    ExpectClusters(gEnemyClusters, gEnemyClusterCount, {{10, 7, 3}});
    ExpectClusters(gFriendlyClusters, gFriendlyClusterCount, {{2, 1, 3}});
}

// Two units two rows above and below (8, 6) and two beside it: the hex counts all four, and being denser than
// (7, 5) before it in the scan (three), it takes that cluster's place.
TEST_F(Objectives, TheDensityFootprintReachesTwoStepsEveryWay) {
    Put(1, EQ_RIFLES, 8, 4);
    Put(1, EQ_RIFLES, 8, 8);
    Put(1, EQ_RIFLES, 7, 6);
    Put(1, EQ_RIFLES, 9, 6);
    BuildAiDensityMaps(0);
    // (8, 6): two rows below (8, 4), two above (8, 8), and one step from (7, 6) and (9, 6).
    ExpectClusters(gEnemyClusters, gEnemyClusterCount, {{8, 6, 4}});
}

TEST_F(Objectives, ThreatsCountGroundUnitsWithinFiveAndTheNearestFighting) {
    AiObjective& a = Objective(5, 5, 3, 0, {});
    AiObjective& b = Objective(15, 5, 3, 0, {});
    Put(1, EQ_RIFLES, 5, 8);   // 3 from a
    Put(1, EQ_GUNS, 6, 5);     // 1 from a: counted, but not a fighting class
    Put(1, EQ_FORT, 4, 5);     // never counted
    Put(1, EQ_FIGHTER, 5, 5);  // nor an air unit
    Put(1, EQ_PANZER, 10, 5);  // 5 from both
    Put(1, EQ_RECON, 11, 5);   // 6 from a, 4 from b
    Put(0, EQ_RIFLES, 14, 5);  // the computer's own
    RateObjectiveThreats(0);
    EXPECT_EQ(a.enemyCount, 3);
    EXPECT_EQ(a.nearestEnemy, 3);
    EXPECT_EQ(b.enemyCount, 2);
    EXPECT_EQ(b.nearestEnemy, 4);
}

TEST_F(Objectives, NeedsFollowTheScenarioStanceAndTheThreat) {
    struct Case {
        int stance, score, nearest, count;
        bool cluster;
        int want;
    } cases[] = {
        {0, 1, 5, 0, false, 1},  {0, 1, 6, 9, true, 0},  {0, 2, 255, 0, true, 3},  {0, 2, 5, 0, false, 1},
        {0, 2, 6, 4, false, 1},  {0, 2, 6, 3, false, 0}, {0, 3, 255, 0, false, 3}, {1, 1, 0, 9, true, 0},
        {1, 2, 5, 0, false, 1},  {1, 2, 6, 4, false, 1}, {1, 2, 6, 3, false, 0},   {1, 2, 255, 0, true, 0},
        {1, 3, 255, 0, true, 3}, {1, 3, 0, 9, false, 1}, {2, 3, 0, 9, true, 0},
    };
    for (const Case& c : cases) {
        gScenario.players[0].stance = uint8_t(c.stance);
        gPlayerSlots[0].stance = uint8_t(1 - c.stance);  // the slot's stance is not the one read
        gAiObjectiveCount = 0;
        AiObjective& o = Objective(10, 7, c.score, 0, {});
        o.nearestEnemy = uint8_t(c.nearest);
        o.enemyCount = uint8_t(c.count);
        Clusters(gEnemyClusters, gEnemyClusterCount, {{int16_t(c.cluster ? 15 : 16), 7, 5}});
        SetObjectiveNeeds(0);
        EXPECT_EQ(o.wanted, c.want) << c.stance << " " << c.score << " " << c.nearest << " " << c.count << " "
                                    << c.cluster;
    }
    // Cluster distance is the approximate one: five columns and two rows make six.
    AiObjective& o = gAiObjectives[0];
    Clusters(gEnemyClusters, gEnemyClusterCount, {{15, 9, 9}});
    EXPECT_FALSE(IsEnemyClusterNear(o));
    Clusters(gEnemyClusters, gEnemyClusterCount, {{15, 9, 9}, {13, 11, 3}});
    EXPECT_TRUE(IsEnemyClusterNear(o));
}

TEST_F(Objectives, DefendersAreTakenFromTheHexAndItsNeighboursByPriority) {
    SetPlayerSlot(2, 0, 0);
    AiObjective& o = Objective(10, 6, 3, 3, {});
    UnitRecord* tank = Put(0, EQ_PANZER, 10, 6);     // on the hex; open 3, reinforce 1
    UnitRecord* rifles = Put(0, EQ_RIFLES, 10, 5);   // N; open 4, reinforce 2
    UnitRecord* at = Put(2, EQ_AT, 10, 7);           // S, the ally's; open 5
    UnitRecord* recon = Put(0, EQ_RECON, 9, 5);      // NW; open 2, reinforce 1
    UnitRecord* enemy = Put(1, EQ_AT, 11, 6);        // SE, the enemy's
    UnitRecord* resupply = Put(0, EQ_AIRDEF, 9, 6);  // SW, already ordered to resupply
    resupply->aiOrder = AI_ORDER_RESUPPLY;
    AssignObjectiveDefenders(0);
    ASSERT_EQ(o.assigned, 3);
    // The first pass takes the best by the objective's own table, the second by the reinforcement table, ties to
    // the earlier candidate (the hex itself comes first).
    EXPECT_EQ(o.units[0], at);
    EXPECT_EQ(o.units[1], rifles);
    EXPECT_EQ(o.units[2], tank);
    for (UnitRecord* u : {at, rifles, tank}) {
        EXPECT_EQ(u->aiOrder, AI_ORDER_HOLD);
        EXPECT_EQ(+u->aiTargetX, 10);
        EXPECT_EQ(+u->aiTargetY, 6);
    }
    EXPECT_EQ(recon->aiOrder, AI_ORDER_NONE);
    EXPECT_EQ(enemy->aiOrder, AI_ORDER_NONE);
    EXPECT_EQ(resupply->aiOrder, AI_ORDER_RESUPPLY);
}

TEST_F(Objectives, ANeighbourOfTwoObjectivesServesTheFirstAndTiesGoByDirectionOrder) {
    AiObjective& first = Objective(6, 6, 3, 1, {});
    AiObjective& second = Objective(8, 6, 3, 1, {});
    UnitRecord* between = Put(0, EQ_RIFLES, 7, 6);  // SE of (6, 6), SW of (8, 6)
    AssignObjectiveDefenders(0);
    EXPECT_EQ(first.assigned, 1);
    EXPECT_EQ(first.units[0], between);
    EXPECT_EQ(second.assigned, 0);

    // Equal candidates: north-west comes before north in the candidate order.
    AiObjective& third = Objective(14, 6, 2, 1, {});
    UnitRecord* north = Put(0, EQ_RIFLES, 14, 5);
    UnitRecord* northWest = Put(0, EQ_RIFLES, 13, 5);
    AssignAdjacentUnits(third, 0, true);
    EXPECT_EQ(third.units[0], northWest);
    EXPECT_EQ(north->aiOrder, AI_ORDER_NONE);

    // A candidate of a class no table values is never tied.
    AiObjective& fourth = Objective(16, 10, 2, 1, {});
    UnitRecord* truck = Put(0, EQ_TRUCK, 16, 10);
    AssignAdjacentUnits(fourth, 0, false);
    EXPECT_EQ(fourth.assigned, 0);
    EXPECT_EQ(truck->aiOrder, AI_ORDER_NONE);
}

TEST_F(Objectives, ReinforcementsAreTheNearestWithinReachByTheStagesTables) {
    AiObjective& o = Objective(10, 7, 3, 2, {});
    UnitRecord* rifles = Put(0, EQ_RIFLES, 10, 10);  // 3 away, 3 moves
    rifles->movesLeft = 3;
    UnitRecord* tank = Put(0, EQ_PANZER, 12, 7);  // 2 away
    tank->movesLeft = 6;
    UnitRecord* at = Put(0, EQ_AT, 10, 3);  // 4 away, 3 moves: out of reach
    at->movesLeft = 3;
    UnitRecord* guns = Put(0, EQ_AIRDEF, 6, 7, EQ_TRUCK);  // 4 away, 1 move, but a truck of its own
    guns->movesLeft = 1;
    UnitRecord* enemy = Put(1, EQ_RIFLES, 11, 7);
    AssignObjectiveReinforcements(0);
    // The first by the objective's own table (any value), the second by the reinforcement table (3 or more); then
    // the tank (open 3) keeps the status false.
    ASSERT_EQ(o.assigned, 2);
    EXPECT_EQ(o.units[0], tank);
    EXPECT_EQ(o.units[1], guns);
    EXPECT_EQ(rifles->aiOrder, AI_ORDER_NONE);
    EXPECT_EQ(at->aiOrder, AI_ORDER_NONE);
    EXPECT_EQ(enemy->aiOrder, AI_ORDER_NONE);
    EXPECT_EQ(+guns->aiTargetX, 10);

    // A filled objective held only weakly takes one more of value 4 or more by its own table.
    gAiObjectiveCount = 0;
    rifles->aiOrder = tank->aiOrder = guns->aiOrder = AI_ORDER_NONE;
    UnitRecord* recon = Put(0, EQ_RECON, 9, 7);
    recon->movesLeft = 7;
    AiObjective& weak = Objective(10, 7, 3, 1, {recon});
    tank->movesLeft = 0;  // not in reach now
    AssignObjectiveReinforcements(0);
    ASSERT_EQ(weak.assigned, 2);
    EXPECT_EQ(weak.units[1], rifles);
}

// The planning passes in the order the turn runs them, on a small battle: a victory hex, a supply source and a
// plain hex of the computer's, one enemy unit near the supply source.
TEST_F(Objectives, PlanningTiesNeighboursFirstThenTheNearestInReach) {
    gScenario.players[0].stance = 0;  // defensive
    Owner(10, 7, 1);
    Bit(10, 7, 17);
    Owner(5, 5, 1);
    Bit(5, 5, 8);
    Owner(15, 3, 1);
    UnitRecord* enemy = Put(1, EQ_RIFLES, 5, 9);    // 4 from the supply source, 6 from the victory hex
    UnitRecord* rifles = Put(0, EQ_RIFLES, 10, 6);  // N of the victory hex
    UnitRecord* at = Put(0, EQ_AT, 11, 7);          // SE of it
    UnitRecord* tank = Put(0, EQ_PANZER, 12, 7);    // two away, reinforcement value 1
    tank->movesLeft = 6;
    UnitRecord* trucked = Put(0, EQ_RIFLES, 8, 5, EQ_TRUCK);  // 3 from the supply source, on foot with a truck
    BuildAiDensityMaps(0);
    FindAiObjectives(0);
    RateObjectiveThreats(0);
    SetObjectiveNeeds(0);
    AssignObjectiveDefenders(0);
    AssignObjectiveReinforcements(0);
    ASSERT_EQ(gAiObjectiveCount, 3);
    const AiObjective& victory = gAiObjectives[0];
    const AiObjective& supply = gAiObjectives[1];
    const AiObjective& plain = gAiObjectives[2];
    EXPECT_EQ(+victory.x, 10);
    EXPECT_EQ(+supply.x, 5);
    EXPECT_EQ(+supply.heldSupply, 1);
    EXPECT_EQ(+plain.x, 15);
    EXPECT_EQ(victory.nearestEnemy, 6);
    EXPECT_EQ(victory.enemyCount, 0);
    EXPECT_EQ(supply.nearestEnemy, 4);
    EXPECT_EQ(supply.enemyCount, 1);
    EXPECT_EQ(victory.wanted, 3);
    EXPECT_EQ(supply.wanted, 1);
    EXPECT_EQ(plain.wanted, 0);
    // The victory hex: the antitank by its own table, the rifles by the reinforcement table; nobody else near
    // enough is worth 3 or more for reinforcing, so it stays one short.
    ASSERT_EQ(victory.assigned, 2);
    EXPECT_EQ(victory.units[0], at);
    EXPECT_EQ(victory.units[1], rifles);
    ASSERT_EQ(supply.assigned, 1);
    EXPECT_EQ(supply.units[0], trucked);
    EXPECT_EQ(+trucked->aiTargetX, 5);
    EXPECT_EQ(plain.assigned, 0);
    EXPECT_EQ(tank->aiOrder, AI_ORDER_NONE);
    EXPECT_EQ(enemy->aiOrder, AI_ORDER_NONE);
}

TEST_F(Objectives, StatusComparesTheHolderWithTheBestOtherTiedUnit) {
    Terrain(10, 7, TERRAIN_CITY);  // close terrain: infantry 5, antitank 4, tank 2, recon 2
    struct Case {
        int holder;                         // equipment on the hex, 0 none
        std::initializer_list<int> others;  // tied units off the hex, after the holder
        uint32_t othersFlags;
        bool want;
        int onHexPrio, bestPrio, bestIx;
    } cases[] = {
        {EQ_RIFLES, {}, 0, false, 5, 0, 5},
        {EQ_RIFLES, {EQ_AT}, 0, false, 5, 4, 1},
        {EQ_RECON, {}, 0, true, 2, 0, 5},
        {0, {EQ_AT, EQ_RIFLES, EQ_RIFLES}, 0, true, 0, 5, 1},
        {EQ_PANZER, {EQ_ATGUN}, UNIT_DONE, true, 2, 0, 5},  // immobile and done: left out
        {EQ_AT, {EQ_ATGUN}, UNIT_DONE, false, 4, 0, 5},
        {EQ_AT, {EQ_ATGUN}, 0, false, 4, 4, 1},          // immobile but able: counted
        {EQ_AT, {EQ_RIFLES}, UNIT_DONE, true, 4, 5, 1},  // mobile: counted though done
    };
    for (const Case& c : cases) {
        ClearUnitTable();
        gAiObjectiveCount = 0;
        AiObjective& o = Objective(10, 7, 3, 1, {});
        if (c.holder) o.units[o.assigned++] = Put(0, c.holder, 10, 7);
        int x = 10;
        for (int e : c.others) {
            UnitRecord* u = Put(0, e, x++, 3);
            u->flags |= c.othersFlags;
            o.units[o.assigned++] = u;
        }
        int onHexIx, bestIx, onHexPrio, bestPrio;
        EXPECT_EQ(GetObjectiveStatus(0, &onHexIx, &bestIx, &onHexPrio, &bestPrio), c.want) << c.holder;
        EXPECT_EQ(onHexPrio, c.onHexPrio) << c.holder;
        EXPECT_EQ(onHexIx, c.holder ? 0 : 5) << c.holder;
        EXPECT_EQ(bestPrio, c.bestPrio) << c.holder;
        EXPECT_EQ(bestIx, c.bestIx) << c.holder;
    }
    int onHexIx = 0, bestIx = 0, onHexPrio = 9, bestPrio = 9;
    EXPECT_FALSE(GetObjectiveStatus(1, &onHexIx, &bestIx, &onHexPrio, &bestPrio));  // beyond the list
    EXPECT_EQ(onHexIx + bestIx + onHexPrio + bestPrio, 10);
    gAiObjectives[0].wanted = 0;
    EXPECT_FALSE(GetObjectiveStatus(0, &onHexIx, &bestIx, &onHexPrio, &bestPrio));
    EXPECT_EQ(onHexIx, 5);
    EXPECT_EQ(bestPrio, 0);
}

TEST_F(Objectives, PickUnitForHexTakesTheBestThatCanReachIt) {
    // Open terrain: antitank 5, infantry 4, tank 3. On clear ground the rifles walk 3 hexes, the tank drives 6.
    UnitRecord* tank = Put(0, EQ_PANZER, 10, 11);              // 4 away
    UnitRecord* farRifles = Put(0, EQ_RIFLES, 6, 7);           // 4 away: too far on foot
    UnitRecord* at = Put(0, EQ_AT, 12, 8);                     // 2 away
    UnitRecord* trucked = Put(0, EQ_RIFLES, 10, 3, EQ_TRUCK);  // 4 away: only on its truck (2 a hex)
    trucked->movesLeft = 3;
    trucked->fuel = 40;  // the truck's fuel
    {
        UnitRecord* list[] = {tank, farRifles, at};
        EXPECT_EQ(PickUnitForHex(list, gOpenTerrainPriority, 3, nullptr, 10, 7), 2);
        EXPECT_EQ(PickUnitForHex(list, gOpenTerrainPriority, 2, nullptr, 10, 7), 0);
        EXPECT_EQ(PickUnitForHex(list + 1, gOpenTerrainPriority, 1, nullptr, 10, 7), kNoIndex);
    }
    {
        UnitRecord* list[] = {at, tank};  // the tank ranks lower: never probed, never picked
        EXPECT_EQ(PickUnitForHex(list, gOpenTerrainPriority, 2, nullptr, 10, 7), 0);
    }
    {
        UnitRecord* list[] = {tank, trucked};
        EXPECT_EQ(PickUnitForHex(list, gOpenTerrainPriority, 2, nullptr, 10, 7), 1);
        // The probe leaves the unit's own record as it was.
        EXPECT_EQ(+trucked->movesLeft, 3);
        EXPECT_EQ(+trucked->currentEquipment, EQ_RIFLES);
    }
}

TEST_F(Objectives, PickUnitForHexSeesPastTheExcludedHolderAndLeavesTheGridWhole) {
    UnitRecord* holder = Put(0, EQ_RECON, 10, 7);
    UnitRecord* rifles = Put(0, EQ_RIFLES, 10, 9);
    UnitRecord* list[] = {rifles};
    EXPECT_EQ(PickUnitForHex(list, gOpenTerrainPriority, 1, nullptr, 10, 7), kNoIndex);  // a friend stands there
    EXPECT_EQ(PickUnitForHex(list, gOpenTerrainPriority, 1, holder, 10, 7), 0);
    EXPECT_EQ(SurfacePlayerAt(10, 7), 0);
    EXPECT_EQ(GetOccupancyLayer(10, 7, 0)[1], +holder->slot);

    // A tied unit that has since left the map is not picked, whatever the grid last held.
    UnitRecord* gone = Put(0, EQ_AT, 10, 8);
    gone->state = 0;
    ComputeMoveRange(rifles, 255, 255);
    ASSERT_NE(GetMovePointsAt(0, 11, 9), 255);
    UnitRecord* goneList[] = {gone};
    EXPECT_EQ(PickUnitForHex(goneList, gOpenTerrainPriority, 1, nullptr, 11, 9), kNoIndex);
}

TEST_F(Objectives, PickBetterUnitForHexStopsAtFiveAndSetUnitsOrderOrdersAll) {
    UnitRecord* holder = Put(0, EQ_PANZER, 10, 7);  // reinforcement table: tank 1
    UnitRecord* rifles = Put(0, EQ_RIFLES, 10, 9);  // 2
    UnitRecord* guns = Put(0, EQ_AIRDEF, 10, 8);    // 7, adjacent
    UnitRecord* at = Put(0, EQ_AT, 11, 8);          // 3
    UnitRecord* far = Put(0, EQ_AT, 18, 7);         // 3, out of reach
    {
        UnitRecord* list[] = {rifles, far, at, guns};
        EXPECT_EQ(PickBetterUnitForHex(list, 4, holder, gReinforcePriority), 3);
    }
    {
        // Value 5 or more ends the search: the air defence gun behind a first-rate pick is not looked at.
        UnitRecord* list[] = {rifles, guns, at};
        EXPECT_EQ(PickBetterUnitForHex(list, 3, holder, gReinforcePriority), 1);
        EXPECT_EQ(PickBetterUnitForHex(list, 3, guns, gReinforcePriority), kNoIndex);  // none above 7
        // Open table: rifles 4 then antitank 5 beat the tank's 3.
        EXPECT_EQ(PickBetterUnitForHex(list, 3, holder, gOpenTerrainPriority), 2);
        EXPECT_EQ(SurfacePlayerAt(10, 7), 0);
        SetUnitsOrder(list, 2, AI_ORDER_REFUEL);
        EXPECT_EQ(rifles->aiOrder, AI_ORDER_REFUEL);
        EXPECT_EQ(guns->aiOrder, AI_ORDER_REFUEL);
        EXPECT_EQ(at->aiOrder, AI_ORDER_NONE);
    }
}

// A resupply-ordered holder is topped up where it stands when the objective's status asks for action; a strong
// holder with no better unit tied leaves the objective alone.
TEST_F(Objectives, DefendersTopUpAResupplyingHolderOnlyWhenTheStatusCallsForIt) {
    Terrain(9, 9, TERRAIN_CITY);  // close terrain: infantry 5, antitank 4, recon 2
    struct Case {
        int holder;
        bool replaced;
    } cases[] = {{EQ_RECON, true}, {EQ_RIFLES, false}};
    for (const Case& c : cases) {
        ClearUnitTable();
        gAiObjectiveCount = 0;
        gAiActionBudget = kAiTurnBudget;
        UnitRecord* holder = Put(0, c.holder, 9, 9);
        holder->strength = 7;
        UnitRecord* at = Put(0, EQ_AT, 9, 4);
        AiObjective& o = Objective(9, 9, 3, 2, {holder, at});
        holder->aiOrder = AI_ORDER_RESUPPLY;
        ASSERT_TRUE(CanReplaceUnit(holder));
        DefendObjectives(0);
        EXPECT_EQ(holder->strength, c.replaced ? 10 : 7) << c.holder;
        EXPECT_EQ(gAiActionBudget, kAiTurnBudget - (c.replaced ? 1 : 0)) << c.holder;
        EXPECT_EQ(o.assigned, 2);
    }
    // With the budget spent nothing is done.
    gAiActionBudget = 0;
    gAiObjectives[0].units[0]->strength = 7;
    gAiObjectives[0].units[0]->flags &= ~UNIT_DONE;
    gAiObjectives[0].units[0]->flags |= UNIT_MAY_ACT;
    DefendObjectives(0);
    EXPECT_EQ(gAiObjectives[0].units[0]->strength, 7);
}

TEST_F(Objectives, DefendersMoveTheBestOwnTiedUnitOntoAnEmptyObjective) {
    SetPlayerSlot(2, 0, 0);
    UnitRecord* allyAt = Put(2, EQ_AT, 11, 7);      // the ally's best unit, next to the hex: not the computer's to move
    UnitRecord* tank = Put(0, EQ_PANZER, 10, 11);   // open 3, 4 away
    UnitRecord* at = Put(0, EQ_AT, 12, 8);          // open 5, 2 away
    UnitRecord* rifles = Put(0, EQ_RIFLES, 10, 9);  // open 4, 2 away
    Objective(10, 7, 3, 3, {allyAt, tank, at});
    Objective(4, 4, 3, 1, {rifles});  // held already by nobody, but the rifles are too far
    DefendObjectives(0);
    EXPECT_TRUE(At(at, 10, 7));
    EXPECT_TRUE(At(tank, 10, 11));
    EXPECT_TRUE(At(allyAt, 11, 7));
    EXPECT_TRUE(At(rifles, 10, 9));
    EXPECT_EQ(gAiActionBudget, kAiTurnBudget - 1);
}

TEST_F(Objectives, DefendersSwapAResupplyingHolderThatCannotBeToppedUp) {
    gPrestige[0] = 0;  // no replacements to buy
    UnitRecord* holder = Put(0, EQ_RECON, 10, 7);
    holder->strength = 5;
    holder->movesLeft = 7;  // a recon's range starts from its moves left
    holder->aiOrder = AI_ORDER_RESUPPLY;
    UnitRecord* at = Put(0, EQ_AT, 12, 8);
    Objective(10, 7, 3, 1, {at});
    ASSERT_FALSE(CanReplaceUnit(holder));
    DefendObjectives(0);
    EXPECT_FALSE(At(holder, 10, 7));
    EXPECT_TRUE(At(at, 10, 7));
}

TEST_F(Objectives, ReinforcementsReplaceAWeakerHolderAndSpareAnEqualOne) {
    // Open terrain: antitank 5, infantry 4, tank 3.
    UnitRecord* tank = Put(0, EQ_PANZER, 10, 7);
    UnitRecord* at = Put(0, EQ_AT, 12, 8);
    Objective(10, 7, 3, 2, {tank, at});
    // The second holder's better unit cannot get there; the one that can is no better than the holder.
    UnitRecord* rifles = Put(0, EQ_RIFLES, 4, 4);
    UnitRecord* farAt = Put(0, EQ_AT, 4, 12);
    UnitRecord* tank2 = Put(0, EQ_PANZER, 6, 4);
    Objective(4, 4, 3, 3, {rifles, farAt, tank2});
    ReinforceObjectives(0);
    EXPECT_TRUE(At(at, 10, 7));
    EXPECT_FALSE(At(tank, 10, 7));
    EXPECT_TRUE(At(rifles, 4, 4));
    EXPECT_TRUE(At(farAt, 4, 12));
    EXPECT_TRUE(At(tank2, 6, 4));
}

TEST_F(Objectives, CaptureWalksIntoEmptyEnemyHexesFromTheBoxAroundThem) {
    Owner(10, 7, 2);                                // the enemy's, empty: a prize of score 1
    UnitRecord* tank = Put(0, EQ_PANZER, 4, 7);     // could drive there and is scanned first, but is outside the box
    UnitRecord* rifles = Put(0, EQ_RIFLES, 10, 9);  // inside, 2 away
    Owner(5, 3, 2);                                 // a victory hex with an enemy on it is no prize
    Bit(5, 3, 17);
    UnitRecord* enemy = Put(1, EQ_RIFLES, 5, 3);
    UnitRecord* near = Put(0, EQ_RIFLES, 5, 5);
    CaptureEnemyHexes(0, 3);
    EXPECT_TRUE(At(near, 5, 5));
    EXPECT_EQ(gAiActionBudget, kAiTurnBudget);
    CaptureEnemyHexes(0, 1);
    EXPECT_TRUE(At(rifles, 10, 7));
    EXPECT_TRUE(At(tank, 4, 7));
    EXPECT_TRUE(At(enemy, 5, 3));
}

}  // namespace
