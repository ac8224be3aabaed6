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

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameRun.h"
#include "game/Startup.h"
#include "game/Vornak97.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "shell/Font.h"
#include "shell/Gamefile.h"
#include "shell/Hooks.h"
#include "view/MapView.h"
#include "shell/Init.h"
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

const std::string kReferenceDir = std::string(VK_SOURCE_DIR) + "tests/data/reference/";

struct Battlefield : ::testing::Test {
    static GameFolder* game;
    static bool started;
    static void SetUpTestSuite() {
        InstallFloorHooks();
        game = new GameFolder;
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

    // Compares with the committed picture; a mismatch leaves the actual one in the build folder.
    static void Compare(const std::string& name, const std::string& actual) {
        ASSERT_EQ(actual.size(), 308278u) << name << ": F11 wrote no picture";
        const std::string reference = kReferenceDir + name;
        if (std::getenv("VK_UPDATE_REFERENCE")) {
            fs::create_directories(kReferenceDir);
            Put(reference, actual);
            return;
        }
        const std::string expected = Get(reference);
        if (expected == actual) return;
        fs::create_directories(VK_REFERENCE_OUT);
        const std::string out = std::string(VK_REFERENCE_OUT) + name;
        Put(out, actual);
        size_t first = 0;
        while (first < expected.size() && first < actual.size() && expected[first] == actual[first]) first++;
        ADD_FAILURE() << name << " differs from " << reference << " (first at byte " << first
                      << "); the picture made now is " << out;
    }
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

}  // namespace
