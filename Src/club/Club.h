// The online club client, as the shell sees it.
#pragma once

#include <cstdint>

void ShutdownClub();
bool IsClubMode();
bool IsClubGameLaunched();
bool IsClubLibraryLoaded();
void QueueClubSocketEvent(uint32_t wParam, int32_t lParam);
void ProcessClubSocketEvents();
