// Replay playback the map screen's buttons start, until the replay module lands.
#pragma once

#include <cstdint>

// Set by the replay panel's stop button; the playback ends at its next record.
extern uint8_t gReplayAbort;
// Plays a replay file, up to its first end of turn when asked; answers the recording flag.
bool PlayReplay(const char* path, bool stopAtEndTurn, bool show);
void ReplayNextTurn();
void ReplayPreviousTurn();
