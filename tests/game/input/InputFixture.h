// A headless game window over GameWndProc with the display, a font and the cursor, message-box and text-box
// sheets, driven by queued input or a timed script.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "shell/draw/DrawFixture.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "shell/Cursor.h"
#include "shell/Draw.h"
#include "shell/Font.h"
#include "shell/Gui.h"
#include "shell/Hotspot.h"
#include "shell/Init.h"
#include "shell/State.h"
#include "game/Startup.h"
#include "game/Vornak97.h"
#include "world/Hooks.h"

struct InputScreen : ::testing::Test {
    TempDir dir;
    OwnedSheet mouse, loadSave, textBox;
    std::vector<uint8_t> font;
    std::vector<StateEntry> states;
    const StateEntry* screens = nullptr;
    int screenCount = 0;

    // Starts the platform; a script, when given, is played from the window's opening and closes it at its end.
    void Start(const std::string& script = std::string()) {
        PlatOptions o;
        o.video = "null:hold";
        if (!script.empty()) {
            std::ofstream(dir / "input.txt") << script;
            o.video = "null";
            o.script = dir / "input.txt";
        }
        ASSERT_TRUE(PlatStartup(o));
        InstallFloorHooks();
        // The screens' table, with the state these tests rest in (the hall of fame) setting up nothing of its own,
        // so that coming back to it keeps the buttons a test laid out.
        screens = GetStateTable(&screenCount);
        states.assign(screens, screens + screenCount);
        states.at(STATE_HIGH_SCORES) = StateEntry{};
        SetStateTable(states.data(), screenCount);
        ASSERT_TRUE(PlatCreateWindow("test", GameWndProc));
        PlatSetCloseHook([] { PlatPostQuitMessage(0); });
        ASSERT_EQ(DdCreate(), DD_OK);
        ASSERT_EQ(DdCreatePrimary(&gPrimarySurface), DD_OK);
        ASSERT_EQ(DdGetAttachedBack(gPrimarySurface, &gBackSurface), DD_OK);
        ASSERT_EQ(DdCreateOffscreen(1920, 1920, &gMapSurface), DD_OK);
        ASSERT_EQ(DdCreateOffscreen(90, 70, &gCursorSaveSurface), DD_OK);
        ASSERT_EQ(DdCreateOffscreen(90, 70, &gMouseSurface), DD_OK);
        ASSERT_EQ(DdSetColorKey(gMouseSurface, 255), DD_OK);
        ASSERT_EQ(DdCreateOffscreen(200, 60, &gHelpSaveSurface), DD_OK);
        ASSERT_EQ(DdCreateOffscreen(200, 60, &gHelpTextSurface), DD_OK);
        ASSERT_EQ(DdSetColorKey(gHelpTextSurface, 255), DD_OK);
        gDirectDraw = true;
        gMainBufferLocked = 0;
        ASSERT_TRUE(InitRasterWindows());
        ClearDirtyRects();
        font = TestFont();
        SelectFont(font.data());
        // Cursor frames 12 x 14 in colours 1.., so a frame is told by its colour.
        mouse.Set(NumberedSheet(31, 12, 14));
        gMouseShapes = mouse.sheet;
        loadSave.Set(NumberedSheet(3, 370, 100));
        gLoadSaveShapes = loadSave.sheet;
        textBox.Set(NumberedSheet(9, 10, 10));
        gTextBoxShapes = textBox.sheet;
        gAppActive = 1;
        gCursorShape = 0xFFFF;
        gCursorDrawn = gHelpBoxDrawn = 0;
        gMouseX = gMouseY = 0;
        gMouseLeftDown = gMouseRightDown = 0;
        SetCursorShape(0);
        HideHelpText();
        gHelpButton = -1;
        gGameMode = STATE_HIGH_SCORES;
        gPrevGameMode = STATE_START;
        gButtonRepeatPending = 0;
        gTurnTimeOut = 0;
        ResetWorker();
        started = true;
    }
    void TearDown() override {
        if (screens) SetStateTable(screens, screenCount);
        if (!started) return;
        StopWorkerThread();
        SetWorkerMode(WORKER_AUTO);
        SetHotspotList(nullptr);
        gAppActive = 0;
        ResetSheets();
        UnlockMainBuffer();
        gMainBufferLocked = 0;
        ClearDirtyRects();
        DdRelease();
        gDirectDraw = false;
        gPrimarySurface = gBackSurface = gMapSurface = gCursorSaveSurface = gMouseSurface = nullptr;
        gHelpSaveSurface = gHelpTextSurface = nullptr;
        gCurrentFont = nullptr;
        MSG m;
        while (PlatPeekMessage(&m, true) && m.message != WM_QUIT) {}
        PlatShutdown();
        ResetShellHooks();
        ResetWorldHooks();
        SetStateTable(nullptr, 0);
    }
    static void ResetSheets() {
        gMouseShapes = ShapeSheet{};
        gLoadSaveShapes = ShapeSheet{};
        gTextBoxShapes = ShapeSheet{};
    }
    // Queued input, taken by whichever loop runs next.
    static void Click(int x, int y, bool right = false) {
        InputMouseMove(x, y);
        InputMouseButton(right, true);
        InputMouseButton(right, false);
    }
    static void Key(uint32_t vk) {
        InputKey(vk, true, false);
        InputKey(vk, false, false);
    }
    static void Type(const std::string& text) {
        for (unsigned char c : text) InputChar(c);
    }
    static const uint8_t* Front() { return DdDebugFrontPixels(); }
    static int CountColour(const uint8_t* page, int x0, int y0, int x1, int y1, uint8_t colour) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += page[y * 640 + x] == colour;
        return n;
    }
    bool started = false;
};
