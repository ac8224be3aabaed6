// The map-object table and the save-unders: what a sprite covers comes back byte for byte.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include "shell/Raster.h"
#include "world/Hex.h"
#include "world/Phase.h"
#include "world/Scenario.h"

namespace {
struct Objects : MapScreen {
    void SetUp() override {
        MapScreen::SetUp();
        WriteTiles(3, 3, 4);
        ASSERT_TRUE(LoadMapImage(3));
    }
    // Draws a sprite-like block over the object's save-under rectangle, as the sprite pass does after the save.
    static void PaintOver(int index, uint8_t colour) {
        int l = 0, t = 0, w = 0, h = 0;
        ASSERT_TRUE(GetObjectRect(index, &l, &t, &w, &h));
        const RasterPane p = {&gMapWindow, 0, 0, 1919, 1919};
        for (int y = t + 3; y < t + h - 3; y++) DrawPaneLine(&p, l + 2, y, l + w - 3, y, LINE_COLOUR, colour);
    }
    static int PlaceUnit(int player, int slot, int x, int y, int w = 60, int h = 50) {
        UnitRecord* u = GetUnit(player, slot);
        u->mapObject = -1;  // not yet on the map: it refers to no object
        u->state = 2, u->x = uint16_t(x), u->y = uint16_t(y), u->player = uint8_t(player), u->slot = int16_t(slot);
        const int object = AllocMapObject(w, h);
        if (object < 0) return -1;
        u->mapObject = int16_t(object);
        SetUnitObject(object, player, slot, 0);
        return object;
    }
};
}  // namespace

TEST_F(Objects, SavedAndRestoredSpritesLeaveTheImageExactly) {
    const std::vector<uint8_t> clean = MapImage();
    // Units across the map, two of them sharing a hex (the air and surface layers overlap), and some at the edges
    // of the picture, where the save-under is cut.
    const int hexes[][2] = {{0, 0}, {5, 5}, {5, 5}, {6, 5}, {44, 39}, {20, 1}, {1, 30}, {30, 20}};
    std::vector<int> objects;
    for (int i = 0; i < int(std::size(hexes)); i++) {
        const int o = PlaceUnit(i % 4, i, hexes[i][0], hexes[i][1]);
        ASSERT_GE(o, 0);
        objects.push_back(o);
    }
    for (int round = 0; round < 3; round++) {
        SaveAllObjectBackgrounds();
        for (int o : objects) {
            EXPECT_TRUE(gMapObjects[o].flags & OBJ_SAVED);
            PaintOver(o, uint8_t(250 - o));
        }
        ASSERT_NE(MapImage(), clean);
        RestoreAllObjectBackgrounds();
        ASSERT_EQ(MapImage(), clean) << round;
        // A second restore has nothing to put back: whatever the image holds now stays.
        PaintOver(objects[1], 7);
        const std::vector<uint8_t> painted = MapImage();
        RestoreAllObjectBackgrounds();
        EXPECT_EQ(MapImage(), painted);
        RestoreObjectBackgroundIfSaved(objects[1]);
        EXPECT_EQ(MapImage(), painted);
        ASSERT_TRUE(LoadMapImage(3));  // the fresh build puts the terrain back for the next round
        ASSERT_EQ(MapImage(), clean);
    }
    // A unit that moves: restore, move its centre, save again, draw; restoring leaves the clean image.
    SaveAllObjectBackgrounds();
    for (int o : objects) PaintOver(o, 200);
    RestoreAllObjectBackgrounds();
    gMapObjects[objects[3]].centreX = int16_t(gMapObjects[objects[3]].centreX + 45);
    SaveAllObjectBackgrounds();
    for (int o : objects) PaintOver(o, 201);
    RestoreAllObjectBackgrounds();
    EXPECT_EQ(MapImage(), clean);
}

TEST_F(Objects, SaveUndersAreCutAtTheImageEdges) {
    const int o = AllocMapObject(60, 40);
    ASSERT_GE(o, 0);
    EXPECT_EQ(gMapObjects[o].bufferHeight, 50);
    struct Case {
        int x, y;
        int savedX, savedY, savedW, savedH;
    } cases[] = {
        {-20, 10, 0, 10, 40, 50},      // 40 columns from column 0
        {1900, 10, 1900, 10, 20, 50},  // 20 columns
        {100, -60, 100, 0, 60, 0},     // wholly above: nothing
        {100, 1890, 100, 1890, 60, 30}, {-70, 5, 0, 5, 0, 50},
    };
    for (const Case& c : cases) {
        SaveObjectBackground(c.x, c.y, o);
        const MapObject& m = gMapObjects[o];
        EXPECT_EQ(m.savedX, c.savedX) << c.x << "," << c.y;
        EXPECT_EQ(m.savedY, c.savedY) << c.x << "," << c.y;
        EXPECT_EQ(m.savedWidth, c.savedW) << c.x << "," << c.y;
        EXPECT_EQ(m.savedHeight, c.savedH) << c.x << "," << c.y;
        if (c.savedW > 0 && c.savedH > 0) {
            // The buffer rows are the full width apart whatever was saved.
            EXPECT_EQ(m.buffer[0], MapAt(c.savedX, c.savedY));
            EXPECT_EQ(m.buffer[60 + c.savedW - 1], MapAt(c.savedX + c.savedW - 1, c.savedY + 1));
        }
    }
    // Out-of-range indexes and objects without a buffer are left alone.
    SaveObjectBackground(0, 0, -1);
    SaveObjectBackground(0, 0, 400);
    RestoreObjectBackground(400);
}

TEST_F(Objects, TheTableKeepsUnitsObjectsAndFreesItsBuffers) {
    const int32_t whole = SumFreePoolBlocks();
    const int a = PlaceUnit(1, 7, 3, 3);
    ASSERT_GE(a, 0);
    // The unit's object lost its in-use flag: it is still never handed out again.
    gMapObjects[a].flags &= ~OBJ_IN_USE;
    const int b = AllocMapObject(30, 30);
    EXPECT_NE(b, a);
    EXPECT_TRUE(gMapObjects[a].flags & OBJ_IN_USE);
    // An active unit object leaves the active list when freed; an effect loses its drawn flag.
    gMapObjects[a].flags |= OBJ_ACTIVE;
    gActiveObjectList[4] = int16_t(a);
    FreeMapObject(a);
    EXPECT_EQ(gActiveObjectList[4], -1);
    EXPECT_EQ(gMapObjects[a].flags & (OBJ_ACTIVE | OBJ_IN_USE), 0u);
    EXPECT_EQ(gMapObjects[a].buffer, nullptr);
    gMapObjects[b].kind = OBJ_KIND_EFFECT;
    gMapObjects[b].flags |= OBJ_DRAWN;
    FreeMapObject(b);
    EXPECT_EQ(gMapObjects[b].flags & OBJ_DRAWN, 0u);
    FreeMapObject(b);  // twice: the buffer went with the first
    FreeMapObject(-3);
    EXPECT_EQ(SumFreePoolBlocks(), whole);
    // The unit leaves the map; then no room: -1, and a full table: -1.
    GetUnit(1, 7)->state = 0;
    EXPECT_EQ(AllocMapObject(1920, 1000), -1);
    for (int i = 0; i < kMaxMapObjects; i++) ASSERT_GE(AllocMapObject(4, 2), 0) << i;
    EXPECT_EQ(AllocMapObject(4, 2), -1);
}

TEST_F(Objects, TheWorldsUnitsGetTheirObjectsThroughTheHooks) {
    // The unit's hex centre and half size come from the unit and the buffer.
    const int o = PlaceUnit(0, 3, 4, 7, 50, 40);
    ASSERT_GE(o, 0);
    int cx = 0, cy = 0;
    GetHexCenter(4, 7, &cx, &cy);
    EXPECT_EQ(gMapObjects[o].centreX, cx);
    EXPECT_EQ(gMapObjects[o].centreY, cy);
    EXPECT_EQ(gMapObjects[o].player, 0);
    EXPECT_EQ(gMapObjects[o].slot, 3);
    SetObjectHidden(o, true);
    EXPECT_TRUE(gMapObjects[o].flags & OBJ_HIDDEN);
    SaveAllObjectBackgrounds();
    ForgetObjectBackgrounds();
    EXPECT_FALSE(gMapObjects[o].flags & OBJ_SAVED);
}

TEST_F(Objects, AnEnemyIsSeenOnlyOnHexesTheViewingSideSees) {
    const int o = PlaceUnit(2, 4, 30, 30);
    ASSERT_GE(o, 0);
    UnitRecord* u = GetUnit(2, 4);
    u->side = 1;
    const uint8_t savedFog = gFogOfWar, savedSide = gViewSide;
    gFogOfWar = 1, gViewSide = 0;
    SetViewport(0, 0, 639, 399, false);
    gMapScrollX = gMapScrollY = 0;
    GetScenarioHex(30, 30)->bits &= ~(3u << HEX_SEEN_SHIFT);
    gMapObjects[o].flags |= OBJ_VISIBLE, u->flags |= 0x8u;
    UpdateObjectVisibility(o);
    EXPECT_FALSE(gMapObjects[o].flags & OBJ_VISIBLE);
    EXPECT_FALSE(u->flags & 0x8u);
    EXPECT_EQ(gMapScrollX, 0);                                   // nothing to look at
    GetScenarioHex(30, 30)->bits |= 1u << (HEX_SEEN_SHIFT + 1);  // the other side's sight is not ours
    UpdateObjectVisibility(o);
    EXPECT_FALSE(gMapObjects[o].flags & OBJ_VISIBLE);
    GetScenarioHex(30, 30)->bits |= 1u << HEX_SEEN_SHIFT;
    UpdateObjectVisibility(o);
    EXPECT_TRUE(gMapObjects[o].flags & OBJ_VISIBLE);
    EXPECT_TRUE(u->flags & 0x8u);
    EXPECT_GT(gMapScrollX, 0);  // the view went to it
    // Without fog of war a unit is always seen.
    gFogOfWar = 0;
    GetScenarioHex(30, 30)->bits &= ~(3u << HEX_SEEN_SHIFT);
    UpdateObjectVisibility(o);
    EXPECT_TRUE(gMapObjects[o].flags & OBJ_VISIBLE);
    gFogOfWar = savedFog, gViewSide = savedSide;
}
