// Shading, zone outlines and the grid on a default map's picture: every one undone leaves the picture as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "shell/Fastfile.h"
#include "shell/Gamefile.h"
#include "shell/Hotspot.h"
#include "shell/Init.h"
#include "shell/Palette.h"
#include "shell/Shape.h"
#include "view/Shading.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Move.h"
#include "world/Phase.h"
#include "world/Place.h"
#include "shell/State.h"
#include "world/Scenario.h"
#include "world/Transport.h"
#include "world/Unit.h"

namespace {
constexpr int kSide = 1920;

// The shading rule worked out by hand from the palette's ramps: two places on along the ramp, round within it;
// black and 252..255 stay.
int ShadedByRule(int c) {
    if (c == 0 || c >= 252) return c;
    if (c < 16) return 1 + (c - 1 + 2) % 15;        // the greys, 1..15
    if (c >= 240) return 240 + (c - 240 + 2) % 12;  // leather, 240..251
    return (c & ~15) + ((c & 15) + 2) % 16;         // the sixteen-colour ramps
}

// The default 45 x 40 map's picture in a 1920 x 1920 map image.
struct MapPicture : ::testing::Test {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kSide) * kSide);
    std::vector<uint8_t> original;
    int W = 0, H = 0;  // the map in hexes
    RasterWindow tileWindow{pixels.data(), kSide - 1, kSide - 1, 0, 0};
    RasterPane tilePane{&tileWindow, 0, 0, kSide - 1, kSide - 1};
    RasterWindow savedWindow{};
    RasterPane savedPane{};
    Hotspot* savedList = nullptr;
    int16_t savedButton = -1;

    void SetUp() override {
        std::ifstream in(VK_GAME_DIR "scenario/steppe.map", std::ios::binary);
        ASSERT_TRUE(in) << "the default map is missing from the built data set";
        in.read(reinterpret_cast<char*>(&gGameMap), sizeof gGameMap);
        ASSERT_EQ(in.gcount(), std::streamsize(sizeof gGameMap));
        if (!DrawTiles()) PaintFromTerrain();
        W = gGameMap.width, H = gGameMap.height;
        ASSERT_TRUE(W > 20 && W <= 45 && H > 20 && H <= 40) << W << " x " << H;
        // A few colours the shading must leave alone or wrap: black, the unshaded top entries, ramp ends.
        const uint8_t special[] = {0, 252, 253, 254, 1, 13, 14, 15, 30, 31, 240, 251, kOutlineColour, kGridColour};
        for (size_t i = 0; i < sizeof special; ++i) pixels[size_t(400 + i) * kSide + 400] = special[i];
        original = pixels;
        savedWindow = gMapWindow, savedPane = gMapPane;
        gMapWindow = RasterWindow{pixels.data(), kSide - 1, kSide - 1, 0, 0};
        gMapPane = RasterPane{&gMapWindow, 0, 0, kSide - 1, kSide - 1};
        savedList = gHotspotList, savedButton = gActiveButton;
        ResetHexShadeCache();
        gGridDotCount = 0;
        gHexGridOn = 0;
        gActivePlayer = 0;
        gPlayerSlots[0].computer = 0;
        gPlayerSlots[0].side = 0;
        gViewSide = 0;
    }
    void TearDown() override {
        gMapWindow = savedWindow, gMapPane = savedPane;
        gHotspotList = savedList, gActiveButton = savedButton;
        ResetHexShadeCache();
    }
    // The map's own tiles when the data set has them ("map0400.shp": map, column, row), each frame 0 at its
    // place; the map's size in hexes then comes from the picture, as when the game loads it.
    bool DrawTiles() {
        int width = 0, height = 0;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) {
                char name[256];
                std::snprintf(name, sizeof name, "%smap/map%02d%d%d.shp", VK_GAME_DIR, int(gGameMap.mapNumber), col,
                              row);
                std::ifstream in(name, std::ios::binary);
                if (!in) {
                    if (col == 0 && row == 0) return false;
                    col = 3;
                    continue;
                }
                std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(DrawShape(&tilePane, file.data(), 0, col * 640, row * 480), 0) << name;
                ShapeSheet sheet{file.data(), 1, int32_t(file.size())};
                int w = 0, h = 0;
                GetFrameSize(0, &sheet, &w, &h);
                if (row == 0) width += w;
                if (col == 0) height += h;
            }
        int hx = 0, hy = 0;
        MapPixelToHex(width - 1, height - 1, &hx, &hy);
        gGameMap.width = uint16_t(std::min(hx + 1, 45));
        gGameMap.height = uint16_t(std::min(hy + 1, 40));
        return true;
    }
    // Without tiles, painted as its picture would be: per pixel the terrain of the rules' hex, in shading-safe
    // shades with some grain.
    void PaintFromTerrain() {
        static const uint8_t kRampOf[18] = {32, 48,  64, 80,  128, 144, 160, 176, 192,
                                            96, 112, 16, 208, 224, 48,  64,  80,  128};
        uint32_t seed = 12345;
        for (int py = 0; py < kSide; ++py)
            for (int px = 0; px < kSide; ++px) {
                int hx = 0, hy = 0;
                MapPixelToHex(px, py, &hx, &hy);
                const int terrain = GetHexTerrain(hx, hy) % 18;
                seed = seed * 1103515245u + 12345u;
                pixels[size_t(py) * kSide + px] = uint8_t(kRampOf[terrain] + 3 + (seed >> 16) % 8 + (terrain & 1));
            }
    }
    uint8_t At(int x, int y) const { return pixels[size_t(y) * kSide + x]; }
    uint8_t Was(int x, int y) const { return original[size_t(y) * kSide + x]; }
    bool Unchanged() const { return pixels == original; }

    // The reachable zone: hexes within `radius` of (cx, cy); all else out of reach in both halves.
    static void ZoneAround(int cx, int cy, int radius) {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 45; ++x)
                for (auto& h : gMoveGrid[y][x].half)
                    h.state = GetHexDistance(cx, cy, x, y) <= radius ? uint16_t(5) : uint16_t(MOVE_UNREACHED);
    }

    // Written only on request, to look at: PNG through `convert`.
    void WritePicture(const char* name, int x0, int y0, int w, int h) const {
        const char* dir = std::getenv("VK_SHADING_PICTURES");
        if (!dir) return;
        DdPaletteEntry pal[256];
        BuildDesignedPalette(pal);
        std::string path = std::string(dir) + "/" + name + ".ppm";
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const DdPaletteEntry& e = pal[At(x, y)];
                out.put(char(e.red)).put(char(e.green)).put(char(e.blue));
            }
    }
};
}  // namespace

TEST(ShadeRemap, IsThePalettesRampPermutationWithItsInverse) {
    FillRemap();
    const int examples[][2] = {{1, 3}, {13, 15}, {14, 1}, {15, 2}, {16, 18}, {30, 16}, {0, 0}, {252, 252}, {255, 255}};
    for (const auto& e : examples) EXPECT_EQ(gShadeRemap[e[0]], e[1]) << e[0];
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(gShadeRemap[c], ShadedByRule(c)) << c;
        EXPECT_EQ(gUnshadeRemap[gShadeRemap[c]], c) << c;
    }
}

TEST_F(MapPicture, ShadingEveryHexRemapsEachPixelOnceAndUnshadingRestoresThePicture) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 45; ++x) ShadeHex(x, y, 0);
    // The hexes tile the picture: every pixel of the map's hexes is remapped exactly once, none beyond them.
    int64_t agree = 0, disagree = 0;
    const int right = GetHexCenterX(W - 1) + 30, bottom = GetHexCenterY(1, H - 1) + 25;
    for (int py = 0; py < kSide; ++py)
        for (int px = 0; px < kSide; ++px) {
            const int now = At(px, py), was = Was(px, py);
            ASSERT_TRUE(now == was || now == ShadedByRule(was)) << px << "," << py;
            if (px > right || py > bottom) {
                ASSERT_EQ(now, was) << px << "," << py;
                continue;
            }
            int hx, hy;
            const bool inMap = MapPixelToHex(px, py, &hx, &hy) && hx < W && hy < H;
            ((now == ShadedByRule(was)) == inMap || (now == was && ShadedByRule(was) == was) ? agree : disagree)++;
        }
    // The rules' nearest-centre hexes and the painted spans differ at most on edge pixels.
    EXPECT_LT(disagree, agree / 100);
    WritePicture("shaded_all", 0, 0, 1000, 800);
    // Shading twice with the same state changes nothing.
    const std::vector<uint8_t> shaded = pixels;
    ShadeHex(7, 7, 0);
    EXPECT_EQ(pixels, shaded);
    UnshadeAllHexes();
    EXPECT_TRUE(Unchanged());
}

TEST_F(MapPicture, OneHexShadesItsSpansAndNothingElse) {
    const int left = HexBoxLeft(10), top = HexBoxTop(10, 9);  // centre (435, 450)
    EXPECT_EQ(left, 406);
    EXPECT_EQ(top, 426);
    ShadeHex(10, 9, 0);
    struct Row {
        int r, first, last;  // remapped columns of the box, inclusive
    } rows[] = {{0, 15, 44}, {25, 0, 59}, {49, 14, 44}};
    for (const Row& row : rows) {
        const int y = top + row.r;
        EXPECT_EQ(At(left + row.first, y), ShadedByRule(Was(left + row.first, y))) << row.r;
        EXPECT_EQ(At(left + row.last, y), ShadedByRule(Was(left + row.last, y))) << row.r;
        if (row.first > 0) {
            EXPECT_EQ(At(left + row.first - 1, y), Was(left + row.first - 1, y)) << row.r;
        }
        EXPECT_EQ(At(left + row.last + 1, y), Was(left + row.last + 1, y)) << row.r;
    }
    EXPECT_EQ(At(left + 30, top - 1), Was(left + 30, top - 1));
    EXPECT_EQ(At(left + 30, top + 50), Was(left + 30, top + 50));
    ShadeHex(10, 9, 1);
    EXPECT_TRUE(Unchanged());
    // Off the map nothing is painted.
    ShadeHex(W, 3, 0);
    ShadeHex(3, H, 0);
    ShadeHex(-1, 0, 0);
    EXPECT_TRUE(Unchanged());
}

TEST_F(MapPicture, MoveRangeOutlineRunsAroundTheZoneAndErasesExactly) {
    ZoneAround(20, 20, 3);
    DrawMoveRangeOutline();
    // The outline lies on the ring of hexes at distance 4, each of which touches the zone.
    EXPECT_EQ(gOutlineHexCount, 24);
    for (int i = 0; i < gOutlineHexCount; ++i)
        EXPECT_EQ(GetHexDistance(20, 20, gOutlineHexes[i].x, gOutlineHexes[i].y), 4);
    // The zone is remapped, the hexes around it keep their colours, the outline is colour 13.
    int cx, cy;
    GetHexCenter(20, 20, &cx, &cy);
    EXPECT_EQ(At(cx, cy), ShadedByRule(Was(cx, cy)));
    GetHexCenter(20, 27, &cx, &cy);
    EXPECT_EQ(At(cx, cy), Was(cx, cy));
    // Hex (20, 16) is out of reach; its bottom side faces (20, 17), which is in the zone.
    const int left = HexBoxLeft(20), top = HexBoxTop(20, 16);
    EXPECT_EQ(At(left + 30, top + 49), kOutlineColour);
    WritePicture("move_range", HexBoxLeft(14), HexBoxTop(14, 14), 600, 450);
    // Drawing again over itself still comes off whole.
    DrawMoveRangeOutline();
    EraseHexOutline();
    EXPECT_EQ(gOutlineHexCount, 0);
    UnshadeAllHexes();
    EXPECT_TRUE(Unchanged());
}

TEST_F(MapPicture, OutlineCapsAndForeignTurnsLeaveThePictureWhole) {
    // A checkerboard of reachable hexes needs far more than 500 boundary hexes and 20000 dots.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 45; ++x)
            for (auto& h : gMoveGrid[y][x].half) h.state = (x + y) % 2 ? uint16_t(5) : uint16_t(MOVE_UNREACHED);
    DrawMoveRangeOutline();
    EXPECT_EQ(gOutlineHexCount, kMaxOutlineHexes);
    EXPECT_EQ(gOutlineDotCount, kMaxOutlineDots);
    EraseHexOutline();
    UnshadeAllHexes();
    EXPECT_TRUE(Unchanged());

    // A computer player's turn: every hex remapped, no outline.
    ZoneAround(20, 20, 3);
    gPlayerSlots[0].computer = 1;
    DrawMoveRangeOutline();
    EXPECT_EQ(gOutlineHexCount, 0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) ASSERT_EQ(gHexShadeCache[y][x], 0);
    gPlayerSlots[0].computer = 0;
    UnshadeAllHexes();
    EXPECT_TRUE(Unchanged());
}

TEST_F(MapPicture, OutlinePixelsAlreadyOfTheOutlineColourStayAsTheyAre) {
    ZoneAround(20, 20, 3);
    const int left = HexBoxLeft(20), top = HexBoxTop(20, 16);
    pixels[size_t(top + 49) * kSide + left + 30] = kOutlineColour;
    original = pixels;
    DrawMoveRangeOutline();
    EraseHexOutline();
    UnshadeAllHexes();
    EXPECT_TRUE(Unchanged());
}

TEST_F(MapPicture, GridOnAndOffThroughItsButtonRestoresThePicture) {
    Hotspot buttons[2] = {};
    buttons[1].flags = HS_END;
    gHotspotList = buttons, gActiveButton = 0;
    ZoneAround(20, 20, 3);
    DrawMoveRangeOutline();
    ToggleHexGrid();
    EXPECT_EQ(gHexGridOn, 1);
    EXPECT_TRUE(buttons[0].flags & HS_CHECKED);
    // The top side of hex (5, 5) is grid colour along its length; the shading was taken off first.
    const int left = HexBoxLeft(5), top = HexBoxTop(5, 5);
    for (int x = 15; x <= 44; ++x) ASSERT_EQ(At(left + x, top), Was(left + x, top) == kGridColour ? kGridColour : 64);
    EXPECT_EQ(At(left + 30, top + 25), Was(left + 30, top + 25));
    EXPECT_GT(gGridDotCount, W * H * 3 * 20);
    EXPECT_EQ(gGridDotsFull, 0);
    // Shading and an outline drawn over the grid come off with it.
    DrawMoveRangeOutline();
    WritePicture("grid", 0, 0, 1000, 800);
    ToggleHexGrid();
    EXPECT_EQ(gHexGridOn, 0);
    EXPECT_FALSE(buttons[0].flags & HS_CHECKED);
    EXPECT_TRUE(Unchanged());
    // A pressed-button index past the table's end touches nothing beyond it.
    gActiveButton = 1;
    ToggleHexGrid();
    EXPECT_EQ(buttons[1].flags, HS_END);
    ToggleHexGrid();
    EXPECT_TRUE(Unchanged());
}

TEST_F(MapPicture, ReshadeAfterRedrawPaintsTheRememberedShadingOnAFreshPicture) {
    ShadeHex(3, 3, 0);
    ShadeHex(30, 20, 0);
    const std::vector<uint8_t> shaded = pixels;
    pixels = original;  // the picture built afresh
    ReshadeAfterRedraw();
    EXPECT_EQ(pixels, shaded);
    UnshadeAllHexes();
    EXPECT_TRUE(Unchanged());
}

TEST_F(MapPicture, SelectionHexRingsTheHexAndLeavesItsInsideClear) {
    ASSERT_TRUE(FFOpenArchive(VK_GAME_DIR "vornak2.dat", 10));
    int32_t size = 0;
    uint8_t* file = LoadArchiveMember("hex.shp", &size, nullptr);
    FFCloseArchive();
    ASSERT_NE(file, nullptr);
    ASSERT_GE(GetShapeCount(file, size), 1);
    int cx, cy;
    GetHexCenter(12, 11, &cx, &cy);
    ASSERT_EQ(DrawShape(&gMapPane, file, 0, cx - 28, cy - 24), 0);
    std::free(file);
    // Every inked pixel lies on the hex's own pixels (give or take the outline's one) within the ring's width of
    // its edge (wider at the side corners); the middle shows the map.
    const int left = HexBoxLeft(12), top = HexBoxTop(12, 11);
    int inked = 0;
    for (int y = top - 5; y < top + 55; ++y)
        for (int x = left - 5; x < left + 65; ++x) {
            if (At(x, y) == Was(x, y)) continue;
            ++inked;
            const int r = y - top, c = x - left;
            ASSERT_TRUE(r >= 0 && r < 50 && c >= gHexSpans[r].left - 1 && c <= gHexSpans[r].right) << c << "," << r;
            ASSERT_NE(At(x, y), 255);
            const int edge = std::min({c - gHexSpans[r].left, gHexSpans[r].right - 1 - c, r, 49 - r});
            ASSERT_LE(edge, 8) << c << "," << r;
        }
    EXPECT_GT(inked, 6 * 25 * 3);
    WritePicture("selection", left - 40, top - 30, 140, 110);
}

TEST_F(MapPicture, MoveGridStatesDecideWhichHexesAreRemapped) {
    struct Case {
        uint16_t surface, air;
        int state;  // 0 remapped (the unit can end a move there), 1 as drawn
    } cases[] = {
        {MOVE_UNREACHED, MOVE_UNREACHED, 1},
        {MOVE_BLOCKED, MOVE_BLOCKED, 1},
        {MOVE_FRIEND | 3, MOVE_UNREACHED, 1},
        {5, MOVE_UNREACHED, 0},
        {MOVE_UNREACHED, 7, 0},
        {MOVE_HIDDEN_ENEMY | 2, MOVE_HIDDEN_ENEMY | 2, 0},
        {0, 0, 0},
    };
    ZoneAround(0, 0, -1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        gMoveGrid[30][int(i)].half[0].state = cases[i].surface;
        gMoveGrid[30][int(i)].half[1].state = cases[i].air;
    }
    ShadeByMoveGrid();
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(gHexShadeCache[30][i], cases[i].state) << i;
    UnshadeAllHexes();
    EXPECT_TRUE(Unchanged());
}

TEST_F(MapPicture, LandingHexesShowAsDrawnWithTheOutlineOnTheirOwnSides) {
    const int16_t landing[3][2] = {{10, 10}, {10, 11}, {11, 11}};
    std::memcpy(gLandingHexes, landing, sizeof landing);
    gLandingHexCount = 3;
    DrawListedHexesOutline();
    EXPECT_EQ(gHexShadeCache[10][10], 1);
    EXPECT_EQ(gHexShadeCache[11][11], 1);
    EXPECT_EQ(gHexShadeCache[20][20], 0);
    ASSERT_EQ(gOutlineHexCount, 3);
    // (10, 10) and (10, 11) share a side: neither draws it. (10, 10)'s top side faces (10, 9) and is drawn.
    EXPECT_EQ(gOutlineHexes[0].x, 10);
    EXPECT_FALSE(gOutlineHexes[0].sides & (1 << 3));
    EXPECT_TRUE(gOutlineHexes[0].sides & (1 << 0));
    EXPECT_EQ(At(HexBoxLeft(10) + 30, HexBoxTop(10, 10)), kOutlineColour);
    EraseHexOutline();
    UnshadeAllHexes();
    gLandingHexCount = 0;
    EXPECT_TRUE(Unchanged());
}

TEST_F(MapPicture, TheRulesShadeWhatASideDoesNotSee) {
    HookUpShading();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 45; ++x) {
            uint32_t bits = gScenario.hexes[y][x].bits;  // a packed field: copied, never bound
            bits &= ~(3u << HEX_SEEN_SHIFT);
            if (GetHexDistance(20, 20, x, y) <= 2) bits |= 1u << (HEX_SEEN_SHIFT + 1);
            gScenario.hexes[y][x].bits = bits;
        }
    ShadeUnseenHexes(1);
    EXPECT_EQ(gHexShadeCache[20][20], 1);
    EXPECT_EQ(gHexShadeCache[18][20], 1);
    EXPECT_EQ(gHexShadeCache[17][20], 0);
    EXPECT_EQ(gHexShadeCache[0][0], 0);
    int cx, cy;
    GetHexCenter(5, 5, &cx, &cy);
    EXPECT_EQ(At(cx, cy), ShadedByRule(Was(cx, cy)));
    ResetWorldHooks();
    UnshadeAllHexes();
    EXPECT_TRUE(Unchanged());
}

TEST_F(MapPicture, DeployZoneIsRemappedAndOutlinedFromOutside) {
    const int32_t savedMode = gGameMode;
    const uint8_t savedTurnStart = gDeployFromTurnStart;
    gGameMode = STATE_DEPLOY;
    gDeployFromTurnStart = 1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 45; ++x) {
            for (auto& h : gMoveGrid[y][x].half) h.surfacePlayer = h.surfaceSlot = h.airPlayer = h.airSlot = 0xFF;
            const bool zone = GetHexDistance(20, 20, x, y) <= 1;
            gScenario.hexes[y][x].bits = zone ? 1u << HEX_DEPLOY_SHIFT : 0;
            if (zone) gGameMap.hexes[y][x].terrain = 0;  // clear ground any unit may stand on
        }
    UnitRecord& unit = gUnitTable[0][0];
    const UnitRecord savedUnit = unit;
    unit = UnitRecord{};
    unit.player = 0, unit.slot = 0;
    gPlacementSlot = [] { return 0; };
    DrawDeployZoneOutline();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 45; ++x) ASSERT_EQ(gHexShadeCache[y][x], GetHexDistance(20, 20, x, y) <= 1 ? 0 : 1);
    EXPECT_EQ(gOutlineHexCount, 12);  // the ring at distance 2
    // No unit picked: everything as drawn.
    gPlacementSlot = [] { return -1; };
    DrawDeployZoneOutline();
    EXPECT_TRUE(Unchanged());
    unit = savedUnit;
    gGameMode = savedMode;
    gDeployFromTurnStart = savedTurnStart;
}

TEST_F(MapPicture, FlagOnHexIsDrawnAtDoubleSizeAroundTheCentre) {
    ASSERT_TRUE(FFOpenArchive(VK_GAME_DIR "vornak2.dat", 10));
    int32_t size = 0;
    uint8_t* file = LoadArchiveMember("flags1.shp", &size, nullptr);
    FFCloseArchive();
    ASSERT_NE(file, nullptr);
    const ShapeSheet saved = gFlagShapes;
    gFlagShapes = ShapeSheet{file, GetShapeCount(file, size), size};
    DrawShapeOnHex(8, 8, 0);
    DrawShapeOnHex(W, 8, 1);
    EXPECT_TRUE(Unchanged());
    DrawShapeOnHex(8, 8, 1);
    // Frame 0 is 20 x 13: 40 x 26 pixels centred on the hex, each of the flag's pixels a 2 x 2 block.
    int cx, cy;
    GetHexCenter(8, 8, &cx, &cy);
    int changed = 0;
    for (int y = cy - 20; y < cy + 20; ++y)
        for (int x = cx - 30; x < cx + 30; ++x) {
            if (At(x, y) == Was(x, y)) continue;
            ++changed;
            ASSERT_TRUE(x >= cx - 20 && x < cx + 20 && y >= cy - 13 && y < cy + 13) << x - cx << "," << y - cy;
            const int bx = x - (x - (cx - 20)) % 2, by = y - (y - (cy - 13)) % 2;
            ASSERT_EQ(At(x, y), At(bx, by));
        }
    EXPECT_GT(changed, 40 * 26 / 2);
    gFlagShapes = saved;
    std::free(file);
}
