// The dice sequence and ranges, and hex geometry as tables and properties.
#include <gtest/gtest.h>

#include <cstring>
#include <queue>

#include "platform/Clock.h"
#include "shell/Loop.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"

// Pins the random numbers, the clock seed and the hex geometry, partly with fixed tables and
// partly with properties tried over a full 45 by 40 map. The tests that draw numbers share one
// generator, so they set a seed first and raise gNetworkGame where a restart must be certain. The
// hex tests that need a map of known size call FullMap before they ask about neighbours. Single
// steps between neighbours then serve as the measure for distances and directions.
TEST(Dice, SeedOneDrawsTheKnownSequence) {
    gNetworkGame = 1;  // force a re-seed whatever gSeed held
    SetSeed(1, __LINE__, "test");
    gNetworkGame = 0;
    // The values fit the classic generator state * 214013 + 2531011 with bits 16 to 30 as the
    // result: from state 1 the step gives 2745024, and 2745024 >> 16 is 41.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int want : expected) EXPECT_EQ(DrawRandom(), want);
}

TEST(Dice, TheClockSeedComesFromThePlatformsCalendar) {
    // On the virtual clock of headless runs the calendar moves only with it, so a run seeds alike each time.
    PlatClockSetVirtual(true);
    // Moves to the start of a whole second: at 250 ms past it advances 750, and at 0 the outer %
    // 1000 makes it 0 instead of 1000. From there 999 ms must stay in the same second and one more
    // must leave it.
    PlatClockAdvance((1000 - PlatTime() % 1000) % 1000);
    const uint32_t first = GetTimeSeed();
    EXPECT_EQ(first, uint32_t(PlatCalendarSeconds()));
    PlatClockAdvance(999);
    EXPECT_EQ(GetTimeSeed(), first);
    PlatClockAdvance(1);
    EXPECT_EQ(GetTimeSeed(), first + 1);
    PlatClockAdvance(60000);
    EXPECT_EQ(GetTimeSeed(), first + 61);
    PlatClockSetVirtual(false);
}

TEST(Dice, RollsKeepTheirRanges) {
    gNetworkGame = 1;
    SetSeed(7, __LINE__, "test");
    gNetworkGame = 0;
    // A die with zero or fewer sides counts as 1, so 2d0 is 2 and 1d-4 is 1, while no dice at all
    // give 0.
    struct Case {
        int count, sides, low, high;
    } cases[] = {{1, 20, 1, 20}, {3, 6, 3, 18}, {0, 6, 0, 0}, {2, 0, 2, 2}, {1, -4, 1, 1}};
    for (const Case& c : cases) {
        int seenLow = 1000, seenHigh = -1;
        // The rarest ends are 3 and 18 on 3d6, each 1 in 216, so 4000 rolls should meet them about
        // 18 times. The fixed seed makes the outcome the same on each run.
        for (int i = 0; i < 4000; i++) {
            const int r = RollDice(c.count, c.sides, __LINE__, "test");
            ASSERT_GE(r, +(c.low));
            ASSERT_LE(r, +(c.high));
            seenLow = std::min(seenLow, r);
            seenHigh = std::max(seenHigh, r);
        }
        EXPECT_EQ(seenLow, +(c.low)) << c.count << "d" << c.sides;
        EXPECT_EQ(seenHigh, +(c.high)) << c.count << "d" << c.sides;
    }
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-3), 0);
    for (int i = 0; i < 1000; i++) ASSERT_LT(RandomBelow(7), 7);
}

TEST(Dice, SameSeedRestartsOnlyInNetworkGames) {
    gNetworkGame = 1;
    SetSeed(1234, __LINE__, "test");
    const int first = DrawRandom();
    SetSeed(1234, __LINE__, "test");
    EXPECT_EQ(DrawRandom(), first);  // network: the sequence restarts
    gNetworkGame = 0;
    // The seed equals the one already held, so outside network games the call leaves the generator
    // where it was and the next draw is the second of the sequence.
    SetSeed(1234, __LINE__, "test");
    EXPECT_NE(DrawRandom(), first);  // local: the sequence runs on
    SetSeed(99, __LINE__, "test");
    EXPECT_EQ(gSeed, 99u);
}

namespace {
// The defaults fill the whole array of cells. Smaller sizes leave cells that exist in memory but
// lie off the map, which the accessor test relies on.
void FullMap(int w = 45, int h = 40) {
    std::memset(&gGameMap, 0, sizeof gGameMap);
    gGameMap.width = uint16_t(w);
    gGameMap.height = uint16_t(h);
}
}  // namespace

TEST(Hex, NeighbourTable) {
    FullMap();
    // Odd columns sit half a hex lower, so a diagonal step changes the row depending on the
    // column: NE from 0,5 goes up to 1,4, but NE from 1,5 stays in row 5 at 2,5.
    struct Case {
        int dir, x, y;
        bool on;
        int nx, ny;
    } cases[] = {
        {DIR_NE, 0, 5, true, 1, 4},  {DIR_NE, 1, 5, true, 2, 5},   {DIR_SE, 1, 39, false, 0, 0},
        {DIR_NW, 0, 0, false, 0, 0}, {DIR_N, 0, 0, false, 0, 0},   {DIR_S, 2, 2, true, 2, 3},
        {DIR_SW, 2, 2, true, 1, 2},  {DIR_SW, 1, 2, true, 0, 3},   {DIR_NW, 1, 2, true, 0, 2},
        {DIR_NW, 2, 2, true, 1, 1},  {DIR_SE, 44, 3, false, 0, 0}, {DIR_E, 3, 3, true, 4, 3},
    };
    for (const Case& c : cases) {
        int16_t x = int16_t(c.x), y = int16_t(c.y);
        EXPECT_EQ(GetNeighbourHex(c.dir, &x, &y), +(c.on)) << c.dir << " from " << c.x << "," << c.y;
        if (c.on) {
            EXPECT_EQ(x, +(c.nx));
            EXPECT_EQ(y, +(c.ny));
        }
    }
    int16_t x = 3, y = 3;
    // A direction outside the table is no failure: the call returns true and leaves the
    // coordinates alone.
    EXPECT_TRUE(GetNeighbourHex(9, &x, &y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
}

TEST(Hex, EveryNeighbourStepsBackByTheReverseDirection) {
    FullMap();
    for (int x = 0; x < 45; x++)
        for (int y = 0; y < 40; y++)
            for (int d : kHexNeighbourDirs) {
                int16_t nx = int16_t(x), ny = int16_t(y);
                // Border hexes lack some neighbours. Where a step does succeed, the way back leads
                // to a hex known to be on the map, so it must succeed too.
                if (!GetNeighbourHex(d, &nx, &ny)) continue;
                ASSERT_EQ(GetHexDistance(x, y, nx, ny), 1);
                ASSERT_EQ(GetHexDirection(x, y, nx, ny), d);
                int16_t bx = nx, by = ny;
                ASSERT_TRUE(GetNeighbourHex(ReverseDirection(d), &bx, &by));
                ASSERT_EQ(bx, x);
                ASSERT_EQ(by, y);
            }
}

// Walks outward from each start one neighbour step at a time, so the first visit to a hex gives
// its true step count, and compares that with the direct formula for all 1800 hexes.
TEST(Hex, DistanceEqualsBreadthFirstDistance) {
    FullMap();
    const int starts[][2] = {{0, 0}, {7, 11}, {44, 39}, {22, 20}, {1, 38}};
    for (const auto& s : starts) {
        int dist[40][45];
        // Filling the bytes with 0xFF makes each int -1, the mark for a hex not yet reached.
        std::memset(dist, -1, sizeof dist);
        std::queue<std::pair<int, int>> q;
        dist[s[1]][s[0]] = 0;
        q.push({s[0], s[1]});
        while (!q.empty()) {
            auto [x, y] = q.front();
            q.pop();
            for (int d : kHexNeighbourDirs) {
                int16_t nx = int16_t(x), ny = int16_t(y);
                // The neighbour check must come first, since it keeps coordinates off the map from
                // indexing dist.
                if (GetNeighbourHex(d, &nx, &ny) && dist[ny][nx] < 0) {
                    dist[ny][nx] = dist[y][x] + 1;
                    q.push({nx, ny});
                }
            }
        }
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 45; x++) ASSERT_EQ(GetHexDistance(s[0], s[1], x, y), dist[y][x]) << x << "," << y;
    }
    EXPECT_EQ(GetHexDistance(2, 2, 3, 2), 1);
    EXPECT_EQ(GetHexDistance(2, 2, 4, 2), 2);
    EXPECT_EQ(GetHexDistance(0, 0, 0, 3), 3);
    // Three columns allow a drop of one and a half rows for free, and 3,1 lies exactly that much
    // lower, so the row adds nothing to the distance.
    EXPECT_EQ(GetHexDistance(0, 0, 3, 1), 3);
}

// GetHexDirection also sets gHexSideMask, so each mask must be read before the next call. A tie
// sets the bits of both sides it falls between: 0x03 for N and NE, 0x0A for due east.
TEST(Hex, DirectionsAndSideMasks) {
    EXPECT_EQ(GetHexDirection(2, 2, 4, 2), DIR_E);
    EXPECT_EQ(gHexSideMask, 0x0A);
    EXPECT_EQ(GetHexDirection(4, 2, 2, 2), DIR_W);
    EXPECT_EQ(gHexSideMask, 0xA0);
    EXPECT_EQ(GetHexDirection(2, 2, 2, 2), DIR_N);
    EXPECT_EQ(gHexSideMask, 0);
    EXPECT_EQ(GetHexDirection(2, 2, 2, 7), DIR_S);
    EXPECT_EQ(GetHexDirection(2, 2, 3, 0), DIR_NE);  // exactly between N and NE
    EXPECT_EQ(gHexSideMask, 0x03);
    EXPECT_EQ(GetHexDirection(2, 2, 5, 2), DIR_SE);  // clear-cut: no mask
    EXPECT_EQ(gHexSideMask, 0);
}

TEST(Hex, CentresAndPixelsRoundTrip) {
    int px, py;
    GetHexCenter(1, 0, &px, &py);
    EXPECT_EQ(px, 30);
    EXPECT_EQ(py, 25);
    GetHexCenter(2, 0, &px, &py);
    EXPECT_EQ(px, 75);
    EXPECT_EQ(py, 0);
    EXPECT_EQ(GetHexCenterX(0), -15);
    // Starts at 1 because column 0 has its centres at x = -15, left of the picture, and even
    // columns have their row 0 centres on its top edge.
    for (int x = 1; x < 45; x++)
        for (int y = 1; y < 40; y++) {
            GetHexCenter(x, y, &px, &py);
            int hx = -1, hy = -1;
            ASSERT_TRUE(MapPixelToHex(px, py, &hx, &hy));
            ASSERT_EQ(hx, x);
            ASSERT_EQ(hy, y);
            // A few pixels off the centre still lie inside the hex.
            ASSERT_TRUE(MapPixelToHex(px + 10, py - 12, &hx, &hy));
            ASSERT_EQ(hx, x);
            ASSERT_EQ(hy, y);
        }
    int hx, hy;
    // Pixel 45 is 15 right of column 1's centre at 30 and 30 left of column 2's at 75.
    ASSERT_TRUE(MapPixelToHex(45, 25, &hx, &hy));
    EXPECT_EQ(hx, 1);
}

TEST(Hex, ScreenToHexGoesThroughTheView) {
    const ViewRect saved = gViewRect;
    gViewRect = {40, 35, 599, 438};
    gMapScrollX = 90;
    gMapScrollY = 100;
    int x, y;
    EXPECT_FALSE(ScreenToHex(39, 100, &x, &y));
    EXPECT_FALSE(ScreenToHex(100, 439, &x, &y));
    int px, py;
    GetHexCenter(5, 6, &px, &py);
    // Undoes the scroll and adds the view's corner: column 5 has its centre at 210, which appears
    // at 210 - 90 + 40 = 160 on screen.
    ASSERT_TRUE(ScreenToHex(px - 90 + 40, py - 100 + 35, &x, &y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    gViewRect = saved;
    gMapScrollX = gMapScrollY = 0;
}

TEST(Hex, FacingsOfVectors) {
    // Headings run counter-clockwise from east at 0, with up 4, left 8 and down 12, as screen y
    // grows downward. An exact diagonal takes the vertical heading, so 10,-10 gives 4 while the
    // flatter 10,-6 gives 2.
    struct Case {
        int dx, dy, facing;
    } cases[] = {{0, 0, 0}, {10, 0, 0}, {0, -10, 4}, {-10, 0, 8}, {0, 10, 12}, {10, -10, 4}, {10, -6, 2}, {10, 10, 12}};
    for (const Case& c : cases)
        EXPECT_EQ(HeadingFromVector(100, 100, 100 + c.dx, 100 + c.dy), +(c.facing)) << c.dx << "," << c.dy;
    EXPECT_EQ(gHeadingTable[0], 4);
    EXPECT_EQ(gHeadingTable[12], 0);
}

TEST(Hex, AccessorsNeverLeaveTheirTables) {
    FullMap(20, 15);
    gGameMap.hexes[3][4].terrain = TERRAIN_HILL;
    gGameMap.hexes[3][4].roads = 0x01;
    EXPECT_EQ(GetHexTerrain(4, 3), TERRAIN_HILL);
    EXPECT_TRUE(HexHasRoad(4, 3));
    EXPECT_EQ(GetHexTerrain(25, 3), TERRAIN_CLEAR);
    EXPECT_FALSE(HexHasRoad(4, 30));
    // Column 45 and row 40 are the first past the array. The pointer accessors answer with cell
    // 0,0 there instead of null, so callers always get a cell to read.
    EXPECT_EQ(GetScenarioHex(45, 0), &gScenario.hexes[0][0]);
    EXPECT_EQ(GetScenarioHex(3, 40), &gScenario.hexes[0][0]);
    EXPECT_EQ(GetMapHexTerrainPtr(99, 99), &gGameMap.hexes[0][0]);
    EXPECT_EQ(+(GetMapHexTerrainPtr(4, 3)->terrain), TERRAIN_HILL);
    EXPECT_EQ(GetOccupancyLayer(50, 2, 0), GetOccupancyLayer(0, 0, 0));
    EXPECT_EQ(GetOccupancyLayer(3, 2, 7), GetOccupancyLayer(3, 2, 0));
    std::memset(&gScenario, 0, sizeof gScenario);
    gScenario.hexes[2][3].bits = (1u << 18) | (1u << (8 + 2));
    EXPECT_TRUE(IsVictoryHexForSide(3, 2, 0));
    EXPECT_FALSE(IsVictoryHexForSide(3, 2, 1));
    EXPECT_TRUE(IsSupplyHexForPlayer(3, 2, 2));
    EXPECT_FALSE(IsSupplyHexForPlayer(3, 2, 1));
    MarkHexSpotted(3, 2, 1);
    MarkHexSpotted(3, 2, 5);
    // The two marks together add just bit 13 and must keep the victory bit 18 and the supply bit
    // 10.
    EXPECT_EQ(+(gScenario.hexes[2][3].bits), (1u << 18) | (1u << 10) | (1u << 13));
}
