// Placeholders for replay playback until it lands: nothing is played.
#include "net/ReplayPending.h"

#include "platform/Banned.h"

uint8_t gReplayAbort = 0;
bool PlayReplay(const char*, bool, bool) { return false; }
void ReplayNextTurn() {}
void ReplayPreviousTurn() {}
