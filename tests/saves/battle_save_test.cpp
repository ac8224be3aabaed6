// The default battle played to its end by a scripted player, once straight through and once saved and loaded at
// every end of turn (through memory and through the save folder): both end in the same state.
#include "RulesDriver.h"
#include "SavesFixture.h"

#include "world/CompleteMove.h"
#include "world/Hex.h"
#include "world/Path.h"
#include "world/Spot.h"
#include "world/Support.h"
#include "world/Transport.h"

namespace {
using rules_driver::Decided;

enum class Saving { Never, InMemory, ThroughAFile };
}  // namespace

struct SavedBattle : SavedGames {
    void SetUp() override {
        SavedGames::SetUp();
        // Ambush and reaction fire seed from the calendar; the virtual clock makes it the same in every play.
        PlatClockSetVirtual(true);
    }
    void TearDown() override {
        PlatClockSetVirtual(false);
        rules_driver::gSeedEachAttack = true;
        SavedGames::TearDown();
    }

    // Plays the battle to its end; the picture of the end and of every turn's end.
    std::vector<Picture> Play(uint32_t seed, Saving saving) {
        std::vector<Picture> turns;
        Start("bridgehead");
        for (int p = 0; p < 4; p++) gPrestige[p] = 200;
        gVictoryResult = 255;
        gQuitWinnerSide = 255;
        SetSeed(seed, __LINE__, "test");
        // The dice of the whole battle come from the one generator, which the saved game carries.
        rules_driver::gSeedEachAttack = false;
        rules_driver::Tally tally;
        PlatClockAdvance((1000 - PlatTime() % 1000) % 1000);
        char path[260];
        MakeSavePath("turn.sav", path);
        for (int guard = 0; guard < 200 && !Decided(); guard++) {
            const int player = gActivePlayer;
            if (player < 0) break;
            for (int s = 0; s < kMaxUnits && !Decided(); s++) rules_driver::PlayUnit(player, s, tally);
            if (Decided()) break;
            if (EndPlayerTurn(true) == -1 && !StartNewTurn(1, true)) break;
            if (saving == Saving::InMemory) {
                std::vector<uint8_t> image = SaveImage();
                // Between the save and the load the machine may do anything: here it starts another battle.
                Start("coast");
                std::string why;
                EXPECT_TRUE(LoadGameImage(image.data(), image.size(), SaveFlags{}, nullptr, &why)) << why;
            } else if (saving == Saving::ThroughAFile) {
                EXPECT_TRUE(SaveGameToPath(path, false, false, true)) << LastSaveGameError();
                Start("steppe");
                EXPECT_TRUE(LoadGameFromPath(path, false, true)) << LastSaveGameError();
            }
            turns.push_back(GamePicture());
        }
        turns.push_back(GamePicture());
        turns.back().Add("result", &gVictoryResult, 1);
        PlatDeleteFile(path);
        return turns;
    }
};

TEST_F(SavedBattle, SavedAndLoadedAtEveryTurnTheBattleEndsAsTheOneNeverSaved) {
    for (uint32_t seed : {3u, 11u}) {
        SCOPED_TRACE(seed);
        const std::vector<Picture> straight = Play(seed, Saving::Never);
        ASSERT_GT(straight.size(), 4u) << "the battle runs several turns";
        EXPECT_NE(gVictoryResult, 255);
        for (Saving saving : {Saving::InMemory, Saving::ThroughAFile}) {
            const std::vector<Picture> saved = Play(seed, saving);
            ASSERT_EQ(saved.size(), straight.size());
            for (size_t t = 0; t < saved.size(); t++) EXPECT_EQ(Difference(saved[t], straight[t]), "") << "turn " << t;
        }
    }
}
