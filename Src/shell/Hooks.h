// What the kit asks of the floors above it: routines they install at start-up, each doing nothing until then.
#pragma once

#include <cstdint>

#include "shell/Loop.h"

struct ShellHooks {
    // The main loop (the top).
    void (*redrawAll)(bool now);
    bool (*scrollMapAtEdge)();
    int (*restoreSurfaces)();
    void (*takeScreenshot)();
    // Ends the program in order with the exit code given.
    void (*endInOrder)(int line, const char* file, int code);
    // Sound and music.
    void (*keepMusicPlaying)();
    void (*playSoundEffect)(int sample);
    void (*stopMusicAndVoice)();
    // The network, the club and the seats the turn clock and the chat light ask about.
    void (*receiveNetworkMessages)();
    void (*processClubSocketEvents)();
    bool (*isNetworkGame)();
    bool (*isLocalPlayersTurn)();
};
extern ShellHooks gShellHooks;
// Puts the do-nothing routines back (tests that installed their own).
void ResetShellHooks();

inline void RedrawAll(bool now) { gShellHooks.redrawAll(now); }
inline bool ScrollMapAtEdge() { return gShellHooks.scrollMapAtEdge(); }
inline int RestoreSurfaces() { return gShellHooks.restoreSurfaces(); }
inline void TakeScreenshot() { gShellHooks.takeScreenshot(); }
inline void endgame(int line, const char* file) { gShellHooks.endInOrder(line, file, 0); }
inline void KeepMusicPlaying() { gShellHooks.keepMusicPlaying(); }
inline void PlaySoundEffect(int sample) { gShellHooks.playSoundEffect(sample); }
inline void StopMusicAndVoice() { gShellHooks.stopMusicAndVoice(); }
// While a move animation runs the peer's messages stay queued: executing one could move, turn or free the very
// objects the animation is drawing.
inline void ReceiveNetworkMessages() {
    if (!gTankIsMoving) gShellHooks.receiveNetworkMessages();
}
inline void ProcessClubSocketEvents() { gShellHooks.processClubSocketEvents(); }
inline bool IsNetworkGame() { return gShellHooks.isNetworkGame(); }
inline bool IsLocalPlayersTurn() { return gShellHooks.isLocalPlayersTurn(); }

// Raised by the sound layer while a voice plays; a closing text box stops it.
extern uint8_t gVoicePlaying;
