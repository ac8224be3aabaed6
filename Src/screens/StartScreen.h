// The start screen and the help screens.
#pragma once

#include <cstdint>

#include "shell/Hotspot.h"
#include "world/Hooks.h"

void InitStartScreen();
void DrawStartScreen();
void HandleStartButton();
void InitHelpScreen();
void DrawHelpScreen();
void ExitHelpScreen();
void PlayIntroMovie();

// The bar (0..9), the e-mail panel (10..14), the player-name panel (15..18), two records no click reaches.
extern Hotspot gStartButtons[22];
// The e-mail game's player names, one per seat (stored in e-mail saved games).
extern char gEmailPlayerNames[4][21];
// The text file LoadTextFile read last (zero-ended), or null.
extern char* gSharedTextFile;
extern int32_t gSharedTextSize;

bool LoadStartPicture();
void FreeStartPicture();
// The start picture's frame for the language: German 1, French 2, else English 0.
int StartPictureFrame();
void DrawStartButtonBackground(int index);
void DrawStartPanelCaption(int index);
void GoToStartScreen();
void CloseStartPanels();
void OpenEmailGamePanel();
void ChooseNewEmailGame();
void ChooseContinueEmailGame();
void ConfirmEmailGameChoice();
void CancelEmailGamePanel();
// Opens the name panel and runs the entry: false when it was cancelled.
bool OpenPlayerNamePanel();
void ClosePlayerNamePanel();
bool RunPlayerNameInput();
void DrawPlayerNameInput(char* text);
void CopyTypedPlayerName(char out[21]);
void EnterPlayerName();
void ConfirmPlayerName();
void CancelPlayerName();
// Whether the name typed for an e-mail turn is the seat's (an empty seat takes it); refuses with a message.
bool CheckEmailPlayerName(int player);
// After an e-mail turn file was loaded (the load screen's hook): the start screen asks the name of the seat that
// plays next; accepted, the turn is handed on and the turn-start panel follows; refused or cancelled, the start
// screen stays and the e-mail game ends here.
void ContinueEmailTurn();
// Loads the language's version of a text file of the scenario folder into gSharedTextFile.
bool LoadTextFile(const char* name);
void FreeSharedTextFile();
void ShowDemoHelp();
void DrawHelpTexts();
