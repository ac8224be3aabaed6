// The replay playback's flag the panels read, until the replay module lands.
#pragma once

#include <cstdint>

// 1 while replay records are played: the turn panels then close by themselves.
extern uint8_t gReplayPlaying;
