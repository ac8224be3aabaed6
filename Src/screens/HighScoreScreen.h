// The hall-of-fame screen (state 17): a row per entry of the table with the commander's name, score and rank, and
// a button beside each that opens the commander's dossier.
#pragma once

#include "shell/Hotspot.h"

// Dossier buttons 0..4, rows 5..9, back 10, the whole screen 11; then the end record.
constexpr int kHighScoreButtonCount = 12;
extern Hotspot gHighScoreButtons[kHighScoreButtonCount + 1];

void InitHighScoreScreen();
void DrawHighScoreScreen();
void OpenHighScoreDossier();
void DrawHighScoreRow(int index);
void ShowHighScoreButtonHelp();
void DrawHighScoreButtonBackground(int index);
void LeaveHighScoreScreen();
