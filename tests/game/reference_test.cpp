// Reference pictures of the battlefield: each default scenario on its map, in the tactical and the strategic
// view, as F11 writes them, compared byte for byte with the committed bitmaps.
//
// The map screen is set up the way its start routines will: the game started in full, the scenario loaded by
// the game's own routine (map picture and unit sprites through the view's hooks), the map area's viewport, the
// view centred on the first unit of the first player, the sprites drawn into the map image and the view copied.
// Fixed state: fog of war off (every unit shows), the first player active and viewing, icons on, fixed dice.
//
// VK_UPDATE_REFERENCE=1 writes the pictures into tests/data/reference/ instead of comparing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameRun.h"
#include "ReferencePicture.h"
#include "game/Startup.h"
#include "game/Vornak97.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Hooks.h"
#include "view/MapView.h"
#include "shell/Init.h"
#include "shell/Palette.h"
#include "shell/Raster.h"
#include "shell/Shape.h"
#include "view/Sprite.h"
#include "world/Hex.h"
#include "world/Map.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Unit.h"

namespace {
namespace fs = std::filesystem;

struct Battlefield : ::testing::Test {
    static GameFolder* game;
    static bool started;
    static void SetUpTestSuite() {
        InstallFloorHooks();
        game = new GameFolder;
        // The folder goes when the program ends; left behind, one per test process fills the disk.
        std::atexit([] {
            if (chdir("/") == 0) delete game;
        });
        PlatSetProgramFolder(game->dir.path);
        if (chdir(game->dir.path.c_str()) != 0) return;
        PlatOptions options;
        options.video = options.sound = "null";
        options.net = "loopback";
        options.movie = "null";
        started = PlatStartup(options) && DoInit();
    }
    void SetUp() override { ASSERT_TRUE(started) << "the game did not start in " << game->dir.path; }

    // The picture F11 writes now: the next screenN.bmp of the program folder, taken away from there.
    static std::string Screenshot() {
        for (const auto& e : fs::directory_iterator(game->dir.path))
            if (e.path().filename().string().rfind("screen", 0) == 0) fs::remove(e.path());
        gScreenshotCounter = 0;
        TakeScreenshot();
        return Get(game->dir / "screen0.bmp");
    }

    static void Compare(const std::string& name, const std::string& actual) { CompareWithReference(name, actual); }
};
GameFolder* Battlefield::game = nullptr;
bool Battlefield::started = false;

TEST_F(Battlefield, EachDefaultScenarioLooksAsItsReferenceInBothViews) {
    for (const char* scenario : {"bridgehead", "coast", "steppe", "tripoint"}) {
        SCOPED_TRACE(scenario);
        SetSeed(1997, __LINE__, __FILE__);
        char path[260];
        MakeScenarioPath((std::string(scenario) + ".scn").c_str(), path);
        ASSERT_EQ(LoadScenario(path, false, true), 1);
        ASSERT_GT(gMapPixelWidth, 0);

        int first = -1;
        for (int p = 0; p < 4 && first < 0; p++)
            if (gPlayerSlots[p].active) first = p;
        ASSERT_GE(first, 0);
        gActivePlayer = int16_t(first);
        UpdateViewingSide(first);
        gFogOfWar = 0;
        gShowUnitIcons = 1;

        // The map area of the map screen; the view on the first unit of the first player on the map.
        SetViewport(40, 35, 599, 438, false);
        gMapScrollX = gMapScrollY = 0;
        for (const UnitRecord& u : gUnitTable[first])
            if (u.state >= 2) {
                CentreViewOnHex(u.x, u.y);
                break;
            }
        DrawAllObjectsOnMap(0, 1);
        FillScreenRect(0, 0, 639, 479, 0);
        RedrawMapView();
        Compare(std::string(scenario) + "-tactical.bmp", Screenshot());

        ToggleStrategicMap();
        ASSERT_TRUE(gStrategicMap);
        FillScreenRect(0, 0, 639, 479, 0);
        RedrawMapView();
        Compare(std::string(scenario) + "-strategic.bmp", Screenshot());
        ToggleStrategicMap();
        ASSERT_FALSE(gStrategicMap);
    }
}

// A blown bridge's blast is drawn as the explosion effect draws it, its hot spot at the table's blast position
// (the effect has no half size); the fire and smoke of all its frames must stand on the bridge, whose blown
// picture covers the 30 x 30 square at the table's picture position (the data set's map test checks that one).
TEST_F(Battlefield, BridgeBlastsStandOnTheirBridges) {
    int bridges = 0;
    for (const char* scenario : {"bridgehead", "coast", "steppe", "tripoint"}) {
        char path[260];
        MakeScenarioPath((std::string(scenario) + ".scn").c_str(), path);
        ASSERT_EQ(LoadScenario(path, false, true), 1) << scenario;
        for (int i = 0; i < gNumBridges; i++, bridges++) {
            const BridgeEntry& b = gBridges[i];
            const ExplosionType& t = gExplosionTypes[b.blastKind + 10];
            // A canvas around the blast position, 128 pixels each way.
            constexpr int kSide = 256, kHalf = 128;
            std::vector<uint8_t> px(size_t(kSide) * kSide);
            RasterWindow window{px.data(), kSide - 1, kSide - 1, 0, 0};
            const RasterPane pane{&window, 0, 0, kSide - 1, kSide - 1};
            long sumX = 0, sumY = 0, count = 0;
            for (int f = t.firstFrame; f < t.firstFrame + t.frameCount; f++) {
                std::fill(px.begin(), px.end(), uint8_t(255));
                DrawShape(&pane, gExplodeShapes.file, f, kHalf, kHalf);
                for (int y = 0; y < kSide; y++)
                    for (int x = 0; x < kSide; x++)
                        if (px[size_t(y) * kSide + x] != 255) {
                            sumX += x - kHalf + b.blastX;
                            sumY += y - kHalf + b.blastY;
                            count++;
                        }
            }
            ASSERT_GT(count, 0) << scenario << " bridge " << i;
            // VK_BLAST_PICTURES=dir: the map around the bridge with the fireball frame over it, to look at.
            if (const char* dir = std::getenv("VK_BLAST_PICTURES")) {
                const int x0 = b.blastX - kHalf / 2, y0 = b.blastY - kHalf / 2;
                for (int y = 0; y < kSide; y++)
                    for (int x = 0; x < kSide; x++) {
                        const int mx = std::clamp(x0 + x, 0, 1919), my = std::clamp(y0 + y, 0, 1919);
                        px[size_t(y) * kSide + x] = gMapWindow.pixels[size_t(my) * (gMapWindow.widthMinus1 + 1) + mx];
                    }
                DrawShape(&pane, gExplodeShapes.file, t.firstFrame + 3, kHalf / 2, kHalf / 2);
                std::string ppm = "P6 256 256 255\n";
                for (uint8_t c : px) {
                    const DdPaletteEntry& e = gGamePalette[c];
                    ppm.push_back(char(e.red));
                    ppm.push_back(char(e.green));
                    ppm.push_back(char(e.blue));
                }
                Put(std::string(dir) + "/" + scenario + "-bridge" + std::to_string(i) + ".ppm", ppm);
            }
            const int cx = int(sumX / count), cy = int(sumY / count);
            const int bx = b.picX + 15, by = b.picY + 15;
            int hx = -1, hy = -1;
            MapPixelToHex(cx, cy, &hx, &hy);
            EXPECT_EQ(hx, b.hexX) << scenario << " bridge " << i << ": blast at " << cx << "," << cy;
            EXPECT_EQ(hy, b.hexY) << scenario << " bridge " << i << ": blast at " << cx << "," << cy;
            EXPECT_LE(std::abs(cx - bx), 8) << scenario << " bridge " << i << " at " << bx << "," << by;
            // the smoke rises: the mass of the picture stands above the bridge, within half a hex
            EXPECT_TRUE(cy <= by && by - cy < 25)
                << scenario << " bridge " << i << " at " << bx << "," << by << ": blast at " << cx << "," << cy;
        }
    }
    EXPECT_GE(bridges, 8);
}
}  // namespace
