// The state the main loop shares with the kit and the rules.
#include "shell/Loop.h"

#include "platform/Banned.h"

std::atomic<uint8_t> gAppActive{0};
int16_t gMouseX = 0, gMouseY = 0;
int32_t gMouseLeftDown = 0, gMouseRightDown = 0;
uint8_t gMapMoved = 0;
uint16_t gRedraw = 0;
uint8_t gTankIsMoving = 0;
int16_t gMapScrollX = 0, gMapScrollY = 0;
std::atomic<uint8_t> gButtonRepeatPending{0};
std::atomic<uint8_t> gTurnTimeOut{0};
