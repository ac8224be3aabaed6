// Placeholders for the club client until it lands; no screen opens the club, so it never runs.
#include "club/Club.h"
#include "platform/Banned.h"

void ShutdownClub() {}
bool IsClubMode() { return false; }
bool IsClubGameLaunched() { return false; }
bool IsClubLibraryLoaded() { return false; }
void QueueClubSocketEvent(uint32_t, int32_t) {}
void ProcessClubSocketEvents() {}
