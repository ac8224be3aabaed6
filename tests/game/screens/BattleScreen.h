// The whole game started in a copy of the game folder on the headless backend, a default scenario started by the
// game's own routines with every seat a person at this machine (hot-seat), and input queued at screen positions
// for the main loop to take, as a player's mouse and keys give it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameRun.h"
#include "game/Startup.h"
#include "game/Vornak97.h"
#include "platform/Backend.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "shell/Gamefile.h"
#include "shell/Hooks.h"
#include "shell/Init.h"
#include "shell/State.h"
#include "view/MapView.h"
#include "world/Hex.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Map.h"
#include "world/Unit.h"
#include "world/Victory.h"

struct BattleScreen : ::testing::Test {
    static inline GameFolder* game = nullptr;
    static inline bool started = false;

    static void SetUpTestSuite() {
        if (game) return;
        InstallFloorHooks();
        game = new GameFolder;
        // The folder is shared by every suite of the program, so it goes when the program ends.
        std::atexit([] {
            if (chdir("/") == 0) delete game;
        });
        PlatSetProgramFolder(game->dir.path);
        if (chdir(game->dir.path.c_str()) != 0) return;
        PlatOptions options;
        // VK_BATTLE_VIDEO=sdl plays the same in a real window (under a virtual X server in the suite).
        const char* video = std::getenv("VK_BATTLE_VIDEO");
        options.video = video && *video ? video : "null:hold";
        options.sound = "null";
        options.net = "loopback";
        options.movie = "null";
        started = PlatStartup(options) && DoInit();
    }
    void SetUp() override { ASSERT_TRUE(started) << "the game did not start in " << game->dir.path; }

    // Loads a default scenario (bridgehead, tripoint, coast, steppe), makes every seat a person at this machine
    // and starts the battle as the scenario selection does: the turn-start panel of the first player follows.
    static void StartBattle(const std::string& scenario, uint32_t seed = 1997) {
        SetSeed(int32_t(seed), __LINE__, __FILE__);
        char path[260];
        MakeScenarioPath((scenario + ".scn").c_str(), path);
        ASSERT_EQ(LoadScenario(path, false, true), 1) << scenario;
        for (PlayerSlot& slot : gPlayerSlots) slot.computer = 0;
        gNetworkGame = 0;
        gLocalPlayer = 255;
        gFogOfWar = 1;
        // Each battle opens on the map's top left corner, whatever the one before left.
        gMapScrollX = gMapScrollY = 0;
        gMapMoved = 1;
        StartGame(true);
        Pump();
    }

    // Runs main-loop passes until the queued input is taken and nothing more waits.
    static void Pump(int atLeast = 3) {
        int code = 0;
        for (int pass = 0; pass < 10000; pass++) {
            MSG m;
            if (pass >= atLeast && !PlatPeekMessage(&m, false) && !gTankIsMoving) break;
            if (MainLoopPass(code)) break;
        }
    }
    static void Move(int x, int y) {
        InputMouseMove(x, y);
        Pump();
    }
    static void Click(int x, int y, bool right = false) {
        InputMouseMove(x, y);
        InputMouseButton(right, true);
        InputMouseButton(right, false);
        Pump();
    }
    // A click, then one at the bottom bar's corner (no button there) that answers the message box the first one
    // may open (the arrival notice of a turn with reinforcements): the box's loop takes it from the queue.
    static void ClickThrough(int x, int y) {
        InputMouseMove(x, y);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
        InputMouseMove(2, 477);
        InputMouseButton(false, true);
        InputMouseButton(false, false);
        Pump();
    }
    static void Key(uint32_t vk) {
        InputKey(vk, true, false);
        InputKey(vk, false, false);
        Pump();
    }
    // The screen position of a hex's centre in the map window as the view now stands (-1 when it is not shown).
    static bool HexOnScreen(int column, int row, int* x, int* y) {
        int px = 0, py = 0;
        GetHexCenter(column, row, &px, &py);
        *x = px - gMapScrollX + gViewRect.left;
        *y = py - gMapScrollY + gViewRect.top;
        return *x >= gViewRect.left && *x <= gViewRect.right && *y >= gViewRect.top && *y <= gViewRect.bottom;
    }

    // The picture F11 writes now, taken away from the program folder.
    static std::string Screenshot() {
        namespace fs = std::filesystem;
        for (const auto& e : fs::directory_iterator(game->dir.path))
            if (e.path().filename().string().rfind("screen", 0) == 0) fs::remove(e.path());
        gScreenshotCounter = 0;
        Key(VK_F11);
        return Get(game->dir / "screen0.bmp");
    }
};
