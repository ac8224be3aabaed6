/*
 * Builds the paths of the library's files in one shared buffer, then reads or sizes the files
 * through two installed callbacks. YudReadFile and YudGetFileSize turn a kind and number into a
 * path and hand it to gRead or gSize; the YudStd pair has the matching signatures and does the
 * same work with stdio. A returned path points into gPath and holds only until the next path is
 * built.
 */
#include "yud/File.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "yud/Api.h"
#include "yud/Error.h"

namespace {
YudReadFileCallback gRead = nullptr;
YudFileSizeCallback gSize = nullptr;
char gPath[kYudPathSize];

// Opens a regular file for reading; a folder or device of that name counts as missing.
std::FILE* OpenForReading(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return nullptr;
    // fopen with "rb" can succeed on a folder, where only the later read would fail. The test uses
    // the open descriptor, so it describes the very file that will be read.
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
}  // namespace

int32_t YudSetFileCallbacks(YudReadFileCallback read, YudFileSizeCallback size) {
    YudClearError();
    if (read == nullptr || size == nullptr) {
        YUD_ERROR(9, 2);
        return 0;
    }
    // Reached only with both pointers set, so a refused call leaves the earlier pair in place.
    gRead = read;
    gSize = size;
    return 1;
}

int32_t YudHaveFileCallbacks() { return gRead != nullptr && gSize != nullptr ? 1 : 0; }

void YudClearFileCallbacks() {
    gRead = nullptr;
    gSize = nullptr;
}

int32_t YudNumberNamesFile(int32_t number) { return number >= INT16_MIN && number <= INT16_MAX ? 1 : 0; }

const char* YudMakePath(int32_t kind, int32_t number) {
    const char* folder = nullptr;
    const char* extension = nullptr;
    switch (kind) {
        case kYudFileSample: folder = YudGetSampleDir(), extension = ".yud"; break;
        case kYudFileMusic: folder = YudGetMusicDir(), extension = ".xmi"; break;
        case kYudFileBank: folder = YudGetSampleDir(), extension = ".bnk"; break;
        case kYudFileTalk: folder = YudGetTalkDir(), extension = ".tlk"; break;
        default: YUD_ERROR(5, 1); return nullptr;
    }
    // Numbers print as signed 16-bit values, so those past 32767 name another number's file.
    char name[16];
    // Number 40000 prints as 40000 - 65536 = -25536. The longest name, "-32768" with a
    // four-character extension and the terminator, takes 11 of the 16 bytes.
    std::snprintf(name, sizeof name, "%d%s", static_cast<int16_t>(number), extension);
    return YudMakeNamedPath(folder, name);
}

const char* YudMakeNamedPath(const char* folder, const char* name) {
    if (folder == nullptr) folder = "";
    if (name == nullptr) name = "";
    // A path cut at the buffer's end could name another file: refused instead.
    size_t folderLength = std::strlen(folder);
    size_t nameLength = std::strlen(name);
    // No separator is added, so the folder must bring its own. The >= keeps a byte for the
    // terminator: 95 characters fit, 96 do not.
    if (folderLength + nameLength >= sizeof gPath) {
        YUD_ERROR(5, 1);
        LocalDebugf("Yud: path too long: %.40s...%s\n", folder, name);
        return nullptr;
    }
    std::memcpy(gPath, folder, folderLength);
    std::memcpy(gPath + folderLength, name, nameLength + 1);
    return gPath;
}

int32_t YudReadFile(int32_t kind, int32_t number, void* buffer, uint32_t size) {
    YudClearError();
    const char* path = YudMakePath(kind, number);
    if (path == nullptr) return 0;
    if (gRead == nullptr) {
        YUD_ERROR(9, 2);
        return 0;
    }
    if (gRead(path, buffer, size) != 0) return 1;
    YUD_ERROR(11, 1);
    return 0;
}

// Does not clear the last error itself, unlike YudReadFile. `size` is written only on success and
// may be null when only the file's presence matters.
int32_t YudGetFileSize(int32_t kind, int32_t number, uint32_t* size) {
    const char* path = YudMakePath(kind, number);
    if (path == nullptr) return 0;
    if (gSize == nullptr) {
        YUD_ERROR(9, 2);
        return 0;
    }
    uint32_t bytes = gSize(path);
    if (bytes == 0) {
        // An empty file counts as missing.
        YUD_ERROR(10, 1);
        return 0;
    }
    if (size != nullptr) *size = bytes;
    return 1;
}

int32_t YudStdReadFile(const char* path, void* buffer, uint32_t size) {
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) {
        YUD_ERROR(6, 1);
        return 0;
    }
    size_t got = std::fread(buffer, 1, size, file);
    std::fclose(file);
    // Only a short read fails: a file longer than `size` gives its first `size` bytes and 1.
    if (got < size) {
        YUD_ERROR(7, 1);
        return 0;
    }
    return 1;
}

uint32_t YudStdFileSize(const char* path) {
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) {
        YUD_ERROR(6, 1);
        return 0;
    }
    // The offset at the end is the file's size. A failed seek becomes -1, which ftell also returns
    // on failure, so one test covers both.
    long end = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
    std::fclose(file);
    // A file past 4 GB cannot be sized in 32 bits: as good as unseekable.
    if (end < 0 || static_cast<unsigned long>(end) > UINT32_MAX) {
        YUD_ERROR(8, 1);
        return 0;
    }
    return static_cast<uint32_t>(end);
}
