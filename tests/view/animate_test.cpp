// The move animation: path lines, the unit path over a route, turning and stepping, as tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "view/Animate.h"
#include "view/Object.h"
#include "world/CompleteMove.h"
#include "world/Hex.h"
#include "world/Path.h"
#include "world/Unit.h"
#include "world/WorldReset.h"

namespace {
struct Animation : ::testing::Test {
    void SetUp() override {
        ResetWorld();
        for (int s = 0; s < kMovePathSlots; s++) ViewClear(s);
        std::memset(gMapObjects, 0, sizeof gMapObjects);
        gSkipMoveAnimation = 0;
        gFrameTime = 1000;
    }
    void TearDown() override {
        for (int s = 0; s < kMovePathSlots; s++) ViewClear(s);
        std::memset(gMapObjects, 0, sizeof gMapObjects);
        gSkipMoveAnimation = 0;
        ClearUnitTable();
    }
    static void ViewClear(int s) { ClearMovePath(s); }
    // A unit on the map with object 7 at its hex centre.
    static UnitRecord* UnitWithObject(int x, int y, int facing) {
        UnitRecord& u = gUnitTable[0][3];
        u = UnitRecord{};
        u.state = 2, u.player = 0, u.slot = 3, u.x = uint16_t(x), u.y = uint16_t(y), u.mapObject = 7;
        u.facing = int16_t(facing);
        MapObject& o = gMapObjects[7];
        o.flags = OBJ_IN_USE;
        o.kind = OBJ_KIND_UNIT;
        o.player = 0, o.slot = 3;
        o.facing = int16_t(facing);
        int cx = 0, cy = 0;
        GetHexCenter(x, y, &cx, &cy);
        o.centreX = int16_t(cx), o.centreY = int16_t(cy);
        return &u;
    }
    static std::vector<int> Deltas(const int8_t* d, int n) { return std::vector<int>(d, d + n); }
};

TEST_F(Animation, PathLinesStepFourPixelsAndSpreadWhatIsMissing) {
    struct Case {
        int x2, y2;
        std::vector<int> dx, dy;
        int heading;
    };
    // Worked out from the rule: 4-pixel steps on the major axis, the minor axis by the accumulator, the
    // remainders one pixel at a time from the first step on; headings through the vector-to-sprite table.
    const Case cases[] = {
        {10, 0, {6, 4}, {0, 0}, 4},        // the two missing pixels both land on the first step
        {8, 4, {4, 4}, {2, 2}, 2},         // minor axis: 4 x 256 / 512 = 2 per step
        {13, 5, {5, 4, 4}, {3, 1, 1}, 3},  // minor 1 per step, 2 short, both on the first
        {0, -8, {0, 0}, {-4, -4}, 8},      // straight up
        {-12, 0, {-4, -4, -4}, {0, 0, 0}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x2 * 1000 + c.y2);
        ClearMovePath(0);
        AddPathLine(0, 100, 100, 100 + c.x2, 100 + c.y2);
        const MovePath& p = gMovePaths[0];
        ASSERT_EQ(p.steps, int(c.dx.size()));
        EXPECT_EQ(Deltas(p.dx, p.steps), c.dx);
        EXPECT_EQ(Deltas(p.dy, p.steps), c.dy);
        for (int i = 0; i < p.steps; i++) EXPECT_EQ(p.heading[i], c.heading);
    }
    // Less than a step, equal points and a slot beyond the ten add nothing.
    ClearMovePath(0);
    AddPathLine(0, 100, 100, 103, 97);
    AddPathLineIfMoved(0, 5, 5, 5, 5);
    AddPathLine(10, 0, 0, 40, 0);
    EXPECT_EQ(gMovePaths[0].steps, 0);
    // A second line's remainders are spread from the path's first step.
    AddPathLine(0, 0, 0, 8, 0);
    AddPathLine(0, 8, 0, 18, 0);
    EXPECT_EQ(Deltas(gMovePaths[0].dx, gMovePaths[0].steps), (std::vector<int>{5, 5, 4, 4}));
    // A line that would pass step 999 is dropped whole.
    gMovePaths[0].steps = 998;
    AddPathLine(0, 0, 0, 8, 0);
    EXPECT_EQ(gMovePaths[0].steps, 998);
    gMovePaths[0].steps = 997;
    AddPathLine(0, 0, 0, 8, 0);
    EXPECT_EQ(gMovePaths[0].steps, 999);
}

TEST_F(Animation, SlotsAreFreeWhenEmptyOrFinished) {
    EXPECT_EQ(ViewFindFreeMovePath(), 0);
    for (int s = 0; s < kMovePathSlots; s++) gMovePaths[s].steps = 3;
    EXPECT_EQ(ViewFindFreeMovePath(), 10);
    gMovePathStep[4] = 3;
    EXPECT_EQ(ViewFindFreeMovePath(), 4);
    ClearMovePath(12);  // ignored
}

TEST_F(Animation, TurningGoesTheShortWayOneFacingAtATime) {
    struct Case {
        int from, to;
        std::vector<int> facings, frames;
    };
    const Case cases[] = {
        {2, 14, {1, 0, 15, 14}, {1, 0, 1, 2}},
        {14, 2, {15, 0, 1, 2}, {1, 0, 1, 2}},
        {0, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},  // at 8 apart it counts toward the target
        {8, 0, {7, 6, 5, 4, 3, 2, 1, 0}, {7, 6, 5, 4, 3, 2, 1, 0}},
        {5, 3, {4, 3}, {4, 3}},
        {9, 12, {10, 11, 12}, {6, 5, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 100 + c.to);
        UnitRecord* u = UnitWithObject(3, 3, c.from);
        std::vector<int> facings, frames;
        for (int guard = 0; guard < 16 && gMapObjects[7].facing != c.to; guard++) {
            int frame = -1;
            TurnObjectOneStep(7, c.to, &frame);
            facings.push_back(gMapObjects[7].facing);
            frames.push_back(frame);
        }
        EXPECT_EQ(facings, c.facings);
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(+u->facing, c.to);  // the unit's record follows its object
    }
    SetObjectFacing(7, 20);
    EXPECT_EQ(gMapObjects[7].facing, 0);
}

TEST_F(Animation, SteppingTurnsFirstThenSlidesOneStepPerInterval) {
    UnitRecord* u = UnitWithObject(3, 3, 2);
    const int x0 = gMapObjects[7].centreX, y0 = gMapObjects[7].centreY;
    gMovePaths[0].object = 7;
    AddPathLine(0, x0, y0, x0 + 10, y0);  // heading 4, dx 6 and 4
    struct Step {
        uint32_t time;
        int answer, facing, x;
    };
    const Step steps[] = {
        {1010, 2, 3, x0},       // turns 2 -> 3
        {1015, 1, 3, x0},       // the interval has not passed
        {1020, 2, 4, x0},       // faces the heading
        {1030, 2, 4, x0 + 6},   // first step
        {1040, 2, 4, x0 + 10},  // last step
        {1050, 0, 4, x0 + 10},  // nothing runs
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        gFrameTime = s.time;
        EXPECT_EQ(ViewStepMovePaths(), s.answer);
        EXPECT_EQ(gMapObjects[7].facing, s.facing);
        EXPECT_EQ(gMapObjects[7].centreX, s.x);
        EXPECT_EQ(gMapObjects[7].centreY, y0);
    }
    EXPECT_EQ(+u->facing, 4);
}

TEST_F(Animation, ASkipPutsTheSpriteAtItsEndAndAFreedObjectIsNotMoved) {
    UnitWithObject(3, 3, 0);
    const int x0 = gMapObjects[7].centreX, y0 = gMapObjects[7].centreY;
    gMovePaths[0].object = 7;
    AddPathLine(0, x0, y0, x0 + 40, y0 + 20);
    gSkipMoveAnimation = 1;
    EXPECT_EQ(ViewStepMovePaths(), 2);
    EXPECT_EQ(gMapObjects[7].centreX, x0 + 40);
    EXPECT_EQ(gMapObjects[7].centreY, y0 + 20);
    EXPECT_EQ(gMapObjects[7].facing, gMovePaths[0].heading[0]);
    EXPECT_EQ(ViewStepMovePaths(), 0);
    gSkipMoveAnimation = 0;

    // The object is given back while its path runs (its unit was destroyed): the path ends, nothing moves.
    ClearMovePath(0);
    gMovePaths[0].object = 7;
    AddPathLine(0, x0, y0, x0 + 40, y0);
    gMapObjects[7].facing = gMovePaths[0].heading[0];
    gMapObjects[7].flags &= ~uint32_t(OBJ_IN_USE);
    const int16_t xBefore = gMapObjects[7].centreX;
    gFrameTime = 2000;
    EXPECT_EQ(ViewStepMovePaths(), 0);
    EXPECT_EQ(gMapObjects[7].centreX, xBefore);
    EXPECT_EQ(ViewFindFreeMovePath(), 0);
}

TEST_F(Animation, TwoHexesOnALineThroughASideAreJoinedStraight) {
    gGameMap.width = 20, gGameMap.height = 16;
    UnitRecord* u = UnitWithObject(1, 2, 4);
    // Route from (1,2) through (2,2) and (3,2) to (4,2): (2,2) and (4,2) lie on one line through a hex side, so
    // the sprite goes straight from (2,2) to (4,2) and never dips to the lower centre of (3,2).
    gBestPathCount = 3;
    gBestPath[3] = PathStep{1, 2, 0};
    gBestPath[2] = PathStep{2, 2, 0};
    gBestPath[1] = PathStep{3, 2, 0};
    gBestPath[0] = PathStep{4, 2, 0};
    GetHexDirection(2, 2, 4, 2);
    ASSERT_NE(gHexSideMask, 0);
    ViewBuildUnitMovePath(u, 2);
    const MovePath& p = gMovePaths[2];
    EXPECT_EQ(p.object, 7);
    int ax, ay, bx, by, cx, cy, dx, dy;
    GetHexCenter(1, 2, &ax, &ay);
    GetHexCenter(2, 2, &bx, &by);
    GetHexCenter(3, 2, &cx, &cy);
    GetHexCenter(4, 2, &dx, &dy);
    ASSERT_NE(cy, dy);  // the middle hex's centre lies off the line
    // Two lines: (1,2) to (2,2), then level to (4,2), heading due east; the deltas end on (4,2)'s centre.
    auto stepsOf = [](int x1, int y1, int x2, int y2) {
        const int nx = std::abs((x2 - x1) / 4), ny = std::abs((y2 - y1) / 4);
        return ny < nx ? nx : ny;
    };
    EXPECT_EQ(p.steps, stepsOf(ax, ay, bx, by) + stepsOf(bx, by, dx, dy));
    EXPECT_EQ(p.heading[p.steps - 1], 4);
    int x = ax, y = ay;
    for (int i = 0; i < p.steps; i++) x += p.dx[i], y += p.dy[i];
    EXPECT_EQ(x, dx);
    EXPECT_EQ(y, dy);
}
}  // namespace
