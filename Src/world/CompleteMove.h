// Complete moves: the move rule wrapped with the undo snapshot, the move message and sound, the animation, the
// end-of-move rules and reaction fire, as screens, the computer opponent and the message executors call it.
#pragma once

#include <cstdint>

struct UnitRecord;

// Set by a map click during a blocking move: the running animation ends at once.
extern uint8_t gSkipMoveAnimation;
// The time stamp the path stepping measures its interval from.
extern uint32_t gFrameTime;

// Without route search (retreats); waits for the animation. 1 when the unit stands at (x, y).
int MoveUnitDirect(UnitRecord* unit, int x, int y);
// Sends the move, plays its sound, animates until the sprite arrives, then the end-of-move rules and, unless
// quiet, reaction fire. A quiet move (received or replayed) that finds no route ends the program.
int MoveUnitComplete(UnitRecord* unit, int x, int y, bool quiet);
// The same rules at once, with no message, sound or wait: the main loop steps the animation later.
int MoveUnitCompleteNoShow(UnitRecord* unit, int x, int y, bool quiet);
