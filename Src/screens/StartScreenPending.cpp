// Placeholders for the start screen and the help screens.
#include "screens/StartScreen.h"
#include "shell/State.h"
#include "platform/Banned.h"

void InitStartScreen() {}
void DrawStartScreen() {}
void HandleStartButton() {}
void InitHelpScreen() {}
void DrawHelpScreen() {}
void ExitHelpScreen() { SetGameState(STATE_START, true); }
// The intro leaves the start screen up.
void PlayIntroMovie() { SetGameState(STATE_START, true); }
