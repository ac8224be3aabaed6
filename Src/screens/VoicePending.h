// The voice player's entry for the campaign's briefings, a placeholder until the sound layer plays voices.
#pragma once

// Plays a voice file of the talk folder as the stream; marks the voice as playing.
void PlayVoice(const char* name);
