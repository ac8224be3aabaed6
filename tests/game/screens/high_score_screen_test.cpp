// The hall-of-fame screen, driven as a player drives it from the start screen: the rows of the used entries, the
// rank texts at their bounds, a row's dossier and the way back; and its pictures in each language.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BattleScreen.h"
#include "../ReferencePicture.h"
#include "saves/HighScores.h"
#include "screens/Dossier.h"
#include "screens/HighScoreScreen.h"
#include "screens/StartScreen.h"
#include "shell/Font.h"
#include "shell/Hotspot.h"
#include "shell/Text.h"
#include "world/WorldPending.h"

namespace {
struct HighScoreScreen : BattleScreen {
    HighScoreEntry saved[kHighScoreCount];

    void SetUp() override {
        BattleScreen::SetUp();
        std::memcpy(saved, gHighScores, sizeof saved);
        std::memset(gHighScores, 0, sizeof gHighScores);
        SetGameState(STATE_START, true);
        Pump();
    }
    void TearDown() override {
        std::memcpy(gHighScores, saved, sizeof saved);
        gIsCampaign = 0;
        gDossierEntry = -1;
        SetGameState(STATE_START, true);
        Pump();
    }
    static void Enter(int place, const char* name, int score, int nation) {
        HighScoreEntry& e = gHighScores[place];
        e.used = 1;
        std::snprintf(e.dossier.commanderName, sizeof e.dossier.commanderName, "%s", name);
        e.dossier.commanderCountry = uint8_t(nation);
        e.score = int16_t(score);
    }
    static void Open() {
        const Hotspot& h = gStartButtons[4];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
        ASSERT_EQ(gGameMode, STATE_HIGH_SCORES);
    }
    static void Press(int record) {
        const Hotspot& h = gHighScoreButtons[record];
        Click((h.x1 + h.x2) / 2, (h.y1 + h.y2) / 2);
    }
    static bool Enabled(int record) { return gHighScoreButtons[record].flags & HS_ENABLED; }
    // The pixels of a text box as the screen shows them.
    static std::vector<uint8_t> BoxPixels(int box) {
        const TextBox& b = gTextBoxes[box];
        const uint8_t* page = DdDebugFrontPixels();
        std::vector<uint8_t> px;
        for (int y = b.y1; y <= b.y2; ++y)
            for (int x = b.x1; x <= b.x2; ++x) px.push_back(page[y * 640 + x]);
        return px;
    }
    static void UseLanguage(int language) {
        gLanguage = language;
        ASSERT_TRUE(LoadFont());
        ASSERT_TRUE(InitGlobalText());
    }
};
}  // namespace

TEST_F(HighScoreScreen, ExactlyTheUsedEntriesRowsAndDossiersAreOn) {
    Enter(0, "Ada Brand", 250, 23);
    Enter(2, "Cor Vale", 120, 10);  // a gap in the table: the second place is empty
    Open();
    for (int e = 0; e < kHighScoreCount; ++e) {
        const bool used = e == 0 || e == 2;
        EXPECT_EQ(Enabled(e), used) << e;
        EXPECT_EQ(Enabled(5 + e), used) << e;
    }
    Press(1);
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES) << "an empty place opens nothing";
    Press(10);
    EXPECT_EQ(gGameMode, STATE_START);
}

TEST_F(HighScoreScreen, TheRankTextChangesAt176And226) {
    // Best first: two rows either side of each bound.
    const int scores[5] = {300, 226, 225, 176, 175};
    for (int e = 0; e < 5; ++e) Enter(e, "Same Name", scores[e], 8);
    Open();
    Pump();
    std::vector<std::vector<uint8_t>> rank;
    for (int e = 0; e < 5; ++e) rank.push_back(BoxPixels(242 + e));
    // Every rank box shares one background, so the same text gives the same pixels.
    EXPECT_EQ(rank[0], rank[1]) << "226 and 300 share the top rank";
    EXPECT_NE(rank[1], rank[2]) << "225 is below the top rank";
    EXPECT_EQ(rank[2], rank[3]) << "176 and 225 share the middle rank";
    EXPECT_NE(rank[3], rank[4]) << "175 is below the middle rank";
    // The name boxes show the same name alike, and the scores differ.
    EXPECT_EQ(BoxPixels(232), BoxPixels(236));
    EXPECT_NE(BoxPixels(237), BoxPixels(238));
}

TEST_F(HighScoreScreen, ARowsButtonOpensThatCommandersDossierAndDoneComesBack) {
    Enter(0, "Ada Brand", 250, 23);
    Enter(1, "Bo Kessler", 200, 20);
    gIsCampaign = 0;
    Open();
    Press(1);
    ASSERT_EQ(gGameMode, STATE_DOSSIER);
    EXPECT_EQ(gDossierEntry, 1);
    EXPECT_EQ(gIsCampaign, 1);
    EXPECT_EQ(gShownDossier, &gHighScores[1].dossier);
    EXPECT_EQ(gShownDossierNation, 20);
    const Hotspot& done = gDossierButtons[36];
    Click((done.x1 + done.x2) / 2, (done.y1 + done.y2) / 2);
    EXPECT_EQ(gGameMode, STATE_HIGH_SCORES);
    EXPECT_TRUE(Enabled(0) && Enabled(1) && !Enabled(2)) << "the rows are set up again";
    Press(10);
    EXPECT_EQ(gGameMode, STATE_START);
}

TEST_F(HighScoreScreen, TheScreenInEachLanguage) {
    Enter(0, "Arthur Wellsby", 300, 23);
    Enter(1, "Hannes Dorn", 240, 8);
    Enter(2, "Jean-Marc Rivaud", 210, 20);
    Enter(3, "Tom Fielding", 150, 10);
    const struct {
        int language;
        const char* name;
    } kLanguages[] = {{9, "hall-of-fame-en.bmp"}, {7, "hall-of-fame-de.bmp"}, {12, "hall-of-fame-fr.bmp"}};
    for (const auto& l : kLanguages) {
        UseLanguage(l.language);
        SetGameState(STATE_START, true);
        Pump();
        Open();
        Move(90, 283);  // the second row's dossier button: its help
        CompareWithReference(l.name, Screenshot());
    }
    UseLanguage(9);
}
