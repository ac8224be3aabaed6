// CD audio through the multimedia command interface and its volume through the aux device. This platform has
// neither: the open is refused and no aux device is found, so every call fails as its error path says.
#pragma once

#include <cstdint>

// The device id (0 when none could be opened).
int32_t YudOpenCD();
int32_t YudCloseCD(int32_t device);
// Remembers the first aux device with CD-audio technology and gives 1; none: the index -1 and 0.
int32_t YudFindCDAuxDevice();
int32_t YudSetCDVolume(int32_t volume);  // 0..127
int32_t YudGetCDVolume(int32_t* volume);
int32_t YudIsCDPlaying(int32_t device);
int32_t YudPlayCDTrack(int32_t track, int32_t device);
int32_t YudStopCD(int32_t device);
// Shows the text of a command-interface error in a box titled "ERROR".
int32_t YudShowMCIError(uint32_t error);
// Volume of the remembered aux device: left and right apart, both, and read back (nothing calls them).
int32_t YudSetAuxVolumeLeftRight(int32_t left, int32_t right);
int32_t YudSetAuxVolume(int32_t volume);
int32_t YudGetAuxVolume(int32_t* volume);
