// Paths and moves: the route is a cheapest one, hidden enemies cut it where they stand, direct moves skip the grid.
#include <queue>
#include <random>

#include "CombatFixture.h"

namespace {
struct Paths : Battlefield {
    void SetUp() override {
        Battlefield::SetUp();
        SetMapSize(12, 10);
    }
    static uint16_t State(int x, int y) { return gMoveGrid[y][x].half[0].state; }
    // gBestPath runs backwards: entry 0 is the destination and entry gBestPathCount the start. The
    // walk goes from start to destination and charges each hex entered, so the start's own terrain
    // is free.
    static int RouteCost(int mode) {
        int sum = 0;
        for (int i = gBestPathCount; i > 0; i--) {
            const PathStep& from = gBestPath[i];
            const PathStep& to = gBestPath[i - 1];
            EXPECT_EQ(GetHexDistance(from.x, from.y, to.x, to.y), 1);
            sum += GetMoveCost(GetHexTerrain(to.x, to.y), mode, 0);
        }
        return sum;
    }
};

TEST_F(Paths, TheRouteFoundIsACheapestRoute) {
    const int terrains[] = {TERRAIN_CLEAR, TERRAIN_FOREST, TERRAIN_BOCAGE, TERRAIN_HILL,
                            TERRAIN_SWAMP, TERRAIN_SAND,   TERRAIN_RIVER,  TERRAIN_ROUGH};
    std::mt19937 rng(7);
    for (int round = 0; round < 20; round++) {
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 12; x++) SetTerrain(x, y, terrains[rng() % 8]);
        SetTerrain(5, 5, TERRAIN_CLEAR);
        ClearUnitTable();
        gEquipment[EQ_TANK].maxMove = 30;
        UnitRecord* u = Put(0, 0, EQ_TANK, 5, 5);
        ComputeMoveRange(u, 255, 255);
        // Our own shortest distances, ring excluded.
        int dist[10][12];
        for (auto& row : dist)
            for (int& d : row) d = 1 << 20;
        dist[5][5] = 0;
        using Item = std::pair<int, int>;
        // A min-heap of cost and y * 12 + x. The start (5,5) is 65, which splits back into 65 % 12
        // = 5 and 65 / 12 = 5.
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        open.push({0, 5 * 12 + 5});
        while (!open.empty()) {
            const auto [d, at] = open.top();
            open.pop();
            const int x = at % 12, y = at / 12;
            if (d > dist[y][x]) continue;
            for (int dir : kHexNeighbourDirs) {
                int16_t nx = int16_t(x), ny = int16_t(y);
                if (!GetNeighbourHex(dir, &nx, &ny) || nx <= 0 || ny <= 0 || nx >= 11 || ny >= 9) continue;
                const int c = GetMoveCost(GetHexTerrain(nx, ny), 0, 0);
                // A cost of 254 is closed here, while the flood lets such a hex beside the start
                // be entered for all points. A terrain with that cost for mode 0 cannot join the
                // list above without a first-step case here.
                if (c >= 254 || d + c >= dist[ny][nx]) continue;
                dist[ny][nx] = d + c;
                open.push({d + c, ny * 12 + nx});
            }
        }
        for (int y = 1; y < 9; y++)
            for (int x = 1; x < 11; x++) {
                if (dist[y][x] > 30) {
                    EXPECT_EQ(GetMovePointsAt(0, x, y), 255);
                    continue;
                }
                // A hex at cost 30 is still reached, with 0 points left, which is why the test
                // above is > 30 and not >= 30.
                ASSERT_EQ(GetMovePointsAt(0, x, y), 30 - dist[y][x]) << x << "," << y;
                ASSERT_EQ(ReturnBestMove(0, x, y, 5, 5), PATH_WHOLE);
                EXPECT_EQ(+gBestPath[0].x, x);
                EXPECT_EQ(+gBestPath[gBestPathCount].x, 5);
                EXPECT_EQ(+gBestPath[gBestPathCount].y, 5);
                // Several routes can tie, so the cost is compared and not the hexes.
                EXPECT_EQ(RouteCost(0), dist[y][x]);
            }
    }
}

TEST_F(Paths, HiddenEnemiesCutTheMoveAtTheAmbush) {
    // Mover at (2,4) heading east along a corridor, row 4: (3,4), (4,4), (5,4), (6,4); all else is river.
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 12; x++) SetTerrain(x, y, y == 4 ? TERRAIN_CLEAR : TERRAIN_RIVER);
    // stopX is the column where the unit has to end up, 2 meaning that it never left. A friendX of
    // 0 stands for no friend, so a case cannot place one in column 0.
    struct Case {
        const char* what;
        int enemyX, enemyY, destX;
        int answer, stopX;
        bool ambushed;
        int friendX = 0;
    } cases[] = {
        {"next to the first step, the next hex holds it", 4, 4, 6, PATH_AMBUSHED, 3, true},
        {"first step is the enemy's hex", 3, 4, 6, PATH_AMBUSHED, 2, true},
        {"destination holds the enemy", 6, 4, 6, PATH_AMBUSHED, 5, true},
        {"destination in a hidden zone, route clear", 7, 3, 6, PATH_HIDDEN_ZOC, 6, false},
        {"zone beside the route only", 5, 3, 6, PATH_HIDDEN_ZOC, 4, false},
        // A friend stands on the cut hex (4,4): the unit stops short of it instead of sharing its hex.
        {"the cut hex holds a friend", 5, 4, 6, PATH_AMBUSHED, 3, true, 4},
        {"the hex before the enemy's holds a friend", 4, 4, 6, PATH_AMBUSHED, 2, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearUnitTable();
        UnitRecord* u = Put(0, 0, EQ_TANK, 2, 4);
        UnitRecord* e = Put(1, 4, EQ_INF, c.enemyX, c.enemyY);
        // This has to come before the range is computed: a seen enemy would block its hex or end
        // the flood in its zone instead of cutting the move later.
        e->flags &= ~uint32_t(UNIT_SPOTTED);
        if (c.friendX) Put(0, 1, EQ_INF, c.friendX, 4);
        ComputeMoveRange(u, 255, 255);
        MoveUnit(0, 0, c.destX, 4, false, false);
        EXPECT_EQ(gPathResult, c.answer);
        EXPECT_EQ(+u->x, c.stopX);
        EXPECT_EQ(+u->y, 4);
        EXPECT_EQ(gAmbushed != 0, c.ambushed);
        // A stop in a hidden zone is no ambush, so the ambusher's globals are read for ambushed
        // cases only.
        if (c.ambushed) {
            EXPECT_EQ(gAmbushHexX, c.enemyX);
            EXPECT_EQ(gAmbusherPlayer, 1);
            EXPECT_EQ(gAmbusherSlot, 4);
        }
    }
}

TEST_F(Paths, EqualPredecessorsStraightenTowardTheStartButFlagsBlockTheSwap) {
    UnitRecord* u = Put(0, 0, EQ_INF, 2, 4);
    u->movesLeft = 6;
    // UNIT_OVERRUN makes the range a single flood with the 6 moves set above; two floods would
    // reset them to the full move.
    u->flags |= UNIT_OVERRUN;
    ComputeMoveRange(u, 255, 255);
    // Every hex the route passes is one step nearer the start than the one before.
    ASSERT_EQ(ReturnBestMove(0, 6, 2, 2, 4), PATH_WHOLE);
    for (int i = 0; i < gBestPathCount; i++)
        EXPECT_EQ(GetHexDistance(gBestPath[i + 1].x, gBestPath[i + 1].y, 2, 4) + 1,
                  GetHexDistance(gBestPath[i].x, gBestPath[i].y, 2, 4));
    // At (4,4) a neighbour with the back hex's points but nearer the start replaces it; one with a flag bit never.
    int swaps = 0;
    int16_t px = 4, py = 4;
    ASSERT_TRUE(GetNeighbourHex(gMoveGrid[4][4].half[0].backDir, &px, &py));
    for (int d : kHexNeighbourDirs) {
        int16_t qx = 4, qy = 4;
        GetNeighbourHex(d, &qx, &qy);
        // A candidate has the same whole state as the back hex and a smaller sum of row and column
        // distance to the start (2,4): (3,4) scores 1, (3,3) scores 2. The sum uses raw
        // coordinates, not hex distance.
        if ((qx != px || qy != py) && State(qx, qy) == State(px, py) &&
            std::abs(4 - qy) + std::abs(2 - qx) < std::abs(4 - py) + std::abs(2 - px)) {
            ASSERT_EQ(ReturnBestMove(0, 4, 4, 2, 4), PATH_WHOLE);
            EXPECT_EQ(+gBestPath[1].x, qx);
            EXPECT_EQ(+gBestPath[1].y, qy);
            // One extra bit makes the two states differ, so the route returns to the back hex. The
            // bit stays set, which also keeps this neighbour from competing while the remaining
            // directions are tried.
            gMoveGrid[qy][qx].half[0].state |= MOVE_HIDDEN_ZOC >> 1;
            ASSERT_EQ(ReturnBestMove(0, 4, 4, 2, 4), PATH_WHOLE);
            EXPECT_EQ(+gBestPath[1].x, px);
            swaps++;
        }
    }
    // Without this the test would pass even if no neighbour ever qualified.
    EXPECT_GT(swaps, 0);
}

TEST_F(Paths, DirectMovesSkipTheGridAndBadMovesChangeNothing) {
    gEquipment[EQ_TANK].maxFuel = 40;
    UnitRecord* u = Put(0, 0, EQ_TANK, 3, 3);
    u->entrenchLevel = 3;
    SetTerrain(3, 2, TERRAIN_FOREST);
    ClearMoveGrid();  // a grid that belongs to nobody
    EXPECT_EQ(MoveUnit(0, 0, 3, 2, true, false), 0);
    EXPECT_EQ(+u->x, 3);
    EXPECT_EQ(+u->y, 2);
    EXPECT_EQ(gPathResult, PATH_WHOLE);
    EXPECT_EQ(u->entrenchLevel, 0);
    EXPECT_EQ(u->fuel, 38);  // the step's own cost, Forest for Track
    // A direct move off the map is refused.
    EXPECT_EQ(MoveUnit(0, 0, 30, 2, true, false), 0);
    EXPECT_EQ(+u->x, 3);
    // No route: the unit stays, entrenchment and fuel unchanged.
    u->entrenchLevel = 2;
    ComputeMoveRange(u, 255, 255);
    // (11,9) is a corner of the outer ring, which no range enters.
    EXPECT_EQ(MoveUnit(0, 0, 11, 9, false, false), 0);
    EXPECT_EQ(gPathResult, PATH_NONE);
    EXPECT_EQ(+u->x, 3);
    EXPECT_EQ(+u->y, 2);
    EXPECT_EQ(u->entrenchLevel, 2);
    EXPECT_EQ(u->fuel, 38);
    // A move of no steps: one entry, no fuel.
    EXPECT_EQ(MoveUnit(0, 0, 3, 2, false, true), 1);
    EXPECT_EQ(gBestPathCount, 0);
    EXPECT_EQ(u->fuel, 38);
    // A normal move spends what the route cost.
    ComputeMoveRange(u, 255, 255);
    // Three hexes entered at 1 each take the fuel from 38 to 35; the Forest hex being left costs
    // nothing.
    MoveUnit(0, 0, 3, 5, false, false);
    EXPECT_EQ(+u->y, 5);
    EXPECT_EQ(u->fuel, 35);
    // Bad players, slots and units off the map.
    EXPECT_EQ(MoveUnit(4, 0, 1, 1, true, false), 0);
    EXPECT_EQ(MoveUnit(0, 100, 1, 1, true, false), 0);
    EXPECT_EQ(MoveUnit(0, 5, 1, 1, true, false), 0);
    // Column 45 is off this map, and 3 in the next call is not a half.
    EXPECT_EQ(ReturnBestMove(0, 45, 3, 3, 3), PATH_NONE);
    EXPECT_EQ(ReturnBestMove(3, 3, 3, 3, 3), PATH_NONE);
}

TEST_F(Paths, ARouteLongerThanTheListIsRefused) {
    SetMapSize(45, 40);
    gEquipment[EQ_INF].maxMove = 200;
    UnitRecord* u = Put(0, 0, EQ_INF, 1, 1);
    ComputeMoveRange(u, 255, 255);
    // Shows that the range does reach the hex, so the refusal below comes from the route's length
    // and not from missing points.
    ASSERT_NE(GetMovePointsAt(0, 43, 38), 255);
    EXPECT_EQ(ReturnBestMove(0, 43, 38, 1, 1), PATH_NONE);
    EXPECT_EQ(MoveUnit(0, 0, 43, 38, false, false), 0);
    EXPECT_EQ(+u->x, 1);
    EXPECT_EQ(ReturnBestMove(0, 20, 20, 1, 1), PATH_WHOLE);
    // The start sits at index gBestPathCount, so that index itself has to fit in the list, not
    // just the number of steps.
    EXPECT_LT(gBestPathCount, kBestPathSize);
}
}  // namespace
