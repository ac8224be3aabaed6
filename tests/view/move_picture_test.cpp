// A whole move animation over the real map picture and sprites: the picture it leaves is byte for byte the one a
// fresh build gives with the unit standing at its new hex.
#include <gtest/gtest.h>

#include <vector>

#include "MapFixture.h"
#include "platform/Clock.h"
#include "shell/Init.h"
#include "shell/Shape.h"
#include "view/Animate.h"
#include "view/Sprite.h"
#include "world/CompleteMove.h"
#include "world/Hooks.h"
#include "world/combat/CombatFixture.h"

namespace {
struct Field : Battlefield {
    void TestBody() override {}
};

int gPasses = 0;

struct MovePicture : MapScreen {
    Field field;
    std::vector<uint8_t> sheet;
    ShapeSheet savedSheet{};
    std::vector<uint8_t> scratch;
    uint8_t* savedScratch = nullptr;
    void SetUp() override {
        MapScreen::SetUp();
        field.SetUp();
        HookUpView();
        // Nine 20 x 10 facings, each with a marked column, so that a wrong facing or a stale copy shows.
        std::vector<std::vector<uint8_t>> frames;
        for (int f = 0; f < 9; ++f) {
            std::vector<uint8_t> px(200, 3);
            for (int y = 0; y < 10; ++y) px[size_t(y) * 20 + f * 2] = uint8_t(50 + f);
            frames.push_back(EncodeShapeBlock(px.data(), 20, 10, 20, 255, 0, 0));
        }
        sheet = BuildShapeFile(frames);
        savedSheet = gUnitShapes[7];
        gUnitShapes[7] = ShapeSheet{sheet.data(), 9, int32_t(sheet.size())};
        gEquipment[EQ_TANK].shape = 7;
        savedScratch = gShapeScratch;
        scratch.assign(kShapeScratchBytes, 0);
        gShapeScratch = scratch.data();
        gFogOfWar = 0;
        gShowUnitIcons = 0;
        WriteTiles(0, 2, 2);
        PlatClockSetVirtual(true);
    }
    void TearDown() override {
        PlatClockSetVirtual(false);
        for (int s = 0; s < kMovePathSlots; s++) ClearMovePath(s);
        gShapeScratch = savedScratch;
        gUnitShapes[7] = savedSheet;
        gShowUnitIcons = 1;
        field.TearDown();
        MapScreen::TearDown();
    }
    // A fresh map picture with the tank standing at (x, y), drawn the way a loaded battle draws it.
    UnitRecord* FreshPictureWithTank(int x, int y, int facing) {
        ClearMapObjects();
        ClearActiveObjectList();
        ClearUnitTable();
        EXPECT_TRUE(ViewLoadMapImage(0));
        UnitRecord* u = Battlefield::Put(0, 0, EQ_TANK, x, y);
        u->facing = int16_t(facing);
        u->mapObject = int16_t(AllocMapObject(20, 10));
        EXPECT_GE(u->mapObject, 0);
        SetUnitObject(u->mapObject, 0, 0, facing);
        PlaceUnitSprite(u);
        DrawAllObjectsOnMap(0, 1);
        return u;
    }
};

TEST_F(MovePicture, AMoveLeavesThePictureAsAFreshOneWithTheUnitAtItsNewHex) {
    // Time passes 10 ms a pass of the wait loop, so that the test does not spin on the virtual clock.
    gWorldHooks.stepMovePaths = []() -> uint8_t {
        PlatClockAdvance(10);
        gPasses++;
        return ViewStepMovePaths();
    };
    UnitRecord* u = FreshPictureWithTank(2, 5, 4);
    const std::vector<uint8_t> before = MapImage();
    ASSERT_TRUE(SetUnitActive(0, 0, true));
    ASSERT_EQ(MoveUnitComplete(u, 6, 5, false), 1);
    ASSERT_EQ(u->x * 100 + u->y, 605);
    EXPECT_GT(gPasses, 10);  // it did animate
    const int facing = u->facing;
    const std::vector<uint8_t> moved = MapImage();
    EXPECT_NE(moved, before);
    FreshPictureWithTank(6, 5, facing);
    const std::vector<uint8_t> fresh = MapImage();
    ASSERT_EQ(moved.size(), fresh.size());
    size_t differ = 0;
    for (size_t i = 0; i < fresh.size(); i++) differ += moved[i] != fresh[i];
    EXPECT_EQ(differ, 0u);
}
}  // namespace
