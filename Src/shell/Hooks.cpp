// The kit's table of upward routines and its do-nothing defaults.
#include "shell/Hooks.h"

#include "platform/Banned.h"

// Gives each hook something callable from the start, so the inline wrappers in Hooks.h can call
// through the table without null checks. Queries answer false or 0 until a real routine is
// installed.
uint8_t gVoicePlaying = 0;

namespace {
constexpr ShellHooks kNoHooks = {
    .redrawAll = [](bool) {},
    .scrollMapAtEdge = [] { return false; },
    .restoreSurfaces = [] { return 0; },
    .takeScreenshot = [] {},
    .endInOrder = [](int, const char*, int) {},
    .keepMusicPlaying = [] {},
    .playSoundEffect = [](int) {},
    .stopMusicAndVoice = [] {},
    .receiveNetworkMessages = [] {},
    .processClubSocketEvents = [] {},
    .isNetworkGame = [] { return false; },
    .isLocalPlayersTurn = [] { return false; },
};
}  // namespace

// Constant-initialised from a constexpr table, so it is already filled when static constructors in
// other files run.
ShellHooks gShellHooks = kNoHooks;

void ResetShellHooks() { gShellHooks = kNoHooks; }
