// The long dates of the turn panel: the three languages' forms, the weekday of known days, refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/Locale.h"

namespace {
std::string LongDate(int language, int year, int month, int day, int capacity = 150) {
    char out[200];
    std::memset(out, 'x', sizeof out);
    const int n = PlatFormatLongDate(language, year, month, day, out, capacity);
    EXPECT_EQ(n, int(std::strlen(out)));
    return out;
}
}  // namespace

TEST(LongDate, WritesEachLanguagesFormWithTheWeekdayOfTheDay) {
    struct Case {
        int language, year, month, day;
        const char* text;
    } cases[] = {
        {9, 1941, 12, 7, "Sunday, December 7, 1941"},
        {7, 1941, 12, 7, "Sonntag, 7. Dezember 1941"},
        {12, 1941, 12, 7,
         "dimanche 7 d\xE9"
         "cembre 1941"},
        {9, 1940, 5, 14, "Tuesday, May 14, 1940"},
        {7, 1940, 5, 14, "Dienstag, 14. Mai 1940"},
        {12, 1940, 5, 14, "mardi 14 mai 1940"},
        {9, 1939, 9, 1, "Friday, September 1, 1939"},
        {7, 1938, 3, 12, "Samstag, 12. M\xE4rz 1938"},
        {12, 1944, 8, 25, "vendredi 25 ao\xFBt 1944"},
        {12, 1940, 2, 29, "jeudi 29 f\xE9vrier 1940"},
        {7, 1944, 6, 6, "Dienstag, 6. Juni 1944"},
        {9, 1941, 6, 22, "Sunday, June 22, 1941"},
        {7, 1942, 11, 19, "Donnerstag, 19. November 1942"},
        {12, 1943, 7, 5, "lundi 5 juillet 1943"},
        {9, 1945, 5, 8, "Tuesday, May 8, 1945"},
        {9, 1900, 1, 1, "Monday, January 1, 1900"},
        {9, 2000, 2, 29, "Tuesday, February 29, 2000"},
        // A language the game has no texts for writes the English form, as its texts then are.
        {10, 1940, 5, 14, "Tuesday, May 14, 1940"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LongDate(c.language, c.year, c.month, c.day), c.text) << c.language << " " << c.text;
}

TEST(LongDate, RefusesDaysThatDoNotExistAndTextsThatDoNotFit) {
    struct Case {
        int year, month, day;
    } bad[] = {{1900, 2, 29}, {1941, 2, 29}, {1940, 4, 31}, {1940, 0, 1}, {1940, 13, 1}, {1940, 1, 0}, {1940, 12, 32}};
    for (const Case& c : bad)
        for (int language : {9, 7, 12}) {
            EXPECT_EQ(LongDate(language, c.year, c.month, c.day), "") << c.year << "-" << c.month << "-" << c.day;
            EXPECT_EQ(PlatWeekday(c.year, c.month, c.day), -1);
        }
    // "Tuesday, May 14, 1940" is 21 characters: it needs room for its end as well.
    EXPECT_EQ(LongDate(9, 1940, 5, 14, 22), "Tuesday, May 14, 1940");
    EXPECT_EQ(LongDate(9, 1940, 5, 14, 21), "");
    char one = 'x';
    EXPECT_EQ(PlatFormatLongDate(9, 1940, 5, 14, &one, 1), 0);
    EXPECT_EQ(one, '\0');
    EXPECT_EQ(PlatFormatLongDate(9, 1940, 5, 14, nullptr, 150), 0);
}

TEST(LongDate, EveryDayTheEditorOffersHasTheNextWeekdayAndFitsTheBox) {
    // 1 January 1938 was a Saturday; from there each day is the next weekday, across every month and leap day.
    int expected = 6, days = 0;
    for (int year = 1938; year <= 1946; year++)
        for (int month = 1; month <= 12; month++)
            for (int day = 1; day <= 31; day++) {
                const int weekday = PlatWeekday(year, month, day);
                if (weekday < 0) continue;
                ASSERT_EQ(weekday, expected) << year << "-" << month << "-" << day;
                expected = (expected + 1) % 7;
                days++;
                for (int language : {9, 7, 12}) EXPECT_LT(LongDate(language, year, month, day).size(), 150u);
            }
    EXPECT_EQ(days, 365 * 9 + 2);  // 1940 and 1944 have a 29 February
}
