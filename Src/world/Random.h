// The dice: one seeded generator that only the game's rules draw from.
#pragma once

#include <cstdint>

extern uint32_t gSeed;

// The sum of count dice of 1..sides; line and file name the caller for the trace.
int RollDice(int count, int sides, int line, const char* file);
// One draw modulo n, 0 when n <= 0.
int RandomBelow(int n);
void SetSeed(uint32_t seed, int line, const char* file);
uint32_t GetTimeSeed();
void SeedRandomFromTime();
// A word of the module that nothing reads, and the operation nothing calls that clears it.
extern uint32_t gRandomSpareWord;
void ClearRandomSpareWord();
// One raw draw 0..32767 (the generator itself; rules use RollDice or RandomBelow).
int DrawRandom();
// The generator's state as it stands, and putting one back (a saved game carries it, so that a loaded game
// rolls the dice the game that was saved would have rolled).
uint32_t GetRandomState();
void SetRandomState(uint32_t state);
