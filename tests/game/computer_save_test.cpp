// A battle of computers saved and loaded back at every change of turn ends exactly as the one never saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battles.h"
#include "saves/SaveGame.h"
#include "world/Scenario.h"

namespace {
struct SavedComputerBattle : AiBattle {
    // Between the save and the load the machine may do anything: here it loads another scenario.
    static void LoadSomethingElse() {
        char path[260];
        MakeScenarioPath("coast.scn", path);
        ASSERT_EQ(LoadScenario(path, false, true), 1);
    }
};
}  // namespace

TEST_F(SavedComputerBattle, SavedAndLoadedAtEveryTurnTheBattleEndsAsTheOneNeverSaved) {
    char file[260];
    MakeSavePath("computers.sav", file);
    for (const char* scenario : {"bridgehead", "steppe"}) {
        SCOPED_TRACE(scenario);
        const BattleOutcome straight = Play(scenario, 5, 0xF);
        ASSERT_FALSE(straight.broken);
        int loads = 0;
        // Alternately through memory and through a file, as a replay's snapshot and the save screen keep it.
        afterTurnChange = [&] {
            if (gVictoryResult != RESULT_UNDECIDED) return;  // the battle ended with the turn
            std::string why;
            if (loads % 2 == 0) {
                std::vector<uint8_t> image;
                ASSERT_TRUE(WriteSaveGameImage(image, SaveFlags{}));
                LoadSomethingElse();
                ASSERT_TRUE(LoadGameImage(image.data(), image.size(), SaveFlags{}, nullptr, &why)) << why;
            } else {
                ASSERT_TRUE(SaveGameToPath(file, false, false, false)) << LastSaveGameError();
                LoadSomethingElse();
                ASSERT_TRUE(LoadGameFromPath(file, false, false)) << LastSaveGameError();
            }
            gGameMode = STATE_MAP;
            loads++;
        };
        const BattleOutcome saved = Play(scenario, 5, 0xF);
        afterTurnChange = nullptr;
        EXPECT_FALSE(saved.broken);
        EXPECT_GT(loads, 4);
        size_t parted = 0;
        while (parted < saved.turnDigests.size() && parted < straight.turnDigests.size() &&
               saved.turnDigests[parted] == straight.turnDigests[parted])
            parted++;
        EXPECT_EQ(parted, straight.turnDigests.size()) << "the plays part after player turn " << parted;
        EXPECT_EQ(saved.turnDigests.size(), straight.turnDigests.size());
        EXPECT_EQ(saved.digest, straight.digest);
        EXPECT_EQ(saved.winnerSide, straight.winnerSide);
        EXPECT_EQ(saved.turns, straight.turns);
    }
    PlatDeleteFile(file);
}
