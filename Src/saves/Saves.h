// Saved games, the save and load screen, the quit menu, campaigns and high scores.
#pragma once

#include <cstdint>

#include "saves/SaveGame.h"
#include "shell/Gamefile.h"
#include "shell/Hotspot.h"

void InitSaveLoadScreen();
void DrawSaveLoadScreen();
void LeaveSaveScreen();
void InitQuitMenu();
void DrawQuitMenu();
void LeaveQuitMenu();
bool LoadHighScores();
void ScrollSaveListUp();
void ScrollSaveListDown();
// The automatic save outside network games: "autosave.sav" (interface text 425), in a campaign battle
// "campsave.csv" (426), in the save folder, with the replay tail. False when it was not written.
bool AutoSaveGame();
// How often an automatic save was asked for (network games included, where none is made).
extern int gAutoSaveRequests;

// The screen the save and load screen and the quit menu go back to.
extern int32_t gLoadSaveReturnMode;

// The file list of the save and load screen: the files of one kind, the new-file row first when saving.
struct SaveFileEntry {
    SaveListEntry file;
    uint8_t newFile;
};
constexpr int kMaxSaveList = 500;
constexpr int kSaveRows = 5;
extern SaveFileEntry gSaveList[kMaxSaveList];
extern int16_t gSaveListCount;
extern int16_t gSaveListFirst;
extern int16_t gSaveListChosen;  // -1 none
extern int16_t gSaveKind;
extern uint8_t gSaveMode;  // every state but loading
extern uint8_t gTypingDescription;
// Buttons: rows 0..4, up 5, down 6, thumb 7, track 8, description 9, the description's bar 10..13, OK 14,
// Cancel 15, then the end record.
extern Hotspot gSaveLoadButtons[17];
// Rows 0..3 (start screen, load, save, leave), OK 4, Cancel 5, then the end record.
extern Hotspot gQuitMenuButtons[7];

void BuildSaveFileList(int kind, bool reset);
void SortSaveFileList();
void ClickSaveRow();
bool SaveGameAs();
bool EnterSaveName();
bool EnterSaveDescription();
bool LoadSelectedGame();
void ActivateSaveRow();
void UpdateSaveListScroll();
void ClickSaveListTrack();
void DragSaveListThumb();
void ClearSaveSelection();
void MarkSelectedSaveRow();
void EnableSaveRows();
// The chosen entry's file name (without its extension when asked), "" without a chosen entry.
const char* GetChosenSaveName(bool stripExtension);
// The chosen entry's description, or null.
const char* GetChosenSaveDescription();
void ClickQuitMenuRow();
void RunQuitMenuChoice();

// Where play goes on after an e-mail turn file was loaded (the start screen's name check); unset, the map screen.
extern void (*gContinueEmailTurnHook)();
