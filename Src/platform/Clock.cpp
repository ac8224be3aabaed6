// The millisecond clock (real or virtual), sleeping and the drawing lock.
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Banned.h"

namespace {
// Gives the program one millisecond clock with two sources: the steady system clock, or a counter
// that moves only when something advances it. Every function here that tells time or waits first
// looks at `gVirtual` and takes one of the two paths. On the virtual path a wait adds its length
// to `gVirtualNow`, and really sleeps as well only while `gFollowReal` is set. The state is atomic
// and needs no lock; `DrawLock` only hands out the mutex that drawing code shares.
std::atomic<bool> gVirtual{false};
std::atomic<uint32_t> gVirtualNow{1000};
std::atomic<uint32_t> gSameReads{0};
std::atomic<bool> gFollowReal{false};

void RealSleep(int32_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
const auto gStart = std::chrono::steady_clock::now();
}  // namespace

uint32_t PlatTime() {
    if (gVirtual.load(std::memory_order_relaxed)) {
        // A loop that only polls the clock must still see time pass.
        if (gSameReads.fetch_add(1, std::memory_order_relaxed) >= 2000) {
            // `fetch_add` returns the count before this read, so the 2001st read since the last
            // advance is the one that adds a millisecond.
            gSameReads.store(0, std::memory_order_relaxed);
            gVirtualNow.fetch_add(1, std::memory_order_relaxed);
        }
        uint32_t t = gVirtualNow.load(std::memory_order_relaxed);
        // The counter can wrap to 0, which is reported as 1 because callers may use 0 for "no time
        // yet", as the display's pacing does.
        return t ? t : 1;
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gStart).count();
    uint32_t t = uint32_t(uint64_t(ms) + 1000);
    return t ? t : 1;
}

uint32_t PlatTimeQuiet() {
    if (!gVirtual.load(std::memory_order_relaxed)) return PlatTime();
    uint32_t t = gVirtualNow.load(std::memory_order_relaxed);
    return t ? t : 1;
}

void PlatSleep(uint32_t ms) {
    if (gVirtual.load(std::memory_order_relaxed)) {
        if (gFollowReal.load(std::memory_order_relaxed)) RealSleep(int32_t(ms));
        PlatClockAdvance(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// On the virtual clock the calendar moves with it from a fixed day, so that a headless run seeds alike every time.
time_t PlatCalendarSeconds() {
    if (gVirtual.load(std::memory_order_relaxed))
        return time_t(946684800) + time_t(gVirtualNow.load(std::memory_order_relaxed) / 1000);
    return std::time(nullptr);
}

bool PlatClockIsVirtual() { return gVirtual.load(std::memory_order_relaxed); }
void PlatClockSetVirtual(bool on) { gVirtual.store(on); }

void PlatClockAdvance(uint32_t ms) {
    gSameReads.store(0, std::memory_order_relaxed);
    gVirtualNow.fetch_add(ms, std::memory_order_relaxed);
}

void PlatClockWaitUntil(uint32_t due) {
    if (!gVirtual.load(std::memory_order_relaxed)) {
        // The signed difference survives the wrap: due 5 with now 0xFFFFFFFB gives 10 ms to wait,
        // and a moment already past gives a negative number and no sleep.
        int32_t left = int32_t(due - PlatTime());
        if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
        return;
    }
    uint32_t now = gVirtualNow.load(std::memory_order_relaxed);
    if (int32_t(due - now) <= 0) return;
    if (gFollowReal.load(std::memory_order_relaxed)) RealSleep(int32_t(due - now));
    PlatClockAdvance(due - now);
}

void PlatClockFollowRealTime(bool on) { gFollowReal.store(on); }

std::recursive_mutex& DrawLock() {
    // Recursive, so a function that takes the lock can be called by one that already holds it.
    static std::recursive_mutex lock;
    return lock;
}
