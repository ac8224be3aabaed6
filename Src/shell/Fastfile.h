// The data archive: a sorted directory of members, mapped read-only and read sequentially.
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

#include <map>
#include <string>
#include <vector>
// Writes an archive image: members sorted as the reader searches them, then the end entry. Names longer than
// 12 characters are refused (false).
bool BuildArchiveImage(const std::map<std::string, std::vector<uint8_t>>& members, std::vector<uint8_t>& out);
