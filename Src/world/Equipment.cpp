// The equipment table: the ".eqp" reader and writer, the per-country transports and the names file beside it.
#include "world/Equipment.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

// The table in memory has the same layout as the ".eqp" file: a 16-bit count, then packed 73-byte
// records. Loading checks the complete image before it changes a global, copies it in, keeps a
// second copy as the saved state, and then derives the transport tables and reads the names file.
// Saving writes the table to a new handle, then the names, and closes the handle last, since the
// close is what commits the table. Country membership is a bit mask in each record, which the
// country functions and the transport tables both go through.
EquipmentRecord gEquipment[kMaxEquipment];
uint16_t gNumEquipment = 0;
int16_t gAirTransportOfCountry[kCountryCount];
int16_t gSeaTransportOfCountry[kCountryCount];
EquipmentRecord gEquipmentCopy[kMaxEquipment];
uint16_t gNumEquipmentCopy = 0;
uint8_t gEquipModified = 0;

// Bits count from the high end of each byte: country 0 is 0x80 of byte 0, and country 10 is 0x20
// of byte 1 (10 / 8 = 1, 0x80 >> 2). A country outside the range belongs to no record.
bool EquipHasCountry(const EquipmentRecord& e, int country) {
    if (country < 0 || country >= kCountryCount) return false;
    return e.countryMask[country / 8] & (0x80 >> (country % 8));
}

void SetEquipCountry(EquipmentRecord& e, int country) {
    if (country < 0 || country >= kCountryCount) return;
    e.countryMask[country / 8] |= uint8_t(0x80 >> (country % 8));
}

int LowestEquipCountry(const EquipmentRecord& e) {
    for (int c = 0; c < kCountryCount; c++)
        if (EquipHasCountry(e, c)) return c;
    // The same answer as for a record that has country 0, so a caller that must tell them apart
    // asks EquipHasCountry.
    return 0;
}

char* ReplaceExtWithTxt(char* path, const char* ext) {
    if (!path) return path;
    size_t len = strnlen(path, 260);
    // A name that does not fit its 260 bytes has no names file: null, never a write past the buffer.
    if (len >= 260) return nullptr;
    // Only the file name's own dot counts: a dot in a folder name must not cut the folder off.
    char* base = path;
    for (char* p = path; *p; p++)
        if (*p == '/' || *p == '\\') base = p + 1;
    // The cut is at the first dot of the file name, so "a.b.eqp" becomes "a.txt". A name with a
    // dot gets ".txt" whatever ext says; ext itself is used only for a name without one.
    if (char* dot = std::strchr(base, '.')) {
        *dot = 0;
        len = size_t(dot - path);
        ext = ".txt";
    }
    // The ending and its closing zero must fit: with ".txt" a stem of 255 bytes still passes and
    // 256 does not. The dot may already be cut off here, so after a null the buffer no longer
    // holds the caller's path.
    if (ext && len + std::strlen(ext) >= 260) return nullptr;
    if (ext) std::snprintf(path + len, 260 - len, "%s", ext);
    return path;
}

namespace {
// Its constant false lets each check report and return in one statement. For faults of the file as
// a whole the index carries the count, or -1 when no count could be read.
bool Refuse(char* why, const char* text, int index) {
    if (why) std::snprintf(why, 120, "%s (record %d)", text, index);
    return false;
}

bool IconNameIsPlain(const char* name) {
    // One of the six bytes must be the closing zero, so a name has at most five characters.
    // Testing this first keeps the loop below inside the field.
    const void* end = std::memchr(name, 0, 6);
    if (!end) return false;
    for (const char* p = name; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':' || *p == '.') return false;
    return true;
}
}  // namespace

bool CheckEquipImage(const uint8_t* data, int32_t size, char* why) {
    if (!data || size < 2) return Refuse(why, "file too short for its count", -1);
    uint16_t count;
    std::memcpy(&count, data, 2);
    if (count == 0 || count > kMaxEquipment) return Refuse(why, "record count out of range", count);
    // The size must match exactly: two records need 2 + 2 * 73 = 148 bytes, and a longer file is
    // refused like a shorter one.
    const int64_t want = 2 + int64_t(count) * int64_t(sizeof(EquipmentRecord));
    if (size < want) return Refuse(why, "file too short for its records", count);
    if (size > want) return Refuse(why, "file longer than its records", count);
    for (int i = 0; i < count; i++) {
        EquipmentRecord e;
        std::memcpy(&e, data + 2 + size_t(i) * sizeof e, sizeof e);
        // The icon name is checked even in records not in use, because the load copies those too;
        // the range checks below apply only to records in use.
        if (!IconNameIsPlain(e.iconName)) return Refuse(why, "icon name unterminated or a path", i);
        if (!(e.flags & EQUIP_IN_USE)) continue;
        if (e.equipClass >= kClassCount) return Refuse(why, "class out of range", i);
        if (e.moveMode >= kMoveModeCount) return Refuse(why, "move mode out of range", i);
        if (e.targetType > 3) return Refuse(why, "target type out of range", i);
        if (e.medium > 1) return Refuse(why, "medium out of range", i);
        if (e.transportable > 3) return Refuse(why, "transportable out of range", i);
        if (e.nameIndex >= kMaxEquipment) return Refuse(why, "name index out of range", i);
        if (e.firstMonth > 12) return Refuse(why, "first month out of range", i);
    }
    return true;
}

uint8_t LoadEquipFile(const char* path) {
    if (!path) return 0;
    int32_t size = 0;
    uint8_t* data = LoadWholeFile(path, 0, &size, nullptr);
    if (!data) return 0;
    char why[120];
    if (!CheckEquipImage(data, size, why)) {
        DebugLog("could not load equipment file %s\n", path);
        DebugLog("LoadEquipFile : %s : %s \n", path, why);
        std::free(data);
        return 0;
    }
    // Clearing the full array first keeps records of a previously loaded, longer file from
    // surviving above the new count.
    std::memset(gEquipment, 0, sizeof gEquipment);
    std::memcpy(&gNumEquipment, data, 2);
    std::memcpy(gEquipment, data + 2, size_t(gNumEquipment) * sizeof(EquipmentRecord));
    std::free(data);
    // The copy is taken before the loop below raises a gun range of 0 to 1, so it holds the values
    // as they stand in the file.
    std::memcpy(gEquipmentCopy, gEquipment, sizeof gEquipment);
    gNumEquipmentCopy = gNumEquipment;
    gEquipModified = 0;
    for (int id = 0; id < gNumEquipment; id++) {
        EquipmentRecord& e = gEquipment[id];
        if (e.gunRange == 0) e.gunRange = 1;
        if (e.equipClass != CLASS_SEA_TRANS && e.equipClass != CLASS_AIRTRANS) continue;
        int16_t* table = e.equipClass == CLASS_SEA_TRANS ? gSeaTransportOfCountry : gAirTransportOfCountry;
        // A later record overwrites an earlier one: if sea transports 40 and 90 both list a
        // country, the table ends with 90.
        for (int c = 0; c < kCountryCount; c++)
            if (EquipHasCountry(e, c)) table[c] = int16_t(id);
    }
    char names[300] = {};
    // The buffer is larger than the 260-byte limit on purpose: a path cut off at 299 characters
    // still measures too long and is refused, not taken for a shorter name.
    std::snprintf(names, sizeof names, "%s", path);
    // The names are not a condition of success: without a usable names path the equipment stays
    // loaded and the answer is still 1.
    if (ReplaceExtWithTxt(names, ".txt"))
        LoadEquipmentNames(names);
    else
        DebugLog("LoadEquipFile : no names file for %s \n", path);
    return 1;
}

// The count comes from the caller and gNumEquipment is neither read nor changed.
bool SaveEquipFile(int count, const char* path) {
    if (count < 0 || count > kMaxEquipment || !path) return false;
    char names[300] = {};
    std::snprintf(names, sizeof names, "%s", path);
    // Without a names file beside it the table cannot be saved whole: refuse before anything is written.
    if (!ReplaceExtWithTxt(names, ".txt")) return false;
    FileHandle f = CreateNewFile(path);
    if (!f) return false;
    const uint16_t n = uint16_t(count);
    if (!PlatWrite(f, &n, 2) || !PlatWrite(f, gEquipment, size_t(count) * sizeof(EquipmentRecord))) {
        PlatAbandon(f);
        return false;
    }
    // The table is committed only after its names: a names file that cannot be written leaves both old files.
    if (!SaveEquipmentNames(names)) {
        DebugLog("SaveEquipFile : could not write the names file %s \n", names);
        PlatAbandon(f);
        return false;
    }
    if (!CloseFile(f)) return false;
    // The saved state moves forward only after the close succeeded, so after a failed save the
    // table still counts as modified if it did before.
    std::memcpy(gEquipmentCopy, gEquipment, sizeof gEquipment);
    gNumEquipmentCopy = n;
    gEquipModified = 0;
    return true;
}
