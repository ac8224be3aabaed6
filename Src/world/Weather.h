// Weather spells and the battle calendar.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct WeatherOdds {
    uint8_t fairScale;
    uint8_t badScale;
    uint8_t snowPercent;
    uint8_t precipPercent;
};
#pragma pack(pop)
static_assert(sizeof(WeatherOdds) == 4);

enum WeatherKind : int32_t { WEATHER_FAIR = 0, WEATHER_CLOUDY = 1, WEATHER_RAIN = 2, WEATHER_SNOW = 3 };

extern const WeatherOdds gWeatherTable[4][12];
extern const uint8_t gDaysInMonth[12];
// gWeather itself is declared with the scenario record, which sets it on every load.
extern int32_t gBadWeatherKind;
extern int16_t gWeatherSpellTurns;
extern uint8_t gWeatherRule;

// The odds for the scenario's latitude and month; a latitude or month out of range reads row 0 / January.
const WeatherOdds& GetWeatherOdds();
void RollWeatherSpell(int scale);
void InitWeather();
void UpdateWeather();
void AdvanceCalendar();
// Days of a month 1..12 of a two-digit year; 0 for a month out of range.
int GetDaysInMonth(int month, int year);
