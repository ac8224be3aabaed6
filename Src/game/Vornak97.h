// The main loop, the window procedures, keyboard commands, edge scrolling, surface recovery and screenshots.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Window.h"

extern std::atomic<uint8_t> gAppActive;
extern int16_t gMouseX, gMouseY;
extern int32_t gMouseLeftDown, gMouseRightDown;
extern uint8_t gMapMoved;
extern uint16_t gRedraw;
extern int16_t gMapScrollX, gMapScrollY;
extern uint8_t gScrollStep;
extern uint8_t gTankIsMoving;
extern std::atomic<uint8_t> gButtonRepeatPending;
extern std::atomic<uint8_t> gTurnTimeOut;
extern const AcceleratorTable* gAccelTable;
extern uint32_t gPassTime;
extern int16_t gScreenshotCounter;

int RunMainLoop();
int32_t GameWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
int32_t MainWndProc(uint32_t message, uint32_t wParam, int32_t lParam);
void HandleAcceleratorCommand(uint32_t id);
bool ScrollMapAtEdge();
void RedrawAll(bool now);
int RestoreSurfaces();
void SaveScreenshot(const uint8_t* pixels);
// F11: the back buffer as the next numbered screenshot, when it can be locked.
void TakeScreenshot();
