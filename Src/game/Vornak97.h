// The main loop, the window procedures, keyboard commands, edge scrolling, surface recovery and screenshots.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Window.h"
#include "shell/Hooks.h"
#include "shell/Loop.h"

extern uint8_t gScrollStep;
extern const AcceleratorTable* gAccelTable;
extern uint32_t gPassTime;
extern int16_t gScreenshotCounter;

int RunMainLoop();
// One pass of the main loop; true when it took the quit message, whose code is then in `code`.
bool MainLoopPass(int& code);
int32_t GameWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
int32_t MainWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
void HandleAcceleratorCommand(uint32_t id);
// The edge test of ScrollMapAtEdge for any state, without scrolling.
bool NeedsFullRedraw();
// Frame steps while the application is active and the club lobby is not up; a nested call does nothing.
void RunRedrawLoop();
void SaveScreenshot(const uint8_t* pixels);
// Installs the redraw, edge scrolling, surface recovery and screenshot routines the kit calls.
void HookUpMainLoop();
