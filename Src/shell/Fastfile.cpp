// The data archive reader: the directory is checked whole when the archive opens, members are read at their offsets.
#include "shell/Fastfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

namespace {
// The file stays open and members are read from it at their offsets: a file cut or changed underneath gives a
// short read, which is refused, where a mapping of it would end the game with a bus error.
PlatFile* gFile = nullptr;
// Holds every entry, the end entry included. Open handles point into this storage, so it must not
// be resized while any handle is in use.
std::vector<FFDirEntry> gDirectory;
uint32_t gCount = 0;
uint32_t gDataEnd = 0;
// A table of fixed length: the pointers FFOpenMember hands out stay valid until FFCloseArchive
// frees it.
FFHandle* gHandles = nullptr;
int gHandleCount = 0;
std::string gArchiveName;
std::string gLastError;

// Folds ASCII letters alone, whatever the locale; bytes from 0x80 up compare by their raw value.
int Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Records and logs the reason, then returns false so that a failing check can report and leave in
// one statement. Text past 511 characters is cut.
__attribute__((format(printf, 1, 2))) bool Refuse(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    gLastError = text;
    DebugLog("FFOpenArchive : %s \n", text);
    return false;
}

// A directory is usable only when every entry is in order, named, terminated, inside the file and no member
// is larger than any data file of the game can be.
bool ReadDirectory(const char* name) {
    int64_t size = PlatFileSize(gFile);
    uint32_t n = 0;
    if (size < 4 || PlatReadAt(gFile, 0, &n, 4) != 4) return Refuse("%s is shorter than its directory count", name);
    if (size > int64_t(UINT32_MAX)) return Refuse("%s is larger than 4 GiB, past what its offsets can reach", name);
    // Dividing the file size avoids overflow from a huge count. A 38-byte file has room for (38 -
    // 4) / 17 = 2 entries.
    if (n == 0 || n > (uint64_t(size) - 4) / sizeof(FFDirEntry))
        return Refuse("%s: directory count %u does not fit the file", name, n);
    gDirectory.resize(n);
    const size_t bytes = size_t(n) * sizeof(FFDirEntry);
    if (PlatReadAt(gFile, 4, gDirectory.data(), bytes) != int64_t(bytes))
        return Refuse("%s: the directory could not be read whole", name);
    // The first offset may not point back into the directory: with two entries, data starts at 4 +
    // 34 = 38 at the earliest.
    uint32_t previous = uint32_t(4 + bytes);
    for (uint32_t i = 0; i < n; i++) {
        const FFDirEntry& e = gDirectory[i];
        if (!std::memchr(e.name, 0, sizeof e.name)) return Refuse("%s: entry %u has an unterminated name", name, i);
        // Equal offsets pass, which permits empty members, and so does an offset equal to the file
        // size, where the end entry of a built image points.
        if (e.offset < previous || e.offset > uint64_t(size))
            return Refuse("%s: entry %u offset %u out of range", name, i, e.offset);
        // A member's size is known only from the next offset, so each entry checks the one before
        // it. At entry 0 the difference is no member's size.
        if (i > 0 && e.offset - previous > kMaxArchiveMember)
            return Refuse("%s: member %s is %u bytes, more than the %u a data file can be", name,
                          gDirectory[i - 1].name, e.offset - previous, kMaxArchiveMember);
        // Strict order is what the binary search in FFOpenMember depends on; it also refuses names
        // that differ only in case.
        if (i > 0 && CompareArchiveNames(gDirectory[i - 1].name, e.name) >= 0)
            return Refuse("%s: directory not sorted at entry %u", name, i);
        previous = e.offset;
    }
    return true;
}
}  // namespace

// Orders names without regard to ASCII case, by sign like strcmp. A shorter name sorts first: "ab"
// against "ABC" gives 0 - 'c' = -99. Bytes are read unsigned so that 0xFF sorts after the letters.
int CompareArchiveNames(const char* key, const char* entry) {
    const auto* a = reinterpret_cast<const unsigned char*>(key);
    const auto* b = reinterpret_cast<const unsigned char*>(entry);
    for (;; a++, b++) {
        int ca = Fold(*a), cb = Fold(*b);
        if (ca != cb) return ca - cb;
        if (!ca) return 0;
    }
}

bool FFArchiveIsOpen() { return gFile != nullptr; }

const char* FFLastError() { return gLastError.c_str(); }

bool FFOpenArchive(const char* name, int handles) {
    // Comes before the argument check, so even a refused call closes the previous archive and
    // invalidates its handles.
    FFCloseArchive();
    gLastError.clear();
    if (!name || handles <= 0) return false;
    gHandles = static_cast<FFHandle*>(std::calloc(size_t(handles), sizeof(FFHandle)));
    if (!gHandles) return Refuse("no memory for %d member handles", handles);
    gHandleCount = handles;
    // The opener refuses anything but a regular file without waiting on it (a FIFO would never answer).
    gFile = PlatOpen(name, PlatOpenMode::Read);
    if (!gFile) {
        // Saved at once, since the calls below may overwrite errno before strerror needs it.
        int error = errno;
        struct stat st;
        std::string host = PlatResolvePath(name);
        if (stat(host.c_str(), &st) != 0)
            Refuse("%s is missing (searched %s)", name, PlatLastSearch().c_str());
        else if (S_ISDIR(st.st_mode))
            Refuse("%s is a folder, not the archive", name);
        else if (!S_ISREG(st.st_mode))
            Refuse("%s is not a regular file", name);
        else
            Refuse("%s cannot be opened: %s", name, std::strerror(error));
        // Releases the handle table allocated above but leaves gLastError alone, so the reason
        // stays readable.
        FFCloseArchive();
        return false;
    }
    if (!ReadDirectory(name)) {
        FFCloseArchive();
        return false;
    }
    gArchiveName = name;
    gCount = uint32_t(gDirectory.size());
    gDataEnd = gDirectory[gCount - 1].offset;
    return true;
}

// May be called with nothing open or after a partial open. Every FFHandle pointer given out
// earlier is dangling afterwards.
void FFCloseArchive() {
    if (gFile) PlatClose(gFile);
    gFile = nullptr;
    std::free(gHandles);
    gHandles = nullptr;
    gHandleCount = 0;
    gDirectory.clear();
    gCount = 0;
    gDataEnd = 0;
    gArchiveName.clear();
}

FFHandle* FFOpenMember(const char* name) {
    // Twelve characters plus the terminator fill the 13-byte name field, so a longer name cannot
    // match.
    if (!gFile || !name || !*name || std::strlen(name) > 12) return nullptr;
    // The end entry takes part in the search, so it must sort last; it is never a member itself.
    uint32_t lo = 0, hi = gCount;
    const FFDirEntry* found = nullptr;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        int c = CompareArchiveNames(name, gDirectory[mid].name);
        if (c == 0) {
            found = &gDirectory[mid];
            break;
        }
        if (c < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    // The end entry has no successor, so found[1] below would read past the directory.
    if (!found || found == &gDirectory[gCount - 1]) return nullptr;
    for (int i = 0; i < gHandleCount; i++) {
        FFHandle& h = gHandles[i];
        if (h.inUse) continue;
        h.inUse = 1;
        h.position = found->offset;
        // Offsets 100 and 350 in neighbouring entries give a size of 250.
        h.size = found[1].offset - found->offset;
        h.entry = found;
        return &h;
    }
    return nullptr;
}

bool FFCloseMember(FFHandle* handle) {
    if (!handle || !handle->inUse) return false;
    handle->inUse = 0;
    return true;
}

// Reads all of length or reports failure. The position is an absolute archive offset and advances
// only after a complete read.
bool FFReadMember(FFHandle* handle, void* buffer, int32_t length) {
    if (!handle || !handle->inUse || length < 0 || !gFile) return false;
    uint32_t end = handle->entry[1].offset;
    // Added in 64 bits so that the sum cannot wrap; a read ending exactly at the member's end is
    // allowed.
    if (uint64_t(handle->position) + uint64_t(length) > end) return false;
    if (length && PlatReadAt(gFile, handle->position, buffer, size_t(length)) != length) {
        DebugLog("FFReadMember : %s changed underneath: %s cut short \n", gArchiveName.c_str(), handle->entry->name);
        return false;
    }
    handle->position += uint32_t(length);
    return true;
}

bool BuildArchiveImage(const std::map<std::string, std::vector<uint8_t>>& members, std::vector<uint8_t>& out) {
    std::vector<const std::pair<const std::string, std::vector<uint8_t>>*> order;
    for (const auto& m : members) {
        if (m.first.empty() || m.first.size() > 12) return false;
        order.push_back(&m);
    }
    // The map orders names by raw bytes, with "B" before "a", while the reader searches with case
    // folded, so the members need sorting again.
    std::sort(order.begin(), order.end(),
              [](auto* a, auto* b) { return CompareArchiveNames(a->first.c_str(), b->first.c_str()) < 0; });
    for (size_t i = 1; i < order.size(); i++)
        if (CompareArchiveNames(order[i - 1]->first.c_str(), order[i]->first.c_str()) == 0) return false;
    uint32_t n = uint32_t(order.size() + 1);
    out.assign(4 + size_t(n) * sizeof(FFDirEntry), 0);
    std::memcpy(out.data(), &n, 4);
    // Data begins right after the directory: two members make three entries, so the first offset
    // is 4 + 3 * 17 = 55.
    uint32_t offset = uint32_t(out.size());
    // The extra pass writes the end entry, whose offset equals the final image size and so bounds
    // the last member.
    for (size_t i = 0; i <= order.size(); i++) {
        FFDirEntry e{};
        e.offset = offset;
        if (i < order.size()) {
            std::memcpy(e.name, order[i]->first.c_str(), order[i]->first.size());
            offset += uint32_t(order[i]->second.size());
        } else {
            e.name[0] = char(0xFF);  // sorts after every real name
        }
        std::memcpy(out.data() + 4 + i * sizeof(FFDirEntry), &e, sizeof e);
    }
    for (auto* m : order) out.insert(out.end(), m->second.begin(), m->second.end());
    return true;
}
