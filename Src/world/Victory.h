// Victory, dossier tallies and new-equipment offers.
#pragma once

#include <cstdint>

extern uint8_t gVictoryResult;
extern uint8_t gQuitWinnerSide;
