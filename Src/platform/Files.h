// Files and folders: translated, case-insensitive paths, read-only opens, atomic writes and listings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The folder of the executable, ending with a separator.
const std::string& PlatProgramFolder();
void PlatSetProgramFolder(const std::string& folder);

// A path in the game's form ("save\\x.sav", ".\\sound\\", "C:\\sfx\\") made into a host path, each component
// matched case-insensitively against what exists. Drive-letter paths resolve to nothing found.
std::string PlatResolvePath(const std::string& path);
bool PlatFileExists(const std::string& path);
bool PlatIsFolder(const std::string& path);
bool PlatMakeFolder(const std::string& path);
bool PlatDeleteFile(const std::string& path);
// Every place searched for the last path that could not be found, for error messages.
std::string PlatLastSearch();

struct PlatFile;
enum class PlatOpenMode { Read, Append, Create };
// Read opens read-only. Create writes to a temporary file that replaces the target only when closed after
// every write succeeded; a failed or abandoned write leaves the old file whole. Append writes in place.
PlatFile* PlatOpen(const std::string& path, PlatOpenMode mode);
// Closes; for a created file, commits it. False when the commit failed.
bool PlatClose(PlatFile* file);
// Drops a created file without touching the old one.
void PlatAbandon(PlatFile* file);
int64_t PlatRead(PlatFile* file, void* buffer, size_t length);
bool PlatWrite(PlatFile* file, const void* data, size_t length);
bool PlatSeek(PlatFile* file, int64_t offset, int whence);
int64_t PlatTell(PlatFile* file);
int64_t PlatFileSize(PlatFile* file);

// Whole-file helpers for tools and tests.
bool PlatReadWholeFile(const std::string& path, std::vector<uint8_t>& out);
bool PlatWriteWholeFile(const std::string& path, const void* data, size_t length);

struct PlatDirEntry {
    std::string name;
    uint32_t attributes;  // 0x10 for a folder
    uint64_t size;
    int year, month, day, hour, minute;
};
constexpr uint32_t PLAT_ATTR_FOLDER = 0x10;
// Lists folder + pattern ("*" any run, "?" one character, case-insensitive), sorted by name; never "." or "..".
std::vector<PlatDirEntry> PlatListFolder(const std::string& folder, const std::string& pattern);

// Reads at an absolute offset without moving the file position; the count read, short at the end of the file,
// or -1. Readers of a file that may change underneath check the count instead of trusting an earlier size.
int64_t PlatReadAt(PlatFile* file, int64_t offset, void* buffer, size_t length);

// Created files are written as ".vornak-tmp.XXXXXX.<name>" beside their target until committed. A write cut
// short by a kill leaves one behind; start-up removes them from the folders the game writes.
bool PlatIsTemporaryName(const std::string& name);
// Removes this user's stale temporaries from one folder; the number removed.
int PlatRemoveStaleTemporaries(const std::string& folder);

// Test hooks: the next create fails; a write fails after n more bytes; the next read fails after n bytes.
void PlatInjectCreateFailure(int count);
void PlatInjectWriteFailure(int64_t afterBytes);
void PlatInjectReadFailure(int64_t afterBytes);
