// The sprites routine the move animation draws with, until the sprites land.
#include "view/Animate.h"
#include "platform/Banned.h"

bool DrawActiveObjects() { return false; }
