// Placeholder for the move animation until the map sprites land: moves complete at once, nothing animates.
#include "view/Animate.h"
#include "platform/Banned.h"

uint8_t StepMovePaths() { return 0; }
