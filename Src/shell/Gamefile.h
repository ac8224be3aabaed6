// Data folders, file openers, whole-file loaders, folder listings and the unit-icon name table.
#pragma once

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

enum : int { FOLDER_MAP = 1, FOLDER_PROGRAM = 2, FOLDER_SCENARIO = 3, FOLDER_SAVE = 4, FOLDER_USERSCEN = 5 };

bool InitDataFolders();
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

using FileHandle = PlatFile*;
FileHandle OpenFileReadWrite(const char* path);
FileHandle OpenFileAppend(const char* path);
// Shows "unable to create %s \n" on failure.
FileHandle CreateNewFile(const char* path);
bool CloseFile(FileHandle file);

// Loads a whole file; without a buffer the block is size + 1 zeroed bytes. Free it with free().
uint8_t* LoadWholeFile(const char* name, int folder, int32_t* size, uint8_t* buffer);
uint8_t* LoadArchiveMember(const char* name, int32_t* size, uint8_t* buffer);
extern int32_t gArchiveBytesLoaded;

void LocalizeFileName(char* name);
void StripExtension(char* name);
bool GetFileNamePart(const char* path, char* out);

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
