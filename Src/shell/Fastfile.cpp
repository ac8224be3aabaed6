// The data archive reader: the directory is checked whole when the archive opens, members are read by copying.
#include "shell/Fastfile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

namespace {
PlatMapping gMapping;
const uint8_t* gBase = nullptr;
uint32_t gCount = 0;
const FFDirEntry* gDirectory = nullptr;
uint32_t gDataEnd = 0;
FFHandle* gHandles = nullptr;
int gHandleCount = 0;

int Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// A directory is usable only when every entry is in order, named, terminated and inside the file.
bool ValidateDirectory(const uint8_t* base, size_t size) {
    if (size < 4) {
        DebugLog("FFOpenArchive : archive shorter than its count \n");
        return false;
    }
    uint32_t n;
    std::memcpy(&n, base, 4);
    if (n == 0 || n > (size - 4) / sizeof(FFDirEntry)) {
        DebugLog("FFOpenArchive : directory count %u does not fit the archive \n", n);
        return false;
    }
    const auto* dir = reinterpret_cast<const FFDirEntry*>(base + 4);
    uint32_t dataStart = uint32_t(4 + n * sizeof(FFDirEntry));
    uint32_t previous = dataStart;
    for (uint32_t i = 0; i < n; i++) {
        if (!std::memchr(dir[i].name, 0, sizeof dir[i].name)) {
            DebugLog("FFOpenArchive : entry %u has an unterminated name \n", i);
            return false;
        }
        if (dir[i].offset < previous || dir[i].offset > size) {
            DebugLog("FFOpenArchive : entry %u offset %u out of range \n", i, dir[i].offset);
            return false;
        }
        previous = dir[i].offset;
        if (i > 0 && CompareArchiveNames(dir[i - 1].name, dir[i].name) >= 0) {
            DebugLog("FFOpenArchive : directory not sorted at entry %u \n", i);
            return false;
        }
    }
    return true;
}
}  // namespace

int CompareArchiveNames(const char* key, const char* entry) {
    const auto* a = reinterpret_cast<const unsigned char*>(key);
    const auto* b = reinterpret_cast<const unsigned char*>(entry);
    for (;; a++, b++) {
        int ca = Fold(*a), cb = Fold(*b);
        if (ca != cb) return ca - cb;
        if (!ca) return 0;
    }
}

bool FFArchiveIsOpen() { return gBase != nullptr; }

bool FFOpenArchive(const char* name, int handles) {
    FFCloseArchive();
    if (!name || handles <= 0) return false;
    gHandles = static_cast<FFHandle*>(std::calloc(size_t(handles), sizeof(FFHandle)));
    if (!gHandles) return false;
    gHandleCount = handles;
    if (!PlatMapFile(name, gMapping) || !ValidateDirectory(gMapping.data, gMapping.size)) {
        FFCloseArchive();
        return false;
    }
    gBase = gMapping.data;
    std::memcpy(&gCount, gBase, 4);
    gDirectory = reinterpret_cast<const FFDirEntry*>(gBase + 4);
    gDataEnd = gDirectory[gCount - 1].offset;
    return true;
}

void FFCloseArchive() {
    PlatUnmapFile(gMapping);
    std::free(gHandles);
    gHandles = nullptr;
    gHandleCount = 0;
    gBase = nullptr;
    gCount = 0;
    gDirectory = nullptr;
    gDataEnd = 0;
}

FFHandle* FFOpenMember(const char* name) {
    if (!gBase || !name || !*name || std::strlen(name) > 12) return nullptr;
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
    if (!found || found == &gDirectory[gCount - 1]) return nullptr;
    for (int i = 0; i < gHandleCount; i++) {
        FFHandle& h = gHandles[i];
        if (h.inUse) continue;
        h.inUse = 1;
        h.position = found->offset;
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

bool FFReadMember(FFHandle* handle, void* buffer, int32_t length) {
    if (!handle || !handle->inUse || length < 0 || !gBase) return false;
    uint32_t end = handle->entry[1].offset;
    if (uint64_t(handle->position) + uint64_t(length) > end) return false;
    if (length) std::memcpy(buffer, gBase + handle->position, size_t(length));
    handle->position += uint32_t(length);
    return true;
}

bool BuildArchiveImage(const std::map<std::string, std::vector<uint8_t>>& members, std::vector<uint8_t>& out) {
    std::vector<const std::pair<const std::string, std::vector<uint8_t>>*> order;
    for (const auto& m : members) {
        if (m.first.empty() || m.first.size() > 12) return false;
        order.push_back(&m);
    }
    std::sort(order.begin(), order.end(),
              [](auto* a, auto* b) { return CompareArchiveNames(a->first.c_str(), b->first.c_str()) < 0; });
    for (size_t i = 1; i < order.size(); i++)
        if (CompareArchiveNames(order[i - 1]->first.c_str(), order[i]->first.c_str()) == 0) return false;
    uint32_t n = uint32_t(order.size() + 1);
    out.assign(4 + size_t(n) * sizeof(FFDirEntry), 0);
    std::memcpy(out.data(), &n, 4);
    uint32_t offset = uint32_t(out.size());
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
