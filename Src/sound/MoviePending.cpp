// Placeholder for the movie player: no movie plays, so the caller's screen stays up.
#include "sound/MoviePending.h"
#include "sound/Sound.h"

#include "platform/Window.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

bool PlayMovie(const char* path, int32_t returnState) {
    DebugLog("PlayMovie : no movie player for %s (state %d stays)\n", path ? path : "", int(returnState));
    return false;
}

// The movie window's routines (declared in sound/Sound.h): nothing plays, so the default handling stands.
int32_t MovieWindowProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    return PlatDefWindowProc(message, wParam, lParam);
}
void PaintMovieWindow() {}
