// Text areas and the text files of the language: numbered string tables with stable indexes.
#include "shell/Text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/Gamefile.h"
#include "shell/Trace.h"
#include "platform/Banned.h"

// Reads language text files into tables of heap strings and writes some of them back.
// LoadWholeFile supplies the file image, ParseTextInto cuts it into runs of text characters, and a
// run's position becomes the index that GetText takes. A slot is null or owns its block, so a slot
// is freed before it is refilled. A deleted string leaves the word FREE to hold its index until
// AllocTextSlot reuses it. Base names get their suffix from gLanguage, which must be set before
// such a load.
TextArea gTextAreas[kTextAreaCount];
int32_t gLanguage = 9;
char* gEquipmentNames[1000];
int16_t gEquipmentNameCount = 0;
char* gDescriptionTitle = nullptr;
char* gDescriptionBody = nullptr;
char gScenarioDescText[501];
char gScratchText[512];

namespace {
const char* Suffix() { return gLanguage == 7 ? ".deu" : (gLanguage == 12 ? ".fra" : ".txt"); }

// Nulls each pointer after freeing it, so clearing an empty table does no harm.
void FreeSlots(char** slots, int count) {
    for (int i = 0; i < count; i++) {
        std::free(slots[i]);
        slots[i] = nullptr;
    }
}

bool LoadInto(char** slots, int capacity, const char* path, int folder, int* count) {
    int32_t size = 0;
    uint8_t* data = LoadWholeFile(path, folder, &size, nullptr);
    if (!data) return false;
    bool ok = ParseTextInto(slots, capacity, data, size, count);
    std::free(data);
    if (!ok) DebugLog("InitGlobalText : failed to load generic text \n");
    return ok;
}

// Writes strings one per line; "FREE" placeholders go out like any string so indexes survive.
bool WriteLines(const char* path, char* const* slots, int count, bool skipEmpty) {
    FileHandle f = PlatOpen(path, PlatOpenMode::Create);
    if (!f) return false;
    bool ok = true;
    for (int i = 0; i < count && ok; i++) {
        if (!slots[i]) {
            // Parsing fills from index 0 and AllocTextSlot takes the first null, so nulls are
            // normally the unused tail. Skipping them keeps hundreds of filler lines out of the
            // file.
            if (skipEmpty) continue;
            // The reader skips empty lines, so a gap is written as a freed slot to keep later indexes.
            ok = PlatWrite(f, "FREE\n", 5);
            continue;
        }
        ok = PlatWrite(f, slots[i], std::strlen(slots[i])) && PlatWrite(f, "\n", 1);
    }
    if (!ok) {
        PlatAbandon(f);
        return false;
    }
    // The result of the close counts too: a write is reported as good only when closing succeeded.
    return PlatClose(f);
}

// Works on a copy, so the caller's name keeps its extension. Since the copy is made first, name
// and out may be the same buffer.
void DescriptionName(const char* name, char* out) {
    char base[260];
    std::snprintf(base, sizeof base, "%s", name);
    StripExtension(base);
    MakeLanguageFileName(base, out);
}
}  // namespace

// Printable ASCII, and the Latin-1 letters and marks the German and French texts use.
bool IsTextChar(uint8_t c) {
    // Line breaks, tabs and zero bytes pass none of these tests, which is what makes them end a
    // string in the parsers.
    if (c >= 0x20 && c <= 0x7E) return true;
    if (c >= 0xC0 && c != 0xD7 && c != 0xF7) return true;
    switch (c) {
        case 0x80:  // euro
        case 0x8A:
        case 0x8C:
        case 0x8E:
        case 0x9A:
        case 0x9C:
        case 0x9E:
        case 0x9F:
        case 0x91:
        case 0x92:
        case 0x93:
        case 0x94:
        case 0x96:
        case 0x97:
        case 0xAB:
        case 0xBB:
        case 0xB0:
        case 0xA7:
        case 0xA9:
        case 0xB2:
        case 0xB3:
        case 0xB7: return true;
        default: return false;
    }
}

// Everything between runs is skipped, so blank lines take no index: "Tank", two line breaks and
// "Gun" fill slots 0 and 1.
bool ParseTextInto(char** slots, int capacity, const uint8_t* data, int32_t size, int* count) {
    int stored = 0;
    int32_t p = 0;
    while (p < size) {
        // Holds 255 characters and a terminator. A longer run is split: 300 characters become one
        // string of 255 and a second of 45, moving every later index up by one.
        char buffer[256] = {};
        int n = 0;
        while (p < size && n < 255 && IsTextChar(data[p])) buffer[n++] = char(data[p++]);
        if (n == 0) {
            p++;
            continue;
        }
        // With the table full, further runs are scanned and dropped. The inner loop has already
        // moved p past the run, so the outer loop still ends, and the result is true.
        if (stored >= capacity) continue;
        char* s = static_cast<char*>(TrackedCalloc(size_t(n) + 1, 1, __LINE__, "Text"));
        if (!s) {
            // The strings stored before the failure stay in the table, and count says how many.
            if (count) *count = stored;
            return false;
        }
        std::memcpy(s, buffer, size_t(n));
        // Only slots that get a new string are freed here. Old strings past the last new one would
        // survive, which is why the loaders clear their tables first.
        std::free(slots[stored]);
        slots[stored++] = s;
    }
    if (count) *count = stored;
    return true;
}

// The result is never null, but the table still owns it: it dangles once the slot is freed or
// refilled.
const char* GetText(int area, int index) {
    if (area < 0 || area >= kTextAreaCount || index < 0 || index >= kTextSlots) return "";
    const char* s = gTextAreas[area].slots[index];
    return s ? s : "";
}

void MakeLanguageFileName(const char* name, char* out) {
    if (!name || !out) return;
    // Cut at 259 characters, so an overlong name loses its suffix first.
    std::snprintf(out, 260, "%s%s", name, Suffix());
}

namespace {
char gGlobalTextFailure[64];
}

const char* GlobalTextFailure() { return gGlobalTextFailure; }

bool InitGlobalText() {
    // This clears the scenario strings as well, so LoadScenarioText has to come after this call.
    FreeAllText();
    gGlobalTextFailure[0] = 0;
    static const char* const files[3] = {"gui97", "names", "misc"};
    for (int i = 0; i < 3; i++) {
        char name[64];
        MakeLanguageFileName(files[i], name);
        int32_t size = 0;
        uint8_t* data = LoadWholeFile(name, FOLDER_PROGRAM, &size, nullptr);
        if (!data) {
            DebugOutputf("failure to load %s \n", name);
            std::snprintf(gGlobalTextFailure, sizeof gGlobalTextFailure, "%s", name);
            return false;
        }
        // The order of the names in files fixes the areas: "gui97" goes to 2 (TEXT_GUI), "names"
        // to 3 and "misc" to 4. When a later file fails, the areas already read stay loaded.
        bool ok = ParseTextInto(gTextAreas[TEXT_GUI + i].slots, kTextSlots, data, size, nullptr);
        std::free(data);
        if (!ok) {
            DebugLog("InitGlobalText : failed to load generic text \n");
            std::snprintf(gGlobalTextFailure, sizeof gGlobalTextFailure, "%s", name);
            return false;
        }
    }
    return true;
}

bool LoadEquipmentNames(const char* path) {
    // Cleared before the read, so an unreadable file leaves an empty table and a count of 0, not
    // the old names.
    FreeSlots(gEquipmentNames, 1000);
    gEquipmentNameCount = 0;
    int count = 0;
    int32_t size = 0;
    uint8_t* data = LoadWholeFile(path, 0, &size, nullptr);
    if (!data) return false;
    bool ok = ParseTextInto(gEquipmentNames, 1000, data, size, &count);
    std::free(data);
    // The capacity of 1000 keeps the count well inside 16 bits.
    gEquipmentNameCount = int16_t(count);
    if (!ok) DebugLog("InitGlobalText : failed to load generic text \n");
    return ok;
}

bool SaveEquipmentNames(const char* path) {
    // False makes gaps go out as FREE, so the names after them keep their index.
    return path && WriteLines(path, gEquipmentNames, gEquipmentNameCount, false);
}

bool LoadScenarioText(const char* path) {
    FreeScenarioText();
    return LoadInto(gTextAreas[TEXT_SCENARIO].slots, kTextSlots, path, 0, nullptr);
}

bool SaveScenarioText(const char* path) {
    // A strings file that could not be written is reported, so the scenario save can say it failed.
    if (!path || !WriteLines(path, gTextAreas[TEXT_SCENARIO].slots, kTextSlots, true)) {
        DebugLog("SaveScenario : Unable to save scenario strings.");
        return false;
    }
    return true;
}

bool LoadDescriptionText(const char* name) {
    gDescriptionTitle = nullptr;
    gDescriptionBody = nullptr;
    if (!name) return false;
    // Overwrites the shared gScratchText with the file name.
    DescriptionName(name, gScratchText);
    int32_t size = 0;
    uint8_t* data = LoadWholeFile(gScratchText, 0, &size, nullptr);
    if (!data) return false;
    int32_t p = 0;
    // A title exists only when the very first byte is text. Otherwise it stays null and the whole
    // file becomes the body. A first line over 255 characters runs on into the body.
    if (size > 0 && IsTextChar(data[0])) {
        while (p < size && p < 255 && IsTextChar(data[p])) p++;
        gDescriptionTitle = static_cast<char*>(TrackedCalloc(size_t(p) + 1, 1, __LINE__, "Text"));
        if (!gDescriptionTitle) {
            DebugLog("InitGlobalText : failed to load generic text \n");
            std::free(data);
            return false;
        }
        std::memcpy(gDescriptionTitle, data, size_t(p));
    }
    // The body starts right where the title stopped, so it includes the line break after it. The
    // extra byte ends the string and keeps the request above zero, for which TrackedCalloc would
    // return null.
    gDescriptionBody = static_cast<char*>(TrackedCalloc(size_t(size - p) + 1, 1, __LINE__, "Text"));
    if (gDescriptionBody) std::memcpy(gDescriptionBody, data + p, size_t(size - p));
    std::free(data);
    return true;
}

// Unlike LoadDescriptionText, this skips leading bytes that are not text. The line can reach 255
// characters, so out needs 256 bytes.
bool ReadFirstTextLine(const char* name, char* out) {
    if (!name || !out) return false;
    char path[260];
    DescriptionName(name, path);
    int32_t size = 0;
    uint8_t* data = LoadWholeFile(path, 0, &size, nullptr);
    if (!data) return false;
    int32_t p = 0;
    while (p < size && !IsTextChar(data[p])) p++;
    int n = 0;
    char first[256];
    while (p < size && n < 255 && IsTextChar(data[p])) first[n++] = char(data[p++]);
    // A file without any text leaves out untouched and still returns true, so the caller should
    // set out beforehand.
    if (n > 0) {
        first[n] = 0;
        std::memcpy(out, first, size_t(n) + 1);
    }
    std::free(data);
    return true;
}

bool WriteDescriptionFile(const char* path) {
    FileHandle f = CreateNewFile(path);
    if (!f) return false;
    // Writes the whole 501-byte array, whatever the length of the text in it.
    if (!PlatWrite(f, gScenarioDescText, sizeof gScenarioDescText)) {
        PlatAbandon(f);
        return false;
    }
    return PlatClose(f);
}

// Returns the index of a zeroed block of size bytes, terminator included, or -1. Freed slots are
// reused before null ones, so the table grows only when no FREE entry is left.
int AllocTextSlot(int area, int size) {
    if (area < 0 || area >= kTextAreaCount || size <= 0) return -1;
    char** slots = gTextAreas[area].slots;
    int at = -1;
    for (int i = 0; i < kTextSlots; i++)
        if (slots[i] && std::strcmp(slots[i], "FREE") == 0) {
            at = i;
            break;
        }
    if (at < 0)
        for (int i = 0; i < kTextSlots; i++)
            if (!slots[i]) {
                at = i;
                break;
            }
    if (at < 0) return -1;
    char* block = static_cast<char*>(TrackedCalloc(size_t(size), 1, __LINE__, "Text"));
    if (!block) return -1;
    // The old marker is released only after the new block exists, so a failed allocation leaves
    // the slot as it was.
    std::free(slots[at]);
    slots[at] = block;
    return at;
}

void FreeTextSlot(int area, int index) {
    if (area < 0 || area >= kTextAreaCount || index < 0 || index >= kTextSlots) return;
    char*& slot = gTextAreas[area].slots[index];
    if (!slot) return;
    std::free(slot);
    // The marker keeps the slot occupied, so the strings after it hold their index when the table
    // is saved and read back. A null slot is left null.
    slot = static_cast<char*>(TrackedCalloc(7, 1, __LINE__, "Text"));
    if (slot) std::memcpy(slot, "FREE", 5);
}

void FreeAllText() {
    for (int a = 0; a < kTextAreaCount; a++) FreeSlots(gTextAreas[a].slots, kTextSlots);
}

void FreeScenarioText() { FreeSlots(gTextAreas[TEXT_SCENARIO].slots, kTextSlots); }

// Counts FREE markers too, since they are not null.
int CountTextStrings(int area) {
    if (area < 0 || area >= kTextAreaCount) return 0;
    int n = 0;
    for (int i = 0; i < kTextSlots; i++)
        if (gTextAreas[area].slots[i]) n++;
    return n;
}
