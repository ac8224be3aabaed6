// The computer opponent in whole battles of the default scenarios: every seat its own, each battle to its end
// with the world whole after every computer turn and the same battle from the same seed; and against the
// rules-only driver on either side of the two-player scenario, where it must win more often than the driver.
#include "Battles.h"

namespace {
constexpr unsigned kEverySeat = 0xF;

struct ScenarioSeeds {
    const char* name;
    int seeds;
};
// The large scenario costs the most a battle; the two-player one is the one a person meets first.
constexpr ScenarioSeeds kScenarios[] = {{"bridgehead", 8}, {"tripoint", 3}, {"coast", 3}, {"steppe", 3}};

TEST_F(AiBattle, EveryDefaultScenarioIsPlayedByTheComputerInEverySeatToADecidedEnd) {
    for (const ScenarioSeeds& s : kScenarios)
        for (uint32_t seed = 1; seed <= uint32_t(s.seeds); seed++) {
            SCOPED_TRACE(std::string(s.name) + " seed " + std::to_string(seed));
            const BattleOutcome o = Play(s.name, seed, kEverySeat);
            ASSERT_FALSE(o.broken);
            EXPECT_TRUE(o.winnerSide == 0 || o.winnerSide == 1) << "result " << +gVictoryResult;
            EXPECT_LE(o.turns, gScenario.turnLimits[2] + 1);
            int seats = 0;
            for (const PlayerSlot& slot : gPlayerSlots) seats += slot.active;
            // Every seat played every turn it had, and the computer fought and took ground.
            EXPECT_GE(o.computerTurns, seats * (o.turns - 1)) << "turn " << o.turns;
            EXPECT_GT(o.kills, 0);
            EXPECT_GT(o.hexesTaken, 0);
        }
}

TEST_F(AiBattle, TheSameSeedPlaysTheSameBattleInEveryScenario) {
    for (const ScenarioSeeds& s : kScenarios) {
        SCOPED_TRACE(s.name);
        const BattleOutcome first = Play(s.name, 11, kEverySeat);
        const BattleOutcome other = Play(s.name, 12, kEverySeat);
        const BattleOutcome again = Play(s.name, 11, kEverySeat);
        EXPECT_EQ(first.digest, again.digest);
        size_t turn = 0;
        while (turn < first.turnDigests.size() && turn < again.turnDigests.size() &&
               first.turnDigests[turn] == again.turnDigests[turn])
            turn++;
        EXPECT_EQ(turn, first.turnDigests.size()) << "the plays part after player turn " << turn;
        EXPECT_EQ(first.turns, again.turns);
        EXPECT_EQ(first.winnerSide, again.winnerSide);
        EXPECT_NE(first.digest, other.digest);
    }
}

TEST_F(AiBattle, ItWinsMoreOftenThanTheRulesOnlyDriverInTheSameSeatOfBridgehead) {
    constexpr int kSeeds = 12;
    int computerWins[2] = {}, driverWins[2] = {};
    for (uint32_t seed = 1; seed <= kSeeds; seed++) {
        SCOPED_TRACE(seed);
        for (int seat = 0; seat < 2; seat++) {
            const BattleOutcome o = Play("bridgehead", seed, 1u << seat);
            ASSERT_FALSE(o.broken);
            ASSERT_GE(o.winnerSide, 0);
            if (o.winnerSide == gPlayerSlots[seat].side)
                computerWins[seat]++;
            else
                driverWins[1 - seat]++;
        }
    }
    for (int seat = 0; seat < 2; seat++) {
        SCOPED_TRACE(seat);
        EXPECT_GT(computerWins[seat], driverWins[seat])
            << "over " << kSeeds << " seeds the computer won " << computerWins[seat] << " in seat " << seat
            << ", the driver " << driverWins[seat];
    }
}
}  // namespace
