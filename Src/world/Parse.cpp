// The equipment text import and the tokenizer: lines are checked whole in a staging record before they touch the table.
#include "world/Parse.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "shell/Trace.h"
#include "world/Equipment.h"
#include "platform/Banned.h"

// Holds a text in one heap block, walks a cursor over it to cut tokens at tabs and line ends, and
// builds equipment records from the tokens. ImportEquipmentFile loads the file and
// ParseEquipmentLines calls ParseEquipmentLine until the cursor reaches the end; a refused line is
// traced and passed over, so the rest still gets its chance. The readers share the cursor, the
// token buffer and the end-of-line flag. ParseEquipmentLine clears that flag before it reads,
// because NextToken sets it but never resets it.
char* gParseBuffer = nullptr;
const char* gParseCursor = nullptr;
const char* gParseEnd = nullptr;
// Set when the delimiter NextToken consumed was a line end. The cursor then already stands on the
// following line, so calling SkipLine would lose that line.
uint8_t gParseEndOfLine = 0;
// Overwritten by the next NextToken call, so a returned token must be used up or copied before
// another one is read.
char gParseToken[kParseTokenSize];
int gEquipIx = 0;
int gEquipIxHighest = 0;

namespace {
// A code's position is the number FindCountryCode returns ("any" is 0, "aus" is 1), so the order
// must not change. Entries are lower case because the import lowers the token before the exact
// comparison.
const char* const kCountryCodes[kCountryCount] = {
    "any",     "aus", "bel",     "bul", "czk",   "den", "finland", "france",      "germany",
    "grk",     "usa", "hungary", "tur", "italy", "nat", "norway",  "poland",      "por",
    "rumania", "spa", "ussr",    "swe", "swi",   "uk",  "yug",     "nationalist", "republican"};
// The position here becomes the record's equipClass, so a new code may not be inserted between
// existing ones.
const char* const kClassCodes[kClassCount] = {"none", "inf", "tk",   "rcn", "at",  "aa",   "frt", "tpt",
                                              "aty",  "ad",  "zftr", "ztb", "zlb", "ztpt", "sub", "sdd",
                                              "sbb",  "car", "stpt", "sbc", "sca", "scl"};
// Used for messages alone, indexed by column - 1. Columns with an empty entry are still read and
// checked; a refusal there prints no name.
const char* const kColumnNames[35] = {"equip index",
                                      "country",
                                      "icon file name",
                                      "name",
                                      "equip type",
                                      "start date",
                                      "",
                                      "value",
                                      "move",
                                      "spotting range",
                                      "max fuel",
                                      "max ammo",
                                      "initiative",
                                      "range",
                                      "soft attack",
                                      "hard attack",
                                      "air attack",
                                      "sea attack",
                                      "ground defense",
                                      "air defense",
                                      "close defense",
                                      "target type",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      "",
                                      ""};

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Whether the current line ends before its next token: a column must never be read from the next line.
bool LineEndsBeforeToken() {
    // Peeks without moving the cursor, using the same isalnum test as SkipToAlnum, so it foresees
    // whether the next NextToken would cross a line end.
    for (const char* p = gParseCursor; p < gParseEnd; p++) {
        if (std::isalnum(uint8_t(*p))) return false;
        if (IsLineEnd(*p)) return true;
    }
    return true;
}

// Counts LF bytes from the start of the buffer up to the given place, so the first line is 1 and a
// lone CR does not raise the number.
int LineNumberAt(const char* at) {
    int line = 1;
    for (const char* p = gParseBuffer; p && p < at && p < gParseEnd; p++)
        if (*p == '\n') line++;
    return line;
}
}  // namespace

// The match is exact and case-sensitive; a null or unknown code gives -1, which callers must test
// before using the result as an index.
int FindCountryCode(const char* code) {
    for (int i = 0; code && i < kCountryCount; i++)
        if (std::strcmp(code, kCountryCodes[i]) == 0) return i;
    return -1;
}

int FindClassCode(const char* code) {
    for (int i = 0; code && i < kClassCount; i++)
        if (std::strcmp(code, kClassCodes[i]) == 0) return i;
    return -1;
}

// Can be called repeatedly, since free accepts null. The cursor and end are cleared with the
// buffer because they point into it, and the tokenizer tests the cursor for null.
void FreeParseFile() {
    std::free(gParseBuffer);
    gParseBuffer = nullptr;
    gParseCursor = gParseEnd = nullptr;
}

// The old buffer is released before the copy is made, so the text passed in must not lie inside
// it. An empty or null text leaves no buffer at all.
bool SetParseText(const char* text, size_t length) {
    FreeParseFile();
    if (!text || length == 0) return false;
    gParseBuffer = static_cast<char*>(TrackedMalloc(length + 1, __LINE__, "Parse"));
    if (!gParseBuffer) {
        DebugLog("error in malloc \n");
        return false;
    }
    std::memcpy(gParseBuffer, text, length);
    // The spare byte holds a terminator that lies outside the range gParseEnd marks, so it is
    // never read as part of a token.
    gParseBuffer[length] = 0;
    gParseCursor = gParseBuffer;
    gParseEnd = gParseBuffer + length;
    return true;
}

bool ReadParseFile(const char* path) {
    gEquipIx = 0;
    FreeParseFile();
    FileHandle f = path ? OpenFileReadWrite(path) : nullptr;
    if (!f) {
        DebugLog("could not open handle \n");
        return false;
    }
    const int64_t size = PlatFileSize(f);
    // An empty file counts as a failure. The upper bound of 64 MB keeps the allocation and the
    // size casts below in range.
    if (size <= 0 || size > 64 * 1024 * 1024) {
        CloseFile(f);
        return false;
    }
    gParseBuffer = static_cast<char*>(TrackedMalloc(size_t(size) + 1, __LINE__, "Parse"));
    if (!gParseBuffer) {
        DebugLog("error in malloc \n");
        CloseFile(f);
        return false;
    }
    // A short read is refused as a whole and the buffer freed, so a half-filled text can never be
    // parsed.
    if (PlatRead(f, gParseBuffer, size_t(size)) != size) {
        DebugLog("error in read \n");
        CloseFile(f);
        FreeParseFile();
        return false;
    }
    CloseFile(f);
    gParseBuffer[size] = 0;
    gParseCursor = gParseBuffer;
    gParseEnd = gParseBuffer + size;
    return true;
}

// Steps over line ends too, without setting gParseEndOfLine, and treats two tabs in a row as one
// gap. The cast to uint8_t matters: isalnum is undefined for negative char values.
void SkipToAlnum() {
    while (gParseCursor && gParseCursor < gParseEnd && !std::isalnum(uint8_t(*gParseCursor))) gParseCursor++;
}

// Copies characters up to a delimiter and consumes that delimiter. On "12", TAB, "Aus", CR LF, the
// first call gives "12"; the second, with lowerCase, gives "aus", sets gParseEndOfLine and leaves
// the cursor behind the LF. Blanks inside a token are kept, so a name may have several words.
const char* NextToken(bool lowerCase, char extraDelimiter) {
    if (!gParseCursor) return nullptr;
    SkipToAlnum();
    gParseToken[0] = 0;
    int n = 0;
    while (gParseCursor < gParseEnd) {
        const char c = *gParseCursor;
        if (c == '\t' || IsLineEnd(c) || (extraDelimiter && c == extraDelimiter)) {
            if (IsLineEnd(c)) gParseEndOfLine = 1;
            gParseCursor++;
            // A CR LF pair is one line end.
            if (c == '\r' && gParseCursor < gParseEnd && *gParseCursor == '\n') gParseCursor++;
            break;
        }
        // Overlong tokens are cut; the rest of the token is stepped over.
        if (n < kParseTokenSize - 1) gParseToken[n++] = lowerCase ? char(std::tolower(uint8_t(c))) : c;
        gParseCursor++;
    }
    gParseToken[n] = 0;
    return n ? gParseToken : nullptr;
}

// Fails on a missing token alone, leaving *out untouched. Conversion is atoi's: "12abc" gives 12
// and "abc" gives 0.
bool NextTokenInt(int* out, char extraDelimiter) {
    const char* t = NextToken(false, extraDelimiter);
    if (!t) return false;
    if (out) *out = std::atoi(t);
    return true;
}

// Answers true when a line end was consumed, even if nothing follows it.
bool SkipLine() {
    // Lines end in LF (with or without a CR before it) or in a lone CR.
    while (gParseCursor && gParseCursor < gParseEnd && !IsLineEnd(*gParseCursor)) gParseCursor++;
    if (!gParseCursor || gParseCursor >= gParseEnd) return false;
    if (*gParseCursor == '\r') gParseCursor++;
    if (gParseCursor < gParseEnd && *gParseCursor == '\n') gParseCursor++;
    return true;
}

bool ParseEquipmentLine() {
    gParseEndOfLine = 0;
    SkipToAlnum();
    if (gParseCursor >= gParseEnd) return false;
    // Taken now because the cursor may already be past this line when a refusal is reported.
    const int line = LineNumberAt(gParseCursor);
    EquipmentRecord rec = {};
    char name[kParseTokenSize] = {};
    int column = 0;
    const char* why = nullptr;
    // Stores the place and reason for the message below and returns false, so a check can leave
    // with one return statement.
    auto failAt = [&](int c, const char* reason) {
        column = c;
        why = reason;
        return false;
    };
    // Reads column c (1-based) as a number 0..max; fails at a line end before it or a value out of range.
    auto number = [&](int c, int max, int* out) {
        if (gParseEndOfLine || LineEndsBeforeToken()) return failAt(c, "line ends");
        int v = 0;
        if (!NextTokenInt(&v, 0)) return failAt(c, "no value");
        if (v < 0 || v > max) return failAt(c, "value out of range");
        *out = v;
        // A value in columns 1 to 21 that also ends the line is refused at its own column. From
        // column 22 on the flag is left for the next column's first test, which lets column 35 end
        // the line properly.
        if (c <= 21 && gParseEndOfLine) return failAt(c, "line ends");
        return true;
    };
    // Reads text columns 2 to 6, none of which may be the last on the line. The pointer returned
    // is gParseToken itself.
    auto token = [&](int c, bool lower) -> const char* {
        if (gParseEndOfLine || LineEndsBeforeToken()) {
            failAt(c, "line ends");
            return nullptr;
        }
        const char* t = NextToken(lower, 0);
        if (!t)
            failAt(c, "no value");
        else if (gParseEndOfLine) {
            failAt(c, "line ends");
            return nullptr;
        }
        return t;
    };
    // Runs all column checks in a lambda called on the spot, so any failure can return early and
    // still reach the shared refusal code below.
    bool ok = [&]() {
        int index = 0;
        if (!number(1, 999, &index)) return false;
        if (index < 1) return failAt(1, "value out of range");
        // Set as soon as column 1 passes, because the refusal messages name the record by it and
        // the final store uses it as the index.
        gEquipIx = index;
        // Starting from the present record keeps the fields and flag bits that no column sets.
        rec = gEquipment[index];
        const char* t = token(2, true);
        if (!t) return false;
        const int country = FindCountryCode(t);
        if (country < 0) {
            DebugLog("country = <%s> ", t);
            return failAt(2, "unknown country");
        }
        SetEquipCountry(rec, country);
        if (!(t = token(3, true))) return false;
        // Cleared because the old icon name came along with the copied record: "ab" written over
        // "tank1" would otherwise leave "abnk1". No more than five characters are checked and
        // kept.
        std::memset(rec.iconName, 0, sizeof rec.iconName);
        for (int i = 0; i < 5 && t[i]; i++) {
            if (t[i] == '/' || t[i] == '\\' || t[i] == '.' || t[i] == ':') return failAt(3, "icon name is a path");
            rec.iconName[i] = t[i];
        }
        if (!(t = token(4, false))) return false;
        // The names file holds one name a line: a byte it cannot keep, or a name longer than its line, would split
        // the name in two and shift every later one.
        bool fits = std::strlen(t) <= 255;
        for (const char* c = t; fits && *c; c++) fits = IsTextChar(uint8_t(*c));
        if (!fits) return failAt(4, "name does not fit the names file");
        // Copied out because reading column 5 overwrites the token buffer.
        std::snprintf(name, sizeof name, "%s", t);
        if (!(t = token(5, true))) return false;
        const int cls = FindClassCode(t);
        if (cls < 0) return failAt(5, "unknown class");
        rec.equipClass = uint8_t(cls);
        if (!(t = token(6, false))) return false;
        // The date reads as month/year: "9/39" gives month 9 and year 39, as atoi stops at the
        // slash. Without a slash the year is 0.
        const char* slash = std::strchr(t, '/');
        const int month = std::atoi(t), year = slash ? std::atoi(slash + 1) : 0;
        if (month < 0 || month > 12 || year < 0 || year > 99) return failAt(6, "date out of range");
        rec.firstMonth = uint8_t(month);
        rec.firstYear = uint8_t(year);
        // This list and limits run in step: entry i belongs to column 7 + i, so entry 15 is column
        // 22, targetType, with limit 3. Adding or moving a field means changing both.
        uint8_t* bytes[] = {&rec.lastYear,          &rec.prestigeCost, &rec.maxMove,      &rec.spotRange,
                            &rec.maxFuel,           &rec.maxAmmo,      &rec.initiative,   &rec.gunRange,
                            &rec.softAttack,        &rec.hardAttack,   &rec.airAttack,    &rec.navalAttack,
                            &rec.groundDefence,     &rec.airDefence,   &rec.closeDefence, &rec.targetType,
                            &rec.rangeDefenceBonus, &rec.moveMode,     &rec.medium,       &rec.transportable};
        // A limit above 255 would let the uint8_t cast in the loop cut a value silently.
        const int limits[] = {
            99, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 3, 255, kMoveModeCount - 1, 1, 3};
        for (int i = 0; i < 20; i++) {
            int v = 0;
            if (!number(7 + i, limits[i], &v)) return false;
            *bytes[i] = uint8_t(v);
        }
        // Column 27 packs two flags into one number: 1 sets the first, 2 the second and 3 both.
        int bits = 0;
        if (!number(27, 3, &bits)) return false;
        if (bits & 1) rec.flags |= EQUIP_IGNORES_ENTRENCH;
        if (bits & 2) rec.flags |= EQUIP_BRIDGING;
        const uint32_t flagOf[5] = {EQUIP_SOFT_DEFENCE_ONLY, EQUIP_HARD_DEFENCE_ONLY, EQUIP_AIR_DEFENCE_ONLY,
                                    EQUIP_NOT_FOR_PLAYERS, EQUIP_NOT_FOR_COMPUTER};
        // Columns 28 to 32 are plain switches: any non-zero value sets the flag, and 0 clears one
        // carried over from the old record.
        for (int i = 0; i < 5; i++) {
            int v = 0;
            if (!number(28 + i, 65535, &v)) return false;
            if (v)
                rec.flags |= flagOf[i];
            else
                rec.flags &= ~flagOf[i];
        }
        // Sounds may be given as 0 to 255 or with the column's base added: 2017 in column 33 is
        // stored as 17. A value such as 300 there becomes -1700 and is refused.
        const int base[3] = {2000, 1000, 3000};
        for (int i = 0; i < 3; i++) {
            int v = 0;
            if (!number(33 + i, 65535, &v)) return false;
            if (v > 255) v -= base[i];
            if (v < 0 || v > 255) return failAt(33 + i, "sound out of range");
            // The record is packed: its 16-bit fields are set by name, never through a pointer.
            if (i == 0)
                rec.fireSound = uint16_t(v);
            else if (i == 1)
                rec.moveSound = uint16_t(v);
            else
                rec.hitSound = uint16_t(v);
        }
        return true;
    }();
    if (!ok) {
        const char* columnName = column >= 1 && column <= 35 ? kColumnNames[column - 1] : "";
        if (gParseEndOfLine || (why && std::strcmp(why, "line ends") == 0))
            DebugLog("hit EOLN while processing %s of %d equipIx\n", columnName, gEquipIx);
        else
            DebugLog("error with %s with %d \n", columnName, gEquipIx);
        MessageLog("equipment import : line %d refused at column %d (%s): %s \n", line, column, columnName,
                   why ? why : "");
        // With the flag set the cursor is already on the next line. Otherwise it still stands
        // within the refused line, whose remainder must go, or it would be read as a new record.
        if (!gParseEndOfLine) SkipLine();
        return false;
    }
    rec.flags |= EQUIP_IN_USE;
    // The name index equals the record index, which is why the name goes into the same slot of
    // gEquipmentNames.
    rec.nameIndex = uint16_t(gEquipIx);
    const size_t len = std::strlen(name);
    // Allocated before either table changes, so running out of memory leaves the old record and
    // its old name together.
    char* copy = static_cast<char*>(TrackedMalloc(len + 1, __LINE__, "Parse"));
    if (!copy) {
        DebugLog("error with %s with %d \n", kColumnNames[3], gEquipIx);
        if (!gParseEndOfLine) SkipLine();
        return false;
    }
    std::memcpy(copy, name, len + 1);
    // The table owns its names: the old one is freed here and the new heap copy takes its place.
    std::free(gEquipmentNames[gEquipIx]);
    gEquipmentNames[gEquipIx] = copy;
    gEquipment[gEquipIx] = rec;
    if (gEquipIx > gEquipIxHighest) gEquipIxHighest = gEquipIx;
    if (!gParseEndOfLine) SkipLine();
    return true;
}

// Counts accepted lines, not distinct records: an index that occurs twice counts twice, and the
// later line wins.
int ParseEquipmentLines() {
    int imported = 0;
    while (gParseCursor && gParseCursor < gParseEnd) {
        // Blank lines at the end of the text finish the loop here instead of going through as a
        // refused line.
        SkipToAlnum();
        if (gParseCursor >= gParseEnd) break;
        if (ParseEquipmentLine()) imported++;
    }
    return imported;
}

// True means the file was read, even if no line was accepted; *imported tells how many were. It is
// not written when reading fails.
bool ImportEquipmentFile(const char* path, int* imported) {
    if (!ReadParseFile(path)) return false;
    const int n = ParseEquipmentLines();
    FreeParseFile();
    if (imported) *imported = n;
    // A merge never shrinks the table: records beyond the imported ones keep their place.
    if (gEquipIxHighest + 1 > gNumEquipment) gNumEquipment = uint16_t(gEquipIxHighest + 1);
    // The name count is raised along with the record count, so the slots just filled fall within
    // it.
    if (gNumEquipment > gEquipmentNameCount) gEquipmentNameCount = int16_t(gNumEquipment);
    return true;
}
