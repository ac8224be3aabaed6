// The dice: the one seeded generator every rule draws from, bit-exact on every machine.
#include "world/Random.h"

#include "platform/Clock.h"
#include "shell/Trace.h"
#include "world/Phase.h"
#include "platform/Banned.h"

uint32_t gSeed = 0;
uint32_t gRandomSpareWord = 0;

namespace {
// The generator state; the same recurrence on every machine keeps network games and replays in step.
uint32_t gRandomState = 1;
}  // namespace

int DrawRandom() {
    gRandomState = gRandomState * 214013u + 2531011u;
    return int((gRandomState >> 16) & 0x7FFF);
}

int RandomBelow(int n) {
    if (n <= 0) return 0;
    return DrawRandom() % n;
}

int RollDice(int count, int sides, int line, const char* file) {
    int sum = 0;
    for (int i = 0; i < count; i++) sum += RandomBelow(sides) + 1;
    MessageLog("RollDice(%d,%d) = %d from %s at line %d \n", count, sides, sum, file ? file : "", line);
    return sum;
}

void SetSeed(uint32_t seed, int, const char*) {
    // Outside network games re-seeding with the same value must not restart the sequence.
    if (!gNetworkGame && seed == gSeed) return;
    gSeed = seed;
    gRandomState = seed;
}

uint32_t GetTimeSeed() { return uint32_t(PlatCalendarSeconds()); }

void SeedRandomFromTime() { SetSeed(GetTimeSeed(), __LINE__, "Random"); }

void ClearRandomSpareWord() { gRandomSpareWord = 0; }

uint32_t GetRandomState() { return gRandomState; }
void SetRandomState(uint32_t state) { gRandomState = state; }
