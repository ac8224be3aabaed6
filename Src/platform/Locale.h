// The long date of a language's locale, as a desktop of that locale writes it (the turn panel shows it).
#pragma once

// Language ids as the game uses them: 9 English, 7 German, 12 French; any other id writes the English form.
// Writes the date of a Gregorian calendar day (year in full, month 1..12) in Windows-1252 and answers its length;
// 0, with an empty text where there is room for one, for a day that does not exist, or when out cannot hold it all.
int PlatFormatLongDate(int language, int year, int month, int day, char* out, int capacity);
// 0 Sunday .. 6 Saturday of a Gregorian day, or -1 for a day that does not exist.
int PlatWeekday(int year, int month, int day);
