// The software cursor, the hover-help box and the worker thread.
#pragma once

#include <cstdint>

extern uint16_t gCursorShape;

void DrawCursor();
void EraseCursor();
void SetCursorShape(int frame);
void DrawMouseShapeOnSurface(int frame);
void HideSystemCursor();
bool ShowSystemCursor();
void StartWorkerThread();
// Wakes and joins the worker once the active flag is clear.
void StopWorkerThread();
