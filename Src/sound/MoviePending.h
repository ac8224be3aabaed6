// The movie player's entry, a placeholder until movies land.
#pragma once

#include <cstdint>

// Plays a movie full screen and then enters `returnState`; false when it could not be played.
bool PlayMovie(const char* path, int32_t returnState);
