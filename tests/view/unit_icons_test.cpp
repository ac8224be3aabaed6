// Unit pictures of the kit's layers: the unit icon on a button and the icon-name table of the equipment.
#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>

#include "shell/Button.h"
#include "shell/Init.h"
#include "shell/draw/DrawFixture.h"
#include "view/UnitIcons.h"
#include "world/Equipment.h"
#include "world/Unit.h"

namespace {
// Numbered unit-mark and forces sheets over the headless screen.
struct UnitIcons : DrawScreen {
    OwnedSheet view, forces;
    ShapeSheet savedView{}, savedForces{};
    void SetUp() override {
        DrawScreen::SetUp();
        savedView = gViewUnitShapes, savedForces = gForcesShapes;
        view.Set(NumberedSheet(22, 4, 4));
        forces.Set(NumberedSheet(41, 4, 4));
        gViewUnitShapes = view.sheet, gForcesShapes = forces.sheet;
    }
    void TearDown() override {
        gViewUnitShapes = savedView, gForcesShapes = savedForces;
        DrawScreen::TearDown();
    }
    uint8_t At(int x, int y) { return Back()[size_t(y) * 640 + x]; }
};
}  // namespace

TEST_F(UnitIcons, ButtonMarksFollowThePressedOffset) {
    Hotspot r{HS_VISIBLE | HS_PRESSED, 200, 300, 287, 347, 80, -1, 0};
    DrawUnitButtonIcon(3, true, true, true, -1, &r);
    EXPECT_EQ(At(204, 306), 4);  // level 3: viewunit frame 3 at (x1 + 4, y1 + 6)
    EXPECT_EQ(At(203, 305), 0);
    EXPECT_EQ(At(204, 325), 7);  // leader mark, frame 6 at (x1 + d + 3, y2 + d - 23)
    EXPECT_EQ(At(270, 305), 8);  // moved mark
    EXPECT_EQ(At(270, 325), 9);  // transport mark
    Hotspot plain{HS_VISIBLE, 200, 400, 287, 447, 80, -1, 0};
    DrawUnitButtonIcon(0, false, false, false, -1, &plain);
    EXPECT_EQ(At(203, 405), 16);  // level 0: forces frame 15
    DrawUnitButtonIcon(9, false, false, false, -1, &plain);
    EXPECT_EQ(At(203, 405), 2);  // level 6 and above: frame 1
    // From a unit record: level 2 with a leader, not moved, no transport.
    UnitRecord u{};
    u.level = 2;
    u.LeaderIx = 3;
    u.ownEquipment = 0;
    Hotspot row{HS_VISIBLE, 300, 400, 387, 447, 80, -1, 0};
    DrawUnitButtonIcon(&u, &row);
    EXPECT_EQ(At(303, 405), 5);  // frame 6 - 2
    EXPECT_EQ(At(303, 424), 7);  // leader mark
    EXPECT_EQ(At(370, 404), 0);  // no moved mark
}

TEST(IconNames, SortedWithoutTwinsAndFallbacksByClass) {
    std::memset(gEquipment, 0, sizeof gEquipment);
    struct Rec {
        const char* icon;
        uint8_t cls;
    } recs[] = {{"", 0},
                {"pz4", CLASS_TANK},
                {"PZ4", CLASS_TANK},
                {"dd1", CLASS_DESTROYER},
                {"", CLASS_INFANTRY},
                {"TBD", 0},
                {"GP20", 0},
                {"I30", 0},
                {"GEN20", 0},
                {"", CLASS_DESTROYER}};
    gNumEquipment = sizeof recs / sizeof recs[0];
    for (int i = 0; i < gNumEquipment; i++) {
        std::memcpy(gEquipment[i].iconName, recs[i].icon, std::strlen(recs[i].icon));
        gEquipment[i].equipClass = recs[i].cls;
    }
    BuildIconNameTable();
    ASSERT_EQ(gIconNameCount, 7);  // pz4 once, plus bridg
    for (int i = 1; i < gIconNameCount; i++) EXPECT_LT(strcasecmp(gIconNames[i - 1], gIconNames[i]), 0);
    int at;
    EXPECT_TRUE(FindIconName("PZ4", &at));
    EXPECT_FALSE(FindIconName("aaa", &at));
    EXPECT_EQ(at, 0);
    EXPECT_FALSE(FindIconName("zzz", &at));
    EXPECT_EQ(at, gIconNameCount);
    EXPECT_FALSE(FindIconName("", &at));
    // Only the pz4 and fallback sheets exist; the destroyer's own sheet is missing.
    for (auto& s : gUnitShapes) s = ShapeSheet{};
    static uint8_t dummy[16];
    int pz4, gen20, i30, tbd;
    FindIconName("pz4", &pz4);
    FindIconName("GEN20", &gen20);
    FindIconName("I30", &i30);
    FindIconName("TBD", &tbd);
    gUnitShapes[pz4].file = dummy;
    AssignEquipmentIcons();
    EXPECT_EQ(int(gEquipment[1].shape), pz4);
    EXPECT_EQ(int(gEquipment[3].shape), gen20);  // named but missing: class fallback
    EXPECT_EQ(int(gEquipment[4].shape), i30);    // no name, infantry
    EXPECT_EQ(int(gEquipment[9].shape), tbd);    // no name, destroyer: not the naval fallback
    FindIconName("bridg", &at);
    EXPECT_EQ(gBridgeIconShape, at);
    for (auto& s : gUnitShapes) s = ShapeSheet{};
}
