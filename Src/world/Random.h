// The dice: one seeded generator that only the game's rules draw from.
#pragma once

void SeedRandomFromTime();
