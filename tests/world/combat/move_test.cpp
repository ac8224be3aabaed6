// Movement range: the cost table through the flood, zones of control, occupancy, the two halves and the tie order.
#include "CombatFixture.h"

namespace {
struct MoveRange : Battlefield {
    void SetUp() override {
        Battlefield::SetUp();
        SetMapSize(9, 9);
    }
    static uint16_t State(int half, int x, int y) { return gMoveGrid[y][x].half[half].state; }
};

TEST_F(MoveRange, EveryModeOverEveryTerrainAndGroundThroughTheFlood) {
    for (int ground = 0; ground < 2; ground++) {
        gGroundCondition = uint8_t(ground);
        for (int mode = 0; mode < kMoveModeCount; mode++) {
            for (int terrain = 0; terrain < kTerrainCount; terrain++) {
                SCOPED_TRACE(testing::Message() << "ground " << ground << " mode " << mode << " terrain " << terrain);
                ClearUnitTable();
                SetTerrain(4, 3, terrain);
                UnitRecord* u = Put(0, 0, EQ_MODE0 + mode, 4, 4);
                ComputeMoveRange(u, 255, 255);
                const int cost = GetMoveCost(terrain, mode, ground);
                const int expected = cost == 255 ? 255 : cost == 254 ? 0 : 10 - cost;
                EXPECT_EQ(GetMovePointsAt(0, 4, 3), expected);
                EXPECT_EQ(GetMovePointsAt(0, 4, 4), 10);  // the start hex answers its start points
            }
        }
    }
}

TEST_F(MoveRange, CostTableHoldsTheRulesValues) {
    struct Case {
        int terrain, mode, ground, cost;
    } cases[] = {
        {TERRAIN_CLEAR, 2, 0, 2},         {TERRAIN_FOREST, 2, 0, 4},     {TERRAIN_FOREST, 2, 1, 254},
        {TERRAIN_BOCAGE, 1, 0, 254},      {TERRAIN_HILL, 1, 1, 3},       {TERRAIN_MOUNTAIN, 5, 0, 1},
        {TERRAIN_MOUNTAIN, 3, 1, 254},    {TERRAIN_SWAMP, 0, 0, 4},      {TERRAIN_SWAMP, 0, 1, 2},
        {TERRAIN_SWAMP, 4, 0, 255},       {TERRAIN_SWAMP, 4, 1, 1},      {TERRAIN_OCEAN, 9, 0, 254},
        {TERRAIN_OCEAN, 7, 1, 2},         {TERRAIN_RIVER_FORD, 7, 0, 1}, {TERRAIN_RIVER_FORD, 7, 1, 255},
        {TERRAIN_RIVER_FORD, 9, 0, 3},    {TERRAIN_PORT, 10, 0, 1},      {TERRAIN_STREAM, 4, 0, 254},
        {TERRAIN_ESCARPMENT, 5, 1, 1},    {TERRAIN_RIVER, 8, 0, 255},    {TERRAIN_ROUGH, 8, 1, 3},
        {TERRAIN_FORTIFICATION, 8, 1, 2}, {TERRAIN_FUTURE_USE, 2, 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetMoveCost(c.terrain, c.mode, c.ground), c.cost) << c.terrain << "/" << c.mode;
    EXPECT_EQ(GetRoadMoveCost(2, 1), 2);
    EXPECT_EQ(GetRoadMoveCost(6, 0), 255);
    // Indexes out of range answer impassable instead of reading past the table.
    EXPECT_EQ(GetMoveCost(18, 0, 0), 255);
    EXPECT_EQ(GetMoveCost(0, 11, 0), 255);
    EXPECT_EQ(GetMoveCost(-1, 0, 0), 255);
    EXPECT_EQ(GetRoadMoveCost(40, 0), 255);
}

TEST_F(MoveRange, RoadsCostTheRoadRowAndNavalModesNeverTakeTheFirstStepRuleFromOne) {
    // Wheeled on Clear costs 2, along a road 1.
    UnitRecord* u = Put(0, 0, EQ_MODE0 + 2, 4, 4);
    gGameMap.hexes[4][4].roads = 1 << DIR_N;
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(GetMovePointsAt(0, 4, 3), 9);
    EXPECT_EQ(GetMovePointsAt(0, 5, 4), 8);  // NE has no road
    // A ship leaving a port along a road pays the sea's cost, not the 255 of the road row.
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 9; x++) SetTerrain(x, y, TERRAIN_OCEAN);
    SetTerrain(4, 4, TERRAIN_PORT);
    ClearUnitTable();
    u = Put(0, 0, EQ_MODE0 + 6, 4, 4);
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(GetMovePointsAt(0, 4, 3), 9);
}

TEST_F(MoveRange, FirstStepOnlyTerrainTakesAllPointsAndOnlyFromTheStart) {
    gEquipment[EQ_TANK].maxMove = 3;
    UnitRecord* u = Put(0, 0, EQ_TANK, 4, 4);
    SetTerrain(4, 3, TERRAIN_MOUNTAIN);
    SetTerrain(4, 1, TERRAIN_MOUNTAIN);
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(GetMovePointsAt(0, 4, 3), 0);
    EXPECT_EQ(GetMovePointsAt(0, 4, 1), 255);  // two steps away: never
    EXPECT_EQ(GetMovePointsAt(0, 4, 2), 0);    // three steps round the mountain
    // The outer ring is never entered.
    EXPECT_EQ(State(0, 0, 4), MOVE_BLOCKED);
    EXPECT_EQ(GetMovePointsAt(0, 8, 8), 255);
}

TEST_F(MoveRange, VisibleEnemiesBlockAndZonesEndMovement) {
    UnitRecord* u = Put(0, 0, EQ_TANK, 2, 4);
    Put(1, 0, EQ_INF, 4, 4);
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(State(0, 4, 4), MOVE_BLOCKED);
    for (int d : kHexNeighbourDirs) {
        int16_t x = 4, y = 4;
        ASSERT_TRUE(GetNeighbourHex(d, &x, &y));
        EXPECT_TRUE(State(0, x, y) & MOVE_ZOC) << d;
        EXPECT_NE(GetMovePointsAt(0, x, y), 255) << d;  // may be entered
    }
    // Nothing was ever reached from a zone hex: the flood stops in them.
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 9; x++) {
            if (GetMovePointsAt(0, x, y) == 255 || (x == 2 && y == 4)) continue;
            int16_t px = int16_t(x), py = int16_t(y);
            ASSERT_TRUE(GetNeighbourHex(gMoveGrid[y][x].half[0].backDir, &px, &py));
            EXPECT_FALSE(State(0, px, py) & MOVE_ZOC) << x << "," << y;
        }
    // A unit that starts inside a zone may leave it.
    ClearUnitTable();
    u = Put(0, 0, EQ_TANK, 4, 5);
    Put(1, 0, EQ_INF, 4, 4);
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(GetMovePointsAt(0, 4, 7), 4);
}

TEST_F(MoveRange, HiddenEnemiesOnlyMarkTheirHexAndSurroundings) {
    UnitRecord* u = Put(0, 0, EQ_TANK, 2, 4);
    UnitRecord* enemy = Put(1, 0, EQ_INF, 4, 4);
    enemy->flags &= ~uint32_t(UNIT_SPOTTED);
    ComputeMoveRange(u, 255, 255);
    EXPECT_NE(State(0, 4, 4), MOVE_BLOCKED);
    EXPECT_TRUE(State(0, 4, 4) & MOVE_HIDDEN_ENEMY);
    EXPECT_NE(GetMovePointsAt(0, 4, 4), 255);
    EXPECT_TRUE(State(0, 3, 4) & MOVE_HIDDEN_ZOC);
    EXPECT_FALSE(State(0, 3, 4) & MOVE_ZOC);
    // With fog of war off every enemy is seen.
    gFogOfWar = 0;
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(State(0, 4, 4), MOVE_BLOCKED);
    EXPECT_TRUE(State(0, 3, 4) & MOVE_ZOC);
}

TEST_F(MoveRange, AirAndGroundIgnoreEachOtherButEnemyAircraftBlockAircraft) {
    UnitRecord* plane = Put(0, 0, EQ_FIGHTER, 2, 4);
    Put(1, 0, EQ_TANK, 3, 4);
    Put(0, 1, EQ_INF, 2, 3);
    ComputeMoveRange(plane, 255, 255);
    EXPECT_EQ(State(0, 3, 4) & 0xFF00, 0);  // reached, no marks
    EXPECT_EQ(GetMovePointsAt(0, 2, 3), 8);
    // The ground units still stand in the surface layer.
    EXPECT_EQ(gMoveGrid[4][3].half[0].surfacePlayer, 1);
    EXPECT_EQ(gMoveGrid[4][2].half[0].airPlayer, 0);
    Put(1, 1, EQ_FIGHTER, 5, 4);
    ComputeMoveRange(plane, 255, 255);
    EXPECT_EQ(State(0, 5, 4), MOVE_BLOCKED);
    EXPECT_TRUE(State(0, 4, 4) & MOVE_ZOC);
    // A tank passes under the enemy fighter.
    UnitRecord* tank = Put(0, 2, EQ_TANK, 6, 6);
    ComputeMoveRange(tank, 255, 255);
    EXPECT_EQ(State(0, 5, 4) & 0xFF00, 0);
}

TEST_F(MoveRange, BattleshipsKeepOffTheCoastAndOffFriendlyNeighbours) {
    SetMapSize(14, 9);
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 14; x++) SetTerrain(x, y, TERRAIN_OCEAN);
    SetTerrain(6, 4, TERRAIN_PORT);
    SetTerrain(6, 5, TERRAIN_CLEAR);
    UnitRecord* ship = Put(0, 0, EQ_BATTLESHIP, 3, 4);
    Put(0, 1, EQ_DESTROYER, 10, 4);
    ComputeMoveRange(ship, 255, 255);
    EXPECT_EQ(State(0, 6, 4), MOVE_BLOCKED);   // port beside land
    EXPECT_EQ(GetMovePointsAt(0, 1, 4), 255);  // second ring
    EXPECT_EQ(GetMovePointsAt(0, 9, 4), 255);  // beside a friend: pass, not stop
    EXPECT_TRUE(State(0, 9, 4) & MOVE_FRIEND);
    EXPECT_EQ(GetMovePointsAt(0, 11, 4), 255);
    EXPECT_EQ(GetMovePointsAt(0, 8, 4), 1);
    // A destroyer has neither rule.
    UnitRecord* small = Put(0, 2, EQ_DESTROYER, 3, 2);
    ComputeMoveRange(small, 255, 255);
    EXPECT_NE(GetMovePointsAt(0, 5, 4), 255);
}

TEST_F(MoveRange, OrganicTransportGetsTheSecondHalf) {
    UnitRecord* u = Put(0, 0, EQ_INF, 4, 4);
    u->organicTransport = EQ_TRUCK;
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(GetMovePointsAt(0, 4, 4), 3);
    EXPECT_EQ(GetMovePointsAt(1, 4, 4), 8);
    EXPECT_EQ(GetMovePointsAt(0, 4, 3), 2);  // Leg on Clear 1
    EXPECT_EQ(GetMovePointsAt(1, 4, 3), 6);  // Wheeled on Clear 2
    EXPECT_EQ(+u->currentEquipment, EQ_INF);
    EXPECT_EQ(u->movesLeft, 8);  // the full move of the last equipment flooded
    // Riding the truck after a move: one flood, into the truck's half.
    u->currentEquipment = EQ_TRUCK;
    u->flags |= UNIT_OVERRUN;
    u->movesLeft = 4;
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(GetMovePointsAt(1, 4, 3), 2);
    EXPECT_EQ(GetMovePointsAt(0, 4, 3), 255);
}

TEST_F(MoveRange, AmongEqualPointsTheFirstPushedIsTakenFirst) {
    gMoveQueueCount = 0;
    PushMoveQueue(1, 1, 5);
    PushMoveQueue(2, 2, 5);
    PushMoveQueue(3, 3, 7);
    PushMoveQueue(4, 4, 5);
    PushMoveQueue(5, 5, 2);
    const int order[] = {3, 1, 2, 4, 5};
    for (int want : order) {
        int x, y, p;
        ASSERT_TRUE(PopMoveQueue(&x, &y, &p));
        EXPECT_EQ(x, want);
    }
    EXPECT_FALSE(PopMoveQueue(nullptr, nullptr, nullptr));
    // In the flood: (5,3) is reached at equal points from NE (pushed first) and SE of the start.
    UnitRecord* u = Put(0, 0, EQ_INF, 3, 3);
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(GetMovePointsAt(0, 5, 3), 1);
    EXPECT_EQ(gMoveGrid[3][5].half[0].backDir, DIR_NW);
}

TEST_F(MoveRange, TheQueueNeverOverflows) {
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 50; x++) gMoveGrid[y][x].half[0].state = MOVE_UNREACHED;
    gMoveQueueCount = 0;
    for (int i = 0; i < kMoveQueueSize; i++) ASSERT_TRUE(PushMoveQueue(i % 50, i / 50, 1 + i % 7));
    EXPECT_FALSE(PushMoveQueue(1, 1, 3));
    EXPECT_EQ(gMoveQueueCount, kMoveQueueSize);
    // Entries a hex has outgrown are dropped to make room, keeping the order of the others.
    gMoveGrid[0][0].half[0].state = 200;
    EXPECT_TRUE(PushMoveQueue(1, 1, 3));
    EXPECT_EQ(gMoveQueueCount, kMoveQueueSize);
    int x, y, p;
    ASSERT_TRUE(PopMoveQueue(&x, &y, &p));
    EXPECT_EQ(p, 7);
}

TEST_F(MoveRange, StartPointsAreClampedAndSupplyCapsThem) {
    UnitRecord* u = Put(0, 0, EQ_INF, 4, 4);
    u->movesLeft = 255;
    gSupplyRule = 0;
    ComputeMoveRange(u, 255, 255);
    // Two floods reset moves to the full move; a single flood keeps the 255.
    u->movesLeft = 255;
    u->flags |= UNIT_OVERRUN;
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(GetMovePointsAt(0, 4, 4), 254);
    EXPECT_EQ(gMoveStartPoints, 254);
    gSupplyRule = 1;
    gEquipment[EQ_TANK].maxFuel = 50;
    UnitRecord* t = Put(0, 1, EQ_TANK, 6, 6);
    t->fuel = 2;
    EXPECT_EQ(GetMovePoints(t), 2);
    t->organicTransport = 0;
    gSupplyRule = 0;
    EXPECT_EQ(GetMovePoints(t), 6);
    gSupplyRule = 1;
    // A foot unit pays with its truck's fuel.
    gEquipment[EQ_TRUCK].maxFuel = 30;
    u->organicTransport = EQ_TRUCK;
    u->movesLeft = 3;
    u->fuel = 1;
    EXPECT_EQ(GetMovePoints(u), 1);
}

TEST_F(MoveRange, ABridgingFriendOnAFordLetsOthersCrossAtRoadCost) {
    SetTerrain(4, 3, TERRAIN_RIVER_FORD);
    UnitRecord* u = Put(0, 0, EQ_TANK, 4, 4);
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(GetMovePointsAt(0, 4, 3), 0);  // 254 on dry ground: the first step only
    EXPECT_EQ(GetMovePointsAt(0, 4, 2), 3);  // round it
    Put(0, 1, EQ_BRIDGER, 4, 3);
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(State(0, 4, 3) & 0xFF, 5);
    EXPECT_EQ(GetMovePointsAt(0, 4, 3), 255);  // a friend stands there
    EXPECT_EQ(GetMovePointsAt(0, 4, 2), 4);
    // Only the active player's bridges count.
    gActivePlayer = 1;
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(GetMovePointsAt(0, 4, 2), 3);
}

TEST_F(MoveRange, UnitsThatMayNotMoveOrAreNotThereGetNoPoints) {
    UnitRecord* u = Put(0, 0, EQ_TANK, 4, 4);
    u->flags |= UNIT_DONE;
    ComputeMoveRange(u, 255, 255);
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 9; x++) EXPECT_EQ(GetMovePointsAt(0, x, y), 255);
    EXPECT_EQ(State(0, 0, 0), MOVE_BLOCKED);
    EXPECT_EQ(gMoveGrid[4][4].half[0].surfacePlayer, 0);
    // Null and off-map units leave the grid as it was.
    const MoveGridCell before = gMoveGrid[3][3];
    ComputeMoveRange(nullptr, 255, 255);
    u->state = 1;
    ComputeMoveRange(u, 255, 255);
    u->state = 2;
    u->x = 60;
    ComputeMoveRange(u, 255, 255);
    EXPECT_EQ(std::memcmp(&before, &gMoveGrid[3][3], sizeof before), 0);
    EXPECT_EQ(GetMovePointsAt(2, 4, 4), 255);
    EXPECT_EQ(GetMovePointsAt(0, -1, 4), 255);
}

TEST_F(MoveRange, OccupancyGridAndIgnoredUnit) {
    Put(0, 3, EQ_TANK, 2, 2);
    Put(1, 7, EQ_FIGHTER, 2, 2);
    gUnitTable[1][8] = gUnitTable[1][7];
    gUnitTable[1][8].state = 1;  // off the map
    gPlayerSlots[1].active = 1;
    BuildOccupancyGrid();
    EXPECT_EQ(gMoveGrid[2][2].half[0].surfaceSlot, 3);
    EXPECT_EQ(gMoveGrid[2][2].half[0].airSlot, 7);
    gPlayerSlots[1].active = 0;
    BuildOccupancyGrid();
    EXPECT_GE(gMoveGrid[2][2].half[0].airPlayer, 4);
    gPlayerSlots[1].active = 1;
    // A range computed with an enemy left out neither blocks nor lists it.
    UnitRecord* u = Put(0, 0, EQ_TANK, 4, 4);
    Put(1, 0, EQ_INF, 5, 4);
    ComputeMoveRange(u, 1, 0);
    EXPECT_EQ(State(0, 5, 4) & 0xFF00, 0);
    EXPECT_GE(gMoveGrid[4][5].half[0].surfacePlayer, 4);
}
}  // namespace
