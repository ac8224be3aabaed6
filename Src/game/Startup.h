// Start-up in its order, the settings file, and the two ends of the program.
#pragma once

#include "platform/Display.h"
#include "shell/Init.h"

extern char gCommandLine[512];
extern char gSaveSignature[14];
extern const char kBuildStamp[];

int WinMain(const char* commandLine);
bool CheckSingleInstance();
bool DoInit();
[[noreturn]] void FailDirectDrawInit(DdResult code);
bool InitRasterWindows();
bool LoadShapes();
bool ReloadIconShapes();
void FreeShapes();
bool ReadSettings();
bool WriteSettings();
// Not used by the game: an equipment file read from an archive member into the cleared table.
bool FFLoadEquipFile(const char* name);
// Not used by the game: each '1' of the text selects German (language 7), each '2' French (12).
void SetLanguageFromCommandLine(const char* text);
void ReleaseResources();
// Fills the tables of routines that the lower floors call upward; the first thing start-up does.
void InstallFloorHooks();
// Gives the state machine the table of the screens.
void InstallScreenStates();
