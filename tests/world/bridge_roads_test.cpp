// A blown bridge takes the roads of its hex and the road ends pointing at it; a loaded game clears them again
// from the blown flags.
#include <gtest/gtest.h>

#include <cstring>

#include "world/Hex.h"
#include "world/Map.h"

namespace {
struct BridgeRoads : ::testing::Test {
    void SetUp() override {
        std::memset(&gGameMap, 0, sizeof gGameMap);
        gGameMap.width = 5;
        gGameMap.height = 5;
        std::memset(gBridgeBlown, 0, sizeof gBridgeBlown);
        gNumBridges = 0;
    }
    void TearDown() override {
        gNumBridges = 0;
        std::memset(gBridgeBlown, 0, sizeof gBridgeBlown);
    }
    static uint8_t& Roads(int x, int y) { return gGameMap.hexes[y][x].roads; }
    // A road along N..S through column 2 and across it from (1,2) to (3,2); (2,3) also points at (2,2), which has
    // no road back to it.
    static void LayRoads() {
        Roads(2, 1) = 0x11;  // N and S
        Roads(2, 2) = 0x29;  // N, SE and SW
        Roads(3, 2) = 0x90;  // NW (back to 2,2) and S
        Roads(1, 2) = 0x02;  // NE (back to 2,2)
        Roads(2, 3) = 0x01;  // N, one-way
        Roads(4, 4) = 0x21;  // elsewhere
    }
    static void BridgeAt(int index, int x, int y) {
        gBridges[index] = {0, 0, 0, 0, 1, {0, 0, 0}, int16_t(x), int16_t(y)};
        if (gNumBridges <= index) gNumBridges = int16_t(index + 1);
    }
};
}  // namespace

TEST_F(BridgeRoads, BlowingClearsTheHexAndTheRoadEndsPointingAtIt) {
    LayRoads();
    ClearBridgeRoads(2, 2);
    EXPECT_EQ(Roads(2, 2), 0);
    EXPECT_EQ(Roads(2, 1), 0x01);  // lost S, kept N
    EXPECT_EQ(Roads(3, 2), 0x10);  // lost NW
    EXPECT_EQ(Roads(1, 2), 0x00);  // lost NE
    EXPECT_EQ(Roads(2, 3), 0x01);  // the bridge had no road toward it
    EXPECT_EQ(Roads(4, 4), 0x21);
}

TEST_F(BridgeRoads, AnEdgeHexOrAHexOffTheMapChangesNothingBeyondTheMap) {
    Roads(0, 0) = 0x11;  // N leads off the map, S to (0,1)
    Roads(0, 1) = 0x11;
    ClearBridgeRoads(0, 0);
    EXPECT_EQ(Roads(0, 0), 0);
    EXPECT_EQ(Roads(0, 1), 0x10);
    // Outside the map: nothing, not even a cell of the record beyond the map's size.
    Roads(4, 0) = 0x10;
    Roads(0, 4) = 0x01;
    ClearBridgeRoads(5, 0);
    ClearBridgeRoads(0, 5);
    ClearBridgeRoads(-1, 2);
    ClearBridgeRoads(60, 60);
    EXPECT_EQ(Roads(4, 0), 0x10);
    EXPECT_EQ(Roads(0, 4), 0x01);
}

TEST_F(BridgeRoads, ALoadedGameClearsTheRoadsOfEveryBlownBridgeAndOnlyThose) {
    LayRoads();
    Roads(4, 1) = 0x11;
    Roads(4, 2) = 0x01;
    Roads(3, 3) = 0x81;  // N (back to 3,2) and NW
    BridgeAt(0, 4, 1);   // intact
    BridgeAt(1, 2, 2);   // blown
    BridgeAt(2, 3, 2);   // blown, next to the other
    gBridgeBlown[1] = gBridgeBlown[2] = 1;
    gBridgeBlown[5] = 1;  // beyond the map's bridges: no record to read
    ClearBlownBridgeRoads();
    EXPECT_EQ(Roads(2, 2), 0);
    EXPECT_EQ(Roads(3, 2), 0);
    EXPECT_EQ(Roads(2, 1), 0x01);
    EXPECT_EQ(Roads(1, 2), 0x00);
    EXPECT_EQ(Roads(3, 3), 0x80);
    EXPECT_EQ(Roads(4, 1), 0x11);
    EXPECT_EQ(Roads(4, 2), 0x01);
    EXPECT_EQ(Roads(2, 3), 0x01);
    EXPECT_EQ(Roads(4, 4), 0x21);
}
