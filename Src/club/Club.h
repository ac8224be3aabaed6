// The online club client, as the shell sees it.
#pragma once

#include <cstdint>

#include "shell/Hooks.h"
#include "world/Hooks.h"

void ShutdownClub();
bool IsClubGameLaunched();
bool IsClubLibraryLoaded();
void QueueClubSocketEvent(uint32_t wParam, int32_t lParam);
// Installs the club's routines the kit and the rules call.
void HookUpClub();
