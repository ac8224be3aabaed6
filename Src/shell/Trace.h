// The two trace channels, DirectDraw error names and allocation that records who asked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Display.h"

// printf-style; the format is always a literal, data goes in through %s.
void DebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void MessageLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugOutputf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugMessageBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
int DebugYesNoBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

void OutputError(DdResult result, int line, const char* file);

// Offered for debugging, not called by the game: a formatted text in text box 2, and the listing of this
// process's threads (read from /proc) on the trace.
void PrintToHelpBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool LoadToolhelpFunctions();
bool LogProcessThreads();

void* TrackedMalloc(size_t size, int line, const char* file);
void* TrackedCalloc(size_t count, size_t size, int line, const char* file);

extern char gDebugText[1000];
extern int64_t gAllocatedBytes;

// Where the channels write: nowhere (""), standard error ("-") or a file, appended to. Set once at start. False
// when the file cannot be written (a link in its place is never followed); the channels then write nowhere.
bool SetTraceSink(const char* where);
// Tests read back what was traced since the last call.
void SetTraceCapture(bool on);
const char* TraceCaptured();
void ClearTraceCapture();
