// Placeholders for the club client until it lands; no screen opens the club, so it never runs.
#include "club/Club.h"
#include "platform/Banned.h"

void ShutdownClub() {}
bool IsClubGameLaunched() { return false; }
bool IsClubLibraryLoaded() { return false; }
void QueueClubSocketEvent(uint32_t, int32_t) {}

// No club yet: the kit and the rules keep their do-nothing socket pump and "not in the club".
void HookUpClub() {}
