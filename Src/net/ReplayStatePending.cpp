// Placeholder for the replay playback's flag until the replay module lands.
#include "net/ReplayStatePending.h"

#include "platform/Banned.h"

uint8_t gReplayPlaying = 0;
