// Time, sleeping, the drawing lock and the calendar clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <mutex>

// Milliseconds, monotonic, wrapping; never 0 (it starts at 1000).
uint32_t PlatTime();
// The same clock, read without counting as a poll of the virtual clock: for the platform's own bookkeeping (the
// sound output), which must not move a headless run's time.
uint32_t PlatTimeQuiet();
// Sleeps on the real clock, or advances the virtual clock in tests.
void PlatSleep(uint32_t ms);
// Seconds of the calendar, for seeds.
time_t PlatCalendarSeconds();

// The virtual clock of headless runs; time then moves only when the program waits or a test advances it.
bool PlatClockIsVirtual();
void PlatClockSetVirtual(bool on);
void PlatClockAdvance(uint32_t ms);
// The virtual clock jumps to `due` when the program would wait for it.
void PlatClockWaitUntil(uint32_t due);
// With nothing left to come on the virtual clock (a held script has run out), its waits take real time too,
// so an idle headless run sleeps instead of spinning through virtual time.
void PlatClockFollowRealTime(bool on);

// One recursive lock guards the back buffer, the dirty list, the cursor and help state and every display call.
std::recursive_mutex& DrawLock();
using DrawLockGuard = std::lock_guard<std::recursive_mutex>;
