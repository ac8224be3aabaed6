// Data folders, file openers, whole-file loaders, folder listings and the unit-icon name table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Files.h"

extern char gProgramFolder[260];
extern char gSaveFolder[260];
extern char gUserScenarioDir[260];
extern char gScenarioDir[260];
extern char gSfxFolder[260];
extern char gTalkFolder[260];
extern char gMovieFolder[260];
extern char gMapFolder[260];
extern char gDataDrive;
// Where the game writes: the program folder while it takes files, else (an installed game) the user's XDG data
// folder; the save and user-scenario folders, the replays, the temporary save and the high scores live there.
// The settings go beside them, or to the user's XDG config folder for an installed game.
extern char gWritableFolder[260];
extern char gSettingsFolder[260];
// The folder name under the user's XDG folders.
constexpr char kUserFolderName[] = "vornak";

enum : int { FOLDER_MAP = 1, FOLDER_PROGRAM = 2, FOLDER_SCENARIO = 3, FOLDER_SAVE = 4, FOLDER_USERSCEN = 5 };

// The longest program folder whose paths fit the game's 260-byte path buffers with a subfolder and a name.
constexpr size_t kMaxProgramFolder = 199;
// False, with DataFolderError saying why, when the program folder is unknown or too long for the game's paths.
bool InitDataFolders();
const char* DataFolderError();
// The one routine that decides the writable folders above (InitDataFolders runs it once the program folder is
// known).
void ChooseWritableFolders();
// Removes this user's unfinished writes (temporaries left by a killed write) from the folders the game writes;
// the number removed. Run at start-up once the folder is this instance's.
int RemoveStaleTemporaries();
void FindDataDrive();
bool HasLocalSfxFolder();
bool HasLocalMapFolder();

// out = folder + name; out must hold 260 bytes.
void MakeProgramPath(const char* name, char* out);
void MakeMapPath(const char* name, char* out);
void MakeScenarioPath(const char* name, char* out);
void MakeMoviePath(const char* name, char* out);
void MakeSavePath(const char* name, char* out);
void MakeUserScenarioPath(const char* name, char* out);
void MakeWritablePath(const char* name, char* out);
void MakeSettingsPath(const char* name, char* out);

using FileHandle = PlatFile*;
FileHandle OpenFileReadWrite(const char* path);
FileHandle OpenFileAppend(const char* path);
// Shows "unable to create %s \n" on failure.
FileHandle CreateNewFile(const char* path);
bool CloseFile(FileHandle file);

// Loads a whole file; without a buffer the block is size + 1 zeroed bytes. Free it with free().
uint8_t* LoadWholeFile(const char* name, int folder, int32_t* size, uint8_t* buffer);
uint8_t* LoadArchiveMember(const char* name, int32_t* size, uint8_t* buffer);
extern int64_t gArchiveBytesLoaded;

void LocalizeFileName(char* name);
void StripExtension(char* name);
bool GetFileNamePart(const char* path, char* out);
// Offered, not used by the game itself: cuts a path just after its second-last separator, so that a folder path
// ending in one becomes its parent's; and appends a folder name and a backslash to a path of 260 bytes, leaving
// the path as it was when they do not fit.
void CutToParentFolder(char* path);
void AppendFolder(char* path, const char* name);

struct SaveListEntry {
    char* name;
    char* description;
    uint32_t attributes;
    uint32_t sizeHigh;
    uint32_t sizeLow;
    int16_t year, month, day, hour, minute;
};
int ListDirectory(SaveListEntry* entries, int capacity, const char* folder, const char* pattern, bool foldersOnly);
void FreeDirectoryList(SaveListEntry* entries, int count);

// Unit icons: sorted names, case-insensitive, one per equipment record plus "bridg".
