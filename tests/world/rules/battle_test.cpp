// A whole battle of the default two-player scenario, played turn by turn through the paths a player's actions take.
#include <gtest/gtest.h>

#include <cstring>

#include "RulesDriver.h"
#include "RulesFixture.h"
#include "world/DefaultData.h"
#include "TempDir.h"
#include "WorldGen.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "shell/Gamefile.h"
#include "shell/Text.h"
#include "world/Combat.h"
#include "world/CompleteMove.h"
#include "world/Hex.h"
#include "world/Path.h"
#include "world/Spot.h"
#include "world/Support.h"
#include "world/Transport.h"

using namespace rules_driver;

struct Battle : OnDefaultData<RulesWorld> {
    void SetUp() override {
        RulesWorld::SetUp();
        EnterDefaultData();
        if (HasFatalFailure()) return;
        gCombatPauses = 0;
        // Ambush and reaction fire take their seeds from the calendar, as on the machine that moves; the
        // virtual clock's calendar makes them the same in every play.
        PlatClockSetVirtual(true);
    }
    void TearDown() override {
        PlatClockSetVirtual(false);
        ClearUnitTable();
        FreeScenarioText();
    }

    // Plays the battle to its end from a seed; answers the tally and fills the final state's digest.
    Tally Play(uint32_t seed, uint32_t* digest) {
        Tally t;
        char path[260];
        MakeScenarioPath("bridgehead.scn", path);
        ClearPlayerSlots();
        // The load itself clears the units of the last battle (and gives back their sprites).
        EXPECT_EQ(LoadScenario(path, false, true), 1);
        EXPECT_EQ(+gPlayerSlots[0].active + gPlayerSlots[1].active + gPlayerSlots[2].active + gPlayerSlots[3].active,
                  2);
        for (int p = 0; p < 4; p++) gPrestige[p] = 200, gPrestigeIncomePercent[p] = 100;
        std::memset(gDossiers, 0, sizeof gDossiers);
        gActivePlayer = -1;
        gNetworkGame = 1;  // every machine rolls the same: the seed decides the whole battle
        SetSeed(seed, __LINE__, "test");
        gAttackSeed = seed * 7919u;
        // Every play starts on a whole second of the virtual calendar.
        PlatClockAdvance((1000 - PlatTime() % 1000) % 1000);
        StartGame(false);
        EXPECT_EQ(gTurn, 1);
        const int lastLimit = gScenario.turnLimits[2];
        for (int guard = 0; guard < 200 && !Decided(); guard++) {
            const int player = gActivePlayer;
            if (player < 0) break;
            for (int s = 0; s < kMaxUnits && !Decided(); s++) PlayUnit(player, s, t);
            if (Decided()) break;
            if (EndPlayerTurn(true) == -1 && !StartNewTurn(1, true)) break;
            EXPECT_LE(gTurn, lastLimit + 1);
            EXPECT_LE(gWeather, WEATHER_SNOW);
        }
        uint32_t h = 2166136261u;
        auto mix = [&h](const void* p, size_t n) {
            for (size_t i = 0; i < n; i++) h = (h ^ static_cast<const uint8_t*>(p)[i]) * 16777619u;
        };
        for (int p = 0; p < 4; p++)
            for (const UnitRecord& u : gUnitTable[p]) {
                UnitRecord c = u;
                c.mapObject = 0;
                mix(&c, sizeof c);
            }
        mix(&gScenario, sizeof gScenario);
        mix(gPrestige, sizeof gPrestige);
        *digest = h;
        gNetworkGame = 0;
        return t;
    }
};

TEST_F(Battle, TheDefaultBattleIsPlayedToADecidedResult) {
    Tally all;
    for (uint32_t seed = 1; seed <= 12; seed++) {
        SCOPED_TRACE(seed);
        uint32_t digest = 0;
        const Tally t = Play(seed, &digest);
        all.moves += t.moves, all.attacks += t.attacks, all.resupplies += t.resupplies;
        all.replacements += t.replacements, all.destroyed += t.destroyed, all.captures += t.captures;
        ASSERT_NE(gVictoryResult, 255) << "turn " << gTurn;
        EXPECT_LE(gVictoryResult, RESULT_LOST);
        EXPECT_LE(gVictorySide, 1);
        EXPECT_GT(+t.moves, 10);
        EXPECT_GT(+t.attacks, 5);
        EXPECT_GT(+t.destroyed + t.captures, 0);
        // A capture that completes a side's hold decides at once; otherwise the last turn limit does.
        if (gTurn > gScenario.turnLimits[2]) {
            EXPECT_EQ(gVictorySide, +1 - gPlayerSlots[0].side);
        }
        // One turn a day from 14 May 40.
        EXPECT_EQ(+gScenario.day, 14 + gTurn - 1);
        EXPECT_EQ(+gScenario.month, 5);
        int kills = 0, losses = 0;
        for (const Dossier& d : gDossiers)
            for (int k = 0; k < 8; k++) kills += int(d.kills[k]), losses += int(d.losses[k]);
        EXPECT_EQ(kills, losses);
        EXPECT_LE(kills, +t.destroyed);  // forts are not tallied
        // Every unit on the map stands inside it, and the grid agrees with the table.
        BuildOccupancyGrid();
        for (int p = 0; p < 4; p++)
            for (const UnitRecord& u : gUnitTable[p]) {
                if (u.state < 2) continue;
                ASSERT_LT(+u.x, +gGameMap.width);
                ASSERT_LT(+u.y, +gGameMap.height);
                const uint8_t* layer = GetOccupancyLayer(u.x, u.y, GetUnitEquipment(&u)->medium);
                EXPECT_EQ(layer[0], p);
                EXPECT_LE(+u.strength, 15);
            }
    }
    EXPECT_GT(+all.resupplies, 0);
    EXPECT_GT(+all.replacements, 0);
    EXPECT_GT(+all.destroyed, 0);
    EXPECT_GT(+all.captures, 0);
}

TEST_F(Battle, TheSameSeedPlaysTheSameBattle) {
    uint32_t a = 0, b = 0, c = 0;
    Play(99, &a);
    const int resultA = gVictoryResult, turnA = gTurn;
    Play(99, &b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(+gVictoryResult, resultA);
    EXPECT_EQ(+gTurn, turnA);
    Play(100, &c);
    EXPECT_NE(a, c);
}
