// The state the main loop shares with the kit and the rules: the active flag, the mouse and the map scroll.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<uint8_t> gAppActive;
extern int16_t gMouseX, gMouseY;
extern int32_t gMouseLeftDown, gMouseRightDown;
extern uint8_t gMapMoved;
// The screen frame must be drawn again (the map screen draws it on its next frame).
extern uint16_t gRedraw;
// A move animation runs: map input and the network receive pump wait for it.
extern uint8_t gTankIsMoving;
extern int16_t gMapScrollX, gMapScrollY;
extern std::atomic<uint8_t> gButtonRepeatPending;
extern std::atomic<uint8_t> gTurnTimeOut;
