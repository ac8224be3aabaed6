// The default maps' pictures: the tiles the data builder writes, put together through the game's shape reader,
// show at every hex centre the terrain the map file gives, in colours the hex shading keeps in their ramps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Build.h"
#include "MapArt.h"
#include "TempDir.h"
#include "WorldGen.h"
#include "shell/Palette.h"
#include "shell/Raster.h"
#include "shell/Shape.h"
#include "world/Hex.h"
#include "world/Map.h"

namespace {
constexpr int kSide = 1920;

struct Picture {
    int width = 0, height = 0, across = 0, down = 0;
    std::vector<uint8_t> px = std::vector<uint8_t>(size_t(kSide) * kSide, 255);
    uint8_t At(int x, int y) const { return px[size_t(y) * kSide + size_t(x)]; }
};

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The tiles as the map image takes them: rows outer, columns inner, a missing tile ends its row.
Picture Assemble(const std::string& mapFolder, int mapNumber) {
    Picture p;
    RasterWindow window{p.px.data(), kSide - 1, kSide - 1, 0, 0};
    RasterPane pane{&window, 0, 0, kSide - 1, kSide - 1};
    for (int row = 0; row < 4; row++)
        for (int column = 0; column < 3; column++) {
            char name[32];
            MakeMapTileName(mapNumber, column, row, name);
            std::vector<uint8_t> file = ReadFile(mapFolder + name);
            if (file.empty()) break;
            ShapeSheet sheet{file.data(), 1, int32_t(file.size())};
            int w = 0, h = 0;
            GetFrameSize(0, &sheet, &w, &h);
            EXPECT_EQ(w, 640) << name;
            EXPECT_EQ(h, 480) << name;
            EXPECT_EQ(DrawShape(&pane, file.data(), 0, column * 640, row * 480), 0) << name;
            if (row == 0) p.width += w, p.across++;
            if (column == 0) p.height += h, p.down++;
        }
    return p;
}

int RampOf(int c) {
    for (int r = 0; r < kPaletteRampCount; r++)
        if (c >= kPaletteRamps[r].first && c < kPaletteRamps[r].first + kPaletteRamps[r].count)
            return kPaletteRamps[r].first;
    return -1;
}

// The ramps each terrain is drawn in, by the look a player reads: fields green and wheat, woods dark green,
// hills earth, mountains stone and snow, towns roofs and streets, water blue, and so on.
const std::set<int>& FamilyOf(int terrain) {
    enum { GREY = 1, KHAKI = 16, GREEN = 32, WOOD = 48, STONE = 64, EARTH = 80, WHEAT = 96 };
    enum { WATER = 128, SAND = 144, BRICK = 160, MARSH = 176 };
    static const std::set<int> families[kTerrainCount] = {
        {GREEN, WHEAT},                      // clear
        {BRICK, STONE, GREY, GREEN},         // city
        {GREEN, WHEAT, STONE, GREY},         // airfield
        {WOOD},                              // forest
        {GREEN, WHEAT, WOOD},                // bocage
        {EARTH},                             // hill
        {STONE, GREY},                       // mountain
        {SAND},                              // sand
        {MARSH, WATER},                      // swamp
        {WATER},                             // ocean
        {WATER, SAND, MARSH},                // river ford
        {EARTH, STONE, GREEN, WHEAT, GREY},  // fortification
        {WATER, STONE, BRICK, GREY},         // port
        {GREEN, WHEAT, WATER, MARSH},        // stream
        {STONE, KHAKI, EARTH},               // escarpment
        {WATER, MARSH},                      // river
        {KHAKI, STONE},                      // rough
        {GREEN, WHEAT},                      // future use
    };
    return families[terrain];
}

// Roads and bridges cross every ground; they do not count for or against a hex.
bool IsRoadColour(int c) { return c == 17 || c == 19 || c == 85 || c == 90 || c == 91; }

struct MapArt : ::testing::Test {
    static TempDir* game;
    static bool written;
    static void SetUpTestSuite() {
        game = new TempDir;
        BuildContext context;
        context.outDir = game->path;
        written = WriteMapTiles(context);
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(written); }
};
TempDir* MapArt::game = nullptr;
bool MapArt::written = false;

// Set VK_MAP_PICTURES to a folder to get each assembled map (and each blown bridge) as a PPM to look at.
void Dump(const uint8_t* px, int pitch, int width, int height, const char* name) {
    const char* folder = std::getenv("VK_MAP_PICTURES");
    if (!folder) return;
    DdPaletteEntry palette[256];
    BuildDesignedPalette(palette);
    const std::string path = std::string(folder) + "/" + name + ".ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6 %d %d 255\n", width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const DdPaletteEntry& e = palette[px[size_t(y) * size_t(pitch) + size_t(x)]];
            const uint8_t rgb[3] = {e.red, e.green, e.blue};
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}
}  // namespace

TEST_F(MapArt, EveryHexShowsItsTerrainInShadingSafeColours) {
    uint8_t shade[256];
    BuildShadeRemap(shade);
    for (int m = 0; m < kDefaultMapCount; m++) {
        static GameMap map;
        MakeDefaultMap(m, map);
        const Picture p = Assemble(game->path + "map/", map.mapNumber);
        Dump(p.px.data(), kSide, p.width, p.height, ("map" + std::to_string(map.mapNumber)).c_str());
        ASSERT_GE(p.across, 2) << kDefaultMaps[m].fileName;
        ASSERT_GE(p.down, 2) << kDefaultMaps[m].fileName;
        // The map file and its picture agree on the hex size, as the game derives it.
        int hx = 0, hy = 0;
        MapPixelToHex(p.width - 1, p.height - 1, &hx, &hy);
        EXPECT_EQ(hx + 1, +map.width) << kDefaultMaps[m].fileName;
        EXPECT_EQ(hy + 1, +map.height) << kDefaultMaps[m].fileName;
        // Every pixel is drawn, none transparent, each moved two places along its own ramp by the shading.
        int bad = 0;
        for (int y = 0; y < p.height; y++)
            for (int x = 0; x < p.width; x++) bad += shade[p.At(x, y)] != p.At(x, y) + 2;
        EXPECT_EQ(bad, 0) << kDefaultMaps[m].fileName;
        // Around each centre that lies inside the picture, the terrain's own colours.
        const GameMap savedMap = gGameMap;
        gGameMap.width = map.width, gGameMap.height = map.height;
        int sampled = 0;
        for (int y = 0; y < map.height; y++)
            for (int x = 0; x < map.width; x++) {
                int cx = 0, cy = 0;
                GetHexCenter(x, y, &cx, &cy);
                constexpr int r = 10;
                if (cx < r || cy < r || cx + r >= p.width || cy + r >= p.height) continue;
                const int terrain = map.hexes[y][x].terrain;
                int counted = 0, in = 0, disc = 0;
                for (int dy = -r; dy <= r; dy++)
                    for (int dx = -r; dx <= r; dx++) {
                        if (dx * dx + dy * dy > r * r) continue;
                        disc++;
                        const int c = p.At(cx + dx, cy + dy);
                        if (IsRoadColour(c)) continue;
                        counted++;
                        in += FamilyOf(terrain).count(RampOf(c)) != 0;
                    }
                sampled++;
                EXPECT_GE(counted * 10, disc * 3) << kDefaultMaps[m].fileName << " hex " << x << "," << y;
                EXPECT_GE(in * 4, counted * 3) << kDefaultMaps[m].fileName << " hex " << x << "," << y << " terrain "
                                               << terrain << ": " << in << " of " << counted;
            }
        gGameMap = savedMap;
        EXPECT_GT(sampled, map.width * map.height * 3 / 4);
    }
}

TEST_F(MapArt, BridgesStandWhereRoadsCrossRiversAndBreakWhenBlown) {
    for (int m = 0; m < kDefaultMapCount; m++) {
        static GameMap map;
        MakeDefaultMap(m, map);
        const Picture p = Assemble(game->path + "map/", map.mapNumber);
        const GameMap savedMap = gGameMap;
        gGameMap = map;
        const BridgeEntry* table = GetBridgeTable(map.mapNumber);
        std::vector<uint8_t> sheetFile = MakeBridgeSheet(map.mapNumber);
        ShapeSheet sheet{sheetFile.data(), GetShapeCount(sheetFile.data(), int32_t(sheetFile.size())),
                         int32_t(sheetFile.size())};
        std::set<std::pair<int, int>> bridged;
        int count = 0;
        for (; count < kMaxBridges && table[count].picX >= 0; count++) {
            const BridgeEntry& b = table[count];
            int w = 0, h = 0;
            GetFrameSize(count, &sheet, &w, &h);
            int bx = 0, by = 0;
            MapPixelToHex(b.picX + w / 2, b.picY + h / 2, &bx, &by);
            bridged.insert({bx, by});
            EXPECT_EQ(GetHexTerrain(bx, by), TERRAIN_RIVER) << kDefaultMaps[m].fileName << " bridge " << count;
            EXPECT_TRUE(HexHasRoad(bx, by)) << kDefaultMaps[m].fileName << " bridge " << count;
            // The whole bridge: deck and rails over the river. Blown: mostly water where the deck was.
            std::vector<uint8_t> area(size_t(w) * size_t(h));
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) area[size_t(y * w + x)] = p.At(b.picX + x, b.picY + y);
            auto deck = [&] {
                int n = 0;
                for (uint8_t c : area) n += c == 85 || c == 91;
                return n;
            };
            const int whole = deck();
            RasterWindow window{area.data(), w - 1, h - 1, 0, 0};
            RasterPane pane{&window, 0, 0, w - 1, h - 1};
            ASSERT_EQ(DrawShape(&pane, sheetFile.data(), count, 0, 0), 0);
            Dump(area.data(), w, w, h, ("blown" + std::to_string(map.mapNumber) + "_" + std::to_string(count)).c_str());
            EXPECT_GT(whole, 40) << kDefaultMaps[m].fileName << " bridge " << count;
            EXPECT_LT(deck() * 2, whole) << kDefaultMaps[m].fileName << " bridge " << count;
        }
        EXPECT_EQ(sheet.count, count);
        // And no road crosses a river without a bridge of the table.
        for (int y = 0; y < map.height; y++)
            for (int x = 0; x < map.width; x++) {
                if (map.hexes[y][x].terrain != TERRAIN_RIVER || !map.hexes[y][x].roads) continue;
                EXPECT_TRUE(bridged.count({x, y})) << kDefaultMaps[m].fileName << " " << x << "," << y;
            }
        gGameMap = savedMap;
    }
}
