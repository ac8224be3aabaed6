// Long dates in the three languages of the game, with the weekday worked out from the date.
#include "platform/Locale.h"

#include <cstdio>

#include "platform/Banned.h"

namespace {
// Checks a calendar date, finds its weekday and writes both out as a long date in English, German
// or French. PlatFormatLongDate relies on PlatWeekday to refuse impossible dates, so the month and
// weekday are known to be in range before they index the name tables. It keeps no state between
// calls.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must already be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsRealDay(int year, int month, int day) {
    // The month is tested before DaysInMonth is called, and && stops there if it is out of range.
    // 29 February passes for 2000 but not for 1900.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// Sunday comes first in each day table, to match the 0 that PlatWeekday returns for it.
const char* const kEnglishDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kEnglishMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
const char* const kGermanDays[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
// Accented letters are single Latin-1 bytes, not UTF-8.
const char* const kGermanMonths[12] = {"Januar", "Februar", "M\xE4rz",   "April",   "Mai",      "Juni",
                                       "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
const char* const kFrenchDays[7] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
// The last name is split in two because a hex escape takes in every hex digit after it, and the
// "ce" that follows would be read as part of the number.
const char* const kFrenchMonths[12] = {"janvier",
                                       "f\xE9vrier",
                                       "mars",
                                       "avril",
                                       "mai",
                                       "juin",
                                       "juillet",
                                       "ao\xFBt",
                                       "septembre",
                                       "octobre",
                                       "novembre",
                                       "d\xE9"
                                       "cembre"};
}  // namespace

int PlatWeekday(int year, int month, int day) {
    if (!IsRealDay(year, month, day)) return -1;
    // Sakamoto's method: March-based months so that the leap day ends the counted year.
    static const int offsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int y = month < 3 ? year - 1 : year;
    // For 29 February 2024, y is 2023: 2023 + 505 - 20 + 5 + 3 + 29 = 2545, and 2545 % 7 = 4,
    // Thursday.
    return (y + y / 4 - y / 100 + y / 400 + offsets[month - 1] + day) % 7;
}

// Returns the length without the terminator, or 0 on failure, with `out` left empty if it can be
// written at all.
int PlatFormatLongDate(int language, int year, int month, int day, char* out, int capacity) {
    if (!out || capacity <= 0) return 0;
    out[0] = '\0';
    const int weekday = PlatWeekday(year, month, day);
    if (weekday < 0) return 0;
    int n;
    if (language == 7)
        n = std::snprintf(out, size_t(capacity), "%s, %d. %s %d", kGermanDays[weekday], day, kGermanMonths[month - 1],
                          year);
    else if (language == 12)
        n = std::snprintf(out, size_t(capacity), "%s %d %s %d", kFrenchDays[weekday], day, kFrenchMonths[month - 1],
                          year);
    else
        n = std::snprintf(out, size_t(capacity), "%s, %s %d, %d", kEnglishDays[weekday], kEnglishMonths[month - 1], day,
                          year);
    // A text that does not fit is dropped rather than cut. "Thursday, February 29, 2024" has 27
    // characters, so it needs a capacity of 28.
    if (n < 0 || n >= capacity) {
        out[0] = '\0';
        return 0;
    }
    return n;
}
