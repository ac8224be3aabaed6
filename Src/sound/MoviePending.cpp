// Placeholder for the movie player: no movie plays, so the caller's screen stays up.
#include "sound/MoviePending.h"

#include "shell/Trace.h"
#include "platform/Banned.h"

bool PlayMovie(const char* path, int32_t returnState) {
    DebugLog("PlayMovie : no movie player for %s (state %d stays)\n", path ? path : "", int(returnState));
    return false;
}
