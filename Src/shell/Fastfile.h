// The data archive: a sorted directory of members, read sequentially from the open file.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct FFDirEntry {
    uint32_t offset;
    char name[13];
};
#pragma pack(pop)
static_assert(sizeof(FFDirEntry) == 17);

struct FFHandle {
    int32_t inUse;
    uint32_t position;
    uint32_t size;
    const FFDirEntry* entry;
};

bool FFOpenArchive(const char* name, int handles);
void FFCloseArchive();
FFHandle* FFOpenMember(const char* name);
bool FFCloseMember(FFHandle* handle);
bool FFReadMember(FFHandle* handle, void* buffer, int32_t length);
int CompareArchiveNames(const char* key, const char* entry);
bool FFArchiveIsOpen();
// Why the last FFOpenArchive refused, naming the file; empty after a success.
const char* FFLastError();
// The largest member any data file of the game can be: a full-screen picture is 300 KB, the largest sheet a few
// MB. A directory with a larger member is damaged and refused.
constexpr uint32_t kMaxArchiveMember = 64u << 20;

#include <map>
#include <string>
#include <vector>
// Writes an archive image: members sorted as the reader searches them, then the end entry. Names longer than
// 12 characters are refused (false).
bool BuildArchiveImage(const std::map<std::string, std::vector<uint8_t>>& members, std::vector<uint8_t>& out);
