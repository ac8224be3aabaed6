// The map picture built from its tiles and the view onto it: clamping, filling, clipping and what is presented.
#include <gtest/gtest.h>

#include "MapFixture.h"
#include <filesystem>

#include "shell/Draw.h"
#include "shell/Loop.h"
#include "shell/Palette.h"
#include "world/Scenario.h"

namespace {
struct MapView : MapScreen {
    // The back page's viewport pixel (x, y), relative to the viewport's corner.
    uint8_t ViewAt(const std::vector<uint8_t>& back, int x, int y) {
        return back[size_t(gViewRect.top + y) * 640 + gViewRect.left + x];
    }
    static bool Covers(const DirtyRect& r, int l, int t, int rr, int b) {
        return r.left <= l && r.top <= t && r.right >= rr && r.bottom >= b;
    }
};
}  // namespace

TEST(MapTileNames, MapColumnRow) {
    struct Case {
        int map, column, row;
        const char* name;
    } cases[] = {{7, 0, 0, "map0700.shp"}, {7, 1, 0, "map0710.shp"},  {7, 2, 0, "map0720.shp"},
                 {7, 0, 1, "map0701.shp"}, {12, 0, 0, "map1200.shp"}, {12, 2, 3, "map1223.shp"}};
    for (const Case& c : cases) {
        char name[32];
        ASSERT_TRUE(GetMapTileName(c.map, c.column, c.row, name, sizeof name));
        EXPECT_STREQ(name, c.name);
    }
    char name[32];
    EXPECT_FALSE(GetMapTileName(100, 0, 0, name, sizeof name));
    EXPECT_FALSE(GetMapTileName(-1, 0, 0, name, sizeof name));
}

TEST_F(MapView, TilesBuildThePictureAndItsHexSize) {
    std::memset(gMapWindow.pixels, 3, size_t(1920) * 1920);
    WriteTiles(7, 2, 3);  // 1280 x 1440
    ASSERT_TRUE(LoadMapImage(7));
    EXPECT_EQ(gCurrentMap, 7);
    EXPECT_EQ(gMapPixelWidth, 1280);
    EXPECT_EQ(gMapPixelHeight, 1440);
    int hx = 0, hy = 0;
    MapPixelToHex(1279, 1439, &hx, &hy);
    EXPECT_EQ(gGameMap.width, hx + 1);
    EXPECT_EQ(gGameMap.height, hy + 1);
    // Every pixel of the picture is its tile's; the third column and the fourth row are untouched.
    for (int y : {0, 479, 480, 1439})
        for (int x : {0, 639, 640, 1279}) {
            const std::vector<uint8_t> tile = TexturedTile(0, 0, 1, 1);  // only to reuse the texture rule below
            (void)tile;
            uint32_t v = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            v ^= v >> 13;
            EXPECT_EQ(MapAt(x, y), uint8_t(16 + v % 200)) << x << "," << y;
        }
    EXPECT_EQ(MapAt(1280, 10), 3);
    EXPECT_EQ(MapAt(1919, 1919), 3);
    EXPECT_EQ(MapAt(10, 1440), 3);
}

TEST_F(MapView, AMissingFirstTileFailsAndLeavesThePicture) {
    WriteTiles(4, 3, 4);
    ASSERT_TRUE(LoadMapImage(4));
    const std::vector<uint8_t> before = MapImage();
    EXPECT_FALSE(LoadMapImage(9));
    EXPECT_EQ(gCurrentMap, -1);
    EXPECT_EQ(MapImage(), before);
    EXPECT_EQ(gMapPixelWidth, 1920);  // the old picture is still what the view shows
    // A tile that is not a picture counts as missing.
    Put(dir / "map0900.shp", "not a shape file");
    EXPECT_FALSE(LoadMapImage(9));
    EXPECT_EQ(MapImage(), before);
    // A missing later tile ends its row; the rows below still come.
    std::memset(gMapWindow.pixels, 3, size_t(1920) * 1920);
    WriteTiles(13, 3, 2);
    char name[32];
    ASSERT_TRUE(GetMapTileName(13, 1, 0, name, sizeof name));
    std::filesystem::remove(dir / name);
    ASSERT_TRUE(LoadMapImage(13));
    EXPECT_EQ(gMapPixelWidth, 640);
    EXPECT_EQ(gMapPixelHeight, 960);
    EXPECT_EQ(MapAt(700, 10), 3);    // (1, 0) missing
    EXPECT_EQ(MapAt(1300, 10), 3);   // (2, 0) not read after it
    EXPECT_NE(MapAt(1300, 500), 3);  // row 1 whole
}

TEST_F(MapView, AnOversizedTileIsCutToItsCell) {
    std::memset(gMapWindow.pixels, 3, size_t(1920) * 1920);
    WriteTiles(5, 2, 2, 700, 530);  // each tile 60 too wide and 50 too high
    ASSERT_TRUE(LoadMapImage(5));
    EXPECT_EQ(gMapPixelWidth, 1280);
    EXPECT_EQ(gMapPixelHeight, 960);
    // The tile of column 1 starts at 640 whatever its neighbour held; nothing spills past the picture.
    uint32_t v = uint32_t(640) * 73856093u ^ uint32_t(0) * 19349663u;
    v ^= v >> 13;
    EXPECT_EQ(MapAt(640, 0), uint8_t(16 + v % 200));
    EXPECT_EQ(MapAt(1280, 5), 3);
    EXPECT_EQ(MapAt(5, 960), 3);
}

TEST_F(MapView, ViewportsAreOrderedOrIgnored) {
    SetViewport(600, 400, 10, 20, false);
    EXPECT_EQ(gViewRect.left, 10);
    EXPECT_EQ(gViewRect.top, 20);
    EXPECT_EQ(gViewRect.right, 600);
    EXPECT_EQ(gViewRect.bottom, 400);
    EXPECT_EQ(gViewPane.x0, 10);
    EXPECT_EQ(gViewPane.y1, 400);
    for (const ViewRect r : {ViewRect{-1, 0, 100, 100}, ViewRect{0, 0, 640, 100}, ViewRect{0, 0, 100, 480}}) {
        SetViewport(r.left, r.top, r.right, r.bottom, false);
        EXPECT_EQ(gViewRect.left, 10);
        EXPECT_EQ(gViewRect.right, 600);
    }
}

TEST_F(MapView, CentringClampsToThePicture) {
    WriteTiles(2, 3, 4);
    ASSERT_TRUE(LoadMapImage(2));
    SetViewport(0, 0, 639, 399, false);
    CentreViewOnPixel(1900, 1900);
    EXPECT_EQ(gMapScrollX, 1920 - 640 - 1);
    EXPECT_EQ(gMapScrollY, 1920 - 400 - 1);
    CentreViewOnPixel(5, 5);
    EXPECT_EQ(gMapScrollX, 0);
    EXPECT_EQ(gMapScrollY, 0);
    // An object already 100 pixels inside the view: no move.
    const int o = AllocMapObject(60, 50);
    ASSERT_GE(o, 0);
    CentreViewOnPixel(1000, 1000);
    const int sx = gMapScrollX, sy = gMapScrollY;
    gMapObjects[o].centreX = int16_t(sx + 130), gMapObjects[o].centreY = int16_t(sy + 140);
    EXPECT_FALSE(CentreViewOnObject(o));
    EXPECT_EQ(gMapScrollX, sx);
    // One far off is brought to the middle.
    gMapObjects[o].centreX = 300, gMapObjects[o].centreY = 1700;
    gMapMoved = 0;
    EXPECT_TRUE(CentreViewOnObject(o));
    EXPECT_EQ(gMapScrollX, 0);
    EXPECT_EQ(gMapScrollY, 1700 - 200);
    EXPECT_EQ(gMapMoved, 1);
    EXPECT_FALSE(CentreViewOnObject(-1));
    // Two units: the view moves to the middle between them unless that box reaches into the inner view.
    const int p = AllocMapObject(60, 50);
    UnitRecord a{}, b{};
    a.mapObject = int16_t(o), b.mapObject = int16_t(p);
    gMapObjects[o].centreX = 1200, gMapObjects[o].centreY = 1200;
    gMapObjects[p].centreX = 1400, gMapObjects[p].centreY = 1300;
    gMapScrollX = gMapScrollY = 0;
    EXPECT_TRUE(CentreViewOnTwoObjects(&a, &b));
    EXPECT_EQ(gMapScrollX, 1300 - 320);
    EXPECT_EQ(gMapScrollY, 1250 - 200);
    EXPECT_FALSE(CentreViewOnTwoObjects(&a, &b));  // now in the middle: no move
    EXPECT_FALSE(CentreViewOnTwoObjects(&a, nullptr));
}

TEST_F(MapView, ASmallPictureIsClampedAndTheRestFilled) {
    WriteTiles(6, 1, 1, 400, 300);  // a picture smaller than the viewport
    ASSERT_TRUE(LoadMapImage(6));
    ASSERT_EQ(gMapPixelWidth, 400);
    SetViewport(20, 30, 619, 449, false);
    // Centring and the scroll's lowering never go below 0, so the picture shows from its corner.
    CentreViewOnPixel(350, 250);
    EXPECT_EQ(gMapScrollX, 0);
    EXPECT_EQ(gMapScrollY, 0);
    gMapScrollX = 100;
    SetViewport(20, 30, 619, 449, false);
    EXPECT_EQ(gMapScrollX, 0);
    ClearDirtyRects();
    LockMainBuffer();
    std::memset(gMainBufferWindow.pixels, 9, 640 * 480);
    UnlockMainBuffer();
    BlitMapWindow(gMapScrollX, gMapScrollY);
    const std::vector<uint8_t> back = Back();
    for (int y : {0, 150, 299})
        for (int x : {0, 200, 399}) EXPECT_EQ(ViewAt(back, x, y), MapAt(x, y)) << x << "," << y;
    EXPECT_EQ(ViewAt(back, 400, 0), kMapBeyondColour);
    EXPECT_EQ(ViewAt(back, 599, 419), kMapBeyondColour);
    EXPECT_EQ(ViewAt(back, 0, 300), kMapBeyondColour);
    EXPECT_EQ(back[size_t(29) * 640 + 20], 9);  // outside the viewport: untouched
    EXPECT_EQ(back[size_t(30) * 640 + 620], 9);
    // The viewport is presented.
    bool covered = gDirtyAll != 0;
    for (int i = 0; i < gDirtyRectCount; i++) covered |= Covers(gDirtyRects[i], 20, 30, 620, 450);
    EXPECT_TRUE(covered);
}

TEST_F(MapView, NoPictureDividesByNothing) {
    gMapPixelWidth = gMapPixelHeight = 0;
    SetViewport(0, 0, 639, 479, false);
    CentreViewOnPixel(100, 100);
    EXPECT_EQ(gMapScrollX, 0);
    LockMainBuffer();
    std::memset(gMainBufferWindow.pixels, 9, 640 * 480);
    UnlockMainBuffer();
    gStrategicMap = 1;
    RedrawMapView();  // the strategic view of an empty picture: the viewport is filled, nothing is scaled
    EXPECT_EQ(Back()[size_t(100) * 640 + 100], 0);
    gStrategicMap = 0;
    BlitMapWindow(0, 0);
    EXPECT_EQ(Back()[size_t(479) * 640 + 639], kMapBeyondColour);
}

TEST_F(MapView, TheStrategicViewFitsThePictureIntoTheViewport) {
    WriteTiles(8, 3, 4);  // 1920 x 1920 into 640 x 400: scaled to the height
    ASSERT_TRUE(LoadMapImage(8));
    SetViewport(0, 0, 639, 399, false);
    gStrategicMap = 1;
    RedrawMapView();
    EXPECT_EQ(gStrategicRect.top, 0);
    EXPECT_EQ(gStrategicRect.bottom, 399);
    EXPECT_EQ(gStrategicRect.left, 319 - 200);
    EXPECT_EQ(gStrategicRect.right, 319 + 200);
    const std::vector<uint8_t> back = Back();
    EXPECT_EQ(back[size_t(200) * 640 + 10], 0);  // beside the picture: filled
    EXPECT_EQ(back[size_t(0) * 640 + 119], MapAt(0, 0));
    gStrategicMap = 0;
}

namespace {
// Tiles whose every hex is one field colour (read through the rules' own pixel-to-hex rule), so that a look at the
// picture shows the hexes where the rules have them.
void WriteHexTiles(const std::string& folder, int map) {
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 3; c++) {
            std::vector<uint8_t> px(640 * 480);
            for (int y = 0; y < 480; y++)
                for (int x = 0; x < 640; x++) {
                    int hx = 0, hy = 0;
                    MapPixelToHex(c * 640 + x, r * 480 + y, &hx, &hy);
                    px[size_t(y) * 640 + x] = uint8_t(40 + (hx * 3 + hy * 5) % 7);
                }
            char name[32];
            GetMapTileName(map, c, r, name, sizeof name);
            const std::vector<uint8_t> t = BuildShapeFile({EncodeShapeBlock(px.data(), 640, 480, 640, 255, 0, 0)});
            std::ofstream(folder + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(t.data()), std::streamsize(t.size()));
        }
}
// The back page as a PPM in the designed palette, for a look at what the view draws (VK_VIEW_PICTURES=folder).
void WritePicture(const std::vector<uint8_t>& back, const char* name) {
    const char* folder = std::getenv("VK_VIEW_PICTURES");
    if (!folder) return;
    DdPaletteEntry pal[256];
    BuildDesignedPalette(pal);
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
    out << "P6\n640 480\n255\n";
    for (uint8_t p : back) out << char(pal[p].red) << char(pal[p].green) << char(pal[p].blue);
}
}  // namespace

TEST_F(MapView, TheViewShowsItsUnitsWhereTheirHexesAre) {
    WriteHexTiles(dir.path, 11);
    ASSERT_TRUE(LoadMapImage(11));
    SetViewport(0, 0, 639, 399, false);
    // A marker sprite, a ring with a transparent middle, drawn into the picture after the save as the sprite pass
    // does.
    std::vector<uint8_t> ring(40 * 30, 255);
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++)
            if (x < 3 || x > 36 || y < 3 || y > 26) ring[size_t(y) * 40 + x] = 252;
    const std::vector<uint8_t> sprite = BuildShapeFile({EncodeShapeBlock(ring.data(), 40, 30, 40, 255, 20, 15)});
    std::vector<int> objects;
    for (int i = 0; i < 20; i++) {
        UnitRecord* u = GetUnit(0, i);
        u->mapObject = -1, u->state = 2, u->x = uint16_t(3 + i % 5 * 2), u->y = uint16_t(2 + i / 5 * 2);
        const int o = AllocMapObject(40, 30);
        ASSERT_GE(o, 0);
        u->mapObject = int16_t(o);
        SetUnitObject(o, 0, i, 0);
        objects.push_back(o);
    }
    CentreViewOnHex(7, 5);
    const std::vector<uint8_t> clean = MapImage();
    SaveAllObjectBackgrounds();
    for (int o : objects) DrawShape(&gMapPane, sprite.data(), 0, gMapObjects[o].centreX, gMapObjects[o].centreY);
    RedrawMapView();
    std::vector<uint8_t> back = Back();
    WritePicture(back, "tactical.ppm");
    // Each ring sits around its hex centre on the screen, and the middle shows the hex's field.
    for (int o : objects) {
        const int sx = gMapObjects[o].centreX - gMapScrollX, sy = gMapObjects[o].centreY - gMapScrollY;
        if (sx < 20 || sy < 15 || sx > 619 || sy > 384) continue;
        EXPECT_EQ(back[size_t(sy - 15) * 640 + sx], 252) << o;
        EXPECT_EQ(back[size_t(sy) * 640 + sx], clean[size_t(gMapObjects[o].centreY) * 1920 + gMapObjects[o].centreX]);
    }
    gStrategicMap = 1;
    RedrawMapView();
    WritePicture(Back(), "strategic.ppm");
    gStrategicMap = 0;
    // The strategic view took the sprites out of the picture.
    EXPECT_EQ(MapImage(), clean);
}

TEST_F(MapView, HexOverlaysShowTheOwnerAndItsMarker) {
    WriteTiles(10, 3, 4);
    OwnedSheet flags, buttons;
    flags.Set(NumberedSheet(20, 6, 4));  // frame f: colour f + 1
    buttons.Set(NumberedSheet(13, 4, 2));
    const ShapeSheet savedFlags = gFlagShapes, savedButtons = gMainButtonShapes;
    gFlagShapes = flags.sheet, gMainButtonShapes = buttons.sheet;
    gGameMap.width = 45, gGameMap.height = 40;
    for (int x = 1; x < 5; x++) GetScenarioHex(x, 1)->bits = 0;
    GetScenarioHex(4, 1)->bits = 3 | (1u << HEX_SUPPLY_SHIFT) | (1u << HEX_VICTORY0_SHIFT);  // nation 3, both
    GetScenarioHex(1, 1)->bits = 2 | (1u << (HEX_VICTORY1_SHIFT + 1));                       // victory only
    GetScenarioHex(2, 1)->bits = 5 | (1u << (HEX_SUPPLY_SHIFT + 2));                         // supply only
    GetScenarioHex(3, 1)->bits = 4;                                                          // flag only
    ASSERT_TRUE(LoadMapImage(10));
    struct Case {
        int column;
        uint8_t flag, marker;  // 0: no marker drawn
    } cases[] = {{4, 3, 13}, {1, 2, 12}, {2, 5, 11}, {3, 4, 0}};
    for (const Case& c : cases) {
        int cx = 0, cy = 0;
        GetHexCenter(c.column, 1, &cx, &cy);
        EXPECT_EQ(MapAt(cx - 3, cy - 4 + 25), c.flag) << c.column;  // flag w x h at (cx - w / 2, cy - h + 25)
        const uint8_t under = MapAt(cx - 2, cy - 2 + 29);           // marker at (cx - w / 2, cy - h + 29)
        if (c.marker)
            EXPECT_EQ(under, c.marker) << c.column;
        else
            EXPECT_GE(under, 16) << c.column;  // the terrain
    }
    for (int x = 1; x < 5; x++) GetScenarioHex(x, 1)->bits = 0;
    gFlagShapes = savedFlags, gMainButtonShapes = savedButtons;
}
