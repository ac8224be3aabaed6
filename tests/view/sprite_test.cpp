// Map sprites: facings and mirroring, the firing and explosion frame plans, the plates on units, the picture
// dice, and the sheets the data set draws for them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SpriteArt.h"
#include "shell/Gui.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/Palette.h"
#include "shell/Shape.h"
#include "shell/draw/DrawFixture.h"
#include "view/MapView.h"
#include "view/Object.h"
#include "view/Sprite.h"
#include "world/Equipment.h"
#include "world/Map.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Unit.h"

TEST(SpriteFacing, FacingsNineToFifteenMirrorSixteenMinusTheFacing) {
    struct Case {
        int facing, frame;
        bool mirrored;
    } cases[] = {{0, 0, false}, {4, 4, false}, {8, 8, false}, {9, 7, true},
                 {12, 4, true}, {15, 1, true}, {10, 6, true}};
    for (const Case& c : cases) {
        SpriteFacing f{-1, false};
        ASSERT_TRUE(GetFacingFrame(c.facing, &f)) << c.facing;
        EXPECT_EQ(f.frame, c.frame) << c.facing;
        EXPECT_EQ(f.mirrored, c.mirrored) << c.facing;
    }
    SpriteFacing f;
    EXPECT_FALSE(GetFacingFrame(-1, &f));
    EXPECT_FALSE(GetFacingFrame(16, &f));
}

TEST(SpriteFiring, BlocksByClassAndFacing) {
    struct Case {
        int equipClass, facing, first, count;
        bool mirrored;
    } cases[] = {
        {CLASS_INFANTRY, 3, 21, 7, false},   // 21..27
        {CLASS_TANK, 10, 93, 5, true},       // block 6: 63 + 30, 93..97 mirrored
        {CLASS_FIGHTER, 0, 109, 6, false},   // 109..114
        {CLASS_AIRTRANS, 8, 157, 6, false},  // the last air block ends on the sheet's last frame, 162
        {CLASS_INFANTRY, 8, 56, 7, false},   // the last infantry block ends at 62
        {CLASS_TANK, 8, 103, 5, false},      // the last gun block ends at 107
        {CLASS_ARTILLERY, 15, 68, 5, true},  // block 1
        {CLASS_DESTROYER, 0, 63, 5, false},  // ships fire with the guns
    };
    for (const Case& c : cases) {
        FiringFrames f{};
        ASSERT_TRUE(GetFiringFrames(c.equipClass, c.facing, &f));
        EXPECT_EQ(f.first, c.first) << c.equipClass << " " << c.facing;
        EXPECT_EQ(f.count, c.count) << c.equipClass << " " << c.facing;
        EXPECT_EQ(f.mirrored, c.mirrored) << c.equipClass << " " << c.facing;
    }
    FiringFrames f;
    EXPECT_FALSE(GetFiringFrames(CLASS_TANK, 16, &f));
}

TEST(SpriteExplosion, TypesAndTheFrameLeftInTheMapImage) {
    // Type 16 leaves frame 248; type 5 runs 69..88 and leaves nothing; 17 and 18 share 249..262.
    EXPECT_EQ(gExplosionTypes[16].firstFrame + gExplosionTypes[16].frameCount - 1, 248);
    EXPECT_TRUE(gExplosionTypes[16].leaveLastFrame);
    for (int t = 0; t < kExplosionTypeCount; ++t)
        if (t != 16) {
            EXPECT_FALSE(gExplosionTypes[t].leaveLastFrame) << t;
        }
    EXPECT_EQ(gExplosionTypes[5].firstFrame, 69);
    EXPECT_EQ(gExplosionTypes[5].frameCount, 20);
    EXPECT_EQ(gExplosionTypes[18].firstFrame, 249);
    EXPECT_EQ(gExplosionTypes[18].frameCount, 14);
    EXPECT_EQ(gExplosionTypes[17].firstFrame + gExplosionTypes[17].frameCount - 1, 263);
}

namespace {
// Rolls handed out in order, so a choice can be walked by hand.
int gRolls[4];
int gRollAt;
int gSidesAsked[4];
int NextRoll(int sides) {
    gSidesAsked[gRollAt] = sides;
    return gRolls[gRollAt++];
}
}  // namespace

TEST(SpriteExplosion, ChoiceByRollsClassAndTerrain) {
    std::memset(gEquipment, 0, sizeof gEquipment);
    gEquipment[1].equipClass = CLASS_TANK;
    gEquipment[2].equipClass = CLASS_TAC_BOMBER;
    UnitRecord tank{}, bomber{};
    tank.currentEquipment = 1, bomber.currentEquipment = 2;
    struct Case {
        const UnitRecord* unit;
        int bridgeType, terrain;
        int rolls[3];
        int sides[3];
        int type;
    } cases[] = {
        {nullptr, 3, 9, {0}, {0}, 13},            // a bridge of type 3: frames 191..204
        {&bomber, 0, TERRAIN_CITY, {5}, {5}, 7},  // air: d5 + 2
        {&bomber, 0, TERRAIN_CLEAR, {1}, {5}, 3},
        {&tank, 0, TERRAIN_CLEAR, {1, 2}, {4, 2}, 17},  // the terrain decides: d2 + 15
        {&tank, 0, TERRAIN_HILL, {1, 1}, {4, 2}, 16},
        {&tank, 0, TERRAIN_BOCAGE, {1, 1}, {4, 2}, 16},
        {&tank, 0, TERRAIN_CITY, {1, 2}, {4, 2}, 10},  // d2 + 8
        {&tank, 0, TERRAIN_FOREST, {1}, {4}, 18},
        {&tank, 0, TERRAIN_AIRFIELD, {1, 1, 3}, {4, 2, 3}, 2},  // other terrain: d2 = 1, d3 - 1
        {&tank, 0, TERRAIN_FOREST, {2, 2, 2}, {4, 2, 2}, 8},    // terrain ignored: d2 = 2, d2 + 6
        {&tank, 0, TERRAIN_CITY, {4, 1, 1}, {4, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        std::memcpy(gRolls, c.rolls, sizeof c.rolls);
        std::memset(gSidesAsked, 0, sizeof gSidesAsked);
        gRollAt = 0;
        EXPECT_EQ(ExplosionTypeFromRolls(c.unit, c.bridgeType, c.terrain, NextRoll), c.type) << c.terrain;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gSidesAsked[i], c.sides[i]) << c.terrain << " roll " << i;
    }
}

TEST(SpriteExplosion, ThePicturesNeverTouchTheGameDice) {
    std::memset(gEquipment, 0, sizeof gEquipment);
    gEquipment[1].equipClass = CLASS_TANK;
    UnitRecord tank{};
    tank.currentEquipment = 1;
    SetSeed(12345, __LINE__, VK_FILE_NAME);
    const uint32_t seed = gSeed;
    bool seen[kExplosionTypeCount] = {};
    for (int i = 0; i < 400; ++i) {
        const int t = ChooseExplosionType(&tank, 0, TERRAIN_CITY);
        ASSERT_TRUE(t == 0 || t == 1 || t == 2 || t == 7 || t == 8 || t == 9 || t == 10) << t;
        seen[t] = true;
    }
    EXPECT_EQ(gSeed, seed);
    for (int t : {0, 1, 2, 7, 8, 9, 10}) EXPECT_TRUE(seen[t]) << "type " << t << " never chosen";
}

TEST(SpritePlates, StrengthFrameBySideSeatAndState) {
    UnitRecord u{};
    u.strength = 7;
    struct Case {
        int player, side;
        uint32_t flags;
        bool network;
        int active, frame;
    } cases[] = {
        {0, 0, 0, false, 0, 7},               // own unit, done: the plain strength
        {0, 0, UNIT_MAY_ACT, false, 0, 24},   // core side 0 that may act: 17 + s
        {1, 1, 0, false, 0, 46},              // the other player's, side 1: 39 + s
        {1, 1, UNIT_SCENARIO, false, 0, 90},  // scenario unit of side 1: 83 + s
        {0, 0, UNIT_SCENARIO | UNIT_MAY_ACT, false, 0, 68},
        {2, 0, 0, true, 1, 156},  // network, not the active player: 105 + 44 + s
        {3, 1, 0, true, 3, 266},  // network, the active player's done unit: 193 + 66 + s
    };
    for (const Case& c : cases) {
        u.player = uint8_t(c.player), u.side = uint8_t(c.side), u.flags = c.flags;
        EXPECT_EQ(GetStrengthIconFrame(&u, c.network, c.active), c.frame) << c.player << " " << c.flags;
    }
}

namespace {
// Standing unit sprites drawn into the map image over a headless screen.
struct SpriteMap : DrawScreen {
    std::vector<uint8_t> file;
    ShapeSheet saved{};
    uint8_t* mapPixels = nullptr;
    int32_t mapPitch = 0;
    std::vector<uint8_t> scratch;
    uint8_t* savedScratch = nullptr;
    void SetUp() override {
        DrawScreen::SetUp();
        uint8_t* pixels = nullptr;
        int32_t pitch = 0, height = 0;
        ASSERT_EQ(DdLock(gMapSurface, &pixels, &pitch, &height), DD_OK);
        mapPixels = pixels, mapPitch = pitch;
        gMapWindow = RasterWindow{pixels, pitch - 1, height - 1, 0, 0};
        gMapPane = RasterPane{&gMapWindow, 0, 0, 1919, 1919};
        // Frame f is 20 x 10 with one marked column: colour 50 + f at column f, 3 elsewhere.
        std::vector<std::vector<uint8_t>> frames;
        for (int f = 0; f < 9; ++f) {
            std::vector<uint8_t> px(200, 3);
            for (int y = 0; y < 10; ++y) px[size_t(y) * 20 + f] = uint8_t(50 + f);
            frames.push_back(EncodeShapeBlock(px.data(), 20, 10, 20, 255, 0, 0));
        }
        file = BuildShapeFile(frames);
        saved = gUnitShapes[7];
        gUnitShapes[7] = ShapeSheet{file.data(), 9, int32_t(file.size())};
        std::memset(gEquipment, 0, sizeof gEquipment);
        gEquipment[1].shape = 7;
        std::memset(gMapObjects, 0, sizeof gMapObjects);
        gShowUnitIcons = 0;
        gActiveUnit = -1;
        savedScratch = gShapeScratch;
        scratch.assign(kShapeScratchBytes, 0);
        gShapeScratch = scratch.data();
    }
    void TearDown() override {
        gShapeScratch = savedScratch;
        gUnitShapes[7] = saved;
        gShowUnitIcons = 1;
        DrawScreen::TearDown();
    }
    uint8_t Map(int x, int y) { return mapPixels[size_t(y) * size_t(mapPitch) + size_t(x)]; }
};
}  // namespace

TEST_F(SpriteMap, FacingTwelveDrawsFrameFourMirrored) {
    UnitRecord& u = gUnitTable[0][0];
    u = UnitRecord{};
    u.state = 2, u.currentEquipment = 1, u.player = 0, u.slot = 0;
    MapObject& o = gMapObjects[0];
    o.flags = OBJ_IN_USE;
    o.kind = OBJ_KIND_UNIT;
    o.player = 0, o.slot = 0;
    o.centreX = 100, o.centreY = 100;
    o.facing = 4;
    ASSERT_TRUE(DrawUnitObject(0));
    // The shape was taken from the equipment: half of frame 4's 20 x 10; column 4 of the box at x = 94.
    EXPECT_EQ(o.halfWidth, 10);
    EXPECT_EQ(Map(94, 95), 54);
    EXPECT_EQ(Map(90, 95), 3);
    o.centreX = 300, o.facing = 12;
    ASSERT_TRUE(DrawUnitObject(0));
    // Mirrored at the corner moved right by the width: the marked column lands at 290 + 20 - 4.
    EXPECT_EQ(Map(306, 95), 54);
    EXPECT_EQ(Map(294, 95), 3);
    o.facing = 16;
    EXPECT_FALSE(DrawUnitObject(0));
    EXPECT_FALSE(DrawUnitObject(400));
}

TEST_F(SpriteMap, FogOfWarKeepsAnUnspottedEnemyOutOfTheMapImage) {
    UnitRecord& u = gUnitTable[1][0];
    u = UnitRecord{};
    u.state = 2, u.currentEquipment = 1, u.player = 1, u.slot = 0, u.side = 1;
    MapObject& o = gMapObjects[0];
    o.flags = OBJ_IN_USE;
    o.kind = OBJ_KIND_UNIT;
    o.player = 1, o.slot = 0;
    o.centreX = 500, o.centreY = 500;
    const uint8_t oldFog = gFogOfWar, oldView = gViewSide;
    const int16_t oldActive = gActivePlayer;
    gFogOfWar = 1, gViewSide = 0, gActivePlayer = 0;
    ViewDrawAllObjectsOnMap(false, false);
    EXPECT_FALSE(gMapObjects[0].flags & OBJ_DRAWN);
    EXPECT_EQ(Map(490, 495), 0);
    gFogOfWar = 0;
    ViewDrawAllObjectsOnMap(false, false);
    EXPECT_TRUE(gMapObjects[0].flags & OBJ_DRAWN);
    EXPECT_EQ(Map(490, 495), 50);  // facing 0: frame 0's marked column at the box's left edge
    // Spotted, it shows through the fog; an active object is left to the frame over the map window.
    gFogOfWar = 1, u.flags = UNIT_SPOTTED;
    ViewDrawAllObjectsOnMap(false, false);
    EXPECT_TRUE(gMapObjects[0].flags & OBJ_DRAWN);
    gMapObjects[0].flags |= OBJ_ACTIVE;
    ViewDrawAllObjectsOnMap(false, false);
    EXPECT_FALSE(gMapObjects[0].flags & OBJ_DRAWN);
    gFogOfWar = oldFog, gViewSide = oldView, gActivePlayer = oldActive;
}

TEST_F(SpriteMap, AHitUnitBlinksByItsOverlayFrame) {
    gViewPane = RasterPane{&gMainBufferWindow, 40, 35, 599, 438};
    UnitRecord& u = gUnitTable[0][0];
    u = UnitRecord{};
    u.state = 2, u.currentEquipment = 1;
    MapObject& o = gMapObjects[3];
    o.flags = OBJ_IN_USE | OBJ_ACTIVE | OBJ_VISIBLE | OBJ_HIT;
    o.kind = OBJ_KIND_UNIT;
    o.shape = 7, o.halfWidth = 10, o.halfHeight = 5;
    struct Case {
        int hitFrame;
        bool drawn;
    } cases[] = {{18, true}, {19, false}, {4, true}, {5, false}, {13, false}, {14, true}};
    for (const Case& c : cases) {
        o.hitFrame = int16_t(c.hitFrame);
        EXPECT_EQ(DrawActiveUnit(100, 100, 3), c.drawn) << c.hitFrame;
    }
    o.flags &= ~uint32_t(OBJ_HIT);
    EXPECT_TRUE(DrawActiveUnit(100, 100, 3));
    EXPECT_EQ(Back()[size_t(35 + 102) * 640 + 40 + 100], 50);  // the viewport starts at (40, 35)
    EXPECT_FALSE(DrawActiveUnit(100, 100, 400));
    // A mirrored sprite is drawn past the guarded call: it adds its own dirty rectangle.
    ClearDirtyRects();
    o.facing = 12;
    ASSERT_TRUE(DrawActiveUnit(100, 100, 3));
    bool covered = false;
    for (int i = 0; i < gDirtyRectCount; ++i)
        covered |= gDirtyRects[i].left <= 141 && gDirtyRects[i].right >= 160 && gDirtyRects[i].top <= 135 &&
                   gDirtyRects[i].bottom >= 144;
    EXPECT_TRUE(covered);
}

namespace {
// What the screen showed at one point on each idle step of the animations' waits.
std::vector<int> gShown;
int gShownX, gShownY;
bool RecordShown() {
    const uint8_t c = DdDebugBackPixels()[size_t(gShownY) * 640 + size_t(gShownX)];
    if (gShown.empty() || gShown.back() != c) gShown.push_back(c);
    return false;
}
// Frames told apart by two colours: the top half carries f / 16 + 1, the bottom half f % 16 + 1.
std::vector<uint8_t> TwoToneSheet(int frames) {
    std::vector<std::vector<uint8_t>> all;
    for (int f = 0; f < frames; ++f) {
        std::vector<uint8_t> px(64, uint8_t(f / 16 + 1));
        std::fill(px.begin() + 32, px.end(), uint8_t(f % 16 + 1));
        all.push_back(EncodeShapeBlock(px.data(), 8, 8, 8, 255, 0, 0));
    }
    return BuildShapeFile(all);
}
int gShownY2;
bool RecordTwoTone() {
    const uint8_t* back = DdDebugBackPixels();
    const int hi = back[size_t(gShownY) * 640 + size_t(gShownX)], lo = back[size_t(gShownY2) * 640 + size_t(gShownX)];
    const int f = (hi >= 1 && hi <= 17 && lo >= 1 && lo <= 16) ? (hi - 1) * 16 + lo - 1 : -1;
    if (gShown.empty() || gShown.back() != f) gShown.push_back(f);
    return false;
}
}  // namespace

TEST_F(SpriteMap, ATankFacingTenFiresItsMirroredBlockFrameByFrame) {
    OwnedSheet fire;
    fire.Set(NumberedSheet(163, 8, 8));  // frame f shows colour f + 1
    const ShapeSheet savedFire = gUnitFireShapes;
    gUnitFireShapes = fire.sheet;
    ASSERT_TRUE(InitPool(1600000));
    HookUpView();
    gViewRect = ViewRect{40, 35, 599, 438};
    gViewPane = RasterPane{&gMainBufferWindow, 40, 35, 599, 438};
    gMapScrollX = gMapScrollY = 0;
    gTankIsMoving = 1;  // no selection hex
    gEquipment[1].equipClass = CLASS_TANK;
    UnitRecord& u = gUnitTable[0][0];
    u = UnitRecord{};
    u.state = 2, u.currentEquipment = 1, u.mapObject = 5;
    MapObject& o = gMapObjects[5];
    o.flags = OBJ_IN_USE | OBJ_VISIBLE;
    o.kind = OBJ_KIND_UNIT;
    o.shape = 7, o.halfWidth = 10, o.halfHeight = 5, o.bufferWidth = 20, o.bufferHeight = 20;
    o.centreX = 300, o.centreY = 300, o.facing = 10;
    gShown.clear();
    gShownX = 40 + 300, gShownY = 35 + 298;
    gShellHooks.scrollMapAtEdge = RecordShown;
    // The waits end on their timer, which the wait state's procedure takes.
    ASSERT_TRUE(PlatCreateWindow("sprites", WaitWndProc));
    AnimateUnitFiring(u.mapObject);
    gShellHooks.scrollMapAtEdge = [] { return false; };
    // Block 6 of the guns, frames 93..97, one after the other; the unit is inactive again after.
    std::vector<int> fired;
    for (int c : gShown)
        if (c >= 1 && c <= 163) fired.push_back(c - 1);
    EXPECT_EQ(fired, (std::vector<int>{93, 94, 95, 96, 97}));
    EXPECT_FALSE(gMapObjects[5].flags & OBJ_ACTIVE);
    for (int16_t slot : gActiveObjectList) EXPECT_EQ(slot, -1);
    gTankIsMoving = 0;
    gUnitFireShapes = savedFire;
    ResetWorldHooks();
    FreePool();
}

TEST_F(SpriteMap, ABridgeOfTypeThreeBlowsWithTypeThirteenAndLeavesItsPicture) {
    OwnedSheet boom, bridges;
    boom.Set(NumberedSheet(264, 8, 8));
    bridges.Set(NumberedSheet(3, 6, 6));
    const ShapeSheet savedBoom = gExplodeShapes, savedBridges = gBridgeShapes;
    gExplodeShapes = boom.sheet, gBridgeShapes = bridges.sheet;
    ASSERT_TRUE(InitPool(1600000));
    HookUpView();
    gViewRect = ViewRect{40, 35, 599, 438};
    gViewPane = RasterPane{&gMainBufferWindow, 40, 35, 599, 438};
    gMapScrollX = gMapScrollY = 0;
    gNumBridges = 3;
    gBridges[2] = BridgeEntry{400, 410, 200, 220, 3, {0, 0, 0}, 9, 8};
    gBridgeBlown[2] = 0;
    gShown.clear();
    gShownX = 40 + 202, gShownY = 35 + 222;  // inside the blast box, whose corner is the blast position
    gShellHooks.scrollMapAtEdge = RecordShown;
    ASSERT_TRUE(PlatCreateWindow("sprites", WaitWndProc));
    AnimateBridgeExplosion(2);
    RecordShown();  // the last frame has no wait of its own
    gShellHooks.scrollMapAtEdge = [] { return false; };
    std::vector<int> frames;
    for (int c : gShown)
        if (c >= 1) frames.push_back(c - 1);
    std::vector<int> expected;
    for (int f = 191; f <= 204; ++f) expected.push_back(f);
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(gBridgeBlown[2], 1);
    EXPECT_EQ(Map(402, 412), 3);  // bridge frame 2 at the blown-picture position
    for (int16_t slot : gActiveObjectList) EXPECT_EQ(slot, -1);
    // Beyond the map's list nothing happens.
    gShown.clear();
    AnimateBridgeExplosion(3);
    EXPECT_TRUE(gShown.empty());
    gExplodeShapes = savedBoom, gBridgeShapes = savedBridges;
    gNumBridges = 0;
    ResetWorldHooks();
    FreePool();
}

TEST_F(SpriteMap, AUnitExplodesWithOneRunOfItsTerrainsTypesAndOnlyTypeSixteenLeavesACrater) {
    OwnedSheet boom;
    boom.Set(TwoToneSheet(264));
    const ShapeSheet savedBoom = gExplodeShapes;
    gExplodeShapes = boom.sheet;
    ASSERT_TRUE(InitPool(1600000));
    HookUpView();
    gViewRect = ViewRect{40, 35, 599, 438};
    gViewPane = RasterPane{&gMainBufferWindow, 40, 35, 599, 438};
    gMapScrollX = gMapScrollY = 0;
    gEquipment[1].equipClass = CLASS_TANK;
    gGameMap.width = gGameMap.height = 0;  // every hex reads as Clear
    UnitRecord& u = gUnitTable[0][0];
    u = UnitRecord{};
    u.state = 2, u.currentEquipment = 1, u.mapObject = 5, u.x = 5, u.y = 5;
    // Inside the blast box, whose foot lies 25 below the unit's centre: one point in each half.
    gShownX = 40 + 300, gShownY = 35 + 318, gShownY2 = 35 + 323;
    gShellHooks.scrollMapAtEdge = RecordTwoTone;
    ASSERT_TRUE(PlatCreateWindow("sprites", WaitWndProc));
    // The runs a unit on Clear may show (the terrain decides: 16, 17; ignored: 0, 1, 2, 7, 8).
    const int allowed[] = {0, 1, 2, 7, 8, 16, 17};
    bool seen[kExplosionTypeCount] = {};
    for (int round = 0; round < 80; ++round) {
        MapObject& o = gMapObjects[5];
        o = MapObject{};
        o.flags = OBJ_IN_USE | OBJ_VISIBLE | OBJ_DRAWN;
        o.kind = OBJ_KIND_UNIT;
        o.shape = 7, o.halfWidth = 10, o.halfHeight = 5, o.bufferWidth = 20, o.bufferHeight = 20;
        o.centreX = 300, o.centreY = 300;
        for (int y = 317; y < 325; ++y) std::memset(mapPixels + size_t(y) * size_t(mapPitch) + 296, 0, 8);
        gShown.clear();
        AnimateUnitExplosion(5);
        RecordTwoTone();
        std::vector<int> frames;
        for (int f : gShown)
            if (f >= 0) frames.push_back(f);
        int type = -1;
        for (int t : allowed) {
            std::vector<int> run;
            for (int i = 0; i < gExplosionTypes[t].frameCount; ++i) run.push_back(gExplosionTypes[t].firstFrame + i);
            if (run == frames) type = t;
        }
        ASSERT_NE(type, -1) << "round " << round << ": not one whole run of an allowed type, from "
                            << (frames.empty() ? -1 : frames[0]);
        seen[type] = true;
        EXPECT_TRUE(gMapObjects[5].flags & OBJ_HIDDEN);
        EXPECT_FALSE(gMapObjects[5].flags & (OBJ_VISIBLE | OBJ_DRAWN | OBJ_ACTIVE));
        // Only type 16 leaves its last frame, 248, in the map image at the blast box's corner.
        EXPECT_EQ(Map(296, 317), type == 16 ? 248 / 16 + 1 : 0) << "type " << type;
        EXPECT_EQ(Map(296, 324), type == 16 ? 248 % 16 + 1 : 0) << "type " << type;
    }
    EXPECT_TRUE(seen[16]);
    for (int16_t slot : gActiveObjectList) EXPECT_EQ(slot, -1);
    gShellHooks.scrollMapAtEdge = [] { return false; };
    gExplodeShapes = savedBoom;
    ResetWorldHooks();
    FreePool();
}

namespace {
// The data set's sheets, each frame drawn on a field of green and written as a picture when asked.
void WriteContactSheet(const std::vector<std::vector<uint8_t>>& frames, const char* name, int cellW, int cellH,
                       int perRow) {
    const char* dir = std::getenv("VK_SPRITE_PICTURES");
    if (!dir) return;
    const std::vector<uint8_t> file = BuildShapeFile(frames);
    const int rows = (int(frames.size()) + perRow - 1) / perRow, w = cellW * perRow, h = cellH * rows;
    std::vector<uint8_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = ((x / cellW + y / cellH) % 2) ? 36 : 38;
    RasterWindow win{px.data(), w - 1, h - 1, 0, 0};
    RasterPane pane{&win, 0, 0, w - 1, h - 1};
    for (int f = 0; f < int(frames.size()); ++f)
        DrawShape(&pane, file.data(), f, (f % perRow) * cellW, (f / perRow) * cellH);
    DdPaletteEntry pal[256];
    BuildDesignedPalette(pal);
    const std::string path = std::string(dir) + "/" + name + ".bmp";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(out);
    const uint32_t rowBytes = uint32_t((w + 3) & ~3), dataOff = 14 + 40 + 1024, size = dataOff + rowBytes * h;
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, out); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, out); };
    u16(0x4D42), u32(size), u32(0), u32(dataOff);
    u32(40), u32(uint32_t(w)), u32(uint32_t(h)), u16(1), u16(8), u32(0), u32(rowBytes * h), u32(2835), u32(2835),
        u32(256), u32(0);
    for (const DdPaletteEntry& e : pal) {
        const uint8_t q[4] = {e.blue, e.green, e.red, 0};
        std::fwrite(q, 1, 4, out);
    }
    std::vector<uint8_t> row(rowBytes);
    for (int y = h - 1; y >= 0; --y) {
        std::memcpy(row.data(), &px[size_t(y) * w], size_t(w));
        std::fwrite(row.data(), 1, rowBytes, out);
    }
    std::fclose(out);
}

// The colours a frame shows (the runs and literals of its decoded box).
std::vector<bool> ColoursOf(const std::vector<uint8_t>& frame, int* w, int* h) {
    const std::vector<uint8_t> file = BuildShapeFile({frame});
    const ShapeSheet sheet{const_cast<uint8_t*>(file.data()), 1, int32_t(file.size())};
    GetFrameSize(0, &sheet, w, h);
    std::vector<uint8_t> px(size_t(*w + 2) * (*h + 2), 255);
    RasterWindow win{px.data(), *w + 1, *h + 1, 0, 0};
    RasterPane pane{&win, 0, 0, *w + 1, *h + 1};
    DrawShape(&pane, file.data(), 0, 1, 1);
    std::vector<bool> used(256);
    for (uint8_t c : px) used[c] = true;
    return used;
}
}  // namespace

TEST(SpriteSheets, TheDataSetFramesFitTheirPlaces) {
    const auto fire = UnitFireFrames(), boom = ExplodeFrames(), info = UnitInfoFrames();
    ASSERT_EQ(fire.size(), 163u);
    ASSERT_EQ(boom.size(), 264u);
    ASSERT_EQ(info.size(), 281u);
    int w0 = 0, h0 = 0, w = 0, h = 0;
    // The explosion box is sized from frame 0; a frame beyond it would leave pixels the view does not restore.
    ColoursOf(boom[0], &w0, &h0);
    for (size_t f = 0; f < boom.size(); ++f) {
        const std::vector<bool> used = ColoursOf(boom[f], &w, &h);
        EXPECT_LE(w, w0 + 20) << f;
        EXPECT_LE(h, h0 + 20) << f;
        // The crater stays in the map image, which the hex shading walks along its ramps: only the first 14
        // entries of a ramp are safe.
        if (f != 248) continue;
        for (int r = 0; r < kPaletteRampCount; ++r)
            for (int i = kPaletteRamps[r].count - 2; i < kPaletteRamps[r].count; ++i)
                EXPECT_FALSE(used[kPaletteRamps[r].first + i]) << "crater colour " << kPaletteRamps[r].first + i;
    }
    // Plates and marks are drawn at the hex box's corner: they must fit the 60 x 50 box.
    for (size_t f = 0; f < info.size(); ++f) {
        ColoursOf(info[f], &w, &h);
        EXPECT_LE(w, 60) << f;
        EXPECT_LE(h, 50) << f;
    }
    WriteContactSheet(fire, "unitfire", 60, 50, 14);
    WriteContactSheet(boom, "explode", 64, 72, 15);
    WriteContactSheet(info, "unitinfo", 60, 50, 22);
}
