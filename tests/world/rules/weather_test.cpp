// Weather spells by latitude and month, and the calendar with its leap years and turns per day.
#include <gtest/gtest.h>

#include <set>

#include "RulesFixture.h"

struct Weather : RulesWorld {
    // In a network game every weather step restarts the dice from the shared seed.
    void Start(int latitude, int month, int startWeather, uint32_t seed, bool network = false) {
        gScenario.latitude = uint8_t(latitude);
        gScenario.month = int16_t(month);
        gScenario.startWeather = uint8_t(startWeather);
        gNetworkGame = network;
        SetSeed(seed + 1, __LINE__, "test");
        SetSeed(seed, __LINE__, "test");
        InitWeather();
    }
};

TEST_F(Weather, SpellLengthsStayInTheirBand) {
    struct Case {
        int scale, lo, hi;
    } cases[] = {{5, 2, 8}, {2, 1, 3}, {14, 7, 21}, {30, 15, 45}, {3, 1, 5}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 3000; seed++) {
            gNetworkGame = 1;
            SetSeed(seed, __LINE__, "test");
            RollWeatherSpell(c.scale);
            seen.insert(gWeatherSpellTurns);
        }
        EXPECT_EQ(*seen.begin(), +c.lo) << c.scale;
        EXPECT_EQ(*seen.rbegin(), +c.hi) << c.scale;
    }
}

TEST_F(Weather, TheFirstSpellLastsAtLeastTwoTurns) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 500; seed++) {
        Start(0, 7, WEATHER_CLOUDY, seed);  // africa's bad scale is 2: spells of 1..3
        seen.insert(gWeatherSpellTurns);
        EXPECT_EQ(gBadWeatherKind, WEATHER_RAIN);  // no snow in the desert
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3}));
    Start(2, 12, WEATHER_SNOW, 9);
    EXPECT_EQ(gWeather, WEATHER_SNOW);
    EXPECT_EQ(gBadWeatherKind, WEATHER_SNOW);
    Start(2, 12, WEATHER_FAIR, 9);
    EXPECT_EQ(gBadWeatherKind, 0);
    Start(2, 12, 7, 9);  // a damaged start weather counts as fair
    EXPECT_EQ(gWeather, WEATHER_FAIR);
}

TEST_F(Weather, TheDesertStaysFair) {
    for (uint32_t seed = 1; seed <= 20; seed++) {
        Start(0, 3, WEATHER_FAIR, seed);
        for (int t = 0; t < 200; t++) {
            UpdateWeather();
            ASSERT_EQ(gWeather, WEATHER_FAIR) << seed << " turn " << t;
        }
    }
    // A cloudy start clears at the spell's end and never turns bad again.
    Start(0, 3, WEATHER_CLOUDY, 5);
    for (int t = 0; t < 4; t++) UpdateWeather();
    for (int t = 0; t < 200; t++) {
        UpdateWeather();
        ASSERT_EQ(gWeather, WEATHER_FAIR) << t;
    }
}

TEST_F(Weather, NorthEuropeInDecemberSnowsThreeTurnsInFour) {
    int bad = 0, snow = 0, rain = 0, fair = 0;
    for (uint32_t seed = 1; seed <= 40; seed++) {
        Start(2, 12, WEATHER_FAIR, seed);
        for (int t = 0; t < 100; t++) {
            UpdateWeather();
            fair += gWeather == WEATHER_FAIR;
            rain += gWeather == WEATHER_RAIN;
            if (gWeather != WEATHER_FAIR) {
                bad++;
                snow += gWeather == WEATHER_SNOW;
                EXPECT_EQ(gBadWeatherKind, WEATHER_SNOW);
            }
        }
    }
    EXPECT_EQ(rain, 0);
    EXPECT_GT(fair, 0);
    ASSERT_GT(bad, 1000);
    EXPECT_NEAR(double(snow) / bad, 0.75, 0.05);
}

TEST_F(Weather, SouthEuropeInSummerRainsRarely) {
    int bad = 0, fair = 0;
    for (uint32_t seed = 1; seed <= 20; seed++) {
        Start(1, 7, WEATHER_FAIR, seed);
        for (int t = 0; t < 100; t++) {
            UpdateWeather();
            ASSERT_NE(gWeather, WEATHER_SNOW);
            (gWeather == WEATHER_FAIR ? fair : bad)++;
        }
    }
    EXPECT_GT(fair, bad * 2);  // fair spells of scale 12 against bad ones of scale 4
}

TEST_F(Weather, SameSeedSameWeatherOnEveryMachine) {
    // A peer draws other dice between turns (combat, the computer player): the weather must not follow them.
    auto run = [this](uint32_t seed, bool otherDice) {
        std::vector<int> w;
        Start(3, 1, WEATHER_CLOUDY, seed, true);
        for (int t = 0; t < 50; t++) {
            if (otherDice) RollDice(3, 6, __LINE__, "test");
            UpdateWeather();
            w.push_back(int(gWeather) * 100 + gWeatherSpellTurns);
        }
        return w;
    };
    EXPECT_EQ(run(77, false), run(77, true));
    // Every step starts again from seed 8, whose first draws give a d100 of 65 and, as d5s, 5, 1, 2, 4: each
    // spell lasts (12 - 2) / 2 = 5 turns, and a turn inside a bad spell rolls 65, above 60: cloudy. The first
    // turn of a bad spell rolls after the spell's four dice, with the fifth draw: a d100 of 36, snow.
    const std::vector<int> w = run(8, false);
    EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + 14),
              (std::vector<int>{104, 103, 102, 101, 5, 4, 3, 2, 1, 305, 104, 103, 102, 101}));
}

TEST_F(Weather, OddsOutOfRangeReadTheFirstEntries) {
    gScenario.latitude = 9;
    gScenario.month = 13;
    EXPECT_EQ(&GetWeatherOdds(), &gWeatherTable[0][0]);
    gScenario.latitude = 3;
    gScenario.month = 12;
    EXPECT_EQ(GetWeatherOdds().snowPercent, 100);
}

TEST_F(Weather, CalendarWithLeapYearsAndTurnsPerDay) {
    struct Case {
        int day, month, year, perDay, fromTurn, turns;
        int wantDay, wantMonth, wantYear;
    } cases[] = {
        {28, 2, 40, 1, 1, 1, 29, 2, 40}, {28, 2, 41, 1, 1, 1, 1, 3, 41}, {29, 2, 44, 0, 1, 1, 1, 3, 44},
        {31, 12, 41, 1, 1, 1, 1, 1, 42}, {30, 4, 42, 1, 1, 1, 1, 5, 42}, {15, 6, 43, 1, 1, 20, 5, 7, 43},
        {1, 1, 44, 2, 1, 1, 1, 1, 44},   {1, 1, 44, 2, 1, 2, 2, 1, 44},  {1, 1, 44, 2, 1, 6, 4, 1, 44},
        {1, 1, 44, 3, 1, 3, 2, 1, 44},   {1, 1, 44, 0, 1, 3, 4, 1, 44},
    };
    for (const Case& c : cases) {
        gScenario.day = int16_t(c.day);
        gScenario.month = int16_t(c.month);
        gScenario.year = int16_t(c.year);
        gScenario.turnsPerDay = uint8_t(c.perDay);
        gTurn = uint16_t(c.fromTurn);
        for (int t = 0; t < c.turns; t++) AdvanceCalendar();
        EXPECT_EQ(gTurn, +c.fromTurn + c.turns);
        EXPECT_EQ(+gScenario.day, +c.wantDay) << c.day << "." << c.month << "." << c.year << " +" << c.turns;
        EXPECT_EQ(+gScenario.month, +c.wantMonth) << c.day << "." << c.month << "." << c.year << " +" << c.turns;
        EXPECT_EQ(+gScenario.year, +c.wantYear) << c.day << "." << c.month << "." << c.year << " +" << c.turns;
    }
    // Two turns a day: the date moves at the start of turns 3, 5 and 7.
    gScenario.day = 10;
    gScenario.turnsPerDay = 2;
    gTurn = 1;
    int moved[8] = {};
    for (int t = 2; t <= 7; t++) {
        const int before = gScenario.day;
        AdvanceCalendar();
        moved[t] = gScenario.day != before;
    }
    EXPECT_EQ(std::vector<int>(moved + 2, moved + 8), (std::vector<int>{0, 1, 0, 1, 0, 1}));
}

TEST_F(Weather, DaysInMonth) {
    EXPECT_EQ(GetDaysInMonth(2, 40), 29);
    EXPECT_EQ(GetDaysInMonth(2, 41), 28);
    EXPECT_EQ(GetDaysInMonth(2, 44), 29);
    EXPECT_EQ(GetDaysInMonth(4, 44), 30);
    EXPECT_EQ(GetDaysInMonth(12, 41), 31);
    EXPECT_EQ(GetDaysInMonth(0, 41), 0);
    EXPECT_EQ(GetDaysInMonth(13, 41), 0);
    // A damaged month is mended instead of read past the table.
    gScenario.month = 15;
    gScenario.day = 31;
    gTurn = 1;
    AdvanceCalendar();
    EXPECT_EQ(+gScenario.month, 2);
    EXPECT_EQ(+gScenario.day, 1);
}
