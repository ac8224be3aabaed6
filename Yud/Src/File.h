// Names of the sound library's files and their reading through two callbacks the program may install.
#pragma once

#include <cstdint>

// Kinds of YudMakePath: folder + number + extension.
enum : int32_t {
    kYudFileSample = 1,  // sample folder, ".yud"
    kYudFileMusic = 2,   // music folder, ".xmi"
    kYudFileBank = 3,    // sample folder, ".bnk"
    kYudFileTalk = 4,    // talk folder, ".tlk"
};

// One library-wide buffer holds the last path built.
constexpr int kYudPathSize = 96;

using YudReadFileCallback = int32_t (*)(const char* path, void* buffer, uint32_t size);  // 1 or 0
using YudFileSizeCallback = uint32_t (*)(const char* path);                              // bytes, 0 on failure

// Clears the last error; error 9 (severity 2) and 0 when either is NULL; else stored, 1.
int32_t YudSetFileCallbacks(YudReadFileCallback read, YudFileSizeCallback size);
// 1 when both file callbacks are installed.
int32_t YudHaveFileCallbacks();
void YudClearFileCallbacks();

// Folder + the number printed as a signed 16-bit "%d" + extension, in the path buffer. Unknown kind: error 5;
// a path longer than the buffer is refused with error 5 too (never cut into another file's name). NULL then.
const char* YudMakePath(int32_t kind, int32_t number);
// Folder + name in the path buffer (the stream's file in the talk folder); NULL when it does not fit (error 5).
const char* YudMakeNamedPath(const char* folder, const char* name);
// 1 when a sample or bank number prints as itself in a file name (a signed 16-bit value).
int32_t YudNumberNamesFile(int32_t number);

// Clears the last error, builds the path and reads the whole file: errors 9 (no callback), 11 (read failed).
int32_t YudReadFile(int32_t kind, int32_t number, void* buffer, uint32_t size);
// Builds the path and stores a nonzero size: errors 9 (no callback), 10 (missing or empty file).
int32_t YudGetFileSize(int32_t kind, int32_t number, uint32_t* size);

// The standard callbacks over buffered files ("rb"); neither leaves a file open. Errors 6 (open), 7 (short
// read), 8 (seek).
int32_t YudStdReadFile(const char* path, void* buffer, uint32_t size);
uint32_t YudStdFileSize(const char* path);
