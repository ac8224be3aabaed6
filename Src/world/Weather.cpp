// Weather spells by latitude and month, and the calendar that advances the battle's date.
#include "world/Weather.h"

#include "shell/Trace.h"
#include "world/Phase.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "platform/Banned.h"

// Alternates fair and bad weather in spells whose length and kind are rolled from odds for the
// scenario's latitude and month, and moves the battle's date on with the turns. InitWeather sets
// up the first spell, and UpdateWeather then counts it down and starts the next. During a bad
// spell gWeather may change at each update, while gBadWeatherKind keeps the rain or snow chosen
// for the whole spell.
int32_t gBadWeatherKind = 0;
int16_t gWeatherSpellTurns = 0;
uint8_t gWeatherRule = 1;

// clang-format off
const WeatherOdds gWeatherTable[4][12] = {
    {{30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0},
     {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}, {30, 2, 0, 0}},
    {{5, 5, 1, 60}, {5, 5, 1, 50}, {10, 5, 1, 40}, {10, 5, 0, 30}, {12, 5, 0, 20}, {12, 4, 0, 20},
     {12, 4, 0, 20}, {12, 4, 0, 20}, {12, 5, 1, 20}, {10, 5, 1, 35}, {8, 5, 1, 50}, {5, 5, 1, 60}},
    {{5, 7, 75, 20}, {5, 5, 60, 30}, {5, 5, 15, 50}, {5, 5, 5, 60}, {10, 5, 0, 50}, {12, 3, 0, 20},
     {12, 3, 0, 20}, {12, 3, 0, 20}, {10, 5, 0, 20}, {5, 5, 10, 20}, {5, 5, 25, 20}, {5, 14, 100, 75}},
    {{5, 5, 100, 60}, {3, 6, 90, 60}, {5, 5, 80, 50}, {5, 5, 50, 40}, {10, 5, 1, 20}, {12, 4, 0, 20},
     {12, 4, 0, 20}, {12, 4, 0, 20}, {10, 5, 0, 20}, {5, 5, 80, 40}, {5, 5, 95, 50}, {5, 5, 100, 60}},
};
// clang-format on

const uint8_t gDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {
// Every machine of a network game must roll the same weather, so each step restarts from the shared seed.
void Reseed() { SetSeed(gSeed, __LINE__, "Weather"); }

int Roll(int sides) { return RollDice(1, sides, __LINE__, "Weather"); }

// Rain or snow for a bad spell that starts now.
int32_t RollPrecipitation(const WeatherOdds& odds) {
    // A snowPercent of 100 gives snow on every roll, and 0 gives rain.
    return Roll(100) > odds.snowPercent ? WEATHER_RAIN : WEATHER_SNOW;
}
}  // namespace

const WeatherOdds& GetWeatherOdds() {
    int lat = gScenario.latitude;
    int month = gScenario.month;
    if (lat > 3) {
        DebugLog("GetWeatherOdds : latitude %d out of range \n", lat);
        // Mends only the local copy; the scenario keeps its value, so the log line comes back on
        // each call.
        lat = 0;
    }
    if (month < 1 || month > 12) {
        DebugLog("GetWeatherOdds : month %d out of range \n", month);
        month = 1;
    }
    return gWeatherTable[lat][month - 1];
}

// Rolls the spell's length around the scale. With scale 5 a sum of 12 gives (12 - 2) / 2 = 5
// turns, and the limits are 2 and 8. It restarts the seed itself, so rolls the caller makes
// afterwards continue from this one's sequence.
void RollWeatherSpell(int scale) {
    Reseed();
    const int sum = RollDice(4, scale, __LINE__, "Weather");
    int spell = (sum - 2) / 2;
    const int lo = scale / 2, hi = 2 * scale - scale / 2;
    if (spell < lo) spell = lo;
    if (spell > hi) spell = hi;
    gWeatherSpellTurns = int16_t(spell);
}

void InitWeather() {
    const WeatherOdds& odds = GetWeatherOdds();
    gWeather = gScenario.startWeather;
    if (gWeather > WEATHER_SNOW) {
        DebugLog("InitWeather : start weather %d out of range \n", int(gWeather));
        gWeather = WEATHER_FAIR;
    }
    Reseed();
    // A cloudy start is a bad spell whose kind is still open, so it is rolled; a start in rain or
    // snow already names it.
    gBadWeatherKind = gWeather == WEATHER_CLOUDY ? RollPrecipitation(odds) : int32_t(gWeather);
    RollWeatherSpell(gWeather == WEATHER_FAIR ? odds.fairScale : odds.badScale);
    // UpdateWeather counts down before it tests, so a first spell of one turn would end at the
    // first update.
    if (gWeatherSpellTurns < 2) gWeatherSpellTurns = 2;
}

void UpdateWeather() {
    const WeatherOdds& odds = GetWeatherOdds();
    Reseed();
    gWeatherSpellTurns--;
    if (gWeatherSpellTurns <= 0) {
        // In the desert a spell end always brings a fair spell.
        if (gScenario.latitude == 0) gWeather = WEATHER_CLOUDY;
        // Cloud, rain and snow all belong to a bad spell, so any of them gives way to a fair one.
        if (gWeather == WEATHER_FAIR) {
            gWeather = WEATHER_CLOUDY;
            gBadWeatherKind = RollPrecipitation(odds);
            RollWeatherSpell(odds.badScale);
        } else {
            RollWeatherSpell(odds.fairScale);
            gWeather = WEATHER_FAIR;
            gBadWeatherKind = 0;
        }
    }
    // Runs on each turn of a bad spell, its first included. With precipPercent 60, rolls above 60
    // leave it cloudy and the others bring the spell's own kind.
    if (gWeather != WEATHER_FAIR) gWeather = uint8_t(Roll(100) > odds.precipPercent ? WEATHER_CLOUDY : gBadWeatherKind);
}

int GetDaysInMonth(int month, int year) {
    if (month < 1 || month > 12) return 0;
    // Every fourth year is a leap year here, with no exception for centuries.
    return gDaysInMonth[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
}

void AdvanceCalendar() {
    if (gTurn < 0xFFFF) gTurn++;
    const int perDay = gScenario.turnsPerDay;
    // With two turns a day, turn 2 stays on the same date and turn 3 starts the next day. A value
    // of 0 or 1 skips the division and moves the date on every turn.
    if (perDay > 1 && (gTurn - 1) % perDay != 0) return;
    gScenario.day++;
    // A damaged month is mended to January rather than read past the table.
    if (gScenario.month < 1 || gScenario.month > 12) gScenario.month = 1;
    // The length is taken before the month changes, so 29 February stays in a year divisible by
    // four and otherwise becomes 1 March.
    if (gScenario.day <= GetDaysInMonth(gScenario.month, gScenario.year)) return;
    gScenario.day = 1;
    if (++gScenario.month > 12) {
        gScenario.month = 1;
        gScenario.year++;
    }
}
