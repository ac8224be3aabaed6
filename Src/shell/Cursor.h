// The software cursor, the hover-help box, the worker thread and the network turn clock.
#pragma once

#include <cstdint>

#include "platform/Display.h"

extern uint16_t gCursorShape;
extern int16_t gCursorHotX, gCursorHotY;
extern uint8_t gCursorDrawn;
extern uint8_t gHelpBoxDrawn;
extern uint8_t gSystemCursorHidden;
// Where the cursor and the help box sit in the back buffer while drawn (half-open).
extern DdRect gCursorScreenRect, gHelpScreenRect;

extern int32_t gTurnTimeLimit;
extern int32_t gTurnMinutesLeft, gTurnSecondsLeft;
extern uint32_t gTurnClockTick;

void DrawCursor();
void EraseCursor();
void EraseHelpBox();
void DrawHelpBox();
void SetCursorShape(int frame);
void DrawMouseShapeOnSurface(int frame);
// Renders help slot 0's text (or the given text) onto the help surface; 0 or the lock's failure.
DdResult RenderHelpText(const char* text);
void StartWaitCursor();
// Flags of the two countries (0: none) and the predicted losses (0 to 15 drawn) on the mouse surface.
void DrawAttackCursor(int attackerCountry, int defenderCountry, int attackerLosses, int defenderLosses);
void HideSystemCursor();
bool ShowSystemCursor();

// The worker runs as its own thread, or in-line as a timer on the user-interface thread (deterministic
// headless runs). Auto picks in-line on the virtual clock.
enum WorkerMode { WORKER_AUTO, WORKER_THREAD, WORKER_INLINE };
void SetWorkerMode(WorkerMode mode);
void StartWorkerThread();
// Wakes and joins the worker; endgame calls it once the active flag is clear.
void StopWorkerThread();
bool OnWorkerThread();
// The worker cannot end the program itself (it would join itself and the window is not its own): it hands
// endgame to the user-interface thread, stops drawing and ends the thread. The process then exits with `code`
// should endgame find the display already down.
[[noreturn]] void EndFromWorker(int line, const char* file, int code);
// One pass of the worker's work, now, on the calling thread; returns the pause before the next pass.
uint32_t StepWorker();
// Forgets the worker's remembered button and pause (tests start from a known worker).
void ResetWorker();
void SetTurnTimeLimit(int32_t minutes);
