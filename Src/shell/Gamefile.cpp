// Data folders, file openers, whole-file loaders, folder listings and the unit-icon name table.
#include "shell/Gamefile.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/UserFolders.h"
#include "platform/Window.h"
#include "shell/Fastfile.h"
#include "shell/Init.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

// Settles once where the game reads and writes, then builds paths, opens files and loads or lists
// their contents from those choices. InitDataFolders fills the 260-byte folder strings below, and
// the path makers, loaders and clean-up all read them, so it has to succeed first. Each folder
// string ends in a backslash, which lets a path be made by plain joining. Loaders return a block
// the caller frees, or fill the caller's own buffer, and give null on failure.
char gProgramFolder[260];
char gSaveFolder[260];
char gUserScenarioDir[260];
char gScenarioDir[260];
char gSfxFolder[260];
char gTalkFolder[260];
char gMovieFolder[260];
char gMapFolder[260];
char gWritableFolder[260];
char gSettingsFolder[260];
char gDataDrive = 'C';
// Counts bytes in blocks LoadArchiveMember allocated itself; members read into a caller's buffer
// are not added, and nothing here lowers it when a caller frees a block.
int64_t gArchiveBytesLoaded = 0;
std::string gDataFolderError;

namespace {
// Joins without adding a separator, so the folder must already end in one. A null name gives the
// folder alone, and a result over 259 characters is cut to fit.
void MakePath(const char* folder, const char* name, char* out) {
    if (!out) return;
    std::snprintf(out, 260, "%s%s", folder, name ? name : "");
}

// True when at least one entry matches, so a folder that exists but lacks the wanted files counts
// the same as an absent one.
bool FolderHolds(const char* folder, const char* pattern) { return !PlatListFolder(folder, pattern).empty(); }
}  // namespace

// There are no CD-ROM drives to search here: the data drive stays 'C' and the local folders are used.
void FindDataDrive() { gDataDrive = 'C'; }

// Reads gProgramFolder, which must be set before the call.
bool HasLocalSfxFolder() {
    char folder[260];
    std::snprintf(folder, sizeof folder, "%ssfx\\", gProgramFolder);
    return FolderHolds(folder, "*.bnk");
}

bool HasLocalMapFolder() {
    char folder[260];
    std::snprintf(folder, sizeof folder, "%smap\\", gProgramFolder);
    return FolderHolds(folder, "*.shp");
}

// Starts from the program folder for both results and moves them only for an installed game,
// meaning a program folder that exists but refuses writes. The save and user-scenario folders are
// derived last, from whichever writable folder was settled on.
void ChooseWritableFolders() {
    const std::string program = gProgramFolder;
    std::string writable = program, settings = program;
    // A folder that is not there holds no installed game: its paths stay as they are.
    const bool installed = PlatIsFolder(program) && !PlatFolderWritable(program);
    // An installed game's folder takes no files: what it writes goes to the user's own folders. Each must fit
    // the game's paths like the program folder; one that cannot be made leaves the program folder, whose writes
    // then fail with their own messages.
    auto userFolder = [&](const std::string& folder, std::string& out) {
        // The length limit is tested before the folder is made, so a path too long to use leaves
        // nothing behind on disk. On any failure out keeps its earlier value, which is the
        // fallback.
        if (folder.empty() || folder.size() > kMaxProgramFolder || !PlatMakeFolders(folder)) {
            DebugLog("ChooseWritableFolders : no user folder [%s] \n", folder.c_str());
            return false;
        }
        out = folder;
        return true;
    };
    if (installed) {
        userFolder(PlatUserDataFolder(kUserFolderName), writable);
        // Settings take the data folder's result before the config folder is tried. If the config
        // folder fails they sit beside the saves; if both fail they stay in the program folder.
        settings = writable;
        userFolder(PlatUserConfigFolder(kUserFolderName), settings);
    }
    std::snprintf(gWritableFolder, sizeof gWritableFolder, "%s", writable.c_str());
    std::snprintf(gSettingsFolder, sizeof gSettingsFolder, "%s", settings.c_str());
    std::snprintf(gSaveFolder, sizeof gSaveFolder, "%ssave\\", gWritableFolder);
    std::snprintf(gUserScenarioDir, sizeof gUserScenarioDir, "%suserscen\\", gWritableFolder);
    // The subfolders are made here only when a user folder was really obtained; otherwise writable
    // still equals program, which takes no files.
    if (installed && writable != program) {
        PlatMakeFolder(gSaveFolder);
        PlatMakeFolder(gUserScenarioDir);
    }
    DebugLog("writable = %s\nsettings = %s\n", gWritableFolder, gSettingsFolder);
}

// The order matters: the drive letter and gProgramFolder must be set before the writable folders
// are chosen and the local sound and map folders are probed. A false return leaves the folder
// strings untouched and the reason in gDataFolderError.
bool InitDataFolders() {
    FindDataDrive();
    gDataFolderError.clear();
    const std::string& program = PlatProgramFolder();
    if (program.empty()) {
        gDataFolderError = "the program's own folder could not be found";
        return false;
    }
    // Every path the game builds is the folder, a subfolder and a name in 260 bytes: a folder that leaves no
    // room for them is refused here rather than cut somewhere later.
    if (program.size() > kMaxProgramFolder) {
        // Holds just the fixed wording and two numbers; the path, which may be any length, is
        // appended through std::string so that it is not cut. At the 199 limit, adding "userscen\"
        // gives 208 characters, leaving 51 for a name and one for the terminator.
        char text[160];
        std::snprintf(text, sizeof text,
                      "the program folder path is %zu characters long; the game runs from a "
                      "folder of at most %zu characters",
                      program.size(), kMaxProgramFolder);
        gDataFolderError = std::string(text) + ": " + program;
        return false;
    }
    std::snprintf(gProgramFolder, sizeof gProgramFolder, "%s", program.c_str());
    ChooseWritableFolders();
    std::snprintf(gScenarioDir, sizeof gScenarioDir, "%sscenario\\", gProgramFolder);
    // Without a local .bnk file the sound folder becomes "C:\sfx\", built from the drive letter
    // set above; maps follow the same rule with .shp files.
    if (HasLocalSfxFolder())
        std::snprintf(gSfxFolder, sizeof gSfxFolder, "%ssfx\\", gProgramFolder);
    else
        std::snprintf(gSfxFolder, sizeof gSfxFolder, "%c:\\sfx\\", gDataDrive);
    // The talk and movie folders are relative to the current directory, unlike the others, which
    // start from the program folder, a user folder or a drive.
    std::snprintf(gTalkFolder, sizeof gTalkFolder, ".\\sound\\");
    std::snprintf(gMovieFolder, sizeof gMovieFolder, ".\\smack\\");
    if (HasLocalMapFolder())
        std::snprintf(gMapFolder, sizeof gMapFolder, "%smap\\", gProgramFolder);
    else
        std::snprintf(gMapFolder, sizeof gMapFolder, "%c:\\map\\", gDataDrive);
    DebugLog("scenario = %s\nsound = %s\nsmack=%s\nload=%s\n", gScenarioDir, gSfxFolder, gMovieFolder, gSaveFolder);
    DebugLog("mapPath = %s \n", gMapFolder);
    return true;
}

// The pointer belongs to gDataFolderError and is good until that string next changes; it is an
// empty string after a successful start.
const char* DataFolderError() { return gDataFolderError.c_str(); }

// Folders still empty are skipped, so a call before InitDataFolders removes nothing. Some entries
// can name the same folder, as the program and writable folders do when the game is not installed.
int RemoveStaleTemporaries() {
    int removed = 0;
    for (const char* folder :
         {gProgramFolder, gSaveFolder, gUserScenarioDir, gScenarioDir, gMapFolder, gWritableFolder, gSettingsFolder})
        if (*folder) removed += PlatRemoveStaleTemporaries(folder);
    if (removed) DebugLog("RemoveStaleTemporaries : removed %d unfinished writes \n", removed);
    return removed;
}

// Remembers the last two separators in one pass and cuts after the earlier: "C:\a\b\" becomes
// "C:\a\". With fewer than two separators the path is unchanged.
void CutToParentFolder(char* path) {
    if (!path) return;
    char* last = nullptr;
    char* secondLast = nullptr;
    for (char* p = path; *p; p++)
        if (*p == '\\' || *p == '/') {
            secondLast = last;
            last = p;
        }
    if (secondLast) secondLast[1] = 0;
}

void AppendFolder(char* path, const char* name) {
    if (!path || !name) return;
    // A folder cut short would name another folder: one that does not fit leaves the path as it was.
    size_t used = std::strlen(path);
    // The added one is the backslash. With 250 characters used, an 8-letter name makes 259 and
    // fits with its terminator, while a 9-letter name is refused.
    if (used + std::strlen(name) + 1 > 259) return;
    std::snprintf(path + used, 260 - used, "%s\\", name);
}

void MakeProgramPath(const char* name, char* out) { MakePath(gProgramFolder, name, out); }
void MakeMapPath(const char* name, char* out) { MakePath(gMapFolder, name, out); }
void MakeScenarioPath(const char* name, char* out) { MakePath(gScenarioDir, name, out); }
void MakeMoviePath(const char* name, char* out) { MakePath(gMovieFolder, name, out); }
void MakeSavePath(const char* name, char* out) { MakePath(gSaveFolder, name, out); }
void MakeUserScenarioPath(const char* name, char* out) { MakePath(gUserScenarioDir, name, out); }
void MakeWritablePath(const char* name, char* out) { MakePath(gWritableFolder, name, out); }
void MakeSettingsPath(const char* name, char* out) { MakePath(gSettingsFolder, name, out); }

// Opens in read mode, so the handle is for loading, not for writing.
FileHandle OpenFileReadWrite(const char* path) { return path ? PlatOpen(path, PlatOpenMode::Read) : nullptr; }
FileHandle OpenFileAppend(const char* path) { return path ? PlatOpen(path, PlatOpenMode::Append) : nullptr; }

// The message box reports the failure to the player, but null is still returned and the caller
// must handle it.
FileHandle CreateNewFile(const char* path) {
    FileHandle f = path ? PlatOpen(path, PlatOpenMode::Create) : nullptr;
    if (!f) {
        char text[400];
        std::snprintf(text, sizeof text, "unable to create %s \n", path ? path : "");
        PlatMessageBox(text, "ERROR", MB_OK);
    }
    return f;
}

bool CloseFile(FileHandle file) { return PlatClose(file); }

// Needs a buffer large enough for the whole file, since its capacity is not passed in. The size is
// stored before the read, so trust it only when the result is not null.
uint8_t* LoadWholeFile(const char* name, int folder, int32_t* size, uint8_t* buffer) {
    if (!name) return nullptr;
    char path[260];
    switch (folder) {
        case FOLDER_MAP: MakeMapPath(name, path); break;
        case FOLDER_PROGRAM: MakeProgramPath(name, path); break;
        case FOLDER_SCENARIO: MakeScenarioPath(name, path); break;
        case FOLDER_SAVE: MakeSavePath(name, path); break;
        case FOLDER_USERSCEN: MakeUserScenarioPath(name, path); break;
        // Any other folder number takes the name as a complete path.
        default: std::snprintf(path, sizeof path, "%s", name); break;
    }
    FileHandle f = OpenFileReadWrite(path);
    if (!f) return nullptr;
    int64_t length = PlatFileSize(f);
    // Empty files and failed size queries are treated as load failures. The upper bound keeps both
    // the length and the length plus one within int32_t.
    if (length <= 0 || length > INT32_MAX - 1) {
        PlatClose(f);
        return nullptr;
    }
    if (size) *size = int32_t(length);
    uint8_t* data = buffer;
    if (!data) {
        // The extra zeroed byte ends the data, so a text file can be used as a C string. A
        // caller's buffer gets no such byte.
        data = static_cast<uint8_t*>(TrackedCalloc(size_t(length) + 1, 1, __LINE__, "Gamefile"));
        if (!data) {
            PlatClose(f);
            return nullptr;
        }
    }
    if (PlatRead(f, data, size_t(length)) != length) {
        // Frees only a block allocated here; a supplied buffer stays the caller's, though it may
        // be partly overwritten.
        if (!buffer) std::free(data);
        PlatClose(f);
        return nullptr;
    }
    PlatClose(f);
    return data;
}

// Works like LoadWholeFile for archive members, but the block is exactly the member's size with no
// closing zero, so text must be bounded by the returned size. Every exit after the open closes the
// member.
uint8_t* LoadArchiveMember(const char* name, int32_t* size, uint8_t* buffer) {
    FFHandle* h = FFOpenMember(name);
    if (!h) return nullptr;
    if (h->size == 0) {
        FFCloseMember(h);
        return nullptr;
    }
    // The directory was checked at open: no member is larger than kMaxArchiveMember, so the size fits.
    int32_t length = int32_t(h->size);
    if (size) *size = length;
    uint8_t* data = buffer;
    if (!data) {
        data = static_cast<uint8_t*>(TrackedMalloc(size_t(length), __LINE__, "Gamefile"));
        if (!data) {
            FFCloseMember(h);
            return nullptr;
        }
        gArchiveBytesLoaded += length;
    }
    if (!FFReadMember(h, data, length)) {
        if (!buffer) {
            // Takes back the count added at allocation, so a failed read leaves the total as it
            // was.
            gArchiveBytesLoaded -= length;
            std::free(data);
        }
        FFCloseMember(h);
        return nullptr;
    }
    FFCloseMember(h);
    return data;
}

// The extension goes first so that MakeLanguageFileName receives the bare name; its result is then
// copied back over the caller's string.
void LocalizeFileName(char* name) {
    if (!name) return;
    StripExtension(name);
    char out[260];
    MakeLanguageFileName(name, out);
    // The caller's buffer holds the name with room for a four-byte suffix.
    std::memcpy(name, out, std::strlen(out) + 1);
}

void StripExtension(char* name) {
    if (!name) return;
    // Cuts at the last dot, so "a.b.txt" becomes "a.b"; a name without one is unchanged.
    if (char* dot = std::strrchr(name, '.')) *dot = 0;
}

bool GetFileNamePart(const char* path, char* out) {
    if (!path || !out) return false;
    const char* last = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/') last = p + 1;
    // The move allows out to be the path buffer itself. "map\a.shp" gives "a.shp", and a path
    // ending in a separator gives an empty string.
    std::memmove(out, last, std::strlen(last) + 1);
    return true;
}

// Fills entries from the front and returns how many were filled, at most capacity. The array must
// start zeroed or hold results of an earlier call, because old names are freed as slots are
// reused.
int ListDirectory(SaveListEntry* entries, int capacity, const char* folder, const char* pattern, bool foldersOnly) {
    if (!entries || !folder || !pattern) return 0;
    std::vector<PlatDirEntry> found = PlatListFolder(folder, pattern);
    if (found.empty()) {
        DebugLog("No %s%s files \n", folder, pattern);
        return 0;
    }
    int count = 0;
    for (const PlatDirEntry& e : found) {
        if (count >= capacity) break;
        // Skipped files take no slot, so the results stay contiguous.
        if (foldersOnly && !(e.attributes & PLAT_ATTR_FOLDER)) continue;
        SaveListEntry& out = entries[count];
        if (!e.name.empty()) {
            std::free(out.name);
            // The extra zeroed byte terminates the name, as the copy below leaves the terminator
            // out. If allocation fails the entry still counts, with a null name.
            out.name = static_cast<char*>(TrackedCalloc(e.name.size() + 1, 1, __LINE__, "Gamefile"));
            if (out.name) std::memcpy(out.name, e.name.c_str(), e.name.size());
        }
        out.attributes = e.attributes;
        // Splits the 64-bit size into halves: 4294967301 bytes becomes high 1 and low 5.
        out.sizeHigh = uint32_t(e.size >> 32);
        out.sizeLow = uint32_t(e.size);
        out.year = int16_t(e.year);
        out.month = int16_t(e.month);
        out.day = int16_t(e.day);
        out.hour = int16_t(e.hour);
        out.minute = int16_t(e.minute);
        count++;
    }
    return count;
}

// Frees the strings but not the array, which stays the caller's. Clearing the pointers lets the
// same array be freed again or passed back to ListDirectory.
void FreeDirectoryList(SaveListEntry* entries, int count) {
    if (!entries) return;
    for (int i = 0; i < count; i++) {
        std::free(entries[i].name);
        std::free(entries[i].description);
        entries[i].name = nullptr;
        entries[i].description = nullptr;
    }
}
